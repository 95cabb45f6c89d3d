# Both converters on large generated documents, in the process and as whole
# programs against cat, and on documents of many sections.
tarno_bench(markup SOURCES ${CMAKE_CURRENT_LIST_DIR}/markup.cpp LIBS tarno_markup)
target_compile_definitions(bench_markup PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_markup rararor roffmark)
