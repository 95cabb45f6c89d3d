// The index of local scopes by name.  A lookup walks a signature newer
// part first: an override's inner scope before the outer one, a merge's
// second part before its first, a bound signature variable's binding in
// its place.  A schema text's signature is a chain of one merge per
// declaration, so without an index every reference in its predicate walks
// the whole chain.
//
// The index of a signature holds, for every name, the first declaration
// the walk meets, in the order of the walk (its "own part"), and ends in
// one of three ways:
//  - complete: the walk's last part is searched, nothing follows;
//  - a tail: the part the walk searches last is a signature with an index
//    of its own (or the current document's environment, which has its
//    index in envindex.cpp), asked in its turn; so an environment extended
//    in front, a new merge over the old one or a scope over an outer one,
//    shares the index of what it extends;
//  - blocked: the walk met a signature variable not yet bound, and every
//    name not found before it is "not known".  Bindings are never undone,
//    so what lies before the variable stays true; once the variable is
//    bound the index goes on from it where it stopped.
// A chain of tails could grow with every extension; an index takes in its
// tail's own part whenever it has at least as many names, so that the
// tails of any signature stay logarithmic in number (each name is copied
// a logarithmic number of times).
//
// Signatures are keyed by cell, which stays put between collections: every
// index is dropped when the heap's epoch moves on.  Names are keyed by
// their word and decorations (namehash).
#include "scopeindex.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

using pending = sigpending;

struct hit {
    celltype dec;
    celltype sch;
};

struct scope {
    namemap<hit> names;   // the own part
    std::vector<pending> rest;   // blocked: the walk's stack, the variable on top
    bool usable = true;          // false: a part the index cannot follow
    bool leaf = false;           // some schema or generic signature searched
    celltype lastsch = bottom;   // the schema text of the last one searched
    celltype tail = 0;           // the signature searched after the own part
    celltype tailsch = bottom;
    bool blocked() const { return !rest.empty(); }
};

std::unordered_map<celltype, std::unique_ptr<scope>> scopes;
uint32_t epoch = 0;
scopeindexcounts counts;

celltype docenvnow() {
    celltype doc = checker != nullptr ? checker->doc : bottom;
    return doc != bottom ? doc_env(doc) : bottom;
}

bool composite(celltype sig) {
    unsigned k = kindof(sig);
    return k == con::mergesig || k == con::oversig;
}

celltype given(celltype from, celltype own) { return from != bottom ? from : own; }

// The spelling of a literal or reference name (false for any other name);
// the indexes hold cells, so they are keyed by spellings of this epoch.
bool spelt(celltype name, namespelt *key) {
    unsigned k = kindof(name);
    return (k == con::litname || k == con::refname) && namehash(name, key);
}

// The own part of the index of root walked on from the stack, until the
// walk ends, meets its tail, or stops at an unbound variable.
void fill(scope &ix, std::vector<pending> stack, celltype root) {
    celltype docenv = docenvnow();
    while (!stack.empty()) {
        pending p = stack.back();
        stack.pop_back();
        celltype s = p.sig;
        if (s != root && stack.empty() && composite(s) && (s == docenv || scopes.count(s) != 0)) {
            ix.tail = s;
            ix.tailsch = p.sch;
            return;
        }
        // The document's environment anywhere but last would be copied whole.
        if (s == docenv && s != root) {
            ix.usable = false;
            return;
        }
        if (sigdescend(p, stack)) continue;
        switch (kindof(s)) {
        case con::varsig:   // unbound
            stack.push_back(p);
            ix.rest = std::move(stack);
            return;
        case con::schemasig:
            for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) {
                celltype dec = conslist_head(l);
                if (!searchabledec(dec)) continue;
                namespelt key;
                if (!spelt(decname(dec), &key)) {
                    ix.usable = false;
                    return;
                }
                bool added;
                ix.names.insert(key, hit{dec, p.sch}, &added);
            }
            break;
        default: break;   // a generic signature
        }
        ix.leaf = true;
        ix.lastsch = p.sch;
    }
}

