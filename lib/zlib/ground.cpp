// Grounding: the checked, self-contained copy of a paragraph or a piece of
// one.  The shared walk of bindwalk.h makes every node new; the rules here
// renew the declarations of declaration lists, generic parameters and
// renamings in the error document, ground types and signatures (the
// declarations of a signature that the map does not replace become
// instances whose type terms are rebound), and ground whole paragraphs,
// zeds and free types.  gddef keeps the reasoning mode of its caller and
// counts the bytes it allocates.
#include "bindwalk.h"

#include <cstring>

#include "misc.h"

namespace tarno {

// The reasoning mode in force while a paragraph is grounded; gddef sets it from its argument for
// the length of one call and then puts back the value it found.
Boolean gdreasoning = FALSE;
// Running total of the bytes allocated by every gddef call; tracegd reports it, and nothing here
// resets it.
long gdspaceused = 0;

// ---------------------------------------------------------------- declarations
celltype bindwalk::gdincldec(celltype dec) {
    // Only the inclusion's term is walked. The new type term gets no type here, and the
    // documentation becomes errordoc.
    celltype made = mkincldec(mktyte(run(tyte_term(incldec_tyte(dec)))));
    setincldecdoc(made, errordoc);
    setincldecjoks(made, incldec_joks(dec));
    return made;
}

// Each parameter that already has a partner in the map reuses it, so a parameter listed twice or
// grounded earlier gets one new declaration. Each new one is added to the map, so later references
// in the same walk resolve to it.
listtype bindwalk::gdgens(listtype gens) {
    listbuilder out;
    for (listtype l = gens; l != nil; l = conslist_tail(l)) {
        celltype g = conslist_head(l);
        celltype made = map.find(g);
        if (made == bottom) {
            made = gdgen(g);
            map.add(g, made);
        }
        out.add(made);
    }
    return out.finish(nil);
}

// The three reference parameters carry state across successive calls from gddecls: a declaration
// whose type term is the one handled just before reuses the new type term and the grounded
// generics instead of rebuilding them.
celltype bindwalk::gdvardec(celltype dec, celltype &prevtyte, celltype &prevnew, listtype &prevgens) {
    celltype tyte = dectyte(dec);
    if (tyte != prevtyte) {
        // Its own type term: the generic parameters first (the map grows for
        // the declarations handled after it), then the declared term.
        prevgens = gdgens(decgens(dec));
        celltype term = run(tyte_term(tyte));
        prevnew = mktyte(term);
        // An untyped term gives declaredtype bottom; the flag passed is true unless decsyn is
        // TRUEBOOLE.
        settytetype(prevnew, declaredtype(term == bottom ? bottom : term_type(term), decsyn(dec) != TRUEBOOLE));
        prevtyte = tyte;
    }
    // The name goes through the walk here, whereas gddec only copies it with cpname.
    celltype made = mkvardec(run(decname(dec)), decsyn(dec), prevnew);
    setvardecgens(made, prevgens);
    setvardecdoc(made, errordoc);
    setvardecfix(made, decfix(dec));
    setvardecjoks(made, decjoks(dec));
    return made;
}

celltype bindwalk::gddecls(celltype decls) {
    std::vector<celltype> cells;
    // newdeclsend fills cells with the source cons cells and gives the new end of the list,
    // grounding nested lists through this method via the callback.
    celltype rest = newdeclsend(decls, cells, [this](celltype part) { return gddecls(part); }, "gddecls");
    // With no cons cells, decls is itself the end whose jokers the new end takes.
    celltype end = cells.empty() ? decls : consdecls_rear(cells.back());
    setdeclsjoks(rest, decls_joks(end));
    // From the last declaration to the first, each put in front of the
    // rest; neighbours written with one type term share the new one.
    celltype prevtyte = bottom, prevnew = bottom;
    listtype prevgens = nil;
    // The loop runs backwards because mkconsdecls puts each cell in front. For cells c0, c1, c2,
    // c2 is built first and c0 last, so the order is kept.
    for (size_t i = cells.size(); i-- > 0;) {
        celltype d = consdecls_fore(cells[i]), made;
        switch (deckind(d)) {
        case con::incldec:
            made = gdincldec(d);
            // An inclusion breaks a run of shared type terms, so the next variable declaration
            // rebuilds its own type term.
            prevtyte = bottom;
            break;
        case con::vardec:
        case con::instdec:
        case con::localdec: made = gdvardec(d, prevtyte, prevnew, prevgens); break;
        default: badcons(d, "gddecls");
        }
        rest = mkconsdecls(made, rest);
        // Each new cons cell takes the jokers of its own source cell, not those of the
        // declaration.
        setdeclsjoks(rest, decls_joks(cells[i]));
    }
    return rest;
}

// ---------------------------------------------------------------- renamings
namespace {

// The renaming with a new declaration of its new name (of the same type
// term) and, as its old declaration, that declaration's partner.
celltype groundrenm(celltype renm, decmap &map) {
    celltype old = renm_dec2(renm);
    bindwalk names(GROUNDING, map);
    // The new declaration shares the old type term unchanged and keeps its documentation, unlike
    // gdvardec, which rebuilds the term and uses errordoc. The names walk grounds only the name,
    // under the same map.
    celltype dec = mkvardec(names.run(decname(old)), decsyn(old), dectyte(old));
    setvardecdoc(dec, decdoc(old));
    setvardecfix(dec, decfix(old));
    setvardecjoks(dec, decjoks(old));
    celltype made = mkrenm(dec, renm_name(renm));
    setrenmdec(made, map.mapped(renm_dec(renm)));
    return made;
}

}  // namespace

celltype bindwalk::gdrenms(celltype renms) {
    std::vector<celltype> cells;
    celltype end = renms;
    // cells are gathered so the list can be rebuilt from its end. Anything but nilrenms at the end
    // is refused.
    for (; is(end, con::consrenms); end = consrenms_rear(end)) cells.push_back(end);
    if (!is(end, con::nilrenms)) badcons(end, "gdrenms");
    // The source's nil end is reused, so a list with no cons cells comes back as itself.
    celltype rest = end;
    for (size_t i = cells.size(); i-- > 0;) rest = mkconsrenms(groundrenm(consrenms_fore(cells[i]), map), rest);
    return rest;
}

// The map is built from pairs and dropped after the call; the same holds for the other pair-taking
// entry points below.
celltype gdrenm(celltype renm, listtype pairs) { decmap map(pairs); return groundrenm(renm, map); }

// ---------------------------------------------------------------- types and signatures
namespace {

// Types are always new: given and generic types over the map's partners,
// type variables by their bindings (an unbound one renewed with its id),
// abbreviations with their actuals grounded.
struct typeop : rebuildbase {
    // Held by reference, so the operation must not outlive the map it was built with.
    decmap &map;
    explicit typeop(decmap &m) : map(m) {}

