// Terms: every term is one selectable item, and every part of it that has
// a site contributes one start mark in the order of sites, an empty pair
// where it prints nothing (a list node, an operand tuple, a name inside an
// operator word, the hidden term of a comprehension without a dot).  Each
// kind is written with its symbols and brackets, operands bracketed by the
// precedence rule; operator applications follow the operator's template,
// sequence operands included.  Long lists (displays, tuples, products,
// sequence operands) are built by loops, one shape per element; the part a
// term builds last (an operand, a body, a display's last element) through
// lastterm, so that terms nested there to any depth are built by the loop
// of spines.cpp.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

// ppfancily with the shape of the first operand already built (0: none).
listtype fancily(celltype term, celltype arg, celltype fix, Boolean chaining, prectype baseprec, celltype left);
// The shapes of an application, its first part's shape left (0: none).
listtype appshapes(celltype term, celltype left);


celltype txt(const char *text) { return text2shape(text); }

listtype commasep() { return mkconslist(texts2shape(",%c", HALFEM), mkconslist(SH_BREAK0, nil)); }

// The shapes of an operand in brackets.
listtype inbrackets(listtype shapes) { return mkconslist(txt("("), append(shapes, mkconslist(txt(")"), nil))); }

// The shape of an operand at the outer operator's precedence, associativity
// and fixity, in brackets where it needs them; a term written with a prefix
// operator also where anything follows it (follows).
listtype operandshapes(celltype term, celltype shape, bool follows, Boolean leftrand, prectype outp, assoctype outa,
                       fixitytype outf) {
    return operandparens(weakprefix(term), follows, leftrand, outp, outa, outf, termprec(term), termassoc(term),
                         termfixity(term), shape);
}

// An operand: the left one is followed by the rest of the outer term.
// The operand the term builds last (last) may be left to the spine loop.
void pushoperand(std::vector<celltype> &v, celltype term, Boolean leftrand, prectype outp, assoctype outa,
                 fixitytype outf, bool last = false) {
    celltype shape = last ? lastterm(term) : ppterm(term);
    pushshapes(v, operandshapes(term, shape, leftrand == TRUE, leftrand, outp, outa, outf));
}

// The shapes of a term list; with deferlast its last element is the last
// part of the term being built.
listtype termsof(celltype terms, listtype sep, bool deferlast);

// open, a block of the term list, close: a tuple or a set display.
listtype bracketed(const char *open, celltype terms, const char *close) {
    return listof({txt(open), mkblockshape(termsof(terms, commasep(), true)), txt(close)});
}

// The shapes of a reference without an operator form.
listtype ppreference(celltype term) {
    std::vector<celltype> v;
    celltype dec = refterm_dec(term), name = refterm_name(term), terms = refterm_terms(term);
    if (dec != bottom) {
        pushshapes(v, pprefnameparens(dec, name_site(name)));
    } else {
        pushparened(v, ppname(name), refterm_fix(term) != bottom);
        v.push_back(ppselectlist(nil, name_site(name)));
    }
    if (refterm_inst(term) == TRUEBOOLE) {
        v.push_back(SH_IBREAK06);
        v.push_back(ppinst(terms));
    } else if (kindof(terms) != con::nilterms) {
        // Inferred actual parameters are not written, but keep their sites.
        pushshapes(v, emptysels(ppinst(terms)));
    }
    return listof(v);
}

