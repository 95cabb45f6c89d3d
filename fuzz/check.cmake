# The checker on a prelude followed by arbitrary Unicode Z text.
tarno_fuzz(check_document ${CMAKE_CURRENT_LIST_DIR}/check_document.cpp LIBS tarno_registry)
# The phrase checks on arbitrary phrase bytes against a small toolkit document.
tarno_fuzz(check_phrases ${CMAKE_CURRENT_LIST_DIR}/check_phrases.cpp LIBS tarno_registry)
