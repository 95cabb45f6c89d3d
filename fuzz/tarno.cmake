# The main program's command line, and its checking loop on a prelude
# followed by arbitrary Unicode Z text.
tarno_fuzz(tarno_options ${CMAKE_CURRENT_LIST_DIR}/tarno_options.cpp LIBS tarno_registry)
tarno_fuzz(tarno_loop ${CMAKE_CURRENT_LIST_DIR}/tarno_loop.cpp LIBS tarno_registry)
