# The toolkit brought into the heap by checking its sections and by loading
# its kept image.
tarno_bench(tarno_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarno_image.cpp LIBS tarno_registry)
target_compile_definitions(bench_tarno_image PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_tarno_image zgather orvdata)
# tarno -v -l and tarno -l through GNU troff on generated specifications,
# against zgather | zcheck and zgather | zpage, and per doubling.
tarno_bench(tarno_session SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarno_session.cpp ${CMAKE_CURRENT_LIST_DIR}/specgen.cpp)
target_compile_definitions(bench_tarno_session PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}" ZCHECK="$<TARGET_FILE:zcheck>"
                           ZPAGE="$<TARGET_FILE:zpage>")
add_dependencies(bench_tarno_session tarno zgather zcheck zpage troffwrapper orvdata)
