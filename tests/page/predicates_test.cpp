// Predicates parsed from Z text, typeset through sputpred in the plain
// style (troff and LaTeX mark-up) and in the troff style with its marks
// shown: chains sharing their middle operand, conjunctions written as line
// breaks, comments, connectives and their brackets, quantifiers; the
// layouts of long chains of connectives; and the kinds no predicate
// printer takes.
#include "child.h"
#include "zparsed.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

#define NL "\u2028"

TEST(Predicates, GoldenTable) {
    inparsed([](builder &b) {
        const golden rows[] = {
            // A chain: the shared operand once, the second relation one item.
            {"a < b < c", "a < b < c", "=", "{{{}{}{a{}}\\|{<{}}\\|{}{b{}}{}}{{}\\|{}{<{}}\\|{}{c{}}{}}}"},
            // Written twice, the middle operand is no chain.
            {"a < b ∧ b < c", "a < b and b < c", "a < b \\land b < c",
             "{{{}{}{a{}}\\|{<{}}\\|{}{b{}}{}}\\|\\(AN\\|{{}{}{b{}}\\|{<{}}\\|{}{c{}}{}}}"},
            {"a ∈ b ∈ c", "a in b in c", "a \\in b \\in c", "{{{a{}}\\|\\(mo\\|{b{}}}{\\|\\(mo\\|{c{}}}}"},
            // Conjuncts on lines of their own, no operator.
            {"p" NL "q", "p\nq", "=", "{{{p{}}}\n{{q{}}}}"},
            // A comment: its bytes made safe for troff, a character above
            // U+00FF through the style's map.
            {"p" NL "comment \"a.b ∀\"", "p\ncomment \"a.b forall\"", "p\ncomment \"a.b \\forall\"",
             "{{{p{}}}\n{\\*[Cs]a\\&.b \\(fa\\*[Ce]}}"},
            // Next to a comment the troff style leaves out the connective.
            {"p ∧ comment \"note\"", "p and comment \"note\"", "p \\land comment \"note\"",
             "{{{p{}}}\n{\\*[Cs]note\\*[Ce]}}"},
            {"¬ (p ∨ q ∨ r)", "not (p or q or r)", "\\lnot (p \\lor q \\lor r)",
             "{\\(no\\|({{{{p{}}}\\|\\(OR\\|{{q{}}}}\\|\\(OR\\|{{r{}}}})}"},
            {"p ∨ q ∨ r ⇒ s", "p or q or r => s", "p \\lor q \\lor r \\implies s",
             "{{{{{p{}}}\\|\\(OR\\|{{q{}}}}\\|\\(OR\\|{{r{}}}}\\|\\(rA\\|{{s{}}}}"},
            // Implications nest to the right: brackets on the left only.
            {"(p ⇒ q) ⇒ r ⇒ s", "(p => q) => r => s", "(p \\implies q) \\implies r \\implies s",
             "{({{{p{}}}\\|\\(rA\\|{{q{}}}})\\|\\(rA\\|{{{r{}}}\\|\\(rA\\|{{s{}}}}}"},
            {"∀ x : ℕ | x > 0 ⦁ p", "forallx : NAT | x > 0 @ p", "\\forall x : \\nat | x > 0 @ p",
             "{\\(fa\\,{{}{x}{}\\|:\\|{N{}}{}\\||\\|{{}{}{x{}}\\|{>{}}\\|{}{{}0}{}}}\\|\\(sp\\h'1u'{{p{}}}}"},
            {"\u2203\u21981\u2196 x : T ⦁ p", "exists<d>1<u>x : T @ p", "\\exists_{1} x : T @ p",
             "{\\(te\\d1\\u\\,{{}{x}{}\\|:\\|{T{}}{}{}}\\|\\(sp\\h'1u'{{p{}}}}"},
            // Applications by juxtaposition nest to the left.
            {"f x y ≤ f (g x)", "f x y <= f (g x)", "f x y \\leq f (g x)",
             "{{}{}{{{f{}}\\^{x{}}}\\^{y{}}}\\|{\\(<={}}\\|{}{{f{}}\\^({{g{}}\\^{x{}}})}{}}"},
        };
        for (const golden &g : rows) expectgolden(g, rendered(sputpred, predof(g.text, b)));
        // A line break alone after p: the conjunction takes its site but is
        // not selectable, and the output ends with a sixth-em space.
        celltype bare = predof("p" NL "q", b, [](celltype p) { setlogpredpred2(p, mknlpred(bottom)); });
        expectgolden({"p, a bare line break", "p\n", "p\n ", "{}{{p{}}}\n{}\\,"}, rendered(sputpred, bare));
    });
}

