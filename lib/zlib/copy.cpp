// The plain copy of syntax: the shape the parser would have built for the
// same text, without what the checker and the site numbering added (types
// bottom, references and jokers unbound, sites 0).  Every category is one
// rebuild (rebuild.h) with the copy's rules: what it carries beside the
// flags and data (words, decorations, a reference's name and template, a
// renaming's declaration and name, a joker form's name, a variable
// declaration's name and document), the neighbours' shared type term, and
// the chains of relations.  Tactics and patterns are copied by their own
// table, which shares much and defers the rest.
#include "rebuild.h"

namespace tarno {

namespace {

// The copy's function name for a category, for the reports of kinds it
// does not handle.
const char *copyname(unsigned family) {
    // Families not listed here, such as tyte and hyp, are reported under the general name copy.
    switch (family) {
    case fam::term: return "cpterm";
    case fam::terms: return "cpterms";
    case fam::pred: return "cppred";
    case fam::sch: return "cpsch";
    case fam::dec: return "cpdec";
    case fam::decls: return "cpdecls";
    case fam::name: return "cpname";
    case fam::names: return "cpnames2";
    case fam::renms: return "cprenms";
    case fam::str: return "cpstr";
    case fam::numb: return "cpnumb";
    default: return "copy";
    }
}

// Every joker kind listed here is matched by field so that its name is carried over as it stands
// and never copied.
bool jokerform(unsigned k) {
    switch (k) {
    case con::jokterm:
    case con::decjokterm:
    case con::jokpred:
    case con::joksch:
    case con::jokdec:
    case con::jokdecls:
    case con::jokterms:
    case con::jokname:
    case con::joknames:
    case con::jokrenms:
    case con::jokstr:
    case con::joknumb: return true;
    default: return false;
    }
}

// Rebuild calls before on each cell, field on each of its fields, and make once its children are
// copied; those three hooks share the stack of declaration chains, the continuation flag and the
// memo of chaining conjunctions.
struct copyop : rebuildbase {
    // The declaration chains being copied, innermost last: the chain's first
    // cell and the previous element's source type term and its copy, so that
    // neighbours that share one type term share its copy.
    struct chain {
        celltype head;
        celltype prevtyte, prevcopy;
    };
    std::vector<chain> chains;
    bool continuation = false;   // the next decls cell goes on the current chain
    chainmemo chained;           // source conjunctions copied so far: whether they chain

    // The base entry has head 0 and is seeded with the neighbour's source type term and its copy,
    // which cpdec supplies so that a single declaration copied on its own can still share its
    // neighbour's copied type.
    copyop(celltype prevtyte = bottom, celltype prevcopy = bottom) { chains.push_back({0, prevtyte, prevcopy}); }

    celltype before(celltype x, unsigned k) {
        // The flag is read and cleared at once, so it applies only to the cell that follows the
        // consdecls rear field that set it.
        bool cont = continuation;
        continuation = false;
        switch (k) {
        case con::oneterm:
        case con::hushterm:
        case con::onepred:
        case con::hushpred:
        case con::specpred:
        case con::onesch:
        case con::onenames:
        case con::onedecls:
        case con::gendec:
        case con::instdec:
        case con::localdec:
        // These kinds are reported under the copy function of their family rather than rebuilt.
        case con::onedec: badcons(x, copyname(familyof[k]));
        case con::consdecls:
            // A list of declarations that does not continue the current one opens a new chain with
            // no previous type, so its first declaration never shares a type copy with anything
            // outside the list.
            if (!cont) chains.push_back({x, bottom, bottom});
            return 0;
        default: break;
        }
        // Only syntax families are copied here; tactics and patterns go through cptaconly and
        // cppat instead.
        switch (familyof[k]) {
        case fam::term:
        case fam::terms:
        case fam::pred:
        case fam::sch:
        case fam::dec:
        case fam::decls:
        case fam::name:
        case fam::names:
        case fam::renm:
        case fam::renms:
        case fam::str:
        case fam::numb:
        case fam::tyte:
        case fam::hyp:
        case fam::cmstm: return 0;
        default: badcons(x, "copy");
        }
    }

