# Generated state-machine specifications of 200 to 3,200 paragraphs: parsing
# now, checking when the checker runs whole paragraphs.
tarno_bench(check_scale SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_scale.cpp ${CMAKE_CURRENT_LIST_DIR}/specgen.cpp
            LIBS tarno_parse)
target_compile_definitions(bench_check_scale PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_check_scale roffmark optable orvdata)
# The checker's driver over whole generated documents, per doubling and against parsing.
tarno_bench(check_driver SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_driver.cpp LIBS tarno_check)
