// Grounding of program text (the statements, bodies and declarations of
// refinement paragraphs, and the statement of a specification predicate):
// nested statement lists, bodies and declarations are grounded, the
// predicates in them grounded under the map, names copied where the
// declarations and bodies hold them; expressions, ranges, types, tokens,
// slots and strings are shared.
#include <cstring>

#include "bindwalk.h"

namespace tarno {

namespace {

// A name of a program declaration or body, or a list of names.
bool namefield(const fielddesc &d) { return d.family == fam::name && d.holds == FH_FAMILY; }
bool nameslist(const fielddesc &d) { return d.holds == FH_LIST && std::strcmp(d.name, "names") == 0; }

// The list of pairs with each right part, a statement list, grounded.
listtype groundpairs(listtype pairs, decmap &map) {
    bindwalk w(GROUNDING, map);
    listbuilder out;
    for (listtype l = pairs; l != nil; l = conslist_tail(l)) {
        celltype p = conslist_head(l);
        out.add(mkpair(pair_left(p), w.run(pair_right(p))));
    }
    return out.finish(nil);
}

// The fields a statement grounds; the others are shared.
bool groundedinastm(unsigned k, const char *n) {
    auto is_ = [n](const char *m) { return std::strcmp(n, m) == 0; };
    switch (k) {
    case con::specastm: return is_("pre") || is_("post");
    case con::ifastm: return is_("then") || is_("els");
    case con::caseastm: return is_("dflt");
    case con::forastm: return is_("ctl") || is_("until") || is_("astms");
    case con::whileastm: return is_("until") || is_("astms");
    default: return false;
    }
}

}  // namespace

fieldaction programfield(bindwalk &w, unsigned k, unsigned i, uint32_t &v) {
    const fielddesc &d = constable[k].fields[i];
    const char *n = d.name;
    if (std::strcmp(n, "site") == 0) return FA_DEFAULT;
    switch (familyof[k]) {
    case fam::astm:
        if (k == con::ifastm && std::strcmp(n, "elsif") == 0) {
            v = groundpairs(v, w.map);
            return FA_SET;
        }
        if (k == con::caseastm && std::strcmp(n, "alts") == 0) {
            v = groundpairs(v, w.map);
            return FA_SET;
        }
        return groundedinastm(k, n) ? FA_REBUILD : FA_CARRY;
    case fam::body:
        if (namefield(d)) {
            v = cpname(v);
            return FA_SET;
        }
        return constable[k].walk >> i & 1 ? FA_REBUILD : FA_CARRY;
    default:   // a program declaration
        if (namefield(d)) {
            if (v == bottom) return FA_CARRY;
            v = cpname(v);
            return FA_SET;
        }
        if (nameslist(d)) {
            v = cpnames(v);
            return FA_SET;
        }
        if ((k == con::pkgadec && (std::strcmp(n, "vdecs") == 0 || std::strcmp(n, "pdecs") == 0)) ||
            std::strcmp(n, "body") == 0)
            return FA_REBUILD;
        return FA_CARRY;
    }
}

// ---------------------------------------------------------------- the entry points
namespace {

celltype groundprogram(celltype x, unsigned family, const char *name, listtype pairs) {
    if (x == bottom || familyof[kindof(x)] != family) badcons(x, name);
    decmap map(pairs);
    bindwalk w(GROUNDING, map);
    return w.run(x);
}

listtype groundlist(listtype l, unsigned family, const char *name, listtype pairs) {
    for (listtype e = l; e != nil; e = conslist_tail(e))
        if (conslist_head(e) == bottom || familyof[kindof(conslist_head(e))] != family) badcons(conslist_head(e), name);
    decmap map(pairs);
    bindwalk w(GROUNDING, map);
    return w.run(l);
}

}  // namespace

celltype gdadec(celltype adec, listtype map) { return groundprogram(adec, fam::adec, "gdadec", map); }
listtype gdadecs(listtype adecs, listtype map) { return groundlist(adecs, fam::adec, "gdadec", map); }
celltype gdbody(celltype body, listtype map) { return groundprogram(body, fam::body, "gdbody", map); }
celltype gdastm(celltype astm, listtype map) { return groundprogram(astm, fam::astm, "gdastm", map); }
listtype gdastms(listtype astms, listtype map) { return groundlist(astms, fam::astm, "gdastm", map); }
listtype gdalts(listtype alts, listtype pairs) { decmap map(pairs); return groundpairs(alts, map); }
listtype gdelsif(listtype elsif, listtype pairs) { decmap map(pairs); return groundpairs(elsif, map); }

}  // namespace tarno
