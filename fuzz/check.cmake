# The checker on a prelude followed by arbitrary Unicode Z text.
tarno_fuzz(check_document ${CMAKE_CURRENT_LIST_DIR}/check_document.cpp LIBS tarno_user)
