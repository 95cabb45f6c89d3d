// roffmark: troff mark-up to Unicode Z text, run as the installed program.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "convtest.h"

using namespace convtest;
using testsupport::Outcome;

namespace {

// A prelude section holding three keys: two word keys with code points, and natone, which stands
// for nat with the subscript mark, so it later comes out as ℕ with subscript 1.
const std::string prelude =
    ".ZH\nsection prelude\n.ZE\n"
    ".Zo vdash U+22A2\n"
    ".Zo nat U+2115\n"
    ".Zw natone nat^1\n";
// The prelude converts to its section header box alone, since its key directives produce no
// output.
const std::string preludeout = ZBOX "section prelude " ZEND ZNL;

// Each case runs roffmark on its input and compares the output and any report. Informal bytes come
// out as the characters of their values, so the two bytes C3 A9 become U+00C3 U+00A9 rather than
// é.
TEST(Roffmark, Golden) {
    const golden cases[] = {
        {"informal lines pass byte by byte", "Some text.\n.sp\n.PP\n\xC3\xA9 x\n",
         "Some text.\n.sp\n.PP\n\u00C3\u00A9 x\n"},
        {"zed paragraph", ".ZH\na<b\n.ZE\n", ZBOX "a<b " ZEND ZNL},
        {"line ends inside a paragraph", ".ZH\na\nb\n.ZE\n", ZBOX "a" ZNL "b " ZEND ZNL},
        {"axiomatic box", ".ZS\nx: X\n.ZE\n", ZAX " x: X " ZEND ZNL},
        {"schema box", ".ZS Op\nx: X\n.ZE\n", ZSCH "Op x: X " ZEND ZNL},
        {"generic schema box", ".ZS Op [X]\nx: X\n.ZE\n", ZSCH ZGEN "Op [X] x: X " ZEND ZNL},
        {"generic axiomatic box", ".ZS [X]\nx: X\n.ZE\n", ZAX ZGEN "[X] x: X " ZEND ZNL},
        {"generic parameters on the next line", ".ZS Op\n[X]\n.ZE\n", ZSCH ZGEN "Op [X] " ZEND ZNL},
        {"subscript", ".ZH\nx^1 + y^z\n.ZE\n",
         ZBOX "x" ZSUBO "1" ZSUBC " + y" ZSUBO "z" ZSUBC " " ZEND ZNL},
        {"Delta and Xi prefixes", ".ZH\nDELTAState XIState DELTA\n.ZE\n",
         ZBOX "\u0394State \u039EState \u0394 " ZEND ZNL},
        {"special characters, an unknown one keeping its neighbours apart", ".ZH\nx \\(mo s \\(cu t\\(zzu\n.ZE\n",
         ZBOX "x \u2208 s \u222A t u " ZEND ZNL, "stdin, line 2: Unknown troff character: \\(zz\n"},
        {"minus and comments", ".ZH\na - b -- comment\n.ZE\n", ZBOX "a " ZMINUS " b  " ZEND ZNL},
        {"word with underscores and symbols", ".ZH\nf_x_1 <=> a.b\n.ZE\n",
         ZBOX "f_x_1 <=> a.b " ZEND ZNL},
        {"schema bar", ".ZS Op\nx: X\n.ZM\nx = 1\n.ZE\n", ZSCH "Op x: X" ZNL " |  x = 1 " ZEND ZNL},
        {"other request inside a paragraph is skipped", ".ZH\na\n.sp 2\nb\n.ZE\n",
         ZBOX "a" ZNL "b " ZEND ZNL},
        {"unnamed conjecture", prelude + ".ZH\nvdash? p\n.ZE\n",
         preludeout + "\uE01D\u22A2? p " ZEND ZNL},
        {"named conjecture", prelude + ".ZH\nvdash? p\n.ZE Thm\n",
         preludeout + "\uE01FThm \u22A2? p " ZEND ZNL},
        {"program paragraphs", ".Z<\nx := \"a\"\"b\" - 1\n.ZE\n.ZU\np\n.ZE\n",
         "\uE01A x := \"a\\\"b\" - 1 " ZEND ZNL "\uE01B p " ZEND ZNL},
        {"web statement", ".Z=\n\\web{3}{a b}\n.ZE\n", "\uE019 \uE017" "3 \"a b\" " ZEND ZNL},
        {"directives outside paragraphs", ".ZL 12\n.ZD \"f.z\" 0\n.ZT[x]\n.ZT y\n",
         "\uE006" "12" ZNL "\uE002\"f.z\" 0" ZNL "\uE00Bx" ZNL "\uE001y" ZNL},
        {"directive inside a paragraph is dropped", ".ZH\na\n.ZD \"f\" 3\nb\n.ZE\n",
         ZBOX "a" ZNL "b " ZEND ZNL, "Directive should not be within formal paragraph\n"},
        {"mismatched end", ".ZE\n", ZNL, "Mismatched .ZE\n"},
        {"bad character", ".ZH\na\x01%\n.ZE\n", ZBOX "a " ZEND ZNL, "stdin, line 2: Bad character: 1\nstdin, line 2: Bad character: 45\n"},
        {"strings", ".ZH\n\"\\u03B1\\101\\\"\\u0022\" \"a b\"\n.ZE\n",
         ZBOX "\"\u03B1A\\\"\\\"\" \"a b\" " ZEND ZNL},
    };
    // rungolden compares each case on its own.
    for (const golden &g : cases) rungolden("roffmark", g);
}

// A comment (a backslash and a double quote) ends formal text and a
// directive line at the line's end, keeping the line end; informal text
// keeps it for troff.  A special character the table lacks is reported and
// keeps its neighbours apart.
TEST(Roffmark, CommentsAndUnknownCharacters) {
    const golden cases[] = {
        {"comments in a box", ".ZS\nn : nat \\\" a count\n.ZM\nn =\\\"its value\n.ZE\n",
         ZAX " n : nat " ZNL " |  n =" " " ZEND ZNL},
        {"a comment ends a word", ".ZH\nabc\\\" x\nd\n.ZE\n", ZBOX "abc" ZNL "d " ZEND ZNL},
        {"a comment on a directive line", ".Zw foo bar\\\" the key\n.ZH\nfoo\n.ZE\n", ZBOX "bar " ZEND ZNL},
        {"informal text keeps it", "text \\\" kept\n", "text \\\" kept\n"},
        {"an unknown special character", ".ZH\na\\(qqb \\(qq\n.ZE\n", ZBOX "a b   " ZEND ZNL,
         "stdin, line 2: Unknown troff character: \\(qq\nstdin, line 2: Unknown troff character: \\(qq\n"},
    };
    for (const golden &g : cases) rungolden("roffmark", g);
}

// Each report names the file and the line it is about, counted from the
// file and line directives of the input, else in the input itself.
TEST(Roffmark, ReportsNameTheFileAndLine) {
    Outcome o = convert("roffmark", ".ZD \"/d/spec.z\" 0\ntext\n.ZL 30\n.ZH\nx \\(qq\n.ZE\nmore\n.ZH\n\\(qq\n.ZE\n");
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.err, "/d/spec.z, line 31: Unknown troff character: \\(qq\n/d/spec.z, line 35: Unknown troff character: \\(qq\n");
    o = convert("roffmark", "a\nb\n.ZH\n\x01\n.ZE\n");
    EXPECT_EQ(o.err, "stdin, line 4: Bad character: 1\n");
}

