// What the lexer's files share: the character layer (nibble, gobble,
// swallow, spewup), token recognition and the readers of words, strokes,
// numerals and strings, each working on the top lexer state, and their
// reports.
#pragma once

#include "lex.h"
#include "ztext.h"

namespace tarno {

// ---------------------------------------------------------------- characters
// The next character, not consumed (ZEOF at the end of input); also keeps
// the mode: informal text is gathered into a paragraph of its own until an
// opener, a directive character or the end of input begins formal text.
zchartype nibble();
void gobble();
void swallow();                    // the pending character appended to yytext, then gobbled
void spewup(zchartype c);
// A directive line ended at the newline nibble gave last; lextok takes the
// mark for the newline's token.
bool takedirectiveend();

// ---------------------------------------------------------------- character classes
// A Z letter or Z digit; a Z decimal digit; a symbol (never U+0000, which a
// Z string cannot hold).  None holds for the end of input.
bool lexalnum(zchartype c);
bool lexdecimal(zchartype c);
bool lexsymbol(zchartype c);

// ---------------------------------------------------------------- tokens
// The readers lextok (lex.h) calls: a word with its decorations, a
// universal, a numeral, a string.
tqnode lexdecorword();
tqnode lexuniv();
tqnode alexnum();
tqnode lexstr();

// The longest Z string a heap string holds.
constexpr size_t MAXZSTRING = MAXSYMBODY / 4 - 1;

// The text as a 0-terminated Z string a heap string can hold: a longer
// text is cut to the limit, with the report S_TOOLONG.
const zchartype *fitzstring(std::vector<zchartype> &text);

inline bool isscriptarrow(zchartype c) { return c >= zc::SUBCLOSE && c <= zc::SUPCLOSE; }

// A syntax report of the key, through the parser's hook.
inline void lexerror(const char *key) { lex_hooks.report(key); }

}  // namespace tarno
