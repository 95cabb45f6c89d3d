// Makers: arguments in field order, the defaults of the catalogue, door- and
// weld-valued families, fresh cells and counters, and the checked setters.
#include <gtest/gtest.h>

#include "child.h"
#include <vector>

#include "typestest.h"

using namespace tarno;
using testsupport::expectinchild;

TEST(Makers, DefaultsFollowTheCatalogue) {
    expectinchild([] {
        heaptest::startheap();
        celltype name = mklitname(mkword(mkwsymstr("x")), nil);
        celltype tyte = mktyte(bottom);

        celltype v = mkvardec(name, 64, tyte);
        // mkvardec returns a DOOR cell onto the vardec, and the readers below go through it.
        EXPECT_EQ(cellcons(v), DOORK);
        EXPECT_EQ(kindof(doorvalfield(v)), con::vardec);
        EXPECT_EQ(vardec_name(v), name);
        EXPECT_EQ(vardec_syn(v), 64);
        EXPECT_EQ(vardec_tyte(v), tyte);
        // Fields beyond the three arguments take the defaults, and pname starts as the given name.
        EXPECT_EQ(vardec_fix(v), bottom);
        EXPECT_EQ(vardec_gens(v), nil);
        EXPECT_EQ(vardec_abbr(v), 63);
        EXPECT_EQ(vardec_pname(v), name);
        EXPECT_EQ(vardec_sig(v), bottom);

        // An instdec copies syn (64) from its vardec, and a localdec over it takes the vardec's
        // pname.
        celltype inst = mkinstdec(v, tyte);
        EXPECT_EQ(instdec_syn(inst), 64);
        EXPECT_EQ(localdec_pname(mklocaldec(inst, tyte)), name);

        celltype w = mkword(mkwsymstr("x"));
        // A word is a WELD cell, not a door, and starts with no zkeys.
        EXPECT_EQ(cellcons(w), WELDK);
        EXPECT_EQ(word_zkeys(w), nil);

        celltype g = mkgendec(name);
        EXPECT_EQ(gendec_fsh(g), 63);
        EXPECT_EQ(gendec_tame(g), 63);

        celltype t1 = mkvartype(), t2 = mkvartype();
        EXPECT_EQ(vartype_tame(t1), 64);
        EXPECT_EQ(vartype_fsh(t1), 63);
        // Each mkvartype call takes the next id, and varsigs count on their own counter in the
        // same way.
        EXPECT_EQ(vartype_id(t2), vartype_id(t1) + 1);
        celltype s1 = mkvarsig(), s2 = mkvarsig();
        EXPECT_EQ(varsig_id(s2), varsig_id(s1) + 1);

        celltype a1 = mkaxidef(67, nil, nil, bottom), a2 = mkaxidef(67, nil, nil, bottom);
        EXPECT_EQ(axidef_page(a1), 65535u);
        EXPECT_EQ(kindof(axidef_tac(a1)), con::failtac);
        // Each axidef gets a failtac of its own, not one cell shared by all.
        EXPECT_NE(axidef_tac(a1), axidef_tac(a2));   // a fresh failtac each time
        EXPECT_EQ(def_base(a1), 0u);

        celltype d = mkdoc(w, mksym("f.z"), 3);
        // A doc's environment starts as a new schemasig with no decs, and its pos is the maker's
        // third argument.
        EXPECT_EQ(kindof(doc_env(d)), con::schemasig);
        EXPECT_EQ(schemasig_decs(doc_env(d)), nil);
        EXPECT_EQ(doc_pos(d), 3u);

        EXPECT_EQ(applytaccmd_identify(mkapplytaccmd(nil)), 64);
        EXPECT_EQ(cmd_zeds(mkboingcmd(nil)), nil);
        EXPECT_EQ(textsch_bar(mktextsch(bottom, bottom)), 64);
        EXPECT_EQ(compterm_dot(mkcompterm(bottom, bottom)), 64);
        EXPECT_EQ(term_type(mkcompterm(bottom, bottom)), bottom);
        EXPECT_EQ(kindof(cmstm_inv(mkcmstm(bottom, bottom, bottom))), con::truepred);
        EXPECT_EQ(fmt_wids(mkfmt(bottom)), nil);
        EXPECT_EQ(bound_sat(mkbound()), 440);

        celltype st = mkst();
        // A new st holds 254 word slots, all nil.
        for (unsigned i = 0; i < 254; i++) ASSERT_EQ(st_words(st, i), nil);
        celltype arr = mkarray();
        // A new array block holds 64 slots, all bottom, which is why position 65 above needs a
        // second block.
        for (unsigned i = 0; i < 64; i++) ASSERT_EQ(array_elem(arr, i), bottom);
        EXPECT_EQ(array_hunk(arr), bottom);
    });
}