TEST(Roffmark, KeysAndSections) {
    // A key defined in a later section (ℤ for nat) replaces the prelude's. A second definition in
    // the same section is reported and the first one stays. Program keys (.Aw) apply in .Z<
    // paragraphs and tactic keys (.Tw) in .ZX paragraphs.
    const golden cases[] = {
        {"word keys", prelude + ".ZH\nx: nat; y: natone\n.ZE\n",
         preludeout + ZBOX "x: \u2115; y: \u2115" ZSUBO "1" ZSUBC " " ZEND ZNL},
        {"key for a special-character name", ".Zo \\(mo U+2209\n.ZH\nx \\(mo s\n.ZE\n",
         ZBOX "x \u2209 s " ZEND ZNL},
        {"the left side of a directive is its word",
         prelude + ".ZH\nsection spec parents prelude\n.ZE\n.Zo nat U+2124\n.ZH\nnat\n.ZE\n",
         preludeout + ZBOX "section spec  parents  prelude " ZEND ZNL ZBOX "\u2124 " ZEND ZNL},
        {"multiple directives keep the first", prelude + ".Zo nat U+2124\n.ZH\nnat\n.ZE\n",
         preludeout + ZBOX "\u2115 " ZEND ZNL, "Multiple directives for command \\nat\n"},
        {"malformed char directive", ".Zo x U+12\n", "", "Bad char mark-up directive for x\n"},
        {"program and tactic keys",
         ".Aw neq /=\n.Tw then THEN\n.Z<\na neq b\n.ZE\n.ZX\nt | a then b\n.ZE\n",
         "\uE01A a /= b " ZEND ZNL "\uE01C t | a THEN b " ZEND ZNL},
    };
    // Each case runs roffmark and is compared as in the tests above.
    for (const golden &g : cases) rungolden("roffmark", g);
}

