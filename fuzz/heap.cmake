# The reader of binary cell streams (what a peer sends).
tarno_fuzz(binin ${CMAKE_CURRENT_LIST_DIR}/binin.cpp LIBS tarno_types)
# The checks of the heap image loader (what a file on disk holds).
tarno_fuzz(image ${CMAKE_CURRENT_LIST_DIR}/image.cpp LIBS tarno_heap)
