// The list library: results and sharing, the quick variants, the order in
// which functions are called, the fatal texts, and lists long enough that a
// walk recursing once per element would exhaust the stack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "child.h"
#include "eject.h"
#include "heapfixture.h"
#include "list.h"

using namespace tarno;
using testsupport::expectinchild;

namespace {

// Conses from the last element back, so the list keeps the order written.
listtype L(std::initializer_list<celltype> xs) {
    listtype r = nil;
    for (auto it = xs.end(); it != xs.begin();) r = mkconslist(*--it, r);
    return r;
}

std::vector<celltype> V(listtype x) {
    std::vector<celltype> v;
    for (; x != nil; x = conslist_tail(x)) v.push_back(conslist_head(x));
    return v;
}

// The cells themselves, so tests can see which cells two lists share.
std::vector<listtype> cells(listtype x) {
    std::vector<listtype> v;
    for (; x != nil; x = conslist_tail(x)) v.push_back(x);
    return v;
}

// Whether the two lists have no cell in common.
bool disjoint(listtype x, listtype y) {
    // Compares every pair of cells, so it suits only short lists.
    for (listtype c : cells(x))
        for (listtype d : cells(y))
            if (c == d) return false;
    return true;
}

// Runs fn in a child with programname k and a fresh heap, and returns stderr's first line with its
// newline; if stderr has no newline, find gives npos and the +1 makes the result empty.
std::string fatalline(const std::function<void()> &fn) {
    auto o = testsupport::inchild([&] {
        programname = "k";
        heaptest::startheap();
        fn();
    });
    return o.err.substr(0, o.err.find('\n') + 1);
}

// Compares by tens: 13 and 17 tie, and 13 comes before 21.
int bykey(celltype a, celltype b) { return static_cast<int>(natbox_val(a) / 10) - static_cast<int>(natbox_val(b) / 10); }
int byval(celltype a, celltype b) { return static_cast<int>(natbox_val(a)) - static_cast<int>(natbox_val(b)); }
// Makes every pair a tie.
int alwaysequal(celltype, celltype) { return 0; }

// Records the order in which map and mapcat call their function.
std::vector<celltype> seen;
celltype boxnext(celltype x) {
    seen.push_back(x);
    return mknatbox(natbox_val(x) + 1);
}
// An odd value gives two copies of itself, an even one the empty list.
listtype twiceoddnone(celltype x) {
    seen.push_back(x);
    return natbox_val(x) % 2 ? L({x, x}) : nil;
}

}  // namespace

TEST(Lists, BuildingAndSharing) {
    expectinchild([] {
        heaptest::startheap();
        celltype a = mknatbox(1), b = mknatbox(2), c = mknatbox(3), d = mknatbox(4);
        listtype ab = L({a, b}), y = L({c});

        // append returns the second list itself when the first is empty.
        EXPECT_EQ(append(nil, y), y);
        // The first list is copied even when nothing follows it.
        listtype copy = append(ab, nil);
        EXPECT_EQ(V(copy), V(ab));
        EXPECT_TRUE(disjoint(copy, ab));
        listtype abc = append(ab, y);
        EXPECT_EQ(V(abc), (std::vector<celltype>{a, b, c}));
        // drop returns the shared tail, not a copy.
        EXPECT_EQ(drop(abc, 2), y);
        EXPECT_EQ(V(ab), (std::vector<celltype>{a, b}));   // arguments are never changed
        EXPECT_EQ(V(tsil(ab, c)), (std::vector<celltype>{a, b, c}));
        EXPECT_EQ(V(reverse(abc)), (std::vector<celltype>{c, b, a}));
        EXPECT_EQ(reverse(nil), nil);
        EXPECT_EQ(length(abc), 3u);
        EXPECT_EQ(length(nil), 0u);

        // item counts from 1, yet 0 also gives the first element; past the end it gives bottom.
        EXPECT_EQ(item(0, ab), a);
        EXPECT_EQ(item(1, ab), a);
        EXPECT_EQ(item(2, ab), b);
        EXPECT_EQ(item(3, ab), bottom);
        EXPECT_EQ(item(1, nil), bottom);
        // position counts from 1, gives 0 when the element is absent, and finds the first match.
        EXPECT_EQ(position(c, ab), 0u);
        EXPECT_EQ(position(b, L({a, b, b})), 2u);
        EXPECT_EQ(drop(ab, 5), nil);
        EXPECT_EQ(drop(ab, 0), ab);
        EXPECT_EQ(take(ab, 0), nil);
        EXPECT_EQ(V(take(abc, 2)), V(ab));
        EXPECT_EQ(V(take(ab, 9)), V(ab));
        // front and body of a one-element list are both empty.
        EXPECT_EQ(front(L({a})), nil);
        EXPECT_EQ(body(L({a})), nil);
        EXPECT_EQ(V(front(abc)), V(ab));
        EXPECT_EQ(foot(L({a})), a);
        EXPECT_EQ(foot(abc), c);

        EXPECT_TRUE(member(b, ab));
        EXPECT_FALSE(member(c, ab));
        // insert returns the list itself when the element is already in it, and otherwise conses
        // the element onto it.
        EXPECT_EQ(insert(a, ab), ab);
        EXPECT_EQ(conslist_tail(insert(c, ab)), ab);
        EXPECT_TRUE(equallists(ab, L({a, b})));
        EXPECT_FALSE(equallists(L({a}), ab));
        EXPECT_FALSE(equallists(ab, L({a})));
        EXPECT_FALSE(equallists(ab, L({b, a})));
        EXPECT_TRUE(equallists(nil, nil));

        // zip stops at the end of the shorter list.
        listtype z = zip(abc, L({d}));
        ASSERT_EQ(length(z), 1u);
        EXPECT_EQ(pair_left(conslist_head(z)), a);
        EXPECT_EQ(pair_right(conslist_head(z)), d);
    });
}

