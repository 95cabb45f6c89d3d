// The leaves of the syntax: decorations, string literals in the plain and
// the troff styles, name lists with their list nodes, generic parameters
// and constraints, jokers, operator names with their argument places, and
// the traces of the debugging letter z.
#include <gtest/gtest.h>

#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;
using zsupport::list;

namespace {

celltype decors(std::initializer_list<nattype> subscripts) {
    std::vector<celltype> v;
    for (nattype n : subscripts) v.push_back(mknatdecor(n));
    return list(v);
}

celltype named(const char32_t *text, celltype ds = 0) { return builder::name(text, ds); }

std::string namein(celltype nm, ordtype style) {
    return built([&] { return ppname(nm); }, style);
}

TEST(Leaves, Decorations) {
    inpage([](builder &) {
        celltype x00 = named(U"x", decors({0, 0}));
        // Nested subscripts when typeset, the mark-up a user types otherwise.
        EXPECT_EQ(namein(x00, con::setstyle), "x\\d0\\d0\\u\\u");
        EXPECT_EQ(namein(x00, con::asciistyle), "x^0^0");
        celltype mixed = named(U"y", list({mknextdecor(), mknatdecor(1), mknatdecor(12), mkoutdecor()}));
        EXPECT_EQ(namein(mixed, con::setstyle), "y'\\d1\\d12\\u\\u!");
        EXPECT_EQ(namein(mixed, con::asciistyle), "y'^1^12!");
        const char *saved = markup;
        markup = "latex";
        EXPECT_EQ(namein(mixed, con::asciistyle), "y'_1_{12}!");
        EXPECT_EQ(namein(mixed, con::setstyle), "y'\\d1\\d{12}\\u\\u!");
        markup = saved;
        // The decorations of a name as one text, in the style asked.
        EXPECT_EQ(taken(sputdecors(decors({0, 0}), con::asciistyle)), "^0^0");
        EXPECT_EQ(taken(sputdecors(decors({0, 0}), con::setstyle)), "\\d0\\d0\\u\\u");
    });
}

TEST(Leaves, StringLiterals) {
    inpage([](builder &) {
        const char bytes[] = {'a', '"', 'b', '\\', 'c', '\xff', '.', '\'', '\n', '\t', '\b', '\r', '\f', 0, 'z'};
        const size_t n = sizeof bytes;
        EXPECT_EQ(taken(sputstr(bytes, n)), "\"a\\\"b\\\\c\\377.'\\n\\t\\b\\r\\f\\000z\"");
        // troff never sees \" (its comment escape) nor a bare backslash.
        EXPECT_EQ(strliteral(bytes, n, TRUE),
                  "\\(dqa\\e\\(dqb\\e\\ec\\e377\\&.\\&'\\en\\et\\eb\\er\\ef\\e000z\\(dq");
        EXPECT_EQ(denotation(255), "\\377");
        EXPECT_EQ(denotation(31), "\\037");
        EXPECT_EQ(denotation('~'), "~");
        EXPECT_EQ(troffescape(".so x'\\", 7), "\\&.so x\\&'\\e");
        // A literal is one site: an empty item, then the text it measures.
        std::u32string text = U"q\"\\\u00ff\u0100";
        celltype str = mkwsymstr(mkwsym(reinterpret_cast<const zchartype *>(text.c_str())));
        EXPECT_EQ(built([&] { return mkblockshape(ppstr(str)); }, con::setstyle), "{}\\(dqq\\e\\(dq\\e\\e\\e377\\e000\\(dq");
        EXPECT_EQ(built([&] { return mkblockshape(ppstr(str)); }, con::asciistyle), "\"q\\\"\\\\\\377\\000\"");
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        outputstyle = con::setstyle;
        putstr(&c, "\"", 1);
        EXPECT_STREQ(c.outlp->u.s.str, "\\(dq\\e\\(dq\\(dq");
        endwritetostr(c.outlp);
    });
}

TEST(Leaves, NameListsGenericsAndJokers) {
    inpage([](builder &b) {
        celltype x = named(U"x"), y = named(U"y");
        celltype names = mkconsnames(x, mkconsnames(y, mknilnames()));
        // Three list nodes and two names: five items.
        EXPECT_EQ(built([&] { return mkblockshape(ppnames(names)); }, con::setstyle), "{}{x},\\|{}{y}{}");
        EXPECT_EQ(built([&] { return mkblockshape(ppnames(names)); }, con::asciistyle), "x, y");
        EXPECT_EQ(built([&] { return mkblockshape(ppnames(mkwildnames())); }, con::asciistyle), "_names");

        celltype X = b.generic(U"X"), Y = b.generic(U"Y"), C = b.generic(U"C");
        auto gens = [&] { return ppgens(list({X, Y}), list({C}), TRUE); };
        EXPECT_EQ(built(gens, con::asciistyle), "[X, Y dagger C]");
        EXPECT_EQ(built(gens, con::setstyle), "[{X}{},\\|{Y}{}\\|\\(dg\\^{C}{}]");
        EXPECT_EQ(built([&] { return ppgens(list({X}), nil, FALSE); }, con::asciistyle), "[X]");

        celltype e1 = b.generic(U"e1"), e2 = b.generic(U"e2"), p = b.generic(U"p"), q = b.generic(U"q");
        celltype joks = list({mktermjok(e1), mktermjok(e2), mkpredjok(p), mktermjok(q)});
        EXPECT_EQ(built([&] { return ppjoks(joks); }, con::asciistyle), "expr e1, e2; pred p; expr q");
    });
}

// A vardec with an operator template over the given words and places.
celltype operatordec(builder &b, const char32_t *name, unsigned cat, std::vector<std::pair<bool, const char32_t *>> temp,
                     std::vector<celltype> gens = {}) {
    std::vector<celltype> entries;
    for (auto &[place, word] : temp)
        entries.push_back(mkpair(place ? mknatbox(NORMRAND) : bottom, word ? builder::word(word) : bottom));
    celltype fix = mkfix(static_cast<ordtype>(cat), 10, TRUEBOOLE, list(entries));
    celltype tyte = mktyte(bottom);
    settytetype(tyte, b.given());
    celltype d = mkvardec(builder::name(name), FALSEBOOLE, tyte);
    setvardecfix(d, fix);
    setvardecgens(d, list(gens));
    return d;
}

TEST(Leaves, OperatorNames) {
    inpage([](builder &b) {
        celltype X = b.generic(U"X"), Y = b.generic(U"Y");
        celltype rel = operatordec(b, U" _ rel _ ", GENCAT, {{true, U"rel"}, {true, nullptr}}, {X, Y});
        celltype def = mkaxidef(con::omitbox, list({X, Y}), nil, builder::text({rel}, bottom));
        setvardecdef(rel, def);
        // The declaring occurrence fills the places with the parameters.
        EXPECT_EQ(built([&] { return ppdecname(rel); }, con::asciistyle), "X rel Y");
        EXPECT_EQ(built([&] { return ppdecname(rel); }, con::setstyle), "{{X}{}\\^rel\\^{Y}{}}");
        EXPECT_EQ(built([&] { return mkblockshape(pprefnameparens(rel, 0)); }, con::asciistyle), "(_ rel _)");
        // A generic function whose paragraph has no parameters shows them after it.
        celltype plus = operatordec(b, U" _ plus _ ", FUNCAT, {{true, U"plus"}, {true, nullptr}}, {X});
        EXPECT_EQ(built([&] { return ppdecname(plus); }, con::asciistyle), "_ plus _ [X]");
        celltype lt = operatordec(b, U" _ lt _ ", RELCAT, {{true, U"lt"}, {true, nullptr}});
        EXPECT_EQ(built([&] { return ppdecname(lt); }, con::setstyle), "{_\\|lt\\|_}");
        // A prefix operator and a sequence place.
        celltype neg = operatordec(b, U" neg _ ", FUNCAT, {{false, U"neg"}, {true, nullptr}});
        EXPECT_EQ(built([&] { return mkblockshape(pprefname(neg, 3)); }, con::setstyle), "{}neg\\^_");
        std::vector<celltype> pieces;
        for (listtype l = nameshapes(builder::name(U" ,, to _ ")); l != nil; l = conslist_tail(l))
            pieces.push_back(conslist_head(l));
        EXPECT_EQ(pieces, (std::vector<celltype>{text2shape("to")}));
        // A plain name: declaring with its generics, referenced, bare.
        celltype f = b.var(U"f", b.ref(b.nat));
        setvardecgens(f, list({X}));
        EXPECT_EQ(built([&] { return ppdecname(f); }, con::setstyle), "{f}\\^[{X}{}]");
        EXPECT_EQ(built([&] { return mkblockshape(pprefname(f, 2)); }, con::setstyle), "{}f");
        EXPECT_EQ(built([&] { return pppodname(f); }, con::setstyle), "f");
        EXPECT_EQ(taken(sputdecname(f, con::asciistyle, FALSE)), "f");
    });
}

TEST(Leaves, Renamings) {
    inpage([](builder &b) {
        celltype x = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", b.ref(b.nat));
        celltype X = b.generic(U"X");
        // The new name over the old: a declaration, a generic parameter, or
        // a name that no declaration stands for.
        celltype renm = mkrenm(y, builder::name(U"x"));
        EXPECT_EQ(built([&] { return pprenm(renm); }, con::setstyle), "{y}{}\\,/\\,{x}");
        setrenmdec(renm, X);
        EXPECT_EQ(built([&] { return pprenm(renm); }, con::setstyle), "{y}{}\\,/\\,{X}");
        setrenmdec(renm, x);
        setrenmsite(renm, 4);
        EXPECT_EQ(built([&] { return pprenm(renm); }, con::setstyle), "{y}{}\\,/\\,{}x");
        EXPECT_EQ(built([&] { return pprenm(renm); }, con::asciistyle), "y/x");
    });
}

TEST(Leaves, TracesOfTheLetterZ) {
    auto o = testsupport::inchild([] {
        zsupport::startzheap();
        shapesroots(INIT);
        initfmtroots();
        startmaps();
        dzopt = 1;
        celltype names = mkconsnames(builder::name(U"x"), mkconsnames(builder::name(U"y"), mknilnames()));
        ppnames(names);
        fputs("|", stderr);
        ppgen(mkgendec(builder::name(U"X")));
        fputs("|", stderr);
        celltype tyte = mktyte(bottom);
        celltype d = mkvardec(builder::name(U"d"), FALSEBOOLE, tyte);
        ppdecname(d);
        fputs("|", stderr);
        pprenm(mkrenm(d, builder::name(U"e")));
        fputs("|", stderr);
        pprefname(d, 2);
        fflush(stderr);
    });
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.err, "NsNNsNNs|G|D|RD|N");
}

}  // namespace