// The θ of a schema, with the renamings of the components it releases
// when it carries its components' declarations.
listtype pptheta(celltype term) {
    std::vector<celltype> v{texts2shape("%c%c", THETA, SIXTHEM)};
    pushoperand(v, thetaterm_term(term), TRUE, prectop(-71), RightAssoc, PreFix);
    celltype decors = thetaterm_decors(term);
    if (decors != nil) {
        v.push_back(zchar2shape(HALFEM));
        pushshapes(v, ppdecors(decors));
    }
    listtype shapes = listof(v);
    celltype decs = thetaterm_decs(term);
    if (decs == bottom || term_type(term) == bottom) return shapes;
    celltype type = expandtype(term_type(term));
    if (kindof(type) != con::schematype) return shapes;
    // The components decorated by each of the θ's decorations in turn.
    listtype typedecs = sigdecs(schematype_sig(type));
    for (listtype l = decors; l != nil; l = conslist_tail(l)) typedecs = dcdecs(typedecs, conslist_head(l));
    if (length(decs) != length(typedecs)) return shapes;
    // The word let stands apart from the first renamed name, as in a let
    // term.
    return renamereleased(decs, typedecs, shapes, texts2shape("let%c", HALFEM));
}

// A schema text binding over a term, the spot and the term: a λ, μ, let or
// quantifier written with its dot part.
void pushbinder(std::vector<celltype> &v, celltype sch, celltype term) {
    v.push_back(ppsch(sch, term, ctterm));
    pushspot(v);
}

// μ or let: with the dot part, the binder, the schema text, the spot and the
// term; without it, in brackets, the schema text alone, the characteristic
// term keeping its marks.
listtype ppdefinite(celltype binder, celltype sch, celltype term, ordtype dot) {
    std::vector<celltype> v;
    if (dot == TRUEBOOLE) {
        v.push_back(binder);
        pushbinder(v, sch, term);
        v.push_back(lastterm(term));
        return listof(v);
    }
    v.push_back(txt("("));
    v.push_back(binder);
    pushshapes(v, blockshape_shapes(ppsch(sch, term, ctterm)));
    pushshapes(v, emptysels(ppterm(term)));
    v.push_back(txt(")"));
    return listof(v);
}

listtype ppcomprehension(celltype term) {
    celltype sch = compterm_sch(term), body = compterm_term(term);
    std::vector<celltype> inner{ppsch(sch, body, ctterm)};
    if (compterm_dot(term) == TRUEBOOLE) {
        pushspot(inner);
        inner.push_back(lastterm(body));
    } else {
        pushshapes(inner, emptysels(ppterm(body)));
    }
    return listof({texts2shape("{%c", SIXTHEM), blockof(inner), texts2shape("%c}", SIXTHEM)});
}

// The factors of a product, each after the empty item of its list node,
// and the empty item of the list's end.
listtype ppproduct(celltype term) {
    std::vector<celltype> v;
    celltype l = prodterm_terms(term);
    for (; kindof(l) == con::consterms; l = consterms_rear(l)) {
        if (l != prodterm_terms(term)) {
            v.push_back(pphalfems(CROSS));
            v.push_back(SH_BREAK0);
        }
        tracez("Ts");
        pushshapes(v, emptyitem());
        pushoperand(v, consterms_fore(l), l == prodterm_terms(term) ? TRUE : FALSE, 108, NonAssoc, NoFix,
                    kindof(consterms_rear(l)) != con::consterms);
    }
    traceafter("Ts");
    pushshapes(v, emptyitem());
    return listof(v);
}

listtype ppif(celltype term) {
    return listof({texts2shape("if%c", HALFEM), pppred(ifterm_pred(term), FALSE), SH_BREAK1,
                   texts2shape("then%c", HALFEM), ppterm(ifterm_term1(term)), SH_BREAK1,
                   texts2shape("else%c", HALFEM), lastterm(ifterm_term2(term))});
}

// A term kind that puts a prefix text before its operand.
listtype prefixed(celltype prefix, celltype term, celltype operand) {
    std::vector<celltype> v{prefix};
    pushoperand(v, operand, FALSE, termprec(term), RightAssoc, PreFix, true);
    return listof(v);
}

listtype ppconnective(celltype term) {
    zchartype c;
    switch (kindof(logterm_log(term))) {
    case con::andlog: c = AND; break;
    case con::orlog: c = OR; break;
    case con::xorlog: c = XOR; break;
    case con::implog: c = IMPLIES; break;
    case con::ifflog: c = IFF; break;
    default: badcons(logterm_log(term), "ppterm logterm");
    }
    return ppinfixterm(termprec(term), logterm_term1(term), logterm_term2(term), c);
}

