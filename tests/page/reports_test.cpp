// The report and interaction paragraphs: scope, type and syntax error
// reports, the end of checking, links and jumps, in the plain style and in
// the troff style (its marks shown); the escaping of messages for troff,
// which never changes the report; and the text of a syntax error with its
// error point.
#include <gtest/gtest.h>

#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

std::string typeset(celltype def, ordtype style, markstype marks = NONE) {
    return built([&] { return ppdef(def); }, style, marks);
}

celltype scopeerror(const char *what, const char *why, const char32_t *who) {
    return mkreportdef(builder::word(U"spec"), bottom, FALSEBOOLE, mksym("line 3"), mksym(what),
                       why == nullptr ? bottom : mksym(why), who == nullptr ? bottom : builder::name(who));
}

std::basic_string<zchartype> z(const char32_t *text) {
    return std::basic_string<zchartype>(reinterpret_cast<const zchartype *>(text));
}

TEST(Reports, ScopeErrors) {
    inpage([](builder &) {
        celltype def = scopeerror("Undeclared name", "Declare it first.", U"x");
        // The heading, then the message and the name, then the explanation,
        // each behind the operand indent.
        EXPECT_EQ(typeset(def, con::setstyle),
                  "<E039>\n{\"spec\",\\|line 3\n<E028>Undeclared name:\\|x\n<E028>Declare it first.}\n<E03A>\n");
        EXPECT_EQ(typeset(def, con::asciistyle), "\"spec\", line 3\n<E028>Undeclared name: x\n<E028>Declare it first.\n");
        EXPECT_EQ(typeset(scopeerror("No name here", nullptr, nullptr), con::asciistyle),
                  "\"spec\", line 3\n<E028>No name here\n");
        // Raised before the document's section header: no document name.
        celltype early = mkreportdef(bottom, bottom, FALSEBOOLE, mksym("line 1"), mksym("Too early"), bottom, bottom);
        EXPECT_EQ(typeset(early, con::asciistyle), "line 1\n<E028>Too early\n");
    });
}

// The message is escaped as it is written: a long one whole, and a report
// shown twice, or plain after troff, reads the same.
TEST(Reports, MessagesEscapedAsWritten) {
    inpage([](builder &) {
        const struct {
            const char *text, *escaped;
        } rows[] = {
            {".", "\\&."},          {"\\", "\\e"},         {"'", "\\&'"},  {"a.b", "a\\&.b"},
            {"a\n.b", "a\n\\&.b"},  {"\\fB", "\\efB"},     {"", ""},       {"x\n", "x\n"},
        };
        for (const auto &r : rows) {
            std::string out;
            hidecontrol(out, r.text);
            EXPECT_EQ(out, r.escaped) << r.text;
        }
        std::string message, escaped;
        for (int i = 0; i < 500; i++) {
            message += ".\\";
            escaped += "\\&.\\e";
        }
        celltype def = scopeerror(message.c_str(), nullptr, nullptr);
        std::string first = typeset(def, con::setstyle);
        EXPECT_NE(first.find(escaped + "}"), std::string::npos);
        EXPECT_EQ(typeset(def, con::setstyle), first);
        EXPECT_EQ(std::string(symtext(reportdef_what(def))), message);
        EXPECT_NE(typeset(def, con::asciistyle).find(message + "\n"), std::string::npos);
    });
}

TEST(Reports, TypeErrors) {
    inpage([](builder &b) {
        celltype X = b.generic(U"X");
        b.givdef({X});
        celltype given = mkgiventype(X);
        celltype zed = mktermzed(bottom, b.num(7));
        auto tc = [&](celltype infer, ordtype quiet) {
            return mktcdef(builder::word(U"spec"), zed, mkpstype(given), infer, quiet, mksym("line 9"),
                           mksym("Type mismatch"), bottom, mksym("Expected:"), mksym("Found:"));
        };
        // No type found: no "got" block.
        EXPECT_EQ(typeset(tc(bottom, FALSEBOOLE), con::asciistyle),
                  "\"spec\", line 9\n<E028>Type mismatch\n<E028>Expected:\n<E028><2119> X\n");
        EXPECT_EQ(typeset(tc(given, FALSEBOOLE), con::asciistyle),
                  "\"spec\", line 9\n<E028>Type mismatch\n<E028>Expected:\n<E028><2119> X\n<E028>Found:\n<E028>X\n");
        // Quiet, or -v: the expression after "In expression:".
        const char *withexpression =
            "\"spec\", line 9\n<E028>Type mismatch\n<E028>Expected:\n<E028><2119> X\n<E028>In expression:\n<E028>7\n";
        EXPECT_EQ(typeset(tc(bottom, TRUEBOOLE), con::asciistyle), withexpression);
        showexpressions = TRUE;
        EXPECT_EQ(typeset(tc(bottom, FALSEBOOLE), con::asciistyle), withexpression);
        showexpressions = FALSE;
    });
}

