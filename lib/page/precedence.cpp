// Precedence, fixity and associativity of terms, predicates and program
// expressions, and the one bracketing rule every expression printer uses.
// Most kinds have a fixed row in a table; the rows that depend on the item
// (references, applications, connectives, relations) are computed.
#include <cstring>
#include <unordered_map>

#include "page.h"
#include "univ.h"
#include "zlib.h"

namespace tarno {

namespace {

// Each constant is prectop applied to a negative number; the tables and the computed cases below
// mix them with plain numbers such as 50 or 140, and parens and parenslist compare both kinds with
// < and ==.
constexpr prectype TOP66 = prectop(-66), TOP71 = prectop(-71), TOP76 = prectop(-76), TOP81 = prectop(-81),
                   TOP86 = prectop(-86), TOP91 = prectop(-91), TOP100 = prectop(-100);

// One table line: the precedence, fixity and associativity that the term or predicate lookups
// return for a kind found in the table.
struct row {
    prectype prec;
    fixitytype fixity;
    assoctype assoc;
};

// The terms whose row does not depend on the term itself.
const std::unordered_map<unsigned, row> &termrows() {
    // Built once on the first call and shared by every later call; a kind absent here falls
    // through to the caller's switch, where badcons ends the run for a kind no case handles.
    static const std::unordered_map<unsigned, row> rows = {
        {con::thetaterm, {TOP71, PreFix, RightAssoc}},  {con::compterm, {TOP66, NoFix, LeftAssoc}},
        {con::setterm, {TOP66, NoFix, LeftAssoc}},      {con::tupleterm, {TOP66, NoFix, LeftAssoc}},
        {con::strterm, {TOP66, NoFix, LeftAssoc}},      {con::bindterm, {TOP66, NoFix, LeftAssoc}},
        {con::schterm, {TOP66, NoFix, LeftAssoc}},      {con::jokterm, {TOP66, NoFix, LeftAssoc}},
        {con::decjokterm, {TOP66, NoFix, LeftAssoc}},   {con::wildterm, {TOP66, NoFix, LeftAssoc}},
        {con::hushterm, {TOP66, NoFix, LeftAssoc}},     {con::lambdaterm, {50, PreFix, LeftAssoc}},
        {con::selterm, {TOP76, PostFix, NonAssoc}},     {con::tuselterm, {TOP76, PostFix, NonAssoc}},
        {con::prodterm, {108, InFix, NonAssoc}},        {con::psterm, {TOP100, PreFix, RightAssoc}},
        {con::ifterm, {45, PreFix, RightAssoc}},        {con::decorterm, {TOP86, PostFix, LeftAssoc}},
        {con::undecorterm, {TOP91, PreFix, RightAssoc}}, {con::srenmterm, {TOP81, PostFix, LeftAssoc}},
        {con::negterm, {35, PreFix, RightAssoc}},       {con::preterm, {80, PreFix, RightAssoc}},
        {con::postterm, {85, PreFix, RightAssoc}},      {con::frcterm, {60, InFix, LeftAssoc}},
        {con::pipeterm, {65, InFix, LeftAssoc}},        {con::projterm, {75, InFix, LeftAssoc}},
        {con::zovterm, {55, InFix, LeftAssoc}},         {con::qntterm, {10, PreFix, LeftAssoc}},
        {con::hideterm, {70, PostFix, LeftAssoc}},      {con::asterm, {5, PreFix, RightAssoc}},
    };
    return rows;
}

// The predicates whose row does not depend on the predicate itself; a
// kind whose precedence or fixity is an error is not here.
const std::unordered_map<unsigned, row> &predrows() {
    // Kinds absent here (termpred, logpred, relpred, the comparisons, specpred, onepred) are
    // decided by the if-chains of predprec, predfixity and predassoc.
    static const std::unordered_map<unsigned, row> rows = {
        {con::negpred, {35, PreFix, RightAssoc}},   {con::qntpred, {10, PreFix, RightAssoc}},
        {con::aspred, {5, PreFix, RightAssoc}},     {con::nlpred, {TOP66, InFix, NonAssoc}},
        {con::falsepred, {TOP66, NoFix, NonAssoc}}, {con::truepred, {TOP66, NoFix, NonAssoc}},
        {con::jokpred, {TOP66, NoFix, NonAssoc}},   {con::wildpred, {TOP66, NoFix, NonAssoc}},
        {con::hushpred, {TOP66, NoFix, NonAssoc}},  {con::cmstmpred, {TOP66, NoFix, NonAssoc}},
    };
    return rows;
}

const row *rowof(const std::unordered_map<unsigned, row> &rows, celltype x) {
    // Keyed by kindof alone, so each kind has one row whatever its fields; nullptr tells the
    // caller to compute the row instead.
    auto it = rows.find(kindof(x));
    return it == rows.end() ? nullptr : &it->second;
}

// Correct only while the six comparison kinds have contiguous codes from eqpred to geqpred.
bool iscomparison(unsigned k) { return k >= con::eqpred && k <= con::geqpred; }

// Only two outcomes: fix_assoc equal to TRUEBOOLE gives LeftAssoc, any other value RightAssoc,
// never NonAssoc.
assoctype sideof(celltype fix) { return fix_assoc(fix) == TRUEBOOLE ? LeftAssoc : RightAssoc; }

// The template of the operator an application or relation applies, or
// bottom when it is not the application of one operator name.
celltype operatorfix(celltype fun) {
    // Both tests matter: a non-reference or a reference with no declaration has no template, so a
    // caller that gets a non-bottom result also knows the item is a refterm.
    if (kindof(fun) != con::refterm || refterm_dec(fun) == bottom) return bottom;
    return decfix(refterm_dec(fun));
}

// The fixity an operator template writes: by whether it begins and ends
// with an argument place or a word.
fixitytype templatefixity(celltype fix) {
    listtype temp = fix_temp(fix);
    // An empty template counts as infix.
    if (temp == nil) return InFix;
    bool beginsplace = pair_left(conslist_head(temp)) != bottom;
    celltype last = conslist_head(temp);
    // Walks the whole list to reach its last pair; for a one-pair template the head is also the
    // last.
    for (listtype l = temp; l != nil; l = conslist_tail(l)) last = conslist_head(l);
    bool endsword = pair_right(last) != bottom;
    // Four cases: place…word is PostFix, place…place InFix, word…word NoFix, word…place PreFix.
    if (beginsplace) return endsword ? PostFix : InFix;
    return endsword ? NoFix : PreFix;
}

// The one operator of an application: its function when the application
// is not nested and applies a name with a template.
celltype applied(celltype term) {
    celltype fun = appterm_fun(term);
    // A function that is itself an application has no single operator here, so termfixity gives
    // InFix and apptermprec gives TOP91.
    if (kindof(fun) == con::appterm) return bottom;
    return operatorfix(fun);
}

}  // namespace

// ---------------------------------------------------------------- terms

prectype apptermprec(celltype term) {
    celltype fix = applied(term);
    if (fix == bottom) return TOP91;
    // When fixarity is less than the length of fix_toks the result is TOP66; otherwise the
    // template's precedence shifted by 100, so a template precedence of 30 gives 130.
    if (fixarity(fix) < length(fix_toks(fix))) return TOP66;
    return fix_prec(fix) + 100;
}

prectype termprec(celltype term) {
    if (const row *r = rowof(termrows(), term)) return r->prec;
    switch (kindof(term)) {
    case con::refterm: {
        celltype fix = operatorfix(term);
        // Only an instantiated reference to a GENCAT operator takes the template's precedence plus
        // 100; every other reference is TOP66.
        if (fix != bottom && fix_cat(fix) == GENCAT && refterm_inst(term) == TRUEBOOLE) return fix_prec(fix) + 100;
        return TOP66;
    }
    case con::choiceterm: return choiceterm_dot(term) == TRUEBOOLE ? 50 : TOP66;
    case con::letterm: return letterm_dot(term) == TRUEBOOLE ? 50 : TOP66;
    case con::appterm: return apptermprec(term);
    case con::numbterm: {
        celltype numb = numbterm_numb(term);
        // A literal is integral unless it is a univnumb that uuisint rejects; the non-integral
        // case gets 140, the same as * and / among program operators.
        bool integral = kindof(numb) != con::univnumb || uuisint(univnumb_univ(numb));
        return integral ? TOP66 : 140;
    }
    case con::logterm: return logprec(logterm_log(term));
    default: badcons(term, "termprec");
    }
}

fixitytype termfixity(celltype term) {
    if (const row *r = rowof(termrows(), term)) return r->fixity;
    switch (kindof(term)) {
    case con::refterm:
    case con::numbterm: return NoFix;
    case con::choiceterm:
    case con::letterm: return PreFix;
    case con::appterm: {
        celltype fix = applied(term);
        // Uses the same applied lookup as apptermprec, so precedence and fixity of an application
        // come from one template.
        return fix == bottom ? InFix : templatefixity(fix);
    }
    case con::logterm: return InFix;
    default: badcons(term, "termfixity");
    }
}

assoctype termassoc(celltype term) {
    if (const row *r = rowof(termrows(), term)) return r->assoc;
    switch (kindof(term)) {
    case con::refterm: {
        celltype fix = operatorfix(term);
        if (fix != bottom && fix_cat(fix) == GENCAT && refterm_inst(term) == TRUEBOOLE) return sideof(fix);
        return LeftAssoc;
    }
    // Reads the fix stored in the application itself rather than going through applied; with none
    // the application groups to the left.
    case con::appterm: return appterm_fix(term) == bottom ? LeftAssoc : sideof(appterm_fix(term));
    case con::choiceterm:
    case con::letterm:
    case con::numbterm:
    case con::logterm: return LeftAssoc;
    default: badcons(term, "termassoc");
    }
}

prectype logprec(celltype log) {
    switch (kindof(log)) {
    case con::andlog:
        // andand binds at 30, above orlog and xorlog at 25, implog at 20 and ifflog at 15; nland
        // and semiand sit lowest at 7.
        switch (andlog_and(log)) {
        case con::andand: return 30;
        case con::nland:
        case con::semiand: return 7;
        default: badord(andlog_and(log), "logprec andlog");
        }
    case con::orlog:
    case con::xorlog: return 25;
    case con::implog: return 20;
    case con::ifflog: return 15;
    default: badcons(log, "logprec");
    }
}

Boolean weakprefix(celltype term) {
    switch (kindof(term)) {
    // A weak term is a psterm or one whose operator template is prefix; operandparens brackets
    // such a term whenever it follows, whatever the precedences.
    case con::psterm: return TRUE;
    case con::refterm: {
        celltype fix = operatorfix(term);
        bool prefix = fix != bottom && refterm_inst(term) == TRUEBOOLE && templatefixity(fix) == PreFix;
        return prefix ? TRUE : FALSE;
    }
    case con::appterm: return applied(term) != bottom && termfixity(term) == PreFix ? TRUE : FALSE;
    default: return FALSE;
    }
}

// ---------------------------------------------------------------- predicates

prectype predprec(celltype pred) {
    if (const row *r = rowof(predrows(), pred)) return r->prec;
    unsigned k = kindof(pred);
    if (k == con::termpred) return TOP66;
    if (k == con::logpred) return logprec(logpred_log(pred));
    // Relations and all six comparisons share 40, so under a connective, whose precedence is at
    // most 30, they need no brackets by precedence.
    if (k == con::relpred || iscomparison(k)) return 40;
    badcons(pred, "predprec");
}

fixitytype predfixity(celltype pred) {
    if (const row *r = rowof(predrows(), pred)) return r->fixity;
    unsigned k = kindof(pred);
    if (k == con::termpred) return termfixity(termpred_term(pred));
    if (k == con::logpred || iscomparison(k)) return InFix;
    if (k == con::specpred) return NoFix;
    if (k == con::relpred) {
        celltype rel = relpred_rel(pred), fix = operatorfix(rel);
        // When fix is not bottom, operatorfix has already found rel to be a refterm, so
        // refterm_inst reads only a reference; an instantiated operator is printed infix.
        if (fix == bottom || refterm_inst(rel) == TRUEBOOLE) return InFix;
        return templatefixity(fix);
    }
    badcons(pred, "predfixity");
}

assoctype predassoc(celltype pred) {
    if (const row *r = rowof(predrows(), pred)) return r->assoc;
    unsigned k = kindof(pred);
    if (k == con::termpred) return termassoc(termpred_term(pred));
    // Only implication groups to the right, matching the RightAssoc that pplog passes for implog
    // when it brackets operands.
    if (k == con::logpred) return kindof(logpred_log(pred)) == con::implog ? RightAssoc : LeftAssoc;
    // NonAssoc means parens brackets these at equal precedence on either side unless a postfix or
    // prefix fixity lets them stay bare.
    if (k == con::relpred || k == con::specpred || k == con::onepred) return NonAssoc;
    badcons(pred, "predassoc");
}

// ---------------------------------------------------------------- program expressions

namespace {

// The precedence of a program operator by its word; 0 for another word.
prectype aexpopprec(celltype aexp, bool *logical) {
    celltype word, decors;
    // A function that is not a plain name gets TOP91, as does a word missing from the table.
    if (!namespelling(appaexp_fun(aexp), &word, &decors)) return TOP91;
    const zchartype *w = wsymtext(word_wsym(word));
    static const struct {
        const char *word;
        prectype prec;
        bool logical;
    } ops[] = {
        {"and", 30, true}, {"and then", 30, true}, {"or", 30, true}, {"or else", 30, true}, {"xor", 30, true},
        {"=", 40, false},  {"/=", 40, false},      {"<", 40, false}, {"<=", 40, false},     {">", 40, false},
        {">=", 40, false}, {"+", 130, false},      {"-", 130, false}, {"&", 130, false},    {"*", 140, false},
        {"/", 140, false}, {"mod", 140, false},    {"rem", 140, false},
        // The keywords' own words, as the parser names their applications.
        {"MOD", 140, false}, {"REM", 140, false},
    };
    // Exact comparison of the whole word, in table order, so "and then" matches only its own
    // entry; *logical is written only on a match, so callers must initialise it to false.
    for (const auto &op : ops)
        if (zstrcmp(w, op.word) == 0) {
            *logical = op.logical;
            return op.prec;
        }
    return TOP91;
}

}  // namespace

prectype aexpprec(celltype aexp) {
    bool logical = false;
    switch (kindof(aexp)) {
    // Calls rank with unmatched operator words at TOP91; every other expression kind is TOP66.
    case con::callaexp: return TOP91;
    case con::appaexp: return aexpopprec(aexp, &logical);
    default: return TOP66;
    }
}

Boolean islogicalaexp(celltype aexp) {
    bool logical = false;
    // Only an appaexp can be logical; the precedence aexpopprec returns is discarded here.
    if (kindof(aexp) == con::appaexp) aexpopprec(aexp, &logical);
    return logical ? TRUE : FALSE;
}

// ---------------------------------------------------------------- brackets

namespace {

listtype inparens(celltype inshape) {
    // Always three shapes: the open bracket, the shape itself, the close bracket.
    return mkconslist(text2shape("("), mkconslist(inshape, mkconslist(text2shape(")"), nil)));
}

}  // namespace

listtype parens(Boolean leftrand, prectype outp, assoctype outa, fixitytype outf, prectype inp, assoctype ina,
                fixitytype inf, celltype inshape) {
    bool infixes = outf == InFix && inf == InFix;
    // Bare when the inner item binds tighter, when a postfix item is the left operand or a prefix
    // item the right one, or at equal precedence between two infix forms whose shared
    // associativity matches the side; e.g. at implog's 20, RightAssoc, b ⇒ c stays bare as right
    // operand but is bracketed as left operand.
    bool bare = outp < inp || (inf == PostFix && leftrand) || (inf == PreFix && !leftrand) ||
                (inp == outp && infixes && outa == LeftAssoc && ina == LeftAssoc && leftrand) ||
                (inp == outp && infixes && outa == RightAssoc && ina == RightAssoc && !leftrand);
    // The result is one shape or three, so callers add it with pushshapes rather than as one
    // shape.
    if (bare) return mkconslist(inshape, nil);
    return inparens(inshape);
}

listtype operandparens(Boolean weak, bool follows, Boolean leftrand, prectype outp, assoctype outa, fixitytype outf,
                       prectype inp, assoctype ina, fixitytype inf, celltype inshape) {
    // A weak term that follows is bracketed even where parens would leave it bare.
    if (follows && weak == TRUE) return inparens(inshape);
    return parens(leftrand, outp, outa, outf, inp, ina, inf, inshape);
}

listtype parenslist(Boolean leftrand, prectype outp, assoctype outa, prectype inp, assoctype ina, listtype inshapes) {
    // Ignores fixity; at equal precedence it brackets only an operand sitting against a shared
    // associativity, so NonAssoc or mixed associativity at equal precedence stays unbracketed,
    // unlike in parens.
    bool brackets = inp < outp || (inp == outp && ((leftrand && outa == RightAssoc && ina == RightAssoc) ||
                                                   (!leftrand && outa == LeftAssoc && ina == LeftAssoc)));
    if (!brackets) return inshapes;
    listtype close = mkconslist(text2shape(")"), nil);
    // The brackets wrap the whole list, not each shape: the result is "(", every shape of
    // inshapes, then ")".
    return mkconslist(text2shape("("), append(inshapes, close));
}

}  // namespace tarno
