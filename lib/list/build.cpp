// Building lists: joining, reversing, cutting and the scratch pair through
// which a function hands back two results.
#include "builder.h"
#include "list.h"

namespace tarno {

// append: x's cells new, y shared.
listtype append(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x)) b.add(conslist_head(x));
    return b.finish(y);
}

// appendquick: y linked after x's last cell.
listtype appendquick(listtype x, listtype y) {
    if (x == nil) return y;
    listtype last = x;
    while (conslist_tail(last) != nil) last = conslist_tail(last);
    setconslisttail(last, y);
    return x;
}

// tsil: a copy of x with e after its last element.
listtype tsil(listtype x, celltype e) { return append(x, mkconslist(e, nil)); }

// tsilquick: a new cell of e linked after x's last cell.
listtype tsilquick(listtype x, celltype e) { return appendquick(x, mkconslist(e, nil)); }

// reverse: a new list of x's elements in reverse order.
listtype reverse(listtype x) {
    listtype r = nil;
    for (; x != nil; x = conslist_tail(x)) r = mkconslist(conslist_head(x), r);
    return r;
}

// reversequick: every tail pointed at the previous cell.
listtype reversequick(listtype x) {
    listtype prev = nil;
    while (x != nil) {
        listtype next = conslist_tail(x);
        setconslisttail(x, prev);
        prev = x;
        x = next;
    }
    return prev;
}

// front: a new list of all elements but the last.
listtype front(listtype x) { return allbutlast(x, "front failed"); }

// body: as front, with its own failure text.
listtype body(listtype x) { return allbutlast(x, "body failed"); }

// take: a new list of the first n elements.
listtype take(listtype x, nattype n) {
    listbuilder b;
    for (; n > 0 && x != nil; n--, x = conslist_tail(x)) b.add(conslist_head(x));
    return b.finish(nil);
}

// The scratch pair of functions with two results, and the list library's
// root group.
pairtype tuple = 0;

void p_tuple(rootops op) {
    if (op == INIT) tuple = bottom;
    else rootop(op, &tuple);
}

void tupleroots(rootops op) { p_tuple(op); }

}  // namespace tarno