TEST(Lists, Sets) {
    expectinchild([] {
        heaptest::startheap();
        celltype a = mknatbox(1), b = mknatbox(2), c = mknatbox(3);
        using v = std::vector<celltype>;
        // mkset keeps the last occurrence of each element: in a a b c b, a last stands at 2, c at
        // 4 and b at 5, giving a c b.
        EXPECT_EQ(V(mkset(L({a, b, a}))), (v{b, a}));
        EXPECT_EQ(V(mkset(L({a, a, b, c, b}))), (v{a, c, b}));
        EXPECT_EQ(mkset(nil), nil);

        listtype y = L({b});
        // Elements of the first list not in y are copied in front of y, duplicates kept: the b of
        // the first list is dropped since y holds it, and y itself is the tail.
        listtype u = setunion(L({a, a, b}), y);
        EXPECT_EQ(V(u), (v{a, a, b}));
        EXPECT_EQ(cells(u).back(), y);
        EXPECT_EQ(setunion(nil, y), y);

        // intersection keeps the first list's duplicates.
        EXPECT_EQ(V(intersection(L({a, b, a}), L({a}))), (v{a, a}));
        EXPECT_EQ(intersection(L({a}), nil), nil);

        listtype ab = L({a, b});
        // Removing an absent element still copies the list.
        listtype absent = removeset(c, ab);
        EXPECT_EQ(V(absent), (v{a, b}));
        EXPECT_TRUE(disjoint(absent, ab));
        listtype abc = L({a, b, c});
        listtype nob = removeset(b, abc);
        EXPECT_EQ(V(nob), (v{a, c}));
        EXPECT_EQ(conslist_tail(nob), conslist_tail(conslist_tail(abc)));   // shared after the removed cell

        // Each element of the second list removes one occurrence, the first, from the first list:
        // a b a less a is b a.
        EXPECT_EQ(V(difference(L({a, b, a}), L({a}))), (v{b, a}));
        EXPECT_EQ(V(difference(L({a, a}), L({a}))), (v{a}));
        EXPECT_EQ(V(difference(L({a, b, c, a}), L({a, c, a, b}))), v{});
        // With nothing to remove the first list itself is returned.
        EXPECT_EQ(difference(ab, nil), ab);
    });
}