    fieldaction field(celltype, unsigned k, unsigned i, uint32_t &v) {
        const fielddesc &d = constable[k].fields[i];
        // Decoration fields are carried whole, whatever the kind; every field not named below
        // falls back to the role table.
        if (d.family == fam::decor && (d.holds == FH_FAMILY || d.holds == FH_LISTOF)) return FA_CARRY;
        std::string_view n = d.name;
        switch (k) {
        case con::refterm:
            if (n == "name" || n == "fix") return FA_CARRY;
            break;
        case con::vardec:
            if (n == "name" || n == "doc") return FA_CARRY;
            if (n == "gens" || n == "gtcs" || n == "abbr") return FA_DEFAULT;
            // For x, y : T the two vardecs hold the same source type cell, so the second finds v
            // equal to prevtyte and is given prevcopy, and the two copies share one type term as
            // the source did.
            if (n == "tyte") {
                chain &c = chains.back();
                if (v == c.prevtyte) {
                    v = c.prevcopy;
                    return FA_SET;
                }
            }
            break;
        case con::renm:
            if (n == "dec2" || n == "name") return FA_CARRY;
            break;
        case con::asname:
        case con::asnames:
            if (n == "jok") return FA_CARRY;
            break;
        case con::consdecls:
            // Marking the rear lets the next consdecls cell join this chain instead of pushing a
            // new one.
            if (n == "rear") continuation = true;
            break;
        default:
            if (jokerform(k) && n == "name") return FA_CARRY;
        }
        return roleaction(constable[k], i);
    }

