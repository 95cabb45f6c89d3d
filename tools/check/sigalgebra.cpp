// The signature algebra of the schema calculus: renaming, hiding,
// quantification, composition, piping, projection, pre- and postcondition,
// and the reports of the clashes that merging the result finds.
//
// Operands are looked up by name through a hash table of one side, and a
// declaration that goes is marked in a set and left out in one last walk,
// so that each operation costs a walk of its operands, not their product;
// the results keep the order the operations define.
#include <unordered_set>
#include <vector>

#include "eject.h"
#include "list.h"
#include "sigalgebra.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

using decset = std::unordered_set<celltype>;

celltype currentdef() { return checker != nullptr ? checker->def : bottom; }

// The zed of the schema expression in the paragraph being checked.
celltype exprzed(celltype expression) { return mktermzed(currentdef(), expression); }

// A zed of a place that has a site number, else bottom.
celltype ifsited(nattype site, celltype zed) { return site == 0 ? bottom : zed; }

// The word and decorations of a declaration's name; false for the kinds
// without a name of their own (inclusions and the pattern forms).
bool spelling(celltype dec, celltype *word, celltype *decors) {
    switch (kindof(doordecval(dec))) {
    case con::incldec:
    case con::asdec:
    case con::wilddec:
    case con::onedec: return false;
    default: return namespelling(decname(dec), word, decors) == TRUE;
    }
}

// The kind of the n-th decoration from the end (1 the last), 0 when the
// list is shorter.
unsigned fromlast(celltype decors, nattype n) {
    nattype len = length(decors);
    return len < n ? 0 : kindof(item(len - n + 1, decors));
}

// The name of word with the last of decors taken off, and decor put in its
// place when given.
celltype lastchanged(celltype word, celltype decors, celltype decor) {
    listtype rest = front(decors);
    return mklitname(word, decor == bottom ? rest : tsilquick(rest, decor));
}

// decs without the declarations in gone, in their order.
listtype without(listtype decs, const decset &gone) {
    if (gone.empty()) return decs;
    listbuilder kept;
    for (listtype l = decs; l != nil; l = conslist_tail(l))
        if (gone.count(conslist_head(l)) == 0) kept.add(conslist_head(l));
    return kept.finish(nil);
}

// The declaration a joker names, set in the joker (a jokname or joknames).
void resolvejoker(celltype jok, celltype env) {
    switch (kindof(jok)) {
    case con::jokname: {
        celltype dec = decinenv(jokname_name(jok), env);
        if (dec == bottom) eject("Undeclared joker in hidedecs");
        setjoknamedec(jok, dec);
        break;
    }
    case con::joknames: {
        celltype dec = decinenv(joknames_name(jok), env);
        if (dec == bottom) eject("Undeclared joker in hidedecs");
        setjoknamesdec(jok, dec);
        break;
    }
    default: badcons(jok, "hidedecs");
    }
}

}  // namespace

// ---------------------------------------------------------------- renaming
pairtype renamedecsrep(celltype expression, celltype renms, listtype decs) {
    celltype renamed = renamedecs(renms, decs);
    celltype def = currentdef();
    for (listtype l = quin_third(renamed); l != nil; l = conslist_tail(l)) {
        celltype r = conslist_head(l);
        srerror(mkrenmzed(def, r), renm_name(r), "R_RENMUNDEC");
    }
    // Pairs (the repeated renaming, the earlier one of the same name).
    for (listtype l = quin_fourth(renamed); l != nil; l = conslist_tail(l)) {
        celltype again = pair_left(conslist_head(l)), earlier = pair_right(conslist_head(l));
        celltype other = earlier == bottom ? bottom : ifsited(renm_site(earlier), mkrenmzed(def, earlier));
        srerror(mkmultized(def, mkrenmzed(def, again), other), renm_name(again), "R_RENMMULTI");
    }
    // Of two namesakes the results keep the first met.  A clashing
    // declaration that is not among the results met a kept one of its
    // name; one that is among them was met by a component of its name left
    // as it was.
    listtype clashing = quin_fifth(renamed);
    if (clashing == nil) return mkpair(quin_first(renamed), quin_second(renamed));
    decsbyname kept(quin_first(renamed)), components(decs);
    std::vector<celltype> clashes = elements(clashing);
    for (size_t i = clashes.size(); i-- > 0;) {
        celltype d = clashes[i], name = decname(d);
        celltype first = kept.find(name);
        celltype other = first != d ? d : components.find(name);
        if (first == bottom || other == bottom || equaltypes(decstype(first), decstype(other))) continue;
        tcerror("One", decstype(first), "Other", decstype(other), "T_INCOMPAT", name, exprzed(expression));
    }
    return mkpair(quin_first(renamed), quin_second(renamed));
}

