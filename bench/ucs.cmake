# Decoding and encoding a large UTF-8 Z text, against a byte loop over the
# same bytes in memory.
tarno_bench(ucs_io SOURCES ${CMAKE_CURRENT_LIST_DIR}/ucs_io.cpp LIBS tarno_ucs)
