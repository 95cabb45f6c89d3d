// Reading and writing Z characters on byte streams in the three encodings of
// Z text files: UTF-8, UTF-16 (big-endian) and UCS-4 (big-endian).  Every
// byte goes through one call of the stream library.
#include <cstring>

#include "eject.h"
#include "ucs.h"

namespace tarno {

encodingtype optencoding(const char *option) {
    if (strcmp(option, "-UTF8") == 0) return UTF8;
    if (strcmp(option, "-UTF16BE") == 0) return UTF16BE;
    if (strcmp(option, "-UCS4") == 0) return UCS4;
    return UNKNOWN;
}

namespace {

// Reads one UTF-16 unit, high byte first; ZEOF when the stream ends first.
zchartype nextunit(FILE *fp) {
    int hi = getc_unlocked(fp);
    if (hi == EOF) return ZEOF;
    int lo = getc_unlocked(fp);
    if (lo == EOF) return ZEOF;
    return static_cast<zchartype>(hi) << 8 | static_cast<zchartype>(lo);
}

zchartype nextucs4(FILE *fp) {
    zchartype c = 0;
    for (int i = 0; i < 4; i++) {
        int b = getc_unlocked(fp);
        if (b == EOF) return ZEOF;
        c = c << 8 | static_cast<zchartype>(b);
    }
    return c;
}

// The lead byte's leading one bits give the length of the sequence; neither
// the continuation bytes' 10xxxxxx pattern nor overlong forms are checked,
// and a continuation byte standing as a lead gives its own low 6 bits.  A
// lead byte 0xFE or 0xFF carries no value bits; its continuation bytes are
// shifted in modulo 2^32.
zchartype nextutf8(FILE *fp) {
    int lead = getc_unlocked(fp);
    if (lead == EOF) return ZEOF;
    if (lead < 0x80) return static_cast<zchartype>(lead);
    int n = 0;
    while (n < 8 && (lead & (0x80 >> n)) != 0) n++;
    zchartype c = static_cast<zchartype>(lead) & (0xFFu >> (n + 1));
    for (int i = 1; i < n; i++) {
        int b = getc_unlocked(fp);
        if (b == EOF) return ZEOF;
        c = c << 6 | (static_cast<zchartype>(b) & 0x3F);
    }
    return c;
}

// A low surrogate first, or a high surrogate not followed by a low one,
// ends the input as the end of the file does.
zchartype nextutf16(FILE *fp) {
    zchartype u = nextunit(fp);
    if (u == ZEOF) return ZEOF;
    if (u < 0xD800 || u > 0xDFFF) return u;
    if (u >= 0xDC00) return ZEOF;
    zchartype low = nextunit(fp);
    if (low == ZEOF || low < 0xDC00 || low > 0xDFFF) return ZEOF;
    return 0x10000 + ((u & 0x3FF) << 10) + (low & 0x3FF);
}

void putbyte(FILE *fp, zchartype byte) {
    if (putc_unlocked(static_cast<int>(byte & 0xFF), fp) == EOF) eject("fwrite failed in printzchar UTF8");
}

void printucs4(FILE *fp, zchartype c) {
    for (int shift = 24; shift >= 0; shift -= 8) putbyte(fp, c >> shift);
}

// A sequence of n bytes carries 7 - n value bits in its lead byte and 6 in
// each continuation byte.  Values up to 0x7FFFFFFF take at most six bytes;
// a larger value takes seven, behind the lead byte 0xFE, which carries no
// value bits, so that every 32-bit value reads back unchanged.
void printutf8(FILE *fp, zchartype c) {
    if (c <= 0x7F) {
        putbyte(fp, c);
        return;
    }
    // Continuation bytes are taken from the least significant end until
    // what remains fits into the lead byte of a sequence of k + 1 bytes.
    zchartype cont[6];
    int k = 0;
    do {
        cont[k++] = 0x80 | (c & 0x3F);
        c >>= 6;
    } while (k < 6 && (c >> (6 - k)) != 0);
    zchartype lead = (0xFF00u >> (k + 1)) & 0xFF;   // k + 1 one bits, then a zero
    putbyte(fp, lead | c);
    while (k > 0) putbyte(fp, cont[--k]);
}

// Characters up to 0xFFFF go as one unit, surrogate codes included; above
// that a surrogate pair, dropping the bits above 19 of c - 0x10000.
void printutf16(FILE *fp, zchartype c) {
    if (c <= 0xFFFF) {
        putbyte(fp, c >> 8);
        putbyte(fp, c);
        return;
    }
    zchartype v = c - 0x10000;
    zchartype hi = 0xD800 + ((v >> 10) & 0x3FF);
    zchartype lo = 0xDC00 + (v & 0x3FF);
    putbyte(fp, hi >> 8);
    putbyte(fp, hi);
    putbyte(fp, lo >> 8);
    putbyte(fp, lo);
}

}  // namespace

zchartype nextzchar(UFILE *in) {
    switch (in->encoding) {
    case UCS4:
        return nextucs4(in->fp);
    case UNKNOWN:
        in->encoding = UTF8;
        return nextutf8(in->fp);
    case UTF8:
        return nextutf8(in->fp);
    case UTF16BE:
        return nextutf16(in->fp);
    }
    eject("Bad encoding in nextzchar");
}

void printzchar(UFILE *out, zchartype c) {
    switch (out->encoding) {
    case UCS4:
        printucs4(out->fp, c);
        return;
    case UNKNOWN:
        out->encoding = UTF8;
        printutf8(out->fp, c);
        return;
    case UTF8:
        printutf8(out->fp, c);
        return;
    case UTF16BE:
        printutf16(out->fp, c);
        return;
    }
    eject("Bad encoding in printzchar");
}

void ucsputstr(UFILE *out, const char *s) {
    for (; *s != '\0'; s++) printzchar(out, static_cast<unsigned char>(*s));
}

void ucsputzstr(UFILE *out, const zchartype *s) {
    for (; *s != 0; s++) printzchar(out, *s);
}

// In UTF-8 a run of bytes below 0x80 is its own encoding and goes out whole.
void ucsputbytes(UFILE *out, const char *s, size_t n) {
    if (out->encoding == UNKNOWN) out->encoding = UTF8;
    const char *end = s + n;
    while (s < end) {
        if (out->encoding == UTF8) {
            const char *run = s;
            while (s < end && static_cast<unsigned char>(*s) < 0x80) s++;
            size_t len = static_cast<size_t>(s - run);
            if (len > 0 && fwrite_unlocked(run, 1, len, out->fp) != len) eject("fwrite failed in printzchar UTF8");
            if (s == end) break;
        }
        printzchar(out, static_cast<unsigned char>(*s++));
    }
}

}  // namespace tarno
