/*
 * Provides the helpers the parser tests share. startparseheap resets the heap, the template and
 * scope roots and the report list, and inparseheap does that in a child before running a test
 * body. fixof turns a blank-separated written form into a template with its operand/word pairs,
 * its tokens and its joined word. inforce puts such a template and its tokens in force, and infix
 * does both steps. V, A, R, P and L build formulas. showfrm, showterm and showpred print formulas,
 * terms and predicates recursively as short text, and reports joins the report keys.
 */
#include "parsetest.h"

#include <sstream>

#include "univ.h"
#include "zbuild.h"

namespace parsetest {

void startparseheap() {
    zsupport::startzheap();
    parsedefroots(INIT);
    tokscopesroots(INIT);
    // Clearing the reports here means each test sees only the reports its own body makes.
    yyreports.clear();
}

void inparseheap(const std::function<void()> &fn) {
    // The reset runs inside the lambda, so it happens in the child just before fn and not in the
    // calling process.
    testsupport::expectinchild([&] {
        startparseheap();
        fn();
    });
}

namespace {

// Splits on blanks. A run of blanks, or a leading or trailing blank, yields no empty part, so U"_
// + _" gives "_", "+", "_".
std::vector<std::u32string> parts(const char32_t *form) {
    std::vector<std::u32string> out;
    std::u32string cur;
    for (const char32_t *c = form;; c++) {
        if (*c == U' ' || *c == 0) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
            // The break comes after the final part is pushed, so a form that does not end in a
            // blank keeps its last part.
            if (*c == 0) break;
        } else {
            cur += *c;
        }
    }
    return out;
}

// The pointer aliases s's buffer and is valid only while s lives. The callers pass it straight to
// yylookup while the string is still in scope.
const zchartype *Zs(const std::u32string &s) { return reinterpret_cast<const zchartype *>(s.c_str()); }

}  // namespace

// Pairs each operator word with the operand mark just before it, or bottom if there is none. For
// "_ + _" this gives the pairs (NORMRAND, +) and (NORMRAND, ⊥) and the word " _ + _ ". For "⟨ ,,
// ⟩" it gives (⊥, ⟨) and (SEQRAND, ⟩) and the word "⟨ ,, ⟩".
celltype fixof(const char32_t *form, ordtype cat, nattype prec, ordtype assoc) {
    std::vector<celltype> pairs;
    std::u32string whole;
    celltype operand = bottom;
    for (const std::u32string &p : parts(form)) {
        if (p == U"_" || p == U",,") {
            operand = mknatbox(p == U"_" ? NORMRAND : SEQRAND);
            whole += U" " + p + U" ";
        } else {
            pairs.push_back(mkpair(operand, yylookup(Zs(p))));
            operand = bottom;
            whole += p;
        }
    }
    // A trailing operand has no word after it, so it gets a pair of its own with a bottom word. A
    // form that ends in a word leaves operand at bottom and adds nothing here.
    if (operand != bottom) pairs.push_back(mkpair(operand, bottom));
    celltype temp = zsupport::list(pairs);
    celltype fix = mkfix(cat, prec, assoc, temp);
    // The token flag passed to temp2toks is FALSEBOOLE only for relation templates and TRUEBOOLE
    // for every other category.
    setfixtoks(fix, temp2toks(temp, cat == RELCAT ? FALSEBOOLE : TRUEBOOLE));
    setfixword(fix, yylookup(Zs(whole)));
    return fix;
}

void inforce(celltype fix) {
    // The template goes in as a one-element list.
    yynewfixs(mkconslist(fix, nil));
    yynewtokens(fix_toks(fix));
}

celltype infix(const char32_t *form, nattype prec, ordtype assoc, ordtype cat) {
    celltype fix = fixof(form, cat, prec, assoc);
    inforce(fix);
    return fix;
}

// For each token, appends the name of every tokentable entry whose number matches. A token with no
// matching entry adds nothing.
std::string words(listtype toks) {
    std::string out;
    for (celltype l = toks; l != nil; l = conslist_tail(l)) {
        nattype n = token_nat(conslist_head(l));
        for (const tokenentry &e : tokentable)
            if (e.num == n) out += (out.empty() ? "" : " ") + std::string(e.name);
    }
    return out;
}

celltype V(const char32_t *text) {
    // A reference formula to the undecorated name (nil decorations), with bottom as its second
    // field.
    return mkreffrm(mkrefname(yylookup(reinterpret_cast<const zchartype *>(text)), nil), bottom);
}

