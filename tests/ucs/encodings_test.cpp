// Reading and writing Z characters in UTF-8, UTF-16BE and UCS-4: exact bytes
// of chosen characters, malformed input, the UNKNOWN encoding, round trips
// over a range of code points, and the fatal text of a failed write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ucs.h"
#include "ucstest.h"

using namespace tarno;
using ucstest::ejected;
using ucstest::fatalline;

namespace {

std::string encode(encodingtype e, const std::vector<zchartype> &cs) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    UFILE out = {fp, e};
    for (zchartype c : cs) printzchar(&out, c);
    fclose(fp);
    std::string bytes(buf, len);
    free(buf);
    return bytes;
}

// Every character up to the end of input (or the first -1).
std::vector<zchartype> decode(encodingtype e, std::string bytes) {
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    UFILE in = {fp, e};
    std::vector<zchartype> cs;
    for (zchartype c; (c = nextzchar(&in)) != ZEOF;) cs.push_back(c);
    fclose(fp);
    return cs;
}

const char *name(encodingtype e) {
    switch (e) {
    case UNKNOWN: return "UNKNOWN";
    case UCS4: return "UCS4";
    case UTF8: return "UTF8";
    case UTF16BE: return "UTF16BE";
    }
    return "?";
}

struct Written {
    encodingtype enc;
    zchartype c;
    std::string bytes;
};

TEST(Encodings, WriteExactBytes) {
    const Written cases[] = {
        {UTF8, 0x41, "A"},
        {UTF8, 0xE9, "\xC3\xA9"},
        {UTF8, 0x7FF, "\xDF\xBF"},
        {UTF8, 0x800, "\xE0\xA0\x80"},
        {UTF8, 0xD800, "\xED\xA0\x80"},   // surrogate codes are not excluded
        {UTF8, 0x1D538, "\xF0\x9D\x94\xB8"},
        {UTF8, 0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
        // Above 31 bits: seven bytes behind 0xFE, read back unchanged.
        {UTF8, 0x80000000, "\xFE\x82\x80\x80\x80\x80\x80"},
        {UTF16BE, 0xE9, std::string("\x00\xE9", 2)},
        {UTF16BE, 0xDC00, std::string("\xDC\x00", 2)},   // written as it is
        {UTF16BE, 0x1D538, "\xD8\x35\xDD\x38"},
        {UTF16BE, 0x110000, std::string("\xD8\x00\xDC\x00", 4)},   // bits above 19 dropped
        {UCS4, 0x1D538, std::string("\x00\x01\xD5\x38", 4)},
        {UCS4, 0xE9, std::string("\x00\x00\x00\xE9", 4)},
    };
    for (const Written &w : cases)
        EXPECT_EQ(encode(w.enc, {w.c}), w.bytes) << name(w.enc) << " " << std::hex << w.c;
}

struct Read {
    encodingtype enc;
    std::string bytes;
    std::vector<zchartype> chars;   // up to the first -1
};

TEST(Encodings, ReadBytes) {
    const Read cases[] = {
        {UTF8, "\xC3\xA9", {0xE9}},
        {UTF8, "\xF0\x9D\x94\xB8", {0x1D538}},
        {UTF8, "\x80", {0}},          // a stray continuation byte: its low 6 bits
        {UTF8, "\xBFx", {0x3F, 'x'}},
        {UTF8, "\xC3", {}},           // the file ends inside a character
        {UTF8, "a\xE2\x88", {'a'}},
        {UTF8, "\xC0\x80" "A", {0, 'A'}},   // overlong forms are accepted
        {UTF8, "\xC3" "A", {0xC1}},         // continuation bytes are not checked
        {UTF8, "\xFE\x82\x80\x80\x80\x80\x80", {0x80000000}},
        {UTF16BE, "\xD8\x35\xDD\x38", {0x1D538}},
        {UTF16BE, "\xDD\x38", {}},          // a low surrogate first
        {UTF16BE, std::string("\xD8\x35\x00\x41\x00\x42", 6), {}},   // unpaired high surrogate
        {UTF16BE, "\xD8\x35", {}},
        {UTF16BE, std::string("\x00" "A\x00", 3), {'A'}},
        {UCS4, std::string("\x00\x01\xD5\x38\x00\x00", 6), {0x1D538}},
    };
    for (const Read &r : cases) {
        std::string hex;
        for (unsigned char b : r.bytes) hex += " " + std::to_string(b);
        EXPECT_EQ(decode(r.enc, r.bytes), r.chars) << name(r.enc) << hex;
    }
}

TEST(Encodings, UnknownBecomesUtf8) {
    std::string bytes = "\xC3\xA9";
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    UFILE in = {fp, UNKNOWN};
    EXPECT_EQ(nextzchar(&in), 0xE9u);
    EXPECT_EQ(in.encoding, UTF8);
    fclose(fp);

    char *buf = nullptr;
    size_t len = 0;
    fp = open_memstream(&buf, &len);
    UFILE out = {fp, UNKNOWN};
    printzchar(&out, 0xE9);
    EXPECT_EQ(out.encoding, UTF8);
    fclose(fp);
    EXPECT_EQ(std::string(buf, len), "\xC3\xA9");
    free(buf);
}

TEST(Encodings, RoundTrips) {
    std::vector<zchartype> common = {0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000,
                                     0xFFFF, 0x10000, 0x10FFFF};
    for (zchartype c = 1; c < 0x110000; c += 0x3F) common.push_back(c);
    for (encodingtype e : {UTF8, UTF16BE, UCS4}) {
        std::vector<zchartype> cs;
        for (zchartype c : common)
            if (e != UTF16BE || c < 0xD800 || c > 0xDFFF) cs.push_back(c);
        if (e != UTF16BE)
            for (zchartype c : {0xD800u, 0xDFFFu, 0x110000u, 0x3FFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                0xFFFFFFFEu})
                cs.push_back(c);
        EXPECT_EQ(decode(e, encode(e, cs)), cs) << name(e);
    }
}

TEST(Encodings, ByteStringsWidenUnsigned) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    UFILE out = {fp, UCS4};
    ucsputstr(&out, "a\xE9");
    const zchartype zs[] = {0x1D538, 0};
    ucsputzstr(&out, zs);
    fclose(fp);
    EXPECT_EQ(std::string(buf, len), std::string("\0\0\0a\0\0\0\xE9\0\x01\xD5\x38", 12));
    free(buf);
}

