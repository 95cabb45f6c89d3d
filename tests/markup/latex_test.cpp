// rararor: LaTeX mark-up to Unicode Z text, run as the installed program.
#include "convtest.h"

using namespace convtest;
using testsupport::Outcome;

namespace {

// A prelude section with a few keys of each spacing, as documents begin.
const std::string prelude =
    "\\begin{zsection} \\SECTION prelude \\end{zsection}\n"
    "%%Zprechar \\alpha U+03B1\n"
    "%%Zinchar \\cup U+222A\n"
    "%%Zchar \\nat U+2115\n"
    "%%Zchar \\Delta U+0394\n"
    "%%Zchar \\{ U+007B\n"
    "%%Zword \\natone \\nat_1\n";
// Directive lines give no output, so every case that reads `prelude` expects this single section
// box first, ahead of its own paragraphs.
const std::string preludeout = ZBOX "section prelude" ZEND;

// Each case must exit with status 0 and give exactly the expected bytes. An empty report field
// means standard error must stay empty; otherwise it only has to contain that text. The cases
// expect blanks to be laid out by the converter rather than copied: "a-b" becomes "a − b", and
// "f(x,y)" becomes "f(x, y)".
TEST(Rararor, Golden) {
    const golden cases[] = {
        {"no formal environment", "Some text with $a<b$ and \\emph{words}.\n\n% a comment\n", ""},
        {"a<b in a zed box", "\\begin{zed}\na<b\n\\end{zed}\n", ZBOX "a < b" ZEND},
        {"double backslash and line end", "\\begin{zed}\na \\\\\nb\nc\n\\end{zed}\n",
         ZBOX "a" ZNL "bc" ZEND},
        {"text around formal text",
         "before \\begin{zed} x \\end{zed} between \\begin{zed}y\\end{zed} after\n",
         ZBOX "x" ZEND ZBOX "y" ZEND},
        {"schema", "\\begin{schema}{Op}\nx : X\n\\where\nx = x\n\\end{schema}\n",
         ZSCH "Op x : X x = x" ZEND, "stdin, line 3: No Z mark-up directive for command: \\where\n"},
        {"generic schema", "\\begin{schema}{Op}[X]\nx : X\n\\end{schema}\n",
         ZSCH ZGEN "Op [X]x : X" ZEND},
        {"axdef and gendef", "\\begin{axdef}x:X\\end{axdef}\\begin{gendef}[X]y:X\\end{gendef}",
         ZAX "x : X" ZEND ZAX ZGEN "[X]y : X" ZEND},
        {"minus", "\\begin{zed}a-b\\end{zed}", ZBOX "a " ZMINUS " b" ZEND},
        {"operators and punctuation",
         "\\begin{zed}f(x,y) == a@b; c*d + e | g ::= h\\end{zed}",
         ZBOX "f(x, y) == a \u2981 b; c * d + e | g ::= h" ZEND},
        {"operator alone in braces", "\\begin{zed}{+}\\end{zed}", ZBOX "+" ZEND},
        {"scripts", "\\begin{zed}x^2 y_{12} z^{ab}_c\\end{zed}",
         ZBOX "x" ZSUPO "2" ZSUPC "y" ZSUBO "12" ZSUBC "z" ZSUPO "ab" ZSUPC ZSUBO "c" ZSUBC ZEND},
        {"blank owed after an operator's script", "\\begin{zed}a =_1 b\\end{zed}",
         ZBOX "a =" ZSUBO "1" ZSUBC " b" ZEND},
        {"tilde, tab stop and control space", "\\begin{zed}a~b\\t2c\\ d\\end{zed}",
         ZBOX "a b c d" ZEND},
        {"unnamed and named theorem",
         "\\begin{theorem}{}\nx\n\\end{theorem}\\begin{theorem}{T1}\ny\n\\end{theorem}",
         "\uE01Dx" ZEND "\uE01FT1 y" ZEND},
        {"syntax drops ampersands", "\\begin{syntax}T & ::= & a | b\\end{syntax}",
         ZBOX "T ::= a | b" ZEND},
        {"program text comment", "\\begin{refine}x := y -- a comment\n- z\\end{refine}",
         "\uE01Ax := y " ZMINUS " z" ZEND},
        {"comment in formal text", "\\begin{zed}a % b\n  c\\end{zed}", ZBOX "ac" ZEND},
        {"bad byte", "\\begin{zed}a\x01\xC3\xA9\\end{zed}", ZBOX "a" ZEND, "Bad character: 1\n"},
        {"end without a name", "\\begin{zed}a\\end b\\end{zed}", ZBOX "ab" ZEND},
        {"end that does not match", "\\begin{zed}a\\end{schema}", ZBOX "a" ZEND,
         "\\end doesn't match \\begin\n"},
        {"unknown command keeps its neighbours apart", "\\begin{zed}a\\foo x\\end{zed}", ZBOX "a x" ZEND,
         "stdin, line 1: No Z mark-up directive for command: \\foo\n"},
        {"unknown command in reckless mode", "%%reckless 1\n\\begin{zed}\\foo x\\end{zed}",
         "\uE009" "1" ZNL ZBOX "x" ZEND},
        {"unknown directive", "%%frobnicate x y\n%%%%%%%%%%%%%%\n%% a remark\n", "",
         "Unknown directive %%frobnicate\n"},
        {"directive lines", "%%line 12\n%%file \"a.tex\" 3\n", "\uE006" "12" ZNL "\uE002\"a.tex\"3" ZNL},
    };
    for (const golden &g : cases) rungolden("rararor", g);
}

// The cases expect spacing to follow the directive kind: %%Zprechar gives a blank after the key,
// %%Zinchar a blank on each side, and %%Zchar none. A blank owed after a key waits past its
// script, so "\alpha_1 x" becomes α↘1↖ followed by " x".
TEST(Rararor, KeysAndSpacing) {
    const golden cases[] = {
        {"prefix key before a subscript owes its blank",
         prelude + "\\begin{zed}\\alpha_1 x\\end{zed}",
         preludeout + ZBOX "\u03B1" ZSUBO "1" ZSUBC " x" ZEND},
        {"infix key", prelude + "\\begin{zed}a \\cup b\\end{zed}", preludeout + ZBOX "a \u222A b" ZEND},
        {"key without spacing", prelude + "\\begin{zed}\\Delta S\\end{zed}", preludeout + ZBOX "\u0394S" ZEND},
        {"command alone in braces gets no blanks", prelude + "\\begin{zed}a{\\cup}b\\end{zed}",
         preludeout + ZBOX "a\u222Ab" ZEND},
        {"word key converted through the keys", prelude + "\\begin{zed}x : \\natone\\end{zed}",
         preludeout + ZBOX "x : \u2115" ZSUBO "1" ZSUBC ZEND},
        {"brace key passes literally", prelude + "\\begin{zed}\\{ x \\}\\end{zed}",
         preludeout + ZBOX "{x " ZEND, "No Z mark-up directive for command: \\}\n"},
        {"command in a script", prelude + "\\begin{zed}x_\\alpha\\end{zed}",
         preludeout + ZBOX "x" ZSUBO "\u03B1 " ZSUBC ZEND},
        {"built-in spaces", "\\begin{zed}a\\,b\\;c\\:d\\also e\\end{zed}", ZBOX "a b c d" ZNL "e" ZEND},
        {"multiple directives keep the first",
         prelude + "%%Zchar \\nat U+2124\n\\begin{zed}\\nat\\end{zed}",
         preludeout + ZBOX "\u2115" ZEND, "Multiple directives for command \\nat\n"},
        {"the same directive twice is no conflict",
         prelude + "%%Zchar \\nat U+2115\n\\begin{zed}\\nat\\end{zed}", preludeout + ZBOX "\u2115" ZEND},
        {"long code point", "%%Zchar \\bbA U-0001D538\n\\begin{zed}\\bbA\\end{zed}",
         ZBOX "\U0001D538" ZEND},
        {"malformed char directive", "%%Zchar \\x U+12\n", "", "Bad char mark-up directive for x\n"},
        {"a comment continues a directive line", "%%Zword \\foo ab%\n  cd\n\\begin{zed}\\foo\\end{zed}",
         ZBOX "abcd" ZEND},
        {"program and tactic keys",
         "%%Aopword \\neq /{=}\n%%Tword \\then THEN\n\\begin{refine}a\\neq b\\end{refine}"
         "\\begin{tactic}t | u\\then v\\end{tactic}",
         "\uE01Aa /= b" ZEND "\uE01Ct | uTHENv" ZEND},
        {"tactic bar switches the keys back to Z the second time",
         prelude + "\\begin{tactic}t | a | \\nat\\end{tactic}",
         preludeout + "\uE01Ct | a | \u2115" ZEND},
    };
    for (const golden &g : cases) rungolden("rararor", g);
}

// A section's own directive replaces a key it imported; the import chain
// carries keys from the prelude through every parent.
TEST(Rararor, SectionsImportKeys) {
    // In the parents case, section c lists a then b and sees B, while d lists b then a and sees A.
    // The U+0043 directive comes after c's zed box, so it belongs to c, and that is why e,
    // importing c, sees C.
    const golden cases[] = {
        {"a section redefines an imported key",
         prelude + "\\begin{zsection}\\SECTION spec \\parents prelude\\end{zsection}\n"
                   "%%Zinchar \\cup U+2229\n\\begin{zed}a \\cup b\\end{zed}",
         preludeout + ZBOX "section spec parents prelude" ZEND ZBOX "a \u2229 b" ZEND},
        {"keys reach a grandchild",
         prelude + "\\begin{zsection}\\SECTION kit\\end{zsection}\n%%Zchar \\seq U+2AFB\n"
                   "\\begin{zsection}\\SECTION spec \\parents kit\\end{zsection}\n"
                   "\\begin{zed}\\seq \\nat\\end{zed}",
         preludeout + ZBOX "section kit" ZEND ZBOX "section spec parents kit" ZEND ZBOX
             "\u2AFB\u2115" ZEND},
        {"a key of a sibling section is not in force",
         prelude + "\\begin{zsection}\\SECTION kit\\end{zsection}\n%%Zchar \\seq U+2AFB\n"
                   "\\begin{zsection}\\SECTION spec\\end{zsection}\n\\begin{zed}\\seq\\end{zed}",
         preludeout + ZBOX "section kit" ZEND ZBOX "section spec" ZEND ZBOX " " ZEND,
         "No Z mark-up directive for command: \\seq\n"},
        {"the later of two parents wins, a child's redefinition stays its own",
         prelude + "\\begin{zsection}\\SECTION a\\end{zsection}\n%%Zchar \\k U+0041\n"
                   "\\begin{zsection}\\SECTION b\\end{zsection}\n%%Zchar \\k U+0042\n"
                   "\\begin{zsection}\\SECTION c \\parents a, b\\end{zsection}\n"
                   "\\begin{zed}\\k\\end{zed}\n%%Zchar \\k U+0043\n"
                   "\\begin{zsection}\\SECTION d \\parents b, a\\end{zsection}\n"
                   "\\begin{zed}\\k\\end{zed}\n"
                   "\\begin{zsection}\\SECTION e \\parents c\\end{zsection}\n"
                   "\\begin{zed}\\k\\end{zed}",
         preludeout + ZBOX "section a" ZEND ZBOX "section b" ZEND ZBOX "section c parents a, b" ZEND
             ZBOX "B" ZEND ZBOX "section d parents b, a" ZEND ZBOX "A" ZEND ZBOX
             "section e parents c" ZEND ZBOX "C" ZEND},
        {"the newest section of a name gives the keys",
         prelude + "\\begin{zsection}\\SECTION a\\end{zsection}\n%%Zchar \\k U+0041\n"
                   "\\begin{zsection}\\SECTION a\\end{zsection}\n%%Zchar \\k U+0042\n"
                   "\\begin{zsection}\\SECTION c \\parents a\\end{zsection}\n"
                   "\\begin{zed}\\k\\end{zed}",
         preludeout + ZBOX "section a" ZEND ZBOX "section a" ZEND ZBOX "section c parents a" ZEND
             ZBOX "B" ZEND},
    };
    for (const golden &g : cases) rungolden("rararor", g);
}

// A long chain of sections, each importing the one before, carries every
// key to the last, and a redefinition on the way shadows the older key
// only from there on.
TEST(Rararor, LongImportChain) {
    // Writes k in base 26 with letters only, least significant letter first, because a command
    // name made of letters continues to the first non-letter. The `letters.empty()` test makes k =
    // 0 give "a". Then 26 gives "ab", 150 gives "uf" (150 % 26 = 20, 150 / 26 = 5) and 299 gives
    // "nl". Every k from 0 to 299 gets its own name.
    auto key = [](int k) {
        std::string letters;
        for (int n = k; n > 0 || letters.empty(); n /= 26) letters += static_cast<char>('a' + n % 26);
        return "\\k" + letters;
    };
    // The input and its expected output are built in step, one section at a time.
    std::string in = prelude, out = preludeout;
    const int sections = 300;
    for (int k = 0; k < sections; k++) {
        // s0 imports the prelude and each later section imports the one before, so s299 sees keys
        // only through 299 links.
        std::string name = "s" + std::to_string(k), parent = k == 0 ? "prelude" : "s" + std::to_string(k - 1);
        in += "\\begin{zsection}\\SECTION " + name + " \\parents " + parent + "\\end{zsection}\n";
        // Each section header becomes a paragraph of its own in the output, before any key is
        // used.
        out += ZBOX "section " + name + " parents " + parent + ZEND;
        in += "%%Zchar " + key(k) + (k == 150 ? " U+0042\n" : " U+0041\n");
        // In s150, key(150) is set to B, and key(0) is redefined to C so that it shadows the A
        // that s0 gave it from s150 on.
        if (k == 150) in += "%%Zchar " + key(0) + " U+0043\n";
    }
    in += "\\begin{zed}" + key(0) + key(1) + key(150) + key(299) + "\\end{zed}";
    // The last zed box, in s299, uses key(0) → C (from s150), key(1) → A (from s1), key(150) → B
    // and key(299) → A. These are %%Zchar keys, which carry no blanks, so the result is "CABA".
    out += ZBOX "CABA" ZEND;
    // The empty report field means no report may be written, so every key must resolve through the
    // chain.
    rungolden("rararor", golden{"chain", in, out});
}

// A zed box that holds a conjecture as the standard writes one is a
// conjecture paragraph; several in one box, each after a line end, are one
// paragraph each, with a line directive naming the line each later one
// begins on.  Other zed boxes stay as they are.
TEST(Rararor, ConjecturesInZedBoxes) {
    const std::string head = prelude + "%%Zchar \\vdash U+22A2\n";   // lines 1 to 8
    const golden cases[] = {
        {"a conjecture", head + "\\begin{zed}\\vdash? a\\end{zed}", preludeout + "\uE01D\u22A2?a" ZEND},
        {"generic, its parameters on a line of their own", head + "\\begin{zed}[X] \\\\\n \\vdash? a\\end{zed}",
         preludeout + "\uE01D[X]" ZNL "\u22A2?a" ZEND},
        {"several, one a line of its own",
         head + "\\begin{zed}\n\\vdash? a \\also\n[X] \\vdash? b \\\\ \\vdash? c\n\\end{zed}",
         preludeout + "\uE01D\u22A2?a" ZEND ZNL "\uE006" "11" ZNL "\uE01D[X]\u22A2?b" ZEND ZNL "\uE006" "11" ZNL
             "\uE01D\u22A2?c" ZEND},
        {"a line that begins none stays with the one before", head + "\\begin{zed}\\vdash? a \\\\ b \\vdash? c\\end{zed}",
         preludeout + "\uE01D\u22A2?a" ZNL "b\u22A2?c" ZEND},
        {"given sets first: a zed box", head + "\\begin{zed}[X] \\also a \\vdash? b\\end{zed}",
         preludeout + ZBOX "[X]" ZNL "a\u22A2?b" ZEND},
        {"a turnstile in a string", head + "\\begin{zed}a == \"\\u22A2\"\\end{zed}", preludeout + ZBOX "a == \"\u22A2\"" ZEND},
    };
    for (const golden &g : cases) rungolden("rararor", g);
}

// Each report names the file and the line it is about: the line a command
// stands on (not where the blanks after it end), counted from the file and
// line directives of the input, else in the input itself.
TEST(Rararor, ReportsNameTheFileAndLine) {
    // Unlike `rungolden`, these cases compare the whole of standard error and do not check the
    // output.
    const struct {
        std::string input, err;
    } cases[] = {
        {"\\begin{zed}\na \\foo\n\n  b\\end{zed}", "stdin, line 2: No Z mark-up directive for command: \\foo\n"},
        {"%%file \"/d/spec.tex\" 0\ntext\n%%line 20\n\\begin{zed}\\foo\n\\end{zed}\n%%file \"b.tex\" 0\n\\begin{zed}\n\\bar\\end{zed}",
         "/d/spec.tex, line 20: No Z mark-up directive for command: \\foo\n"
         "b.tex, line 2: No Z mark-up directive for command: \\bar\n"},
        {"\\begin{zed}\n\"ab\nc\\end{zed}", "stdin, line 2: Newline in string literal\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        Outcome o = convert("rararor", c.input);
        // Reports about unknown commands or strings are warnings only, so the run still ends with
        // status 0.
        EXPECT_EQ(o.exitstatus, 0);
        EXPECT_EQ(o.err, c.err);
    }
}

TEST(Rararor, ZStrings) {
    const golden cases[] = {
        {"escapes", "\\begin{zed}\"\\u03B1\\101\\\"\\\\\\u00AB\\t\"\\end{zed}",
         ZBOX "\"\u03B1A\\\"\\\\\u00AB\t\"" ZEND},
        {"escapes decoding to a quote or a backslash",
         "\\begin{zed}\"\\u0022\\042\\134\\U0000005C\"\\end{zed}",
         ZBOX "\"\\\"\\\"\\\\\\\\\"" ZEND},
        {"blanks and commands are kept inside", "\\begin{zed}\"a  \\alpha%b\"\\end{zed}",
         ZBOX "\"a  alpha%b\"" ZEND},
        {"line continuation", "\\begin{zed}\"ab\\\ncd\"\\end{zed}", ZBOX "\"abcd\"" ZEND},
        {"escape decoding to NUL is refused", "\\begin{zed}\"a\\0b\"\\end{zed}", ZBOX "\"ab\"" ZEND,
         "The character 0 is not allowed in a string literal\n"},
        {"bad hex digit", "\\begin{zed}\"\\u00x41\"\\end{zed}", ZBOX "\"A\"" ZEND,
         "Bad \\u hex digit: 170\n"},
        {"newline in a string", "\\begin{zed}\"ab\nc\\end{zed}", ZBOX "\"ab\"c" ZEND,
         "Newline in string literal"},
        {"a directive character inside a string passes",
         "\\begin{zed}\"\\uE00E\"\\end{zed}", ZBOX "\"\uE00E\"" ZEND},
    };
    for (const golden &g : cases) rungolden("rararor", g);
}

// In program text a doubled quote stands for one quote. The output writes it as \" and a lone
// backslash as \\, the same escaping the web statement's text receives.
TEST(Rararor, ProgramStringsAndWeb) {
    const golden cases[] = {
        {"doubled quote and backslash", "\\begin{refine}x := \"a\"\"b\\c\"\\end{refine}",
         "\uE01Ax := \"a\\\"b\\\\c\"" ZEND},
        {"web statement", "\\begin{expand}\\web{12}{text \"q\"}\\end{expand}",
         "\uE019\uE017" "12 \"text \\\"q\\\"\"" ZEND},
        {"web without its slot", "\\begin{expand}\\web{x}\\end{expand}", "\uE019\uE017x" ZEND,
         "Expected slot_number after \\web{"},
    };
    for (const golden &g : cases) rungolden("rararor", g);
}

// Deriving from `scratchfiles` gives each test a fresh folder, and `path()` names files inside it.
class RararorFiles : public scratchfiles {};

// The mud file holds a comment, a blank line and one directive. Reading it makes the keys of
// section kit available, so "\parents kit" is accepted with no kit section in the input, where
// UserErrors shows an unread parent ends the run.
TEST_F(RararorFiles, MudFileDirective) {
    testsupport::writefile(path("doc.kit.mud"), "% keys of kit\n\n%%Zinchar \\cap U+2229\n");
    Outcome o = convert("rararor", prelude + "%%mud \"" + path("doc.kit.mud") +
                                       "\"\n\\begin{zsection}\\SECTION s \\parents kit\\end{zsection}"
                                       "\\begin{zed}a\\cap b\\end{zed}");
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(bytes{o.out}, bytes{preludeout + ZBOX "section s parents kit" ZEND ZBOX "a \u2229 b" ZEND});
}

TEST_F(RararorFiles, MudOptionMakesTheWholeInputFormal) {
    testsupport::writefile(path("p.s.mud"), "%%Zinchar \\cap U+2229\n");
    testsupport::writefile(path("phrase"), "a \\cap b\n");
    // With -z the whole input is formal text, so the output has no paragraph opener and no
    // paragraph end.
    Outcome o = convert("rararor", "", {"-z", path("p.s.mud"), path("phrase")});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(bytes{o.out}, bytes{"a \u2229 b"});
    // -t selects the tactic keys, and the last mark-up file is the one read.
    testsupport::writefile(path("t.s.mud"), "%%Tword \\then THEN\n");
    // Both -z and -t are given here, so the tactic file, being last, is the one read, and \then
    // becomes THEN with no blanks.
    o = convert("rararor", "x\\then y", {"-z", path("p.s.mud"), "-t", path("t.s.mud")});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(bytes{o.out}, bytes{"xTHENy"});
}

// A line of a mud file that is not a directive ends the run with status 1, whether the file is
// named by -z or by a %%mud directive.
TEST_F(RararorFiles, NonDirectiveInMudFile) {
    testsupport::writefile(path("bad.x.mud"), "\\begin{zed}x\\end{zed}\n");
    Outcome o = convert("rararor", "", {"-z", path("bad.x.mud")});
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.err, "rararor: non-directive in " + path("bad.x.mud") + "\n");
    o = convert("rararor", "%%mud \"" + path("bad.x.mud") + "\"\n");
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.err, "rararor: non-directive in " + path("bad.x.mud") + "\n");
}

