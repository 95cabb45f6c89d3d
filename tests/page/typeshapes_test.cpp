// Types, signatures and constraints as shapes: brackets by precedence, the
// Greek names of type variables and the sigma names of signature variables
// in the order first printed (kept across a heap image), resolved variables
// shown by their bindings, constraints one a line without marks, and the
// type and trace paragraphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include "files.h"
#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

std::string plain(celltype shape) { return shown(shape, con::asciistyle); }
std::string typed(celltype type, ordtype style = con::asciistyle) {
    return built([&] { return pptype(type); }, style);
}
std::string signature(celltype sig) {
    return built([&] { return mkblockshape(ppsig(sig)); }, con::asciistyle);
}
listtype types(std::initializer_list<celltype> l) {
    listtype out = nil;
    for (auto it = std::rbegin(l); it != std::rend(l); ++it) out = mkconslist(*it, out);
    return out;
}

struct givens {
    celltype X, Y;
    explicit givens(builder &b) {
        celltype x = b.generic(U"X"), y = b.generic(U"Y");
        b.givdef({x, y});
        X = mkgiventype(x);
        Y = mkgiventype(y);
    }
};

TEST(TypeShapes, BracketsByPrecedence) {
    inpage([](builder &b) {
        givens g(b);
        const struct {
            celltype type;
            const char *plain;
        } rows[] = {
            {mkpstype(mkpstype(g.X)), "<2119> <2119> X"},
            {mkpstype(mkprodtype(types({g.X, g.Y}))), "<2119> (X <D7> Y)"},
            {mkprodtype(types({mkprodtype(types({g.X, g.Y})), g.X})), "(X <D7> Y) <D7> X"},
            {mkschematype(mkschemasig(nil)), "[]"},
            {mkwildtype(), "_type"},
        };
        for (const auto &r : rows) EXPECT_EQ(typed(r.type), r.plain);
        // Each type one item in troff.
        EXPECT_EQ(typed(mkpstype(g.X), con::setstyle), "{<2119>\\^{{}X}}");
    });
}

// A generic operator: infix X ⇸ Y (precedence 5, right-associative) or
// prefix seq X.
celltype genericop(const char32_t *name, const char32_t *word, bool infix) {
    celltype w = builder::word(word), rand = mknatbox(NORMRAND);
    celltype temp = infix ? zsupport::list({mkpair(rand, w), mkpair(rand, bottom)})
                          : zsupport::list({mkpair(bottom, w), mkpair(rand, bottom)});
    celltype dec = mkvardec(builder::name(name), FALSEBOOLE, mktyte(bottom));
    setvardecfix(dec, mkfix(GENCAT, infix ? 5 : 0, FALSEBOOLE, temp));
    return dec;
}

// The reader lets the operand of a prefix operator take in whatever
// follows (ℙ X × Y is ℙ (X × Y)): a type written with one is in brackets
// wherever anything follows it, so that the text reads back as the type.
TEST(TypeShapes, PrefixOperatorsBracketedWhereAnythingFollows) {
    inpage([](builder &b) {
        givens g(b);
        celltype pfun = genericop(U" _ \u21F8 _ ", U"\u21F8", true), seq = genericop(U"seq _ ", U"seq", false);
        auto pX = [&] { return mkpstype(g.X); };
        auto pfunof = [&](celltype a, celltype c) {
            celltype params = zsupport::list({mkpair(bottom, a), mkpair(bottom, c)});
            return mkabbrtype(pfun, params);
        };
        celltype seqX = mkabbrtype(seq, zsupport::list({mkpair(bottom, g.X)}));
        celltype tyte = mktyte(bottom);
        settytetype(tyte, mkprodtype(types({pX(), g.X})));
        celltype x = mkvardec(builder::name(U"x"), FALSEBOOLE, tyte);
        const struct {
            celltype type;
            const char *plain;
        } rows[] = {
            {mkprodtype(types({pX(), pX()})), "(<2119> X) <D7> <2119> X"},
            {mkprodtype(types({pX(), g.Y})), "(<2119> X) <D7> Y"},
            {mkprodtype(types({g.X, pX(), g.Y})), "X <D7> (<2119> X) <D7> Y"},
            {mkpstype(mkprodtype(types({pX(), g.Y}))), "<2119> ((<2119> X) <D7> Y)"},
            {pfunof(pX(), g.Y), "(<2119> X) <21F8> Y"},
            {pfunof(g.Y, pX()), "Y <21F8> <2119> X"},
            {mkabbrtype(seq, zsupport::list({mkpair(bottom, pX())})), "seq <2119> X"},
            {mkprodtype(types({seqX, g.Y})), "(seq X) <D7> Y"},
            {mkschematype(mkschemasig(types({x}))), "[x : (<2119> X) <D7> X]"},
        };
        for (const auto &r : rows) EXPECT_EQ(typed(r.type), r.plain);
        EXPECT_EQ(typed(mkprodtype(types({pX(), pX()})), con::setstyle),
                  "{({<2119>\\^{{}X}})\\|<D7>\\|{<2119>\\^{{}X}}}");
    });
}

