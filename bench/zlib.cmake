tarno_bench(zlib_words SOURCES ${CMAKE_CURRENT_LIST_DIR}/zlib_words.cpp LIBS tarno_zlib)
tarno_bench(zlib_sigs SOURCES ${CMAKE_CURRENT_LIST_DIR}/zlib_sigs.cpp LIBS tarno_zlib)
tarno_bench(zlib_copy SOURCES ${CMAKE_CURRENT_LIST_DIR}/zlib_copy.cpp LIBS tarno_zlib)
tarno_bench(zlib_ground SOURCES ${CMAKE_CURRENT_LIST_DIR}/zlib_ground.cpp LIBS tarno_zlib)
