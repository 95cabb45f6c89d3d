// Carrier terms: the term that denotes the whole carrier set of a type or
// of a schema type's signature, the test whether a term is that carrier,
// and the characteristic tuple of a schema text.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// Sets the term's type and hands the term back, so a construction and its typing nest in one
// expression.
celltype typed(celltype term, celltype type) {
    settermtype(term, type);
    return term;
}

// A reference to the declaration with its own name, no actual parameters.
celltype reference(celltype dec) {
    // The name is copied with cpname and the declaration link is set directly, so the reference
    // comes out already resolved.
    celltype r = mkrefterm(cpname(decname(dec)), mknilterms());
    setreftermdec(r, dec);
    return r;
}

// Matches on the resolved declaration, not the name: an unresolved reference or a same-named one
// elsewhere gives false.
bool refersto(celltype term, celltype dec) { return is(term, con::refterm) && refterm_dec(term) == dec; }

// The answers of parts joined: not a carrier when any part is not, generic
// when any part is generic.
struct carrierjoin {
    // Starts at NONGENERIC_CARRIER so an empty set of parts counts as a carrier; parts NONGENERIC
    // then GENERIC give GENERIC, and a later NOT_CARRIER gives NOT_CARRIER for good.
    carriertype answer = NONGENERIC_CARRIER;
    bool add(carriertype part) {
        // A part ranked above NONGENERIC_CARRIER is not an answer istermcarrier returns, so the
        // join ejects.
        if (part > NONGENERIC_CARRIER) eject("istermcarrier failed");
        if (part == NOT_CARRIER) answer = NOT_CARRIER;
        else if (part == GENERIC_CARRIER && answer != NOT_CARRIER) answer = GENERIC_CARRIER;
        // False once any part fails, so callers can stop walking at the first failure.
        return answer != NOT_CARRIER;
    }
};

// Some branch of the free type given by g holds a declaration whose type
// term is not a power set.
bool freetypecarrier(celltype g) {
    celltype def = decdef(g);
    // Only a door definition whose value is a free-type definition can qualify; anything else
    // gives false.
    if (def == bottom || kindof(def) != DOORK || kindof(doordefval(def)) != con::datdef) return false;
    for (listtype f = datdef_frets(def); f != nil; f = conslist_tail(f)) {
        // Several free types may share one definition; only the one declared by g is examined.
        if (fret_dec(conslist_head(f)) != g) continue;
        for (listtype b = fret_bras(conslist_head(f)); b != nil; b = conslist_tail(b))
            if (!is(decterm(bra_dec(conslist_head(b))), con::psterm)) return true;
    }
    return false;
}

carriertype isdeclscarrier(celltype decls, celltype sig) {
    // A missing signature takes the 0 case and so reaches badcons.
    switch (sig == bottom ? 0 : kindof(sig)) {
    case con::varsig: return NONGENERIC_CARRIER;
    case con::schemasig: {
        // The declarations are sorted so they line up pairwise with the signature's components,
        // which are compared by name and type; an inclusion anywhere or a length mismatch gives
        // NOT_CARRIER.
        listtype a = sortdecs(decls2decs(decls)), b = schemasig_decs(sig);
        for (; a != nil && b != nil; a = conslist_tail(a), b = conslist_tail(b)) {
            celltype d = conslist_head(a), e = conslist_head(b);
            if (isinclusion(d) || !equalnames(decname(d), decname(e)) || !equaltypes(decstype(d), decstype(e)))
                return NOT_CARRIER;
        }
        return a == nil && b == nil ? NONGENERIC_CARRIER : NOT_CARRIER;
    }
    case con::mergesig: {
        // Splits the list: its first declaration must match sig1 alone and the rest is checked
        // against sig2, whose answer is returned.
        if (!is(decls, con::consdecls)) return NONGENERIC_CARRIER;
        if (isdeclscarrier(mkconsdecls(consdecls_fore(decls), mknildecls()), mergesig_sig1(sig)) == NOT_CARRIER)
            return NOT_CARRIER;
        return isdeclscarrier(consdecls_rear(decls), mergesig_sig2(sig));
    }
    case con::gensig:
        // A generic signature is carried only by a list of exactly one inclusion referring to that
        // generic's declaration.
        return is(decls, con::consdecls) && is(consdecls_rear(decls), con::nildecls) &&
                       isinclusion(consdecls_fore(decls)) && refersto(decterm(consdecls_fore(decls)), gensig_dec(sig))
                   ? GENERIC_CARRIER
                   : NOT_CARRIER;
    default: badcons(sig, "isdeclscarrier");
    }
}