// ---------------------------------------------------------------- hiding
celltype findhide(celltype name, listtype names) {
    for (listtype l = names; l != nil; l = conslist_tail(l))
        if (equalnames(conslist_head(l), name)) return conslist_head(l);
    return bottom;
}

celltype hidedecs(listtype decs, celltype names, celltype env) {
    decsbyname original(decs);
    decset gone;
    listtype hidden = nil, unknown = nil, repeated = nil;
    celltype l = names;
    for (; kindof(l) == con::consnames; l = consnames_rear(l)) {
        celltype name = consnames_fore(l);
        for (; kindof(name) == con::asname; name = asname_name(name)) resolvejoker(asname_jok(name), env);
        switch (kindof(name)) {
        case con::refname: {
            celltype dec = original.find(name);
            if (dec == bottom) {
                unknown = mkconslist(name, unknown);
                break;
            }
            celltype earlier = findhide(name, hidden);
            if (earlier == bottom) {
                hidden = mkconslist(name, hidden);
                gone.insert(dec);
            } else {
                repeated = mkconslist(mkpair(name, earlier), repeated);
            }
            break;
        }
        case con::jokname: resolvejoker(name, env); break;
        default: badcons(name, "hidedecs");
        }
    }
    for (; kindof(l) == con::asnames; l = asnames_names(l)) resolvejoker(asnames_jok(l), env);
    if (kindof(l) == con::joknames) resolvejoker(l, env);
    return mktrip(without(decs, gone), unknown, repeated);
}

listtype hidedecsrep(celltype expression, listtype decs, celltype names, celltype env) {
    celltype result = hidedecs(decs, names, env);
    celltype def = currentdef();
    for (listtype l = trip_second(result); l != nil; l = conslist_tail(l)) {
        celltype name = conslist_head(l);
        srerror(mknamezed(def, name), name, "R_HIDEUNDEC");
    }
    for (listtype l = trip_third(result); l != nil; l = conslist_tail(l)) {
        celltype name = pair_left(conslist_head(l)), earlier = pair_right(conslist_head(l));
        celltype other = ifsited(name_site(earlier), mknamezed(def, earlier));
        srerror(mkmultized(def, mknamezed(def, name), other), name, "R_HIDEMULTI");
    }
    if (trip_first(result) == nil) srerror(exprzed(expression), bottom, "R_HIDEALL");
    return trip_first(result);
}

// ---------------------------------------------------------------- quantification
pairtype quantifydecs(listtype quantified, listtype body, celltype expression) {
    decsbyname bodydecs(body);
    decset gone;
    listbuilder pairs;
    celltype word, decors;
    for (listtype l = quantified; l != nil; l = conslist_tail(l)) {
        celltype q = conslist_head(l);
        celltype b = spelling(q, &word, &decors) ? bodydecs.find(decname(q)) : bottom;
        if (b == bottom) continue;
        gone.insert(b);
        pairs.add(mkpair(b, q));
        if (!equaltypes(decstype(q), decstype(b)))
            tcerror("One", decstype(q), "Other", decstype(b), "T_QUANTDIFF", bottom, exprzed(expression));
    }
    return mkpair(without(body, gone), pairs.finish(nil));
}

// ---------------------------------------------------------------- composition and piping
listtype composedecs(celltype expression, listtype left, listtype right) {
    decsbyname rightdecs(right);
    decset gone;
    listtype kept = nil;
    bool matched = false;
    celltype zed = exprzed(expression);
    for (listtype l = left; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        celltype word, decors;
        if (!spelling(d, &word, &decors) || fromlast(decors, 1) != con::nextdecor) {
            kept = mkconslist(d, kept);
            continue;
        }
        celltype name = decname(d);
        if (fromlast(decors, 2) == con::nextdecor) {
            srerror(zed, name, "R_FRCNEXTNEXT");
            kept = mkconslist(d, kept);
            continue;
        }
        celltype u = rightdecs.find(lastchanged(word, decors, bottom));
        if (u == bottom) {
            srerror(zed, name, "R_FRCUNDEC");
            kept = mkconslist(d, kept);
            continue;
        }
        gone.insert(u);
        matched = true;
        if (unify(decstype(d), decstype(u)) == NO)
            tcerror("Primed component", decstype(d), "Unprimed component", decstype(u), "T_FRCDIFF", name, zed);
    }
    if (!matched) srerror(zed, bottom, "R_FRCNONE");
    return appendquick(kept, without(right, gone));
}