celltype Aw(celltype word, const std::vector<celltype> &ops, celltype decors) {
    // A decors of 0, the default, becomes nil, so omitting the decorations gives the same cell as
    // passing an empty list.
    return mkappfrm(mkrefterm(mkrefname(word, decors == 0 ? nil : decors), mknilterms()), zsupport::list(ops));
}
celltype A(celltype fix, const std::vector<celltype> &ops, celltype decors) { return Aw(fix_word(fix), ops, decors); }

celltype Rw(celltype word, const std::vector<celltype> &ops) {
    return mkrelfrm(mkrefterm(mkrefname(word, nil), mknilterms()), zsupport::list(ops));
}
celltype R(celltype fix, const std::vector<celltype> &ops) { return Rw(fix_word(fix), ops); }

celltype P(celltype frm) { return mkparenfrm(frm); }

// end of 0 gives a nilfrm terminator. Any other end becomes the tail that follows the listed
// formulas.
celltype L(const std::vector<celltype> &frms, celltype end) {
    celltype l = end == 0 ? mknilfrm() : end;
    // Builds from the back so frms[0] ends up first. The post-decrement test keeps the unsigned
    // index from wrapping below zero.
    for (size_t i = frms.size(); i-- > 0;) l = mkconsfrm(frms[i], l);
    return l;
}

namespace {

// The operator words of a template word, without operand marks or blanks.
std::string opwords(celltype word) {
    // Parts are joined with no separator, so " _ + _ " gives "+" and "⟨ ,, ⟩" gives "⟨⟩".
    std::string text = zsupport::spelling(word), out, part;
    std::istringstream in(text);
    while (in >> part)
        if (part != "_" && part != ",,") out += part;
    return out;
}

std::string decors(celltype ds) {
    std::string out;
    // Either bottom or nil ends the list, so a missing decoration list prints as "".
    for (celltype l = ds; l != bottom && l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        switch (kindof(d)) {
        case con::indecor: out += "?"; break;
        case con::outdecor: out += "!"; break;
        case con::nextdecor: out += "'"; break;
        // Every decoration that is not in, out or next is printed as a number, for example "_2".
        // With in then next the result is "?'".
        default: out += "_" + std::to_string(natdecor_nat(d));
        }
    }
    return out;
}

std::string nametext(celltype name) {
    celltype word, ds;
    // Prints "?" when namespelling cannot spell the name.
    if (!namespelling(name, &word, &ds)) return "?";
    return opwords(word) + decors(ds);
}

std::string joined(const std::vector<std::string> &xs, const char *sep = ", ") {
    std::string out;
    for (size_t i = 0; i < xs.size(); i++) out += (i ? sep : "") + xs[i];
    return out;
}

std::vector<std::string> termlist(celltype terms) {
    std::vector<std::string> out;
    celltype l = terms;
    // Collects terms until the list is no longer a consterms. A jokterms ending is added as
    // "?name...", and any other ending adds nothing.
    for (; kindof(l) == con::consterms; l = consterms_rear(l)) out.push_back(showterm(consterms_fore(l)));
    if (kindof(l) == con::jokterms) out.push_back("?" + nametext(jokterms_name(l)) + "...");
    return out;
}

}  // namespace

std::string showfrm(celltype frm) {
    if (frm == bottom) return "⊥";
    switch (kindof(frm)) {
    case con::appfrm: {
        std::string out = "(" + nametext(refterm_name(appfrm_term(frm)));
        // Applications and relations print in the same shape, so the two can only be told apart by
        // their word.
        for (celltype l = appfrm_frms(frm); l != nil; l = conslist_tail(l)) out += " " + showfrm(conslist_head(l));
        return out + ")";
    }
    case con::relfrm: {
        std::string out = "(" + nametext(refterm_name(relfrm_term(frm)));
        for (celltype l = relfrm_frms(frm); l != nil; l = conslist_tail(l)) out += " " + showfrm(conslist_head(l));
        return out + ")";
    }
    case con::reffrm: return nametext(reffrm_name(frm));
    case con::parenfrm: return "[" + showfrm(parenfrm_frm(frm)) + "]";
    case con::consfrm: case con::nilfrm: {
        std::vector<std::string> xs;
        celltype l = frm;
        // Collects items until the first non-cons tail. That tail, whether a nilfrm or an L end,
        // is not printed.
        for (; kindof(l) == con::consfrm; l = consfrm_rear(l)) xs.push_back(showfrm(consfrm_fore(l)));
        return "<" + joined(xs, " ") + ">";
    }
    // Other kinds fall back to frm2text inside braces.
    default: return std::string("{") + frm2text(frm) + "}";
    }
}