    // A nonzero result replaces the node. Returning 0 leaves the listed kinds to the
    // field-by-field rebuild below.
    celltype before(celltype x, unsigned k) {
        switch (k) {
        case con::vartype: {
            celltype t = x;
            while (is(t, con::vartype) && vartype_type(t) != bottom) t = vartype_type(t);
            if (!is(t, con::vartype)) return groundtype(t, map);
            celltype made = mkvartype();
            setvartypeid(made, vartype_id(t));
            return made;
        }
        case con::giventype:
        case con::gentype:
        case con::pstype:
        case con::prodtype:
        case con::schematype:
        case con::abbrtype: return 0;
        default:
            // Kinds of the signature family are grounded as signatures; any other kind is refused.
            if (familyof[k] == fam::sig) return groundsig(x, map);
            badcons(x, "gdtype");
        }
    }

    fieldaction field(celltype src, unsigned k, unsigned i, uint32_t &v) {
        const fielddesc &d = constable[k].fields[i];
        // A field that holds a single declaration is replaced by that declaration's partner in the
        // map.
        if (d.family == fam::dec && d.holds == FH_FAMILY) {
            v = map.mapped(v);
            return FA_SET;
        }
        if (k == con::abbrtype && std::strcmp(d.name, "env") == 0) {
            listbuilder env;
            for (listtype l = abbrtype_env(src); l != nil; l = conslist_tail(l)) {
                celltype p = conslist_head(l);
                // In each environment pair the left declaration is mapped and the right type
                // grounded recursively.
                env.add(mkpair(map.mapped(pair_left(p)), groundtype(pair_right(p), map)));
            }
            v = env.finish(nil);
            return FA_SET;
        }
        return roleaction(constable[k], i);
    }
};

}  // namespace

celltype groundtype(celltype type, decmap &map) {
    if (type == bottom) return bottom;   // a term the checker left untyped
    typeop op(map);
    return rebuild(op, type);
}

celltype groundsig(celltype sig, decmap &map) {
    // sigwalk drives the walk: sigagain continues with another signature, sigvalue gives the
    // result of a leaf, and join rebuilds each two-part node from its grounded halves.
    auto leaf = [&map](celltype s) -> sigstep {
        switch (s == bottom ? 0 : kindof(s)) {
        case con::varsig: {
            // A bound signature variable is replaced by walking its binding, so chains of bindings
            // collapse.
            if (varsig_sig(s) != bottom) return sigagain(varsig_sig(s));
            celltype made = mkvarsig();
            setvarsigid(made, varsig_id(s));
            return sigvalue(made);
        }
        case con::schemasig: {
            listbuilder decs;
            for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) {
                celltype d = conslist_head(l);
                celltype partner = map.find(d);
                // A declaration without a partner becomes an instance whose type term is rebound
                // under the same map. It is not added to the map, so each schema signature that
                // meets it makes its own instance.
                if (partner == bottom) {
                    bindwalk rebinding(REBINDING, map);
                    partner = mkinstdec(d, rebinding.rbtyte(dectyte(d)));
                }
                decs.add(partner);
            }
            return sigvalue(mkschemasig(sortdecs(decs.finish(nil))));
        }
        case con::gensig: return sigvalue(mkgensig(map.mapped(gensig_dec(s))));
        default: badcons(s, "gdsig");
        }
    };
    auto join = [](celltype s, celltype first, celltype second) {
        // Any kind that is not mergesig is rebuilt as an override.
        return sigvalue(kindof(s) == con::mergesig ? mkmergesig(first, second) : mkoversig(first, second));
    };
    return sigwalk(sig, leaf, join);
}