// The composition operators of schemas, written infix.
listtype ppcomposition(celltype term) {
    switch (kindof(term)) {
    case con::frcterm: return ppinfixterm(termprec(term), frcterm_term1(term), frcterm_term2(term), COMPOSE);
    case con::pipeterm: return ppinfixterm(termprec(term), pipeterm_term1(term), pipeterm_term2(term), PIPE);
    case con::projterm: return ppinfixterm(termprec(term), projterm_term1(term), projterm_term2(term), PROJECT);
    default: return ppinfixterm(termprec(term), zovterm_term1(term), zovterm_term2(term), OVERRIDE);
    }
}

// A term joker's name and whether it stands for one item.
celltype jokername(celltype jok) { return kindof(jok) == con::jokterm ? jokterm_name(jok) : decjokterm_name(jok); }
ordtype jokerone(celltype jok) { return kindof(jok) == con::jokterm ? jokterm_one(jok) : decjokterm_one(jok); }

listtype ppquantified(celltype term) {
    std::vector<celltype> v{quantifiershape(qntterm_qnt(term), "ppterm qntterm")};
    pushbinder(v, qntterm_sch(term), qntterm_term(term));
    v.push_back(lastterm(qntterm_term(term)));
    return listof(v);
}

// The left operand of a postfix form (a selection, a decoration, a
// renaming, a hiding): its shape left when it is built already, else built
// here.
void pushleft(std::vector<celltype> &v, celltype operand, celltype left, prectype outp, assoctype outa) {
    pushshapes(v, operandshapes(operand, left != 0 ? left : ppterm(operand), true, TRUE, outp, outa, PostFix));
}

