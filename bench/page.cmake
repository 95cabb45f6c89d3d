tarno_bench(page_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_layout.cpp LIBS tarno_page)
tarno_bench(page_captures SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_captures.cpp LIBS tarno_page)
