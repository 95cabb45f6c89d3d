// Schema texts parsed from Z text, typeset across the line (sputsch) and
// down a box (ppvsch): declarations written together, the bar and its
// predicate, the implicit predicate's marks; a box's generic formals in the
// three renderings; free-type branches; and the kinds the builders of
// predicates, declarations and schema texts do not take.
#include "fatal.h"
#include "zparsed.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

#define NL "\u2028"

TEST(SchemaTexts, GoldenTable) {
    inparsed([](builder &b) {
        const golden rows[] = {
            // Declared together, the type once; written twice, twice; with
            // no bar, the implicit predicate's marks at the end.
            {"x, y : T", "x, y : T", "=", "{{}{x}{},\\|{}{y}{}\\|:\\|{T{}}{}{}}"},
            {"x : T; y : T", "x : T; y : T", "=", "{{}{x}{}\\|:\\|{T{}};\\|{}{y}{}\\|:\\|{T{}}{}{}}"},
            {"x == 1; y : ℙ T", "x == 1; y : powerT", "x == 1; y : \\power T",
             "{{}{x}{}\\|==\\|{{}1};\\|{}{y}{}\\|:\\|{\\(PS\\,{T{}}}{}{}}"},
            {"x : ℕ | x > 0", "x : NAT | x > 0", "x : \\nat | x > 0",
             "{{}{x}{}\\|:\\|{N{}}{}\\||\\|{{}{}{x{}}\\|{>{}}\\|{}{{}0}{}}}"},
            {"x : T | p" NL "q", "x : T | p\n        q", "=", "{{}{x}{}\\|:\\|{T{}}{}\\||\\|\n\\h'1u'{{{p{}}}\n\\h'1u'{{q{}}}}}"},
            // In the plain styles a name or term that ends with a symbol
            // stands apart from the "," or ";" after it (the reader joins
            // "∅," into one word).
            {"∅ , a : T; b : ∅ ; c : T", "<2205> , a : T; b : <2205> ; c : T", "=",
             "{{}{<2205>}{},\\|{}{a}{}\\|:\\|{T{}};\\|\n\\h'1u'{}{b}{}\\|:\\|{<2205>{}};\\|{}{c}{}\\|:\\|{T{}}{}{}}"},
        };
        for (const golden &g : rows) expectgolden(g, rendered(sputsch, schof(g.text, b)));
    });
}

// A box's body: one declaration a line, the middle line, the predicates
// one operand a line.
TEST(SchemaTexts, BoxLayouts) {
    inparsed([](builder &b) {
        auto box = [&](const char *text, ordtype style, bool nodecls = false) {
            celltype sch = parsed(tok::STXTSTART, text, b, [&](celltype s) {
                if (nodecls) settextschdecls(s, mknildecls());
            });
            return built([&] { return ppvsch(sch); }, style);
        };
        EXPECT_EQ(box("x, y : T; z : U | p ∧ q", con::asciistyle), "x, y : T\nz : U\n---\n  p\nand\n  q");
        EXPECT_EQ(box("x, y : T; z : U | p ∧ q", con::setstyle),
                  "{{}{x}{},\\|{}{y}{}\\|:\\|{T{}}\n{}{z}{}\\|:\\|{U{}}{}\n\\(ML\n{\\h'4n'{{p{}}}\n\\(AN\n\\h'4n'{{q{}}}}}");
        // No declarations: troff's continuation, then the middle line.
        EXPECT_EQ(box("x : T | p", con::asciistyle, true), "---\np");
        EXPECT_EQ(box("x : T | p", con::setstyle, true), "{{}\\c\n\\(ML\n{{p{}}}}");
        // No bar: no middle line, the implicit predicate's marks kept.
        EXPECT_EQ(box("x : T", con::asciistyle), "x : T");
        EXPECT_EQ(box("x : T", con::setstyle), "{{}{x}{}\\|:\\|{T{}}{}{}}");
    });
}

// The formals of a box's opening line: one quoted argument in the troff
// style, after a blank unquoted in troff mark-up, straight after the
// opening in LaTeX mark-up.
TEST(SchemaTexts, GenericFormals) {
    inparsed([](builder &b) {
        celltype X = b.generic(U"X");
        celltype gens = mkconslist(X, nil);
        auto formals = [&](ordtype style, Boolean startpara) {
            return built([&] { return mkblockshape(ppdefgens(gens, nil, mkconslist(texttoshape("|"), nil), startpara)); },
                         style);
        };
        EXPECT_EQ(formals(con::setstyle, FALSE), " \"[{X}{}]\"|");
        // The paragraph's start mark on the formals.
        EXPECT_EQ(formals(con::setstyle, TRUE), " \"{[{X}{}]\"|");
        EXPECT_EQ(formals(con::asciistyle, FALSE), " [X]|");
        markup = "latex";
        initfmtroots();
        EXPECT_EQ(formals(con::asciistyle, FALSE), "[X]|");
        markup = "groff";
        initfmtroots();
        EXPECT_EQ(built([&] { return mkblockshape(ppdefgens(nil, nil, mkconslist(texttoshape("|"), nil), TRUE)); },
                        con::setstyle),
                  "|");
    });
}

