// The walk that rebinding and grounding share: one rebuild (rebuild.h)
// that follows a declaration map, a list of pairs (old declaration, new
// one) in which the first pair whose left part is the very declaration
// counts.  Both operations redirect every reference through the map, give
// each new term the type of its source grounded through the map, keep the
// joker lists, open a scope at every schema text (the text is made and
// localised before its predicate, and the map grows by the pairs of the two
// signatures' components), keep chains of relations chained and apply the
// same rules to the flags of comprehensions and schema texts.
//
// They differ in what they keep.  Rebinding returns every node beneath
// which nothing changed as itself, and a schema text that did not change
// hands back the map it was given; grounding makes every node new and
// renews the declarations the text introduces in the error document.  The
// rules of each are in rebind.cpp and ground.cpp, program text in
// groundprog.cpp.
#pragma once

#include <unordered_map>
#include <vector>

#include "rebuild.h"

namespace tarno {

enum bindmode : uint8_t { REBINDING, GROUNDING };

// The declaration map of a walk: the list of pairs the callers give and get
// back, and beside it an index by old declaration, so that a lookup costs
// the same however many binders are in scope.  Pairs put in front come
// first; restore() takes the map back to a mark, its index too.  The index
// holds cell references, so a map lasts only while no collection runs.
class decmap {
public:
    explicit decmap(listtype pairs);
    listtype list() const { return pairs_; }
    // The partner of dec, or bottom when it has none.
    celltype find(celltype dec) const;
    // The partner of dec, or dec itself.
    celltype mapped(celltype dec) const {
        celltype p = dec == bottom ? bottom : find(dec);
        return p == bottom ? dec : p;
    }
    // The pairs of the list put in front, the first of them first.
    void extend(listtype pairs);
    void add(celltype old, celltype made);

    struct mark {
        listtype pairs;
        size_t undo;
    };
    mark here() const { return {pairs_, undo_.size()}; }
    void restore(const mark &m);

private:
    void push(celltype old, celltype made);
    listtype pairs_;
    std::unordered_map<celltype, celltype> partner_;
    std::vector<std::pair<celltype, celltype>> undo_;   // (old, the partner it had before, 0 for none)
};

struct bindwalk : rebuildbase {
    bindmode mode;
    decmap &map;                       // the map in force, shared with the walks this one starts
    std::vector<decmap::mark> entry;   // per node entered: the map at its entry
    std::vector<celltype> texts;       // per schema text entered: its new text, made before its predicate
    chainmemo chained;                 // source conjunctions made so far: whether they chain

    bindwalk(bindmode m, decmap &start) : mode(m), map(start) { keepsame = m == REBINDING; }

    celltype run(celltype x) { return rebuild(*this, x); }

    celltype before(celltype x, unsigned k);
    fieldaction field(celltype src, unsigned k, unsigned i, uint32_t &v, const uint32_t *done);
    bool renew(celltype src, unsigned k);
    celltype make(celltype src, unsigned k, const uint32_t *vals, uint32_t carried);
    celltype after(celltype src, unsigned k, celltype result);

    // Rebinding's rules (rebind.cpp).
    celltype rbdecls(celltype decls);
    celltype rbdec(celltype dec);
    celltype rbincldec(celltype dec);
    celltype rbtyte(celltype tyte);
    celltype rbrenms(celltype renms);

    // Grounding's rules (ground.cpp).
    celltype gddecls(celltype decls);
    celltype gdvardec(celltype dec, celltype &prevtyte, celltype &prevnew, listtype &prevgens);
    celltype gdincldec(celltype dec);
    celltype gddec(celltype dec);
    listtype gdgens(listtype gens);
    celltype gdrenms(celltype renms);

    // The function name a stray kind is reported with, or null.
    const char *stray(unsigned k) const;
    // Whether a new node of kind k takes its source's joker list.
    bool carriesjoks(unsigned k) const;
    // The type of a new term made of the source.
    celltype termtype(celltype src, celltype made);
    // Whether the two conjuncts of the source conjunction chain
    // (chainableconjuncts), and whether a predicate is a conjunction.
    bool chains(celltype conj);
    static bool isand(celltype p);
};

// Grounding of types, signatures and the declaration lists of θ terms
// under a walk's map (ground.cpp).
celltype groundtype(celltype type, decmap &map);
celltype groundsig(celltype sig, decmap &map);
listtype groundthetadecs(listtype decs, const decmap &map);

// The type a variable declaration of a type term of the type declares: with
// element set, abbreviations expanded and ℙ S taken for its elements (x : S
// gives x the element type of S); otherwise the type itself.
celltype declaredtype(celltype type, bool element);
// The operator template of a relation predicate whose relation is rel: the
// template of rel's declaration when rel is a reference and the template is
// a relation's, else bottom.
celltype relationtemplate(celltype rel);

// The index of the field of constructor k that has the name.
unsigned fieldindex(unsigned k, const char *name);

// A declaration list's cells before its end, in order, into cells, and a
// new end: a nildecls, the joker list's joker again, or an asdecls whose two
// parts are again(part) (the caller's own rule for whole lists); any other
// end fails with the caller's name.
template <class Again>
celltype newdeclsend(celltype decls, std::vector<celltype> &cells, Again again, const char *name) {
    celltype end = decls;
    for (; is(end, con::consdecls); end = consdecls_rear(end)) cells.push_back(end);
    switch (end == bottom ? 0 : kindof(end)) {
    case con::nildecls: return mknildecls();
    case con::jokdecls: return mkjokdecls(jokdecls_name(end));
    case con::asdecls: {
        celltype jok = again(asdecls_jok(end));
        return mkasdecls(jok, again(asdecls_decls(end)));
    }
    default: badcons(end, name);
    }
}

// The walk of x in the mode under the map of pairs; the scope form also
// gives the map the walk leaves (a schema text's declarations added).
celltype bindrun(bindmode m, celltype x, listtype pairs);
pairtype bindrunscope(bindmode m, celltype x, listtype pairs);

// Program text: how grounding decides a field of a statement, body or
// program declaration (groundprog.cpp).
fieldaction programfield(bindwalk &w, unsigned k, unsigned i, uint32_t &v);

}  // namespace tarno