listtype groundthetadecs(listtype decs, const decmap &map) {
    // A bottom list stays bottom, while an empty list gives nil.
    if (decs == bottom) return bottom;
    listbuilder out;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) out.add(map.mapped(conslist_head(l)));
    return out.finish(nil);
}

celltype gdtype(celltype type, listtype pairs) { decmap map(pairs); return groundtype(type, map); }

celltype gdsig(celltype sig, listtype pairs) { decmap map(pairs); return groundsig(sig, map); }

// The temporary map lives until the call returns, which is all groundthetadecs needs.
listtype gdthetadecs(listtype decs, listtype pairs) { return groundthetadecs(decs, decmap(pairs)); }

// ---------------------------------------------------------------- the entry points of the walk
namespace {

celltype ground(celltype x, listtype pairs) { return bindrun(GROUNDING, x, pairs); }

// The ground copy of x with the map it leaves.
pairtype groundscope(celltype x, listtype pairs) { return bindrunscope(GROUNDING, x, pairs); }

// x must be of the family.
void expect(celltype x, unsigned family, const char *name) {
    // The check uses the kind of x's contentcell. A bottom cell is refused.
    if (x == bottom || familyof[kindof(contentcell(x))] != family) badcons(x, name);
}

}  // namespace

celltype gdterm(celltype term, listtype map) {
    expect(term, fam::term, "gdterm");
    return ground(term, map);
}
celltype gdterms(celltype terms, listtype map) {
    expect(terms, fam::terms, "gdterms");
    return ground(terms, map);
}
celltype gdpred(celltype pred, listtype map) {
    expect(pred, fam::pred, "gdpred");
    return ground(pred, map);
}
// Predicate lists, hypotheses and renamings are grounded without a family check.
listtype gdpreds(listtype preds, listtype map) { return ground(preds, map); }
pairtype gdsch(celltype sch, listtype map) {
    expect(sch, fam::sch, "gdsch");
    // The result pairs the new schema text with the map the walk leaves; gdzed keeps only the left
    // part.
    return groundscope(sch, map);
}
pairtype gdhyp(celltype hyp, listtype map) { return groundscope(hyp, map); }
celltype gddecls(celltype decls, listtype map) {
    expect(decls, fam::decls, "gddecls");
    return ground(decls, map);
}
celltype gdname(celltype name, listtype map) {
    expect(name, fam::name, "gdname");
    return ground(name, map);
}
celltype gdnames(celltype names, listtype map) {
    expect(names, fam::names, "gdnames");
    return ground(names, map);
}
celltype gdrenms(celltype renms, listtype map) { return ground(renms, map); }

