# The decoders of Z text files (UTF-8, UTF-16BE, UCS-4).
tarno_fuzz(ucs_decode ${CMAKE_CURRENT_LIST_DIR}/ucs_decode.cpp LIBS tarno_ucs)
