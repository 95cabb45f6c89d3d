tarno_bench(check_generation SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_generation.cpp LIBS tarno_check)
