# The reader of binary cell streams (what a peer sends).
tarno_fuzz(binin ${CMAKE_CURRENT_LIST_DIR}/binin.cpp LIBS tarno_types)
