# Generated state-machine specifications of 200 to 3,200 paragraphs, parsed
# and checked.
tarno_bench(check_scale SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_scale.cpp ${CMAKE_CURRENT_LIST_DIR}/specgen.cpp
            LIBS tarno_registry)
target_include_directories(bench_check_scale PRIVATE ${PROJECT_SOURCE_DIR}/tools/check)
target_compile_definitions(bench_check_scale PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_check_scale roffmark optable orvdata)
# The checker's driver over whole generated documents, per doubling and against parsing.
tarno_bench(check_driver SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_driver.cpp LIBS tarno_registry)
# Constraint generation over long set extensions and conjunctions.
tarno_bench(check_generation SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_generation.cpp LIBS tarno_check)
# Type checking a paragraph of n components, per doubling, with the passes
# of the phase loop and the solvers run per constraint.
tarno_bench(check_solve SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_solve.cpp LIBS tarno_registry)
target_include_directories(bench_check_solve PRIVATE ${PROJECT_SOURCE_DIR}/tools/check)
add_dependencies(bench_check_solve orvdata)
target_compile_definitions(bench_check_solve PRIVATE TARNO_ROOT="${TARNO_BUILD_ROOT}")
# A phrase check of a small expression against starting the mark-up command alone.
tarno_bench(check_phrases SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_phrases.cpp LIBS tarno_registry)
target_compile_definitions(bench_check_phrases PRIVATE BENCH_ROOT="${TARNO_BUILD_ROOT}")
add_dependencies(bench_check_phrases orvdata)
