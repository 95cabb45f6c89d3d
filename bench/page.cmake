tarno_bench(page_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_layout.cpp LIBS tarno_page)
