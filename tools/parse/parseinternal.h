// What the files of the formula transformation share: lists from vectors,
// reports that carry a word or a formula's text, and the facts of a
// template that re-association and conversion read (its operand slots, the
// classes of its first and last words, which of two binds tighter).
#pragma once

#include <vector>

#include "parse.h"

namespace tarno {

inline listtype cells2list(const std::vector<celltype> &xs) {
    listtype l = nil;
    for (size_t i = xs.size(); i-- > 0;) l = mkconslist(xs[i], l);
    return l;
}

// Reports the key with the word's text as argument, each character outside
// printable ASCII written U+XXXX.
void reportword(const char *key, celltype word);

// The word of a name (a litname or refname).
celltype nameword(celltype name);
celltype namedecors(celltype name);
// The template in force for the operator of an appfrm or relfrm (its
// reference term's word), or bottom.
celltype opfix(celltype frm);

// The operand marks of the template's slots in order: NORMRAND or SEQRAND.
std::vector<nattype> fixslots(celltype fix);
nattype firstclass(celltype fix);
nattype lastclass(celltype fix);
// A binds tighter than B: higher precedence, or equal precedence and both
// right associative.
bool bindstighter(celltype a, celltype b);

inline bool isapp(celltype frm) { return frm != bottom && kindof(frm) == con::appfrm; }

// A tree of binary nodes of one kind (connectives, the schema operators)
// converted bottom-up with an explicit stack, left operand first: leaf(f)
// for each formula that is not such a node, combine(node, left, right) for
// each node; a bottom part makes the node bottom.  Chains of thousands of
// operands nest that deep.
template <class Leaf, class Combine>
celltype foldbinary(celltype frm, unsigned kind, celltype (*first)(celltype), celltype (*second)(celltype),
                    Leaf leaf, Combine combine) {
    struct step {
        celltype frm;
        int seen;
    };
    std::vector<step> stack{{frm, 0}};
    std::vector<celltype> results;
    while (!stack.empty()) {
        step &s = stack.back();
        if (s.frm == bottom || kindof(s.frm) != kind) {
            celltype r = leaf(s.frm);
            stack.pop_back();
            results.push_back(r);
        } else if (s.seen == 0) {
            s.seen = 1;
            stack.push_back({first(s.frm), 0});
        } else if (s.seen == 1) {
            s.seen = 2;
            stack.push_back({second(s.frm), 0});
        } else {
            celltype node = s.frm;
            stack.pop_back();
            celltype right = results.back();
            results.pop_back();
            celltype left = results.back();
            results.back() = left == bottom || right == bottom ? bottom : combine(node, left, right);
        }
    }
    return results.back();
}

template <class Leaf, class Combine>
celltype foldconnectives(celltype frm, Leaf leaf, Combine combine) {
    return foldbinary(frm, con::logfrm, logfrm_frm1, logfrm_frm2, leaf, combine);
}

}  // namespace tarno
