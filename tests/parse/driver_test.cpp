// The parse driver: paragraphs delivered oldest first with their file and
// line, the directives it acts on, syntax reports (location, message,
// point, hints, one per paragraph), and phrases through the mark-up
// command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "drivertest.h"
#include "files.h"

using namespace parsetest;

namespace {

// Openers and ends of the Unicode Z text written below.
#define ZED "\u2500"
#define AX "\u2577"
#define END " \u2029"
#define NL "\u2028"

delivered firstreport(const std::vector<delivered> &ds) {
    for (const delivered &d : ds)
        if (d.kind == "yydef") return d;
    delivered none;
    ADD_FAILURE() << "no report";
    return none;
}

TEST(Driver, ReportsTheirLocationTextPointAndHint) {
    inparseheap([] {
        infix(U"+", 30);
        struct row {
            const char *text, *key, *where, *what, *why;
            nattype point;
        } rows[] = {
            {"\uE008 2" NL, "S_QUIET01", "\"test\", line 1:", "A quiet directive takes 0 or 1.", "", 4},
            // The lexer stopped right before the line's end.
            {"\uE006 x" NL, "S_LINENAT", "\"test\", line 1:", "A line directive needs a line number.",
             "(Likely cause: cannot cope with a newline here.)", 4},
            {"\uE006 x y" NL, "S_LINENAT", "\"test\", line 1:", "A line directive needs a line number.", "", 4},
            // The word that showed the error carries an operator class.
            {"prose" ZED " [+]" END, "S_PARAMS", "\"test\", line 1:", "The parameters are malformed.",
             "(Likely cause: word already declared as an operator symbol.)", 10},
            {ZED " [A]" NL NL " ]" END, "S_BADDEF", "\"test\", line 3:",
             "This paragraph cannot be read; it is skipped.", "", 2},
            // LINE 0 makes the next line 0 (the count is signed).
            {"\uE006 0" NL ZED " ]" END, "S_BADDEF", "\"test\", line 0:", "This paragraph cannot be read; it is skipped.",
             "", 3},
        };
        for (const row &r : rows) {
            SCOPED_TRACE(r.text);
            delivered d = firstreport(drive(r.text));
            EXPECT_EQ(d.key, r.key);
            EXPECT_EQ(d.where, r.where);
            EXPECT_EQ(d.what, r.what);
            EXPECT_EQ(d.why, r.why);
            EXPECT_EQ(d.point, r.point);
        }
    });
}

// Gathered text puts no line separator between paragraphs: the report's
// text is its own paragraph's part of the line, the point counted in it.
TEST(Driver, AReportQuotesOnlyItsOwnParagraph) {
    inparseheap([] {
        delivered d = firstreport(drive(ZED " [A]" END ZED " [B]" END ZED " ] [" END ZED " [C]" END));
        EXPECT_EQ(d.key, "S_BADDEF");
        EXPECT_EQ(d.text, U"\u2500 ] [ \u2029");
        EXPECT_EQ(d.point, 3u);
        // An error met at the paragraph's end.
        d = firstreport(drive(ZED " [A]" END ZED " [" END));
        EXPECT_EQ(d.text, U"\u2500 [ \u2029");
    });
}

TEST(Driver, DeliversParagraphsWithTheirPlaceAndActsOnDirectives) {
    inparseheap([] {
        // Input ending in informal text.
        std::vector<delivered> ds = drive(ZED " [A]" END "prose");
        ASSERT_EQ(ds.size(), 3u);
        EXPECT_EQ(ds[1].kind, "informaldef");
        EXPECT_EQ(ds[2].kind, "enddocdef");
        // A root path is kept, never delivered.
        EXPECT_EQ(kindsof(drive("\uE00A \"/r/\u00e9\"" NL ZED " [A]" END)), "givdef enddocdef");
        EXPECT_STREQ(rootpathorig, "/r/\xe9");
        // A file directive renames what follows and gives section headers
        // their position.
        ds = drive(ZED " [A]" END "\uE002 \"/d/x.z\" 3" NL ZED " section s" END ZED " ]" END);
        EXPECT_EQ(kindsof(ds), "givdef filedef sectdef S_BADDEF errordef enddocdef");
        EXPECT_EQ(ds[0].file, "test");
        EXPECT_EQ(ds[2].file, "/d/x.z");
        EXPECT_EQ(sectdef_pos(ds[2].def), 3u);
        EXPECT_EQ(ds[3].where, "\"x.z\", line 2:");
        EXPECT_EQ(ds[3].file, "/d/x.z");
        // The items of a zed box in text order, and the root of the waiting
        // paragraphs measured with them all.
        EXPECT_EQ(kindsof(drive(ZED " [A]" NL "T ::= a | b" NL "x == A" END)), "givdef datdef axidef enddocdef");
        std::string text = ZED " [A]" NL "[B]" END;
        pushlexstate("z", fmemopen(text.data(), text.size(), "r"), tok::DOCSTART);
        EXPECT_EQ(kindof(doordefval(yyparsedef())), con::givdef);
        parsedefroots(SPACEC);   // "root occupies %d bytes" with the second still waiting
        EXPECT_EQ(length(parsedefs), 1u);
        EXPECT_EQ(kindof(doordefval(yyparsedef())), con::givdef);
        poplexstate();
        // A line directive sets the count the next lines are read with.
        ds = drive("\uE006 41" NL ZED " [A]" END);
        EXPECT_EQ(kindsof(ds), "linedef givdef enddocdef");
        EXPECT_EQ(ds[1].line, 41);
    });
}

TEST(Driver, OneReportPerParagraphUnlessAWarningCameFirst) {
    inparseheap([] {
        // Two bad characters: one report, and the paragraph is dropped.
        EXPECT_EQ(kindsof(drive(ZED " \uE018\uE00C [A]" END ZED " [B]" END)),
                  "S_BADCHAR errordef givdef enddocdef");
        std::string text = "x";
        pushlexstate("w", fmemopen(text.data(), text.size(), "r"), tok::PREDSTART);
        parsedefs = nil;
        yyerror("S_WORDMULTIPREC", {"+"});
        yyerror("S_BADDEF", {});
        yyerror("S_EXCESS", {});
        ASSERT_EQ(length(parsedefs), 4u);
        // Newest first: the error's errordef and report, the warning's.
        celltype warning = conslist_head(conslist_tail(conslist_tail(conslist_tail(parsedefs))));
        EXPECT_STREQ(symtext(yydef_what(warning)),
                     "Warning: the word + already stands in an operator template of another precedence.");
        EXPECT_EQ(conslist_head(errordef_errs(conslist_head(parsedefs))), conslist_head(conslist_tail(parsedefs)));
        // The parser's own texts are no reports.
        lexer->syntaxerrs = FALSE;
        for (const char *t : {"syntax error", "parse error", "memory exhausted", "yacc stack overflow"}) yyerror(t, {});
        EXPECT_EQ(length(parsedefs), 4u);
        poplexstate();
    });
}

TEST(Driver, ADeepPredicateIsOneReportAndTheNextParagraphParses) {
    inparseheap([] {
        std::string deep = AX " x : A | " + std::string(600, '(') + "p" + std::string(600, ')') + END;
        EXPECT_EQ(kindsof(drive(deep + ZED " [B]" END)), "S_BADDEF errordef givdef enddocdef");
    });
}

TEST(Driver, FormatsOnlyPlaceholdersWithArgumentsOfTheirKind) {
    EXPECT_EQ(yyformat("a %s b %d c", {"w", 7}), "a w b 7 c");
    EXPECT_EQ(yyformat("%x %% %n", {"w"}), "%x %% %n");
    EXPECT_EQ(yyformat("%d %s", {"w"}), "%d w");
    EXPECT_EQ(yyformat("%s %s", {"w"}), "w %s");
}

// ---------------------------------------------------------------- phrases through the mark-up command

// The command records its arguments and encoding, one a line, and gives its
// input back unchanged: the tests write Unicode Z text.
const char *echoing = "for a in \"$0\" \"$@\" \"${MARKUPENCODING-none}\"; do printf '%s\\n' \"$a\"; done >> \"$TARNO/args\"\n"
                      "cat \"$3\"\n";

celltype spec(const char *path, const char32_t *section) {
    return mkdoc(yylookup(reinterpret_cast<const zchartype *>(section)), mksym(path), 0);
}

TEST(Driver, PhrasesRunTheCommandWithoutAShell) {
    inparseheap([] {
        std::string root = fakeroot(echoing);
        celltype doc = spec("/d/my spec.z", U"&&");
        encoding = UTF8;
        celltype def = yyparseterm("x" NL, doc);   // the newline before the end is dropped
        ASSERT_NE(def, bottom);
        EXPECT_EQ(kindof(doordefval(def)), con::termdef);
        std::string args = testsupport::readfile(root + "/args");
        std::string tmp = args.substr(args.find("/tarno"), 12);
        // The phrase's file, in the temporary directory, is gone.
        EXPECT_EQ(args, root + "/orv/bin/markup\n-z\n/d/my spec.&&.mud\n" + std::string(tmpdir) + tmp + "\n-UTF8\n");
        EXPECT_FALSE(std::filesystem::exists(std::string(tmpdir) + tmp));
        // A phrase of two names is a report, the oldest paragraph.
        def = yyparsename("a b", doc);
        ASSERT_NE(def, bottom);
        EXPECT_EQ(kindof(doordefval(def)), con::yydef);
        EXPECT_STREQ(symtext(yydef_what(def)), "Text follows the end of the phrase.");
        // A term file in Z, read as itself.
        std::string file = root + "/term";
        testsupport::writefile(file, "y");
        EXPECT_EQ(kindof(doordefval(yythatterm(file.c_str(), doc))), con::termdef);
        EXPECT_EQ(mudfilename("/d/spec", yylookup(reinterpret_cast<const zchartype *>(U"s"))), "/d/spec.s.mud");
    });
}

TEST(Driver, ACommandThatFailsGivesBottom) {
    inparseheap([] {
        celltype doc = spec("/d/spec.z", U"spec");
        fakeroot("cat \"$3\"; exit 1\n");
        EXPECT_EQ(yyparseterm("x", doc), bottom);
        std::string root = fakeroot("");
        std::filesystem::remove(root + "/orv/bin/markup");
        EXPECT_EQ(yyparseterm("x", doc), bottom);
        EXPECT_EQ(parsedefs, nil);
    });
}

// Through the installed mark-up command and the real converters (skipped
// where the installation has no mark-up command yet): a predicate and an
// expression in each mark-up, with the section's keys from its mark-up
// file; a section "&&" and a path with a blank; no mark-up file, bottom.
TEST(Driver, PhrasesThroughTheInstalledMarkupCommand) {
    std::string command = std::string(TARNO_TEST_ROOT) + "/orv/bin/markup";
    if (!std::filesystem::exists(command)) GTEST_SKIP() << "no " << command;
    struct row {
        const char *markup, *suffix, *keys, *pred, *term, *tactic;
    } rows[] = {
        {"groff", ".z", ".Zo in U+2208\n.Zo power U+2119\n", "x in S", "power S", "expr e | skip ; fail\n"},
        {"latex", ".tex", "%%Zinchar \\in U+2208\n%%Zprechar \\power U+2119\n", "x \\in S", "\\power S",
         "expr~e | skip ; fail\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.markup);
        inparseheap([&] {
            setenv("MARKUP", r.markup, 1);
            std::string dir = testsupport::scratchdir();
            std::string path = dir + "/my spec" + r.suffix;
            testsupport::writefile(dir + "/my spec.&&.mud", r.keys);
            celltype doc = spec(path.c_str(), U"&&");
            celltype def = yyparsepred(r.pred, doc);
            ASSERT_NE(def, bottom);
            std::string pred = zsupport::dump(textsch_pred(axidef_sch(def)));
            // x ∈ S: membership of x in S.
            EXPECT_EQ(pred.rfind("(relpred rel=(refterm name=(litname word=\"S\")", 0), 0u) << pred;
            def = yyparseterm(r.term, doc);
            ASSERT_NE(def, bottom);
            std::string term = zsupport::dump(termdef_term(def));
            EXPECT_NE(term.find("\u2119"), std::string::npos) << term;
            EXPECT_EQ(yyparseterm(r.term, spec((dir + "/other" + r.suffix).c_str(), U"&&")), bottom);
            // A tactic file, converted in the tactic language.
            std::string tacfile = dir + "/my tactic";
            testsupport::writefile(tacfile, r.tactic);
            def = yyparsetac(tacfile.c_str(), doc);
            ASSERT_NE(def, bottom);
            EXPECT_EQ(zsupport::dump(tacdef_tac(def)), "(seqtac tac1=(skiptac) tac2=(failtac))");
        });
    }
}

// ---------------------------------------------------------------- Delta and Xi schemas

#define GENSCH "\u250C\u2550"
#define SCH "\u250C"

// The generated paragraphs: the kinds, with the name each axidef declares.
std::string generated(const std::vector<delivered> &ds) {
    std::string out;
    for (const delivered &d : ds) {
        if (d.kind != "axidef" || axidef_box(d.def) != con::namebox) continue;
        celltype dec = consdecls_fore(textsch_decls(axidef_sch(d.def)));
        char *name = sprintzchars(wsymtext(word_wsym(litname_word(vardec_name(dec)))));
        out += (out.empty() ? "" : " ") + std::string(name) + (axidef_quiet(d.def) == TRUEBOOLE ? "(quiet)" : "");
        myfree(name);
    }
    return out;
}

TEST(DeltaXi, GeneratedOnceBeforeTheParagraphThatUsesThem) {
    inparseheap([] {
        std::vector<delivered> ds = drive(GENSCH " S [X] x : X" END AX " \u0394S" END);
        EXPECT_EQ(generated(ds), "S U+0394S(quiet)");
        // ΔS[X] == [S[X]; S[X]′], over a copy of X.
        std::string sx = "(refterm name=(litname word=\"S\") terms=(consterms fore=(refterm name=(litname "
                         "word=\"X\") terms=(nilterms) inst=63) rear=(nilterms)) inst=64)";
        EXPECT_EQ(zsupport::dump(axidef_sch(ds[1].def)),
                  "(textsch decls=(consdecls fore=(vardec name=#1=(litname word=\"\u0394S\") syn=64 tyte=(tyte "
                  "term=(schterm sch=(textsch decls=(consdecls fore=(incldec tyte=(tyte term=" + sx +
                      ")) rear=(consdecls fore=(incldec tyte=(tyte term=(decorterm term=" + sx +
                      " decor=(nextdecor)))) rear=(nildecls))) pred=(truepred) bar=63))) abbr=63 pname=#1# "
                      "def=<axidef>) rear=(nildecls)) pred=(truepred) bar=63)");
        EXPECT_EQ(length(axidef_gens(ds[1].def)), 1u);
        EXPECT_NE(conslist_head(axidef_gens(ds[1].def)), conslist_head(axidef_gens(ds[0].def)));
        // ΞS twice in a paragraph, and again later: made once.
        ds = drive(SCH " S x : A" END AX " \u039ES ; \u039ES" END AX " \u039ES" END);
        EXPECT_EQ(generated(ds), "S U+039ES(quiet)");
        std::string xi = zsupport::dump(axidef_sch(ds[1].def));
        EXPECT_NE(xi.find("pred=(relpred rel=(refterm name=(litname word=\" _ = _ \")"), std::string::npos) << xi;
        EXPECT_NE(xi.find("(thetaterm term=(refterm name=(litname word=\"S\") terms=(nilterms) inst=63) "
                          "decors=[(nextdecor)])"), std::string::npos) << xi;
        // ΔU without U, and a declared ΔS: nothing.
        EXPECT_EQ(generated(drive(AX " \u0394U" END)), "");
        EXPECT_EQ(generated(drive(SCH " \u0394V x : A" END SCH " V x : A" END AX " \u0394V" END)), "U+0394V V");
    });
}

TEST(DeltaXi, APhraseReturnsItselfAndItsSchemasApart) {
    inparseheap([] {
        fakeroot("cat \"$3\"\n");
        drive(SCH " S x : A" END);
        celltype def = yyparsepred("\u0394S", spec("/d/spec.z", U"spec"));
        ASSERT_NE(def, bottom);
        EXPECT_EQ(axidef_box(def), con::omitbox);
        ASSERT_EQ(length(phrasedefs), 1u);
        EXPECT_EQ(axidef_box(conslist_head(phrasedefs)), con::namebox);
    });
}

}  // namespace
