// Operator templates and token scopes: the token class each word of a
// template takes from its place among the operands, the templates in force
// (a root, newest first) with the conflicts a new one brings, and the scoped
// operations that give words temporary tokens in one lexicon or several and
// take them back.
#include "parse.h"
#include "parseinternal.h"

namespace tarno {

// Holds 0 until p_parsefixs is called with INIT, which sets the empty list.
celltype parsefixs = 0;

void p_parsefixs(rootops op) {
    // Any other operation goes to rootop with the variable's address, so the templates stay
    // reachable across collections.
    if (op == INIT) parsefixs = nil;
    else rootop(op, &parsefixs);
}

void tokscopesroots(rootops op) { p_parsefixs(op); }

namespace {

// The relation form of a function template's word class; the middle words
// ES and SS have one form for both.
nattype relationclass(nattype c) {
    // Maps a function template's class to its relation form; ES, SS and any other class are
    // returned as they are.
    switch (c) {
    case tok::I: return tok::IP;
    case tok::PRE: return tok::PREP;
    case tok::POST: return tok::POSTP;
    case tok::L: return tok::LP;
    case tok::EL: return tok::ELP;
    case tok::ER: return tok::ERP;
    case tok::SR: return tok::SRP;
    case tok::ERE: return tok::EREP;
    case tok::SRE: return tok::SREP;
    default: return c;
    }
}

// A slot with no operand is never a sequence operand.
bool seqoperand(celltype operand) { return operand != bottom && natbox_val(operand) == SEQRAND; }

}  // namespace

listtype temp2toks(celltype temp, ordtype func) {
    std::vector<celltype> pairs;
    for (celltype l = temp; l != nil; l = conslist_tail(l)) pairs.push_back(conslist_head(l));
    std::vector<celltype> toks;
    // The walk stops at the first pair without a word. For "_ + _", given as [(x,+),(y,bottom)],
    // the first word has an operand before it and an operand next, so it is I. For "( _ )", given
    // as [(bottom,"("),(x,")")], "(" is L and ")" is ER, or SR when x is a sequence slot.
    for (size_t i = 0; i < pairs.size() && pair_right(pairs[i]) != bottom; i++) {
        celltype operand = pair_left(pairs[i]);
        bool further = i + 1 < pairs.size();
        bool wordnext = further && pair_right(pairs[i + 1]) != bottom;
        nattype c;
        if (i == 0) {
            if (!further) c = tok::POST;
            else if (operand == bottom) c = wordnext ? tok::L : tok::PRE;
            else c = wordnext ? tok::EL : tok::I;
        } else if (further) {
            if (wordnext) c = seqoperand(operand) ? tok::SS : tok::ES;
            else c = seqoperand(operand) ? tok::SRE : tok::ERE;
        } else {
            c = seqoperand(operand) ? tok::SR : tok::ER;
        }
        toks.push_back(mktoken(pair_right(pairs[i]), func == TRUEBOOLE ? c : relationclass(c)));
    }
    return cells2list(toks);
}

void yynewtoken(celltype token) { setwordtok(token_word(token), token_nat(token), ZEDLEX); }

void yynewtokens(listtype tokens) { yynewtoks(tokens, ZEDLEX); }

void yynewtoks(listtype tokens, unsigned lex) {
    for (celltype l = tokens; l != nil; l = conslist_tail(l))
        setwordtok(token_word(conslist_head(l)), token_nat(conslist_head(l)), lex);
}

// Every word is set to NAME whatever it held before, so a word that had another token loses it,
// and taking a list back twice is harmless.
void yyoldtoks(listtype tokens, unsigned lex) {
    for (celltype l = tokens; l != nil; l = conslist_tail(l)) setwordtok(token_word(conslist_head(l)), NAME, lex);
}

void yynewkeys(listtype tokens, unsigned lex) {
    for (celltype l = tokens; l != nil; l = conslist_tail(l)) {
        celltype word = token_word(conslist_head(l));
        // A result of 0 means the word has no entry in this lexicon yet; it is set to NAME before
        // the new token. A word that already had a real token is reported only after the new token
        // is set, so the new token stays.
        nattype old = wordtok(word, lex);
        bool declared = old != NAME && old != 0;
        if (old == 0) setwordtok(word, NAME, lex);
        setwordtok(word, token_nat(conslist_head(l)), lex);
        if (declared) reportword("S_WORDALREADY", word);
    }
}

namespace {

bool tokensname(listtype tokens, celltype word) {
    for (celltype l = tokens; l != nil; l = conslist_tail(l))
        if (token_word(conslist_head(l)) == word) return true;
    return false;
}

}  // namespace

listtype yynewfixs(listtype fixs) {
    listtype triples = nil;
    for (celltype l = fixs; l != nil; l = conslist_tail(l)) {
        celltype fix = conslist_head(l);
        // Existing templates are scanned newest first, up to and including the first one with the
        // new template's precedence. Words shared with templates before that one are reported; the
        // one found only adds a (new word, precedence, old word) triple when the associativities
        // differ.
        for (celltype f = parsefixs; f != nil; f = conslist_tail(f)) {
            celltype old = conslist_head(f);
            if (fix_prec(old) == fix_prec(fix)) {
                if (fix_assoc(old) != fix_assoc(fix))
                    triples = mkconslist(mktrip(fix_word(fix), mknatbox(fix_prec(fix)), fix_word(old)), triples);
                break;
            }
            for (celltype t = fix_toks(old); t != nil; t = conslist_tail(t)) {
                celltype word = token_word(conslist_head(t));
                if (tokensname(fix_toks(fix), word)) reportword("S_WORDMULTIPREC", word);
            }
        }
        // Each template is prepended before the next is checked, so templates in the same list are
        // compared against each other too.
        parsefixs = mkconslist(fix, parsefixs);
    }
    return triples;
}

void yyclearfixs() {
    // Puts the words of every template back to NAME in the Z lexicon before emptying the list.
    for (celltype f = parsefixs; f != nil; f = conslist_tail(f)) yyoldtoks(fix_toks(conslist_head(f)), ZEDLEX);
    parsefixs = nil;
}

namespace {

nattype joktoken(celltype jok) {
    // One token per joker kind; a kind the switch does not return for goes to badcons.
    switch (caseof<consof::jok>(jok, "joktoken")) {
    case consof::jok::termjok: return tok::JOKEXPR;
    case consof::jok::predjok: return tok::JOKPRED;
    case consof::jok::decjok: return tok::JOKDECL;
    case consof::jok::defjok: return tok::JOKGOAL;
    case consof::jok::termsjok: return tok::JOKEXPRS;
    case consof::jok::declsjok: return tok::JOKDECLS;
    case consof::jok::schjok: return tok::JOKSTXT;
    case consof::jok::namejok: return tok::JOKNAME;
    case consof::jok::namesjok: return tok::JOKNAMES;
    case consof::jok::renmsjok: return tok::JOKRENMS;
    case consof::jok::strjok: return tok::JOKSTR;
    case consof::jok::typejok: return tok::JOKTYPE;
    case consof::jok::decnjok: return tok::JOKDECN;
    case consof::jok::numbjok: return tok::JOKNUMB;
    }
    badcons(jok, "joktoken");
}

celltype decword(celltype dec) {
    celltype word, decors;
    if (!namespelling(decname(dec), &word, &decors)) badcons(decname(dec), "decword");
    return word;
}

// Sets the word of each joker to its joker token (or to NAME) in the Z and
// tactic lexicons.
void jokscope(listtype joks, bool enter) {
    // Entering and leaving set the same words in both the Z and tactic lexicons, so the lexicons
    // stay in step.
    for (celltype l = joks; l != nil; l = conslist_tail(l)) {
        celltype jok = conslist_head(l);
        celltype word = decword(jok_dec(jok));
        nattype t = enter ? joktoken(jok) : NAME;
        setwordtok(word, t, ZEDLEX);
        setwordtok(word, t, TACLEX);
    }
}

void tacparscope(listtype decs, nattype t) {
    // Tactic parameters touch only the tactic lexicon.
    for (celltype l = decs; l != nil; l = conslist_tail(l)) setwordtok(decword(conslist_head(l)), t, TACLEX);
}

}  // namespace

void newjoks(listtype joks) { jokscope(joks, true); }
void oldjoks(listtype joks) { jokscope(joks, false); }
void newtacpars(listtype decs) { tacparscope(decs, tok::TACPAR); }
void oldtacpars(listtype decs) { tacparscope(decs, NAME); }

}  // namespace tarno