TEST(Reports, SyntaxErrors) {
    const struct {
        const char32_t *text;
        nattype point;
        const char32_t *shown;
    } rows[] = {
        {U"ab c", 1, U"a\uE020b c"},
        {U"ab c", 4, U"ab c"},        // the point at the end: no marker
        {U"ab c", 9, U"ab c"},
        {U"", 0, U" "},               // an empty text is one blank
        {U"ab\u2028", 0, U"\uE020ab"},  // a final line separator dropped
    };
    for (const auto &r : rows) EXPECT_EQ(fixedwidtherr(z(r.text).c_str(), r.point), z(r.shown));
    // A text as long as a heap string holds, its point inside: the marked
    // text still fits one, and the report typesets.
    std::u32string longest(MAXSYMBODY / 4 - 1, U'x');
    EXPECT_EQ(fixedwidtherr(z(longest.c_str()).c_str(), 5).size(), longest.size());
    inpage([&](builder &) {
        celltype def = mkyydef(bottom, FALSEBOOLE, mkwsym(z(longest.c_str()).c_str()), 5, mksym("line 1"),
                               mksym("Syntax error."), bottom);
        EXPECT_NE(typeset(def, con::asciistyle).find("line 1 Syntax error."), std::string::npos);
    });
    inpage([](builder &) {
        celltype def = mkyydef(bottom, FALSEBOOLE, mkwsym(z(U"x ∈ )").c_str()), 4, mksym("line 2"),
                               mksym("Syntax error."), mksym("A term is missing."));
        EXPECT_EQ(typeset(def, con::asciistyle), "<E04A>x in <E020>)\nline 2 Syntax error.\n<E028>A term is missing.\n");
        EXPECT_EQ(typeset(def, con::setstyle),
                  "<E039>\n{<E04A>x \\(mo <E020>)<E04B>\nline 2\\h'1u'Syntax error\\&.\n<E028>A term is missing.}\n<E03A>\n");
    });
}

TEST(Reports, EndLinkJumpErrorAndSourceText) {
    inpage([](builder &b) {
        EXPECT_EQ(typeset(mkenddef(FALSEBOOLE), con::asciistyle), "Checking completed: no errors reported.\n");
        EXPECT_EQ(typeset(mkenddef(TRUEBOOLE), con::setstyle),
                  "<E039>\n{Checking completed: some errors yet to eradicate.}\n<E03A>\n");
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype link = mklinkdef(x);
        // A link has no line break of its own, and the error end mark on
        // the screen.
        EXPECT_EQ(typeset(link, con::setstyle, SCREEN), "<E047>{x}!");
        EXPECT_EQ(typeset(link, con::setstyle), "<E047>{x}");
        b.enter({x});
        EXPECT_EQ(typeset(mkjumpdef(b.ref(U"x")), con::setstyle), "<E046>{x}!\n");
        EXPECT_EQ(typeset(mkerrordef(), con::asciistyle), "<E04E>\n");
        // A source-text paragraph is one item: the marks inside its zed's
        // shape are left out.
        celltype sum = b.app(b.plus, b.num(1), b.num(2));
        celltype source = mkasciidef(mkasciicmd(mkconslist(mktermzed(bottom, sum), nil)));
        EXPECT_EQ(typeset(source, con::setstyle), "{1\\^+\\^2}\n");
    });
}

// Shown as source text through troff, the paragraph's item keeps its marks
// in their troff renderings, as they stand, so that the previewer counts
// them; the text around them is plain text, escaped for troff.  Into a
// string, which no troff reads, the marks are plain as well.
TEST(Reports, SourceTextThroughTroffWritesItsMarksAsTroff) {
    inpage([](builder &b) {
        mkmap(troffmapping, STARTMARK, "\\(ZS");
        mkmap(troffmapping, ENDMARK, "\\(ZE");
        // The troff mark-up writes many a symbol as a special character.
        mkmap(troffmarkupmapping, '+', "\\(pl");
        celltype sum = b.app(b.plus, b.num(1), b.num(2));
        celltype source = mkasciidef(mkasciicmd(mkconslist(mktermzed(bottom, sum), nil)));
        char *buffer = nullptr;
        size_t size = 0;
        FILE *fp = open_memstream(&buffer, &size);
        troffconnection c = {nullptr, fp, FALSE, writetofile(fp), NONE};
        putitem(&c, source, con::setasciistyle, ppdef, FALSE);
        fclose(fp);
        EXPECT_EQ(std::string(buffer, size), ".Zc\n\\(ZS1 \\e(pl 2\\(ZE\n.ZE\n");
        free(buffer);
        // A user's text of the same characters as a mark is plain text.
        celltype text = mktermzed(bottom, mkstrterm(mkwsymstr(mkwsym(str2zchars("\\(ZS")))));
        fp = open_memstream(&buffer, &size);
        c = {nullptr, fp, FALSE, writetofile(fp), NONE};
        putitem(&c, mkasciidef(mkasciicmd(mkconslist(text, nil))), con::setasciistyle, ppdef, FALSE);
        fclose(fp);
        EXPECT_EQ(std::string(buffer, size), ".Zc\n\\(ZS\"\\e\\e(ZS\"\\(ZE\n.ZE\n");
        free(buffer);
        EXPECT_EQ(typeset(source, con::setasciistyle), "1 \\e(pl 2\n");
    });
}

}  // namespace
