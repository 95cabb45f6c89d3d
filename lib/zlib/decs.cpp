// Plain lists of declarations compared by name: lookups, the set operations
// by name, the sorting into name order and the merging of namesakes that
// signatures rest on, the pre-state filter, the expansion of inclusions into
// their components and the components of schema references and hypotheses.
// The operations between two lists look names up in a hash table of one of
// them, so that each costs a walk of both rather than their product.
#include <algorithm>
#include <vector>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

// ---------------------------------------------------------------- names as keys
bool namekey(celltype name, std::string &key) {
    while (name != bottom && kindof(name) == con::asname) name = asname_name(name);
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) {
        unsigned k = name == bottom ? 0 : kindof(name);
        if (k == con::jokname || k == con::wildname) return false;
        badcons(name, "equalnames");
    }
    uint32_t id = doorid(word);
    key.assign(reinterpret_cast<const char *>(&id), sizeof id);
    for (listtype l = decors; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        key.push_back(static_cast<char>(kindof(d) - con::indecor));
        if (kindof(d) == con::natdecor) {
            nattype n = natdecor_nat(d);
            key.append(reinterpret_cast<const char *>(&n), sizeof n);
        }
    }
    return true;
}

bool namehash(celltype name, namespelt *out) {
    while (name != bottom && kindof(name) == con::asname) name = asname_name(name);
    if (!namespelling(name, &out->word, &out->decors)) {
        unsigned k = name == bottom ? 0 : kindof(name);
        if (k == con::jokname || k == con::wildname) return false;
        badcons(name, "equalnames");
    }
    uint64_t h = static_cast<uint64_t>(out->word) * 0x9E3779B97F4A7C15ull;
    for (listtype l = out->decors; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        h = (h ^ kindof(d)) * 0x100000001B3ull;
        if (kindof(d) == con::natdecor) h = (h ^ natdecor_nat(d)) * 0x100000001B3ull;
    }
    out->hash = h ^ (h >> 29);
    return true;
}

bool samespelling(const namespelt &a, const namespelt &b) {
    return a.word == b.word && equaldecors(a.decors, b.decors) == TRUE;
}

decsbyname::decsbyname(listtype decs) {
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        if (!searchable(dec)) continue;
        bool added;
        entry *e = index.insert(decname(dec), entry{dec, 0}, &added);
        if (e != nullptr) e->count++;
    }
}

celltype decsbyname::find(celltype name) const {
    entry *e = index.find(name);
    return e == nullptr ? bottom : e->first;
}

nattype decsbyname::count(celltype name) const {
    entry *e = index.find(name);
    return e == nullptr ? 0 : e->count;
}

// ---------------------------------------------------------------- the signatures types give
celltype inclsig(celltype incl) {
    celltype type = tyte_type(incldec_tyte(incl));
    if (!is(type, con::pstype) || !is(pstype_type(type), con::schematype)) return bottom;
    return schematype_sig(pstype_type(type));
}

celltype termschemasig(celltype term) {
    celltype type = term_type(term);
    if (is(type, con::pstype)) type = pstype_type(type);
    return is(type, con::schematype) ? schematype_sig(type) : bottom;
}

// ---------------------------------------------------------------- lookups and sets by name
celltype finddec(celltype name, listtype decs) {
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        if (searchable(dec) && equalnames(decname(dec), name)) return dec;
    }
    return bottom;
}

Boolean decmember(celltype dec, listtype decs) {
    celltype name = decname(dec);
    for (listtype l = decs; l != nil; l = conslist_tail(l))
        if (!isinclusion(conslist_head(l)) && equalnames(decname(conslist_head(l)), name)) return TRUE;
    return FALSE;
}

Boolean interdecs(listtype a, listtype b) {
    decsbyname inb(b);
    for (listtype l = a; l != nil; l = conslist_tail(l))
        if (inb.find(decname(conslist_head(l))) != bottom) return TRUE;
    return FALSE;
}

