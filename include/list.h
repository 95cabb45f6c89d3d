// Lists of cells: building and taking them apart, positional access, sets and
// association lists compared by cell identity, mapping, sorting, and the
// destructive ("quick") variants that change the tails of existing cells.
//
// A list is the shared empty list nil or a conslist cell {head, tail}; the
// end of a list is recognised by identity with nil.  Operations that build
// new lists make new cells only for the part that differs and share the rest
// of their arguments; they never change an argument.  The quick variants may
// only be given lists that no other holder needs in their old form.
#pragma once

#include <vector>

#include "cells.h"

namespace tarno {

typedef celltype listtype;
typedef celltype nlisttype;
typedef celltype pairtype;

typedef int (*cmpfntype)(celltype, celltype);
typedef celltype (*mapfntype)(celltype);
typedef listtype (*mapcatfntype)(celltype);

// The scratch pair through which a function hands back two results; not kept
// across a collection.
extern pairtype tuple;
void p_tuple(rootops op);
void tupleroots(rootops op);

listtype append(listtype x, listtype y);
listtype appendquick(listtype x, listtype y);
listtype tsil(listtype x, celltype e);
listtype tsilquick(listtype x, celltype e);
listtype reverse(listtype x);
listtype reversequick(listtype x);
nattype length(listtype x);
// Counting from 1; 0 also gives the first; bottom past the end.
celltype item(nattype n, listtype x);
nattype position(celltype e, listtype x);
celltype foot(listtype x);
listtype front(listtype x);
listtype body(listtype x);
listtype drop(listtype x, nattype n);
// The first n elements (all of them when x is shorter).
listtype take(listtype x, nattype n);
Boolean member(celltype e, listtype x);
listtype insert(celltype e, listtype x);
listtype mkset(listtype x);
listtype setunion(listtype x, listtype y);
listtype intersection(listtype x, listtype y);
listtype removeset(celltype e, listtype x);
listtype difference(listtype x, listtype y);
Boolean equallists(listtype x, listtype y);
celltype assoc(celltype k, listtype al);
listtype mapleft(listtype al);
listtype mapright(listtype al);
listtype zip(listtype x, listtype y);
// fn is called on the elements from the last to the first.
listtype map(mapfntype fn, listtype x);
listtype mapcat(mapcatfntype fn, listtype x);
// Ordered so that fn(earlier, later) <= 0; elements that compare equal end
// up in the reverse of their order in x.
listtype sort(listtype x, cmpfntype fn);
// e inserted before the first element d of x for which fn(d, e) >= 0; the
// cells in front of that point are new, those behind it shared.
listtype insertinto(celltype e, listtype x, cmpfntype fn);
Boolean nlistmember(nattype n, nlisttype nl);
nattype nlistposition(nattype n, nlisttype nl);

// Building a new list from its front: each element is linked after the last
// one, so that a copy takes constant stack whatever the list's length.
struct listbuilder {
    listtype first = nil;
    listtype last = nil;

    void add(celltype e) {
        listtype cell = mkconslist(e, nil);
        if (last == nil) first = cell;
        else setconslisttail(last, cell);
        last = cell;
    }
    // The list built, followed by rest (shared).
    listtype finish(listtype rest) {
        if (last == nil) return rest;
        setconslisttail(last, rest);
        return first;
    }
};

// The elements of x in order.
inline std::vector<celltype> elements(listtype x) {
    std::vector<celltype> elems;
    for (; x != nil; x = conslist_tail(x)) elems.push_back(conslist_head(x));
    return elems;
}

}  // namespace tarno
