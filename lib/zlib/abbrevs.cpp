// Types and abbreviations: an abbreviation type expanded once at the top or
// one level everywhere, the test whether any abbreviation is left, the tests
// of whether a type or signature still holds unresolved parts, and the type
// of a schema text's characteristic tuple.  The tests walk a type with an
// explicit list of the parts still to look at.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

celltype expand1type(celltype abbr) {
    celltype element = pstype_type(prune(decstype(abbrtype_dec(abbr))));
    return pair_left(freshstart(element, nil, abbrtype_env(abbr)));
}

celltype expandtype(celltype type) {
    while (is(type, con::abbrtype)) type = expand1type(type);
    return type;
}

Boolean eatype(celltype type) {
    std::vector<celltype> pending{type};
    while (!pending.empty()) {
        celltype t = pending.back();
        pending.pop_back();
        switch (t == bottom ? 0 : kindof(t)) {
        case con::giventype:
        case con::gentype: break;
        case con::pstype: pending.push_back(pstype_type(t)); break;
        case con::prodtype:
            for (listtype l = prodtype_types(t); l != nil; l = conslist_tail(l)) pending.push_back(conslist_head(l));
            break;
        case con::schematype:
            for (listtype l = sigdecs(schematype_sig(t)); l != nil; l = conslist_tail(l)) {
                celltype dec = conslist_head(l);
                switch (deckind(dec)) {
                case con::vardec:
                case con::instdec:
                case con::localdec:
                case con::incldec: pending.push_back(decstype(dec)); break;
                case con::gendec: break;
                default: badcons(dec, "eatype 2");
                }
            }
            break;
        case con::vartype:
            if (vartype_type(t) != bottom) pending.push_back(vartype_type(t));
            break;
        case con::abbrtype: return TRUE;
        default: badcons(t, "eatype");
        }
    }
    return FALSE;
}

namespace {

// A named component as an instance whose type has one level of
// abbreviation expanded, its type term the carrier of that type.
celltype expanddec(celltype dec) {
    switch (deckind(dec)) {
    case con::vardec:
    case con::instdec:
    case con::localdec: {
        celltype type = deepexpand(decstype(dec));
        celltype tyte = mktyte(typetoterm(type));
        settytetype(tyte, type);
        return mkinstdec(dec, tyte);
    }
    case con::incldec:
    case con::gendec: return dec;
    default: badcons(dec, "expanddec");
    }
}

}  // namespace

celltype deepexpand(celltype type) {
    type = prune(type);   // a bound variable stands for what it is bound to
    switch (type == bottom ? 0 : kindof(type)) {
    case con::giventype:
    case con::gentype: return type;
    case con::pstype: return mkpstype(deepexpand(pstype_type(type)));
    case con::prodtype: {
        listbuilder parts;
        for (listtype l = prodtype_types(type); l != nil; l = conslist_tail(l)) parts.add(deepexpand(conslist_head(l)));
        return mkprodtype(parts.finish(nil));
    }
    case con::schematype: {
        listbuilder decs;
        for (listtype l = sigdecs(schematype_sig(type)); l != nil; l = conslist_tail(l))
            decs.add(expanddec(conslist_head(l)));
        return mkschematype(mkschemasig(decs.finish(nil)));
    }
    case con::vartype: return type;
    case con::abbrtype: return expand1type(type);
    default: badcons(type, "deepexpand");
    }
}

namespace {

// The rules of the five tests of unresolved parts: what a generic
// signature answers, whether a schema signature's components are looked
// at, and the names each reports a stray kind with.
struct unresolvedrules {
    bool gensigs;
    bool components;
    const char *sigcaller;
    const char *typecaller;
};

// 1 when an unbound variable is left anywhere in the type or signature (or
// a generic signature, when the rules count those), looking into schema
// components, abbreviations' actual types and bound variables.
Boolean unresolved(celltype x, bool issig, const unresolvedrules &rules) {
    std::vector<std::pair<celltype, bool>> pending{{x, issig}};
    while (!pending.empty()) {
        auto [c, sig] = pending.back();
        pending.pop_back();
        unsigned k = c == bottom ? 0 : kindof(c);
        if (sig) {
            switch (k) {
            case con::varsig:
                if (varsig_sig(c) == bottom) return TRUE;
                pending.push_back({varsig_sig(c), true});
                break;
            case con::gensig:
                if (rules.gensigs) return TRUE;
                break;
            case con::schemasig:
                if (!rules.components) break;
                for (listtype l = schemasig_decs(c); l != nil; l = conslist_tail(l))
                    pending.push_back({decstype(conslist_head(l)), false});
                break;
            case con::mergesig:
                pending.push_back({mergesig_sig2(c), true});
                pending.push_back({mergesig_sig1(c), true});
                break;
            case con::oversig:
                pending.push_back({oversig_sig2(c), true});
                pending.push_back({oversig_sig1(c), true});
                break;
            default: badcons(c, rules.sigcaller);
            }
            continue;
        }
        switch (k) {
        case con::vartype:
            if (vartype_type(c) == bottom) return TRUE;
            pending.push_back({vartype_type(c), false});
            break;
        case con::giventype:
        case con::gentype: break;
        case con::pstype: pending.push_back({pstype_type(c), false}); break;
        case con::prodtype:
            for (listtype l = prodtype_types(c); l != nil; l = conslist_tail(l)) pending.push_back({conslist_head(l), false});
            break;
        case con::schematype: pending.push_back({schematype_sig(c), true}); break;
        case con::abbrtype:
            for (listtype l = abbrtype_env(c); l != nil; l = conslist_tail(l))
                pending.push_back({pair_right(conslist_head(l)), false});
            break;
        default: badcons(c, rules.typecaller);
        }
    }
    return FALSE;
}

const unresolvedrules knownrules{true, false, "isknownsig", "isknownsig"};
const unresolvedrules normalrules{true, true, "isnormalsig", "isnormalised"};
const unresolvedrules instrules{false, true, "isinstsig", "isinsttype"};

}  // namespace

Boolean isknownsig(celltype sig) { return unresolved(sig, true, knownrules); }
Boolean isnormalsig(celltype sig) { return unresolved(sig, true, normalrules); }
Boolean isnormalised(celltype type) { return unresolved(type, false, normalrules); }
Boolean isinstsig(celltype sig) { return unresolved(sig, true, instrules); }
Boolean isinsttype(celltype type) { return unresolved(type, false, instrules); }

celltype charactype(celltype sch) {
    listbuilder types;
    nattype n = 0;
    for (celltype d = textsch_decls(sch); is(d, con::consdecls); d = consdecls_rear(d), n++) {
        celltype dec = consdecls_fore(d);
        switch (deckind(dec)) {
        case con::vardec:
        case con::instdec: types.add(decstype(dec)); break;
        case con::incldec: types.add(mkschematype(incldec_sig(dec))); break;
        case con::jokdec: types.add(mkvartype()); break;
        default: badcons(dec, "charactype");
        }
    }
    listtype all = types.finish(nil);
    return n == 1 ? conslist_head(all) : mkprodtype(all);
}

}  // namespace tarno
