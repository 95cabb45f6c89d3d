# The toolkit brought into the heap by checking its sections and by loading
# its kept image.
tarno_bench(tarno_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarno_image.cpp LIBS tarno_user)
target_compile_definitions(bench_tarno_image PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_tarno_image zgather orvdata)
