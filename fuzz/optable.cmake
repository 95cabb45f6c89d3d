# The reader of optable (cutting, directives, templates, sections) and its
# writer, fed arbitrary bytes.
tarno_fuzz(optable ${CMAKE_CURRENT_LIST_DIR}/optable_read.cpp LIBS optable_core tarno_ucs)
