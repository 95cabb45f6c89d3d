tarno_bench(zlib_words SOURCES ${CMAKE_CURRENT_LIST_DIR}/zlib_words.cpp LIBS tarno_zlib)