// The fixture gives the tests a scratch directory, reached through path() and dir.
class RoffmarkFiles : public scratchfiles {};

TEST_F(RoffmarkFiles, MudFiles) {
    // The mark-up file supplies section kit's keys: cap as a code point and dom as a word.
    testsupport::writefile(path("a.kit.mud"), ".Zo cap U+2229\n.Zw dom dom\n");
    // The .Zk request loads the file, so section s can name kit as its parent and cap converts.
    // Without the file this header fails, as UserErrors shows.
    Outcome o = convert("roffmark", prelude + ".Zk \"" + path("a.kit.mud") +
                                        "\"\n.ZH\nsection s parents kit\n.ZE\n.ZH\na cap b\n.ZE\n");
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(bytes{o.out}, bytes{preludeout + ZBOX "section s  parents  kit " ZEND ZNL ZBOX
                                      "a \u2229 b " ZEND ZNL});
    testsupport::writefile(path("phrase"), "x cap y\n");
    // With -z the phrase file is read as bare Z text, with no paragraph requests, so the output
    // has no box and ends in a single line end.
    o = convert("roffmark", "", {"-z", path("a.kit.mud"), path("phrase")});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(bytes{o.out}, bytes{"x \u2229 y" ZNL});
}

// A mark-up file holds requests only: a blank line, or a stray blank,
// is a non-directive.
TEST_F(RoffmarkFiles, NonDirectiveInMudFile) {
    // The second line is one blank and a line end, which is not a request.
    testsupport::writefile(path("b.x.mud"), ".Zo cap U+2229\n \n");
    Outcome o = convert("roffmark", "", {"-z", path("b.x.mud")});
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.err, "roffmark: non-directive in " + path("b.x.mud") + "\n");
    // Loading the same file with .Zk inside a document fails in the same way, with exit status 1.
    o = convert("roffmark", "text\n.Zk \"" + path("b.x.mud") + "\"\n");
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.err, "roffmark: non-directive in " + path("b.x.mud") + "\n");
}

TEST_F(RoffmarkFiles, UserErrors) {
    // An unknown option (-a) and -t without its file both give this usage text.
    const std::string usage = "usage: roffmark [-t file.mud | -z file.mud] [file]\n";
    struct {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"-a"}, "", usage},
        {{"-t"}, "", usage},
        {{path("missing.z")}, "", "roffmark: cannot open " + path("missing.z") + "\n"},
        {{}, ".Zk \"" + path("none.k.mud") + "\"\n",
         "roffmark: cannot open mark-up file " + path("none.k.mud") + "\n"},
        {{}, prelude + ".ZH\nsection spec parents kit\n.ZE\n",
         "roffmark: section spec needs the keys of section kit, which has not been read\n"},
    };
    for (const auto &c : cases) {
        // The trace names the case by its input and first argument, because some cases have an
        // empty input.
        SCOPED_TRACE(c.input + (c.args.empty() ? "" : c.args[0]));
        Outcome o = convert("roffmark", c.input, c.args);
        EXPECT_EQ(o.exitstatus, 1);
        EXPECT_EQ(o.err, c.err);
    }
}