listtype filterdecs(listtype a, listtype b) {
    decsbyname inb(b);
    listbuilder r;
    for (listtype l = a; l != nil; l = conslist_tail(l))
        if (inb.find(decname(conslist_head(l))) != bottom) r.add(conslist_head(l));
    return r.finish(nil);
}

listtype subsetdecs(listtype a, listtype b) {
    decsbyname inb(b);
    listbuilder r;
    for (listtype l = a; l != nil; l = conslist_tail(l)) {
        celltype namesake = inb.find(decname(conslist_head(l)));
        if (namesake != bottom) r.add(namesake);
    }
    return r.finish(nil);
}

pairtype diffdecs(listtype a, listtype b) {
    decsbyname inb(b);
    listtype alone = nil, matched = nil;
    for (listtype l = a; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        celltype namesake = inb.find(decname(dec));
        if (namesake == bottom) alone = mkconslist(dec, alone);
        else matched = mkconslist(mkpair(dec, namesake), matched);
    }
    return mkpair(alone, matched);
}

listtype subtractdecs(listtype decs, celltype names) {
    std::unordered_map<std::string, bool> gone;
    std::string key;
    for (celltype n = names; is(n, con::consnames); n = consnames_rear(n))
        if (namekey(consnames_fore(n), key)) gone[key] = true;
    listtype r = nil;
    for (listtype l = decs; l != nil; l = conslist_tail(l))
        if (!namekey(decname(conslist_head(l)), key) || gone.count(key) == 0) r = mkconslist(conslist_head(l), r);
    return r;
}

Boolean anymerges(listtype decs, listtype all) {
    decsbyname inall(all);
    for (listtype l = decs; l != nil; l = conslist_tail(l))
        if (inall.count(decname(conslist_head(l))) > 1) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- sorting and merging
namespace {

// A declaration with what the order looks at, read once: the names of a
// list are compared many times, and reading one goes through its door.
struct sortitem {
    celltype dec;
    celltype name;   // bottom for an inclusion
};

// Name order with every inclusion after every named declaration and the
// inclusions equal among themselves.
int decorder(const sortitem &a, const sortitem &b) {
    bool ia = a.name == bottom, ib = b.name == bottom;
    if (ia || ib) return ia == ib ? 0 : (ia ? 1 : -1);
    return namecmp(a.name, b.name);
}

// The runs of a sorted order already in the items: each non-decreasing
// stretch, and each strictly decreasing one turned round (strictly, so that
// no two equal items change places); the end of every run is listed.
std::vector<size_t> runs(std::vector<sortitem> &a) {
    std::vector<size_t> ends;
    size_t n = a.size();
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        if (j < n && decorder(a[j], a[j - 1]) < 0) {
            while (j < n && decorder(a[j], a[j - 1]) < 0) j++;
            std::reverse(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(j));
        } else {
            while (j < n && decorder(a[j], a[j - 1]) >= 0) j++;
        }
        ends.push_back(j);
        i = j;
    }
    return ends;
}

}  // namespace

// The result is that of inserting the elements one by one, the last first,
// each after the elements not greater than it: a stable ordering of the
// reversed list.  Signatures are mostly made by joining a sorted list and a
// short one, so the sort merges the runs it finds, neighbours pairwise,
// until one is left: linear in the length for a few runs, n log n at worst.
listtype sortdecs(listtype decs) {
    std::vector<sortitem> a;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) a.push_back({conslist_head(l), bottom});
    if (a.size() < 2) return a.empty() ? nil : mkconslist(a[0].dec, nil);
    std::reverse(a.begin(), a.end());
    for (sortitem &item : a)
        if (!isinclusion(item.dec)) item.name = decname(item.dec);
    std::vector<size_t> ends = runs(a);
    std::vector<sortitem> tmp(a.size());
    while (ends.size() > 1) {
        std::vector<size_t> merged;
        size_t lo = 0;
        for (size_t r = 0; r < ends.size(); r += 2) {
            size_t mid = ends[r], hi = r + 1 < ends.size() ? ends[r + 1] : mid;
            size_t i = lo, j = mid, k = lo;
            // An element of the later run goes first only when it is
            // strictly less than the earlier run's element.
            while (i < mid && j < hi) tmp[k++] = decorder(a[j], a[i]) < 0 ? a[j++] : a[i++];
            while (i < mid) tmp[k++] = a[i++];
            while (j < hi) tmp[k++] = a[j++];
            merged.push_back(hi);
            lo = hi;
        }
        a.swap(tmp);
        ends.swap(merged);
    }
    listtype r = nil;
    for (size_t i = a.size(); i-- > 0;) r = mkconslist(a[i].dec, r);
    return r;
}

