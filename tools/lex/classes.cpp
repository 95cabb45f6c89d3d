// The character classes as the lexer asks them, several times a character:
// the Unicode layer's answers, those for ASCII kept in a table of their own
// once asked, since nearly every character of a document is ASCII.
#include "lexinternal.h"

namespace tarno {

namespace {

enum : uint8_t { ASKED = 1, ALNUM = 2, DECIMAL = 4, SYMBOL = 8 };

uint8_t asciiclass[128];

uint8_t classof(zchartype c) {
    uint8_t k = ASKED;
    if (iszletter(c) || iszdigit(c)) k |= ALNUM;
    if (iszdecimal(c)) k |= DECIMAL;
    // U+0000 ends every run: a Z string cannot hold it.
    if (c != 0 && iszsymbol(c)) k |= SYMBOL;
    return k;
}

inline uint8_t lexclass(zchartype c) {
    if (c >= 128) return classof(c);
    uint8_t &k = asciiclass[c];
    if (k == 0) k = classof(c);
    return k;
}

}  // namespace

bool lexalnum(zchartype c) { return c != ZEOF && (lexclass(c) & ALNUM) != 0; }
bool lexdecimal(zchartype c) { return c != ZEOF && (lexclass(c) & DECIMAL) != 0; }
bool lexsymbol(zchartype c) { return c != ZEOF && (lexclass(c) & SYMBOL) != 0; }

}  // namespace tarno