TEST(Makers, SettersWriteThroughDoorsAfterTheCheck) {
    expectinchild([] {
        heaptest::startheap();
        celltype v = mkvardec(bottom, 63, bottom);
        celltype def = mkaxidef(67, nil, nil, bottom);
        // The setters check the kind, then write through the vardec's door; the readers see the
        // new values.
        setvardecdef(v, def);
        EXPECT_EQ(vardec_def(v), def);
        setdefbase(def, 17);
        EXPECT_EQ(def_base(def), 17u);
        celltype t = mkcompterm(bottom, bottom);
        settermtype(t, nil);
        EXPECT_EQ(term_type(t), nil);
        celltype st = mkst();
        // setstwords writes only index 253, the last slot, and leaves 252 at nil.
        setstwords(st, 253, bottom);
        EXPECT_EQ(st_words(st, 253), bottom);
        EXPECT_EQ(st_words(st, 252), nil);
    });
}

// A checking build stops a reader given a cell of another kind, as a wrong
// constructor is stopped anywhere; an unchecked build reads on.
TEST(Makers, ReadersRefuseAnotherKind) {
    // Unchecked builds read on, so the test only applies when checking is set.
    if (!checking) GTEST_SKIP() << "readers check kinds only in checking builds";
    struct Case {
        void (*run)();
        const char *what, *reader;
    } cases[] = {
        {[] { conslist_tail(mkpair(bottom, bottom)); }, "pair", "conslist_tail"},
        {[] { vardec_name(mkgendec(bottom)); }, "DOOR onto gendec", "vardec_name"},
        {[] { term_type(mktruepred()); }, "truepred", "term_type"},
        {[] { word_wsym(mkdoor(mkword(mkwsymstr("w")))); }, "DOOR onto WELD", "word_wsym"},
    };
    // word_wsym refuses a door onto a word, so this reader wants the weld cell itself rather than
    // passing through a door.
    for (const Case &c : cases) EXPECT_EQ(typestest::fatalline(c.run), typestest::badconsline(c.what, c.reader));
}

// The generic maker makes any constructor from its arguments in field order,
// with the defaults, hooks and doors of that constructor's own maker.
TEST(Makers, GenericMakerByNumber) {
    expectinchild([] {
        heaptest::startheap();
        celltype name = mklitname(mkword(mkwsymstr("x")), nil);
        celltype tyte = mktyte(bottom);
        // The arguments go as uint32_t values in the order of the maker's fields.
        uint32_t vardecargs[] = {name, 64, tyte};
        celltype v = mkgeneric(con::vardec, vardecargs);
        EXPECT_EQ(cellcons(v), DOORK);
        EXPECT_TRUE(equal(v, mkvardec(name, 64, tyte)));
        // The generic path runs the same fill hook as mkvardec, so pname is set.
        EXPECT_EQ(vardec_pname(v), name);   // a fill hook
        uint32_t intargs[] = {static_cast<uint32_t>(-7)};
        // -7 goes in as its unsigned bit pattern and intbox_val reads it back as -7.
        EXPECT_EQ(intbox_val(mkgeneric(con::intbox, intargs)), -7);
        EXPECT_EQ(kindof(axidef_tac(mkgeneric(con::axidef, std::vector<uint32_t>{67, nil, nil, bottom}.data()))),
                  con::failtac);
        // A constructor with no arguments takes nullptr as its argument array.
        EXPECT_EQ(kindof(mkgeneric(con::skiptac, nullptr)), con::skiptac);
        // The catalogue counts each constructor's arguments.
        EXPECT_EQ(constable[con::vardec].nargs, 3);
        EXPECT_EQ(constable[con::skiptac].nargs, 0);
    });
}