celltype mergedecs(listtype decs, Boolean moan) {
    if (decs == nil) return mktrip(nil, nil, nil);
    listbuilder kept;
    listtype pairs = nil, clashes = nil;
    celltype cur = conslist_head(decs);
    for (listtype l = conslist_tail(decs); l != nil; l = conslist_tail(l)) {
        celltype next = conslist_head(l);
        if (isinclusion(cur) || isinclusion(next)) {
            kept.add(cur);
            return mktrip(kept.finish(l), pairs, clashes);
        }
        if (next == cur) continue;
        if (!equalnames(decname(next), decname(cur))) {
            kept.add(cur);
            cur = next;
            continue;
        }
        pairs = mkconslist(mkpair(next, cur), pairs);
        if (moan && !equaltypes(decstype(cur), decstype(next)))
            clashes = mkconslist(mktrip(decname(cur), decstype(cur), decstype(next)), clashes);
    }
    kept.add(cur);
    return mktrip(kept.finish(nil), pairs, clashes);
}

pairtype predecs(listtype decs) {
    listtype kept = nil;
    bool dropped = false;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        celltype word, decors;
        if (!namespelling(decname(dec), &word, &decors)) badcons(dec, "predecs");
        unsigned first = decors == nil ? 0 : kindof(conslist_head(decors));
        switch (first) {
        case 0:
        case con::indecor:
        case con::natdecor: kept = mkconslist(dec, kept); break;
        case con::outdecor:
        case con::nextdecor: dropped = true; break;
        default: badcons(dec, "predecs");
        }
    }
    return mkpair(kept, mkboolebox(dropped ? TRUEBOOLE : FALSEBOOLE));
}

// ---------------------------------------------------------------- inclusions expanded
listtype decs2xdecs(listtype decs) {
    listbuilder r;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        switch (deckind(dec)) {
        case con::vardec:
        case con::instdec:
        case con::localdec: r.add(dec); break;
        case con::incldec: {
            celltype sig = inclsig(dec);
            if (sig != bottom)
                for (listtype c = sigdecs(sig); c != nil; c = conslist_tail(c)) r.add(conslist_head(c));
            break;
        }
        case con::jokdec:
        case con::asdec:
        case con::wilddec: break;
        default: badcons(dec, "decs2xdecs");
        }
    }
    return r.finish(nil);
}

listtype schtermxdecs(celltype term) {
    if (is(term, con::schterm)) {
        celltype type = term_type(term);
        if (is(type, con::pstype) && is(pstype_type(type), con::schematype))
            return sigdecs(schematype_sig(pstype_type(type)));
    }
    fpdebug("schtermxdecs: bad arg");
    return nil;
}

listtype hypxdecs(celltype hyp) {
    listtype r = nil;
    for (listtype l = hyp_schs(hyp); l != nil; l = conslist_tail(l)) r = append(sigdecs(sch_sig(conslist_head(l))), r);
    return r;
}

listtype hypxdecss(celltype hyp) {
    listtype r = nil;
    for (listtype l = hyp_schs(hyp); l != nil; l = conslist_tail(l)) r = mkconslist(sigdecs(sch_sig(conslist_head(l))), r);
    return r;
}

}  // namespace tarno
