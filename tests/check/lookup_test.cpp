// Name lookup in environment signatures and the report operations, called
// directly on a checker level over hand-built declarations.  The report
// texts come from the test copies of the message files, whose texts are
// the keys themselves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "child.h"
#include "scopeindex.h"
#include "zbuild.h"

using namespace tarno;
using zsupport::builder;

namespace {

celltype sigof(const std::vector<celltype> &decs) { return mkschemasig(zsupport::list(decs)); }

bool known(celltype t) { return boolebox_boole(trip_first(t)) == TRUEBOOLE; }

// A heap with the test message files and a checker level on a section.
void inchecker(const std::function<void(builder &)> &fn) {
    testsupport::expectinchild([&] {
        static const std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope",
                                 type = std::string(TARNO_TEST_MESSAGES) + "/type";
        scopemesstable.filename = scope.c_str();
        typemesstable.filename = type.c_str();
        zsupport::startzheap();
        builder b;
        b.prelude();
        b.section(U"spec", "/s/spec.z");
        initdocstk();
        docstkpush(b.doc, bottom);
        fn(b);
    });
}

// The keys of the reports queued on the top level, oldest first.
std::vector<std::string> queued() {
    std::vector<std::string> out;
    for (celltype l = checker->specdefs; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        switch (kindof(doordefval(d))) {
        case con::reportdef: out.insert(out.begin(), symtext(reportdef_what(d))); break;
        case con::tcdef: out.insert(out.begin(), symtext(tcdef_what(d))); break;
        case con::enddef: out.insert(out.begin(), enddef_flawed(d) == TRUEBOOLE ? "end flawed" : "end"); break;
        default: out.insert(out.begin(), hp_constext(kindof(doordefval(d))));
        }
    }
    return out;
}

}  // namespace

TEST(Lookup, NewerPartsFirstAndUnboundVariablesStopTheSearch) {
    inchecker([](builder &b) {
        celltype xa = b.var(U"x", b.ref(U"𝔸")), xb = b.var(U"x", b.ref(U"𝔸")), y = b.var(U"y", b.ref(U"𝔸"));
        celltype x = builder::name(U"x"), yname = builder::name(U"y"), z = builder::name(U"z");
        celltype merged = mkmergesig(sigof({xa, y}), sigof({xb}));
        EXPECT_EQ(decinenv(x, merged), xb);
        EXPECT_EQ(decinenv(yname, merged), y);
        EXPECT_EQ(decinenv(z, merged), bottom);
        EXPECT_TRUE(known(knowndec(z, merged)));

        // An unbound variable met before the name is found: not known yet,
        // with the schema text the variable annotates.
        celltype text = builder::text({}, bottom);
        celltype open = mkvarsig();
        setvarsigsch(open, text);
        celltype t = knowndec(yname, mkoversig(sigof({y}), open));
        EXPECT_FALSE(known(t));
        EXPECT_EQ(trip_third(t), text);
        // Found in the newer part: the variable below is never reached.
        t = knowndec(x, mkoversig(open, sigof({xa})));
        EXPECT_TRUE(known(t));
        EXPECT_EQ(trip_second(t), xa);
        EXPECT_EQ(trip_third(t), bottom);

        // A bound variable is passed through and names its schema text.
        celltype bound = mkvarsig();
        setvarsigsch(bound, text);
        setvarsigsig(bound, sigof({xa}));
        t = knowndec(x, mkmergesig(sigof({y}), bound));
        EXPECT_EQ(trip_second(t), xa);
        EXPECT_EQ(trip_third(t), text);
        t = knowndec(z, mkmergesig(sigof({y}), bound));
        EXPECT_TRUE(known(t));
        EXPECT_EQ(trip_second(t), bottom);
    });
}

// A document's environment grows by one merge per insertion: a long chain
// is searched without a native frame per link.
TEST(Lookup, LongChainsOfMerges) {
    inchecker([](builder &b) {
        celltype first = b.var(U"first", b.ref(U"𝔸"));
        celltype env = sigof({first});
        for (int i = 0; i < 200000; i++) env = mkmergesig(env, mkschemasig(nil));
        EXPECT_EQ(decinenv(builder::name(U"first"), env), first);
    });
}