// The shapes of a term; left is the shape of its first part (see
// leftpart) when that is built already, else 0.
listtype termshapes(celltype term, celltype left) {
    std::vector<celltype> v;
    switch (kindof(term)) {
    case con::refterm: {
        // A generic operator written with its actual parameters takes its
        // operator form, the actuals as operands; an operator named alone
        // is its name with the places, in brackets.
        celltype dec = refterm_dec(term), fix = refterm_fix(term);
        celltype declared = dec != bottom ? decfix(dec) : bottom;
        if (declared != bottom && fix_cat(declared) == GENCAT && refterm_inst(term) == TRUEBOOLE)
            return ppfancily(term, bottom, fix != bottom ? fix : declared, FALSE, 100);
        return ppreference(term);
    }
    case con::thetaterm: return pptheta(term);
    case con::compterm: return ppcomprehension(term);
    case con::lambdaterm:
        v.push_back(texts2shape("%c%c", LAMBDA, SIXTHEM));
        pushbinder(v, lambdaterm_sch(term), lambdaterm_term(term));
        pushoperand(v, lambdaterm_term(term), FALSE, 50, LeftAssoc, PreFix, true);
        return listof(v);
    case con::choiceterm:
        return ppdefinite(texts2shape("%c%c", MU, SIXTHEM), choiceterm_sch(term), choiceterm_term(term),
                          choiceterm_dot(term));
    case con::letterm:
        return ppdefinite(texts2shape("let%c", HALFEM), letterm_sch(term), letterm_term(term), letterm_dot(term));
    case con::setterm: return bracketed("{", setterm_terms(term), "}");
    case con::tupleterm: return bracketed("(", tupleterm_terms(term), ")");
    case con::selterm:
    case con::tuselterm: {
        bool named = kindof(term) == con::selterm;
        pushleft(v, named ? selterm_term(term) : tuselterm_term(term), left, prectop(-76), NonAssoc);
        v.push_back(ppsixthems('.'));
        if (named) {
            v.push_back(ppselectshape(ppname(selterm_name(term)), name_site(selterm_name(term))));
        } else {
            tracez("B");
            v.push_back(ppselectshape(ppnat(tuselterm_nat(term)), tuselterm_site2(term)));
        }
        return listof(v);
    }
    case con::prodterm: return ppproduct(term);
    case con::psterm:
        v.push_back(texts2shape("%c%c", POWER, SIXTHEM));
        v.push_back(SH_BREAK0);
        pushoperand(v, psterm_term(term), FALSE, prectop(-100), RightAssoc, PreFix, true);
        return listof(v);
    case con::appterm: return appshapes(term, left);
    case con::numbterm: return ppnumb(numbterm_numb(term));
    case con::strterm: return ppstr(strterm_str(term));
    case con::ifterm: return ppif(term);
    case con::bindterm:
        return listof({texts2shape("%c%c", BINDOPEN, SIXTHEM), ppdecls(bindterm_decls(term), commasep()),
                       texts2shape("%c%c", SIXTHEM, BINDCLOSE)});
    case con::decorterm: {
        celltype inner = decorterm_term(term);
        if (kindof(inner) == con::thetaterm) {
            v.push_back(txt("("));
            v.push_back(ppterm(inner));
            v.push_back(txt(")"));
        } else {
            pushleft(v, inner, left, termprec(term), LeftAssoc);
        }
        v.push_back(zchar2shape(HALFEM));
        pushshapes(v, ppdecors(mkconslist(decorterm_decor(term), nil)));
        return listof(v);
    }
    case con::undecorterm:
        v.push_back(texts2shape("undecor%c", THIRDEM));
        pushshapes(v, ppdecors(mkconslist(undecorterm_decor(term), nil)));
        v.push_back(zchar2shape(THIRDEM));
        pushoperand(v, undecorterm_term(term), FALSE, termprec(term), RightAssoc, PreFix, true);
        return listof(v);
    case con::schterm: return listof({txt("["), ppsch(schterm_sch(term), bottom, nullptr), txt("]")});
    case con::srenmterm:
        pushleft(v, srenmterm_term(term), left, prectop(-81), LeftAssoc);
        v.push_back(SH_IBREAK16);
        v.push_back(txt("["));
        pushshapes(v, pprenms(srenmterm_renms(term)));
        v.push_back(txt("]"));
        return listof(v);
    case con::negterm: return prefixed(texts2shape("%c%c", NOT, HALFEM), term, negterm_term(term));
    case con::preterm: return prefixed(texts2shape("pre%c", THIRDEM), term, preterm_term(term));
    case con::postterm: return prefixed(texts2shape("post%c", THIRDEM), term, postterm_term(term));
    case con::logterm: return ppconnective(term);
    case con::frcterm:
    case con::pipeterm:
    case con::projterm:
    case con::zovterm: return ppcomposition(term);
    case con::qntterm: return ppquantified(term);
    case con::hideterm:
        pushleft(v, hideterm_term(term), left, 70, LeftAssoc);
        v.push_back(pphalfems(HIDE));
        v.push_back(SH_BREAK0);
        v.push_back(mkblockshape(mkconslist(txt("("), append(ppnames(hideterm_names(term)), mkconslist(txt(")"), nil)))));
        return listof(v);
    case con::jokterm:
    case con::decjokterm:
        pushparened(v, ppname(jokername(term)), jokerone(term) == TRUEBOOLE);
        return listof(v);
    case con::asterm:
        pushasjoker(v, jokername(asterm_jok(term)));
        pushoperand(v, asterm_term(term), FALSE, termprec(term), RightAssoc, PreFix, true);
        return listof(v);
    case con::wildterm: return mkconslist(txt("_expr"), nil);
    case con::hushterm: return mkconslist(txt(" ... "), emptysels(ppterm(hushterm_term(term))));
    default: badcons(term, "ppterm");
    }
}

// The selectable item of a term around its shapes.
celltype termframe(celltype term, listtype shapes) {
    std::vector<celltype> v{startmark()};
    pushshapes(v, shapes);
    v.push_back(zeorzm(term_site(term)));
    return blockof(v);
}

