// Precedence and brackets, operator applications and references, the
// marks of a numbered paragraph in step with its sites, and the entry
// points: what they give back after nested calls and how long lines are.
#include <gtest/gtest.h>

#include <regex>

#include "univ.h"
#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;
using zsupport::list;

namespace {

TEST(Precedence, TheBracketingRule) {
    inpage([](builder &) {
        const prectype top = prectop(-66);
        struct {
            Boolean leftrand;
            prectype outp;
            assoctype outa;
            fixitytype outf;
            prectype inp;
            assoctype ina;
            fixitytype inf;
            bool brackets;
        } cases[] = {
            {TRUE, 30, LeftAssoc, InFix, 40, NonAssoc, InFix, false},     // the inner binds tighter
            {TRUE, 40, LeftAssoc, InFix, 30, LeftAssoc, InFix, true},     // looser
            {TRUE, 40, LeftAssoc, InFix, 40, NonAssoc, PostFix, false},   // postfix on the left
            {FALSE, 40, LeftAssoc, InFix, 40, NonAssoc, PostFix, true},
            {FALSE, 40, LeftAssoc, InFix, 35, RightAssoc, PreFix, false}, // prefix on the right
            {TRUE, 40, LeftAssoc, InFix, 35, RightAssoc, PreFix, true},
            {TRUE, 40, LeftAssoc, InFix, 40, LeftAssoc, InFix, false},    // a - b - c
            {FALSE, 40, LeftAssoc, InFix, 40, LeftAssoc, InFix, true},    // a - (b - c)
            {FALSE, 40, RightAssoc, InFix, 40, RightAssoc, InFix, false}, // p => q => r
            {TRUE, 40, RightAssoc, InFix, 40, RightAssoc, InFix, true},
            {TRUE, 40, LeftAssoc, NoFix, 40, LeftAssoc, InFix, true},     // both must be infix
            {TRUE, prectop(-91), LeftAssoc, InFix, top, LeftAssoc, NoFix, false},   // f x
            {FALSE, prectop(-91), LeftAssoc, InFix, prectop(-91), LeftAssoc, InFix, true},   // f (g x)
        };
        for (auto &c : cases) {
            listtype l = parens(c.leftrand, c.outp, c.outa, c.outf, c.inp, c.ina, c.inf, texttoshape("x"));
            EXPECT_EQ(length(l), c.brackets ? 3u : 1u) << c.outp << " " << c.inp << " " << c.leftrand;
        }
        listtype two = list({texttoshape("a"), texttoshape("b")});
        EXPECT_EQ(parenslist(TRUE, 40, LeftAssoc, 40, LeftAssoc, two), two);
        EXPECT_EQ(length(parenslist(FALSE, 40, LeftAssoc, 40, LeftAssoc, two)), 4u);
        EXPECT_EQ(length(parenslist(TRUE, 40, RightAssoc, 40, RightAssoc, two)), 4u);
        EXPECT_EQ(length(parenslist(TRUE, 40, RightAssoc, 30, RightAssoc, two)), 4u);
    });
}

TEST(Precedence, OfTermsAndPredicates) {
    inpage([](builder &b) {
        std::vector<celltype> v = b.vars({U"a", U"c"}, b.ref(b.nat));
        b.enter(v);
        celltype sum = b.app(b.plus, b.ref(U"a"), b.ref(U"c"));
        EXPECT_EQ(termprec(sum), 103u);   // + is declared at 3, left-associative
        EXPECT_EQ(termassoc(sum), LeftAssoc);
        EXPECT_EQ(termfixity(sum), InFix);
        // An application that is not an operator's binds tightest but one.
        celltype juxt = mkappterm(b.ref(U"a"), b.ref(U"c"), bottom);
        EXPECT_EQ(termprec(juxt), prectop(-91));
        EXPECT_EQ(termfixity(juxt), InFix);
        EXPECT_EQ(termprec(b.ref(U"a")), prectop(-66));
        EXPECT_EQ(termprec(mknumbterm(mkunivnumb(uurat(3, 2)))), 140u);
        EXPECT_EQ(termprec(b.num(3)), prectop(-66));
        celltype lt = b.rel(b.lt, b.ref(U"a"), b.ref(U"c"));
        EXPECT_EQ(predprec(lt), 40u);
        EXPECT_EQ(predfixity(lt), InFix);
        EXPECT_EQ(predassoc(lt), NonAssoc);
        EXPECT_EQ(logprec(mkandlog(NLAND)), 7u);
        EXPECT_EQ(logprec(mkandlog(ANDAND)), 30u);
        EXPECT_EQ(predassoc(mklogpred(mkimplog(), lt, lt)), RightAssoc);
        EXPECT_EQ(predprec(mklogpred(mkifflog(), lt, lt)), 15u);
    });
}

TEST(Terms, OperatorsReferencesAndLiterals) {
    inpage([](builder &b) {
        std::vector<celltype> v = b.vars({U"a", U"b", U"c"}, b.ref(b.nat));
        b.enter(v);
        auto sum = [&](celltype x, celltype y) { return b.app(b.plus, x, y); };
        // The library's forwarding name renders through the typesetting.
        EXPECT_EQ(taken(sputterm(sum(sum(b.ref(U"a"), b.ref(U"b")), b.ref(U"c")), ASCIISTYLE)), "a + b + c");
        EXPECT_EQ(taken(sputterm(sum(b.ref(U"a"), sum(b.ref(U"b"), b.ref(U"c"))), ASCIISTYLE)), "a + (b + c)");
        EXPECT_EQ(taken(sputpred(b.rel(b.lt, sum(b.ref(U"a"), b.num(1)), b.ref(U"c")), ASCIISTYLE)), "a + 1 < c");
        EXPECT_EQ(taken(sputpred(mktruepred(), ASCIISTYLE)), "true");
        // An operator named as a term, an instantiation, a literal.
        EXPECT_EQ(taken(sputterm(b.ref(b.plus), ASCIISTYLE)), "(_ + _)");
        celltype X = b.generic(U"X");
        celltype f = b.var(U"f", b.ref(X));
        setvardecgens(f, list({X}));
        celltype fnat = b.ref(f, bottom, builder::terms({b.ref(b.nat)}));
        setrefterminst(fnat, TRUEBOOLE);
        EXPECT_EQ(taken(sputterm(fnat, ASCIISTYLE)), "f[NAT]");
        setrefterminst(fnat, FALSEBOOLE);
        EXPECT_EQ(taken(sputterm(fnat, ASCIISTYLE)), "f");
        EXPECT_EQ(taken(sputterm(mkstrterm(mkwsymstr(mkwsymstr("a\"b"))), ASCIISTYLE)), "\"a\\\"b\"");
        EXPECT_EQ(taken(sputterm(mknumbterm(mkunivnumb(uurat(3, 2))), ASCIISTYLE)), "3/2");
        // Membership: the element, then the set.
        celltype in = mkrelpred(b.ref(b.nat), b.ref(U"a"), bottom);
        EXPECT_EQ(taken(sputpred(in, ASCIISTYLE)), "a in NAT");
    });
}

// Counts the occurrences of a text.
size_t count(const std::string &s, const std::string &what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) n++;
    return n;
}