// Text outside Z mark-up passes through as it is read: a 16 MB informal
// line, among request lines and a paragraph, takes the converter less than
// 64 MB at its peak, and every byte comes out as the character of its value.
// The test holds only pieces of the line, so that the child's peak (which
// counts what the child had before it became the converter) is the
// converter's own.
TEST_F(RoffmarkFiles, LongInformalLineStreams) {
    // The piece holds Latin-1 bytes (E9), Z symbols and a .ZH that is not at a line start.
    // Informal text must pass all of these through unchanged.
    const std::string piece = "informal text \xE9t\xE9 a<b\\(mo {x} .ZH ";
    // The piece is 35 bytes, and 16 MiB / 35 = 479349 by integer division. Adding 1 gives 479350
    // pieces, 16777250 bytes, so the line is at least 16 MiB.
    const size_t pieces = 16 * 1024 * 1024 / piece.size() + 1;
    // Each byte is encoded as the UTF-8 form of its value: bytes below 0x80 stay as they are, and
    // 0xE9 becomes C3 A9.
    auto latin1 = [](const std::string &bytes) {
        std::string out;
        for (unsigned char c : bytes) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    };
    // The paragraph before the long line and the request and paragraph after it check that
    // conversion still works around the line.
    const std::string head = ".ZH\na\n.ZE\n", tail = "\n.PP\n" + piece + "\n.ZH\nb\n.ZE\n";
    {
        // The input is written piece by piece and closed before the child reads it, so the test
        // never holds the whole line in memory.
        FILE *fp = fopen(path("long.ms").c_str(), "w");
        ASSERT_NE(fp, nullptr);
        fputs(head.c_str(), fp);
        for (size_t k = 0; k < pieces; k++) fputs(piece.c_str(), fp);
        fputs(tail.c_str(), fp);
        ASSERT_EQ(fclose(fp), 0);
    }

    // The strings are built before the fork, so the child only opens files, redirects descriptors
    // and execs.
    std::string program = testsupport::bindir() + "/roffmark", out = path("long.out");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int in = open(path("long.ms").c_str(), O_RDONLY);
        int to = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The file becomes the converter's standard input and the output file its standard output.
        // Any failure exits with 127, which the status check below rejects.
        if (in < 0 || to < 0 || dup2(in, 0) < 0 || dup2(to, 1) < 0) _exit(127);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    // wait4 returns the child's resource usage along with its status.
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // ru_maxrss is in kilobytes, so the limit 64 * 1024 is 64 MB.
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak kilobytes";

    std::string expected = ZBOX "a " ZEND ZNL;
    // The expected text is built only after the child has finished, so it does not add to the
    // child's peak.
    for (size_t k = 0; k < pieces; k++) expected += latin1(piece);
    expected += latin1("\n.PP\n" + piece + "\n") + ZBOX "b " ZEND ZNL;
    std::string got = testsupport::readfile(out);
    // The sizes are compared first and then EXPECT_TRUE tests equality, so a failure does not
    // print two strings of over 16 MB.
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

// Without its special-character table the converter cannot go on.
TEST_F(RoffmarkFiles, MissingTableIsFatal) {
    // TARNO points at the scratch directory, which has no orv/lib/troff2ucs. \(mo needs that
    // table, so the converter aborts, and only the first line of its report is compared.
    Outcome o = convert("roffmark", ".ZH\n\\(mo\n.ZE\n", {}, {"TARNO=" + dir});
    EXPECT_EQ(o.signal, SIGABRT);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
              "roffmark: cannot open the special-character table orv/lib/troff2ucs.  Ejecting...\n");
    // A document without special characters does not need it.
    o = convert("roffmark", ".ZH\nx\n.ZE\n", {}, {"TARNO=" + dir});
    EXPECT_EQ(o.exitstatus, 0);
}

}  // namespace
