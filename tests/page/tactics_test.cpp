// Tactics in the plain style: operands bracketed by the tactic table,
// the internal forms the interpreter builds, argument forms, bindings and
// patterns, the selection lists and quoted texts of scripts, and the one
// line of the tactic log.
#include <gtest/gtest.h>

#include <regex>

#include "pagesession.h"
#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

celltype jok(const char32_t *name) { return mkjoktac(builder::name(name)); }
celltype seq(celltype a, celltype b) { return mkseqtac(a, b); }
celltype alt(celltype a, celltype b) { return mkalttac(a, b); }
listtype tacs(std::initializer_list<celltype> ts) { return zsupport::list(std::vector<celltype>(ts)); }

std::string plain(celltype tac) {
    return built([&] { return pptactic(tac); }, con::asciistyle);
}

// Heap addresses after " @ " shown as "@ X".
std::string masked(const std::string &text) { return std::regex_replace(text, std::regex("@ [0-9a-f]+"), "@ X"); }

TEST(Tactics, OperandsBracketedByTheTable) {
    inpage([](builder &) {
        celltype a = jok(U"a"), b = jok(U"b"), c = jok(U"c");
        struct row {
            celltype tac;
            const char *text;
        } rows[] = {
            // A sequence groups to the left, an alternation to the right.
            {seq(seq(a, b), c), "a ; b ; c"},
            {seq(a, seq(b, c)), "a ; (b ; c)"},
            {alt(alt(a, b), c), "(a <2228> b) <2228> c"},
            {alt(a, alt(b, c)), "a <2228> b <2228> c"},
            // An application binds tighter than a sequence.
            {mkapptac(seq(a, b), c), "(a ; b) c"},
            {seq(mkapptac(a, b), c), "a b ; c"},
            {mkapptac(a, bottom), "a"},
            {mkcurtailtac(seq(a, b)), "!(a ; b)"},
            {mkcurtailtac(a), "!a"},
            // A deferred tactic has its inner tactic's precedence but is
            // no operator: bracketed on either side of a sequence.
            {seq(mkdefertac(seq(a, b), nil), c), "(a ; b) ; c"},
            {seq(a, mkdefertac(b, nil)), "a ; b"},
            {mkpartac(tacs({a})), "(a)"},
            {mkpartac(nil), "()"},
            {mkpartac(tacs({a, b})), "(a || b)"},
            {mkscromptac(tacs({a, b, c})), "(a !! b !! c)"},
            {mklisttac(a, mkskiptac()), "(a : skip)"},
            {mkpamtac(tacs({a, b})), "(pam [a, b])"},
            {mkresumetac(a, bottom, bottom), "resume a"},
            {mkmatchtac(a, nil), "match a\n:: ."},
            {mknattac(12), "12"},
            {mkstrtac(mkwsym(str2zchars("a\"b"))), "\"a\\\"b\""},
        };
        for (const row &r : rows) EXPECT_EQ(plain(r.tac), r.text);
    });
}

TEST(Tactics, TableOfPrecedences) {
    inpage([](builder &) {
        celltype a = jok(U"a");
        EXPECT_EQ(tacprec(seq(a, a)), 20u);
        EXPECT_EQ(tacassoc(alt(a, a)), RightAssoc);
        EXPECT_EQ(tacfixity(mkcurtailtac(a)), PreFix);
        celltype deferred = mkdefertac(mkapptac(a, a), nil);
        EXPECT_EQ(tacprec(deferred), 40u);
        EXPECT_EQ(tacassoc(deferred), LeftAssoc);
        EXPECT_EQ(tacfixity(deferred), NoFix);
    });
    // A cell that is no tactic ends the run with the operation's name.
    testsupport::Outcome o = testsupport::inchild([] {
        zsupport::builder b;
        startpageheap(b);
        tacprec(mkconsequenttaf(1));
    });
    EXPECT_NE(o.exitstatus, 0);
    EXPECT_NE(o.err.find("tacprec"), std::string::npos) << o.err;
}

TEST(Tactics, BoundJokersShowWhatTheyAreBoundTo) {
    inpage([](builder &b) {
        celltype dec = b.var(U"x", b.ref(b.nat));
        celltype bound = mkjoktac(builder::name(U"e"));
        setjoktacdec(bound, dec);
        char hex[32];
        snprintf(hex, sizeof hex, "e @ %lx", static_cast<unsigned long>(dec));
        EXPECT_EQ(plain(bound), hex);
        celltype ref = mkreftac(builder::name(U"r"));
        EXPECT_EQ(plain(ref), "r");
    });
}

