# The parser on arbitrary Unicode Z text after each start token.
tarno_fuzz(parse_phrases ${CMAKE_CURRENT_LIST_DIR}/parse_phrases.cpp LIBS tarno_parse)
