// A growing run of output bytes with room kept ahead of its end, so that
// adding a character or a short run is a check and a few stores, without
// the calls of a string's append.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "ucs.h"

namespace tarno {

class textbuf {
public:
    const char *data() const { return bytes.get(); }
    size_t size() const { return len; }
    bool empty() const { return len == 0; }
    void clear() { len = 0; }
    // Drops the bytes from n on.
    void cut(size_t n) { len = n; }
    void put(char c) { *room(1) = c; len++; }
    void put(const char *b, size_t n) {
        memcpy(room(n), b, n);
        len += n;
    }
    // The first n of the N bytes readable at b (n at most N), in one copy
    // of a fixed size.
    template <size_t N>
    void putfixed(const char *b, size_t n) {
        memcpy(room(N), b, N);
        len += n;
    }
    // The UTF-8 bytes of c.
    void pututf8(zchartype c) {
        char *p = room(4);
        if (c < 0x80) {
            *p = static_cast<char>(c);
            len++;
        } else if (c < 0x800) {
            p[0] = static_cast<char>(0xC0 | (c >> 6));
            p[1] = static_cast<char>(0x80 | (c & 0x3F));
            len += 2;
        } else if (c < 0x10000) {
            p[0] = static_cast<char>(0xE0 | (c >> 12));
            p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            p[2] = static_cast<char>(0x80 | (c & 0x3F));
            len += 3;
        } else {
            p[0] = static_cast<char>(0xF0 | (c >> 18));
            p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            p[3] = static_cast<char>(0x80 | (c & 0x3F));
            len += 4;
        }
    }

private:
    // The place for n more bytes.
    char *room(size_t n) {
        if (cap - len < n) grow(n);
        return bytes.get() + len;
    }
    void grow(size_t n) {
        size_t c = cap == 0 ? 65536 : cap;
        while (c - len < n) c *= 2;
        std::unique_ptr<char[]> b(new char[c]);
        if (len > 0) memcpy(b.get(), bytes.get(), len);
        bytes.swap(b);
        cap = c;
    }

    std::unique_ptr<char[]> bytes;
    size_t len = 0, cap = 0;
};

}  // namespace tarno