TEST(Tactics, ArgumentFormsBindingsAndPatterns) {
    inpage([](builder &b) {
        EXPECT_EQ(built([] { return pptaf(mkconsequenttaf(-2)); }, con::asciistyle), "consequent -2");
        // The string's quoted text begins with a blank; quotes inside are
        // escaped so that it reads back.
        EXPECT_EQ(built([] { return pptaf(mkstringtaf(mksym("say \"hi\""))); }, con::asciistyle),
                  " \"say \\\"hi\\\"\"");
        EXPECT_EQ(built([] { return pptaf(mkparseexprtaf(mkwsym(str2zchars("x\\y")))); }, con::asciistyle),
                  "parseexpr \"x\\\\y\"");
        celltype dec = b.var(U"t", b.ref(b.nat));
        celltype j = mktermjok(dec);
        EXPECT_EQ(built([&] { return pptab(mktab(j, mkconsequenttaf(1))); }, con::asciistyle),
                  "expr t == consequent 1");
        celltype let = mklettac(tacs({mktab(j, mkconsequenttaf(1)), mktab(j, mkantecedenttaf(2))}), jok(U"a"));
        // The separator's half-em space and the break's blank.
        EXPECT_EQ(plain(let), "let expr t == consequent 1,  expr t == antecedent 2 @ a");
        // Two alternatives: a forced break between them, so that the
        // pattern's breaks all break; the match ends with ":: .".
        celltype x = b.ref(dec), y = b.num(1);
        celltype pat = mktermpat(tacs({j}), mkskiptac(), tacs({x, y}));
        EXPECT_EQ(plain(mkmatchtac(jok(U"e"), tacs({pat}))), "match e\n:: expr t\n       | t @\n       | 1 @ skip\n:: .");
    });
}

TEST(Tactics, SelectionsLastFirstEachOneLessThanItsSite) {
    inpage([](builder &b) {
        celltype def = b.thm({}, {}, {}, {b.rel(b.lt, b.num(1), b.num(2))});
        celltype five = mkdefzed(mkthmdef(nil, nil, mkhyp(nil, nil), nil)), nine = mkdefzed(def);
        setthmdefsite(zed_def(five), 5);
        setthmdefsite(def, 9);
        EXPECT_EQ(built([&] { return mkblockshape(ppzeds(tacs({five, nine}))); }, con::asciistyle), " 8 4");
        celltype sym = mksymzed(def, mksym("a\"b"));
        EXPECT_EQ(built([&] { return mkblockshape(ppzeds(tacs({sym, five}))); }, con::asciistyle), " 4 \"a\\\"b\"");
        EXPECT_EQ(built([&] { return mkblockshape(ppzeds(bottom)); }, con::asciistyle), "");
    });
}

TEST(Tactics, GoalListingBindingsBeforeEachGoal) {
    inpage([](builder &b) {
        celltype g1 = b.thm({}, {}, {}, {b.rel(b.lt, b.num(1), b.num(2))});
        celltype g2 = b.thm({}, {}, {}, {b.rel(b.lt, b.num(3), b.num(4))});
        celltype x = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", b.ref(b.nat));
        listtype z1 = tacs({mkpair(x, mkdefzed(g1))});
        listtype s1 = tacs({mkpair(y, mkconsequenttaf(1))});
        celltype goals = mkgoalstac(tacs({g1, g2}), tacs({z1, nil}), tacs({s1, nil}));
        std::string text = masked(plain(goals));
        EXPECT_EQ(text, "x @ X == 0 defzed\ny @ X == consequent 1\n<E03C>\n <22A2>?  1 < 2\n<E03D>\n"
                        "<E03C>\n <22A2>?  3 < 4\n<E03D>\n");
    });
}

TEST(Tactics, LogLineIsPlainWhateverTheStyle) {
    inpage([](builder &) {
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        outputstyle = con::setstyle;
        puttactic(&c, seq(jok(U"a"), mkskiptac()));
        EXPECT_EQ(std::string(c.outlp->u.s.str), "a ; skip\n");
        EXPECT_EQ(outputstyle, con::setstyle);
        endwritetostr(c.outlp);
    });
}

}  // namespace