// An operator written with its template.
bool operatorform(celltype term) {
    celltype fun = appterm_fun(term), fix = appterm_fix(term);
    return kindof(fun) == con::refterm && fix != bottom && refterm_inst(fun) == FALSEBOOLE;
}

// The part a term prints first as a term of its own: an application's
// function when it is written by juxtaposition, the first operand of an
// operator whose template begins with an expression place, the operand of
// a postfix form; else 0.
celltype leftpart(celltype term) {
    switch (kindof(term)) {
    case con::appterm: break;
    case con::selterm: return selterm_term(term);
    case con::tuselterm: return tuselterm_term(term);
    case con::srenmterm: return srenmterm_term(term);
    case con::hideterm: return hideterm_term(term);
    // A decorated θ is bracketed: its θ is not printed first.
    case con::decorterm: return kindof(decorterm_term(term)) == con::thetaterm ? 0 : decorterm_term(term);
    default: return 0;
    }
    if (!operatorform(term)) return appterm_fun(term);
    celltype fix = appterm_fix(term), arg = appterm_arg(term);
    listtype temp = fix_temp(fix);
    if (fix_cat(fix) == GENCAT || fixvalc(fix) < 2 || kindof(arg) != con::tupleterm || temp == nil) return 0;
    celltype place = pair_left(conslist_head(temp));
    if (place == bottom || natbox_val(place) != NORMRAND || kindof(tupleterm_terms(arg)) != con::consterms) return 0;
    return consterms_fore(tupleterm_terms(arg));
}

// The shapes of an application; left is the shape of its first part (see
// leftpart), or 0 when it has none.
listtype appshapes(celltype term, celltype left) {
    celltype fun = appterm_fun(term), arg = appterm_arg(term), fix = appterm_fix(term);
    if (operatorform(term)) {
        listtype shapes = fancily(fun, arg, fix, FALSE, 100, left);
        // The operand tuple is not written as such but has its site.
        return fixvalc(fix) >= 2 ? append(emptyitem(), shapes) : shapes;
    }
    fixitytype f = termfixity(term);
    std::vector<celltype> v;
    pushshapes(v, operandshapes(fun, left, true, TRUE, prectop(-91), LeftAssoc, f));
    v.push_back(zchar2shape(THIRDEM));
    // The reader takes no prefix operator as an argument unbracketed.
    pushshapes(v, operandshapes(arg, lastterm(arg), true, FALSE, prectop(-91), LeftAssoc, f));
    return listof(v);
}

// A term whose first part is built before anything else of it, to any
// depth (a + b + c + ..., f x y z ..., s.a.b.c ..., x′′′ ...): the spine
// down the first parts is taken apart once and built from the innermost
// level outwards, each level given the shape of the one below.
celltype ppleftspine(celltype term) {
    std::vector<celltype> spine{term};
    for (celltype l = leftpart(term); leftpart(l) != 0; l = leftpart(l)) spine.push_back(l);
    for (size_t i = 0; i < spine.size(); i++) tracez("T");
    celltype shape = ppterm(leftpart(spine.back()));
    {
        holdwhole below;
        for (size_t i = spine.size(); i-- > 1;) shape = termframe(spine[i], termshapes(spine[i], shape));
    }
    return termframe(term, termshapes(term, shape));
}

}  // namespace

celltype quantifiershape(ordtype qnt, const char *caller) {
    switch (qnt) {
    case EXISTSQNT: return texts2shape("%c%c", EXISTS, SIXTHEM);
    case EXISTS1QNT: return texts2shape("%c%c1%c%c", EXISTS, SUBSCRIPT, SUBSCRIPTEND, SIXTHEM);
    case FORALLQNT: return texts2shape("%c%c", FORALL, SIXTHEM);
    default: badord(qnt, caller);
    }
}

