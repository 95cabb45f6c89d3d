tarno_bench(page_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_layout.cpp LIBS tarno_page)
tarno_bench(page_captures SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_captures.cpp LIBS tarno_page)
# Generated specifications of 1k to 8k paragraphs typeset through GNU troff
# and in the plain style: per doubling, width questions, against plain.
tarno_bench(page_groff SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_groff.cpp LIBS tarno_registry)
target_compile_definitions(bench_page_groff PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_page_groff troffwrapper orvdata)
