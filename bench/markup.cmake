# Converting a large generated document with either converter, against a
# plain byte copy of the same bytes.
tarno_bench(markup SOURCES ${CMAKE_CURRENT_LIST_DIR}/markup.cpp LIBS tarno_markup)