celltype termlevel(celltype term) {
    if (leftpart(term) != 0) return ppleftspine(term);
    tracez("T");
    return termframe(term, termshapes(term, 0));
}

listtype ppterms(celltype terms, listtype sep) { return termsof(terms, sep, false); }

namespace {

listtype termsof(celltype terms, listtype sep, bool deferlast) {
    std::vector<celltype> v;
    for (celltype l = terms;;) {
        traceafter("Ts");
        pushshapes(v, emptyitem());
        switch (kindof(l)) {
        case con::consterms:
            v.push_back(deferlast && kindof(consterms_rear(l)) == con::nilterms ? lastterm(consterms_fore(l))
                                                                               : ppterm(consterms_fore(l)));
            if (kindof(consterms_rear(l)) != con::nilterms) pushshapes(v, sepafter(termjoins(consterms_fore(l)), sep));
            l = consterms_rear(l);
            continue;
        case con::nilterms: break;
        case con::jokterms: v.push_back(ppname(jokterms_name(l))); break;
        case con::asterms:
            pushasjoker(v, jokterms_name(asterms_jok(l)));
            l = asterms_terms(l);
            continue;
        case con::wildterms: v.push_back(txt("_exprs")); break;
        default: badcons(l, "ppterms");
        }
        return listof(v);
    }
}

}  // namespace

listtype pptermlist(listtype terms, listtype sep) {
    if (terms == nil) return nil;
    return blockshape_shapes(pplist(terms, nil, sep, ppterm, nil));
}

listtype pprenms(celltype renms) {
    std::vector<celltype> v;
    for (celltype l = renms;;) {
        tracez("Rs");
        pushshapes(v, emptyitem());
        switch (kindof(l)) {
        case con::consrenms:
            v.push_back(pprenm(consrenms_fore(l)));
            l = consrenms_rear(l);
            if (kindof(l) != con::nilrenms) pushshapes(v, commasep());
            continue;
        case con::nilrenms: break;
        case con::jokrenms: v.push_back(ppname(jokrenms_name(l))); break;
        case con::asrenms:
            pushasjoker(v, jokrenms_name(asrenms_jok(l)));
            l = asrenms_renms(l);
            continue;
        case con::wildrenms: v.push_back(txt("_renms")); break;
        default: badcons(l, "pprenms");
        }
        return listof(v);
    }
}

listtype ppinfixterm(prectype prec, celltype term1, celltype term2, zchartype opchar) {
    std::vector<celltype> v;
    pushoperand(v, term1, TRUE, prec, LeftAssoc, InFix);
    v.push_back(pphalfems(opchar));
    v.push_back(SH_BREAK0);
    pushoperand(v, term2, FALSE, prec, LeftAssoc, InFix, true);
    return listof(v);
}

namespace {

// The value of an element of a sequence operand, a pair (index, value).
celltype sequencevalue(celltype element) { return consterms_fore(consterms_rear(tupleterm_terms(element))); }

}  // namespace

listtype pprandterm(celltype term, ordtype rand) {
    if (rand != SEQRAND) return mkconslist(ppterm(term), nil);
    // A sequence a,, b is held as the set of its (index, value) pairs.
    std::vector<celltype> v;
    pushshapes(v, emptyitem());
    celltype before = bottom;
    for (celltype l = setterm_terms(term); kindof(l) == con::consterms; l = consterms_rear(l)) {
        if (before != bottom) pushshapes(v, sepafter(termjoins(before), commasep()));
        before = sequencevalue(consterms_fore(l));
        v.push_back(ppterm(before));
    }
    return listof(v);
}

listtype sepafter(Boolean joins, listtype sep) {
    if (joins == FALSE || outputstyle == con::setstyle) return sep;
    return mkconslist(zchar2shape(HALFEM), sep);
}