// A signature as declarations over carriers.
celltype sig2decls(celltype sig) {
    switch (sig == bottom ? 0 : kindof(sig)) {
    // A variable signature with nothing bound yet gives an empty declaration list.
    case con::varsig: return varsig_sig(sig) == bottom ? mknildecls() : sig2decls(varsig_sig(sig));
    case con::schemasig: {
        declsbuilder out;
        for (listtype l = schemasig_decs(sig); l != nil; l = conslist_tail(l)) {
            celltype d = conslist_head(l);
            celltype type = decstype(d);
            // Each component becomes x : T with T the carrier term of its type, the type set on
            // the type term so it need not be checked again.
            celltype tyte = mktyte(typetoterm(type));
            settytetype(tyte, type);
            celltype v = mkvardec(decname(d), FALSEBOOLE, tyte);
            setvardecgens(v, decgens(d));
            setvardecdoc(v, decdoc(d));
            setvardecfix(v, decfix(d));
            setvardecjoks(v, decjoks(d));
            out.add(v);
        }
        return out.finish();
    }
    case con::mergesig: return declsappendquick(sig2decls(mergesig_sig1(sig)), sig2decls(mergesig_sig2(sig)));
    case con::gensig: {
        celltype g = gensig_dec(sig);
        // A generic signature becomes one inclusion of a typed reference to its declaration.
        celltype incl = mkincldec(mktyte(typed(reference(g), decstype(g))));
        return mkconsdecls(incl, mknildecls());
    }
    default: badcons(sig, "sig2decls");
    }
}

// The decorations of a term written as decorterms, stripped: the term
// inside them and its decorations in written order.
celltype stripdecors(celltype term, listtype *decors) {
    listtype outer = nil;   // the outermost first, so in reverse of written order
    // Walks from the outermost decorterm inward, consing each decoration in front: decor A around
    // decor B around x yields x and the list [B, A], innermost first.
    for (; is(term, con::decorterm); term = decorterm_term(term)) outer = mkconslist(decorterm_decor(term), outer);
    *decors = outer;
    return term;
}

}  // namespace

celltype typetoterm(celltype type) {
    switch (type == bottom ? 0 : kindof(type)) {
    // Every result is typed ℙ of the type, since the term denotes the type's whole carrier set.
    case con::giventype: return typed(reference(giventype_dec(type)), mkpstype(type));
    case con::gentype: return typed(reference(gentype_dec(type)), mkpstype(type));
    case con::pstype: return typed(mkpsterm(typetoterm(pstype_type(type))), mkpstype(type));
    case con::prodtype: {
        celltype first = 0, last = 0;
        // Cells are chained in order through their rear fields; the empty type list leaves first
        // as a bare nilterms.
        for (listtype l = prodtype_types(type); l != nil; l = conslist_tail(l)) {
            celltype cell = mkconsterms(typetoterm(conslist_head(l)), bottom);
            if (last == 0) first = cell;
            else setconstermsrear(last, cell);
            last = cell;
        }
        celltype end = mknilterms();
        if (last == 0) first = end;
        else setconstermsrear(last, end);
        return typed(mkprodterm(first), mkpstype(type));
    }
    case con::schematype: return typed(sigtoterm(schematype_sig(type)), mkpstype(type));
    case con::vartype:
        if (vartype_type(type) != bottom) return typetoterm(vartype_type(type));
        // An unresolved type variable gives a placeholder string term typed ℙ of a fresh type
        // variable.
        return typed(mkstrterm(mkwsymstr(mkwsymstr("type variable"))), mkpstype(mkvartype()));
    case con::abbrtype: return typetoterm(expandtype(type));
    default: badcons(type, "typetoterm");
    }
}

celltype sigtoterm(celltype sig) {
    celltype decls = sig2decls(sig);
    celltype term;
    // A single-inclusion list (from a generic signature) yields its reference term directly rather
    // than a schema term wrapping it.
    if (is(decls, con::consdecls) && is(consdecls_rear(decls), con::nildecls) && isinclusion(consdecls_fore(decls))) {
        term = decterm(consdecls_fore(decls));
    } else {
        celltype sch = mktextsch(decls, mktruepred());
        // The text has a true predicate and no bar, and its signature is preset so the term needs
        // no checking.
        settextschbar(sch, FALSEBOOLE);
        setschsig(sch, sig);
        term = mkschterm(sch);
    }
    return typed(term, mkpstype(mkschematype(sig)));
}

