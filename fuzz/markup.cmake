# Both mark-up converters on arbitrary documents.
tarno_fuzz(markup ${CMAKE_CURRENT_LIST_DIR}/markup.cpp LIBS tarno_markup)
