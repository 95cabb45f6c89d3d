// Program text, the smallest pieces: names with their selectors,
// expressions, decimal and based numerals, ranges and constraints,
// aggregates and actual parameter lists.  None of them is selectable on its
// own: they carry no marks.  Names print as the lexer stored them (program
// words in capitals), keywords as bold lower-case words; the texts of
// numerals and literals are byte texts, the same in every style (literals
// made safe for troff in setstyle).
#include <cstring>
#include <string>

#include "programs.h"
#include "zlib.h"

namespace tarno {

using namespace programtext;

namespace {

celltype half() { return zchar2shape(HALFEM); }

// ",%c" and a possible break: the separator of comma lists.
listtype commasep() { return listof({texts2shape(",%c", HALFEM), SH_BREAK0}); }

// The block of a list's elements through fn, sep between neighbours.
celltype listblock(listtype xs, shapefn fn, listtype sep) { return pplist(xs, nil, sep, fn, nil); }

// One operand of an operator application, already built: bracketed when
// both are logical, or when its precedence is not above the application's.
void pushoperand(std::vector<celltype> &v, celltype app, celltype rand, celltype shape, Boolean leftrand) {
    if (islogicalaexp(app) && islogicalaexp(rand)) {
        v.push_back(txt("("));
        v.push_back(shape);
        v.push_back(txt(")"));
        return;
    }
    pushshapes(v, parens(leftrand, aexpprec(app), RightAssoc, NoFix, aexpprec(rand), RightAssoc, NoFix, shape));
}

// An operator application whose left operand is built (0 for a unary
// operator); the operator is its word, never a bold keyword.
celltype application(celltype app, celltype left) {
    std::vector<celltype> v;
    if (left != 0) {
        pushoperand(v, app, appaexp_lhs(app), left, TRUE);
        v.push_back(SH_BREAK1);
    }
    v.push_back(ppaname(appaexp_fun(app)));
    v.push_back(SH_BREAK1);
    celltype rhs = appaexp_rhs(app);
    pushoperand(v, app, rhs, ppaexp(rhs), FALSE);
    return blockof(v);
}

bool isapp(celltype aexp) { return aexp != bottom && kindof(aexp) == con::appaexp; }

// A chain of applications nested to the left (a long sum) is built from
// its innermost application out, with no C++ frame per operand.
celltype applications(celltype app) {
    std::vector<celltype> spine{app};
    while (isapp(appaexp_lhs(spine.back()))) spine.push_back(appaexp_lhs(spine.back()));
    celltype innermost = appaexp_lhs(spine.back());
    celltype shape = innermost == bottom ? 0 : ppaexp(innermost);
    for (size_t i = spine.size(); i-- > 0;) shape = application(spine[i], shape);
    return shape;
}

// The range test: lhs, "not" when it is the negative form, "in", what.
celltype membership(celltype lhs, ordtype isin, celltype what) {
    std::vector<celltype> v{ppaexp(lhs)};
    pushgap(v);
    if (isin == FALSEBOOLE) {
        v.push_back(ppbold("not"));
        v.push_back(half());
    }
    v.push_back(ppbold("in"));
    v.push_back(half());
    v.push_back(what);
    return blockof(v);
}

// "others => e" after the positional or named associations.
void pushothers(std::vector<celltype> &v, celltype others) {
    v.push_back(ppbold("others"));
    v.push_back(texts2shape("%c=>%c", HALFEM, HALFEM));
    v.push_back(ppaexp(others));
}

// A named aggregate's or a positional one's associations and others part.
celltype assocs(listtype items, shapefn fn, celltype others) {
    std::vector<celltype> v{txt("("), commalist(items, fn)};
    if (others != bottom) {
        // A comma and a half-em space, no break before the keyword.
        v.push_back(texts2shape(",%c", HALFEM));
        pushothers(v, others);
    }
    v.push_back(txt(")"));
    return blockof(v);
}

// The keyword, a half-em space and the range.
void pushranged(std::vector<celltype> &v, const char *keyword, celltype ran) {
    v.push_back(ppbold(keyword));
    v.push_back(half());
    v.push_back(ppran(ran));
}

// A floating or fixed point constraint: keyword, accuracy, and the range
// when there is one (directly after the accuracy).
celltype accuracy(const char *keyword, celltype acc, celltype ran) {
    std::vector<celltype> v{ppbold(keyword), half(), ppaexp(acc)};
    if (ran != bottom) {
        pushgap(v);
        pushranged(v, "range", ran);
    }
    return blockof(v);
}

}  // namespace

// ---------------------------------------------------------------- shared pieces

celltype ppbytes(const char *bytes, size_t n) {
    if (outputstyle == con::setstyle) return texttoshape(troffescape(bytes, n).c_str());
    return texttoshape(std::string(bytes, n).c_str());
}

celltype ppsymbytes(celltype sym) {
    const char *text = symtext(sym);
    return ppbytes(text, strlen(text));
}

celltype ppstrliteral(celltype sym) {
    std::string text = symtext(sym);
    // Plain text is read again: a double quote inside is doubled, as the
    // mark-up writes it.
    if (!set())
        for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2)) text.insert(at, 1, '"');
    return blockof({zchar2shape('"'), ppbytes(text.data(), text.size()), zchar2shape('"')});
}