TEST(Lists, AssociationsAndMaps) {
    expectinchild([] {
        heaptest::startheap();
        celltype k = mknatbox(0), a = mknatbox(1), b = mknatbox(2), c = mknatbox(3);
        listtype al = L({mkpair(a, c), mkpair(k, a), mkpair(k, b)});
        // assoc gives the right of the first pair whose left matches, and bottom when none does.
        EXPECT_EQ(assoc(k, al), a);
        EXPECT_EQ(assoc(b, al), bottom);
        EXPECT_EQ(V(mapleft(al)), (std::vector<celltype>{a, k, k}));
        EXPECT_EQ(V(mapright(al)), (std::vector<celltype>{c, a, b}));

        seen.clear();
        // map calls its function from the last element to the first, yet the result keeps the
        // list's order.
        listtype m = map(boxnext, L({a, b, c}));
        EXPECT_EQ(seen, (std::vector<celltype>{c, b, a}));
        std::vector<nattype> vals;
        for (celltype x : V(m)) vals.push_back(natbox_val(x));
        EXPECT_EQ(vals, (std::vector<nattype>{2, 3, 4}));
        EXPECT_EQ(map(boxnext, nil), nil);

        seen.clear();
        // mapcat also calls from the last element, and joins the results in list order.
        listtype mc = mapcat(twiceoddnone, L({a, b, c, k}));
        EXPECT_EQ(seen, (std::vector<celltype>{k, c, b, a}));
        EXPECT_EQ(V(mc), (std::vector<celltype>{a, a, c, c}));
        EXPECT_EQ(mapcat(twiceoddnone, L({b})), nil);
    });
}

TEST(Lists, QuickVariantsChangeTheirArguments) {
    expectinchild([] {
        heaptest::startheap();
        celltype a = mknatbox(1), b = mknatbox(2), c = mknatbox(3);
        listtype y = L({c});
        EXPECT_EQ(appendquick(nil, y), y);
        listtype x = L({a, b});
        // appendquick links y onto x's last cell and returns x; an empty x returns y.
        EXPECT_EQ(appendquick(x, y), x);
        EXPECT_EQ(conslist_tail(conslist_tail(x)), y);

        // On nil, tsilquick makes a new one-cell list; otherwise it adds at the end in place.
        listtype one = tsilquick(nil, a);
        EXPECT_EQ(V(one), (std::vector<celltype>{a}));
        EXPECT_EQ(tsilquick(one, b), one);
        EXPECT_EQ(V(one), (std::vector<celltype>{a, b}));

        EXPECT_EQ(reversequick(nil), nil);
        listtype r = L({a, b, c});
        std::vector<listtype> before = cells(r);
        // reversequick turns the cells in place: the old last cell becomes the head and the old
        // head ends the list.
        listtype q = reversequick(r);
        EXPECT_EQ(q, before.back());
        EXPECT_EQ(V(q), (std::vector<celltype>{c, b, a}));
        EXPECT_EQ(conslist_tail(r), nil);
    });
}

TEST(Lists, SortOrderAndTies) {
    expectinchild([] {
        heaptest::startheap();
        celltype a1 = mknatbox(1), a2 = mknatbox(1);
        // Tied elements come out in the reverse of their input order.
        EXPECT_EQ(V(sort(L({a1, a2}), alwaysequal)), (std::vector<celltype>{a2, a1}));
        EXPECT_EQ(sort(nil, byval), nil);

        // The same list as inserting one by one, ties included, over many
        // shapes of input.
        srand(7);
        // A fixed seed keeps the 40 rounds the same on every run, and bykey gives many ties among
        // values below 100.
        for (int round = 0; round < 40; round++) {
            listtype x = nil;
            int n = rand() % 60;
            for (int i = 0; i < n; i++) x = mkconslist(mknatbox(rand() % 100), x);
            listtype byinsertion = nil;
            // Inserts the elements one by one in input order.
            for (celltype e : V(x)) byinsertion = insertinto(e, byinsertion, bykey);
            ASSERT_EQ(V(sort(x, bykey)), V(byinsertion)) << "round " << round;
        }

        // insertinto shares the cells behind the insertion point.
        celltype b1 = mknatbox(10), b3 = mknatbox(30);
        listtype s = L({b1, b3});
        listtype t = insertinto(mknatbox(20), s, byval);
        // 20 goes between 10 and 30, and the cell holding 30 is s's own.
        EXPECT_EQ(conslist_tail(conslist_tail(t)), conslist_tail(s));
        EXPECT_NE(t, s);
    });
}

TEST(Lists, NatLists) {
    expectinchild([] {
        heaptest::startheap();
        // A nat list ends in bottom, not nil.
        nlisttype nl = mknlist(4, mknlist(5, mknlist(5, bottom)));
        EXPECT_TRUE(nlistmember(5, nl));
        EXPECT_FALSE(nlistmember(6, nl));
        // nlistposition counts from 1, finds the first match, and gives 0 when the value is
        // absent.
        EXPECT_EQ(nlistposition(5, nl), 2u);
        EXPECT_EQ(nlistposition(6, nl), 0u);
        EXPECT_FALSE(nlistmember(0, bottom));
    });
}