TEST(Terms, MarksFollowTheSites) {
    inpage([](builder &b) {
        std::vector<celltype> v = b.vars({U"a", U"b", U"c"}, b.ref(b.nat));
        b.enter(v);
        celltype small = b.rel(b.lt, b.ref(U"a"), b.ref(U"b"));
        celltype def = b.thm({}, {}, {}, {small});
        ptdef(def, b.doc);
        // The relation, its tuple, the first operand's node, a and its name,
        // the operator and its name, the second node, b and its name, the end.
        EXPECT_EQ(taken(sputpred(small, SETSTYLE)), "{{}{}{{}a}\\|{<{}}\\|{}{{}b}{}}");

        celltype sum = b.app(b.plus, b.app(b.plus, b.ref(U"a"), b.num(2)), b.ref(U"c"));
        celltype big = b.rel(b.lt, sum, b.ref(U"b"));
        celltype def2 = b.thm({}, {}, {}, {big});
        ptdef(def2, b.doc);
        std::string text = taken(sputpred(big, SETSTYLE));
        // One start mark per site from the predicate's to the paragraph's last.
        EXPECT_EQ(count(text, "{"), def_max(def2) - pred_site(big) + 1) << text;
        EXPECT_EQ(count(text, "}"), count(text, "{"));
    });
}

TEST(EntryPoints, RestoreWhatTheyChange) {
    inpage([](builder &b) {
        std::vector<celltype> v = b.vars({U"a", U"c"}, b.ref(b.nat));
        b.enter(v);
        // An operator whose word is decorated renders its decorations with a
        // nested sput call while its shape is built.
        celltype sum = b.app(b.plus, b.ref(U"a"), b.ref(U"c"));
        celltype op = appterm_fun(sum);
        celltype word, decors;
        namespelling(refterm_name(op), &word, &decors);
        setreftermname(op, mklitname(word, list({mknatdecor(1)})));
        troffconnection outer = {nullptr, nullptr, FALSE, nullptr, SCREEN};
        pptroff = &outer;
        outputstyle = con::setstyle;
        maxlinelength = 50;
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        putterm(&c, sum, con::asciistyle);
        EXPECT_STREQ(c.outlp->u.s.str, "a +^1 c");
        endwritetostr(c.outlp);
        EXPECT_EQ(pptroff, &outer);
        EXPECT_EQ(outputstyle, con::setstyle);
        EXPECT_EQ(maxlinelength, 50);
        EXPECT_EQ(taken(sputdecname(b.plus, con::asciistyle, TRUE)), "_ + _");
        EXPECT_EQ(indexing, FALSE);
        EXPECT_EQ(inscript, FALSE);
        EXPECT_EQ(taken(sputdecors(list({mknatdecor(1)}), con::asciistyle)), "^1");
        EXPECT_EQ(pptroff, &outer);
        EXPECT_EQ(maxlinelength, 50);
    });
}

TEST(EntryPoints, LongTerms) {
    inpage([](builder &b) {
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype t = b.ref(U"a");
        for (int i = 0; i < 30; i++) t = b.app(b.plus, t, b.ref(U"a"));
        maxlinelength = 20;
        // A line of 32767 in the plain style: one line.
        std::string plain = taken(sputterm(t, ASCIISTYLE));
        EXPECT_EQ(plain.find('\n'), std::string::npos);
        EXPECT_EQ(plain.size(), 31 * 1 + 30 * 3);
        // Typeset into a string sink: the line length stays, and blanks are
        // troff motions counted in characters.
        std::string set = taken(sputterm(t, SETSTYLE));
        EXPECT_NE(set.find('\n'), std::string::npos);
        EXPECT_TRUE(std::regex_search(set, std::regex("\n\\\\h'[0-9]+u'"))) << set;
        EXPECT_EQ(maxlinelength, 20);
    });
}

}  // namespace
