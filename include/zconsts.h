// The numbers the syntax operations share with the lexer, the parser and the
// typesetting: token codes, lexicons, operator categories and operand marks,
// quantifiers, connectives and print styles.  Every such number used by the
// syntax library is named here once; the cell constants of the catalogue
// (con::...) are the values, so a renumbering there is one edit.
#pragma once

#include "layout.h"

namespace tarno {

// ---------------------------------------------------------------- tokens
// A punctuation symbol is its own character code; keywords and
// multi-character symbols have codes above 255.
constexpr unsigned NAME = 269;        // a word with no other token in the current language
constexpr unsigned IP = 281;          // a relation operator word of the infix class
constexpr unsigned SEQRANDTOK = 320;  // the keyword ",,"
constexpr unsigned DEFINEFREE = 324;  // the keyword "::="

// ---------------------------------------------------------------- lexicons
constexpr unsigned ZEDLEX = con::zedlex;   // 354: Z
constexpr unsigned FWLEX = con::fwlex;     // 355: the program language
constexpr unsigned TACLEX = con::taclex;   // 356: the tactic language

// ---------------------------------------------------------------- operator templates
constexpr unsigned RELCAT = con::relcat;   // 71: a relation
constexpr unsigned FUNCAT = con::funcat;   // 72: a function
constexpr unsigned GENCAT = con::gencat;   // 73: a generic
constexpr unsigned NORMRAND = con::normrand;   // 423: one operand
constexpr unsigned SEQRAND = con::seqrand;     // 424: a sequence of operands

// ---------------------------------------------------------------- flags and forms
constexpr unsigned FALSEBOOLE = con::falseboole;   // 63
constexpr unsigned TRUEBOOLE = con::trueboole;     // 64
constexpr unsigned ANDAND = con::andand;           // 46: a conjunction written with "and"
constexpr unsigned NLAND = con::nland;             // 47: a line break between predicates
constexpr unsigned SEMIAND = con::semiand;         // 48: a conjunction written with ";"
constexpr unsigned EXISTSQNT = con::existsqnt;     // 417
constexpr unsigned EXISTS1QNT = con::exists1qnt;   // 418
constexpr unsigned FORALLQNT = con::forallqnt;     // 419

// ---------------------------------------------------------------- print styles
constexpr unsigned SETSTYLE = con::setstyle;             // 474
constexpr unsigned ASCIISTYLE = con::asciistyle;         // 475
constexpr unsigned SETASCIISTYLE = con::setasciistyle;   // 476

// The symbol table's number of buckets.
constexpr unsigned STBUCKETS = 254;

}  // namespace tarno
