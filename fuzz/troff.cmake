# The troff dialogue's reader, fed arbitrary bytes as troff's answers.
tarno_fuzz(troff ${CMAKE_CURRENT_LIST_DIR}/troff_answers.cpp LIBS tarno_page)
