// Names compared as the type checker and the sorting of declarations need
// them: by the identity of their interned word and their decorations.
#include "types.h"

namespace tarno {

namespace {

bool isname(unsigned k) { return k >= con::litname && k <= con::wildname; }

// A name with its aliases (asname) looked through; not a name ends the run.
celltype plainname(celltype n, const char *caller) {
    for (;;) {
        if (n == bottom || !isname(kindof(n))) badcons(n, caller);
        if (kindof(n) != con::asname) return n;
        n = asname_name(n);
    }
}

// The word and decorations of a litname or refname.
celltype nameword(celltype n) { return cellword(n, static_cast<unsigned>(name_at_word(kindof(n)))); }
celltype namedecors(celltype n) { return cellword(n, static_cast<unsigned>(name_at_decors(kindof(n)))); }

void checkspelt(celltype n, const char *caller) {
    if (n == bottom || (kindof(n) != con::litname && kindof(n) != con::refname)) badcons(n, caller);
}

}  // namespace

Boolean equalnames(celltype a, celltype b) {
    a = plainname(a, "equalnames");
    b = plainname(b, "equalnames");
    unsigned ka = kindof(a), kb = kindof(b);
    if (ka == con::jokname || ka == con::wildname || kb == con::jokname || kb == con::wildname) return FALSE;
    return nameword(a) == nameword(b) && equaldecors(namedecors(a), namedecors(b)) ? TRUE : FALSE;
}

// Decorations have no fields but a subscript's number, so two lists are
// compared here without the general walk of equal (which this, the most
// frequent comparison of the checker, would pay for in allocations).
Boolean equaldecors(celltype a, celltype b) {
    for (; a != nil && b != nil; a = conslist_tail(a), b = conslist_tail(b)) {
        celltype x = conslist_head(a), y = conslist_head(b);
        if (x == y) continue;
        if (kindof(x) != kindof(y)) return FALSE;
        if (kindof(x) == con::natdecor && natdecor_nat(x) != natdecor_nat(y)) return FALSE;
    }
    return a == nil && b == nil ? TRUE : FALSE;
}

Boolean membername(celltype name, celltype names) {
    for (celltype l = names; l != nil; l = conslist_tail(l))
        if (equalnames(name, conslist_head(l))) return TRUE;
    return FALSE;
}

celltype mksetnames(celltype names) {
    celltype result = nil, last = nil;
    for (celltype l = names; l != nil; l = conslist_tail(l)) {
        celltype n = conslist_head(l);
        if (membername(n, conslist_tail(l))) continue;
        celltype cell = mkconslist(n, nil);
        if (last == nil) result = cell;
        else setconslisttail(last, cell);
        last = cell;
    }
    return result;
}

int namecmp(celltype a, celltype b) {
    checkspelt(a, "namecmp");
    checkspelt(b, "namecmp");
    if (nameword(a) != nameword(b))
        return zzstrcmp(wsymtext(word_wsym(nameword(a))), wsymtext(word_wsym(nameword(b))));
    celltype da = namedecors(a), db = namedecors(b);
    for (; da != nil && db != nil; da = conslist_tail(da), db = conslist_tail(db)) {
        celltype x = conslist_head(da), y = conslist_head(db);
        int kx = static_cast<int>(kindof(x)), ky = static_cast<int>(kindof(y));
        if (kx != ky) return kx - ky;
        if (kx == con::natdecor && natdecor_nat(x) != natdecor_nat(y))
            return static_cast<int>(natdecor_nat(x)) - static_cast<int>(natdecor_nat(y));
    }
    if (da != nil) return 1;
    if (db != nil) return -1;
    return 0;
}

}  // namespace tarno