TEST(TypeShapes, VariablesNamedInTheOrderFirstPrinted) {
    EXPECT_EQ(greekname(1), "\\(*a");
    EXPECT_EQ(greekname(2), "\\(*b");
    EXPECT_EQ(greekname(22), "\\(*z");
    EXPECT_EQ(greekname(23), "\\(*a\\(*b");
    EXPECT_EQ(greekname(24), "\\(*b\\(*b");
    inpage([](builder &b) {
        puttyperoots(INIT);
        givens g(b);
        celltype a = mkvartype(), c = mkvartype();
        // One name for a variable printed twice; the next gets the next.
        EXPECT_EQ(typed(mkprodtype(types({a, a, c}))), "\\(*a <D7> \\(*a <D7> \\(*b");
        EXPECT_EQ(typed(c), "\\(*b");
        // A resolved variable shows its binding and takes no name.
        celltype bound = mkvartype();
        setvartypetype(bound, g.X);
        EXPECT_EQ(typed(mkpstype(bound)), "<2119> X");
        EXPECT_EQ(greekposition(vartype_id(bound)), 0u);
        EXPECT_EQ(typed(mkvartype()), "\\(*c");
        // The 24th variable printed.
        for (int i = 4; i < 24; i++) typed(mkvartype());
        EXPECT_EQ(typed(mkvartype()), "\\(*b\\(*b");
    });
}

TEST(TypeShapes, Signatures) {
    inpage([](builder &b) {
        puttyperoots(INIT);
        givens g(b);
        celltype s1 = mkvarsig(), s2 = mkvarsig(), s3 = mkvarsig();
        // A right operand of a union bracketed, a left one not.
        EXPECT_EQ(signature(mkmergesig(s1, mkmergesig(s2, s3))), "\\(*s1 <222A> (\\(*s2 <222A> \\(*s3)");
        EXPECT_EQ(signature(mkmergesig(mkmergesig(s1, s2), s3)), "\\(*s1 <222A> \\(*s2 <222A> \\(*s3");
        EXPECT_EQ(signature(mkoversig(s3, mkmergesig(s1, s2))), "\\(*s3 oplus \\(*s1 <222A> \\(*s2");
        celltype x = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", b.ref(b.nat));
        // One declaration a line at the margin of the type.
        EXPECT_EQ(typed(mkschematype(mkschemasig(types({x, y})))), "[x : <1D538>; \n y : <1D538>]");
    });
}

