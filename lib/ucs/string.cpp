// Z strings: comparison, length, copying and concatenation, against other Z
// strings and against byte strings.  Bytes count as unsigned values, so that
// a byte above 0x7F stands for the Latin-1 character of that code.
#include <cstring>

#include "ucs.h"

namespace tarno {

namespace {

int compare(zchartype a, zchartype b) { return a < b ? -1 : a > b ? 1 : 0; }

zchartype *newzstr(size_t length) {
    return static_cast<zchartype *>(myalloc((length + 1) * sizeof(zchartype)));
}

}  // namespace

// The first differing characters decide, as unsigned numbers; a string that
// is a prefix of the other is the smaller one.
int zzstrcmp(const zchartype *a, const zchartype *b) {
    for (; *a != 0 && *a == *b; a++, b++) {}
    return compare(*a, *b);
}

int zstrcmp(const zchartype *a, const char *b) {
    const unsigned char *u = reinterpret_cast<const unsigned char *>(b);
    for (; *a != 0 && *a == *u; a++, u++) {}
    return compare(*a, *u);
}

size_t zstrlen(const zchartype *s) {
    size_t n = 0;
    while (s[n] != 0) n++;
    return n;
}

zchartype *zstrcpy(zchartype *dest, const zchartype *src) {
    memcpy(dest, src, (zstrlen(src) + 1) * sizeof(zchartype));
    return dest;
}

zchartype *zstrdup(const zchartype *s) { return zstrcpy(newzstr(zstrlen(s)), s); }

zchartype *zstrcat(const zchartype *a, const char *b) {
    size_t na = zstrlen(a), nb = strlen(b);
    zchartype *r = newzstr(na + nb);
    memcpy(r, a, na * sizeof(zchartype));
    for (size_t i = 0; i < nb; i++) r[na + i] = static_cast<unsigned char>(b[i]);
    r[na + nb] = 0;
    return r;
}

zchartype *zzstrcat(const zchartype *a, const zchartype *b) {
    size_t na = zstrlen(a), nb = zstrlen(b);
    zchartype *r = newzstr(na + nb);
    memcpy(r, a, na * sizeof(zchartype));
    memcpy(r + na, b, (nb + 1) * sizeof(zchartype));
    return r;
}

}  // namespace tarno
