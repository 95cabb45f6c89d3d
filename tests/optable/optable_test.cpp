// optable run as a program on documents written in each of the three
// encodings: the regrouping by section, the operator lines and their token
// classes, the generated directive lines, the warnings and the command line.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "child.h"
#include "encodings.h"
#include "fatal.h"
#include "files.h"

using testsupport::bindir;
using testsupport::encode;
using testsupport::encoding;
using testsupport::encodings;
using testsupport::Outcome;
using testsupport::runprogram;
using testsupport::scratchdir;
using testsupport::writefile;

namespace {

// Shorthands for the structural characters.
const std::u32string L = U"\u2028";   // line separator
const std::u32string P = U"\u2029";   // paragraph separator
const std::u32string Z = U"\u2500";   // zed paragraph
// Private-use code points that stand for the directive lines the program reads and writes: the
// root path, file, line, operator, quiet, reckless and abbreviation markers.
const std::u32string ROOT = U"\uE00A", FILED = U"\uE002", LINED = U"\uE006", OPER = U"\uE007",
                     QUIET = U"\uE008", RECKLESS = U"\uE009", ABBREV = U"\uE001";

// Widens the decimal digits one char to one char32_t, which holds because digits are ASCII;
// num(42) gives U"42".
std::u32string num(long n) {
    std::string d = std::to_string(n);
    return std::u32string(d.begin(), d.end());
}
// A line directive as the expected output writes it: marker, digits, line separator. Each copied
// paragraph in the expected outputs is preceded by line(0) unless an input line directive sets
// another number.
std::u32string line(long n) { return LINED + num(n) + L; }
// An operator line: marker, word, one space, then the class name, widened char by char since class
// names are ASCII. For example, opline(U"+", "I") is OPER + U"+ I" + L.
std::u32string opline(const std::u32string &word, const char *cls) {
    std::string c = cls;
    return OPER + word + U" " + std::u32string(c.begin(), c.end()) + L;
}
// The output's first line when the input has no rootpath directive.
const std::u32string NOROOT = ROOT + L;
// A section header as written: file line, line directive and body.
std::u32string header(const std::u32string &name, long n = 0, const std::u32string &file = U"") {
    return FILED + file + L + line(n) + Z + U" section " + name + P;
}

// Every call writes to the same scratch path, so each run sees only the latest input. A null
// option adds no encoding argument, and the file name always comes last on the command line.
Outcome optable(const std::u32string &input, const char *option) {
    std::string path = scratchdir() + "/doc";
    writefile(path, encode(input, option));
    std::vector<std::string> argv = {bindir() + "/optable"};
    if (option != nullptr) argv.push_back(option);
    argv.push_back(path);
    return runprogram(argv);
}

// One expected run. input and output are code points; expectgolden encodes them for each encoding
// in turn.
struct golden {
    const char *what;
    std::u32string input;
    std::u32string output;
    // Each line must end with a newline, because the loop below splits on newlines to add the
    // prefix.
    std::string err;   // without the program's name
};

// Runs every row under every encoding and needs an exit status of 0 and byte-exact output in that
// same encoding.
void expectgolden(const std::vector<golden> &table) {
    for (const golden &g : table) {
        for (const encoding &e : encodings) {
            SCOPED_TRACE(std::string(g.what) + " in " + e.name);
            Outcome o = optable(g.input, e.option);
            EXPECT_EQ(o.exitstatus, 0);
            EXPECT_EQ(o.out, encode(g.output, e.option));
            std::string err;
            // Builds the expected standard error by putting "optable: " before each line. For
            // example, "warning: x\nwarning: y\n" becomes "optable: warning: x\noptable: warning:
            // y\n".
            for (size_t at = 0; at < g.err.size();) {
                size_t nl = g.err.find('\n', at);
                err += "optable: " + g.err.substr(at, nl + 1 - at);
                at = nl + 1;
            }
            EXPECT_EQ(o.err, err);
        }
    }
}

// S is the section header paragraph, named s, followed by a line separator. In the expected
// outputs the operator lines follow the header and precede every paragraph, in descending
// code-point order of their words: "-" before "+", "then" before "if" before "fi".
TEST(Optable, OperatorClasses) {
    const std::u32string S = Z + U" section s" + P + L;
    // A template's word that is already used in another way is reported once and keeps its first
    // class. Malformed templates, empty ones and second templates on a line yield no operator
    // line, but their paragraphs are still copied.
    expectgolden({
        {"prefix and infix functions, descending order",
         S + Z + U" function 30 leftassoc ( _ + _ )" + L + U"function ( - _ )" + P + L,
         NOROOT + header(U"s") + opline(U"-", "PRE") + opline(U"+", "I") + line(0) + Z +
             U" function 30 leftassoc ( _ + _ )" + L + U"function ( - _ )" + P,
         ""},
        {"relation infix", S + Z + U" relation ( _ \u2286 _ )" + P + L,
         NOROOT + header(U"s") + opline(U"\u2286", "IP") + line(0) + Z + U" relation ( _ \u2286 _ )" + P, ""},
        {"relation prefix and postfix", S + Z + U" relation ( disjoint _ )" + L + U"relation ( _ odd )" + P + L,
         NOROOT + header(U"s") + opline(U"odd", "POSTP") + opline(U"disjoint", "PREP") + line(0) + Z +
             U" relation ( disjoint _ )" + L + U"relation ( _ odd )" + P,
         ""},
        {"mixfix with sequence placeholders", S + Z + U" generic ( if _ then ,, fi )" + P + L,
         NOROOT + header(U"s") + opline(U"then", "ES") + opline(U"if", "L") + opline(U"fi", "SR") + line(0) + Z +
             U" generic ( if _ then ,, fi )" + P,
         ""},
        {"infix mixfix", S + Z + U" function rightassoc ( _ a _ b _ )" + P + L,
         NOROOT + header(U"s") + opline(U"b", "ERE") + opline(U"a", "EL") + line(0) + Z +
             U" function rightassoc ( _ a _ b _ )" + P,
         ""},
        {"relation mixfix and a word outside the BMP",
         S + Z + U" relation ( \U0001D538 _ ,, \u27E6 ,, \u27E7 _ )" + P + L,
         NOROOT + header(U"s") + opline(U"\U0001D538", "LP") + opline(U"\u27E7", "SREP") +
             opline(U"\u27E6", "SS") + line(0) + Z + U" relation ( \U0001D538 _ ,, \u27E6 ,, \u27E7 _ )" + P,
         ""},
        {"malformed templates abandon their paragraph",
         S + Z + U" function 40 ( _ + _ )" + P + L + Z + U" function ( * _ )" + L + U"function leftassoc ( - _ )" +
             P + L + Z + U" function ( a b _ )" + P + L + Z + U" function ( _ ok )" + P + L,
         NOROOT + header(U"s") + opline(U"ok", "POST") + line(0) + Z + U" function 40 ( _ + _ )" + P + line(0) +
             Z + U" function ( * _ )" + L + U"function leftassoc ( - _ )" + P + line(0) + Z +
             U" function ( a b _ )" + P + line(0) + Z + U" function ( _ ok )" + P,
         ""},
        {"the same word twice", S + Z + U" function ( _ # )" + L + U"function ( _ # )" + L +
             U"relation ( _ \u2286 _ )" + P + L + Z + U" function leftassoc ( _ \u2286 _ )" + P + L,
         NOROOT + header(U"s") + opline(U"\u2286", "IP") + opline(U"#", "POST") + line(0) + Z +
             U" function ( _ # )" + L + U"function ( _ # )" + L + U"relation ( _ \u2286 _ )" + P + line(0) + Z +
             U" function leftassoc ( _ \u2286 _ )" + P,
         "word U+2286 used differently in multiple operators\n"},
        {"a word that is a prefix of another comes after it",
         S + Z + U" function ( _ ab )" + L + U"function ( _ a )" + L + U"function ( _ b )" + P + L,
         NOROOT + header(U"s") + opline(U"b", "POST") + opline(U"ab", "POST") + opline(U"a", "POST") + line(0) +
             Z + U" function ( _ ab )" + L + U"function ( _ a )" + L + U"function ( _ b )" + P,
         ""},
        {"empty template and a precedence on a relation line",
         S + Z + U" function ( )" + P + L + Z + U" relation 5 ( _ r )" + P + L,
         NOROOT + header(U"s") + line(0) + Z + U" function ( )" + P + line(0) + Z + U" relation 5 ( _ r )" + P, ""},
        {"only one template per line",
         S + Z + U" function ( _ x ) function ( _ y )" + P + L,
         NOROOT + header(U"s") + opline(U"x", "POST") + line(0) + Z + U" function ( _ x ) function ( _ y )" + P, ""},
    });
}

// Every class name that a template can give, each shape for a function and
// for a relation; together they are the twenty names the lexer knows.
TEST(Optable, EveryClassName) {
    // opers lists the words with the classes they should get, in the order the program writes
    // them.
    struct row {
        const char *templ;
        std::vector<std::pair<std::u32string, const char *>> opers;   // in output order
    } rows[] = {
        {"function ( _ a )", {{U"a", "POST"}}},
        {"relation ( _ a )", {{U"a", "POSTP"}}},
        {"function ( a _ )", {{U"a", "PRE"}}},
        {"relation ( a _ )", {{U"a", "PREP"}}},
        {"function leftassoc ( _ a _ )", {{U"a", "I"}}},
        {"relation ( _ a _ )", {{U"a", "IP"}}},
        {"function ( a _ b )", {{U"b", "ER"}, {U"a", "L"}}},
        {"relation ( a _ b )", {{U"b", "ERP"}, {U"a", "LP"}}},
        {"generic ( a ,, b )", {{U"b", "SR"}, {U"a", "L"}}},
        {"relation ( a ,, b )", {{U"b", "SRP"}, {U"a", "LP"}}},
        {"function ( a _ b _ )", {{U"b", "ERE"}, {U"a", "L"}}},
        {"relation ( a _ b _ )", {{U"b", "EREP"}, {U"a", "LP"}}},
        {"function ( a ,, b _ )", {{U"b", "SRE"}, {U"a", "L"}}},
        {"relation ( a ,, b _ )", {{U"b", "SREP"}, {U"a", "LP"}}},
        {"function leftassoc ( _ a _ b _ )", {{U"b", "ERE"}, {U"a", "EL"}}},
        {"relation ( _ a _ b )", {{U"b", "ERP"}, {U"a", "ELP"}}},
        {"function ( a _ b _ c _ d )", {{U"d", "ER"}, {U"c", "ES"}, {U"b", "ES"}, {U"a", "L"}}},
        {"relation ( a ,, b ,, c _ d )", {{U"d", "ERP"}, {U"c", "SS"}, {U"b", "SS"}, {U"a", "LP"}}},
    };
    // One golden row per template. classes gathers every class name the rows expect, so the check
    // after the runs shows that the rows cover the whole set.
    std::vector<golden> table;
    std::set<std::string> classes;
    for (const row &r : rows) {
        std::string t = r.templ;
        std::u32string templ(t.begin(), t.end());
        // Every row expects the same output frame: no root path, the header for section s, the
        // operator lines, then the template paragraph under line(0).
        std::u32string out = NOROOT + header(U"s");
        for (const auto &[word, cls] : r.opers) {
            out += opline(word, cls);
            classes.insert(cls);
        }
        out += line(0) + Z + U" " + templ + P;
        // The input is the section header paragraph followed by the template as its own paragraph,
        // each ending in a line separator.
        table.push_back({r.templ, Z + U" section s" + P + L + Z + U" " + templ + P + L, out, ""});
    }
    expectgolden(table);
    // Exactly these twenty names; a row that gave a misspelled or extra class would make the set
    // differ.
    EXPECT_EQ(classes, (std::set<std::string>{"I", "PRE", "POST", "L", "EL", "ES", "SS", "ER", "SR", "ERE", "SRE",
                                              "IP", "PREP", "POSTP", "LP", "ELP", "ERP", "SRP", "EREP", "SREP"}));
}

// In the expected outputs, paragraphs that carry templates move ahead of the section's other text,
// while text lines keep their relative order. A quiet or reckless line is written only when its
// value changes, and a mode directive with a bad argument still sets 1 and warns.
TEST(Optable, ParagraphsAndDirectives) {
    expectgolden({
        {"one section without templates", Z + U" section A parents B, C" + P + L + U"text" + L + U"\u250C S" + L +
             U"x : X" + P + L + ABBREV + U" ab" + L + U"more",
         NOROOT + header(U"A parents B, C") + line(0) + U"text" + L + line(0) + U"\u250C S" + L + U"x : X" + P +
             line(0) + ABBREV + U" ab" + L + line(0) + U"more",
         ""},
        {"templates come before the text that preceded them",
         Z + U" section A" + P + L + U"intro" + L + Z + U" function ( _ ! )" + P + L,
         NOROOT + header(U"A") + opline(U"!", "POST") + line(0) + Z + U" function ( _ ! )" + P + line(0) + U"intro" + L,
         ""},
        {"line directive, file and rootpath",
         ROOT + U"/r/oot" + L + FILED + U"a b.tex" + L + LINED + U" 42 rest" + L + Z + U" section A" + P + L + U"t" +
             L + LINED + U"7" + L + U"u" + L,
         ROOT + U"/r/oot" + L + header(U"A", 42, U"a b.tex") + line(42) + U"t" + L + line(7) + U"u" + L, ""},
        {"a line directive without digits", LINED + U"x" + L + U"t",
         NOROOT + line(0) + U"t", ""},
        {"two sections; text before a header belongs to the section before",
         Z + U" section A" + P + L + Z + U" function ( _ a )" + P + L + U"end of A" + L + Z + U" section B" + P + L +
             Z + U" function ( _ b )" + P + L,
         NOROOT + header(U"A") + opline(U"a", "POST") + line(0) + Z + U" function ( _ a )" + P + line(0) +
             U"end of A" + L + header(U"B") + opline(U"b", "POST") + line(0) + Z + U" function ( _ b )" + P,
         ""},
        {"paragraphs before the first header are kept, their operators first",
         U"prologue" + L + Z + U" function ( _ p )" + P + L + Z + U" section A" + P + L + U"a",
         NOROOT + opline(U"p", "POST") + line(0) + Z + U" function ( _ p )" + P + line(0) + U"prologue" + L +
             header(U"A") + line(0) + U"a",
         ""},
        {"quiet and reckless modes, mode lines only where they change",
         Z + U" section A" + P + L + U"one" + L + QUIET + U" 1" + L + U"two" + L + RECKLESS + U"1" + L + U"three" +
             L + QUIET + U"0" + L + RECKLESS + U"0" + L + U"four" + L,
         NOROOT + header(U"A") + line(0) + U"one" + L + QUIET + U"1" + L + line(0) + U"two" + L + RECKLESS + U"1" +
             L + line(0) + U"three" + L + QUIET + U"0" + L + RECKLESS + U"0" + L + line(0) + U"four" + L,
         ""},
        {"mode directive warnings", QUIET + U"0" + L + U"a" + L + QUIET + U"x" + L + U"b" + L + RECKLESS + L + U"c",
         NOROOT + line(0) + U"a" + L + QUIET + U"1" + L + line(0) + U"b" + L + RECKLESS + U"1" + L + line(0) + U"c",
         "warning: quiet directive doesn't change current mode\nwarning: quiet directive expects 0 or 1\n"
         "warning: reckless directive expects 0 or 1\n"},
        {"a paragraph not closed is kept with what follows it",
         Z + U" section A" + P + L + U"a" + L + U"\u2577 x : X" + L + U"b" + L,
         NOROOT + header(U"A") + line(0) + U"a" + L + line(0) + U"\u2577 x : X" + L + U"b" + L,
         "warning: paragraph not closed before the end of the input\n"},
        {"a formal paragraph ends at its separator also without a line separator",
         Z + U" section A" + P + U"\u2577 x" + P + U"t",
         NOROOT + header(U"A") + line(0) + U"\u2577 x" + P + line(0) + U"t", ""},
        {"an empty document", U"", NOROOT, ""},
    });
}

TEST(Optable, LongNamesAreKeptWhole) {
    // Names of several hundred code points, one of them outside ASCII, so a name cut at any fixed
    // length would show in the output.
    std::u32string longname(300, U'n');
    longname += U"\u00E9\u2286";
    std::u32string longroot(400, U'r');
    expectgolden({{"long names", ROOT + longroot + L + FILED + longname + L + Z + U" section A" + P + L,
                   ROOT + longroot + L + header(U"A", 0, longname), ""}});
}

// What follows a broken surrogate pair cannot be read, but it is copied.
TEST(Optable, BrokenInputIsCopiedWhole) {
    // The last argument gives the string its length of six, so the embedded zero bytes are kept.
    std::string dir = scratchdir();
    // A well-formed UTF-16BE document, then bytes that cannot be decoded, appended raw.
    std::string input = encode(Z + U" section A" + P + L + U"ab", "-UTF16BE") + std::string("\xDC\x01\0c\0d", 6);
    writefile(dir + "/doc", input);
    Outcome o = runprogram({bindir() + "/optable", "-UTF16BE", dir + "/doc"});
    EXPECT_EQ(o.exitstatus, 0);
    // The readable part is regrouped as usual, and the trailing bytes come out exactly as they
    // went in.
    EXPECT_EQ(o.out, encode(NOROOT + header(U"A") + line(0) + U"ab", "-UTF16BE") + std::string("\xDC\x01\0c\0d", 6));
    EXPECT_EQ(o.err, "optable: warning: input ends inside a character; the rest is copied unread\n");
}

// The paragraphs are byte ranges counted while reading: sequences that the
// decoder takes whole though they are no proper UTF-8 (overlong forms,
// continuation bytes standing alone, the lead bytes 0xFE and 0xFF) must
// count with all their bytes, or the copied ranges shift.
TEST(Optable, ByteRangesOfIrregularUtf8) {
    // utf8 encodes code points with the -UTF8 option; the odd bytes are spliced in raw between
    // encoded pieces.
    std::string dir = scratchdir();
    auto utf8 = [](const std::u32string &s) { return encode(s, "-UTF8"); };
    const std::string odd = "\xC1\x81\x80\xFE" "123456" "\xFF" "1234567" "\xE0\x81\x81";
    // The odd bytes sit at the start of the text, inside the section, inside a formal paragraph
    // and after it, so a miscount at any of these places would shift a later copied range.
    const std::string input = "a" + odd + "b" + utf8(Z + U" section A" + P + L) + "c" + odd +
                              utf8(U"\u2577 x") + odd + utf8(P) + "d" + odd;
    writefile(dir + "/doc", input);
    // Runs once with no encoding option and once with -UTF8, and expects the same output from
    // both.
    for (const char *option : {static_cast<const char *>(nullptr), "-UTF8"}) {
        std::vector<std::string> argv = {bindir() + "/optable"};
        if (option != nullptr) argv.push_back(option);
        argv.push_back(dir + "/doc");
        Outcome o = runprogram(argv);
        EXPECT_EQ(o.exitstatus, 0);
        // Line directives go in only at paragraph starts; the odd bytes come through unchanged
        // wherever they stood.
        EXPECT_EQ(o.out, utf8(NOROOT + line(0)) + "a" + odd + "b" + utf8(header(U"A") + line(0)) + "c" + odd +
                             utf8(line(0) + U"\u2577 x") + odd + utf8(P + line(0)) + "d" + odd);
        EXPECT_EQ(o.err, "");
    }
}

// Input that cannot seek is copied to a temporary file first, which is gone
// when the run ends; the output is that of the same bytes read from a file.
TEST(Optable, PipedInputGivesTheFileOutput) {
    // TMP points the program at a fresh directory, so the test can check that the temporary copy
    // is removed.
    std::string dir = scratchdir();
    std::string tmp = dir + "/tmp";
    std::filesystem::create_directories(tmp);
    // A document using every directive and both paragraph kinds, one ending inside an unclosed
    // paragraph (which also warns), and an empty one.
    const std::u32string docs[] = {
        ROOT + U"/r" + L + Z + U" section A" + P + L + U"intro" + L + Z + U" function ( _ ! )" + L +
            U"relation ( _ \u2286 _ )" + P + L + QUIET + U"1" + L + U"\u2577 x : \U0001D538" + P + L + LINED +
            U"9" + L + ABBREV + U" ab" + L + Z + U" section B" + P + U"b" + L,
        Z + U" section A" + P + L + U"a" + L + U"\u2577 x : X" + L + U"never closed" + L,
        U"",
    };
    for (const std::u32string &doc : docs) {
        for (const encoding &e : encodings) {
            SCOPED_TRACE(e.name);
            writefile(dir + "/doc", encode(doc, e.option));
            std::vector<std::string> argv = {bindir() + "/optable"};
            if (e.option != nullptr) argv.push_back(e.option);
            // The same arguments, but the input comes from standard input through /dev/stdin
            // rather than from the file.
            std::vector<std::string> piped = argv;
            argv.push_back(dir + "/doc");
            piped.push_back("/dev/stdin");
            Outcome fromfile = runprogram(argv);
            // The third argument adds TMP to the child's environment.
            Outcome frompipe = runprogram(piped, encode(doc, e.option), {"TMP=" + tmp});
            EXPECT_EQ(frompipe.exitstatus, 0);
            EXPECT_EQ(frompipe.out, fromfile.out);
            EXPECT_EQ(frompipe.err, fromfile.err);
            // Checked after every run: a temporary file left behind would make the directory
            // non-empty.
            EXPECT_TRUE(std::filesystem::is_empty(tmp));
        }
    }
    // With TMP naming a missing directory the copy cannot be made: exit status 1, nothing on
    // standard output, and the message names both the directory and the input.
    Outcome o = runprogram({bindir() + "/optable", "/dev/stdin"}, "text", {"TMP=" + dir + "/missing"});
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "optable: cannot make a temporary file in " + dir + "/missing for /dev/stdin\n");
}