// The layouts of chains of connectives: one operand a line in a box,
// across the line under a negation or as an operand of another connective;
// implications broken after the operator, 6 units in.
TEST(Predicates, LayoutsOfConnectives) {
    inparsed([](builder &b) {
        auto vertical = [&](const char *text) {
            celltype p = predof(text, b);
            return built([&] { return pppred(p, TRUE); }, con::asciistyle);
        };
        EXPECT_EQ(vertical("p ∨ q ∨ r"), "  p\nor\n  q\nor\n  r");
        EXPECT_EQ(vertical("¬ (p ∨ q ∨ r)"), "not (p or q or r)");
        EXPECT_EQ(vertical("(p ∨ q ∨ r) ⇒ s"), "p or q or r => s");
        // Only operands with the same connective take the layout.
        EXPECT_EQ(vertical("p ∧ q ∨ r"), "  p and q\nor\n  r");
        celltype p = predof("p ∨ q ∨ r", b);
        EXPECT_EQ(built([&] { return pppred(p, TRUE); }, con::setstyle),
                  "{{\\h'4n'{{p{}}}\n\\h'1u'\\(OR\n\\h'1u'\\h'4n'{{q{}}}}\n\\(OR\n\\h'4n'{{r{}}}}");
        celltype imp = predof("aaaaaaa ⇒ bbbbbbb ⇒ c", b);
        maxlinelength = 14;
        EXPECT_EQ(built([&] { return pppred(imp, FALSE); }, con::asciistyle),
                  "aaaaaaa => \n      bbbbbbb => \n            c");
        // Before a comment the troff style breaks the line.
        celltype com = predof("p ⇒ comment \"c\"", b);
        maxlinelength = 79;
        EXPECT_EQ(built([&] { return pppred(com, FALSE); }, con::setstyle), "{{{p{}}}\\|\\(rA\\|\n\\h'6u'{\\*[Cs]c\\*[Ce]}}");
        EXPECT_EQ(built([&] { return pppred(com, FALSE); }, con::asciistyle), "p => comment \"c\"");
    });
}

