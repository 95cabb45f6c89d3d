// The structural characters of Unicode Z text, shared by every program that
// writes or reads it: line and paragraph ends, the paragraph openers, the
// directive characters of finished text and those only the converters use,
// and the characters with a fixed role inside formal text.
#pragma once

#include "ucs.h"

namespace tarno {

namespace zc {
// Lines and paragraphs.
constexpr zchartype LINESEP = 0x2028, PARASEP = 0x2029;
// Openers of formal paragraphs; GENMARK right after an axiomatic or schema
// box makes it generic.
constexpr zchartype ZEDBOX = 0x2500, AXBOX = 0x2577, SCHBOX = 0x250C, GENMARK = 0x2550;
constexpr zchartype THM = 0xE01D, NAMEDTHM = 0xE01F;
constexpr zchartype EXPAND = 0xE019, REFINE = 0xE01A, UNIT = 0xE01B, TACTIC = 0xE01C;
// Script arrows: they join the parts of a word.
constexpr zchartype SUPOPEN = 0x2197, SUPCLOSE = 0x2199, SUBOPEN = 0x2198, SUBCLOSE = 0x2196;
// Brackets of free-type constructor arguments and of bindings.
constexpr zchartype LDATA = 0x27EA, RDATA = 0x27EB, LBIND = 0x2989, RBIND = 0x298A;
// Inside formal text: the web statement, the troff bar marker, the LaTeX
// command token, schema overriding and the conjecture turnstile.
constexpr zchartype WEB = 0xE017, BAR = 0xE018, LATEXCMD = 0xE021, ZOV = 0xE01E;
constexpr zchartype TURNSTILE = 0x22A2;
// Directives of finished text, each beginning a directive line.
constexpr zchartype ABBREV = 0xE001, FILEDIR = 0xE002, INDEXDIR = 0xE003, JUMP = 0xE004,
                    KNOB = 0xE005, LINEDIR = 0xE006, OPERATOR = 0xE007, QUIET = 0xE008,
                    RECKLESS = 0xE009, ROOTPATH = 0xE00A, TAME = 0xE00B;
// Key and mark-up file directives, consumed by the converters.
constexpr zchartype ACHAR = 0xE00C, TCHAR = 0xE00D, ZCHAR = 0xE00E, AWORD = 0xE00F,
                    TWORD = 0xE010, ZWORD = 0xE011, AOPCHAR = 0xE012, TOPCHAR = 0xE013,
                    AOPWORD = 0xE015, TOPWORD = 0xE016, ZPRECHAR = 0xE02B, ZINCHAR = 0xE02C,
                    ZPOSTCHAR = 0xE02D, ZPREWORD = 0xE02E, ZINWORD = 0xE02F, ZPOSTWORD = 0xE030,
                    MUD = 0xE04F;
// Characters with a fixed meaning in the mathematics.
constexpr zchartype MINUS = 0x2212, SPOT = 0x2981, DELTA = 0x0394, XI = 0x039E;
}  // namespace zc

// The characters that begin a formal paragraph: the zed, axiomatic and schema
// boxes, the conjectures (unnamed and named), the expand, refine and unit
// paragraphs of the program language and the tactic paragraph.
inline bool isopener(zchartype c) {
    return c == zc::ZEDBOX || c == zc::AXBOX || c == zc::SCHBOX || c == zc::THM ||
           c == zc::NAMEDTHM || (c >= zc::EXPAND && c <= zc::TACTIC);
}

// The directives of finished text (abbrev to tame).
inline bool isfinisheddirective(zchartype c) { return c >= zc::ABBREV && c <= zc::TAME; }

}  // namespace tarno
