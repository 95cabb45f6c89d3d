// Operator templates and token scopes: the token classes of a template's
// words, the conflicts a new template brings, withdrawing the templates in
// force, and the scoped tokens of declared program words, jokers and tactic
// parameters.
#include <gtest/gtest.h>

#include "parsetest.h"

using namespace tarno;
using namespace parsetest;

namespace {

// The token class of a word in the Z lexer.
nattype ztok(const char32_t *text) { return wordtok(yylookup(zlibtest::Z(text)), ZEDLEX); }

TEST(Templates, WordClassesFollowTheirPlaceAmongTheOperands) {
    inparseheap([] {
        struct {
            const char32_t *form;
            ordtype cat;
            const char *classes;
        } rows[] = {
            {U"_ + _", FUNCAT, "I"},
            {U"_ \u2264 _", RELCAT, "IP"},
            {U"- _", FUNCAT, "PRE"},
            {U"_ !", FUNCAT, "POST"},
            {U"\u27e8 ,, \u27e9", FUNCAT, "L SR"},
            {U"_ ( _ )", FUNCAT, "EL ER"},
            {U"if _ then _ else _", FUNCAT, "L ES ERE"},
            {U"\u2987 ,, \u2988 _", FUNCAT, "L SRE"},
            {U"\u2987 ,, ; _ \u2988", GENCAT, "L SS ER"},
            {U"\u27e8 ,, \u27e9", RELCAT, "LP SRP"},
            {U"_ ( _ )", RELCAT, "ELP ERP"},
            {U"if _ then _ else _", RELCAT, "LP ES EREP"},
            {U"\u2987 ,, \u2988 _", RELCAT, "LP SREP"},
            {U"- _", RELCAT, "PREP"},
            {U"_ !", RELCAT, "POSTP"},
        };
        for (auto &r : rows) {
            // Precedence and associativity are the same in every row, so only the form and the
            // category decide the classes.
            celltype fix = fixof(r.form, r.cat, 3, TRUEBOOLE);
            EXPECT_EQ(words(fix_toks(fix)), r.classes) << zsupport::spelling(fix_word(fix));
        }
        // The records name the words in template order.
        celltype fix = fixof(U"if _ then _ else _", FUNCAT, 3, TRUEBOOLE);
        std::string spelt;
        // The token records follow the words' order in the template: if, then, else.
        for (celltype l = fix_toks(fix); l != nil; l = conslist_tail(l)) spelt += zsupport::spelling(token_word(conslist_head(l))) + ".";
        EXPECT_EQ(spelt, "if.then.else.");
        EXPECT_EQ(zsupport::spelling(fix_word(fix)), "if _ then _ else _ ");
    });
}

// yynewfixs installs the templates it is given and returns one triple for each conflict: the new
// word, the precedence, and the word of the template it clashes with.
TEST(Templates, AssociativityConflictsAtEqualPrecedence) {
    inparseheap([] {
        celltype plus = infix(U"_ + _", 3, TRUEBOOLE);
        // Of the same associativity: no conflict.
        EXPECT_EQ(yynewfixs(mkconslist(fixof(U"_ - _", FUNCAT, 3, TRUEBOOLE), nil)), nil);
        // The new ⁀ has the same precedence, 3, but groups the other way, which is a conflict.
        celltype cat = fixof(U"_ \u2040 _", FUNCAT, 3, FALSEBOOLE);
        listtype triples = yynewfixs(mkconslist(cat, nil));
        ASSERT_EQ(length(triples), 1u);
        celltype t = conslist_head(triples);
        EXPECT_EQ(trip_first(t), fix_word(cat));
        EXPECT_EQ(natbox_val(trip_second(t)), 3u);
        // The visit stops at the newest template of that precedence.
        EXPECT_EQ(zsupport::spelling(trip_third(t)), " _ - _ ");
        EXPECT_NE(trip_third(t), fix_word(plus));
        // A conflicting template is installed anyway, at the head of the list.
        EXPECT_EQ(length(parsefixs), 3u);
        EXPECT_EQ(conslist_head(parsefixs), cat);
        EXPECT_EQ(reports(), "");
        // Several at once, in list order, the triples newest first.
        listtype two = yynewfixs(zsupport::list({fixof(U"_ \u2041 _", FUNCAT, 3, TRUEBOOLE),
                                                 fixof(U"_ \u2042 _", FUNCAT, 3, TRUEBOOLE)}));
        ASSERT_EQ(length(two), 1u);   // the second meets the first, which agrees
        // The single triple belongs to ⁁, whose nearest template of precedence 3 is the
        // right-associative ⁀; ⁂ then meets ⁁, with which it agrees.
        EXPECT_EQ(zsupport::spelling(trip_first(conslist_head(two))), " _ \u2041 _ ");
    });
}

// ⊕ already has a template at 3, so a new template at 4 that uses it is reported, but it forms no
// triple, because no template of precedence 4 is in force.
TEST(Templates, AWordInTemplatesOfTwoPrecedencesIsReported) {
    inparseheap([] {
        infix(U"_ \u2295 _", 3);
        infix(U"_ \u2296 _", 5);
        celltype pre = fixof(U"\u2295 _", FUNCAT, 4, FALSEBOOLE);
        EXPECT_EQ(yynewfixs(mkconslist(pre, nil)), nil);
        EXPECT_EQ(reports(), "S_WORDMULTIPREC(U+2295)");
        EXPECT_EQ(conslist_head(parsefixs), pre);   // in force all the same
        // Only templates met before the first of equal precedence are checked.
        yyreports.clear();
        // Going newest first, the walk meets the prefix ⊕ at 4 before anything else and stops, so
        // the templates of ⊕ at 3 and ⊖ at 5 are never compared and nothing is reported.
        yynewfixs(mkconslist(fixof(U"_ \u2295 _ \u2296", FUNCAT, 4, FALSEBOOLE), nil));
        EXPECT_EQ(reports(), "");
    });
}

// yyclearfixs empties parsefixs and gives every template word, brackets and keywords included, the
// class NAME again.
TEST(Templates, ClearingGivesEveryWordBackItsName) {
    inparseheap([] {
        infix(U"_ + _", 3);
        infix(U"if _ then _ else _", 1);
        infix(U"\u27e8 ,, \u27e9", 9);
        EXPECT_EQ(ztok(U"+"), tok::I);
        EXPECT_EQ(ztok(U"else"), tok::ERE);
        yyclearfixs();
        EXPECT_EQ(parsefixs, nil);
        for (const char32_t *w : {U"+", U"if", U"then", U"else", U"\u27e8", U"\u27e9"})
            EXPECT_EQ(ztok(w), NAME) << zsupport::utf8(zlibtest::Z(w));
    });
}

TEST(TokenScopes, DeclaredProgramWords) {
    inparseheap([] {
        celltype t = yylookup(zlibtest::Z(U"T")), fresh = findword(zlibtest::Z(U"U")), kw = yylookup(zlibtest::Z(U"LOOP"));
        setwordtok(kw, tok::FWLOOP, FWLEX);
        // T and U get TYPEMARK with no report, but LOOP, which already has a token in FWLEX, is
        // reported as S_WORDALREADY.
        yynewkeys(zsupport::list({mktoken(t, tok::TYPEMARK), mktoken(fresh, tok::TYPEMARK), mktoken(kw, tok::PROCNAME)}), FWLEX);
        EXPECT_EQ(reports(), "S_WORDALREADY(LOOP)");
        EXPECT_EQ(wordtok(t, FWLEX), tok::TYPEMARK);
        EXPECT_EQ(wordtok(fresh, FWLEX), tok::TYPEMARK);
        EXPECT_EQ(wordtok(kw, FWLEX), tok::PROCNAME);   // set anyway
        yyreports.clear();
        // T now holds TYPEMARK in FWLEX, so asking for a new token for it is reported in the same
        // way.
        yynewkeys(mkconslist(mktoken(t, tok::FUNCNAME), nil), FWLEX);
        EXPECT_EQ(reports(), "S_WORDALREADY(T)");
        // yyoldtoks gives T back NAME in FWLEX, and Z was never touched.
        yyoldtoks(mkconslist(mktoken(t, tok::FUNCNAME), nil), FWLEX);
        EXPECT_EQ(wordtok(t, FWLEX), NAME);
        EXPECT_EQ(wordtok(t, ZEDLEX), NAME);
        // yynewtoks on TACLEX changes only that lexer.
        yynewtoks(mkconslist(mktoken(t, tok::PROCNAME), nil), TACLEX);
        EXPECT_EQ(wordtok(t, TACLEX), tok::PROCNAME);
        EXPECT_EQ(wordtok(t, FWLEX), NAME);
    });
}

// A joker gives its word the matching JOK class in both the Z and the tactic lexers but leaves
// FWLEX alone; oldjoks gives back NAME in both.
TEST(TokenScopes, JokersAndTacticParameters) {
    inparseheap([] {
        // Builds a generic declaration whose name is the given word.
        auto dec = [](const char32_t *text) { return mkgendec(mklitname(yylookup(zlibtest::Z(text)), nil)); };
        struct {
            celltype (*make)(celltype);
            const char32_t *word;
            nattype tok;
        } rows[] = {{mktermjok, U"e", tok::JOKEXPR}, {mkpredjok, U"p", tok::JOKPRED}, {mkdecjok, U"d", tok::JOKDECL},
                    {mkdefjok, U"g", tok::JOKGOAL}, {mktermsjok, U"es", tok::JOKEXPRS}, {mkdeclsjok, U"ds", tok::JOKDECLS},
                    {mkschjok, U"s", tok::JOKSTXT}, {mknamejok, U"n", tok::JOKNAME}, {mknamesjok, U"ns", tok::JOKNAMES},
                    {mkrenmsjok, U"r", tok::JOKRENMS}, {mkstrjok, U"str", tok::JOKSTR}, {mktypejok, U"t", tok::JOKTYPE},
                    {mkdecnjok, U"dn", tok::JOKDECN}, {mknumbjok, U"k", tok::JOKNUMB}};
        std::vector<celltype> joks;
        for (auto &r : rows) joks.push_back(r.make(dec(r.word)));
        newjoks(zsupport::list(joks));
        for (auto &r : rows) {
            celltype w = yylookup(zlibtest::Z(r.word));
            EXPECT_EQ(wordtok(w, ZEDLEX), r.tok);
            EXPECT_EQ(wordtok(w, TACLEX), r.tok);
            EXPECT_EQ(wordtok(w, FWLEX), NAME);
        }
        oldjoks(zsupport::list(joks));
        for (auto &r : rows)
            for (unsigned lex : {ZEDLEX, TACLEX}) EXPECT_EQ(wordtok(yylookup(zlibtest::Z(r.word)), lex), NAME);

        listtype pars = zsupport::list({dec(U"x"), dec(U"y")});
        // A tactic parameter changes only the tactic lexer: there y reads as TACPAR, while x stays
        // NAME in Z.
        newtacpars(pars);
        EXPECT_EQ(ztok(U"x"), NAME);
        EXPECT_EQ(wordtok(yylookup(zlibtest::Z(U"y")), TACLEX), tok::TACPAR);
        oldtacpars(pars);
        EXPECT_EQ(wordtok(yylookup(zlibtest::Z(U"y")), TACLEX), NAME);
    });
}

}  // namespace
