// Name lookup in environment signatures, the schema lookup the parser asks
// for to make Delta and Xi schemas, and the set-up of a declaration as it
// enters a paragraph.
//
// An environment is a tree of signatures: a document's is a left-deep chain
// of mergesigs, one per insertion, and local scopes put oversigs on top.
// The walk keeps its own stack, so a chain of any length costs no native
// stack; the newer part (sig2) of a merge or an override is searched first.
// The current document's environment, wherever the walk meets it, is
// answered by the document's index instead, and every other environment
// by the index of its scopes (scopeindex.cpp), which gives the walk's
// answer without the walk.
#include <vector>

#include "check.h"
#include "checkdocs.h"
#include "eject.h"
#include "list.h"
#include "scopeindex.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

using found = scopeanswer;

// The walk itself.
found walk(celltype name, celltype sig, celltype sch) {
    // No lookup runs inside another, so one stack serves them all.
    static std::vector<sigpending> stack;
    stack.clear();
    stack.push_back({sig, sch});
    celltype lastsch = sch;  // that of the part searched last
    celltype doc = checker != nullptr ? checker->doc : bottom;
    celltype docenv = doc != bottom ? doc_env(doc) : bottom;
    while (!stack.empty()) {
        sigpending p = stack.back();
        stack.pop_back();
        celltype part, dec;
        if (p.sig == docenv && envindexfind(doc, name, &part, &dec)) {
            if (dec != bottom) return {true, dec, p.sch};
            lastsch = p.sch;
            continue;
        }
        if (sigdescend(p, stack)) continue;
        switch (kindof(p.sig)) {
        case con::varsig: return {false, bottom, p.sch};   // unbound
        case con::schemasig:
            dec = finddec(name, schemasig_decs(p.sig));
            if (dec != bottom) return {true, dec, p.sch};
            break;
        default: break;   // a generic signature
        }
        lastsch = p.sch;
    }
    // Every part was searched and none declares the name.
    return {true, bottom, lastsch};
}

found lookup(celltype name, celltype sig, celltype sch) {
    found f;
    if (!envindexon || !scopeindexfind(name, sig, sch, &f)) return walk(name, sig, sch);
    if (scopeindexverify) {
        envindexon = false;
        found w = walk(name, sig, sch);
        envindexon = true;
        if (w.known != f.known || w.dec != f.dec || w.sch != f.sch) eject("scope index differs from the walk");
    }
    return f;
}

}  // namespace

bool scopeindexverify = false;

celltype decinsig(celltype name, celltype sig, celltype sch) {
    found f = lookup(name, sig, sch);
    return mktrip(mkboolebox(f.known ? TRUEBOOLE : FALSEBOOLE), f.dec, f.sch);
}

celltype knowndec(celltype name, celltype sig) { return decinsig(name, sig, bottom); }

scopeanswer envlookup(celltype name, celltype sig) { return lookup(name, sig, bottom); }

celltype decinenv(celltype name, celltype sig) { return lookup(name, sig, bottom).dec; }

namespace {

// The parser's schema lookup (ck2findschema), once the checker runs.
celltype findschema(celltype name) {
    if (checker == nullptr || checker->doc == bottom) return bottom;
    celltype dec = decinenv(name, doc_env(checker->doc));
    if (dec == bottom || !isschdefdec(dec)) return bottom;
    return decdef(dec);
}

}  // namespace

void installschemalookup() { ck2findschema = findschema; }

void initvardec(celltype vardec) {
    celltype doc = checker != nullptr ? checker->doc : bottom;
    celltype name = vardec_name(vardec);
    if (doc != bottom && kindof(name) == con::litname) {
        celltype fix = findfix(litname_word(name), doc_fixs(doc));
        if (fix != bottom) {
            if (fix_cat(fix) == con::gencat && vardec_gens(vardec) == nil)
                srerror(mkdeczed(checker->def, vardec), name, "R_GENPARAMS");
            setvardecfix(vardec, fix);
        }
    }
    setvardecdoc(vardec, doc);
}

}  // namespace tarno
