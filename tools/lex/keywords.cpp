// The keyword tables of the three languages, in the order in which they are
// entered: Z keywords as keys of the word with their decorations (so that a
// decorated use is a name), program and tactic keywords as the word's token
// in their lexicon.  Entering them again, as every pushed lexer state does,
// leaves each word as one entering would.
#include "lexinternal.h"

namespace tarno {

// Z keywords, each entered by enterzkeydecor as a key of its word under the decorations that
// keydecors makes from the third field; ∃ appears twice, plain as EXISTS and with the stroke list
// mknatdecor(1) as EXISTS1, and the two coexist because their decoration lists differ.
const keyword troffsyms[] = {
    {U"&", '&', 0},
    {U",", ',', 0},
    {U",,", tok::COMMACOMMA, 0},
    {U".", '.', 0},
    {U"/", '/', 0},
    {U":", ':', 0},
    {U"::=", tok::FREEEQ, 0},
    {U";", ';', 0},
    {U"\u27ea", tok::LDATA, 0},
    {U"==", tok::DEFEQ, 0},
    {U"\u27eb", tok::RDATA, 0},
    {U"|", '|', 0},
    {U"_", '_', 0},
    {U"_decl", tok::WILDDECL, 0},
    {U"_decls", tok::WILDDECLS, 0},
    {U"_expr", tok::WILDEXPR, 0},
    {U"_exprs", tok::WILDEXPRS, 0},
    {U"_name", tok::WILDNAME, 0},
    {U"_names", tok::WILDNAMES, 0},
    {U"_numb", tok::WILDNUMB, 0},
    {U"_pred", tok::WILDPRED, 0},
    {U"_renms", tok::WILDRENMS, 0},
    {U"_str", tok::WILDSTR, 0},
    {U"_stxt", tok::WILDSTXT, 0},
    {U"_type", tok::WILDTYPE, 0},
    {U"leftassoc", tok::LEFTASSOC, 0},
    {U"relation", tok::RELATION, 0},
    {U"rightassoc", tok::RIGHTASSOC, 0},
    {U"\u2227", tok::AND, 0},
    {U"as", tok::AS, 0},
    {U"\u298a", tok::RBINDBRA, 0},
    {U"comment", tok::COMMENT, 0},
    {U"\u2020", tok::DAGGER, 0},
    {U"\u2981", tok::SPOT, 0},
    {U"else", tok::ELSE, 0},
    {U"\u2203", tok::EXISTS, 0},
    {U"\u2203", tok::EXISTS1, KEYNUMSTROKE1},
    {U"false", tok::FALSE, 0},
    {U"\u2200", tok::FORALL, 0},
    {U"function", tok::FUNCTION, 0},
    {U"generic", tok::GENERIC, 0},
    {U"if", tok::IF, 0},
    {U"\u21d4", tok::IFF, 0},
    {U"\u21d2", tok::IMPLIES, 0},
    {U"\u03bb", tok::LAMBDA, 0},
    {U"let", tok::LET, 0},
    {U"\u2208", tok::MEM, 0},
    {U"\u03bc", tok::MU, 0},
    {U"\u00ac", tok::NOT, 0},
    {U"\u2989", tok::LBINDBRA, 0},
    {U"\u2228", tok::OR, 0},
    {U"parents", tok::PARENTS, 0},
    {U"section", tok::SECTION, 0},
    {U"then", tok::THEN, 0},
    {U"\u03b8", tok::THETA, 0},
    {U"true", tok::TRUE, 0},
    {U"undecor", tok::UNDECOR, 0},
    {U"\u22bb", tok::XOR, 0},
    {U"\u2a1f", tok::SCHCOMP, 0},
    {U"\u29f9", tok::SCHHIDE, 0},
    {U"\ue01e", tok::ZOV, 0},
    {U"\u2a20", tok::SCHPIPE, 0},
    {U"post", tok::ZPOST, 0},
    {U"pre", tok::ZPRE, 0},
    {U"\u2a21", tok::SCHPROJ, 0},
    {U"\u0394", tok::DELTA, 0},
    {U"\u22a2", tok::TURNSTILE, KEYINSTROKE},
};
// Program keywords, entered with setwordtok into the FWLEX lexicon; BOOLEAN and INTEGER both give
// TYPEMARK, so the parser cannot tell them apart by token, and every entry has decor 0.
const keyword sparksyms[] = {
    {U"&", '&', 0},
    {U"*", '*', 0},
    {U"**", tok::POWER, 0},
    {U"+", '+', 0},
    {U"-", '-', 0},
    {U",", ',', 0},
    {U".", '.', 0},
    {U"..", tok::DOTDOT, 0},
    {U"/", '/', 0},
    {U"/=", tok::NOTEQ, 0},
    {U":", ':', 0},
    {U";", ';', 0},
    {U":=", tok::BECOMES, 0},
    {U"<", '<', 0},
    {U"<=", tok::LESSEQ, 0},
    {U"<>", tok::BOX, 0},
    {U"=", '=', 0},
    {U"=>", tok::ARROW, 0},
    {U">", '>', 0},
    {U">=", tok::GREATEREQ, 0},
    {U"\u0394", tok::DELTA, 0},
    {U"ABS", tok::FWABS, 0},
    {U"AND", tok::AND, 0},
    {U"ARRAY", tok::FWARRAY, 0},
    {U"AT", tok::FWAT, 0},
    {U"BEGIN", tok::FWBEGIN, 0},
    {U"BODY", tok::FWBODY, 0},
    {U"BOOLEAN", tok::TYPEMARK, 0},
    {U"CASE", tok::FWCASE, 0},
    {U"CONSTANT", tok::FWCONSTANT, 0},
    {U"DELTA", tok::FWDELTA, 0},
    {U"DIGITS", tok::FWDIGITS, 0},
    {U"ELSE", tok::FWELSE, 0},
    {U"ELSIF", tok::FWELSIF, 0},
    {U"END", tok::FWEND, 0},
    {U"EXIT", tok::FWEXIT, 0},
    {U"FOR", tok::FWFOR, 0},
    {U"FUNCTION", tok::FWFUNCTION, 0},
    {U"IF", tok::FWIF, 0},
    {U"IN", tok::FWIN, 0},
    {U"INTEGER", tok::TYPEMARK, 0},
    {U"IS", tok::FWIS, 0},
    {U"LIMITED", tok::FWLIMITED, 0},
    {U"LOOP", tok::FWLOOP, 0},
    {U"MOD", tok::FWMOD, 0},
    {U"NOT", tok::NOT, 0},
    {U"NULL", tok::FWNULL, 0},
    {U"OF", tok::FWOF, 0},
    {U"OR", tok::OR, 0},
    {U"OTHERS", tok::FWOTHERS, 0},
    {U"OUT", tok::FWOUT, 0},
    {U"PACKAGE", tok::FWPACKAGE, 0},
    {U"PRIVATE", tok::FWPRIVATE, 0},
    {U"PROCEDURE", tok::FWPROCEDURE, 0},
    {U"RANGE", tok::FWRANGE, 0},
    {U"RECORD", tok::FWRECORD, 0},
    {U"REM", tok::FWREM, 0},
    {U"RENAMES", tok::FWRENAMES, 0},
    {U"RETURN", tok::FWRETURN, 0},
    {U"REVERSE", tok::FWREVERSE, 0},
    {U"SEPARATE", tok::FWSEPARATE, 0},
    {U"SUBTYPE", tok::FWSUBTYPE, 0},
    {U"THEN", tok::FWTHEN, 0},
    {U"TYPE", tok::FWTYPE, 0},
    {U"UNTIL", tok::FWUNTIL, 0},
    {U"USE", tok::FWUSE, 0},
    {U"WHEN", tok::FWWHEN, 0},
    {U"WHILE", tok::FWWHILE, 0},
    {U"WITH", tok::FWWITH, 0},
    {U"XOR", tok::XOR, 0},
    {U"|", '|', 0},
};
// Tactic keywords for the TACLEX lexicon; "dot" and ⦁ both give SPOT, and ";" gives TACSEMI rather
// than the plain ';' token; words shared with other tables, such as "let" or "==", keep a separate
// token per lexicon because setwordtok takes the language.
const keyword tacticsyms[] = {
    {U"++", tok::PLUSPLUS, 0},
    {U"-", '-', 0},
    {U",", ',', 0},
    {U".", '.', 0},
    {U"::", tok::COLONCOLON, 0},
    {U";", tok::TACSEMI, 0},
    {U"==", tok::DEFEQ, 0},
    {U"antecedent", tok::ANTECEDENT, 0},
    {U"consequent", tok::CONSEQUENT, 0},
    {U"decl", tok::TACDECL, 0},
    {U"declof", tok::DECLOF, 0},
    {U"decls", tok::TACDECLS, 0},
    {U"declsafter", tok::DECLSAFTER, 0},
    {U"declsbefore", tok::DECLSBEFORE, 0},
    {U"decn", tok::TACDECN, 0},
    {U"decnof", tok::DECNOF, 0},
    {U"dot", tok::SPOT, 0},
    {U"\u2981", tok::SPOT, 0},
    {U"expr", tok::TACEXPR, 0},
    {U"exprs", tok::TACEXPRS, 0},
    {U"fail", tok::FAIL, 0},
    {U"goal", tok::TACGOAL, 0},
    {U"let", tok::LET, 0},
    {U"map", tok::MAP, 0},
    {U"match", tok::MATCH, 0},
    {U"name", tok::TACNAME, 0},
    {U"names", tok::TACNAMES, 0},
    {U"numb", tok::TACNUMB, 0},
    {U"\u2228", tok::OR, 0},
    {U"parsedecl", tok::PARSEDECL, 0},
    {U"parsedecls", tok::PARSEDECLS, 0},
    {U"parseexpr", tok::PARSEEXPR, 0},
    {U"parseexprs", tok::PARSEEXPRS, 0},
    {U"parsename", tok::PARSENAME, 0},
    {U"parsepred", tok::PARSEPRED, 0},
    {U"parsestxt", tok::PARSESTXT, 0},
    {U"patante", tok::PATANTE, 0},
    {U"patcons", tok::PATCONS, 0},
    {U"patgoal", tok::PATGOAL, 0},
    {U"pred", tok::TACPRED, 0},
    {U"rec", tok::REC, 0},
    {U"renms", tok::TACRENMS, 0},
    {U"skip", tok::SKIP, 0},
    {U"str", tok::TACSTR, 0},
    {U"stxt", tok::TACSTXT, 0},
    {U"type", tok::TACTYPE, 0},
    {U"typeof", tok::TYPEOF, 0},
    {U"|", '|', 0},
    {U"||", tok::BARBAR, 0},
};

// The table lengths that initst passes to enterall, computed from the arrays so they track every
// entry.
const size_t ntroffsyms = sizeof troffsyms / sizeof troffsyms[0];
const size_t nsparksyms = sizeof sparksyms / sizeof sparksyms[0];
const size_t ntacticsyms = sizeof tacticsyms / sizeof tacticsyms[0];
// The build fails unless these counts match the tables, so adding or removing a keyword means
// changing the number here too.
static_assert(sizeof troffsyms / sizeof troffsyms[0] == 67);
static_assert(sizeof sparksyms / sizeof sparksyms[0] == 71);
static_assert(sizeof tacticsyms / sizeof tacticsyms[0] == 49);

namespace {

// Views a table's UTF-32 literal as a 0-terminated Z string in place, without copying it.
const zchartype *zcs(const char32_t *text) { return reinterpret_cast<const zchartype *>(text); }

// The decoration list a keyword's decor code stands for: one numeric stroke 1, one input stroke ?,
// or nil (undecorated) for 0 and any other code; the cells are made afresh on each call.
celltype keydecors(unsigned decor) {
    switch (decor) {
    case KEYNUMSTROKE1: return mkconslist(mknatdecor(1), nil);
    case KEYINSTROKE: return mkconslist(mkindecor(), nil);
    default: return nil;
    }
}

// The lexicon of the language in force: the top state's, Z without one.
unsigned languagenow() { return lexer != nullptr ? lexer->language : ZEDLEX; }

// Records the language on the top state, if there is one, before entering, so afterwards that
// state is left with the last table's language; Z keys go to the word's key list, other languages
// to the word's token in that lexicon.
void enterall(const keyword *table, size_t n, unsigned language) {
    if (lexer != nullptr) lexer->language = language;
    for (size_t i = 0; i < n; i++) {
        const keyword &k = table[i];
        if (language == ZEDLEX) enterzkeydecor(zcs(k.text), keydecors(k.decor), k.token);
        else setwordtok(yylookup(zcs(k.text)), k.token, language);
    }
}

}  // namespace

// Keeps at most one key per decoration list on a word: when an equal list is found, only its token
// box is replaced, and only if the token differs; otherwise a new (decorations, token) pair is put
// at the front. For example, entering ∃ plain and then with stroke 1 gives two pairs, and entering
// both again finds each pair and adds nothing.
void enterzkeydecor(const zchartype *text, celltype decors, nattype token) {
    celltype word = yylookup(text);
    for (celltype l = word_zkeys(word); l != nil; l = conslist_tail(l)) {
        celltype key = conslist_head(l);
        if (equal(pair_left(key), decors)) {
            if (natbox_val(pair_right(key)) != token) setpairright(key, mknatbox(token));
            return;
        }
    }
    setwordzkeys(word, mkconslist(mkpair(decors, mknatbox(token)), word_zkeys(word)));
}

// A key for the undecorated word.
void enterzkey(const zchartype *text, nattype token) { enterzkeydecor(text, nil, token); }

// Enters the word into the lexicon of the top lexer state, or into Z's when no state is pushed.
void enterword(const zchartype *text, nattype token) { setwordtok(yylookup(text), token, languagenow()); }

// Enters the Z table first, then the program and tactic tables, each in the lexicon named beside
// it.
void initst() {
    enterall(troffsyms, ntroffsyms, ZEDLEX);
    enterall(sparksyms, nsparksyms, FWLEX);
    enterall(tacticsyms, ntacticsyms, TACLEX);
    // enterall leaves the top state set to TACLEX after the last table, so it is put back to Z,
    // the language a state starts lexing in.
    if (lexer != nullptr) lexer->language = ZEDLEX;
}

}  // namespace tarno
