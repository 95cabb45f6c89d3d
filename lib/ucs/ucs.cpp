// Conversions between Z characters and byte strings: hexadecimal code forms
// in both directions, the raw low bytes of a Z string, the widening of a byte
// string, and the small formatter that builds Z strings.  The results of
// zchars2rawstr, str2zchars and zsprintf live in static buffers of their own,
// overwritten by the next call of the same function.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "eject.h"
#include "ucs.h"

namespace tarno {

namespace {

// A static result buffer of T that grows and never shrinks.
template <typename T>
struct growbuffer {
    T *data = nullptr;
    size_t capacity = 0;   // in elements of T

    // Makes room for `needed` elements; the contents so far are kept.
    void reserve(size_t needed) {
        if (needed <= capacity) return;
        size_t grown = capacity * 2 > needed ? capacity * 2 : needed;
        if (grown < 64) grown = 64;
        data = static_cast<T *>(myrealloc(data, grown * sizeof(T)));
        capacity = grown;
    }
};

int hexvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

growbuffer<char> rawbuffer;
growbuffer<zchartype> widebuffer;
growbuffer<zchartype> formatbuffer;

}  // namespace

// Letters count from 10 upwards all the way to Z (and z), not only to F.
zchartype scanzchar(const char **pos) {
    zchartype c = 0;
    int d;
    while ((d = hexvalue(**pos)) >= 0) {
        c = c * 16 + static_cast<zchartype>(d);
        (*pos)++;
    }
    return c;
}

char *sprintzchar(zchartype c) {
    char text[16];
    if (c >= 32 && c <= 127)
        snprintf(text, sizeof text, "%c", static_cast<int>(c));
    else if (c <= 0xFFFF)
        snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    else
        snprintf(text, sizeof text, "U-%08X", static_cast<unsigned>(c));
    return mystrdup(text);
}

char *sprintzchars(const zchartype *s) {
    std::string joined;
    for (; *s != 0; s++) {
        char *one = sprintzchar(*s);
        joined += one;
        myfree(one);
    }
    return mystrdup(joined.c_str());
}

char *zchars2rawstr(const zchartype *s) {
    size_t n = zstrlen(s);
    rawbuffer.reserve(n + 1);
    for (size_t i = 0; i < n; i++) rawbuffer.data[i] = static_cast<char>(s[i] & 0xFF);
    rawbuffer.data[n] = '\0';
    return rawbuffer.data;
}

zchartype *str2zchars(const char *s) {
    size_t n = strlen(s);
    widebuffer.reserve(n + 1);
    for (size_t i = 0; i < n; i++) widebuffer.data[i] = static_cast<unsigned char>(s[i]);
    widebuffer.data[n] = 0;
    return widebuffer.data;
}

// The format is always the program's own text: whatever comes from a document
// goes in as a "%s" or "%c" argument, never into the format.
zchartype *zsprintf(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    size_t len = 0;
    auto append = [&len](const zchartype *piece, size_t n) {
        formatbuffer.reserve(len + n + 1);
        memcpy(formatbuffer.data + len, piece, n * sizeof(zchartype));
        len += n;
    };
    for (const char *f = format; *f != '\0'; f++) {
        zchartype c;
        if (*f != '%') {
            c = static_cast<unsigned char>(*f);
            append(&c, 1);
            continue;
        }
        switch (*++f) {
        case '%':
            c = '%';
            append(&c, 1);
            break;
        case 'c':
            // A 0 would end the string; it appends nothing.
            c = va_arg(ap, zchartype);
            if (c != 0) append(&c, 1);
            break;
        case 's': {
            const zchartype *s = va_arg(ap, const zchartype *);
            append(s, zstrlen(s));
            break;
        }
        default:
            va_end(ap);
            eject(("Bad fmt in zsprintf: " + std::string(format)).c_str());
        }
    }
    va_end(ap);
    formatbuffer.reserve(len + 1);
    formatbuffer.data[len] = 0;
    return formatbuffer.data;
}

}  // namespace tarno
