// The three encodings a program can be asked for on its command line, for
// tests that run a program once in each, and the encoder that writes a
// test's text the way the program reads it.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

struct encoding {
    const char *option;   // nullptr: none given (UTF-8)
    const char *name;
};
inline const encoding encodings[] = {
    {nullptr, "default"}, {"-UTF8", "UTF8"}, {"-UTF16BE", "UTF16BE"}, {"-UCS4", "UCS4"}};

// s in the encoding that option selects (UTF-8 when option is nullptr).
inline std::string encode(const std::u32string &s, const char *option) {
    std::string out;
    std::string e = option == nullptr ? "-UTF8" : option;
    for (char32_t c : s) {
        uint32_t v = c;
        if (e == "-UCS4") {
            for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
        } else if (e == "-UTF16BE") {
            auto unit = [&](uint32_t u) {
                out += static_cast<char>(u >> 8);
                out += static_cast<char>(u);
            };
            if (v > 0xFFFF) {
                unit(0xD800 + ((v - 0x10000) >> 10));
                unit(0xDC00 + ((v - 0x10000) & 0x3FF));
            } else {
                unit(v);
            }
        } else if (v < 0x80) {
            out += static_cast<char>(v);
        } else if (v < 0x800) {
            out += static_cast<char>(0xC0 | v >> 6);
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            out += static_cast<char>(0xE0 | v >> 12);
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | v >> 18);
            out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        }
    }
    return out;
}

}  // namespace testsupport