TEST(Optable, CommandLine) {
    std::string dir = scratchdir();
    writefile(dir + "/doc", "plain");
    // status is the expected exit status; out and err are the exact bytes expected.
    struct row {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } rows[] = {
        {{}, 1, "", "optable: expects filename argument\n"},
        {{"-UTF8"}, 1, "", "optable: expects filename argument\n"},
        {{dir + "/missing"}, 1, "", "optable: cannot read " + dir + "/missing\n"},
        {{"-x", "ignored", dir + "/doc"}, 0, "\xEE\x80\x8A\xE2\x80\xA8\xEE\x80\x86" "0\xE2\x80\xA8plain", ""},
    };
    for (const row &r : rows) {
        std::vector<std::string> argv = {bindir() + "/optable"};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        Outcome o = runprogram(argv);
        // Streams the expected error text into the failure message, to show which row failed.
        EXPECT_EQ(o.exitstatus, r.status) << r.err;
        EXPECT_EQ(o.out, r.out);
        EXPECT_EQ(o.err, r.err);
    }
}

TEST(Optable, BadExponentIsFatal) {
    // Called in the test process before the runs.
    testsupport::nocoredump();
    for (const encoding &e : encodings) {
        SCOPED_TRACE(e.name);
        // A template whose word looks like a number with an incomplete exponent.
        Outcome o = optable(Z + U" function ( _ 1E+ _ )" + P + L, e.option);
        // The lexer's error aborts the program, so the run ends by SIGABRT rather than with an
        // exit status.
        EXPECT_EQ(o.signal, SIGABRT);
        // Only the first line of standard error is compared; anything written after it is not
        // checked.
        EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
                  "optable: Lex error in universal's exponent - temporarily fatal.  Ejecting...\n");
    }
}

}  // namespace
