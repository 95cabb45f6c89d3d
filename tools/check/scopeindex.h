// The index of local scopes by name (scopeindex.cpp), for the lookup in
// environment signatures (lookup.cpp).
#pragma once

#include <string>
#include <vector>

#include "check.h"

namespace tarno {

// The answer of a lookup: known FALSE when an unbound signature variable
// lay on the way; the declaration found or bottom; the schema text of the
// signature variable passed through.
struct scopeanswer {
    bool known;
    celltype dec;
    celltype sch;
};

// A part of a signature still to be walked, with the schema text the walk
// carries to it (bottom: none yet; the first variable passed that has one
// gives it).
struct sigpending {
    celltype sig;
    celltype sch;
};
// One step of the walk: a merge or override puts its parts on the stack,
// the newer one on top, and a bound signature variable its binding (true).
// A schema signature, a generic signature or an unbound variable is a part
// the caller searches (false).
bool sigdescend(sigpending &p, std::vector<sigpending> &stack);

// The key of a literal or reference name (false for any other name), and
// whether a declaration is one a search by name can find.
bool indexkey(celltype name, std::string *key);
bool searchabledec(celltype dec);

// The answer the walk along sig would give for the name, sch being the
// schema text given from above (bottom for none); false when the name or a
// part of the signature is of a form the index does not follow, and the
// caller walks.
bool scopeindexfind(celltype name, celltype sig, celltype sch, scopeanswer *out);
// Every index of a local scope dropped: the cells they hold have moved, or
// a part of an environment lost a declaration.
void scopeindexclear();

// The lookup of knowndec, answered without making its triple.
scopeanswer envlookup(celltype name, celltype sig);

// A test hook: every lookup that an index answers is also walked, and a
// difference is fatal ("scope index differs from the walk").
extern bool scopeindexverify;

// How many indexes have been made, and how many times one was made by
// taking in the whole index of its tail (for tests of the sharing).
struct scopeindexcounts {
    unsigned long made = 0, merged = 0, linked = 0;
};
scopeindexcounts &scopeindexstatistics();

}  // namespace tarno