celltype gdincldec(celltype dec, listtype pairs) {
    decmap map(pairs);
    bindwalk w(GROUNDING, map);
    return w.gdincldec(dec);
}

pairtype gdgens(listtype gens, listtype pairs) {
    decmap map(pairs);
    bindwalk w(GROUNDING, map);
    listtype made = w.gdgens(gens);
    // The map's list after grounding is returned, so a caller can ground later parts under the
    // same partners.
    return mkpair(made, map.list());
}

celltype gdgen(celltype gen) {
    // Only a declaration cell of the generic kind is accepted.
    if (gen == bottom || kindof(gen) != DOORK || deckind(gen) != con::gendec) badcons(gen, "gdgen");
    celltype made = mkgendec(cpname(gendec_name(gen)));
    setgendecdoc(made, errordoc);
    setgendecjoks(made, gendec_joks(gen));
    // A new type is given only when the source has one, and it is built over the new declaration
    // itself.
    if (gendec_type(gen) != bottom) setgendectype(made, mkschematype(mkgensig(made)));
    return made;
}

// Unlike gdvardec, the type comes from grounding the declaration's stored type, the name is copied
// and not walked, and the source's generics list is kept as is.
celltype bindwalk::gddec(celltype dec) {
    celltype term = decterm(dec);
    celltype tyte = mktyte(run(term));
    settytetype(tyte, groundtype(decstype(dec), map));
    celltype made = mkvardec(cpname(decname(dec)), decsyn(dec), tyte);
    setvardecgens(made, decgens(dec));
    setvardecdoc(made, errordoc);
    setvardecfix(made, decfix(dec));
    setvardecjoks(made, decjoks(dec));
    return made;
}

celltype gddec(celltype dec, listtype pairs) {
    decmap map(pairs);
    bindwalk w(GROUNDING, map);
    return w.gddec(dec);
}

// ---------------------------------------------------------------- free types
namespace {

listtype groundbras(listtype bras, decmap &map) {
    bindwalk w(GROUNDING, map);
    listbuilder out;
    for (listtype l = bras; l != nil; l = conslist_tail(l)) {
        celltype b = conslist_head(l);
        // Each branch's declaration is grounded with gddec, and the branch keeps its fixity.
        out.add(mkbra(w.gddec(bra_dec(b)), bra_fix(b)));
    }
    return out.finish(nil);
}

celltype groundfret(celltype fret, decmap &map) { return mkfret(gdgen(fret_dec(fret)), groundbras(fret_bras(fret), map)); }

}  // namespace

