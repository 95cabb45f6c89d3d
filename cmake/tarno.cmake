# Helpers shared by every directory of the tree.

# tarno_library(<name> <sources>...): one static library per component, built
# with the project's warnings and the shared headers.
function(tarno_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  target_compile_options(${name} PRIVATE ${TARNO_WARNINGS})
endfunction()

# tarno_program(<name> <sources>...): a program of the installation tree.
function(tarno_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${TARNO_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARNO_BIN_DIR})
  add_dependencies(${name} orvdata)
endfunction()

# tarno_selfcontained(<name>): a program whose start-up is a large part of a
# run (a filter of a pipeline, started once per document) links every
# library in, the C and C++ run-times included, so that no shared library is
# loaded and relocated as it starts.  The sanitizer and fuzz builds, whose
# run-times must be shared, link it as usual.
function(tarno_selfcontained name)
  if(NOT TARNO_SANITIZE AND NOT TARNO_FUZZ)
    target_link_options(${name} PRIVATE -static)
  endif()
endfunction()