TEST(Encodings, OptionNames) {
    EXPECT_EQ(optencoding("-UTF8"), UTF8);
    EXPECT_EQ(optencoding("-UTF16BE"), UTF16BE);
    EXPECT_EQ(optencoding("-UCS4"), UCS4);
    for (const char *other : {"", "-utf8", "-UTF16", "UTF8", "-UTF8x"})
        EXPECT_EQ(optencoding(other), UNKNOWN) << other;
}

// Only the first argument can be the option; anything else is left for the
// program, an encoding name further on included.
TEST(Encodings, LeadingOption) {
    struct row {
        std::vector<std::string> args;   // after the program's name
        encodingtype encoding;
        int first;
    } rows[] = {
        {{}, UNKNOWN, 1},
        {{"-UCS4"}, UCS4, 2},
        {{"-UTF16BE", "f"}, UTF16BE, 2},
        {{"-x", "f"}, UNKNOWN, 1},
        {{"f", "-UTF8"}, UNKNOWN, 1},
        {{""}, UNKNOWN, 1},
    };
    for (row &r : rows) {
        std::vector<char *> argv = {const_cast<char *>("p")};
        for (std::string &a : r.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        encodingtype e = UTF8;
        EXPECT_EQ(encodingoption(static_cast<int>(argv.size()) - 1, argv.data(), &e), r.first);
        EXPECT_EQ(e, r.encoding);
    }
}

TEST(Encodings, FailedWriteIsFatal) {
    for (encodingtype e : {UTF8, UTF16BE, UCS4}) {
        EXPECT_EQ(fatalline([e] {
                      FILE *fp = fopen("/dev/full", "w");
                      setvbuf(fp, nullptr, _IONBF, 0);
                      UFILE out = {fp, e};
                      printzchar(&out, 0x1D538);
                  }),
                  ejected("fwrite failed in printzchar UTF8"))
            << name(e);
    }
}

}  // namespace
