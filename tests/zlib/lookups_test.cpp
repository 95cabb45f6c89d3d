// Lookups by name over the sections read, default paths beside a section,
// and the small tests of templates, reports, literals and schema definitions.
#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

#include "univ.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using zsupport::builder;

namespace {

// Copies a cons list into a vector, head first, stopping at nil, so EXPECT_EQ can compare whole
// lists; an empty list gives an empty vector.
std::vector<celltype> items(celltype l) {
    std::vector<celltype> v;
    for (; l != nil; l = conslist_tail(l)) v.push_back(conslist_head(l));
    return v;
}

TEST(Sections, ByNameAndByPath) {
    inheap([] {
        builder b;
        // Two sections named A share one path at positions 40 and 10, and C sits at that path too;
        // B alone uses another path, so it must not show up in the path lookup.
        celltype first = b.section(U"A", "/s/a.z", 40);
        celltype other = b.section(U"B", "/s/b.z", 0);
        celltype second = b.section(U"A", "/s/a.z", 10);
        celltype third = b.section(U"C", "/s/a.z", 10);
        EXPECT_EQ(finddoc(Z(U"A")), second);   // read last
        EXPECT_EQ(finddoc(Z(U"B")), other);
        // An unknown name gives bottom, while an unknown path below gives the empty list nil.
        EXPECT_EQ(finddoc(Z(U"D")), bottom);
        // Ascending position; the two at 10 in their order in documents.
        EXPECT_EQ(items(finddocbypath("/s/a.z")), (std::vector<celltype>{third, second, first}));
        EXPECT_EQ(finddocbypath("/s/none.z"), nil);
    });
}

// A is imported by both B and C, so the walk must list it once, not once per importer.
TEST(Sections, AncestorsOnceEachInReverseOfFirstReach) {
    inheap([] {
        builder b;
        celltype A = b.section(U"A");
        celltype B = b.section(U"B", "/s/b.z", 0, {A});
        celltype C = b.section(U"C", "/s/c.z", 0, {A});
        // D imports B then C; imports are put in front, so docs is [C, B].
        celltype D = b.section(U"D", "/s/d.z", 0, {C, B});
        // Trace: D itself, then C, then A reached through C, then B; A is not listed again when
        // reached through B.
        EXPECT_EQ(items(allsections(D)), (std::vector<celltype>{D, C, A, B}));
        EXPECT_EQ(items(allsections(A)), (std::vector<celltype>{A}));
    });
    // A cell that is not a section is fatal, and the message names its kind.
    EXPECT_EQ(fatalline([] { allsections(mknatbox(3)); }),
              testsupport::ejected("bad abstract syntax (natbox) in allsections"));
}

// Each round adds L and R over the previous top and an S over both, so the previous top is reached
// by two paths at every level.
TEST(Sections, AncestorsOfALadderOfDiamondsAreLinear) {
    // 30 diamonds stacked: a walk that re-enters shared ancestors would take
    // 2^30 steps.
    inheap([] {
        builder b;
        celltype top = b.section(U"S0");
        for (int i = 1; i <= 30; i++) {
            celltype l = b.section(U"L", "/s/l.z", 0, {top});
            celltype r = b.section(U"R", "/s/r.z", 0, {top});
            top = b.section(U"S", "/s/s.z", 0, {l, r});
        }
        auto start = std::chrono::steady_clock::now();
        // 91 is S0 plus three sections (L, R, S) for each of the 30 rounds: 1 + 30 × 3.
        EXPECT_EQ(length(allsections(top)), 91u);
        // The clock starts after the ladder is built, so only allsections is timed.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    });
}

TEST(Lookups, TacticsRulesAndTemplates) {
    inheap([] {
        builder b;
        celltype t = builder::word(U"t");
        // Each tactic has no parameters and a skip body; only its word matters to findtac.
        auto tac = [&](celltype word) {
            celltype d = mktacdef(word, nil, mkskiptac());
            b.pitch(d);
            return d;
        };
        b.section(U"first");
        celltype t1 = tac(t);
        tac(builder::word(U"u"));
        celltype t2 = tac(t);
        b.section(U"later");
        celltype t3 = tac(t);
        // documents holds the section read later at its head, so its second cell is "first": rule1
        // goes there and rule2 goes to "later".
        b.doc = conslist_head(conslist_tail(documents));
        celltype rule1 = b.thm({}, {}, {}, {mktruepred()});
        setthmdefword(rule1, builder::word(U"r"));
        b.doc = conslist_head(documents);
        celltype rule2 = b.thm({}, {}, {}, {mktruepred()});
        setthmdefword(rule2, builder::word(U"r"));
        // The sections' paragraphs stand newest first until sorted by line.
        for (celltype d : items(documents)) setdocdefs(d, reverse(doc_defs(d)));
        // Sections read later come first in documents; paragraphs in order.
        EXPECT_EQ(items(findtac(t)), (std::vector<celltype>{t2, t1, t3}));
        // The tactic named u is never returned for t, and a word with no tactic gives nil.
        EXPECT_EQ(findtac(builder::word(U"v")), nil);
        // Both rules are named r; the one in the section read later, rule2, is the one found.
        EXPECT_EQ(findrule("r"), rule2);
        EXPECT_EQ(findrule("nothing"), bottom);
        // Both templates get empty template lists; findfix matches only on the word set
        // afterwards, and a word in neither gives bottom.
        celltype f1 = mkfix(FUNCAT, 1, TRUEBOOLE, nil), f2 = mkfix(FUNCAT, 2, TRUEBOOLE, nil);
        setfixword(f1, plusword);
        setfixword(f2, ltword);
        EXPECT_EQ(findfix(ltword, mkconslist(f1, mkconslist(f2, nil))), f2);
        EXPECT_EQ(findfix(gtword, mkconslist(f1, mkconslist(f2, nil))), bottom);
    });
}

TEST(Lookups, PreludeDeclarations) {
    inheap([] {
        builder b;
        b.prelude();
        // A plain name finds the prelude declaration; the same word with a decoration (548) does
        // not.
        EXPECT_EQ(findprelude(mklitname(natword, nil)), b.nat);
        EXPECT_EQ(findprelude(mklitname(plusword, nil)), b.plus);
        EXPECT_EQ(findprelude(mklitname(natword, mkconslist(mknatdecor(1), nil))), bottom);
        EXPECT_EQ(arithmosdec, b.arithmos);   // entered into scope by the checker
        EXPECT_EQ(natdec, b.nat);
    });
    // With no prelude loaded, the lookup is fatal rather than returning bottom.
    EXPECT_EQ(fatalline([] { findprelude(mklitname(natword, nil)); }),
              testsupport::ejected("No section prelude in findprelude"));
}

TEST(Paths, BesideTheSectionAndSafe) {
    // Runs in a child because it sets the program name, the heap and the troff mapping, and its
    // stdout and stderr are captured for the checks below.
    auto o = testsupport::inchild([] {
        programname = "t";
        zsupport::startzheap();
        // The mapping is zeroed before use; characters without an entry go to unknowntroff.
        troffmapping = static_cast<u2smappingtype *>(myalloc(sizeof(u2smappingtype)));
        *troffmapping = u2smappingtype{};
        troffmapping->unknown = unknowntroff;
        // Printable ASCII maps to itself, so the words below keep their letters in file names.
        for (zchartype c = 32; c < 127; c++) mkmap(troffmapping, c, std::string(1, static_cast<char>(c)).c_str());
        mkmap(troffmapping, 0x2215, "/");   // a character whose rendering is a slash
        builder b;
        celltype away = b.section(U"a", "/a/b/spec.z");
        std::string cwd = getpwd();
        celltype here = b.section(U"h", (cwd + "/spec.z").c_str());
        celltype bare = b.section(U"r", "spec.z");
        celltype c = builder::word(U"c");
        struct {
            celltype section, word;
            bool script;
        } cases[] = {
            {away, c, true},
            {here, c, true},
            {bare, c, false},
            {errordoc, builder::word(U"t"), false},
            {away, bottom, false},
            {away, builder::word(U"x/../y"), true},
            {away, builder::word(U"a\u2215b"), true},
            {away, builder::word(U".."), true},
            {away, builder::word(U"."), false},
        };
        // The flag picks the scripts/ directory (genscriptname) or the tests/ directory
        // (gentestname) for each case.
        for (auto &k : cases)
            printf("[%s]\n", (k.script ? genscriptname(k.section, k.word) : gentestname(k.section, k.word)).c_str());
    });
    // Expected, in case order: an absolute section path keeps its directory; a section in the
    // working directory gives a path relative to it; a bare relative path gives just the
    // directory; no word gives the directory alone; a slash, typed or rendered from U+2215,
    // becomes an underscore; "." and ".." give the empty string.
    EXPECT_EQ(o.out,
              "[/a/b/scripts/c]\n"
              "[scripts/c]\n"
              "[tests/c]\n"
              "[tests/t]\n"
              "[/a/b/tests/]\n"
              "[/a/b/scripts/x_.._y]\n"
              "[/a/b/scripts/a_b]\n"
              "[]\n"
              "[]\n");
    // Each rejected name also writes one line to stderr, prefixed by the program name and naming
    // the directory it was meant for.
    EXPECT_EQ(o.err,
              "t: The name \"..\" cannot name a file kept in scripts/\n"
              "t: The name \".\" cannot name a file kept in tests/\n");
}

// Counts in a template come from its entries: an entry holding a NORMRAND box is an operand, while
// bottom marks a bare word.
TEST(SmallTests, TemplateArity) {
    inheap([] {
        // tsil appends, so the entries keep the order given in the initializer list.
        auto temp = [](std::initializer_list<bool> operands) {
            celltype l = nil;
            for (bool o : operands) l = tsil(l, mkpair(o ? mknatbox(NORMRAND) : bottom, builder::word(U"w")));
            return l;
        };
        struct {
            unsigned cat;
            std::initializer_list<bool> parts;
            nattype arity, valc;
        } cases[] = {
            {GENCAT, {true, true}, 2, 0},
            {RELCAT, {true, true}, 2, 2},
            {FUNCAT, {false, true}, 1, 1},
            {FUNCAT, {false}, 0, 0},
        };
        // From the cases: a generic template of two operands has arity 2 and valc 0, a relation of
        // two has 2 and 2, a function of word then operand has 1 and 1, and a lone word has 0 and
        // 0.
        for (auto &c : cases) {
            celltype fix = mkfix(static_cast<ordtype>(c.cat), 0, TRUEBOOLE, temp(c.parts));
            EXPECT_EQ(fixarity(fix), c.arity);
            EXPECT_EQ(fixvalc(fix), c.valc);
        }
    });
    // Any cell that is not a template is fatal, and the message names its kind.
    EXPECT_EQ(fatalline([] { fixarity(mktruepred()); }),
              testsupport::ejected("bad abstract syntax (truepred) in fixarity"));
}

// A report counts as a warning only when its text starts with the exact word "Warning", capital W
// included; anything else is an error.
TEST(SmallTests, ErrorsAndWarnings) {
    inheap([] {
        auto report = [](const char *what) {
            return mkreportdef(bottom, bottom, FALSEBOOLE, mksym(""), mksym(what), mksym(""), bottom);
        };
        EXPECT_FALSE(iserrorreport(report("Warning: x")));
        EXPECT_FALSE(iserrorreport(report("Warnings")));
        EXPECT_FALSE(iserrorreport(report("Warning")));
        // Lower case "warning", a prefix such as "Warn" and the empty text are all errors.
        EXPECT_TRUE(iserrorreport(report("warning: x")));
        EXPECT_TRUE(iserrorreport(report("Warn")));
        EXPECT_TRUE(iserrorreport(report("")));
        celltype tc = mktcdef(bottom, bottom, bottom, bottom, FALSEBOOLE, mksym(""), mksym("Warning"), bottom,
                              mksym(""), mksym(""));
        // The type-checker and parser report kinds follow the same rule, applied to their own
        // message field.
        EXPECT_FALSE(iserrorreport(tc));
        celltype yy = mkyydef(bottom, FALSEBOOLE, bottom, 0, mksym(""), mksym("Syntax"), mksym(""));
        EXPECT_TRUE(iserrorreport(yy));
    });
    // Paragraphs that are not reports, and cells that are not paragraphs, are fatal.
    EXPECT_EQ(fatalline([] { iserrorreport(mkgivdef(nil)); }), testsupport::ejected("iserrorreport failed"));
    EXPECT_EQ(fatalline([] { iserrorreport(mknatbox(1)); }), testsupport::ejected("iserrorreport failed"));
}

TEST(SmallTests, LiteralValues) {
    inheap([] {
        builder b;
        b.prelude();
        celltype one = b.num(1);
        // Builds a binding whose fields are synonym declarations, each bound to the given term.
        auto bind = [&](std::vector<std::pair<const char32_t *, celltype>> fields) {
            std::vector<celltype> decs;
            for (auto &[n, t] : fields) decs.push_back(b.syn(n, t));
            return mkbindterm(builder::decls(decs));
        };
        celltype str = mkstrterm(mkwsymstr(mkwsym(Z(U"a"))));
        celltype z = b.ref(b.nat);
        EXPECT_TRUE(islitterm(one));
        EXPECT_TRUE(islitterm(str));
        EXPECT_TRUE(islitterm(mksetterm(builder::terms({b.num(1), str, builder::tuple({b.num(2), b.num(3)})}))));
        EXPECT_TRUE(islitterm(mksetterm(mknilterms())));
        EXPECT_TRUE(islitterm(bind({})));
        EXPECT_TRUE(islitterm(bind({{U"x", b.num(1)}})));
        // A single field bound to a reference to ℕ is enough to make the binding non-literal.
        EXPECT_FALSE(islitterm(bind({{U"x", b.num(1)}, {U"y", z}})));
        EXPECT_FALSE(islitterm(builder::tuple({b.num(2), z})));
        EXPECT_FALSE(islitterm(z));
        celltype x = b.var(U"x", b.ref(b.nat));
        // A binding literal needs synonyms; an ordinary variable declaration makes it non-literal
        // even though ℕ is its type.
        EXPECT_FALSE(islitterm(mkbindterm(builder::decls({x}))));   // x : ℕ is no synonym
    });
    // A wild form inside a set or binding is fatal, naming the inner check that met it.
    EXPECT_EQ(fatalline([] { islitterm(mksetterm(mkwildterms())); }),
              testsupport::ejected("bad abstract syntax (wildterms) in islitterms"));
    EXPECT_EQ(fatalline([] { islitterm(mkbindterm(mkwilddecls())); }),
              testsupport::ejected("bad abstract syntax (wilddecls) in islitdecls"));
}

// fixtures[1] gives S first and T, which includes S, second; both count as schema definitions.
TEST(SmallTests, SchemaDefinitions) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> defs = zsupport::fixtures[1].build(b);   // S == [...], T == [S; ...]
        celltype sdef = defs[0];
        celltype S = consdecls_fore(textsch_decls(axidef_sch(sdef)));
        EXPECT_TRUE(isschdef(sdef));
        EXPECT_TRUE(isschdef(defs[1]));
        EXPECT_TRUE(isschdefdec(S));
        // a is the first component of S's own schema text.
        celltype a = consdecls_fore(textsch_decls(schterm_sch(tyte_term(vardec_tyte(S)))));
        EXPECT_FALSE(isschdefdec(a));
        // A component of a schema text passes isschdec but not isschdefdec, while S is the
        // reverse.
        EXPECT_TRUE(isschdec(a));
        EXPECT_FALSE(isschdec(S));
        // ℕ's paragraph declares several names and no schema.
        EXPECT_FALSE(isschdef(decdef(b.nat)));
        EXPECT_FALSE(isschdefdec(b.nat));
        EXPECT_FALSE(isschdec(b.nat));
        EXPECT_FALSE(isschdef(mkgivdef(nil)));
        // Neither a schema text with a predicate part nor a non-schema type.
        celltype n = b.var(U"n", b.ref(b.nat));
        // An axiomatic paragraph declaring a non-schema type is no schema definition.
        EXPECT_FALSE(isschdef(b.axdef(b.text({n}, bottom))));
        // Even a synonym of schema type is rejected once the schema text has a predicate part.
        celltype barred = b.axdef(builder::text({b.syn(U"U", b.ref(S))}, mktruepred()));
        EXPECT_FALSE(isschdef(barred));
    });
    // Both schema-definition tests treat a non-paragraph cell as fatal.
    EXPECT_EQ(fatalline([] { isschdef(mknatbox(0)); }),
              testsupport::ejected("bad abstract syntax (natbox) in isschdef"));
    EXPECT_EQ(fatalline([] { isschdefdec(mknatbox(0)); }),
              testsupport::ejected("bad abstract syntax (natbox) in isschdefdec"));
}

}  // namespace
