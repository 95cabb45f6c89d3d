// Terms: every term is one selectable item, and every part of it that has
// a site contributes one start mark in the order of sites, an empty pair
// where it prints nothing (a list node, an operand tuple, a name inside an
// operator word).  References with their instantiations, operator
// applications written with the operator's template (sequence operands
// included), applications by juxtaposition, tuples, set displays and
// literals are built here; the term kinds not yet built end the run as an
// unknown kind does.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {


celltype txt(const char *text) { return text2shape(text); }

listtype commasep() { return mkconslist(texts2shape(",%c", HALFEM), mkconslist(SH_BREAK0, nil)); }

// An operand at the outer operator's precedence, associativity and
// fixity: the term in brackets where it needs them.
listtype operand(celltype term, Boolean leftrand, prectype outp, assoctype outa, fixitytype outf) {
    return parens(leftrand, outp, outa, outf, termprec(term), termassoc(term), termfixity(term), ppterm(term));
}

// A block of open, the term list and close: a tuple or a set display.
listtype bracketed(const char *open, celltype terms, const char *close) {
    std::vector<celltype> v{txt(open)};
    pushshapes(v, ppterms(terms, commasep()));
    return listof(v, mkconslist(txt(close), nil));
}

// The shapes of a reference without an operator form.
listtype ppreference(celltype term) {
    std::vector<celltype> v;
    celltype dec = refterm_dec(term), name = refterm_name(term), terms = refterm_terms(term);
    if (dec != bottom) {
        pushshapes(v, pprefnameparens(dec, name_site(name)));
    } else {
        v.push_back(ppname(name));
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

listtype termshapes(celltype term) {
    switch (kindof(term)) {
    case con::refterm:
        if (refterm_fix(term) != bottom) return ppfancily(term, bottom, refterm_fix(term), FALSE, 100);
        return ppreference(term);
    case con::appterm: return ppappterm(term);
    case con::numbterm: return ppnumb(numbterm_numb(term));
    case con::strterm: return ppstr(strterm_str(term));
    case con::tupleterm: return bracketed("(", tupleterm_terms(term), ")");
    case con::setterm: return bracketed("{", setterm_terms(term), "}");
    default: badcons(term, "ppterm");
    }
}

}  // namespace

celltype ppterm(celltype term) {
    tracez("T");
    std::vector<celltype> v{startmark()};
    pushshapes(v, termshapes(term));
    v.push_back(zeorzm(term_site(term)));
    return blockof(v);
}

listtype ppterms(celltype terms, listtype sep) {
    std::vector<celltype> v;
    for (celltype l = terms;;) {
        tracez("Ts");
        pushshapes(v, emptyitem());
        switch (kindof(l)) {
        case con::consterms:
            v.push_back(ppterm(consterms_fore(l)));
            l = consterms_rear(l);
            if (kindof(l) != con::nilterms) pushshapes(v, sep);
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

listtype pprandterm(celltype term, ordtype rand) {
    if (rand != SEQRAND) return mkconslist(ppterm(term), nil);
    // A sequence a,, b is held as the set of its (index, value) pairs.
    std::vector<celltype> v;
    pushshapes(v, emptyitem());
    for (celltype l = setterm_terms(term); kindof(l) == con::consterms; l = consterms_rear(l)) {
        if (l != setterm_terms(term)) pushshapes(v, commasep());
        celltype pair = tupleterm_terms(consterms_fore(l));
        v.push_back(ppterm(consterms_fore(consterms_rear(pair))));
    }
    return listof(v);
}

listtype ppappterm(celltype term) {
    celltype fun = appterm_fun(term), arg = appterm_arg(term), fix = appterm_fix(term);
    if (kindof(fun) == con::refterm && fix != bottom && refterm_inst(fun) == FALSEBOOLE) {
        listtype shapes = ppfancily(fun, arg, fix, FALSE, 100);
        // The operand tuple is not written as such but has its site.
        return fixvalc(fix) >= 2 ? append(emptyitem(), shapes) : shapes;
    }
    fixitytype f = termfixity(term);
    std::vector<celltype> v;
    pushshapes(v, operand(fun, TRUE, prectop(-91), LeftAssoc, f));
    v.push_back(zchar2shape(THIRDEM));
    pushshapes(v, operand(arg, FALSE, prectop(-91), LeftAssoc, f));
    return listof(v);
}

listtype ppfancily(celltype term, celltype arg, celltype fix, Boolean chaining, prectype baseprec) {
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
            pushshapes(v, parenslist(last ? FALSE : TRUE, prec, side, termprec(o), termassoc(o),
                                     pprandterm(o, items[i].rand)));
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
    tracez("Tn");
    pushshapes(v, emptyitem());
    return listof(v);
}

}  // namespace tarno