listtype gdbras(listtype bras, listtype pairs) { decmap map(pairs); return groundbras(bras, map); }

celltype gdfret(celltype fret, listtype pairs) { decmap map(pairs); return groundfret(fret, map); }

listtype gdfrets(listtype frets, listtype pairs) {
    // One map serves every free type of the list.
    decmap map(pairs);
    listbuilder out;
    for (listtype l = frets; l != nil; l = conslist_tail(l)) out.add(groundfret(conslist_head(l), map));
    return out.finish(nil);
}

// ---------------------------------------------------------------- zeds and paragraphs
celltype gdzed(celltype zed) {
    // A bottom zed gives kind 0 and is refused. Each zed keeps its definition and grounds its
    // contents from an empty map.
    unsigned k = zed == bottom ? 0 : kindof(zed);
    switch (k) {
    case con::termzed: return mktermzed(zed_def(zed), gdterm(termzed_term(zed), nil));
    case con::predzed: return mkpredzed(zed_def(zed), gdpred(predzed_pred(zed), nil));
    case con::schzed: return mkschzed(zed_def(zed), pair_left(gdsch(schzed_sch(zed), nil)));
    case con::deczed: return mkdeczed(zed_def(zed), gddec(deczed_dec(zed), nil));
    default: badcons(zed, "gdzed");
    }
}

// The mode and the allocation count bracket the whole grounding. For example, cmdsbytes going from
// 1000 to 1400 adds 400 to gdspaceused.
celltype gddef(celltype def, Boolean reasoning) {
    Boolean mode = gdreasoning;
    gdreasoning = reasoning;
    nattype start = cmdsbytes();
    celltype made;
    switch (defkind(def, "gddef")) {
    case con::axidef: {
        // Each paragraph starts from an empty map. The generics are grounded before the schema
        // text so that its references find their partners.
        decmap map(nil);
        bindwalk w(GROUNDING, map);
        listtype gens = w.gdgens(axidef_gens(def));
        listtype gtcs = w.gdgens(axidef_gtcs(def));
        celltype sch = w.run(axidef_sch(def));
        made = mkaxidef(axidef_box(def), gens, gtcs, sch);
        break;
    }
    case con::datdef: made = mkdatdef(gdfrets(datdef_frets(def), nil)); break;
    case con::thmdef: {
        decmap map(nil);
        bindwalk w(GROUNDING, map);
        listtype gens = w.gdgens(thmdef_gens(def));
        listtype gtcs = w.gdgens(thmdef_gtcs(def));
        celltype hyp = w.run(thmdef_hyp(def));
        listtype preds = w.run(thmdef_preds(def));
        made = mkthmdef(gens, gtcs, hyp, preds);
        setthmdefword(made, thmdef_word(def));
        setthmdefjoks(made, thmdef_joks(def));
        // The new generic declarations are pointed at the new paragraph.
        setdecsdef(gens, made);
        setdecsdef(gtcs, made);
        break;
    }
    default: badcons(def, "gddef");
    }
    // Both kinds of paragraph take the source's environment and, from defdoc2, its documentation.
    setdefenv(made, defenv(def));
    setdefdoc(made, defdoc2(def));
    gdreasoning = mode;
    gdspaceused += static_cast<long>(cmdsbytes() - start);
    return made;
}

listtype gddefs(listtype defs, Boolean reasoning) {
    listbuilder out;
    // Each paragraph is grounded on its own, all under the same mode.
    for (listtype l = defs; l != nil; l = conslist_tail(l)) out.add(gddef(conslist_head(l), reasoning));
    return out.finish(nil);
}

void tracegd() { fptrace("allocated %ld bytes in gddef\n", gdspaceused); }

}  // namespace tarno
