# Checks the links of the build's libraries against the order of
# layers.cmake: run as  cmake -DLINKS=<file> [-DPLANT="<lib> <linked>"] -P linkcheck.cmake
# LINKS is the file tarno_write_links made; PLANT adds one link to it (the
# check's own test plants an upward link and expects a failure).  Exits
# with an error naming every link that does not run downwards and every
# tarno_ library without a place.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(place 0)
foreach(layer ${TARNO_LAYERS})
  string(REPLACE "|" ";" names "${layer}")
  foreach(n ${names})
    set(rank_${n} ${place})
  endforeach()
  math(EXPR place "${place} + 1")
endforeach()

file(STRINGS ${LINKS} lines)
if(PLANT)
  list(APPEND lines "${PLANT}")
endif()

set(faults "")
foreach(line ${lines})
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words lib)
  if(NOT lib MATCHES "^tarno_")
    continue()
  endif()
  if(NOT DEFINED rank_${lib})
    string(APPEND faults "  ${lib} has no place in the order of layers.cmake\n")
    continue()
  endif()
  foreach(dep ${words})
    if(NOT dep MATCHES "^tarno_")
      continue()
    endif()
    if(NOT DEFINED rank_${dep})
      string(APPEND faults "  ${lib} links ${dep}, which has no place in the order\n")
    elseif(NOT rank_${dep} LESS rank_${lib})
      string(APPEND faults "  ${lib} links ${dep}, which does not stand below it\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Links that do not run one way:\n${faults}")
endif()
message(STATUS "Every library links only libraries below it")