namespace {

// The last element of a term list, or bottom.
celltype lastelement(celltype terms) {
    celltype last = bottom;
    for (celltype l = terms; kindof(l) == con::consterms; l = consterms_rear(l)) last = consterms_fore(l);
    return last;
}

// A template that ends with an argument place.
bool endsinplace(celltype fix) {
    listtype l = fix_temp(fix);
    if (l == nil) return false;
    while (conslist_tail(l) != nil) l = conslist_tail(l);
    return pair_right(conslist_head(l)) == bottom;
}

// The operand an operator form writes last: the last actual parameter of
// a generic operator, the one argument, or the last of the tuple (the last
// value of a sequence operand).
celltype lastoperand(celltype fix, celltype generics, celltype arg) {
    if (fix_cat(fix) == GENCAT) return lastelement(generics);
    if (fixvalc(fix) < 2) return arg;
    celltype last = lastelement(tupleterm_terms(arg));
    if (last == bottom || kindof(last) != con::setterm) return last;
    // A sequence operand: its last value, when it has one.
    listtype t = fix_temp(fix);
    while (conslist_tail(t) != nil) t = conslist_tail(t);
    celltype place = pair_left(conslist_head(t));
    if (place == bottom || natbox_val(place) != SEQRAND) return last;
    celltype element = lastelement(setterm_terms(last));
    return element == bottom ? bottom : sequencevalue(element);
}

}  // namespace

Boolean termjoins(celltype term) {
    // Down the operands written last, to the text the term ends with.
    for (;;) {
        if (term == bottom) return FALSE;
        switch (kindof(term)) {
        case con::refterm: {
            celltype dec = refterm_dec(term), fix = refterm_fix(term);
            celltype declared = dec != bottom ? decfix(dec) : bottom;
            if (declared != bottom && fix_cat(declared) == GENCAT && refterm_inst(term) == TRUEBOOLE) {
                celltype f = fix != bottom ? fix : declared;
                if (!endsinplace(f)) return namejoins(refterm_name(term));
                term = lastoperand(f, refterm_terms(term), bottom);
                continue;
            }
            // An operator named alone is in brackets, written actuals too.
            bool operatorname = dec != bottom ? declared != bottom : fix != bottom;
            if (operatorname || refterm_inst(term) == TRUEBOOLE) return FALSE;
            return dec != bottom ? decnamejoins(dec) : namejoins(refterm_name(term));
        }
        case con::appterm:
            if (operatorform(term)) {
                celltype fix = appterm_fix(term);
                if (!endsinplace(fix)) return namejoins(refterm_name(appterm_fun(term)));
                term = lastoperand(fix, nil, appterm_arg(term));
            } else {
                term = appterm_arg(term);
            }
            continue;
        case con::psterm: term = psterm_term(term); continue;
        case con::prodterm: term = lastelement(prodterm_terms(term)); continue;
        // Infix forms end with their second operand, prefix forms and
        // binders with their operand or body.
        case con::logterm:
        case con::frcterm:
        case con::pipeterm:
        case con::projterm:
        case con::zovterm:
        case con::ifterm: term = cellword(term, term_at_term2(kindof(term))); continue;
        case con::negterm:
        case con::preterm:
        case con::postterm:
        case con::undecorterm:
        case con::asterm:
        case con::lambdaterm:
        case con::qntterm: term = cellword(term, term_at_term(kindof(term))); continue;
        case con::choiceterm:
            if (choiceterm_dot(term) != TRUEBOOLE) return FALSE;
            term = choiceterm_term(term);
            continue;
        case con::letterm:
            if (letterm_dot(term) != TRUEBOOLE) return FALSE;
            term = letterm_term(term);
            continue;
        case con::selterm: return namejoins(selterm_name(term));
        default: return FALSE;
        }
    }
}

listtype ppappterm(celltype term) {
    celltype left = leftpart(term);
    return appshapes(term, left != 0 ? ppterm(left) : 0);
}

listtype ppfancily(celltype term, celltype arg, celltype fix, Boolean chaining, prectype baseprec) {
    return fancily(term, arg, fix, chaining, baseprec, 0);
}

