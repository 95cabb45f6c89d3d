// Name lookup in environment signatures, the schema lookup the parser asks
// for to make Delta and Xi schemas, and the set-up of a declaration as it
// enters a paragraph.
//
// An environment is a tree of signatures: a document's is a left-deep chain
// of mergesigs, one per insertion, and local scopes put oversigs on top.
// The walk keeps its own stack, so a chain of any length costs no native
// stack; the newer part (sig2) of a merge or an override is searched first.
// The current document's environment, wherever the walk meets it, is
// answered by the document's index instead.
#include <vector>

#include "check.h"
#include "checkdocs.h"
#include "list.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

struct found {
    bool known;
    celltype dec;
    celltype sch;
};

found lookup(celltype name, celltype sig, celltype sch) {
    struct pending {
        celltype sig;
        celltype sch;
    };
    // No lookup runs inside another, so one stack serves them all.
    static std::vector<pending> stack;
    stack.clear();
    stack.push_back({sig, sch});
    celltype lastsch = sch;  // that of the part searched last
    celltype doc = checker != nullptr ? checker->doc : bottom;
    celltype docenv = doc != bottom ? doc_env(doc) : bottom;
    while (!stack.empty()) {
        pending p = stack.back();
        stack.pop_back();
        celltype s = p.sig;
        celltype part, dec;
        if (s == docenv && envindexfind(doc, name, &part, &dec)) {
            if (dec != bottom) return {true, dec, p.sch};
            lastsch = p.sch;
            continue;
        }
        switch (kindof(s)) {
        case con::varsig:
            if (p.sch == bottom) p.sch = varsig_sch(s);
            if (varsig_sig(s) == bottom) return {false, bottom, p.sch};
            stack.push_back({varsig_sig(s), p.sch});
            break;
        case con::schemasig: {
            celltype dec = finddec(name, schemasig_decs(s));
            if (dec != bottom) return {true, dec, p.sch};
            lastsch = p.sch;
            break;
        }
        case con::mergesig:
            stack.push_back({mergesig_sig1(s), p.sch});
            stack.push_back({mergesig_sig2(s), p.sch});
            break;
        case con::oversig:
            stack.push_back({oversig_sig1(s), p.sch});
            stack.push_back({oversig_sig2(s), p.sch});
            break;
        case con::gensig:
            lastsch = p.sch;
            break;
        default:
            badcons(s, "decinsig");
        }
    }
    // Every part was searched and none declares the name.
    return {true, bottom, lastsch};
}

}  // namespace

celltype decinsig(celltype name, celltype sig, celltype sch) {
    found f = lookup(name, sig, sch);
    return mktrip(mkboolebox(f.known ? TRUEBOOLE : FALSEBOOLE), f.dec, f.sch);
}

celltype knowndec(celltype name, celltype sig) { return decinsig(name, sig, bottom); }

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
