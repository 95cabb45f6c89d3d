// The written-order schedule of a paragraph's nodes, the one walk that both
// the site numbering (pitch.cpp) and the search by site (account.cpp) follow,
// so that the two agree for every construct.
//
// A node's schedule is a short list of steps in the order in which the text
// writes them: sites (a number stored in a field of a cell, with the zed
// kind that locates it) and parts (nodes that have schedules of their own),
// plus the steps only the numbering acts on (uses of declarations, the
// hiding constructs, implicit components).  The catalogue's written orders
// give the plain schedules; expand() adds the special cases (operator forms,
// chains of relations, free types, generic instances written with their
// actual parameters, and the few paragraph and declaration forms that are
// numbered in their own way), all in sitesched.cpp.
//
// traverse() walks a schedule after schedule with an explicit stack, so that
// paragraphs of any depth (long conjunctions, sequences, declaration lists)
// cost no C++ frames; a part that is the last step of its node replaces the
// node's frame instead of stacking on it.
#pragma once

#include <unordered_set>
#include <vector>

#include "rebuild.h"

namespace tarno {

enum stepkind : uint8_t {
    SK_SITE,     // a site: the nat at offset at of cell holder, locating node
    SK_ALIAS,    // a site that is the next site given (a typdef's is its type's)
    SK_PART,     // a node walked in its turn (0 and bottom are nothing)
    SK_NEST,     // the paragraph of a report's paragraph zed, numbered anew
    SK_USE,      // a use of the declaration holder at node (numbering only)
    SK_HIDE,     // a hiding construct begins: its zed is of kind zedk of node
    SK_UNHIDE,   // and ends
    SK_THETA,    // the implicit components of node (a thetaterm or termpred)
};

// The part a site stands for beyond its cell's own family.
enum siterole : uint8_t {
    SR_PLAIN,
    SR_PARA,       // a paragraph's own site (a linkdef's is its declaration's)
    SR_OPERATOR,   // the operator of an operator form
    SR_OPEREND,    // the cell that ends an operator form's operand sequence
    SR_SELECTOR,   // the selector of a tuple selection
    SR_NEWSEQ,     // the cell of a one-element operand sequence made for the walk
    SR_NEWEND,     // and the cell that ends it
};

// Which uses a use step records (the rules differ by where the use is).
enum userule : uint8_t { UR_REF, UR_NAME, UR_RENM };

struct step {
    celltype holder;   // SITE, ALIAS: the cell holding the site; USE: the declaration;
                       // PART: the conjunction of a PM_SECOND part
    celltype node;     // the node located (for a PART, the node walked)
    uint16_t at;       // SITE, ALIAS: the site field's offset in holder's body
    uint16_t zedk;     // SITE, ALIAS, HIDE: the zed constructor; USE: the userule
    uint8_t kind;      // stepkind
    uint8_t role;      // SITE: siterole; PART: partmode
};

// How a part is walked when it is not walked as itself.
enum partmode : uint8_t {
    PM_NODE,
    PM_SECOND,     // the second operand of the conjunction holder, that may chain
    PM_CHAINED,    // the second relation of a chain
    PM_SEQUENCE,   // a sequence operand of an operator form
};

// What the schedules need of the walk that expands them.
struct schedctx {
    // "pt" or "ac": the prefix of the walkers' names in their failures.
    const char *walker;
    // The conjunctions found to chain so far in this walk (the numbering
    // keeps them, so that a long chain is tested once per link); null: test
    // each conjunction afresh.
    std::unordered_set<celltype> *chained = nullptr;
};

// Appends the schedule of the part's node (a cell of the syntax or a DOOR
// onto one), walked in the part's mode, to out.  A kind its walker refuses
// ends the run through badcons with the walker's name.
void expand(const step &part, schedctx &ctx, std::vector<step> &out);

// The value of a site step.
inline nattype sitevalue(const step &s) { return cellword(contentcell(s.holder), s.at); }

// The value of the site step j of a schedule.  The cells of an operand
// sequence made anew for a walk do not keep what the numbering gave them:
// the sequence's cell has the site just before its operand's first, the
// cell that ends it the site just after the last one before it.  The value
// found is kept in the cell, so that a zed of it gives it back.
nattype stepsite(std::vector<step> &steps, size_t j, schedctx &ctx);

// The first site given in the schedule of the part, 0 when it holds none.
nattype firstsite(const step &part, schedctx &ctx);

// The zed of kind k that locates node in the paragraph def.
celltype mkzedof(unsigned k, celltype def, celltype node);

// The walk.  The visitor answers for each step through
//   int visit(std::vector<step> &steps, size_t frame, size_t j)
// (frame: where the steps of the node being walked begin; j: the step):
// WALK_ON goes on (and into a part), WALK_SKIP passes over a part, WALK_STOP
// ends the walk; and through void entering(const step &part), called before
// a part's schedule is made.
enum walkanswer { WALK_ON, WALK_SKIP, WALK_STOP };

template <typename Visitor>
void traverse(celltype root, uint8_t mode, Visitor &v, schedctx &ctx) {
    struct frame {
        size_t base;   // its steps begin here
        size_t next;   // the step to take next
    };
    std::vector<step> steps;
    std::vector<frame> stack;
    step first{0, root, 0, 0, SK_PART, mode};
    v.entering(first);
    stack.push_back({0, 0});
    expand(first, ctx, steps);
    while (!stack.empty()) {
        frame &f = stack.back();
        if (f.next == steps.size()) {
            steps.resize(f.base);
            stack.pop_back();
            continue;
        }
        size_t j = f.next++;
        int a = v.visit(steps, f.base, j);
        if (a == WALK_STOP) return;
        const step s = steps[j];
        if ((s.kind != SK_PART && s.kind != SK_NEST) || a == WALK_SKIP || s.node == 0 || s.node == bottom) continue;
        // The part is walked: a last step hands its node's frame over.
        size_t base = steps.size();
        if (f.next == steps.size()) {
            base = f.base;
            stack.pop_back();
        }
        v.entering(s);
        steps.resize(base);
        expand(s, ctx, steps);
        stack.push_back({base, base});
    }
}

}  // namespace tarno
