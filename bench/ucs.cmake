# Decoding a large UTF-8 Z text, against a plain byte copy of the same bytes.
tarno_bench(ucs_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/ucs_decode.cpp LIBS tarno_ucs)
