// The token queue and the rewriting by context: declaration commas, schema
// text brackets, the two newline lists, directive ends, slots, the section
// header, the look-ahead services, the trace lines, the fatal paths, and the
// queue and slot table across a collection.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>

#include "lextest.h"
#include "parse.h"
#include "zbuild.h"

using namespace tarno;
using namespace lextest;
using zlibtest::inheap;

namespace {

// One case of a table: a label for failure messages, the input bytes and the expected token line;
// reports are not checked here.
struct row {
    const char *what;
    std::string input;
    std::string tokens;
};

// Rows share one heap; each lexall pushes a fresh state and the pop after the comparison removes
// it again.
void expectrows(const std::vector<row> &rows) {
    inheap([&] {
        for (const row &r : rows) {
            EXPECT_EQ(lexall(r.input), r.tokens) << r.what;
            poplexstate();
        }
    });
}

TEST(Rewrite, DeclarationCommas) {
    // A comma between names becomes DECLCOMMA when the names end in ':' or '==', as in a
    // declaration or definition, and newlines between them are dropped; in arguments or a set
    // display it stays ','.
    expectrows({
        {"declaration", zed(" x, y : T"), "ZED NAME(x) DECLCOMMA NAME(y) : NAME(T) END"},
        {"arguments", zed(" f(x, y)"), "ZED NAME(f) ( NAME(x) , NAME(y) ) END"},
        {"a list, newlines between", zed(" a, b,\u2028 c\u2028 == d"),
         "ZED NAME(a) DECLCOMMA NAME(b) DECLCOMMA NAME(c) DEFEQ NAME(d) END"},
        {"a set display", zed(" {a, b, c}"), "ZED { NAME(a) , NAME(b) , NAME(c) } END"},
    });
}

TEST(Rewrite, DeclarationCommasOfOperatorNames) {
    inheap([] {
        setwordtok(yylookup(reinterpret_cast<const zchartype *>(U"\u2295")), tok::I, ZEDLEX);
        setwordtok(yylookup(reinterpret_cast<const zchartype *>(U"\u2296")), tok::PRE, ZEDLEX);
        // The templates _ I _ and PRE _ stand where declared names do, so the comma between them
        // becomes DECLCOMMA.
        EXPECT_EQ(lexall(zed(" _ \u2295 _ , \u2296 _ : T")), "ZED _ I _ DECLCOMMA PRE _ : NAME(T) END");
        poplexstate();
        // An operator word cannot follow one, nor a plain '_' a name.
        EXPECT_EQ(lexall(zed(" a, \u2295 \u2296 : T")), "ZED NAME(a) , I PRE : NAME(T) END");
        poplexstate();
        // b _ is no template either, and the comma stays ','.
        EXPECT_EQ(lexall(zed(" a, b _ : T")), "ZED NAME(a) , NAME(b) _ : NAME(T) END");
    });
}

// Name jokers stand where names do; a comma before a declaration joker or
// wildcard separates bindings.
TEST(Rewrite, DeclarationCommasBeforeJokers) {
    inheap([] {
        // n, D and d become the joker tokens JOKNAME, JOKDECLS and JOKDECL in the Z lexicon.
        setwordtok(yylookup(reinterpret_cast<const zchartype *>(U"n")), tok::JOKNAME, ZEDLEX);
        setwordtok(yylookup(reinterpret_cast<const zchartype *>(U"D")), tok::JOKDECLS, ZEDLEX);
        setwordtok(yylookup(reinterpret_cast<const zchartype *>(U"d")), tok::JOKDECL, ZEDLEX);
        // JOKNAME takes a name's place in the comma rule, in declarations and arguments alike;
        // inside binding brackets a comma before JOKDECLS, JOKDECL or the wildcard _decls becomes
        // DECLCOMMA.
        const std::vector<std::pair<std::string, std::string>> rows = {
            {zed(" x, n, y : T"), "ZED NAME(x) DECLCOMMA JOKNAME DECLCOMMA NAME(y) : NAME(T) END"},
            {zed(" f(x, n)"), "ZED NAME(f) ( NAME(x) , JOKNAME ) END"},
            {zed(" \u2989x == 1, D\u298a"), "ZED LBINDBRA NAME(x) DEFEQ UNIVERSAL(1) DECLCOMMA JOKDECLS RBINDBRA END"},
            {zed(" \u2989x == 1, d, _decls\u298a"), "ZED LBINDBRA NAME(x) DEFEQ UNIVERSAL(1) DECLCOMMA JOKDECL DECLCOMMA WILDDECLS RBINDBRA END"},
        };
        for (const auto &[input, tokens] : rows) {
            EXPECT_EQ(lexall(input), tokens) << input;
            poplexstate();
        }
    });
}

TEST(Rewrite, DeclarationCommasInLinearTime) {
    inheap([] {
        std::string names;
        // 30000 names, n0 to n29999, with 29999 commas between them.
        for (int i = 0; i < 30000; i++) names += (i == 0 ? " " : ", ") + ("n" + std::to_string(i));
        auto lexcommas = [](const std::string &text) {
            lexon(text);
            size_t commas = 0, declcommas = 0;
            // Plain commas and DECLCOMMAs are counted apart; each input must turn all of its
            // commas one way.
            for (nattype t; (t = yylex()) != tok::ENDINPUT;) {
                commas += t == ',';
                declcommas += t == tok::DECLCOMMA;
            }
            poplexstate();
            return std::make_pair(commas, declcommas);
        };
        auto start = std::chrono::steady_clock::now();
        // Inside braces no comma becomes DECLCOMMA.
        EXPECT_EQ(lexcommas(zed(" {" + names + "}")), std::make_pair(size_t(29999), size_t(0)));
        // Here the first comma's kind rests on the ':' some 30000 names later, so no comma's
        // decision may rescan the list after it.
        EXPECT_EQ(lexcommas(zed(names + " : T")), std::make_pair(size_t(0), size_t(29999)));
        // Quadratic scans would take minutes here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    });
}

TEST(Rewrite, SchemaTextBrackets) {
    // '[' becomes STXTBRA when a ':' or '|' stands at its own depth before its matching ']': in
    // [S[x] | p] the inner pair is counted past. A ':' inside braces, or a marker after the ']',
    // leaves it '['.
    expectrows({
        {"schema text", zed(" [x : T]"), "ZED STXTBRA NAME(x) : NAME(T) ] END"},
        {"generic actuals", zed(" [T]"), "ZED [ NAME(T) ] END"},
        {"nested brackets count", zed(" [S[x] | p]"), "ZED STXTBRA NAME(S) [ NAME(x) ] | NAME(p) ] END"},
        {"a marker inside braces", zed(" S[{x : A}]"), "ZED NAME(S) [ { NAME(x) : NAME(A) } ] END"},
        {"a marker after the match", zed(" [T] ; x"), "ZED [ NAME(T) ] ; NAME(x) END"},
    });
}

TEST(Rewrite, AnUnclosedBracketStopsAtTheParagraphEnd) {
    inheap([] {
        // The first paragraph's '[' is never closed.
        lexon(zed(" [ x") + "between" + zed(" y : T"));
        EXPECT_EQ(yylex(), tok::ZED);
        // The search for a marker stops at the paragraph end, so the ':' of the next paragraph
        // cannot make this bracket STXTBRA.
        EXPECT_EQ(yylex(), nattype('['));
        // The informal paragraph after it is not yet read.
        EXPECT_TRUE(informals().empty());
        // between is read only once the lexer goes on past the first paragraph.
        EXPECT_EQ(tokens(), "NAME(x) END ZED NAME(y) : NAME(T) END");
        EXPECT_EQ(informals(), std::vector<std::string>{"between"});
    });
}

TEST(Rewrite, NewlinesOfZ) {
    // NL is dropped beside ∧ on either side, before the end, after ∃ and after ¬, but kept between
    // names, after ∃↘1↖, before ¬, after ZED or GENSCH, and before pre and post; two in a row are
    // both kept. Program and tactic text give no NL at all.
    expectrows({
        {"after a conjunction", zed(" a \u2227\u2028 b"), "ZED NAME(a) AND NAME(b) END"},
        {"before a conjunction", zed(" a\u2028\u2227 b"), "ZED NAME(a) AND NAME(b) END"},
        {"between names", zed(" a\u2028b"), "ZED NAME(a) NL NAME(b) END"},
        {"after EXISTS1, kept", zed(" \u2203\u21981\u2196\u2028x"), "ZED EXISTS1 NL NAME(x) END"},
        {"after EXISTS, dropped", zed(" \u2203\u2028x"), "ZED EXISTS NAME(x) END"},
        {"before NOT, kept; after it, dropped", zed(" a\u2028\u00ac\u2028b"), "ZED NAME(a) NL NOT NAME(b) END"},
        {"after ZED, kept", zed("\u2028a"), "ZED NL NAME(a) END"},
        {"after GENSCH, kept", "\u250c\u2550\u2028S\u2029", "GENSCH NL NAME(S) END"},
        {"before pre and post, kept", zed(" a\u2028pre\u2028b\u2028post"),
         "ZED NAME(a) NL ZPRE NAME(b) NL ZPOST END"},
        {"before the end, dropped", zed(" a\u2028"), "ZED NAME(a) END"},
        {"two in a row", zed(" a\u2028\u2028b"), "ZED NAME(a) NL NL NAME(b) END"},
        {"program text", unit(" A\u2028B\u2028"), "UNIT NAME(A) NAME(B) END"},
        {"tactic text", tactic(" a\u2028b"), "TACTIC NAME(a) NAME(b) END"},
    });
}

TEST(Rewrite, KeywordsTakenWithTheirDecorations) {
    // A keyword is matched with its decoration: section' is a name, ∃↘2↖ is the name ∃_2 while
    // ∃↘1↖ is EXISTS1, and ⊢? is still TURNSTILE.
    expectrows({
        {"section", zed(" section s section'"), "ZED SECTION NAME(s) NAME(section') END"},
        {"exists", zed(" \u2203\u21981\u2196 \u2203\u21982\u2196 \u2203"), "ZED EXISTS1 NAME(\u2203_2) EXISTS END"},
        {"turnstile", "\ue01d a \u22a2? b\u2029", "THEOREM NAME(a) TURNSTILE NAME(b) END"},
    });
}

TEST(Rewrite, SectionHeadersWithdrawTheTemplates) {
    inheap([] {
        // ⊕ is used before and after a section header.
        lexon(zed(" a ⊕ b") + zed(" section s") + zed(" a ⊕ b"));
        celltype plus = yylookup(zlibtest::Z(U"⊕"));
        // The template of _ ⊕ _ as pairs of operand and word: an operand with ⊕, then a last
        // operand with no word.
        celltype temp = zsupport::list({mkpair(mknatbox(NORMRAND), plus), mkpair(mknatbox(NORMRAND), bottom)});
        celltype fix = mkfix(FUNCAT, 3, TRUEBOOLE, temp);
        setfixtoks(fix, temp2toks(temp, TRUEBOOLE));
        setfixword(fix, yylookup(zlibtest::Z(U" _ ⊕ _ ")));
        yynewfixs(zsupport::list({fix}));
        yynewtokens(fix_toks(fix));
        // After section s the operator is withdrawn and ⊕ is a name again.
        EXPECT_EQ(tokens(), "ZED NAME(a) I NAME(b) END ZED SECTION NAME(s) END ZED NAME(a) NAME(⊕) NAME(b) END");
        // The header also empties parsefixs.
        EXPECT_EQ(parsefixs, nil);
    });
}

TEST(Rewrite, Slots) {
    inheap([] {
        // Two EXPAND paragraphs, each naming slot 3.
        std::string twice = std::string(EXPANDP) + " 3 A" + ENDP + EXPANDP + " 3 B" + ENDP;
        lexon(twice);
        EXPECT_EQ(yylex(), tok::EXPAND);
        EXPECT_EQ(yylex(), tok::ANUMERAL);
        // The grammar records the kind of the slot when it first reads it.
        celltype slot = findslot(mknatbox(3));
        setslottok(slot, mknatbox(tok::SLOTPRIVDECLS));
        // The second reading of slot 3 gives the recorded token in place of ANUMERAL.
        EXPECT_EQ(tokens(), "NAME(A) END EXPAND SLOTPRIVDECLS NAME(B) END");
        poplexstate();

        // A slot number with a fraction or a base is no slot format: each gives S_BADSLOTFMT and
        // still lexes as its numeral.
        lexon(std::string(REFINEP) + " 3.5 x" + ENDP + REFINEP + " 16#3# y" + ENDP);
        EXPECT_EQ(tokens(), "REFINE ANUMERAL(3.5E-) NAME(X) END REFINE ANUMERAL(16#3#-) NAME(Y) END");
        EXPECT_EQ(reports(), "S_BADSLOTFMT S_BADSLOTFMT");
        EXPECT_EQ(badslotnum, 7388150u);
        // findslot gives back a slot holding the very number asked for.
        EXPECT_EQ(natbox_val(slot_num(findslot(mknatbox(7388152)))), 7388152u);
    });
}

TEST(Queue, LookaheadAndSkipping) {
    inheap([] {
        // A JUMP directive with two names, then a KNOB directive, then a Z paragraph.
        lexon("\ue004 a b\u2028\ue005 k\u2028" + zed(" x"));
        EXPECT_EQ(yylex(), tok::JUMP);
        // lexahead queues tokens up to the second after JUMP and leaves that token's value in
        // yylval.
        EXPECT_EQ(lexahead(2), tok::NAME);
        EXPECT_EQ(show(tok::NAME, yylval), "NAME(b)");
        // skiptonl drops the queued tokens and the rest of the JUMP line with its DIREND, so KNOB
        // comes next.
        skiptonl();
        EXPECT_EQ(yylex(), tok::KNOB);
        EXPECT_EQ(indirective, TRUE);   // the knob line is being read
        EXPECT_EQ(tokens(), "NAME(k) DIREND ZED NAME(x) END");
        // The DIREND of the knob line has been given, so the flag is down again.
        EXPECT_EQ(indirective, FALSE);
    });
}

TEST(Queue, APhraseOnTopOfADocument) {
    inheap([] {
        lexon("\ue005 k\u2028" + zed(" x") + "prose" + zed(" y"));
        for (int i = 0; i < 3; i++) yylex();   // KNOB k DIREND: the document is between paragraphs
        // The phrase has a newline and a declaration comma but no paragraph opener or end.
        std::string phrase = "a\u2028b, c : T";
        FILE *fp = fmemopen(phrase.data(), phrase.size(), "r");
        // The new state sits over the document's state and gives DECLSSTART first.
        pushlexstate("popup", fp, tok::DECLSSTART);
        EXPECT_EQ(yylex(), tok::DECLSSTART);
        // No END, since the phrase has no paragraph end; the comma still becomes DECLCOMMA and the
        // newline between names stays NL.
        EXPECT_EQ(tokens(), "NAME(a) NL NAME(b) DECLCOMMA NAME(c) : NAME(T)");
        poplexstate();
        // The stream is closed only after the state reading it has been popped.
        fclose(fp);
        // The document goes on from where it was left, the prose between its paragraphs included.
        EXPECT_EQ(tokens(), "ZED NAME(x) END ZED NAME(y) END");
        EXPECT_EQ(informals(), std::vector<std::string>{"prose"});
    });
}

TEST(Queue, ACollectionKeepsQueuedValuesAndSlots) {
    inheap([] {
        hp_hooks.flipping = [] { return TRUE; };
        lexon(zed(" x' \"s\" 1.5 y") + EXPANDP + " 4 z" + ENDP);
        // Nine tokens are now queued, from ZED to the Z of the EXPAND paragraph, slot 4 among
        // them.
        EXPECT_EQ(lexahead(9), tok::NAME);
        celltype slot = findslot(mknatbox(4));
        setslottok(slot, mknatbox(tok::SLOTSTMTS));
        // Unreferenced boxes, so the collection has cells to reclaim.
        for (int i = 0; i < 1000; i++) mknatbox(i);
        // gclexstate joins the other roots so that the lexer's queue and slot table are kept.
        gc([] {
            p_nil(GC);
            p_n_0(GC);
            symtableroot(GC);
            docroots(GC);
            coreroots(GC);
            kitsroots(GC);
            parsedefroots(GC);
            gclexstate();
        });
        // The queued values survive the collection, and the slot 4 numeral, queued before
        // setslottok, still comes out as SLOTSTMTS.
        EXPECT_EQ(tokens(), "ZED NAME(x') STRING(\"s\") UNIVERSAL(3/2) NAME(y) END EXPAND SLOTSTMTS NAME(Z) END");
        EXPECT_EQ(natbox_val(slot_tok(findslot(mknatbox(4)))), tok::SLOTSTMTS);
    });
}

std::string traced;
// Collects tracetoken's lines into traced; each call formats into a 256-byte buffer, so a longer
// line would be cut.
void keep(const char *format, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    traced += buf;
}

TEST(Queue, TraceLines) {
    inheap([] {
        lexon(zed(" x \"a\u00e9\" 12 ,") + unit(" y"));
        for (nattype t; (t = yylex()) != tok::ENDINPUT;) tracetoken(keep, t, yylval, yylanguage);
        // Tokens without a value print their number, 44 for ','; NAME lines carry the lexicon, zed
        // or fw, and a non-ASCII string character prints as U+ and four hex digits.
        EXPECT_EQ(traced,
                  "In yylex(), tok = 296\nIn yylex(), NAME x lang=zed\nIn yylex(), STRING \"aU+00E9\"\n"
                  "In yylex(), UNIVERSAL 12\nIn yylex(), tok = 44\nIn yylex(), tok = 299\n"
                  "In yylex(), tok = 303\nIn yylex(), NAME Y lang=fw\nIn yylex(), tok = 299\n");
    });
}

TEST(Balance, OperatorTemplatesAsOneSequence) {
    inheap([] {
        auto word = [](const char32_t *t) { return yylookup(reinterpret_cast<const zchartype *>(t)); };
        auto pair = [](celltype rand, celltype w) { return mkpair(rand, w); };
        celltype rand = mknatbox(NORMRAND);
        // _ a↗ _ ↙b _: the script opened in one word closes in the next.
        celltype temp = mkconslist(pair(bottom, word(U"a\u2197")),
                                   mkconslist(pair(rand, word(U"\u2199b")), mkconslist(pair(rand, bottom), nil)));
        // ↗ is opened in the word a↗ and closed by the ↙ of ↙b: the words are checked as one
        // sequence, so no report is made.
        checkbalancedop(mkfix(FUNCAT, 30, TRUEBOOLE, temp));
        EXPECT_EQ(reports(), "");
        // A ↘ that no later word closes gives S_MISSCRIPTS.
        checkbalancedop(mkfix(FUNCAT, 30, TRUEBOOLE, mkconslist(pair(bottom, word(U"a\u2198")), nil)));
        EXPECT_EQ(reports(), "S_MISSCRIPTS");
    });
}

TEST(Queue, FatalPaths) {
    // With no state pushed, poplexstate ejects, and its first error line must be the ejected form
    // of poplexstate failed.
    EXPECT_EQ(zlibtest::fatalline([] { poplexstate(); }), testsupport::ejected("poplexstate failed"));
}

}  // namespace
