// The persistent hash trie of a section's keys.  A node maps five bits of
// the text's hash, at its depth, to a slot holding either one key or a node
// one level down; only the slots in use are stored, in bit order, with a
// bitmap of the bits in use.  Below the 32 bits of the hash a node is a
// plain list of keys whose hashes are equal.  Nodes never change once made:
// a change copies the nodes on the path to its key, and a node reachable
// from two key sets is shared by both, so that merging two sets where one
// was made from the other skips every node they still share.  Nodes and
// keys count their owners (the converter runs on one thread) and go when
// the last lets go.
#include "keys.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "misc.h"

namespace tarno {

namespace {

constexpr int bitsperlevel = 5;
constexpr int hashbits = 32;

uint32_t hashtext(const std::string &s) {
    uint32_t h = 2166136261u;   // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

struct sharedkey {
    uint32_t owners;
    key k;
};

}  // namespace

struct keyset::node {
    struct slot {
        uint32_t hash;
        bool isnode;
        void *p;   // a node, or a sharedkey
        node *child() const { return static_cast<node *>(p); }
        sharedkey *entry() const { return static_cast<sharedkey *>(p); }
    };
    uint32_t owners;
    uint32_t bitmap;   // unused in a list node
    uint32_t count;
    slot slots[1];     // count of them, allocated with the node
};

namespace {

typedef keyset::node node;
typedef node::slot slot;

void hold(const slot &s) {
    if (s.isnode)
        s.child()->owners++;
    else
        s.entry()->owners++;
}

void release(node *n);

void release(const slot &s) {
    if (s.isnode) {
        release(s.child());
    } else if (--s.entry()->owners == 0) {
        s.entry()->~sharedkey();
        myfree(s.entry());
    }
}

void release(node *n) {
    if (n == nullptr || --n->owners > 0) return;
    for (uint32_t i = 0; i < n->count; i++) release(n->slots[i]);
    myfree(n);
}

// A new node of `count` slots, owned once, its slots' contents to be set.
node *newnode(uint32_t count, uint32_t bitmap) {
    size_t bytes = offsetof(node, slots) + sizeof(slot) * (count == 0 ? 1 : count);
    node *n = static_cast<node *>(myalloc(bytes));
    n->owners = 1;
    n->bitmap = bitmap;
    n->count = count;
    return n;
}

// A copy of n with room for `extra` more slots inserted at `at` (their
// contents left to the caller); every other slot gains an owner.
node *copywithgap(const node *n, uint32_t at, uint32_t extra) {
    node *m = newnode(n->count + extra, n->bitmap);
    for (uint32_t i = 0; i < n->count; i++) {
        slot s = n->slots[i];
        hold(s);
        m->slots[i < at ? i : i + extra] = s;
    }
    return m;
}

// Puts slot s in place of slot `at` of the fresh copy m, letting go of the
// slot it replaces.
void replaceslot(node *m, uint32_t at, const slot &s) {
    release(m->slots[at]);
    m->slots[at] = s;
}

bool islist(int shift) { return shift >= hashbits; }
uint32_t bitof(uint32_t hash, int shift) { return 1u << ((hash >> shift) & 31); }
uint32_t indexof(const node *n, uint32_t bit) { return static_cast<uint32_t>(std::popcount(n->bitmap & (bit - 1))); }
const std::string &textof(const slot &s) { return s.entry()->k.text; }
slot nodeslot(uint32_t hash, node *n) { return slot{hash, true, n}; }

// The node holding the two keys of different texts (their owners passed
// in), at depth `shift`.
node *pair(const slot &a, const slot &b, int shift) {
    if (islist(shift)) {
        node *n = newnode(2, 0);
        n->slots[0] = a;
        n->slots[1] = b;
        return n;
    }
    uint32_t ba = bitof(a.hash, shift), bb = bitof(b.hash, shift);
    if (ba == bb) {
        node *n = newnode(1, ba);
        n->slots[0] = nodeslot(a.hash, pair(a, b, shift + bitsperlevel));
        return n;
    }
    node *n = newnode(2, ba | bb);
    n->slots[ba < bb ? 0 : 1] = a;
    n->slots[ba < bb ? 1 : 0] = b;
    return n;
}

// A new owner's reference to node n with the key slot s added (s's owner
// passed in); a key of the same text gives way to s when `replace`, else s
// gives way.  n keeps its owners.
node *put(node *n, const slot &s, int shift, bool replace) {
    if (n == nullptr) {
        node *m = newnode(1, islist(shift) ? 0 : bitof(s.hash, shift));
        m->slots[0] = s;
        return m;
    }
    auto unchanged = [&] {
        release(s);
        n->owners++;
        return n;
    };
    if (islist(shift)) {
        for (uint32_t i = 0; i < n->count; i++) {
            if (textof(n->slots[i]) != textof(s)) continue;
            if (!replace) return unchanged();
            node *m = copywithgap(n, n->count, 0);
            replaceslot(m, i, s);
            return m;
        }
        node *m = copywithgap(n, n->count, 1);
        m->slots[n->count] = s;
        return m;
    }
    uint32_t bit = bitof(s.hash, shift);
    uint32_t i = indexof(n, bit);
    if ((n->bitmap & bit) == 0) {
        node *m = copywithgap(n, i, 1);
        m->bitmap |= bit;
        m->slots[i] = s;
        return m;
    }
    const slot &here = n->slots[i];
    if (here.isnode) {
        node *c = put(here.child(), s, shift + bitsperlevel, replace);
        if (c == here.child()) {
            release(c);
            n->owners++;
            return n;
        }
        node *m = copywithgap(n, n->count, 0);
        replaceslot(m, i, nodeslot(here.hash, c));
        return m;
    }
    if (textof(here) == textof(s)) {
        if (!replace) return unchanged();
        node *m = copywithgap(n, n->count, 0);
        replaceslot(m, i, s);
        return m;
    }
    hold(here);
    node *m = copywithgap(n, n->count, 0);
    replaceslot(m, i, nodeslot(s.hash, pair(here, s, shift + bitsperlevel)));
    return m;
}

node *merge(node *a, node *b, int shift);

// A new owner's slot for the keys of two slots at one bit, b's where both
// have a text.
slot mergeslots(const slot &a, const slot &b, int shift) {
    int below = shift + bitsperlevel;
    if (a.isnode && b.isnode) return nodeslot(b.hash, merge(a.child(), b.child(), below));
    if (a.isnode) {
        hold(b);
        return nodeslot(b.hash, put(a.child(), b, below, true));
    }
    if (b.isnode) {
        hold(a);
        return nodeslot(b.hash, put(b.child(), a, below, false));
    }
    hold(b);
    if (textof(a) == textof(b)) return b;
    hold(a);
    return nodeslot(b.hash, pair(a, b, below));
}

// A new owner's reference to the node of every key of a and of b, b's where
// both have a text; b itself when a adds nothing to it.
node *merge(node *a, node *b, int shift) {
    if (a == nullptr || a == b) {
        if (b != nullptr) b->owners++;
        return b;
    }
    if (b == nullptr) {
        a->owners++;
        return a;
    }
    if (islist(shift)) {
        b->owners++;
        node *out = b;
        for (uint32_t k = 0; k < a->count; k++) {
            hold(a->slots[k]);
            node *next = put(out, a->slots[k], shift, false);
            release(out);
            out = next;
        }
        return out;
    }
    uint32_t bits = a->bitmap | b->bitmap;
    node *m = newnode(static_cast<uint32_t>(std::popcount(bits)), bits);
    bool sameasb = true;
    uint32_t j = 0;
    for (uint32_t rest = bits; rest != 0; rest &= rest - 1, j++) {
        uint32_t bit = rest & -rest;
        bool ina = (a->bitmap & bit) != 0, inb = (b->bitmap & bit) != 0;
        if (!ina) {
            m->slots[j] = b->slots[indexof(b, bit)];
            hold(m->slots[j]);
        } else if (!inb) {
            m->slots[j] = a->slots[indexof(a, bit)];
            hold(m->slots[j]);
            sameasb = false;
        } else {
            const slot &sb = b->slots[indexof(b, bit)];
            m->slots[j] = mergeslots(a->slots[indexof(a, bit)], sb, shift);
            if (m->slots[j].p != sb.p) sameasb = false;
        }
    }
    if (!sameasb) return m;
    release(m);
    b->owners++;
    return b;
}

}  // namespace

keyset::~keyset() { release(root); }

const key *keyset::find(const std::string &text) const {
    uint32_t h = hashtext(text);
    const node *n = root;
    for (int shift = 0; n != nullptr; shift += bitsperlevel) {
        if (islist(shift)) {
            for (uint32_t i = 0; i < n->count; i++)
                if (textof(n->slots[i]) == text) return &n->slots[i].entry()->k;
            return nullptr;
        }
        uint32_t bit = bitof(h, shift);
        if ((n->bitmap & bit) == 0) return nullptr;
        const slot &s = n->slots[indexof(n, bit)];
        if (!s.isnode) return textof(s) == text ? &s.entry()->k : nullptr;
        n = s.child();
    }
    return nullptr;
}

void keyset::put(const key &k) {
    auto *e = static_cast<sharedkey *>(myalloc(sizeof(sharedkey)));
    new (e) sharedkey{1, k};
    node *n = tarno::put(root, slot{hashtext(k.text), false, e}, 0, true);
    release(root);
    root = n;
}

void keyset::take(const keyset &parent) {
    node *n = merge(root, parent.root, 0);
    release(root);
    root = n;
}

}  // namespace tarno
