// The characters the builders write of their own accord (besides the
// letters of names and texts), each named once: frame characters, spaces,
// the operand indent and the other private-use characters, logical and
// schema operators, brackets.  Their renderings come from the character
// maps; pagecharacters() and troffcharacters() list the tables so that a
// test can hold every map against them, and a builder names no character
// of its own outside them.  The selection marks are named in page.h and
// listed too.
#pragma once

#include "page.h"

// name, code
#define PAGE_CHARACTERS(X)                                                                                 \
    /* spaces of a half, a third and a sixth of an em; the operand indent */                               \
    X(HALFEM, 0xE022) X(THIRDEM, 0xE023) X(SIXTHEM, 0xE024) X(INDENT, 0xE028)                              \
    /* paragraph frames: section, boxes, paragraphs without a box, conjectures */                          \
    X(SECTOPEN, 0xE031) X(SECTCLOSE, 0xE032) X(AXOPEN, 0xE033) X(AXCLOSE, 0xE034) X(GENOPEN, 0xE035)       \
    X(GENCLOSE, 0xE036) X(SCHOPEN, 0xE037) X(SCHCLOSE, 0xE038) X(PLAINOPEN, 0xE039) X(PLAINCLOSE, 0xE03A)  \
    X(MIDDLELINE, 0xE03B) X(THMOPEN, 0xE03C) X(THMCLOSE, 0xE03D) X(THMNAMEOPEN, 0xE050)                    \
    X(THMNAMECLOSE, 0xE051)                                                                                \
    /* frames of tactics, refinement and expansion steps and units */                                     \
    X(TACOPEN, 0xE03E) X(TACCLOSE, 0xE03F) X(REFOPEN, 0xE040) X(REFCLOSE, 0xE041) X(UNITOPEN, 0xE042)      \
    X(UNITCLOSE, 0xE043) X(EXPOPEN, 0xE044) X(EXPCLOSE, 0xE045)                                            \
    /* reports: jump and link starts, error paragraph, syntax text, error point, line separator */        \
    X(JUMPSTART, 0xE046) X(LINKSTART, 0xE047) X(ERRORPARA, 0xE04E) X(SYNTAXOPEN, 0xE04A)                   \
    X(SYNTAXCLOSE, 0xE04B) X(ERRORPOINT, 0xE020) X(LINESEP, 0x2028)                                        \
    /* comments and bold keywords */                                                                       \
    X(COMMENTSTART, 0xE049) X(COMMENTEND, 0xE048) X(BOLDSTART, 0xE04C) X(BOLDEND, 0xE04D)                  \
    /* scripts, strokes, Delta */                                                                          \
    X(SUBSCRIPT, 0x2198) X(SUBSCRIPTEND, 0x2196) X(DAGGER, 0x2020) X(DELTA, 0x0394)                        \
    /* logic and quantifiers */                                                                            \
    X(NOT, 0x00AC) X(AND, 0x2227) X(OR, 0x2228) X(XOR, 0x22BB) X(IMPLIES, 0x21D2) X(IFF, 0x21D4)           \
    X(FORALL, 0x2200) X(EXISTS, 0x2203) X(SPOT, 0x2981) X(TURNSTILE, 0x22A2)                               \
    /* relations written by the predicates */                                                              \
    X(MEMBER, 0x2208) X(NEQ, 0x2260) X(LEQ, 0x2264) X(GEQ, 0x2265)                                         \
    /* terms and types */                                                                                  \
    X(THETA, 0x03B8) X(LAMBDA, 0x03BB) X(MU, 0x03BC) X(POWER, 0x2119) X(CROSS, 0x00D7) X(UNION, 0x222A)    \
    X(OPLUS, 0x2295) X(HIDE, 0x29F9) X(COMPOSE, 0x2A1F) X(PIPE, 0x2A20) X(PROJECT, 0x2A21)                 \
    X(OVERRIDE, 0xE01E)                                                                                    \
    /* brackets of bindings and free-type constructors */                                                 \
    X(BINDOPEN, 0x2989) X(BINDCLOSE, 0x298A) X(FREEOPEN, 0x27EA) X(FREECLOSE, 0x27EB)                     \
    /* program text: the brackets of a web declaration's slot text */                                    \
    X(SLOTOPEN, 0x27E8) X(SLOTCLOSE, 0x27E9)                                                               \
    /* derived code: the guard separator, the guard arrow, the brackets of a block with a variable */    \
    X(BOX, 0x2337) X(ARROW, 0x2192) X(BLOCKOPEN, 0x27E6) X(BLOCKCLOSE, 0x27E7)

// The characters written in the troff style only: the refinement sign of
// a refinement step's opening line.
#define TROFF_CHARACTERS(X) X(REFINES, 0x2291)

namespace tarno {
namespace pagechars {

#define TARNO_PAGE_CHAR(name, code) constexpr zchartype name = code;
PAGE_CHARACTERS(TARNO_PAGE_CHAR)
TROFF_CHARACTERS(TARNO_PAGE_CHAR)
#undef TARNO_PAGE_CHAR

}  // namespace pagechars
}  // namespace tarno
