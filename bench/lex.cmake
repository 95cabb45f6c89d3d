# The lexer over generated Z text, against decoding the same bytes alone.
tarno_bench(lex_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/lex_text.cpp LIBS tarno_parse)
