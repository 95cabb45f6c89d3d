// Rebinding: references redirected through a declaration map, every
// unchanged subtree shared (the shared walk of bindwalk.h with the rules
// below for declarations, inclusions, type terms and renaming lists), the
// components of a renamed schema, and the operations on renaming lists.
#include <unordered_map>

#include "bindwalk.h"

namespace tarno {

namespace {

// A new instance declaration of dec with the type term, keeping dec's jokers.
celltype instof(celltype dec, celltype tyte) {
    celltype made = mkinstdec(dec, tyte);
    setinstdecjoks(made, decjoks(dec));
    return made;
}

// The renaming is the latest taken of its old name.
void accepted(namemap<celltype> &takers, celltype r) {
    bool added;
    if (celltype *taker = takers.insert(renm_name(r), r, &added)) *taker = r;
}

// A type that is literally ℙ of a schema type.
bool schemapower(celltype type) { return is(type, con::pstype) && is(pstype_type(type), con::schematype); }

}  // namespace

celltype bindwalk::rbtyte(celltype tyte) {
    celltype term = run(tyte_term(tyte));
    celltype type = groundtype(tyte_type(tyte), map);
    if (term == tyte_term(tyte) && type == tyte_type(tyte)) return tyte;
    celltype made = mktyte(term);
    settytetype(made, type);
    return made;
}

celltype bindwalk::rbdec(celltype dec) {
    switch (deckind(dec)) {
    case con::vardec:
    case con::instdec: {
        celltype tyte = rbtyte(dectyte(dec));
        return tyte == dectyte(dec) ? dec : instof(dec, tyte);
    }
    case con::jokdec:
    case con::wilddec: return dec;
    case con::asdec: return mkasdec(asdec_jok(dec), rbdec(asdec_dec(dec)));
    default: badcons(dec, "rbdec");
    }
}

celltype bindwalk::rbincldec(celltype dec) {
    celltype term = tyte_term(incldec_tyte(dec));
    celltype rebound = run(term);
    if (rebound == term || !schemapower(term_type(term)) || !schemapower(term_type(rebound))) return dec;
    celltype made = mkincldec(mktyte(rebound));
    setincldecjoks(made, incldec_joks(dec));
    setincldecdoc(made, errordoc);
    return made;
}

celltype bindwalk::rbdecls(celltype decls) {
    std::vector<celltype> cells;
    celltype end = decls;
    for (; is(end, con::consdecls); end = consdecls_rear(end)) cells.push_back(end);
    celltype newend = end;
    switch (end == bottom ? 0 : kindof(end)) {
    case con::nildecls:
    case con::jokdecls:
    case con::wilddecls: break;
    case con::asdecls: {
        celltype jok = rbdecls(asdecls_jok(end)), rest = rbdecls(asdecls_decls(end));
        if (jok != asdecls_jok(end) || rest != asdecls_decls(end)) {
            newend = mkasdecls(jok, rest);
            setdeclsjoks(newend, decls_joks(end));
        }
        break;
    }
    default: badcons(end, "rbdecls");
    }
    // From the last declaration to the first; declarations written with one
    // type term keep sharing the new one.
    bool changed = newend != end, first = true;
    std::vector<celltype> results(cells.size());
    celltype prevsrc = bottom, prevres = bottom;
    for (size_t i = cells.size(); i-- > 0;) {
        celltype d = consdecls_fore(cells[i]), r;
        switch (deckind(d)) {
        case con::vardec:
        case con::instdec: {
            celltype partner = map.find(d);
            if (partner != bottom) {
                bindwalk renewal(GROUNDING, map);
                r = renewal.gddec(partner);
            } else if (first || dectyte(d) != dectyte(prevsrc)) {
                r = rbdec(d);
                first = false;
            } else {
                r = prevres != prevsrc ? instof(d, dectyte(prevres)) : d;
            }
            prevsrc = d;
            prevres = r;
            break;
        }
        case con::incldec: r = rbincldec(d); break;
        case con::jokdec:
        case con::wilddec: r = d; break;
        case con::asdec: r = mkasdec(asdec_jok(d), rbdec(asdec_dec(d))); break;
        default: badcons(d, "rbdecls");
        }
        results[i] = r;
        if (r != d) changed = true;
    }
    if (!changed) return decls;
    celltype rest = newend;
    for (size_t i = cells.size(); i-- > 0;) {
        rest = mkconsdecls(results[i], rest);
        setdeclsjoks(rest, decls_joks(cells[i]));
    }
    return rest;
}

celltype bindwalk::rbrenms(celltype renms) {
    std::vector<celltype> renamings;
    bool changed = false;
    for (celltype l = renms; is(l, con::consrenms); l = consrenms_rear(l)) {
        celltype r = consrenms_fore(l);
        celltype partner = renm_dec(r) == bottom ? bottom : map.find(renm_dec(r));
        if (partner != bottom) {
            celltype made = mkrenm(renm_dec2(r), renm_name(r));
            setrenmdec(made, partner);
            r = made;
            changed = true;
        }
        renamings.push_back(r);
    }
    if (!changed) return renms;
    celltype rest = mknilrenms();
    for (size_t i = renamings.size(); i-- > 0;) rest = mkconsrenms(renamings[i], rest);
    return rest;
}

// ---------------------------------------------------------------- the entry points
namespace {

celltype rebind(celltype x, listtype pairs) { return bindrun(REBINDING, x, pairs); }

pairtype rebindsch(celltype sch, listtype pairs) { return bindrunscope(REBINDING, sch, pairs); }

}  // namespace

celltype rbterm(celltype term, listtype map) { return rebind(term, map); }
celltype rbpred(celltype pred, listtype map) { return rebind(pred, map); }
listtype rbpreds(listtype preds, listtype map) { return rebind(preds, map); }
pairtype rbsch(celltype sch, listtype map) { return rebindsch(sch, map); }
celltype rbrenms(celltype renms, listtype map) { return rebind(renms, map); }

celltype rbtyte(celltype tyte, listtype pairs) {
    decmap map(pairs);
    bindwalk w(REBINDING, map);
    return w.rbtyte(tyte);
}

pairtype rbschs(listtype schs, listtype pairs) {
    decmap map(pairs);
    std::vector<celltype> made;
    bool changed = false;
    for (listtype l = schs; l != nil; l = conslist_tail(l)) {
        bindwalk w(REBINDING, map);   // each text under the map the one before left
        made.push_back(w.run(conslist_head(l)));
        if (made.back() != conslist_head(l)) changed = true;
    }
    if (!changed) return mkpair(schs, map.list());
    listbuilder out;
    for (celltype s : made) out.add(s);
    return mkpair(out.finish(nil), map.list());
}

// ---------------------------------------------------------------- renamed schemas
// Each renaming takes the first component of its old name; a component
// renamed once is paired with its new declaration, a later renaming of it
// is repeated (with the renaming that took it).  The results are the new
// declarations and the components left as they were, a name standing once:
// a later one of a name already among them clashes.  Tables by name keep
// this one pass over the renamings and one over the components.
celltype renamedecs(celltype renms, listtype decs) {
    listtype results = nil, pairs = nil, unknown = nil, repeated = nil, clashing = nil;
    decsbyname components(decs);
    namemap<celltype> resultsbyname, takerbyname;
    // How often each component stands in the list, and how often it has
    // been renamed: a component renamed as often as it stands is taken.
    std::unordered_map<celltype, unsigned> stands, renamed;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) stands[conslist_head(l)]++;
    // The declaration of the results with the name of dec; when there is
    // none, dec becomes a result.
    auto result = [&](celltype dec) {
        celltype name = decname(dec);
        if (celltype *namesake = resultsbyname.find(name)) return *namesake;
        results = mkconslist(dec, results);
        bool added;
        if (searchable(dec)) resultsbyname.insert(name, dec, &added);
        return bottom;
    };
    for (celltype l = renms; is(l, con::consrenms); l = consrenms_rear(l)) {
        celltype r = consrenms_fore(l);
        celltype c = components.find(renm_name(r));
        if (c == bottom) {
            unknown = mkconslist(r, unknown);
            continue;
        }
        celltype fresh = renm_dec2(r);
        setvardectyte(fresh, dectyte(c));
        setvardecsyn(fresh, decsyn(c));
        if (result(fresh) != bottom) clashing = mkconslist(fresh, clashing);
        unsigned &times = renamed[c];
        if (times < stands[c]) {
            times++;
            setrenmdec(r, c);
            pairs = mkconslist(mkpair(c, fresh), pairs);
            accepted(takerbyname, r);
        } else {
            celltype *taker = takerbyname.find(renm_name(r));
            repeated = mkconslist(mkpair(r, taker == nullptr ? bottom : *taker), repeated);
        }
    }
    // The components not renamed, in order: a renamed one is passed over at
    // as many of its first places as it was renamed.
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype c = conslist_head(l);
        auto times = renamed.find(c);
        if (times != renamed.end() && times->second > 0) {
            times->second--;
            continue;
        }
        celltype namesake = result(c);
        if (namesake != bottom) clashing = mkconslist(namesake, clashing);
    }
    return mkquin(results, pairs, unknown, repeated, clashing);
}

// ---------------------------------------------------------------- renaming lists
celltype renmsreversequick(celltype renms) {
    celltype reversed = mknilrenms();
    while (is(renms, con::consrenms)) {
        celltype next = consrenms_rear(renms);
        setconsrenmsrear(renms, reversed);
        reversed = renms;
        renms = next;
    }
    return reversed;
}

celltype renmsappendquick(celltype x, celltype y) {
    if (!is(x, con::consrenms)) return y;
    celltype last = x;
    while (is(consrenms_rear(last), con::consrenms)) last = consrenms_rear(last);
    setconsrenmsrear(last, y);
    return x;
}

nattype renmslength(celltype renms) {
    nattype n = 0;
    for (; is(renms, con::consrenms); renms = consrenms_rear(renms)) n++;
    return n;
}

celltype findrenm(celltype name, celltype renms) {
    for (; is(renms, con::consrenms); renms = consrenms_rear(renms))
        if (equalnames(renm_name(consrenms_fore(renms)), name)) return consrenms_fore(renms);
    return bottom;
}

}  // namespace tarno
