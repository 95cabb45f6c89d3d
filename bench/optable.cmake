# optable on a 32 MB document against decoding it with one ftell per
# character and against a plain byte copy.
tarno_bench(optable SOURCES ${CMAKE_CURRENT_LIST_DIR}/optable.cpp LIBS optable_core tarno_ucs)