// Deep data, built with the makers (the parser bounds the depth of what it
// reads), typeset in the sanitizer build without a C++ frame per level:
// nested to the right, implications, negations, quantifiers, a sum
// bracketed to the right, applications to applications, power sets and
// set displays of set displays; nested to the left, selections and
// decorations; 10,000 deep.  The marks stay in step with the sites.
TEST(Predicates, DeepRightNesting) {
    inparsed([](builder &b) {
        const int n = 10000;
        auto lt = [&](int i) { return b.rel(b.lt, b.num(i), b.num(i + 1)); };
        celltype implies = lt(n), nots = lt(0), alls = lt(0);
        for (int i = n; i-- > 0;) {
            implies = mklogpred(mkimplog(), lt(i), implies);
            nots = mknegpred(nots);
            alls = builder::forall(builder::text({b.var(U"x", b.ref(b.nat))}, bottom), alls);
        }
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype sum = b.ref(U"a"), applied = b.ref(U"a"), powers = b.ref(b.nat), sets = b.ref(U"a");
        celltype postfix = b.ref(U"a");
        for (int i = 0; i < n; i++) {
            postfix = i % 2 ? mkselterm(postfix, builder::name(U"s")) : mkdecorterm(postfix, mknextdecor());
            sum = b.app(b.plus, b.ref(U"a"), sum);
            applied = mkappterm(b.ref(U"a"), applied, bottom);
            powers = mkpsterm(powers);
            sets = mksetterm(builder::terms({sets}));
        }
        celltype terms = b.rel(b.lt, sum, applied), selections = b.rel(b.lt, postfix, b.num(0));
        celltype def = b.thm({}, {}, {}, {implies, nots, alls, terms, mkrelpred(powers, sets, bottom), selections});
        ptdef(def, b.doc);
        // Each typeset at the tests' line length, the text's two ends shown,
        // and the marks counted.
        auto shown = [&](celltype node, ordtype style) {
            celltype shape = 0;
            bool term = familyof[kindof(node)] == fam::term;
            long marks = 0;
            std::string s = built(
                [&] {
                    shape = term ? ppterm(node) : pppred(node, FALSE);
                    marks = startmarks(shape);
                    return shape;
                },
                style);
            EXPECT_EQ(marks, static_cast<long>(walked(node).sites.size()));
            for (char &c : s)
                if (c == '\n') c = '/';
            return s.substr(0, 24) + "|" + s.substr(s.size() - 24);
        };
        EXPECT_EQ(shown(implies, con::asciistyle), "0 < 1 => /      1 < 2 =>|                   10001");
        EXPECT_EQ(shown(implies, con::setstyle), "{{{}{}{{}0}\\|{<{}}\\|{}{{|}}}}}}}}}}}}}}}}}}}}}}}}");
        EXPECT_EQ(shown(nots, con::asciistyle), "not /not /not /not /not |ot not not not not 0 < 1");
        EXPECT_EQ(shown(alls, con::asciistyle), "forallx : NAT @/      fo|                       1");
        EXPECT_EQ(shown(terms, con::asciistyle), "a + /(a + / (a + /  (a +|))))))))))))))))))))))))");
        EXPECT_EQ(shown(powers, con::asciistyle), "power/power/power/power/|rpowerpowerpowerpowerNAT");
        EXPECT_EQ(shown(sets, con::setstyle), "{{{}{{{}{{{}{{{}{{{}{{{}|{}}}{}}}{}}}{}}}{}}}{}}}");
        EXPECT_EQ(shown(selections, con::asciistyle), "a '.s '.s '.s '.s '.s '.|'.s '.s '.s '.s '.s < /0");
    });
}

// With the debugging letter z each item traces its letter: "P" a
// predicate, "X" a schema text, "Ds" a declaration list's node, "D" a
// declaration, "N" a name's site, "T" a term or an operand tuple, "Ts" a
// term list's node, "No" an operator word, "Tn" the end of its operands,
// "B" a tuple selection's index, "Rs" a renaming list's node.
TEST(Predicates, TracesOfTheLetterZ) {
    auto o = testsupport::inchild([] {
        builder b;
        startparsedheap(b);
        celltype pred = predof("∀ x, y : T | x < y ⦁ s.1 ∈ S [y / x]", b);
        dzopt = 1;
        pppred(pred, FALSE);
        fflush(stderr);
    });
    EXPECT_EQ(o.exitstatus, 0);
    // The quantifier and its schema text; the declarations, built from the
    // last to the first: the list's end, y with its name and type, its
    // node, x and its name, its node; the relation, its operand tuple, x,
    // the operator, y, the end of the operands; the membership, s.1, s, the
    // index, the renaming, S, the list node, the renaming and its
    // declaration, the list's end.
    EXPECT_EQ(o.err, "PXDsDNTDsDNDsPTTNoTTnPTTBTTRsRDRs");
}

}  // namespace