// The indexes of local scopes: a scope extended in front again and again,
// each extension asked in turn, shares what it extends (the tails taken in
// keep their number logarithmic); an unbound signature variable stops the
// index until it is bound.  Every answer is checked against the walk.
TEST(Lookup, ScopeIndexesShareTheirTailsAndWaitForVariables) {
    inchecker([](builder &b) {
        scopeindexverify = true;
        std::vector<std::u32string> spelt;
        for (int i = 0; i < 300; i++) {
            std::string n = "v" + std::to_string(i);
            spelt.push_back(std::u32string(n.begin(), n.end()));
        }
        std::vector<celltype> decs;
        celltype env = mkoversig(doc_env(b.doc), sigof({}));
        scopeindexcounts before = scopeindexstatistics();
        for (int i = 0; i < 300; i++) {
            decs.push_back(b.var(spelt[i].c_str(), b.ref(U"𝔸")));
            env = mkmergesig(env, sigof({decs.back()}));
            EXPECT_EQ(decinenv(builder::name(spelt[i / 2].c_str()), env), decs[i / 2]);
            EXPECT_EQ(decinenv(builder::name(U"absent"), env), bottom);
        }
        scopeindexcounts after = scopeindexstatistics();
        EXPECT_EQ(after.made - before.made, 300u);
        EXPECT_GE(after.merged - before.merged, 250u);   // most extensions took their tail in

        // A name behind an unbound variable is not known until it is bound,
        // and is found from the index then.
        celltype open = mkvarsig(), text = builder::text({}, bottom);
        setvarsigsch(open, text);
        celltype scope = mkoversig(env, mkmergesig(open, sigof({decs[7]})));
        celltype v1 = builder::name(spelt[1].c_str()), v7 = builder::name(spelt[7].c_str());
        EXPECT_EQ(decinenv(v7, scope), decs[7]);
        celltype t = knowndec(v1, scope);
        EXPECT_FALSE(known(t));
        EXPECT_EQ(trip_third(t), text);
        celltype inner = b.var(spelt[1].c_str(), b.ref(U"𝔸"));
        setvarsigsig(open, sigof({inner}));
        t = knowndec(v1, scope);
        EXPECT_TRUE(known(t));
        EXPECT_EQ(trip_second(t), inner);
        EXPECT_EQ(trip_third(t), text);
        EXPECT_EQ(decinenv(builder::name(spelt[299].c_str()), scope), decs[299]);
        scopeindexverify = false;
    });
}

TEST(Reports, RecordedQueuedAndFlawingAsTheirTextsSay) {
    inchecker([](builder &b) {
        celltype who = builder::name(U"x");
        srerror(bottom, who, "R_MULTIGLOBALS");
        srerror(bottom, who, "R_UNUSEDGEN");
        EXPECT_EQ(queued(), (std::vector<std::string>{"R_MULTIGLOBALS", "Warning R_UNUSEDGEN"}));
        celltype r = conslist_head(checker->specdefs);
        EXPECT_EQ(reportdef_quiet(r), TRUEBOOLE);  // no zed: quiet
        EXPECT_EQ(reportdef_who(r), who);
        EXPECT_EQ(reportdef_word(r), doc_word(b.doc));
        EXPECT_EQ(doc_flawed(b.doc), TRUEBOOLE);
    });
    inchecker([](builder &b) {
        // A warning alone leaves the document clean; -w drops it.
        srerror(bottom, bottom, "R_UNUSEDGEN");
        EXPECT_EQ(doc_flawed(b.doc), FALSEBOOLE);
        wopt = TRUE;
        srerror(bottom, bottom, "R_UNUSEDGEN");
        srerror(bottom, bottom, "R_PRECASSOCS", {3, "other"});
        EXPECT_EQ(queued(), (std::vector<std::string>{"Warning R_UNUSEDGEN", "R_PRECASSOCS 3 other"}));
        // -w never touches type reports.
        tcerror("Expected", b.given(), "Inferred", bottom, "T_NORM", bottom, bottom);
        EXPECT_EQ(queued().back(), "T_NORM");
        celltype t = conslist_head(checker->specdefs);
        EXPECT_STREQ(symtext(tcdef_wanted(t)), "Expected's type:");
        EXPECT_STREQ(symtext(tcdef_got(t)), "Inferred's type:");
        EXPECT_EQ(tcdef_infer(t), bottom);
    });
    inchecker([](builder &) {
        // Reckless and in-tactic levels record nothing; nserror needs -ws.
        checker->reckless = 1;
        srerror(bottom, bottom, "R_MULTIGLOBALS");
        tcerror("One", bottom, "Other", bottom, "T_INCOMPAT", bottom, bottom);
        checker->reckless = 0;
        checker->intactic = 1;
        srerror(bottom, bottom, "R_MULTIGLOBALS");
        checker->intactic = 0;
        nserror(bottom, "zxor expressions");
        EXPECT_EQ(queued(), std::vector<std::string>{});
        wsopt = TRUE;
        nserror(bottom, "zxor expressions");
        undefref(bottom, builder::name(U"x"), 1);
        undefref(bottom, builder::name(U"y"), 0);
        EXPECT_EQ(queued(), (std::vector<std::string>{"Warning R_NONSTANDARD zxor expressions", "R_UNDEFREF",
                                                      "R_UNDEFREF"}));
        celltype linked = conslist_head(conslist_tail(checker->specdefs));
        EXPECT_STREQ(symtext(reportdef_why(linked)), "(It's declared as an informal link.)");
        EXPECT_EQ(reportdef_why(conslist_head(checker->specdefs)), bottom);
    });
}

// At the end of the run: a section of informal text only is reported
// unless its name begins its file's base name; then the end paragraph.
TEST(Reports, EndOfRun) {
    inchecker([](builder &b) {
        b.section(U"notes", "/s/notes.z");    // exempt: its file is named after it
        b.section(U"other", "/s/spec.z");     // reported
        docstkpop();                           // the main level goes, as at the end
        docstkpush(bottom, bottom);
        endoferrors();
        EXPECT_EQ(queued(), (std::vector<std::string>{"Warning R_NOFORMALS other groff", "end"}));
        EXPECT_EQ(reportdef_word(conslist_head(conslist_tail(checker->specdefs))), bottom);
    });
}
