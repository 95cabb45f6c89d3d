# Generates the token header from the token table: cmake -DTABLE=<tokens.tab>
# -DOUT=<lextokens.h> -P tokengen.cmake.  The table is checked first: every
# line a name and a number, names unique, the named tokens numbered 257 up
# without a gap; a slip is a build error.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${TABLE} lines)
set(names "")
set(body "")
set(entries "")
set(expect 257)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Z][A-Z0-9]*) ([0-9]+)$")
    message(FATAL_ERROR "${TABLE}: not a token line: '${line}'")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(num ${CMAKE_MATCH_2})
  if(name IN_LIST names)
    message(FATAL_ERROR "${TABLE}: ${name} listed twice")
  endif()
  list(APPEND names ${name})
  if(num GREATER_EQUAL 256)
    if(NOT num EQUAL expect)
      message(FATAL_ERROR "${TABLE}: ${name} is ${num}, expected ${expect}")
    endif()
    math(EXPR expect "${expect} + 1")
  elseif(NOT (num EQUAL 0 OR num EQUAL 10))
    message(FATAL_ERROR "${TABLE}: ${name} ${num}: below 256 only the end of input and the newline are named")
  endif()
  string(APPEND body "constexpr unsigned ${name} = ${num};\n")
  string(APPEND entries "    {${num}, \"${name}\"},\n")
endforeach()
math(EXPR last "${expect} - 1")
file(WRITE ${OUT}.tmp
"// Generated from the token table tokens.tab; do not edit.
#pragma once

namespace tarno {
namespace tok {
${body}constexpr unsigned FIRSTNAMED = 257;
constexpr unsigned LASTNAMED = ${last};
}  // namespace tok

struct tokenentry {
    unsigned num;
    const char *name;
};
// Every named token in number order.
inline constexpr tokenentry tokentable[] = {
${entries}};

}  // namespace tarno
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