TEST_F(RararorFiles, FileArgumentAndEncodings) {
    testsupport::writefile(path("d.tex"), "\\begin{zed}a-b\\end{zed}");
    // A file argument replaces standard input, so "ignored" is never read, and arguments after the
    // first are not used.
    Outcome o = convert("rararor", "ignored", {path("d.tex"), "further", "arguments"});
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(bytes{o.out}, bytes{ZBOX "a " ZMINUS " b" ZEND});
    o = convert("rararor", "\\begin{zed}a\\end{zed}", {"-UCS4"});
    // In UCS-4 each code point takes four bytes, most significant first: U+2500, 'a' and U+2029
    // make 12 bytes. The length is passed explicitly because the bytes contain NULs.
    EXPECT_EQ(bytes{o.out}, bytes{std::string("\0\0\x25\x00\0\0\0a\0\0\x20\x29", 12)});
    o = convert("rararor", "%%Zchar \\bbA U-0001D538\n\\begin{zed}\\bbA\\end{zed}", {"-UTF16BE"});
    // U+1D538 lies above U+FFFF, so UTF-16 needs a surrogate pair. Subtracting 0x10000 leaves
    // 0xD538; its top ten bits (0x35) give D835 and its low ten bits (0x138) give DD38.
    EXPECT_EQ(bytes{o.out}, bytes{std::string("\x25\x00\xD8\x35\xDD\x38\x20\x29", 8)});
}

