// Queries over sites and use lists: the site a zed locates, zeds in order of
// site, the report recorded at a site, where the uses of declarations lie,
// the predicate of a theorem at a site, and whether a schema text and a
// predicate of a theorem refer freely to different declarations.  All
// sites are relative to the paragraph of the zed.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

nattype zedsite(celltype zed) {
    for (;;) {
        unsigned k = zed == bottom ? 0 : kindof(zed);
        switch (k) {
        case con::termzed:
        case con::predzed:
        case con::typezed:
        case con::astmzed:
        case con::termszed:
        case con::declszed:
        case con::namezed:
        case con::nameszed:
        case con::strzed:
        case con::renmszed:
        case con::numbzed: return cellword(cellword(zed, 8), 0);
        case con::schzed:
        case con::sigzed:
        case con::parentzed:
        case con::adeczed: return cellword(cellword(zed, 8), 4);
        case con::deczed: return decsite(deczed_dec(zed));
        case con::defzed: return defsite(zed_def(zed));
        case con::renmzed: return renm_site(renmzed_renm(zed));
        case con::tuselzed: return tuselterm_site2(tuselzed_term(zed));
        case con::multized: zed = multized_zed1(zed); break;
        case con::symzed: return 0;
        default: badcons(zed, "zedsite");
        }
    }
}

namespace {

int zedcmp(celltype a, celltype b) {
    return static_cast<int>(static_cast<int32_t>(zedsite(b) - zedsite(a)));
}

// The zed a report is recorded at.
celltype reportzed(celltype report) {
    switch (defkind(report, "contexterror")) {
    case con::reportdef: return reportdef_zed(report);
    case con::tcdef: return tcdef_zed(report);
    case con::yydef: return yydef_zed(report);
    default: badcons(report, "contexterror");
    }
}

// Calls fn(site) for the site of every use of every declaration of the list,
// in order, until fn answers true; true when it did.
template <typename Fn>
bool eachusesite(listtype decs, Fn fn) {
    for (listtype d = decs; d != nil; d = conslist_tail(d))
        for (listtype u = decuses(conslist_head(d)); u != nil; u = conslist_tail(u))
            if (fn(zedsite(use_zed(conslist_head(u))))) return true;
    return false;
}

void checktheorem(celltype def, const char *caller) {
    if (defkind(def, caller) != con::thmdef) badcons(def, caller);
}

}  // namespace

listtype sortzeds(listtype zeds) { return sort(zeds, zedcmp); }

celltype contexterror(celltype def, nattype site) {
    celltype candidate = bottom;
    bool candidateerror = false;
    for (listtype l = deferrs(def); l != nil; l = conslist_tail(l)) {
        celltype report = conslist_head(l);
        celltype zed = reportzed(report);
        if (zed == bottom || zedsite(zed) != site) continue;
        bool error = iserrorreport(report) != 0;
        if (!error && candidateerror) continue;
        candidate = report;
        candidateerror = error;
    }
    return candidate;
}

Boolean allusestypeset(celltype dec) {
    for (listtype u = decuses(dec); u != nil; u = conslist_tail(u))
        if (kindof(conslist_head(u)) == con::conuse) return 0;
    return 1;
}

wheretype alluseswhere(listtype decs, nattype s1, nattype s2) {
    wheretype where = NEITHER;
    eachusesite(decs, [&](nattype s) {
        if (s < s1) return false;
        bool before = s < s2;
        switch (where) {
        case NEITHER: where = before ? BEFORE : AFTER; break;
        case BEFORE: where = before ? BEFORE : BOTH; break;
        case AFTER: where = before ? BOTH : AFTER; break;
        default: eject("alluseswhere failed");
        }
        return where == BOTH;
    });
    return where;
}

Boolean decsusedhere(listtype decs, nattype lo, nattype hi) {
    return eachusesite(decs, [&](nattype s) { return lo <= s && s <= hi; }) ? 1 : 0;
}

celltype findpred(nattype site, celltype def) {
    checktheorem(def, "findpred");
    celltype found = bottom;
    for (listtype part : {hyp_preds(thmdef_hyp(def)), thmdef_preds(def)})
        for (listtype l = part; l != nil; l = conslist_tail(l)) {
            celltype pred = conslist_head(l);
            if (pred_site(pred) > site) return found;
            found = pred;
        }
    return found;
}

Boolean siteinpreds(nattype site, celltype def) {
    checktheorem(def, "siteinpreds");
    listtype hyps = hyp_preds(thmdef_hyp(def)), concl = thmdef_preds(def);
    if (hyps != nil) return site >= pred_site(conslist_head(hyps)) ? 1 : 0;
    return concl != nil && site >= pred_site(conslist_head(concl)) ? 1 : 0;
}

Boolean released(celltype sch, celltype pred, celltype def) {
    checktheorem(def, "released");
    celltype env = thmdef_env(def);
    listtype bound = append(thmdef_gens(def), append(hypxdecs(thmdef_hyp(def)), env == bottom ? nil : sigdecs(env)));
    return equal(fvsch(sch, bound, nil), fvpred(pred, bound, nil)) ? 0 : 1;
}

}  // namespace tarno
