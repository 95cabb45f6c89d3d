# The filter of uniroff with the installed character map, fed arbitrary bytes.
tarno_fuzz(uniroff ${CMAKE_CURRENT_LIST_DIR}/uniroff_filter.cpp LIBS uniroff_filter tarno_ucs)