TEST(TypeShapes, Constraints) {
    inpage([](builder &b) {
        givens g(b);
        celltype zed = mktermzed(bottom, b.num(1));
        celltype unify = mkunifyconstraint(zed, mksym("a"), g.X, mksym("b"), mkpstype(g.Y), mksym("w"), bottom);
        celltype list = types({unify, mkcompatconstraint(zed, types({mkschemasig(nil), mkvarsig()})),
                               mkthetaconstraint(zed, mkschemasig(nil)), mktuselconstraint(zed)});
        puttyperoots(INIT);
        EXPECT_EQ(built([&] { return ppconstraints(list); }, con::setstyle),
                  "X\\|=\\|<2119>\\^Y\ncompatible [\\(*s1] []\ntheta []\ntusel... (details omitted)");
        // The texts of the constraints shown without details, in the order
        // of their kinds.
        const char *omitted[] = {"tusel", "sel",  "lambda", "gen",     "rel",     "app",      "decor",  "log",
                                 "frc",   "bind", "srenm",  "pre",     "post",    "pipe",     "proj",   "zov",
                                 "qnt",   "undecor", "jokterm", "jokterms", "jokdec", "jokpred", "jokdecls", "joksch"};
        size_t i = 0;
        for (unsigned k = con::tuselconstraint; k <= con::jokschconstraint; k++) {
            if (k == con::refconstraint || k == con::hideconstraint || k == con::schtermconstraint ||
                k == con::decjoktermconstraint)
                continue;
            celltype c = mkcell(k);
            setconstraintzed(c, zed);
            EXPECT_EQ(plain(ppconstraint(c)), std::string(omitted[i]) + "... (details omitted)") << k;
            i++;
        }
        EXPECT_EQ(i, 24u);
    });
}

}  // namespace

namespace {

void imageroots(rootops op) {
    p_bottom(op);
    rootop(op, &nil);
    puttyperoots(op);
}

}  // namespace

// The names given before a heap image is kept are the names after it is
// loaded, and the next variable is named after them.
TEST(TypeShapes, NamesSurviveAHeapImage) {
    std::string path = testsupport::scratchdir() + "/names.k";
    nattype ids[2] = {0, 0};
    auto kept = testsupport::inchild([&] {
        zsupport::startzheap();
        puttyperoots(INIT);
        celltype a = mkvartype(), c = mkvartype();
        extendgreekenv(c);
        extendgreekenv(a);
        extendsigmaenv(mkvarsig());
        printf("%u %u\n", vartype_id(c), vartype_id(a));
        fflush(stdout);
        if (cumout(path.c_str(), 50, [] { imageroots(STASH); }, nullptr, [] { imageroots(GC); }) != CUMWRITTEN)
            _exit(3);
    });
    ASSERT_EQ(kept.exitstatus, 0) << kept.err;
    ASSERT_EQ(sscanf(kept.out.c_str(), "%u %u", &ids[0], &ids[1]), 2);
    testsupport::expectinchild([&] {
        ASSERT_EQ(cumin(path.c_str(), 50, [] { imageroots(GRAB); }, nullptr), CUMREAD);
        EXPECT_EQ(greekposition(ids[0]), 1u);
        EXPECT_EQ(greekposition(ids[1]), 2u);
        EXPECT_EQ(extendgreekenv(mkvartype()), 3u);
        EXPECT_EQ(extendsigmaenv(mkvarsig()), 2u);
    });
}

// A type paragraph with its constraints one a line; a trace paragraph, the
// name and its type, typeset without the paragraph set-up, the line length
// given back.
TEST(TypeShapes, TypeAndTraceParagraphs) {
    inpage([](builder &b) {
        puttyperoots(INIT);
        givens g(b);
        celltype typ = mktypdef(mkpstype(g.X));
        EXPECT_EQ(built([&] { return ppdef(typ); }, con::asciistyle), "<2119> X\n");
        settypdefconstraints(typ, types({mkthetaconstraint(mktermzed(bottom, b.num(1)), mkvarsig())}));
        EXPECT_EQ(built([&] { return ppdef(typ); }, con::setstyle), "<E039>\n{<2119>\\^{{}X}}\ntheta [\\(*s1]\n<E03A>\n");
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype trace = mktracedef(x, mkpstype(g.Y));
        maxlinelength = 50;
        EXPECT_EQ(taken(sput(putdef, trace, con::asciistyle)), "x : <2119> Y\n");
        EXPECT_EQ(taken(sput(putdef, trace, con::setstyle)), "<E039>\n{x\\|:\\|{<2119>\\^{{}Y}}}\n<E03A>\n");
        EXPECT_EQ(maxlinelength, 50);
    });
}