namespace {

listtype fancily(celltype term, celltype arg, celltype fix, Boolean chaining, prectype baseprec, celltype left) {
    prectype prec = fix_prec(fix) + baseprec;
    assoctype side = fix_assoc(fix) == TRUEBOOLE ? LeftAssoc : RightAssoc;
    celltype name = refterm_name(term), terms = refterm_terms(term);
    listtype pieces = nameshapes(name);
    nattype n = fixvalc(fix);
    celltype word, decors;
    namespelling(name, &word, &decors);
    celltype spacer = zchar2shape(fix_cat(fix) == RELCAT ? HALFEM : THIRDEM);

    std::vector<celltype> operands;
    if (fix_cat(fix) == GENCAT) {
        for (celltype l = terms; kindof(l) == con::consterms; l = consterms_rear(l)) operands.push_back(consterms_fore(l));
    } else if (n < 2) {
        operands.push_back(arg);
    } else {
        for (celltype l = tupleterm_terms(arg); kindof(l) == con::consterms; l = consterms_rear(l))
            operands.push_back(consterms_fore(l));
    }
    size_t next = chaining ? 1 : 0;

    // The template's places (with their kinds) and words in written order;
    // in a chain the first place belongs to the previous relation.
    struct item {
        bool word;
        ordtype rand;
    };
    std::vector<item> items;
    bool skipplace = chaining;
    for (celltype l = fix_temp(fix); l != nil; l = conslist_tail(l)) {
        celltype entry = conslist_head(l);
        if (pair_left(entry) != bottom) {
            if (skipplace) skipplace = false;
            else items.push_back({false, static_cast<ordtype>(natbox_val(pair_left(entry)))});
        }
        if (pair_right(entry) != bottom) items.push_back({true, 0});
    }

    std::vector<celltype> v;
    if (chaining) {
        v.push_back(zchar2shape(HALFEM));
        pushshapes(v, emptyitem());
    }
    bool firstword = true;
    for (size_t i = 0; i < items.size(); i++) {
        bool last = i + 1 == items.size();
        if (!items[i].word) {
            celltype o = operands.at(next++);
            pushshapes(v, emptyitem());
            listtype shapes = next == 1 && left != 0              ? mkconslist(left, nil)
                              : last && items[i].rand != SEQRAND ? mkconslist(lastterm(o), nil)
                                                                 : pprandterm(o, items[i].rand);
            if (!last && items[i].rand != SEQRAND && weakprefix(o) == TRUE) shapes = inbrackets(shapes);
            else shapes = parenslist(last ? FALSE : TRUE, prec, side, termprec(o), termassoc(o), shapes);
            pushshapes(v, shapes);
            if (!last) v.push_back(spacer);
            continue;
        }
        celltype piece = pieces != nil ? conslist_head(pieces) : texttoshape("");
        if (pieces != nil) pieces = conslist_tail(pieces);
        std::vector<celltype> w{piece};
        if (decors != nil) w.push_back(ppdecorsinst(decors));
        if (firstword && n > 0) {
            // The first word carries the reference's marks and its name's.
            if (refterm_dec(term) == equalsdec) {
                pushshapes(v, listof(w));
                pushshapes(v, emptyitem());
                pushshapes(v, emptyitem());
            } else {
                std::vector<celltype> item{startmark()};
                item.insert(item.end(), w.begin(), w.end());
                pushshapes(item, emptyitem());
                item.push_back(zeorzm(term_site(term)));
                v.push_back(blockof(item));
            }
            if (kindof(terms) != con::nilterms) pushshapes(v, emptysels(ppinst(terms)));
        } else {
            if (firstword) pushshapes(v, emptyitem());
            pushshapes(v, listof(w));
        }
        firstword = false;
        tracez("No");
        if (!last) {
            v.push_back(spacer);
            v.push_back(SH_BREAK0);
        }
    }
    traceafter("Tn");
    pushshapes(v, emptyitem());
    return listof(v);
}

}  // namespace

}  // namespace tarno
