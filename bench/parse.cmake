# Re-association and conversion of long operator chains, per doubling.
tarno_bench(parse_chains SOURCES ${CMAKE_CURRENT_LIST_DIR}/parse_chains.cpp LIBS tarno_parse)
# The parse driver over whole generated documents, per doubling and against lexing.
tarno_bench(parse_driver SOURCES ${CMAKE_CURRENT_LIST_DIR}/parse_driver.cpp LIBS tarno_parse)
