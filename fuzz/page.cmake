# Every paragraph read from arbitrary Unicode Z text typeset in the plain style.
tarno_fuzz(page_paragraphs ${CMAKE_CURRENT_LIST_DIR}/page_paragraphs.cpp LIBS tarno_page tarno_parse)
# Every paragraph of a checked document, with its reports, typeset in the plain style.
tarno_fuzz(page_checked ${CMAKE_CURRENT_LIST_DIR}/page_checked.cpp LIBS tarno_page tarno_registry)
