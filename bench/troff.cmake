tarno_bench(troff_widths SOURCES ${CMAKE_CURRENT_LIST_DIR}/troff_widths.cpp LIBS tarno_page)
target_compile_definitions(bench_troff_widths PRIVATE TARNO_BENCH_TROFF="${TARNO_BIN_DIR}/troff")
add_dependencies(bench_troff_widths troffwrapper orvdata)
