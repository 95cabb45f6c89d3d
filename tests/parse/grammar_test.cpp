// The grammar: the groupings that precedence gives (each phrase against the
// same phrase with its grouping written in parentheses), names, declarations
// and schema texts, the primaries, the error keys of the start tokens, the
// end of a phrase, the depth limit and the paragraph protocol.
#include <gtest/gtest.h>

#include "actions.h"
#include "fatal.h"
#include "phrases.h"

using namespace tarno;
using namespace parsetest;

namespace {

constexpr const char *NLC = "\u2028";

celltype nm(const char32_t *text) { return mklitname(yylookup(reinterpret_cast<const zchartype *>(text)), nil); }

bool has(const std::string &dump, const std::string &part) { return dump.find(part) != std::string::npos; }

// The templates the rows use: + an infix function, ⊆ an infix relation, ⟨
// ‖ ⟩ a nofix function with a middle word.
void operators() {
    infix(U"_ + _", 30);
    infix(U"_ ⊆ _", 0, TRUEBOOLE, RELCAT);
    infix(U"⟨ _ ‖ _ ⟩", 0);
}

struct grouping {
    nattype start;
    const char *text;
    const char *grouped;
};

TEST(Grammar, GroupingsByPrecedence) {
    constexpr nattype P = tok::PREDSTART, T = tok::TERMSTART;
    const std::vector<grouping> rows = {
        {P, "x ⇔ y ⇒ z ⇒ w", "x ⇔ (y ⇒ (z ⇒ w))"},
        {P, "x ∧ y ∨ z", "(x ∧ y) ∨ z"},
        {P, "x ∨ y ⊻ z", "(x ∨ y) ⊻ z"},
        {P, "∀ x : A ⦁ p ∧ q", "∀ x : A ⦁ (p ∧ q)"},
        {P, "λ x : A ⦁ f x ∧ p", "(λ x : A ⦁ f x) ∧ p"},
        {P, "λ x : A ⦁ f x ∈ S", "(λ x : A ⦁ f x) ∈ S"},
        {P, "λ x : A ⦁ f x ⊆ S", "(λ x : A ⦁ f x) ⊆ S"},
        {T, "λ x : A ⦁ f x + y", "λ x : A ⦁ (f x + y)"},
        {T, "λ x : A ⦁ f x ⨟ g", "λ x : A ⦁ (f x ⨟ g)"},
        {P, "¬ x ∧ y", "(¬ x) ∧ y"},
        {P, "¬ x ∈ y", "¬ (x ∈ y)"},
        {T, "pre x ⨡ y", "(pre x) ⨡ y"},
        {T, "pre x + y", "pre (x + y)"},
        {T, "f x [T]", "f (x [T])"},
        {T, "undecor ' x.n", "undecor ' (x.n)"},
        {T, "θ x.n", "(θ x).n"},
        {T, "f x y", "(f x) y"},
        {P, "if p then a else x ∈ S", "(if p then a else x) ∈ S"},
    };
    inparseheap([&] {
        operators();
        for (const grouping &r : rows) {
            parsed a = parse(r.start, r.text), b = parse(r.start, r.grouped);
            ASSERT_NE(a.def, bottom) << r.text;
            ASSERT_NE(b.def, bottom) << r.grouped;
            EXPECT_EQ(zsupport::dump(phrasecell(a.def, r.start)), zsupport::dump(phrasecell(b.def, r.start))) << r.text;
            EXPECT_EQ(a.keys, b.keys) << r.text;
        }
        // The parentheses the rows add make a difference where the grouping
        // would be the other one.
        EXPECT_NE(phrase(P, "∀ x : A ⦁ p ∧ q"), phrase(P, "(∀ x : A ⦁ p) ∧ q"));
        EXPECT_NE(phrase(T, "f x [T]"), phrase(T, "(f x) [T]"));
        // A stroke after θ x decorates the whole, which the conversion
        // folds into the θ term.
        EXPECT_EQ(phrase(T, "θ x '"),
                  "(thetaterm term=(refterm name=(litname word=\"x\") terms=(nilterms) inst=63) decors=[(nextdecor)])");
    });
}

TEST(Grammar, RelationsInARowStayOneChain) {
    inparseheap([] {
        operators();
        // x ∈ y ⊆ z is (x ∈ y) ⊆ z, which the conversion makes the chain
        // x ∈ y ∧ y ⊆ z, sharing y.
        std::string d = phrase(tok::PREDSTART, "x ∈ y ⊆ z");
        EXPECT_NE(d.find("(logpred log=(andlog and=46) pred1=(relpred"), std::string::npos) << d;
        EXPECT_NE(d.find("#1=(refterm name=(litname word=\"y\")"), std::string::npos) << d;
    });
}


TEST(Grammar, OperatorNamesAndTemplates) {
    inparseheap([] {
        celltype plus = nm(U"+");
        listtype names = lst(normrandname, plus, normrandname);
        listtype temp = names2temp(names);
        ASSERT_EQ(length(temp), 2u);
        EXPECT_EQ(natbox_val(pair_left(conslist_head(temp))), NORMRAND);
        EXPECT_EQ(pair_right(conslist_head(temp)), litname_word(plus));
        EXPECT_EQ(natbox_val(pair_left(item(2, temp))), NORMRAND);
        EXPECT_EQ(pair_right(item(2, temp)), bottom);
        EXPECT_EQ(zsupport::spelling(temp2word(temp)), " _ + _ ");
        EXPECT_EQ(temp2word(temp), mkopword(names));
        // A sequence operand, and words whose decorations differ.
        EXPECT_EQ(zsupport::spelling(mkopword(lst(nm(U"⟨"), seqrandname, nm(U"⟩")))), "⟨ ,, ⟩");
        celltype primed = mklitname(litname_word(nm(U"−")), lst(mknextdecor()));
        celltype name = mkopname(lst(primed, normrandname, nm(U"+"), normrandname));
        EXPECT_EQ(zsupport::dump(name), "(litname word=\"− _ + _ \" decors=[(nextdecor)])");
        EXPECT_EQ(reports(), "S_OPNAMESAMEDECORS(+)");
    });
}

TEST(Grammar, Declarations) {
    inparseheap([] {
        constexpr nattype D = tok::DECLSSTART;
        // The names of one declaration share one type term.
        std::string d = phrase(D, "x, y : T");
        EXPECT_TRUE(has(d, "(consdecls fore=(vardec name=#1=(litname word=\"x\") syn=63 tyte=#2=(tyte term=(refterm name=(litname word=\"T\")")) << d;
        EXPECT_TRUE(has(d, "rear=(consdecls fore=(vardec name=#3=(litname word=\"y\") syn=63 tyte=#2# ")) << d;
        // A synonym, an inclusion, and a line break and a semicolon between them.
        d = phrase(D, std::string("a == 1; S") + NLC + "b : B");
        EXPECT_TRUE(has(d, "(vardec name=#1=(litname word=\"a\") syn=64")) << d;
        EXPECT_TRUE(has(d, "(incldec tyte=(tyte term=(refterm name=(litname word=\"S\")")) << d;
        EXPECT_TRUE(has(d, "(litname word=\"b\") syn=63")) << d;
        // An operator name declared.
        infix(U"_ + _", 30);
        d = phrase(tok::DECSTART, "_ + _ : T");
        EXPECT_TRUE(has(d, "(litname word=\" _ + _ \")")) << d;
        EXPECT_EQ(phrase(D, ""), "(nildecls)");
    });
}

TEST(Grammar, JokersInDeclarations) {
    inparseheap([] {
        newjoks(lst(mkdecjok(mkgendec(nm(U"e"))), mkdeclsjok(mkgendec(nm(U"ds")))));
        EXPECT_EQ(phrase(tok::DECSTART, "(e)"), "(consdecls fore=(jokdec name=(litname word=\"e\") one=64) rear=(nildecls))");
        std::string d = phrase(tok::DECSTART, "e as x : T");
        EXPECT_TRUE(has(d, "(consdecls fore=(asdec jok=(jokdec name=(litname word=\"e\") one=63) dec=(vardec name=")) << d;
        // Without a term, a comprehension's term refers to the declaration
        // the joker stands for.
        d = phrase(tok::TERMSTART, "{e as x : T | true}");
        EXPECT_TRUE(has(d, "term=(refterm name=(refname word=\"x\"")) << d;
        parsed p = parse(tok::DECSTART, "e as x, y : T");
        EXPECT_EQ(p.keys, "S_ASDECL");
        EXPECT_EQ(p.def, bottom);   // a flawed phrase is not pushed
        d = phrase(tok::DECLSSTART, "x : T; ds");
        EXPECT_TRUE(has(d, "rear=(jokdecls name=(litname word=\"ds\") one=63))")) << d;
        EXPECT_EQ(phrase(tok::DECLSSTART, "(ds)"), "(jokdecls name=(litname word=\"ds\") one=64)");
    });
}

TEST(Grammar, SchemaTexts) {
    inparseheap([] {
        constexpr nattype S = tok::STXTSTART;
        // A line break between the predicates of a schema text is a conjunction
        // of its own kind; inside parentheses too.
        std::string d = phrase(S, std::string("x : A | p") + NLC + "q");
        EXPECT_NE(d.find("pred=(logpred log=(andlog and=47)"), std::string::npos) << d;
        d = phrase(tok::PREDSTART, std::string("(p") + NLC + "q)");
        EXPECT_NE(d.find("(logpred log=(andlog and=47)"), std::string::npos) << d;
        EXPECT_NE(phrase(tok::PREDSTART, "p; q").find("(logpred log=(andlog and=48)"), std::string::npos);
        // A lone inclusion of a schema text is that schema text itself; a
        // lone reference is an inclusion.
        EXPECT_EQ(phrase(S, "[x : A]"), phrase(S, "x : A"));
        d = phrase(S, "S");
        EXPECT_EQ(d.find("(textsch decls=(consdecls fore=(incldec tyte=(tyte term=(refterm name=(litname word=\"S\")"), 0u) << d;
        parsed p = parse(S, "x : A | ");
        EXPECT_EQ(p.keys, "S_STXTPRED");
    });
}

TEST(Grammar, Primaries) {
    inparseheap([] {
        operators();
        constexpr nattype T = tok::TERMSTART;
        EXPECT_EQ(phrase(T, "(a)"), phrase(T, "a"));
        EXPECT_EQ(phrase(T, "(a, b)").substr(0, 25), "(tupleterm terms=(conster");
        EXPECT_EQ(parse(T, "()").keys, "S_BADEXPR");
        EXPECT_EQ(phrase(T, "{}"), "(setterm terms=(nilterms))");
        EXPECT_EQ(phrase(T, "{a, b}").substr(0, 34), "(setterm terms=(consterms fore=(re");
        std::string d = phrase(T, "{x : A | p}");
        EXPECT_EQ(d.substr(0, 31), "(compterm sch=(textsch decls=(c") << d;
        EXPECT_EQ(d.find("term=(refterm name=(litname word=\"x\")"), std::string::npos) << d;   // no term
        // Renaming and instantiation.
        d = phrase(T, "S[a/b, c/d]");
        EXPECT_NE(d.find("(srenmterm term=(refterm name=(litname word=\"S\")"), std::string::npos) << d;
        EXPECT_LT(d.find("<vardec \"a\">"), d.find("<vardec \"c\">")) << d;
        EXPECT_NE(phrase(T, "S[T]").find("terms=(consterms fore=(refterm name=(litname word=\"T\")"), std::string::npos);
        parsed p = parse(T, "(f x)[T]");
        EXPECT_EQ(p.keys, "S_INSTONNAME");
        // A template with a middle word: ⟨ a ‖ b ⟩.
        d = phrase(T, "⟨ a ‖ b ⟩");
        EXPECT_NE(d.find("word=\"⟨ _ ‖ _ ⟩\""), std::string::npos) << d;
        EXPECT_LT(d.find("word=\"a\""), d.find("word=\"b\"")) << d;
        // Tuple selection by a numeral that is no natural number.
        p = parse(T, "t.4294967296");
        EXPECT_EQ(p.keys, "S_NUMNAT");
        EXPECT_EQ(phrase(T, "t.4294967295").find("(tuselterm"), 0u);
        // A specification statement: precondition true.
        d = phrase(tok::PREDSTART, "Δ x, y [p]");
        EXPECT_NE(d.find("(cmstm names=(consnames fore=(refname word=\"x\") rear=(consnames fore=(refname word=\"y\")"), std::string::npos) << d;
        EXPECT_NE(d.find("pre=(truepred)"), std::string::npos) << d;
        EXPECT_NE(d.find("post=(termpred term=(refterm name=(litname word=\"p\")"), std::string::npos) << d;
        // With a frame whose bracket the lexer takes for a schema text's.
        EXPECT_EQ(parse(tok::PREDSTART, "Δ x [∀ y : T ⦁ p]").keys, "");
    });
}

TEST(Grammar, OperatorFormsCutShort) {
    inparseheap([] {
        operators();
        EXPECT_EQ(parse(tok::TERMSTART, "a + )").keys, "S_OPWORDEXPR");
        EXPECT_EQ(yyreports.at(0).arg, "+");
        // A prefix form cut short: its one report (the true it keeps is no
        // expression, which the paragraph, already flawed, does not report).
        EXPECT_EQ(parse(tok::TERMSTART, "⟨ )").keys, "S_OPWORDEXPR");
        EXPECT_EQ(yyreports.at(0).arg, "U+27E8");
    });
}

TEST(Grammar, StartTokensAndTheirErrorKeys) {
    struct row {
        nattype start;
        const char *key;
    };
    const std::vector<row> rows = {
        {tok::DECSTART, "S_BADDECL"},   {tok::DECLSSTART, "S_BADDECLS"}, {tok::DECORSTART, "S_BADDECOR"},
        {tok::NAMESTART, "S_BADNAME"},  {tok::PREDSTART, "S_BADPRED"},   {tok::STXTSTART, "S_BADSTXT"},
        {tok::TACSTART, "S_BADTAC"},    {tok::TERMSTART, "S_BADEXPR"},   {tok::TERMSSTART, "S_BADEXPRS"},
    };
    inparseheap([&] {
        for (const row &r : rows) {
            parsed p = parse(r.start, ")");
            EXPECT_EQ(p.keys, r.key) << r.key;
            EXPECT_EQ(p.def, bottom) << r.key;
        }
        // Each start token's phrase and its paragraph.
        EXPECT_EQ(phrase(tok::NAMESTART, "x"), "(refterm name=(litname word=\"x\") terms=(nilterms) inst=63)");
        EXPECT_EQ(phrase(tok::DECORSTART, "'?"),
                  "(refterm name=(litname decors=[(nextdecor) (indecor)]) terms=(nilterms) inst=63)");
        EXPECT_EQ(phrase(tok::TERMSSTART, "a, b").substr(0, 34), "(setterm terms=(consterms fore=(re");
        EXPECT_EQ(kindof(doordefval(parse(tok::PREDSTART, "p").def)), con::axidef);
    });
}

TEST(Grammar, TextAfterAPhrase) {
    inparseheap([] {
        parsed p = parse(tok::NAMESTART, "x y");
        EXPECT_EQ(p.result, 1);
        EXPECT_EQ(p.keys, "");
        p = parse(tok::PREDSTART, "x = y )");
        EXPECT_NE(p.result, 0);
        EXPECT_EQ(parse(tok::PREDSTART, "x = y").result, 0);
    });
}

TEST(Grammar, NestingDeeperThanTheStack) {
    inparseheap([] {
        std::string deep(600, '('), shallow(100, '(');
        parsed p = parse(tok::PREDSTART, deep + "x" + std::string(600, ')'));
        EXPECT_NE(p.result, 0);
        EXPECT_EQ(p.def, bottom);
        EXPECT_EQ(parse(tok::PREDSTART, shallow + "x" + std::string(100, ')')).result, 0);
        // Long chains of left-associative operators need no depth.
        std::string chain = "x";
        for (int i = 0; i < 5000; i++) chain += " ∧ x";
        EXPECT_EQ(parse(tok::PREDSTART, chain).result, 0);
    });
}

TEST(Grammar, OneParagraphPerCall) {
    inparseheap([] {
        std::string doc = "intro\u2500 [A]\u2029\u2028mid\u2577 x : A\u2029\u2028\ue005 k\u2028";
        FILE *fp = fmemopen(doc.data(), doc.size(), "r");
        pushlexstate("test", fp, tok::DOCSTART);
        initst();
        parsedefs = nil;
        for (int i = 0; i < 3; i++) EXPECT_EQ(yyparse(), 0);
        // Two informal paragraphs, the two boxes and the directive.
        EXPECT_EQ(length(parsedefs), 5u);
        EXPECT_EQ(yyparse(), 0);   // the end of the input
        poplexstate();
        fclose(fp);
    });
}

TEST(Grammar, NoCollectionInsideAParse) {
    if (!checking) GTEST_SKIP() << "a parse stops collections only in checking builds";
    testsupport::Outcome o = testsupport::ejectinchild([] {
        startparseheap();
        parsing guard;
        gc([] { lexroots(GC); });
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("A collection was asked for during a parse"));
}

}  // namespace
