// Declaration sequences: the syntax's decls chains of consdecls cells, ended
// by nildecls or, in patterns, by a joker form.  Searching, measuring,
// copying, turning round and joining them, converting them to and from
// plain declaration lists, and the test of which elements share a component
// name.  Every walk is a loop along the chain.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

bool iscons(celltype decls) { return is(decls, con::consdecls); }

}  // namespace

celltype finddecl(celltype name, celltype decls) {
    for (celltype d = decls; iscons(d); d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        if (searchable(dec) && equalnames(decname(dec), name)) return dec;
    }
    return bottom;
}

celltype declsfoot(celltype decls) {
    for (celltype d = decls; iscons(d); d = consdecls_rear(d))
        if (is(consdecls_rear(d), con::nildecls)) return consdecls_fore(d);
    eject("foot failed");
}

celltype declsreverse(celltype decls) {
    celltype r = mknildecls();
    for (celltype d = decls; iscons(d); d = consdecls_rear(d)) r = mkconsdecls(consdecls_fore(d), r);
    return r;
}

celltype declsreversequick(celltype decls) {
    celltype prev = mknildecls();
    while (iscons(decls)) {
        celltype next = consdecls_rear(decls);
        setconsdeclsrear(decls, prev);
        prev = decls;
        decls = next;
    }
    return prev;
}

nattype declslength(celltype decls) {
    nattype n = 0;
    for (celltype d = decls; iscons(d); d = consdecls_rear(d)) n++;
    return n;
}

namespace {

// A copy of the first n consdecls cells (all of them when n is 0 and all is
// set) with the same fore and joks and site 0, followed by rest.
celltype copycells(celltype decls, nattype n, bool all, celltype rest) {
    declsbuilder b;
    for (celltype d = decls; iscons(d) && (all || n > 0); d = consdecls_rear(d), n--) {
        b.add(consdecls_fore(d));
        setdeclsjoks(b.last, decls_joks(d));
    }
    return b.finish(rest);
}

}  // namespace

celltype declsappend(celltype x, celltype y) {
    if (!iscons(x)) return y;
    return copycells(x, 0, true, y);
}

celltype declsappendquick(celltype x, celltype y) {
    if (!iscons(x)) return y;
    celltype last = x;
    while (iscons(consdecls_rear(last))) last = consdecls_rear(last);
    setconsdeclsrear(last, y);
    return x;
}

celltype declsitem(nattype n, celltype decls) {
    for (nattype i = 1; iscons(decls); i++, decls = consdecls_rear(decls))
        if (i >= n) return consdecls_fore(decls);
    return bottom;
}

Boolean declmember(celltype dec, celltype decls) { return declsposition(dec, decls) != 0 ? TRUE : FALSE; }

nattype declsposition(celltype dec, celltype decls) {
    for (nattype i = 1; iscons(decls); i++, decls = consdecls_rear(decls))
        if (consdecls_fore(decls) == dec) return i;
    return 0;
}

celltype declsdrop(celltype decls, nattype n) {
    for (; n > 0 && iscons(decls); n--) decls = consdecls_rear(decls);
    return decls;
}

celltype declstake(celltype decls, nattype n) { return copycells(decls, n, false, 0); }

listtype decls2decs(celltype decls) {
    listbuilder b;
    for (;;) {
        switch (decls == bottom ? 0 : kindof(decls)) {
        case con::consdecls:
            b.add(consdecls_fore(decls));
            decls = consdecls_rear(decls);
            break;
        case con::asdecls: decls = asdecls_decls(decls); break;
        case con::nildecls:
        case con::jokdecls:
        case con::wilddecls: return b.finish(nil);
        default: badcons(decls, "decls2decs");
        }
    }
}

celltype decs2decls(listtype decs) {
    declsbuilder b;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) b.add(conslist_head(l));
    return b.finish();
}

Boolean jokersin(celltype decls) {
    while (iscons(decls)) decls = consdecls_rear(decls);
    switch (decls == bottom ? 0 : kindof(decls)) {
    case con::jokdecls:
    case con::asdecls: return TRUE;
    case con::nildecls: return FALSE;
    default: badcons(decls, "jokersin");
    }
}

Boolean anyincls(celltype decls) {
    for (celltype d = decls; iscons(d); d = consdecls_rear(d))
        if (isinclusion(consdecls_fore(d))) return TRUE;
    return FALSE;
}

Boolean allsyns(celltype sch) {
    for (celltype d = textsch_decls(sch); iscons(d); d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        if (deckind(dec) != con::vardec || vardec_syn(dec) != TRUEBOOLE) return FALSE;
    }
    return TRUE;
}

// An element's component names are its own name or, for an inclusion, the
// names of its signature's declarations.  A name clashes when another
// element has it too; one table from each name to the first element that
// has it, and whether a second one does, answers that for every element in
// one walk.
pairtype nonmergeddecls(celltype decls) {
    struct seen {
        size_t first;
        bool shared;
    };
    std::vector<celltype> elems;
    std::vector<bool> empty;   // an inclusion without components
    std::vector<std::vector<std::string>> names;
    std::unordered_map<std::string, seen> byname;
    for (celltype d = decls; iscons(d); d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        size_t at = elems.size();
        elems.push_back(dec);
        names.emplace_back();
        auto note = [&](celltype name) {
            std::string key;
            if (!namekey(name, key)) return;
            auto [it, added] = byname.emplace(key, seen{at, false});
            if (!added && it->second.first != at) it->second.shared = true;
            names.back().push_back(key);
        };
        if (!isinclusion(dec)) {
            note(decname(dec));
            continue;
        }
        celltype sig = inclsig(dec);
        listtype components = sig == bottom ? nil : sigdecs(sig);
        empty.resize(at + 1);
        empty[at] = components == nil;
        for (listtype l = components; l != nil; l = conslist_tail(l)) note(decname(conslist_head(l)));
    }
    empty.resize(elems.size());
    declsbuilder apart, merged;
    for (size_t i = 0; i < elems.size(); i++) {
        bool clash = empty[i];
        for (const std::string &key : names[i]) clash = clash || byname[key].shared;
        (clash ? merged : apart).add(elems[i]);
    }
    celltype first = apart.finish();
    celltype second = merged.finish();
    return mkpair(first, second);
}

}  // namespace tarno
