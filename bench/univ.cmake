tarno_bench(univ_mul SOURCES ${CMAKE_CURRENT_LIST_DIR}/univ_mul.cpp LIBS tarno_univ)
target_include_directories(bench_univ_mul PRIVATE ${PROJECT_SOURCE_DIR}/lib/univ)
