// Checks and small helpers shared by the files of the library.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "eject.h"
#include "zlib.h"

namespace tarno {

// A section is a DOOR onto a doc cell; anything else ends the run through
// badcons with the caller's name.
void checksection(celltype x, const char *caller);
// The kind of a paragraph (a DOOR onto a def cell); anything else ends the
// run through badcons with the caller's name.
unsigned defkind(celltype def, const char *caller);
// A cell that is not bottom and has constructor k.
inline bool is(celltype x, unsigned k) { return x != bottom && kindof(x) == k; }
// A Z string written as a UTF-32 literal.
inline const zchartype *zcs(const char32_t *text) { return reinterpret_cast<const zchartype *>(text); }

// ---------------------------------------------------------------- chains
// Whether the conjunctions of a walk chain, asked after their parts: a
// conjunction nested to the left takes its left part's answer from the
// memory instead of walking down the whole spine again at every level.
class chainmemo {
public:
    bool chains(celltype conj);

private:
    std::unordered_map<celltype, bool> known_;
};

// ---------------------------------------------------------------- checked syntax
// The names with which an operation on checked, joker-free syntax reports a
// kind it does not take: the pattern forms of terms, term lists other than
// consterms and nilterms, predicates other than the plain ones (schema
// statements only when cmstm is false) and schema texts other than textsch.
struct straynames {
    const char *term, *terms, *pred, *sch;
    bool cmstm;
};
inline const char *checkedstray(unsigned k, const straynames &n) {
    switch (k) {
    case con::jokterm:
    case con::decjokterm:
    case con::asterm:
    case con::wildterm:
    case con::oneterm: return n.term;
    case con::termpred:
    case con::negpred:
    case con::hushpred:
    case con::logpred:
    case con::qntpred:
    case con::relpred:
    case con::falsepred:
    case con::truepred:
    case con::nlpred: return nullptr;
    case con::cmstmpred: return n.cmstm ? nullptr : n.pred;
    default: break;
    }
    switch (familyof[k]) {
    case fam::terms: return k == con::consterms || k == con::nilterms ? nullptr : n.terms;
    case fam::pred: return n.pred;
    case fam::sch: return k == con::textsch ? nullptr : n.sch;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- declarations
// The kind of a declaration's content.
inline unsigned deckind(celltype dec) { return kindof(doordecval(dec)); }
inline bool isinclusion(celltype dec) { return deckind(dec) == con::incldec; }
// The kinds decname answers for.
inline bool isnameddec(celltype dec) {
    unsigned k = deckind(dec);
    return k == con::vardec || k == con::gendec || k == con::jokdec || k == con::instdec || k == con::localdec;
}
// The kinds a search by name looks at: every kind but the inclusion and the
// pattern forms without a name of their own.
inline bool searchable(celltype dec) {
    unsigned k = deckind(dec);
    return k != con::incldec && k != con::asdec && k != con::wilddec && k != con::onedec;
}
// The signature of an inclusion: its type is ℙ of a schema type of it; bottom
// for any other type.
celltype inclsig(celltype incl);
// The signature a term's type gives: that of a schema type, or of ℙ of one;
// bottom for any other type.
celltype termschemasig(celltype term);

// The order of signatures: by kind, then variables by id, merges and
// overrides part by part, generic signatures by their parameters' words in
// reverse; any two schema signatures are equal.
int sigcmp(celltype a, celltype b);

// ---------------------------------------------------------------- correspondences of bound declarations
// Lists of pairs (declaration bound in one phrase, declaration bound at the
// same place in the other), the first pair for a declaration counting.
// d stands where e stands: the very same declaration, or paired with it.
bool corresponds(celltype d, celltype e, listtype c);
// The pairs of two signatures' components in signature order, as many as
// the shorter has, in front of c.
listtype sigpairs(celltype s, celltype t, listtype c);

// ---------------------------------------------------------------- walks over signatures
// The two parts of a merge or override.
inline celltype sigpart1(celltype sig) { return kindof(sig) == con::mergesig ? mergesig_sig1(sig) : oversig_sig1(sig); }
inline celltype sigpart2(celltype sig) { return kindof(sig) == con::mergesig ? mergesig_sig2(sig) : oversig_sig2(sig); }

// One step of a walk over a signature: its value, or (next not 0) another
// signature to walk in its place.
struct sigstep {
    celltype value;
    celltype next;
};
inline sigstep sigvalue(celltype value) { return {value, 0}; }
inline sigstep sigagain(celltype next) { return {0, next}; }

// A walk after the parts over the merges and overrides of a signature, with
// an explicit stack, so that merges nested to any depth, to the left or to
// the right, cost no depth of the C++ stack.  leaf(s) answers for every
// signature that is not a merge or override; join(s, first, second) for a
// merge or override once its parts have given their values.  known(s), for
// a merge or override, is its value when the walk already has it (0: not),
// so that a part met again is not walked again.
inline celltype nothingknown(celltype) { return 0; }
template <typename Leaf, typename Join, typename Known = celltype (*)(celltype)>
celltype sigwalk(celltype sig, Leaf leaf, Join join, Known known = nothingknown) {
    struct frame {
        celltype sig;
        int stage;        // 0: no part walked; 1: the first being walked; 2: the second
        celltype first;   // the first part's value
    };
    std::vector<frame> stack{{sig, 0, 0}};
    celltype value = 0;
    for (;;) {
        frame &f = stack.back();
        unsigned k = f.sig == bottom ? 0 : kindof(f.sig);
        sigstep step;
        if (k != con::mergesig && k != con::oversig) {
            step = leaf(f.sig);
        } else if (f.stage == 0 && known(f.sig) != 0) {
            step = sigvalue(known(f.sig));
        } else if (f.stage == 0) {
            f.stage = 1;
            stack.push_back({sigpart1(f.sig), 0, 0});
            continue;
        } else if (f.stage == 1) {
            f.first = value;
            f.stage = 2;
            stack.push_back({sigpart2(f.sig), 0, 0});
            continue;
        } else {
            step = join(f.sig, f.first, value);
        }
        if (step.next != 0) {
            f = {step.next, 0, 0};
            continue;
        }
        value = step.value;
        stack.pop_back();
        if (stack.empty()) return value;
    }
}

// A new plain decls chain built from its front, ended by a new nildecls.
struct declsbuilder {
    celltype first = 0;
    celltype last = 0;
    void add(celltype dec) {
        celltype cell = mkconsdecls(dec, bottom);
        if (last == 0) first = cell;
        else setconsdeclsrear(last, cell);
        last = cell;
    }
    // The chain followed by rest; a new nildecls when rest is 0.
    celltype finish(celltype rest = 0) {
        if (rest == 0) rest = mknildecls();
        if (last == 0) return rest;
        setconsdeclsrear(last, rest);
        return first;
    }
};

}  // namespace tarno
