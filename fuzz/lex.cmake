# The lexer on arbitrary bytes in each encoding, to the end of the input.
tarno_fuzz(lex_tokens ${CMAKE_CURRENT_LIST_DIR}/lex_tokens.cpp LIBS tarno_parse)