TEST(Lists, FatalTexts) {
    // One case: a call that must eject, and its expected first error line, nullptr meaning the
    // chain text below.
    struct Case {
        void (*run)();
        const char *line;
    };
    static const Case cases[] = {
        {[] { foot(nil); }, "k: foot failed.  Ejecting...\n"},
        {[] { front(nil); }, "k: front failed.  Ejecting...\n"},
        {[] { body(nil); }, "k: body failed.  Ejecting...\n"},
        {[] { mapleft(L({mkpair(bottom, bottom), mknatbox(1)})); },
         "k: bad abstract syntax (natbox) in mapleft.  Ejecting...\n"},
        {[] { mapright(L({bottom})); }, "k: bad abstract syntax (bottom) in mapright.  Ejecting...\n"},
        // A chain that is not made of conslist cells cannot have its tail
        // set; a checking build stops it already at the reading of the tail.
        {[] { appendquick(mkpair(bottom, nil), nil); }, nullptr},
        {[] { reversequick(mkpair(bottom, nil)); }, nullptr},
    };
    // Which function the chain text names depends on whether this is a checking build.
    const std::string chain = std::string("k: bad abstract syntax (pair) in ") +
                              (checking ? "conslist_tail" : "setconslisttail") + ".  Ejecting...\n";
    for (const Case &c : cases) EXPECT_EQ(fatalline(c.run), c.line ? c.line : chain);
}

TEST(Lists, TupleRoot) {
    auto o = testsupport::inchild([] {
        heaptest::startheap();
        // tuple is set to nil first, so the check below shows whether INIT sets it to bottom.
        tuple = nil;
        tupleroots(INIT);
        // A line on stdout here would make stdout and stderr differ.
        if (tuple != bottom) puts("tuple is not bottom");
        tuple = mkpair(mknatbox(1), nil);
        printf("root occupies %d bytes\n", static_cast<int>(cellssize(tuple, SIZEEAGER)));
        // Flushed so the line is written before SPACEC writes its own.
        fflush(stdout);
        tupleroots(SPACEC);
    });
    // SPACEC must write to stderr the same line printed here to stdout.
    EXPECT_EQ(o.err, o.out);
    EXPECT_EQ(o.out.rfind("root occupies ", 0), 0u);
}

TEST(Lists, LongListsUseConstantStack) {
    expectinchild([] {
        heaptest::startheap();
        const nattype n = 100000;
        listtype x = nil;
        srand(11);
        for (nattype i = 0; i < n; i++) x = mkconslist(mknatbox(rand() % 1000), x);
        listtype r = reverse(x);
        EXPECT_EQ(length(r), n);
        listtype xx = append(x, r);
        EXPECT_EQ(length(xx), 2 * n);
        // item counts from 1 and xx is x followed by r, so item n+1 is r's head.
        EXPECT_EQ(item(n + 1, xx), conslist_head(r));
        listtype s = sort(x, byval);
        ASSERT_EQ(length(s), n);
        // Each element is no greater than the next.
        for (listtype c = s; conslist_tail(c) != nil; c = conslist_tail(c))
            ASSERT_LE(natbox_val(conslist_head(c)), natbox_val(conslist_head(conslist_tail(c))));
        seen.clear();
        listtype m = map(boxnext, x);
        EXPECT_EQ(length(m), n);
        // map's first call is on the last element of x.
        EXPECT_EQ(seen.front(), foot(x));
        EXPECT_EQ(length(front(x)), n - 1);
        EXPECT_EQ(length(take(x, n)), n);
        EXPECT_TRUE(equallists(reverse(r), x));
        // reversequick applied to a fresh reversal gives back the order of x.
        EXPECT_TRUE(equallists(reversequick(reverse(x)), x));
        nattype odd = 0;
        for (listtype c = x; c != nil; c = conslist_tail(c)) odd += natbox_val(conslist_head(c)) % 2;
        // Each odd value gives two elements and each even one none.
        EXPECT_EQ(length(mapcat(twiceoddnone, x)), 2 * odd);
    });
}