// User errors end the run with status 1 and a message naming what is wrong.
TEST_F(RararorFiles, UserErrors) {
    // Any option misuse prints this line, whether the option is unknown, lacks its file or is
    // followed by an unknown word.
    const std::string usage = "usage: rararor [-t file.mud | -z file.mud] [file]\n";
    struct {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"-x"}, "", usage},
        {{"-z"}, "", usage},
        {{"-UTF8", "-t"}, "", usage},
        {{"-z", path("p.mud"), "-q"}, "", usage},
        {{path("missing.tex")}, "", "rararor: cannot open " + path("missing.tex") + "\n"},
        {{"-z", path("missing.s.mud")}, "", "rararor: cannot open mark-up file " + path("missing.s.mud") + "\n"},
        {{}, "%%mud \"" + path("none.k.mud") + "\"\n",
         "rararor: cannot open mark-up file " + path("none.k.mud") + "\n"},
        {{}, "\\begin{zsection}\\SECTION spec\\end{zsection}",
         "rararor: section spec needs the keys of section prelude, which has not been read\n"},
        {{}, prelude + "\\begin{zsection}\\SECTION spec \\parents kit, other\\end{zsection}",
         "rararor: section spec needs the keys of section kit, which has not been read\n"},
    };
    // An empty p.mud exists, so the "-q" case fails on the unknown option rather than on a missing
    // mark-up file.
    testsupport::writefile(path("p.mud"), "");
    for (const auto &c : cases) {
        // Most of these cases have empty input, so the trace adds the first argument to tell them
        // apart.
        SCOPED_TRACE(c.input + (c.args.empty() ? "" : c.args[0]));
        Outcome o = convert("rararor", c.input, c.args);
        EXPECT_EQ(o.exitstatus, 1);
        EXPECT_EQ(o.err, c.err);
    }
}

}  // namespace
