# The checker's driver over whole generated documents, per doubling and against parsing.
tarno_bench(check_driver SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_driver.cpp LIBS tarno_check)
