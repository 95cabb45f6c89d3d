# Every paragraph read from arbitrary Unicode Z text typeset in the plain style.
tarno_fuzz(page_paragraphs ${CMAKE_CURRENT_LIST_DIR}/page_paragraphs.cpp LIBS tarno_page tarno_parse)
