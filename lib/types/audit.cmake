# The heap audit's rules: auditgen derives them from the catalogue and the
# audit's own notes (audit.def), and checks their counts on the way.
add_executable(auditgen ${CMAKE_CURRENT_SOURCE_DIR}/gen/auditgen.cpp)
target_compile_options(auditgen PRIVATE ${TARNO_WARNINGS})

set(auditnotes ${CMAKE_CURRENT_SOURCE_DIR}/audit.def)
add_custom_command(
  OUTPUT ${TARNO_GENERATED}/audit.cpp ${TARNO_GENERATED}/auditmakers.cpp
  COMMAND auditgen ${catalogue} ${auditnotes} ${TARNO_GENERATED}
  DEPENDS auditgen ${catalogue} ${auditnotes}
  COMMENT "Generating the heap audit's rules from the catalogue"
  VERBATIM)
target_sources(tarno_types PRIVATE ${TARNO_GENERATED}/audit.cpp)

# Every maker called once: the sound heap of the audit's tests.
add_library(tarno_auditmakers STATIC EXCLUDE_FROM_ALL ${TARNO_GENERATED}/auditmakers.cpp)
target_compile_options(tarno_auditmakers PRIVATE ${TARNO_WARNINGS})
target_link_libraries(tarno_auditmakers PUBLIC tarno_types)