std::string showterm(celltype t) {
    if (t == bottom) return "⊥";
    switch (kindof(t)) {
    case con::refterm: {
        std::string out = nametext(refterm_name(t));
        // The instantiation list is shown only when inst is TRUEBOOLE.
        if (refterm_inst(t) == TRUEBOOLE) out += "[" + joined(termlist(refterm_terms(t))) + "]";
        return out;
    }
    case con::appterm: {
        celltype arg = appterm_arg(t), fix = appterm_fix(t);
        if (fix == bottom) return "app(" + showterm(appterm_fun(t)) + ", " + showterm(arg) + ")";
        // With a template of arity above 1 and a tuple argument, the tuple's terms are spread out,
        // so this prints "+(a, b)" rather than "+((a, b))".
        std::string args = fixarity(fix) > 1 && kindof(arg) == con::tupleterm ? joined(termlist(tupleterm_terms(arg)))
                                                                              : showterm(arg);
        return showterm(appterm_fun(t)) + "(" + args + ")";
    }
    case con::tupleterm: return "(" + joined(termlist(tupleterm_terms(t))) + ")";
    case con::setterm: return "{" + joined(termlist(setterm_terms(t))) + "}";
    case con::prodterm: return "×(" + joined(termlist(prodterm_terms(t))) + ")";
    case con::psterm: return "ℙ(" + showterm(psterm_term(t)) + ")";
    case con::numbterm: {
        celltype n = numbterm_numb(t);
        // Only univnumb numbers print their value, and any other number prints as "numb".
        if (kindof(n) == con::univnumb) return std::to_string(univtoi(univnumb_univ(n)));
        return "numb";
    }
    case con::jokterm: return "?" + nametext(jokterm_name(t)) + (jokterm_one(t) == TRUEBOOLE ? "!" : "");
    case con::decjokterm: return "?d" + nametext(decjokterm_name(t)) + (decjokterm_one(t) == TRUEBOOLE ? "!" : "");
    case con::asterm: return showterm(asterm_jok(t)) + " as " + showterm(asterm_term(t));
    case con::thetaterm: return "θ" + showterm(thetaterm_term(t)) + decors(thetaterm_decors(t));
    // The single decoration is wrapped in a one-element list so decors can print it.
    case con::decorterm: return "(" + showterm(decorterm_term(t)) + ")" + decors(mkconslist(decorterm_decor(t), nil));
    case con::wildterm: return "_";
    default: return "<" + zsupport::dump(t) + ">";
    }
}

std::string showpred(celltype p) {
    if (p == bottom) return "⊥";
    switch (kindof(p)) {
    case con::relpred:
        if (relpred_fix(p) == bottom) return showterm(relpred_term(p)) + " ∈ " + showterm(relpred_rel(p));
        // With a template, the relation is rebuilt as an application so that it prints like an
        // operator, as in "<(a, b)" rather than "(a, b) ∈ <".
        return showterm(mkappterm(relpred_rel(p), relpred_term(p), relpred_fix(p)));
    case con::logpred: {
        celltype log = logpred_log(p);
        // Any logic kind other than and or or prints as ⇒.
        const char *op = kindof(log) == con::andlog ? "∧" : kindof(log) == con::orlog ? "∨" : "⇒";
        return "(" + showpred(logpred_pred1(p)) + " " + op + " " + showpred(logpred_pred2(p)) + ")";
    }
    case con::truepred: return "true";
    case con::falsepred: return "false";
    case con::negpred: return "¬" + showpred(negpred_pred(p));
    case con::jokpred: return "?" + nametext(jokpred_name(p)) + (jokpred_one(p) == TRUEBOOLE ? "!" : "");
    case con::aspred: return showpred(aspred_jok(p)) + " as " + showpred(aspred_pred(p));
    case con::termpred: return "termpred(" + showterm(termpred_term(p)) + ")";
    default: return "<" + zsupport::dump(p) + ">";
    }
}

std::string reports() {
    std::string out;
    for (const auto &r : yyreports)
        out += (out.empty() ? "" : " ") + r.key + (r.arg.empty() ? "" : "(" + r.arg + ")");
    return out;
}

}  // namespace parsetest
