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
#include <unordered_map>
#include <vector>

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


// The components of a merge or override from those of its parts: the
// parts joined (for an override, without the cells of the second that the
// first also holds), neighbouring namesakes merged, then sorted.
listtype combine(celltype sig, listtype left, listtype right) {
    if (kindof(sig) == con::oversig) left = difference(left, right);
    return sortdecs(trip_first(mergedecs(append(left, right), FALSE)));
}

}  // namespace

listtype sigdecs(celltype sig) {
    kept.refresh();
    auto leaf = [](celltype s) {
        switch (s == bottom ? 0 : kindof(s)) {
        case con::varsig: return varsig_sig(s) == bottom ? sigvalue(nil) : sigagain(varsig_sig(s));
        case con::schemasig: return sigvalue(schemasig_decs(s));
        case con::gensig: return sigvalue(nil);
        default: badcons(s, "sigdecs");
        }
    };
    auto join = [](celltype s, listtype left, listtype right) {
        auto it = kept.bysig.find(s);
        if (it != kept.bysig.end() && it->second.left == left && it->second.right == right)
            return sigvalue(it->second.result);
        listtype result = combine(s, left, right);
        kept.bysig[s] = {left, right, result};
        return sigvalue(result);
    };
    return sigwalk(sig, leaf, join);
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
            pending.push_back({sigpart2(x), sigpart2(y)});
            pending.push_back({sigpart1(x), sigpart1(y)});
            break;
        }
        if (c != 0) return c;
    }
    return 0;
}

namespace {

bool isemptyschema(celltype sig) { return kindof(sig) == con::schemasig && schemasig_decs(sig) == nil; }

// The rules of the canonical merge, given the canonical forms a1 and b1 of
// the parts a and b: the first that applies decides.
sigstep expandmerge(celltype sig, celltype a1, celltype b1) {
    celltype a = mergesig_sig1(sig), b = mergesig_sig2(sig);
    unsigned ka = kindof(a1), kb = kindof(b1);
    if (ka == con::schemasig && kb == con::schemasig) {
        listtype both = sortdecs(append(schemasig_decs(a1), schemasig_decs(b1)));
        return sigvalue(mkschemasig(trip_first(mergedecs(both, FALSE))));
    }
    if (isemptyschema(a1)) return sigvalue(b1);
    if (isemptyschema(b1)) return sigvalue(a1);
    if (a1 == a && b1 == b) return sigvalue(equal(a, b) ? a : sig);
    if (ka == con::mergesig) return sigagain(mkmergesig(mergesig_sig1(a1), mkmergesig(mergesig_sig2(a1), b1)));
    if (kb == con::mergesig && sigcmp(a1, mergesig_sig1(b1)) >= 0)
        return sigagain(mkmergesig(mergesig_sig1(b1), mkmergesig(a, mergesig_sig2(b1))));
    if (equal(a1, b1)) return sigvalue(a1);
    return sigvalue(sigcmp(a1, b1) < 0 ? mkmergesig(b1, a1) : mkmergesig(a1, b1));
}

// An override of two schema signatures is one: the second's components
// with those of the first that have no namesake among them.
sigstep expandover(celltype sig, celltype a1, celltype b1) {
    if (kindof(a1) == con::schemasig && kindof(b1) == con::schemasig) {
        listtype over = schemasig_decs(b1);
        decsbyname inb(over);
        listbuilder joined;
        for (listtype l = over; l != nil; l = conslist_tail(l)) joined.add(conslist_head(l));
        for (listtype l = schemasig_decs(a1); l != nil; l = conslist_tail(l)) {
            celltype dec = conslist_head(l);
            if (!searchable(dec) || inb.find(decname(dec)) == bottom) joined.add(dec);
        }
        return sigvalue(mkschemasig(sortdecs(joined.finish(nil))));
    }
    if (a1 == oversig_sig1(sig) && b1 == oversig_sig2(sig)) return sigvalue(sig);
    return sigvalue(mkoversig(a1, b1));
}

}  // namespace

namespace {

// The canonical form of a tree of merges over schema signatures alone, made
// at once: merging two schema signatures sorts their joined components,
// later ones first among namesakes, and keeps the first of each name, so
// doing that once to all the leaves' components, read first part first,
// keeps what merge by merge keeps, the namesake met last.  Made merge by
// merge, a chain of one merge per declaration would join and sort a list
// per merge.  0 when the tree has other parts or an inclusion (whose order
// the steps would shuffle), or no merge: the rules decide those.
celltype flatmerge(celltype sig) {
    if (kindof(sig) != con::mergesig) return 0;
    std::vector<celltype> todo{sig};
    listbuilder decs;
    while (!todo.empty()) {
        celltype s = todo.back();
        todo.pop_back();
        switch (s == bottom ? 0 : kindof(s)) {
        case con::mergesig:
            todo.push_back(mergesig_sig2(s));
            todo.push_back(mergesig_sig1(s));
            break;
        case con::schemasig:
            for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) {
                if (isinclusion(conslist_head(l))) return 0;
                decs.add(conslist_head(l));
            }
            break;
        default: return 0;
        }
    }
    return mkschemasig(trip_first(mergedecs(sortdecs(decs.finish(nil)), FALSE)));
}

}  // namespace

celltype expandsig(celltype sig) {
    if (celltype flat = flatmerge(sig); flat != 0) return flat;
    auto leaf = [](celltype s) {
        switch (s == bottom ? 0 : kindof(s)) {
        case con::varsig: return varsig_sig(s) == bottom ? sigvalue(s) : sigagain(varsig_sig(s));
        case con::schemasig:
        case con::gensig: return sigvalue(s);
        default: badcons(s, "expandsig");
        }
    };
    // A merge that a rule rebuilds is walked again, but its parts already
    // expanded in this walk are not: no binding changes within it, so a
    // signature's expansion is the same each time it is met.
    std::unordered_map<celltype, celltype> expanded;
    auto join = [&expanded](celltype s, celltype a1, celltype b1) {
        sigstep step = kindof(s) == con::mergesig ? expandmerge(s, a1, b1) : expandover(s, a1, b1);
        if (step.next == 0) expanded.emplace(s, step.value);
        return step;
    };
    auto known = [&expanded](celltype s) {
        auto it = expanded.find(s);
        return it == expanded.end() ? celltype(0) : it->second;
    };
    return sigwalk(sig, leaf, join, known);
}

}  // namespace tarno
