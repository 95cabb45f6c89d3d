// Signatures: the components of a signature (sigdecs), the order of
// signatures (sigcmp) and their canonical form (expandsig).
//
// The components of a merge or an override are made by joining, merging
// and sorting those of its two parts, and the type checker, the scope
// queries and the applicability tests ask for them again and again of the
// same environments.  So the result is kept per merge or override cell
// together with the two part lists it was made from: a later call makes the
// parts' lists again (a schema signature gives its own list, a variable
// the list of what it is bound to), and when both are the very lists the
// kept result was made from, that result is the answer.  A variable bound
// since, or a part whose list was replaced, shows as another list and the
// result is made afresh.  The kept results are not heap roots: they are
// dropped whenever the heap's epoch moves on (a collection moved the cells,
// or a new store began).
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

struct madefrom {
    listtype left, right, result;
};

struct sigcache {
    std::unordered_map<celltype, madefrom> bysig;
    uint32_t epoch = 0;
    bool started = false;

    void refresh() {
        if (started && epoch == heapepoch) return;
        bysig.clear();
        epoch = heapepoch;
        started = true;
    }
};

sigcache kept;

// The two parts of a merge or override.
celltype part1(celltype sig) { return kindof(sig) == con::mergesig ? mergesig_sig1(sig) : oversig_sig1(sig); }
celltype part2(celltype sig) { return kindof(sig) == con::mergesig ? mergesig_sig2(sig) : oversig_sig2(sig); }

// The components of a merge or override from those of its parts: the
// parts joined (for an override, without the cells of the second that the
// first also holds), neighbouring namesakes merged, then sorted.
listtype combine(celltype sig, listtype left, listtype right) {
    if (kindof(sig) == con::oversig) left = difference(left, right);
    return sortdecs(trip_first(mergedecs(append(left, right), FALSE)));
}

}  // namespace

// A walk after the parts with an explicit stack, so that a deep nest of
// merges costs no depth of the C++ stack.
listtype sigdecs(celltype sig) {
    kept.refresh();
    struct frame {
        celltype sig;
        int stage;   // 0: parts not asked for; 1: the first asked; 2: both
    };
    std::vector<frame> stack{{sig, 0}};
    std::vector<listtype> results;
    while (!stack.empty()) {
        frame &f = stack.back();
        celltype s = f.sig;
        switch (s == bottom ? 0 : kindof(s)) {
        case con::varsig:
            if (varsig_sig(s) == bottom) {
                results.push_back(nil);
                stack.pop_back();
            } else {
                f.sig = varsig_sig(s);
            }
            continue;
        case con::schemasig:
            results.push_back(schemasig_decs(s));
            stack.pop_back();
            continue;
        case con::gensig:
            results.push_back(nil);
            stack.pop_back();
            continue;
        case con::mergesig:
        case con::oversig: break;
        default: badcons(s, "sigdecs");
        }
        if (f.stage < 2) {
            celltype part = f.stage == 0 ? part1(s) : part2(s);
            f.stage++;
            stack.push_back({part, 0});
            continue;
        }
        listtype right = results.back();
        results.pop_back();
        listtype left = results.back();
        results.pop_back();
        stack.pop_back();
        auto it = kept.bysig.find(s);
        if (it != kept.bysig.end() && it->second.left == left && it->second.right == right) {
            results.push_back(it->second.result);
            continue;
        }
        listtype result = combine(s, left, right);
        kept.bysig[s] = {left, right, result};
        results.push_back(result);
    }
    return results.back();
}

namespace {

// The parameter's word text of a generic signature.
const zchartype *gensigtext(celltype sig) {
    celltype word, decors;
    if (!namespelling(decname(gensig_dec(sig)), &word, &decors)) badcons(sig, "sigcmp");
    return wsymtext(word_wsym(word));
}

}  // namespace

// Merges and overrides compare part by part, the first parts first; the
// pairs still to compare wait on a stack.
int sigcmp(celltype a, celltype b) {
    std::vector<std::pair<celltype, celltype>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        unsigned kx = x == bottom ? 0 : kindof(x), ky = y == bottom ? 0 : kindof(y);
        if (kx < con::varsig || kx > con::gensig) badcons(x, "sigcmp");
        if (ky < con::varsig || ky > con::gensig) badcons(y, "sigcmp");
        if (kx != ky) return static_cast<int>(kx) - static_cast<int>(ky);
        int c = 0;
        switch (kx) {
        case con::varsig: c = static_cast<int>(varsig_id(x) - varsig_id(y)); break;
        case con::schemasig: break;
        case con::gensig: c = zzstrcmp(gensigtext(y), gensigtext(x)); break;
        default:
            pending.push_back({part2(x), part2(y)});
            pending.push_back({part1(x), part1(y)});
            break;
        }
        if (c != 0) return c;
    }
    return 0;
}

namespace {

bool isemptyschema(celltype sig) { return kindof(sig) == con::schemasig && schemasig_decs(sig) == nil; }

celltype expandmerge(celltype sig) {
    celltype a = mergesig_sig1(sig), b = mergesig_sig2(sig);
    celltype a1 = expandsig(a), b1 = expandsig(b);
    unsigned ka = kindof(a1), kb = kindof(b1);
    if (ka == con::schemasig && kb == con::schemasig) {
        listtype both = sortdecs(append(schemasig_decs(a1), schemasig_decs(b1)));
        return mkschemasig(trip_first(mergedecs(both, FALSE)));
    }
    if (isemptyschema(a1)) return b1;
    if (isemptyschema(b1)) return a1;
    if (a1 == a && b1 == b) return equal(a, b) ? a : sig;
    if (ka == con::mergesig) return expandsig(mkmergesig(mergesig_sig1(a1), mkmergesig(mergesig_sig2(a1), b1)));
    if (kb == con::mergesig && sigcmp(a1, mergesig_sig1(b1)) >= 0)
        return expandsig(mkmergesig(mergesig_sig1(b1), mkmergesig(a, mergesig_sig2(b1))));
    if (equal(a1, b1)) return a1;
    return sigcmp(a1, b1) < 0 ? mkmergesig(b1, a1) : mkmergesig(a1, b1);
}

celltype expandover(celltype sig) {
    celltype a = oversig_sig1(sig), b = oversig_sig2(sig);
    celltype a1 = expandsig(a), b1 = expandsig(b);
    if (kindof(a1) == con::schemasig && kindof(b1) == con::schemasig) {
        listtype over = schemasig_decs(b1);
        decsbyname inb(over);
        listbuilder joined;
        for (listtype l = over; l != nil; l = conslist_tail(l)) joined.add(conslist_head(l));
        for (listtype l = schemasig_decs(a1); l != nil; l = conslist_tail(l)) {
            celltype dec = conslist_head(l);
            if (!searchable(dec) || inb.find(decname(dec)) == bottom) joined.add(dec);
        }
        return mkschemasig(sortdecs(joined.finish(nil)));
    }
    if (a1 == a && b1 == b) return sig;
    return mkoversig(a1, b1);
}

}  // namespace

celltype expandsig(celltype sig) {
    switch (sig == bottom ? 0 : kindof(sig)) {
    case con::varsig: {
        celltype bound = prunesig(sig);
        return bound == sig ? sig : expandsig(bound);
    }
    case con::schemasig:
    case con::gensig: return sig;
    case con::mergesig: return expandmerge(sig);
    case con::oversig: return expandover(sig);
    default: badcons(sig, "expandsig");
    }
}

}  // namespace tarno