namespace {

// One side of piping: each declaration of side whose last decoration is
// last, and not doubled, is matched with the declaration of other that has
// partner in its place; a match goes from both sides.  True when any
// matched.
struct pipeside {
    unsigned last;
    celltype (*partner)();
    const char *twice, *undeclared;
};

bool pipematch(celltype zed, const pipeside &how, listtype side, const decsbyname &other, decset &goneside,
               decset &goneother, bool typed) {
    bool matched = false;
    celltype word, decors;
    for (listtype l = side; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        if (!spelling(d, &word, &decors) || fromlast(decors, 1) != how.last) continue;
        celltype name = decname(d);
        if (fromlast(decors, 2) == how.last) {
            srerror(zed, name, how.twice);
            continue;
        }
        celltype u = other.find(lastchanged(word, decors, how.partner()));
        if (u == bottom) {
            srerror(zed, name, how.undeclared);
            continue;
        }
        goneside.insert(d);
        goneother.insert(u);
        matched = true;
        if (typed && unify(decstype(d), decstype(u)) == NO)
            tcerror("Output component", decstype(d), "Input component", decstype(u), "T_PIPEDIFF", name, zed);
    }
    return matched;
}

}  // namespace

// The outputs are matched and typed first, then the inputs (a pair matched
// already is met again, silently).
listtype pipedecs(celltype expression, listtype left, listtype right) {
    static const pipeside outputs = {con::outdecor, mkindecor, "R_PIPEOUTOUT", "R_PIPEOUTUNDEC"};
    static const pipeside inputs = {con::indecor, mkoutdecor, "R_PIPEININ", "R_PIPEINUNDEC"};
    decsbyname leftdecs(left), rightdecs(right);
    decset goneleft, goneright;
    celltype zed = exprzed(expression);
    bool matched = pipematch(zed, outputs, left, rightdecs, goneleft, goneright, true);
    if (pipematch(zed, inputs, right, leftdecs, goneright, goneleft, false)) matched = true;
    if (!matched) srerror(zed, bottom, "R_PIPENONE");
    return append(without(left, goneleft), without(right, goneright));
}

// ---------------------------------------------------------------- projection
listtype projdecs(celltype expression, listtype left, listtype right) {
    decsbyname rightdecs(right);
    bool common = false, outside = false;
    celltype zed = exprzed(expression);
    celltype word, decors;
    for (listtype l = left; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        celltype f = spelling(d, &word, &decors) ? rightdecs.find(decname(d)) : bottom;
        if (f == bottom) {
            outside = true;
            continue;
        }
        common = true;
        if (unify(decstype(d), decstype(f)) == NO)
            tcerror("Projected", decstype(d), "Original", decstype(f), "T_PROJDIFF", decname(d), zed);
    }
    if (!outside) srerror(zed, bottom, "R_PROJALL");
    if (!common) srerror(zed, bottom, "R_PROJNONE");
    return right;
}

// ---------------------------------------------------------------- pre- and postcondition
listtype predecsrep(celltype expression, listtype decs) {
    pairtype selected = predecs(decs);
    listtype kept = pair_left(selected);
    celltype zed = exprzed(expression);
    if (boolebox_boole(pair_right(selected)) != TRUEBOOLE) srerror(zed, bottom, "R_PRENONE");
    if (kept == nil) srerror(zed, bottom, "R_PREALL");
    return kept;
}

listtype postdecs(celltype expression, listtype decs) {
    listtype kept = nil;
    bool dropped = false;
    celltype word, decors;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        if (!spelling(d, &word, &decors)) badcons(d, "postdecs");
        switch (decors == nil ? 0 : kindof(conslist_head(decors))) {
        case con::outdecor:
        case con::nextdecor: dropped = true; break;
        case 0:
        case con::indecor:
        case con::natdecor: kept = mkconslist(d, kept); break;
        default: badcons(d, "postdecs");
        }
    }
    celltype zed = exprzed(expression);
    if (!dropped) srerror(zed, bottom, "R_POSTNONE");
    if (kept == nil) srerror(zed, bottom, "R_POSTALL");
    return kept;
}

// ---------------------------------------------------------------- clashes
void mergemoans(listtype clashes, celltype zed) {
    std::vector<celltype> all = elements(clashes);
    for (size_t i = all.size(); i-- > 0;)
        tcerror("One", trip_second(all[i]), "Other", trip_third(all[i]), "T_INCOMPAT", trip_first(all[i]), zed);
}

}  // namespace tarno