carriertype istermcarrier(celltype term, celltype type) {
    switch (type == bottom ? 0 : kindof(type)) {
    case con::giventype: {
        celltype g = giventype_dec(type);
        if (!refersto(term, g)) return NOT_CARRIER;
        // The declaration arithmosdec is always a carrier; other given types go through
        // freetypecarrier.
        if (g == arithmosdec) return NONGENERIC_CARRIER;
        return freetypecarrier(g) ? NONGENERIC_CARRIER : NOT_CARRIER;
    }
    case con::pstype:
        // The answer is NONGENERIC_CARRIER even when the inner term is only a generic carrier.
        return is(term, con::psterm) && istermcarrier(psterm_term(term), pstype_type(type)) != NOT_CARRIER
                   ? NONGENERIC_CARRIER
                   : NOT_CARRIER;
    case con::prodtype: {
        if (!is(term, con::prodterm)) return NOT_CARRIER;
        carrierjoin j;
        celltype t = prodterm_terms(term);
        listtype l = prodtype_types(type);
        for (; is(t, con::consterms) && l != nil; t = consterms_rear(t), l = conslist_tail(l))
            if (!j.add(istermcarrier(consterms_fore(t), conslist_head(l)))) return NOT_CARRIER;
        // The product's terms and the type's components must run out together; a count mismatch
        // gives NOT_CARRIER.
        return is(t, con::nilterms) && l == nil ? j.answer : NOT_CARRIER;
    }
    case con::schematype: {
        celltype sig = schematype_sig(type);
        // Only a schema term whose predicate is exactly true can be a carrier; its declarations
        // are then matched against the signature.
        if (is(term, con::schterm) && is(textsch_pred(schterm_sch(term)), con::truepred))
            return isdeclscarrier(textsch_decls(schterm_sch(term)), sig);
        if (is(term, con::refterm))
            return is(sig, con::gensig) && gensig_dec(sig) == refterm_dec(term) ? GENERIC_CARRIER : NOT_CARRIER;
        return NOT_CARRIER;
    }
    case con::gentype: return refersto(term, gentype_dec(type)) ? GENERIC_CARRIER : NOT_CARRIER;
    // Any term counts as the carrier of a type variable.
    case con::vartype: return NONGENERIC_CARRIER;
    case con::abbrtype: {
        if (!is(term, con::appterm) || !refersto(appterm_fun(term), abbrtype_dec(type))) return NOT_CARRIER;
        listtype env = abbrtype_env(type);
        celltype arg = appterm_arg(term);
        carrierjoin j;
        // With a single actual parameter the argument is compared with that parameter's type
        // directly; with several it must be a tuple, walked beside the environment.
        if (env != nil && conslist_tail(env) == nil) {
            j.add(istermcarrier(arg, pair_right(conslist_head(env))));
            return j.answer;
        }
        if (!is(arg, con::tupleterm)) return NOT_CARRIER;
        celltype t = tupleterm_terms(arg);
        for (; is(t, con::consterms) && env != nil; t = consterms_rear(t), env = conslist_tail(env))
            if (!j.add(istermcarrier(consterms_fore(t), pair_right(conslist_head(env))))) return NOT_CARRIER;
        return j.answer;
    }
    default: badcons(type, "istermcarrier");
    }
}

celltype characterm(celltype sch, Boolean checked) {
    // Builds the tuple in declaration order: a reference for each variable or instance
    // declaration, a θ term for each inclusion, and a wild term for each joker declaration.
    celltype first = 0, last = 0;
    nattype n = 0;
    auto add = [&](celltype cell) {
        if (last == 0) first = cell;
        else setconstermsrear(last, cell);
        last = cell;
    };
    celltype d = textsch_decls(sch);
    for (; is(d, con::consdecls); d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        celltype t;
        switch (deckind(dec)) {
        case con::vardec:
        case con::instdec:
            t = mkrefterm(decname(dec), mknilterms());
            // Only checked equal to 1 links and types the references; any nonzero value types the
            // θ terms, and 0 copies the included term instead.
            if (checked == 1) {
                setreftermdec(t, dec);
                settermtype(t, decstype(dec));
            }
            break;
        case con::incldec: {
            listtype decors;
            celltype inner = stripdecors(decterm(dec), &decors);
            if (checked != 0) {
                t = mkthetaterm(inner, decors);
                celltype type = expandtype(term_type(inner));
                if (is(type, con::pstype)) type = pstype_type(type);
                settermtype(t, type);
                celltype s = expandtype(prune(type));
                // The θ term's declarations are the text's signature components filtered by the
                // included schema's, or nil when its type is not a schema type.
                setthetatermdecs(t, is(s, con::schematype) ? filterdecs(sigdecs(sch_sig(sch)), sigdecs(schematype_sig(s))) : nil);
            } else {
                t = mkthetaterm(cpterm(inner), decors);
            }
            break;
        }
        case con::jokdec: t = mkwildterm(); break;
        default: badcons(dec, "characterm");
        }
        add(mkconsterms(t, bottom));
        n++;
    }
    // A list ending in a joker list makes the tuple end in wild terms.
    bool wild = is(d, con::jokdecls);
    celltype end = wild ? mkwildterms() : mknilterms();
    // No declarations gives a wild term when a joker list ends it, else an empty binding term.
    if (n == 0) return wild ? mkwildterm() : mkbindterm(mknildecls());
    setconstermsrear(last, end);
    // A single declaration without a joker end gives its own term, not a one-element tuple.
    if (n == 1 && !wild) return consterms_fore(first);
    celltype tuple = mktupleterm(first);
    // The tuple is typed only when fully checked, from the text's characteristic type.
    if (checked == 1) settermtype(tuple, charactype(sch));
    return tuple;
}

}  // namespace tarno
