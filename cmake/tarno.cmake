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