    celltype make(celltype src, unsigned k, const uint32_t *vals, uint32_t carried) {
        celltype made = rebuildbase::make(src, k, vals, carried);
        switch (k) {
        case con::logpred:
            // Copied separately, a < b ∧ b < c would hold two copies of b; for a source
            // conjunction the memo finds chaining, chainlatter makes the copy's second relation
            // take the first's right operand by identity.
            if (kindof(logpred_log(src)) == con::andlog && chained.chains(src))
                chainlatter(logpred_pred1(made), logpred_pred2(made));
            break;
        // The pair is recorded after each variable declaration, so that the next one in the chain
        // can compare its source type term with it.
        case con::vardec: chains.back().prevtyte = vardec_tyte(src), chains.back().prevcopy = vardec_tyte(made); break;
        case con::incldec:
        case con::jokdec:
        case con::asdec:
        // These declarations break the sharing, so a vardec after one of them never reuses a type
        // copy made before it.
        case con::wilddec: chains.back().prevtyte = chains.back().prevcopy = bottom; break;
        case con::consdecls:
            // The chain is closed when its head cell is finished, which happens only after its
            // whole rear has been built.
            if (chains.back().head == src) chains.pop_back();
            break;
        default: break;
        }
        return made;
    }
};

// The copy of x, which must be of the family (a bad kind is reported with
// the function's name).
celltype copyof(celltype x, unsigned family, const char *name) {
    // Bottom is refused outright; kinds at or below WSYMK skip the family check.
    if (x == bottom) badcons(x, name);
    unsigned k = kindof(contentcell(x));
    if (k > WSYMK && familyof[k] != family) badcons(x, name);
    // A fresh op on each call keeps chains and the memo from carrying over between separate
    // copies.
    copyop op;
    return rebuild(op, x);
}

// A new list of the copies of the elements.
listtype copylist(listtype l, celltype (*copy)(celltype)) {
    // The copies keep the order of the source list.
    listbuilder out;
    for (; l != nil; l = conslist_tail(l)) out.add(copy(conslist_head(l)));
    return out.finish(nil);
}

}  // namespace

celltype cpterm(celltype t) { return copyof(t, fam::term, "cpterm"); }
celltype cpterms(celltype t) { return copyof(t, fam::terms, "cpterms"); }
celltype cppred(celltype p) { return copyof(p, fam::pred, "cppred"); }
celltype cpsch(celltype s) { return copyof(s, fam::sch, "cpsch"); }
celltype cptyte(celltype t) { return copyof(t, fam::tyte, "cptyte"); }
celltype cpdecls(celltype d) { return copyof(d, fam::decls, "cpdecls"); }
celltype cpname(celltype n) { return copyof(n, fam::name, "cpname"); }
celltype cpnames2(celltype n) { return copyof(n, fam::names, "cpnames2"); }
celltype cprenms(celltype r) { return copyof(r, fam::renms, "cprenms"); }
celltype cpstr(celltype s) { return copyof(s, fam::str, "cpstr"); }
celltype cpnumb(celltype n) { return copyof(n, fam::numb, "cpnumb"); }
celltype cphyp(celltype h) { return copyof(h, fam::hyp, "cphyp"); }

// The second and third arguments seed the base chain entry as the previous source type term and
// its copy.
celltype cpdec(celltype d, celltype prevtyte, celltype prevtyte2) {
    if (d == bottom || kindof(d) != DOORK) badcons(d, "cpdec");
    copyop op(prevtyte, prevtyte2);
    return rebuild(op, d);
}

listtype cppreds(listtype l) { return copylist(l, cppred); }
listtype cpschs(listtype l) { return copylist(l, cpsch); }
listtype cpdeclist(listtype l) {
    return copylist(l, [](celltype d) { return cpdec(d, bottom, bottom); });
}
listtype cpdeclslist(listtype l) { return copylist(l, cpdecls); }
listtype cpnames(listtype l) { return copylist(l, cpname); }
listtype cpnameslist(listtype l) { return copylist(l, cpnames2); }
listtype cprenmslist(listtype l) { return copylist(l, cprenms); }
listtype cptermlist(listtype l) { return copylist(l, cpterm); }
listtype cptermslist(listtype l) { return copylist(l, cpterms); }

// ---------------------------------------------------------------- generic parameters and jokers
celltype cpgen(celltype g) {
    // Only the name is copied; every other field of the new generic declaration is left at its
    // default.
    if (g == bottom || kindof(g) != DOORK || deckind(g) != con::gendec) badcons(g, "cpgen");
    return mkgendec(cpname(gendec_name(g)));
}
listtype cpgens(listtype l) { return copylist(l, cpgen); }

celltype cpjok(celltype j) {
    if (j == bottom || familyof[kindof(j)] != fam::jok) badcons(j, "cpjok");
    // The new generic declaration keeps the source's name cell, not a copy of it, and the joker is
    // rebuilt with the same kind.
    uint32_t dec = mkgendec(gendec_name(jok_dec(j)));
    return mkgeneric(kindof(j), &dec);
}
listtype cpjoks(listtype l) { return copylist(l, cpjok); }

// ---------------------------------------------------------------- tactics and patterns
celltype deferout(celltype tac, listtype joks, listtype env) {
    // Because mkconslist prepends, the out list is reversed: jokers j1, j2 give outs holding the
    // tactic for j2 first, then j1.
    listtype outs = nil;
    for (listtype l = joks; l != nil; l = conslist_tail(l)) {
        celltype dec = jok_dec(conslist_head(l));
        celltype jt = mkjoktac(gendec_name(dec));
        setjoktacdec(jt, dec);
        outs = mkconslist(jt, outs);
    }
    // The tactic is wrapped as tac followed by out of the jokers, and that sequence is deferred in
    // env.
    return mkdefertac(mkseqtac(tac, mkouttac(outs)), env);
}

celltype cppat(celltype pat, listtype env) {
    unsigned k = pat == bottom ? 0 : kindof(pat);
    // Pattern kinds form one range from termpat to renmspat; the range member not named in the
    // switch reaches the default branch, which shares its types rather than copying them.
    if (k < con::termpat || k > con::renmspat) badcons(pat, "cppat");
    // The jokers are copied first so the deferred tactic's out list is built from the new jokers'
    // declarations.
    listtype joks = cpjoks(pat_joks(pat));
    celltype tac = deferout(pat_tac(pat), joks, env);
    celltype made;
    switch (k) {
    case con::termpat: made = mktermpat(joks, tac, cptermlist(termpat_terms(pat))); break;
    case con::predpat: made = mkpredpat(joks, tac, cppreds(predpat_preds(pat))); break;
    case con::termspat: made = mktermspat(joks, tac, cptermslist(termspat_termss(pat))); break;
    case con::declspat: made = mkdeclspat(joks, tac, cpdeclslist(declspat_declss(pat))); break;
    case con::schpat: made = mkschpat(joks, tac, cpschs(schpat_schs(pat))); break;
    case con::decpat: made = mkdecpat(joks, tac, cpdeclist(decpat_decs(pat))); break;
    case con::namespat: made = mknamespat(joks, tac, cpnameslist(namespat_namess(pat))); break;
    case con::renmspat: made = mkrenmspat(joks, tac, cprenmslist(renmspat_renmss(pat))); break;
    default: made = mktypepat(joks, tac, typepat_types(pat)); break;
    }
    setpatzed(made, pat_zed(pat));
    return made;
}

listtype cppats(listtype l, listtype env) {
    listbuilder out;
    for (; l != nil; l = conslist_tail(l)) out.add(cppat(conslist_head(l), env));
    return out.finish(nil);
}

listtype cptacs(listtype l, listtype env) {
    listbuilder out;
    for (; l != nil; l = conslist_tail(l)) out.add(cptaconly(conslist_head(l), env));
    return out.finish(nil);
}

// Combinators are copied by recursion, forms that bind jokers are rebuilt around deferout, and the
// listed leaf tactics are returned as the same cell.
celltype cptaconly(celltype tac, listtype env) {
    unsigned k = tac == bottom ? 0 : kindof(tac);
    switch (k) {
    case con::seqtac: return mkseqtac(cptaconly(seqtac_tac1(tac), env), cptaconly(seqtac_tac2(tac), env));
    case con::alttac: return mkalttac(cptaconly(alttac_tac1(tac), env), cptaconly(alttac_tac2(tac), env));
    case con::apptac: return mkapptac(cptaconly(apptac_tac1(tac), env), cptaconly(apptac_tac2(tac), env));
    case con::curtailtac: return mkcurtailtac(cptaconly(curtailtac_tac(tac), env));
    // The declaration of a recursive tactic is shared, not copied.
    case con::rectac: return mkrectac(rectac_dec(tac), cptaconly(rectac_tac(tac), env));
    case con::pattac: {
        listtype joks = cpjoks(pattac_joks(tac));
        celltype made = mkpattac(joks, pattac_gens(tac), cphyp(pattac_hyp(tac)), cppreds(pattac_preds(tac)),
                                 deferout(pattac_tac(tac), joks, env));
        setpattaczed(made, pattac_zed(tac));
        return made;
    }
    case con::matchtac: {
        celltype made = mkmatchtac(cptaconly(matchtac_tac(tac), env), cppats(matchtac_pats(tac), env));
        setmatchtaczed(made, matchtac_zed(tac));
        return made;
    }
    case con::antetac:
    case con::constac: {
        celltype jok = k == con::antetac ? antetac_jok(tac) : constac_jok(tac);
        nattype n = k == con::antetac ? antetac_nat(tac) : constac_nat(tac);
        celltype old = k == con::antetac ? antetac_tac(tac) : constac_tac(tac);
        // The single joker is neither copied nor rebuilt; only the tactic under it is deferred.
        celltype deferred = deferout(old, mkconslist(jok, nil), env);
        celltype made = k == con::antetac ? mkantetac(jok, n, deferred) : mkconstac(jok, n, deferred);
        if (k == con::antetac) setantetaczed(made, antetac_zed(tac));
        else setconstaczed(made, constac_zed(tac));
        return made;
    }
    case con::reftac: {
        celltype made = mkreftac(reftac_name(tac));
        // Env holds pairs of a name and a tactic; the loop does not stop at a match, so when a
        // name appears twice the last matching pair sets the tactic.
        for (listtype l = env; l != nil; l = conslist_tail(l)) {
            celltype p = conslist_head(l);
            if (equalnames(pair_left(p), reftac_name(tac))) setreftactac(made, pair_right(p));
        }
        return made;
    }
    case con::joktac: return mkjoktac(joktac_name(tac));
    case con::partac: return mkpartac(cptacs(partac_tacs(tac), env));
    case con::scromptac: return mkscromptac(cptacs(scromptac_tacs(tac), env));
    case con::scrrestac: return mkscrrestac(cptacs(scrrestac_tacs(tac), env));
    case con::pamtac: return mkpamtac(cptacs(pamtac_tacs(tac), env));
    case con::strapptac: {
        listbuilder out;
        for (listtype l = strapptac_terms(tac); l != nil; l = conslist_tail(l)) {
            celltype t = conslist_head(l);
            // String terms are shared, joker terms are rebuilt from their name alone, and any
            // other term is reported.
            if (is(t, con::strterm)) out.add(t);
            else if (is(t, con::jokterm)) out.add(mkjokterm(jokterm_name(t)));
            else badcons(t, "cptaconly strapptac");
        }
        return mkstrapptac(out.finish(nil));
    }
    case con::lettac: {
        listtype joks = nil;
        listbuilder jl;
        // The jokers are those of the tabs themselves, uncopied, and the tabs list is shared by
        // the new tactic.
        for (listtype l = lettac_tabs(tac); l != nil; l = conslist_tail(l)) jl.add(tab_jok(conslist_head(l)));
        joks = jl.finish(nil);
        celltype made = mklettac(lettac_tabs(tac), deferout(lettac_tac(tac), joks, env));
        setlettaczed(made, lettac_zed(tac));
        return made;
    }
    case con::skiptac:
    case con::failtac:
    case con::strtac:
    case con::nattac:
    case con::outtac:
    case con::maptac:
    case con::cattac:
    case con::appendtac:
    case con::cptac:
    case con::exttac:
    case con::pretac:
    // These tactics hold nothing that needs copying here, so the same cell is returned and shared.
    case con::umaptac: return tac;
    default: badcons(tac, "cptaconly");
    }
}

}  // namespace tarno