// Takes in the own parts of tails no larger than its own, while they are
// complete: the names of the tail come after its own, and the schema text
// carried to the tail overrides the tail's own ones.
void absorb(scope &ix) {
    while (ix.usable && !ix.blocked() && ix.tail != 0) {
        auto t = scopes.find(ix.tail);
        if (t == scopes.end()) return;
        const scope &tail = *t->second;
        if (!tail.usable || tail.blocked() || tail.names.size() > ix.names.size()) return;
        tail.names.each([&ix](const namespelt &key, const hit &h) {
            bool added;
            ix.names.insert(key, hit{h.dec, given(ix.tailsch, h.sch)}, &added);
        });
        if (tail.leaf) {
            ix.leaf = true;
            ix.lastsch = given(ix.tailsch, tail.lastsch);
        }
        ix.tailsch = given(ix.tailsch, tail.tailsch);
        ix.tail = tail.tail;
        counts.merged++;
    }
}

scope &scopeof(celltype sig) {
    auto found = scopes.find(sig);
    if (found != scopes.end()) return *found->second;
    auto made = std::make_unique<scope>();
    scope &ix = *made;
    scopes.emplace(sig, std::move(made));
    counts.made++;
    fill(ix, {{sig, bottom}}, sig);
    if (ix.tail != 0) counts.linked++;
    absorb(ix);
    return ix;
}

}  // namespace

bool sigdescend(sigpending &p, std::vector<sigpending> &stack) {
    celltype s = p.sig;
    switch (kindof(s)) {
    case con::varsig:
        if (p.sch == bottom) p.sch = varsig_sch(s);
        if (varsig_sig(s) == bottom) return false;
        stack.push_back({varsig_sig(s), p.sch});
        return true;
    case con::mergesig:
        stack.push_back({mergesig_sig1(s), p.sch});
        stack.push_back({mergesig_sig2(s), p.sch});
        return true;
    case con::oversig:
        stack.push_back({oversig_sig1(s), p.sch});
        stack.push_back({oversig_sig2(s), p.sch});
        return true;
    case con::schemasig:
    case con::gensig: return false;
    default: badcons(s, "decinsig");
    }
}

bool indexkey(celltype name, std::string *key) {
    unsigned k = kindof(name);
    return (k == con::litname || k == con::refname) && namekey(name, *key);
}

bool searchabledec(celltype dec) {
    unsigned k = deckindof(dec);
    return k != con::incldec && k != con::asdec && k != con::wilddec && k != con::onedec;
}

bool scopeindexfind(celltype name, celltype sig, celltype sch, scopeanswer *out) {
    if (epoch != heapepoch) {
        scopes.clear();
        epoch = heapepoch;
    }
    namespelt key;
    if (!spelt(name, &key)) return false;
    celltype docenv = docenvnow(), doc = checker != nullptr ? checker->doc : bottom;
    celltype lastsch = sch;
    for (celltype node = sig;;) {
        celltype part, dec;
        if (node == docenv && envindexfind(doc, name, &part, &dec)) {
            *out = {true, dec, sch};
            return true;
        }
        switch (kindof(node)) {
        case con::varsig:
            sch = given(sch, varsig_sch(node));
            if (varsig_sig(node) == bottom) {
                *out = {false, bottom, sch};
                return true;
            }
            node = varsig_sig(node);
            continue;
        case con::schemasig:
            *out = {true, finddec(name, schemasig_decs(node)), sch};
            return true;
        case con::gensig: *out = {true, bottom, sch}; return true;
        case con::mergesig:
        case con::oversig: break;
        default: badcons(node, "decinsig");
        }
        scope &ix = scopeof(node);
        if (!ix.usable) return false;
        for (;;) {
            if (const hit *h = ix.names.find(key)) {
                *out = {true, h->dec, given(sch, h->sch)};
                return true;
            }
            if (!ix.blocked()) break;
            const pending &at = ix.rest.back();
            if (varsig_sig(at.sig) == bottom) {
                *out = {false, bottom, given(sch, at.sch)};
                return true;
            }
            // The variable has been bound since: the walk goes on from it.
            std::vector<pending> stack = std::move(ix.rest);
            ix.rest.clear();
            fill(ix, std::move(stack), node);
            if (!ix.usable) return false;
        }
        if (ix.leaf) lastsch = given(sch, ix.lastsch);
        if (ix.tail == 0) {
            *out = {true, bottom, lastsch};
            return true;
        }
        sch = given(sch, ix.tailsch);
        node = ix.tail;
    }
}

void scopeindexclear() { scopes.clear(); }

scopeindexcounts &scopeindexstatistics() { return counts; }

}  // namespace tarno
