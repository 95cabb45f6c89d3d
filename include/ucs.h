// The Unicode layer: Z characters and Z strings, their reading and writing in
// UTF-8, UTF-16BE and UCS-4, conversions to and from byte strings, character
// maps onto troff and mark-up text, and the character classes of the lexer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "misc.h"

namespace tarno {

// A Z character is a 32-bit Unicode code point; a Z string an array of them
// ended by 0.
typedef uint32_t zchartype;
constexpr zchartype ZEOF = 0xFFFFFFFFu;   // end of input ("-1")

enum encodingtype { UNKNOWN = 0, UCS4 = 1, UTF8 = 2, UTF16BE = 3 };

struct UFILE {
    FILE *fp;
    encodingtype encoding;
};

// ---------------------------------------------------------------- reading and writing
encodingtype optencoding(const char *option);
// Reads "-UTF8", "-UTF16BE" or "-UCS4" when it is argv[1], setting *encoding
// to it (UNKNOWN otherwise), and gives the index of the first argument after
// it.  Any other argument, whether it starts with '-' or not, is left for
// the program.
int encodingoption(int argc, char **argv, encodingtype *encoding);
zchartype nextzchar(UFILE *in);
void printzchar(UFILE *out, zchartype c);
void ucsputstr(UFILE *out, const char *s);
void ucsputzstr(UFILE *out, const zchartype *s);
// Writes each of the n bytes at s as a Z character, 0 included.
void ucsputbytes(UFILE *out, const char *s, size_t n);

// ---------------------------------------------------------------- Z strings
int zzstrcmp(const zchartype *a, const zchartype *b);
int zstrcmp(const zchartype *a, const char *b);
size_t zstrlen(const zchartype *s);
zchartype *zstrcpy(zchartype *dest, const zchartype *src);
zchartype *zstrdup(const zchartype *s);
zchartype *zstrcat(const zchartype *a, const char *b);
zchartype *zzstrcat(const zchartype *a, const zchartype *b);

// ---------------------------------------------------------------- conversions
zchartype scanzchar(const char **pos);
char *sprintzchar(zchartype c);
char *sprintzchars(const zchartype *s);
char *zchars2rawstr(const zchartype *s);
zchartype *str2zchars(const char *s);
// Formats "%s" (a Z string), "%c" (a Z character) and "%%"; any other
// conversion is fatal.  Document text must only ever be an argument.
zchartype *zsprintf(const char *format, ...);

// ---------------------------------------------------------------- character maps
typedef char *(*unknownfn)(zchartype c);

struct u2smap {
    zchartype zc;
    char *str;
    u2smap *next;
};

struct u2smappingtype {
    u2smap *map[128];
    unknownfn unknown;
};

extern u2smappingtype *troffmapping;
extern u2smappingtype *troffmarkupmapping;
extern u2smappingtype *larararorupmapping;

u2smappingtype *cachemap(const char *filename, const char *blank, const char *newline,
                         unknownfn unknown);
void mkmap(u2smappingtype *m, zchartype c, const char *text);
const char *ucs2str(u2smappingtype *m, zchartype c);
const char *zcs2str(u2smappingtype *m, const zchartype *s);
// Formats as zsprintf does, translating every character through the map.
const char *zcs2strf(u2smappingtype *m, const char *format, ...);
void putzcs(FILE *out, u2smappingtype *m, const zchartype *s);
const char *zchar2str(zchartype c);
const char *zchars2str(const zchartype *s);
const char *zchar2markup(zchartype c);
const char *zchars2markup(const zchartype *s);

// The unknown-character functions of the session's maps.
char *unknowntroff(zchartype c);    // "\(md%X\(md"
char *unknownmarkup(zchartype c);   // "<%X>"

// ---------------------------------------------------------------- character classes
Boolean iszletter(zchartype c);
Boolean iszdigit(zchartype c);
Boolean iszdecimal(zchartype c);
const char *zdigitvalue(zchartype c);
Boolean iszspecial(zchartype c);
Boolean iszdirective(zchartype c);
Boolean iszsymbol(zchartype c);

}  // namespace tarno