void pushgap(std::vector<celltype> &v) {
    if (outputstyle != con::setstyle) v.push_back(half());
}

celltype commalist(listtype xs, shapefn fn) { return listblock(xs, fn, commasep()); }

// ---------------------------------------------------------------- names

celltype ppaname(celltype name) {
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) badcons(name, "ppaname");
    return zchars2shape(wsymtext(word_wsym(word)));
}

celltype ppanam(celltype anam) {
    celltype name = ppaname(anam_name(anam));
    listtype sels = anam_sels(anam);
    if (sels == nil) return blockof({name});
    return blockof({name, listblock(sels, ppsel, nil)});
}

celltype ppsel(celltype sel) {
    switch (kindof(sel)) {
    case con::fieldsel: return blockof({ppsixthems('.'), ppaname(fieldsel_name(sel))});
    case con::elemsel: return blockof({txt("("), commalist(elemsel_aexps(sel), ppaexp), txt(")")});
    default: badcons(sel, "ppsel");
    }
}

celltype ppattr(celltype attr) {
    std::vector<celltype> v{ppaname(pair_left(attr))};
    if (celltype arg = pair_right(attr); arg != bottom) {
        v.push_back(txt("("));
        v.push_back(ppaexp(arg));
        v.push_back(txt(")"));
    }
    return blockof(v);
}

// ---------------------------------------------------------------- expressions

celltype ppaexp(celltype aexp) {
    std::vector<celltype> v;
    switch (caseof<consof::aexp>(aexp, "ppaexp")) {
    case consof::aexp::dnumaexp: v.push_back(ppdnumaexp(aexp)); break;
    case consof::aexp::bnumaexp: v.push_back(ppbnumaexp(aexp)); break;
    case consof::aexp::charaexp: {
        char ch = static_cast<char>(charaexp_nat(aexp) & 0xFF);
        v = {txt("'"), ppbytes(&ch, ch == '\0' ? 0 : 1), txt("'")};
        break;
    }
    case consof::aexp::straexp: v.push_back(ppstrliteral(straexp_sym(aexp))); break;
    case consof::aexp::nameaexp: v.push_back(ppanam(nameaexp_anam(aexp))); break;
    case consof::aexp::callaexp:
        v.push_back(ppaname(callaexp_name(aexp)));
        if (callaexp_pass(aexp) != bottom) v.push_back(pppass(callaexp_pass(aexp)));
        break;
    case consof::aexp::convaexp:
        v = {ppaname(convaexp_tnam(aexp)), txt("("), ppaexp(convaexp_aexp(aexp)), txt(")")};
        break;
    case consof::aexp::qualaexp: v = {ppaname(qualaexp_tnam(aexp)), txt("'"), ppagg(qualaexp_agg(aexp))}; break;
    case consof::aexp::attraexp:
        v = {ppaexp(attraexp_pre(aexp)), txt("'"), listblock(attraexp_attrs(aexp), ppattr, listof({txt("'")}))};
        break;
    case consof::aexp::appaexp: return applications(aexp);
    case consof::aexp::inranaexp:
        return membership(inranaexp_lhs(aexp), inranaexp_isin(aexp), ppran(inranaexp_ran(aexp)));
    case consof::aexp::intypaexp:
        return membership(intypaexp_lhs(aexp), intypaexp_isin(aexp), ppaname(intypaexp_tnam(aexp)));
    }
    return blockof(v);
}

// ---------------------------------------------------------------- numerals

// The fraction keeps the digits it was written with (3.05 is not 3.5); a
// numeral made without that count prints its fraction as a natural.  The
// parts are naturals, so 2^31 and above print as themselves.
celltype ppdnumaexp(celltype aexp) {
    std::string text = std::to_string(dnumaexp_nat(aexp));
    if (celltype frac = dnumaexp_frac(aexp); frac != bottom) {
        std::string digits = std::to_string(natbox_val(frac));
        nattype written = dnumaexp_digits(aexp);
        if (written > digits.size()) digits.insert(0, written - digits.size(), '0');
        (text += '.') += digits;
    }
    if (celltype expo = dnumaexp_expo(aexp); expo != bottom) (text += 'E') += std::to_string(intbox_val(expo));
    return texttoshape(text.c_str());
}

