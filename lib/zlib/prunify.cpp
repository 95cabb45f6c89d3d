// The application of a unifier: every reference to a bound variable replaced
// by its binding with the unifier applied in turn, until no binding applies.
// The walk is rebinding's (bindwalk.h): a node beneath which nothing changed
// comes back as itself, and a schema text that changed renews its
// declarations and hands the pairs (old, new) to its scope in the same pass.
// Unlike rebinding it makes every reference new, keeps the source's types
// and joker-free fields as the application's table says, and carries names,
// renaming lists and the declaration lists of θ terms and schema
// predicates as they are.
#include <cstring>

#include "bindwalk.h"

namespace tarno {

namespace {

// The function a kind that application does not take is reported with.
const char *pustray(unsigned k) { return checkedstray(k, {"puterm", "puterms", "pupred", "pusch", false}); }

struct puwalk : bindwalk {
    listtype mgu;

    puwalk(decmap &m, listtype u) : bindwalk(REBINDING, m), mgu(u) {}

    celltype run(celltype x) { return rebuild(*this, x); }

    celltype before(celltype x, unsigned k) {
        if (const char *name = pustray(k)) badcons(x, name);
        if (k == con::refterm) {
            celltype dec = refterm_dec(x);
            celltype b = dec == bottom || map.find(dec) != bottom ? bottom : assoc(dec, mgu);
            if (b != bottom) {
                // The binding is a phrase of its own, outside the binders here.
                decmap none(nil);
                puwalk inner(none, mgu);
                return inner.run(b);
            }
        }
        if (familyof[k] == fam::decls) return pudecls(x);
        return bindwalk::before(x, k);
    }

    fieldaction field(celltype src, unsigned k, unsigned i, uint32_t &v, const uint32_t *done) {
        const fielddesc &d = constable[k].fields[i];
        const char *n = d.name;
        if (std::strcmp(n, "joks") == 0) return FA_DEFAULT;
        if (d.family == fam::name || d.family == fam::names || d.family == fam::renms || d.family == fam::decor)
            return FA_CARRY;
        if ((k == con::thetaterm || k == con::termpred) && std::strcmp(n, "decs") == 0) return FA_CARRY;
        if (k == con::refterm && std::strcmp(n, "inst") == 0) return FA_DEFAULT;
        return bindwalk::field(src, k, i, v, done);
    }

    // A reference to a variable that is not bound is new all the same.
    bool renew(celltype, unsigned k) { return k == con::refterm; }

    celltype make(celltype src, unsigned k, const uint32_t *vals, uint32_t carried) {
        celltype made = k == con::refterm ? makenode(k, vals, carried, contentcell(src))
                                          : bindwalk::make(src, k, vals, carried);
        // A rebuilt term has its source's type, but for the binding and schema
        // terms, whose types the new declarations give.
        if (familyof[k] == fam::term && k != con::bindterm && k != con::schterm)
            settermtype(made, term_type(src));
        return made;
    }

    // ------------------------------------------------------------ declarations
    // The type term with the unifier applied, or the same cell; the type of
    // a new one is the applied term's, for a declaration that is no synonym
    // the elements of that set (abbreviations expanded first).
    celltype putyte(celltype tyte, bool syn) {
        celltype term = tyte_term(tyte);
        celltype made = run(term);
        if (made == term) return tyte;
        celltype t = mktyte(made);
        settytetype(t, declaredtype(term_type(made), !syn));
        return t;
    }

    celltype pudec(celltype d) {
        switch (deckind(d)) {
        case con::vardec: {
            celltype tyte = putyte(dectyte(d), decsyn(d) == TRUEBOOLE);
            return tyte == dectyte(d) ? d : mkvardec(decname(d), decsyn(d), tyte);
        }
        case con::incldec: {
            celltype tyte = putyte(incldec_tyte(d), true);
            return tyte == incldec_tyte(d) ? d : mkincldec(tyte);
        }
        default: badcons(d, "pudec");
        }
    }

    celltype pudecls(celltype decls) {
        std::vector<celltype> made;
        bool changed = false;
        celltype prev = bottom, prevmade = bottom, end = decls;
        for (; is(end, con::consdecls); end = consdecls_rear(end)) {
            celltype d = consdecls_fore(end), r;
            if (prev != bottom && !isinclusion(d) && !isinclusion(prev) && dectyte(d) == dectyte(prev))
                r = dectyte(prevmade) == dectyte(d) ? d : mkvardec(decname(d), decsyn(d), dectyte(prevmade));
            else
                r = pudec(d);
            changed = changed || r != d;
            made.push_back(r);
            prev = d;
            prevmade = r;
        }
        if (!is(end, con::nildecls)) badcons(end, "pudecls");
        if (!changed) return decls;
        celltype rest = mknildecls();
        for (size_t i = made.size(); i-- > 0;) rest = mkconsdecls(made[i], rest);
        return rest;
    }
};

}  // namespace

celltype puterm(celltype term, listtype mgu) {
    if (term == bottom || familyof[kindof(term)] != fam::term) badcons(term, "puterm");
    decmap map(nil);
    puwalk w(map, mgu);
    return w.run(term);
}

}  // namespace tarno