// T ::= leaf | node⟪T × T⟫ | _ ⊕ _ ⟪T × T⟫, in the checked form: each
// constructor declared as the power set of its argument crossed with T.
TEST(SchemaTexts, FreeTypeBranches) {
    inparsed([](builder &b) {
        auto T = [] { return mkrefterm(builder::name(U"T"), mknilterms()); };
        auto TxT = [&] { return mkprodterm(builder::terms({T(), T()})); };
        auto branch = [&](const char32_t *name, celltype term, celltype fix) {
            return mkbra(mkvardec(builder::name(name), FALSEBOOLE, mktyte(term)), fix);
        };
        celltype plus = parsetest::fixof(U"_ ⊕ _", FUNCAT, 3, TRUEBOOLE);
        celltype leaf = branch(U"leaf", T(), bottom);
        celltype node = branch(U"node", mkpsterm(mkprodterm(builder::terms({TxT(), T()}))), bottom);
        celltype oplus = branch(U" _ ⊕ _ ", mkpsterm(mkprodterm(builder::terms({TxT(), T()}))), plus);
        celltype def = mkdatdef(mkconslist(mkfret(b.generic(U"T"), zsupport::list({leaf, node, oplus})), nil));
        ptdef(def, b.doc);
        const char *want[] = {"leaf|node <<T cross T>>| T oplus T|",
                              "{leaf}{}|{node}{}\\|\\(lL\\,{{}{T{}}\\|\\(mu\\|{}{T{}}{}}\\,\\(rR|"
                              "\\|{}{T{}}\\^{\\(ci+{}}\\^{}{T{}}{}|"};
        int i = 0;
        for (ordtype style : {con::asciistyle, con::setstyle}) {
            std::string all;
            for (celltype bra : {leaf, node, oplus}) all += built([&] { return ppbra(bra); }, style) + "|";
            EXPECT_EQ(all, want[i++]);
        }
        // Each branch's marks in step with its sites.
        for (celltype bra : {leaf, node, oplus}) {
            celltype shape = 0;
            built([&] { return shape = ppbra(bra); }, con::asciistyle);
            EXPECT_EQ(startmarks(shape), static_cast<long>(walked(bra).sites.size()));
        }
    });
}

// The pattern forms of tactics (jokers, named patterns, wild cards) and a
// specification statement, built by hand: the parser reads them only in
// tactic text.
TEST(SchemaTexts, PatternsAndSpecificationStatements) {
    inparsed([](builder &b) {
        auto plain = [](const std::function<celltype()> &build) { return built(build, con::asciistyle); };
        auto nm = [](const char32_t *t) { return builder::name(t); };
        celltype one = mkjokpred(nm(U"p"));
        setjokpredone(one, TRUEBOOLE);
        EXPECT_EQ(plain([&] { return pppred(one, FALSE); }), "(p)");
        EXPECT_EQ(plain([&] { return pppred(mkaspred(mkjokpred(nm(U"q")), mktruepred()), FALSE); }), "q as true");
        EXPECT_EQ(plain([&] { return pppred(mkwildpred(), FALSE); }), "_pred");
        EXPECT_EQ(plain([&] { return ppterm(mkasterm(mkjokterm(nm(U"e")), mkwildterm())); }), "e as _expr");
        EXPECT_EQ(plain([&] { return ppsch(mkassch(mkjoksch(nm(U"s")), mkwildsch()), bottom, nullptr); }),
                  "s as _stxt");
        celltype decls = mkconsdecls(mkwilddec(), mkasdecls(mkjokdecls(nm(U"d")), mkwilddecls()));
        listtype sep = mkconslist(texts2shape(";%c", 0xE022), nil);
        EXPECT_EQ(plain([&] { return ppdecls(decls, sep); }), "_decl; d as _decls");
        celltype jok = mkjokdec(nm(U"j"));
        setjokdecone(jok, TRUEBOOLE);
        EXPECT_EQ(plain([&] { return ppdec(jok); }), "(j)");
        // Δ, the frame, then the precondition and postcondition in brackets;
        // a true invariant is not shown.
        celltype cm = mkcmstm(mkconsnames(nm(U"x"), mknilnames()), predof("p", b), predof("q", b));
        EXPECT_EQ(plain([&] { return pppred(mkcmstmpred(cm), FALSE); }), "<394> x[p, q]");
    });
}

// Kinds no builder takes end the run with the builder's name.
TEST(SchemaTexts, InternalErrors) {
    struct {
        const char *reason;
        std::function<void(builder &)> build;
    } cases[] = {
        {"bad abstract syntax (onepred) in pppred", [](builder &) { pppred(mkonepred(mktruepred()), FALSE); }},
        {"bad abstract syntax (DOOR onto gendec) in ppdec", [](builder &b) { ppdec(b.generic(U"X")); }},
        {"bad abstract syntax (onedecls) in ppdecls", [](builder &) { ppdecls(mkonedecls(mknildecls()), nil); }},
        {"bad abstract syntax (onesch) in ppsch", [](builder &) { ppsch(mkonesch(mkwildsch()), bottom, nullptr); }},
        {"bad abstract syntax (oneterm) in ppterm", [](builder &) { ppterm(mkoneterm(mkwildterm())); }},
    };
    for (auto &c : cases) {
        testsupport::Outcome o = testsupport::ejectinchild([&] {
            builder b;
            startpageheap(b);
            c.build(b);
        });
        EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected(c.reason)) << c.reason;
    }
}

}  // namespace