size_t printbnum(char *str, size_t ix, nattype base, nattype num) {
    // At most 32 digits: the digits are found from the last, then stored
    // first to last.
    char digits[32];
    size_t n = 0;
    do {
        nattype d = num % base;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        num /= base;
    } while (num != 0);
    while (n > 0) str[ix++] = digits[--n];
    return ix;
}

celltype ppbnumaexp(celltype aexp) {
    nattype base = bnumaexp_base(aexp);
    // Digits exist for the bases the lexer reads; a numeral of another
    // base is not one it makes.
    if (base < 2 || base > 16) badcons(aexp, "ppbnumaexp");
    char str[256];
    size_t ix = printbnum(str, 0, 10, base);
    str[ix++] = '#';
    ix = printbnum(str, ix, base, bnumaexp_nat(aexp));
    str[ix++] = '#';
    if (celltype expo = bnumaexp_expo(aexp); expo != bottom) {
        int32_t e = intbox_val(expo);
        str[ix++] = 'E';
        if (e < 0) str[ix++] = '-';
        ix = printbnum(str, ix, 10, e < 0 ? 0u - static_cast<nattype>(e) : static_cast<nattype>(e));
    }
    str[ix] = '\0';
    return texttoshape(str);
}

// ---------------------------------------------------------------- aggregates

celltype ppagg(celltype agg) {
    switch (kindof(agg)) {
    case con::nameagg: return assocs(nameagg_items(agg), ppnamassoc, nameagg_others(agg));
    case con::posagg: return assocs(posagg_items(agg), ppaexp, posagg_others(agg));
    case con::otheragg: {
        std::vector<celltype> v{txt("(")};
        if (otheragg_others(agg) != bottom) pushothers(v, otheragg_others(agg));
        v.push_back(txt(")"));
        return blockof(v);
    }
    default: badcons(agg, "ppagg");
    }
}

// The parser keeps an association's choices newest first: they print in
// the order they were written, so that the text reads back as it was.
celltype ppnamassoc(celltype assoc) {
    listtype sep = listof({pphalfems('|'), SH_BREAK0});
    return blockof({listblock(reverse(pair_left(assoc)), ppran, sep), texts2shape("%c=>%c", HALFEM, HALFEM),
                    ppaexp(pair_right(assoc))});
}

celltype ppran(celltype ran) {
    std::vector<celltype> v;
    celltype tnam = ran_tnam(ran), lwr = ran_lwr(ran), upr = ran_upr(ran);
    if (tnam != bottom) {
        v.push_back(ppaname(tnam));
        if (lwr != bottom) {
            v.push_back(half());
            v.push_back(ppbold("range"));
        }
    }
    if (lwr != bottom) {
        v.push_back(half());
        v.push_back(ppaexp(lwr));
    }
    if (upr != bottom) {
        v.push_back(texts2shape("%c..%c", HALFEM, HALFEM));
        v.push_back(ppaexp(upr));
    }
    return blockof(v);
}

// ---------------------------------------------------------------- actual parameters

celltype ppkeyass(celltype key) {
    return blockof({ppaname(pair_left(key)), half(), texts2shape("=>%c", HALFEM), ppaexp(pair_right(key))});
}

celltype pppass(celltype pass) {
    celltype ass;
    switch (kindof(pass)) {
    case con::keypass: ass = commalist(keypass_ass(pass), ppkeyass); break;
    case con::pospass: ass = commalist(pospass_ass(pass), ppaexp); break;
    default: badcons(pass, "pppass");
    }
    return blockof({txt("("), ass, txt(")")});
}

// ---------------------------------------------------------------- constraints

celltype ppacon(celltype acon) {
    switch (kindof(acon)) {
    case con::ranacon: {
        std::vector<celltype> v;
        pushranged(v, "range", ranacon_ran(acon));
        return blockof(v);
    }
    case con::floatacon: return accuracy("digits", floatacon_acc(acon), floatacon_ran(acon));
    case con::fixacon: return accuracy("delta", fixacon_acc(acon), fixacon_ran(acon));
    case con::ixacon: return blockof({txt("("), commalist(ixacon_tnams(acon), ppaname), txt(")")});
    default: badcons(acon, "ppacon");
    }
}

}  // namespace tarno
