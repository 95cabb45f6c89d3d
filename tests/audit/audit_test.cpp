// The heap audit: a sound heap passes, and one corrupt field of each form of
// check (or one cell of the wrong kind) ends the run with the check's name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "audit.h"
#include "child.h"
#include "eject.h"
#include "heapfixture.h"

namespace tarno {
void auditmakeall(celltype (*arg)(fieldholds holds, unsigned family), void (*made)(celltype));
}

using namespace tarno;

namespace {

// What a child that builds a heap with fn and audits it writes first on its
// standard error ("" when the audit passes and the child exits normally).
std::string auditafter(const std::function<void()> &fn) {
    auto o = testsupport::inchild([&] {
        programname = "k";
        heaptest::startheap();
        p_bottom(INIT);
        fn();
        auditheap();
    });
    std::string line = o.err.substr(0, o.err.find('\n') + 1);
    if (line.empty() && o.exitstatus != 0) return "exit " + std::to_string(o.exitstatus) + " signal " + std::to_string(o.signal);
    return line;
}

// The same for the audit of the one cell that fn returns, without the sweep
// (which would meet the other cells, a DOOR onto a plain cell among them).
std::string auditone(const std::function<celltype()> &fn) {
    return auditafter([&] {
        audit(fn());
        _exit(0);
    });
}

std::string failed(const std::string &check) { return "k: " + check + " failed in auditheap.  Ejecting...\n"; }
std::string badcons(const std::string &what, const std::string &fn) {
    return "k: bad abstract syntax (" + what + ") in " + fn + ".  Ejecting...\n";
}

celltype name() { return mklitname(mkword(mkwsymstr("x")), nil); }
celltype term() { return mksetterm(mknilterms()); }
celltype vardec() { return mkvardec(name(), 64, mktyte(bottom)); }
celltype fix() { return mkfix(71, 0, 63, nil); }
celltype aexp() { return mknameaexp(bottom); }
celltype axidef() { return mkaxidef(67, nil, nil, bottom); }
celltype doc() { return mkdoc(mkword(mkwsymstr("d")), mksym("d.z"), 0); }
// The record behind a DOOR or WELD.
celltype inside(celltype v) { return doorvalfield(v); }

struct Case {
    const char *what;
    std::function<void()> build;
    std::string expect;   // the first line on standard error; "" to pass
};

void runcases(const std::vector<Case> &cases) {
    for (const Case &c : cases) EXPECT_EQ(auditafter(c.build), c.expect) << c.what;
}

}  // namespace

TEST(Audit, EnumerationsAndFlagsMustLieInTheirRange) {
    runcases({
        {"flag 63", [] { setfixassoc(fix(), 63); }, ""},
        {"flag 64", [] { setfixassoc(fix(), 64); }, ""},
        {"flag 65", [] { setfixassoc(fix(), 65); }, failed("fixassoc")},
        {"flag 62", [] { setfixassoc(fix(), 62); }, failed("fixassoc")},
        {"category 63", [] { setfixcat(fix(), 63); }, failed("fixcat")},
        {"and 46 to 48", [] { mkandlog(46), mkandlog(47), mkandlog(48); }, ""},
        {"and 49", [] { setandlogand(mkandlog(46), 49); }, failed("andlogand")},
        {"other log constructors have no check", [] { cellhalf(mkorlog(), 0) = 999; }, ""},
    });
}

TEST(Audit, FieldsOfASingleConstructorFamilyTakeThatCellItself) {
    runcases({
        {"tyte holds a term", [] { setvardectyte(vardec(), term()); }, failed("vardectyte")},
        {"sym holds a wsym", [] { setdocpath(doc(), mkwsymstr("p")); }, failed("docpath")},
        {"ran holds a ran", [] { mkranacon(mkran(name(), bottom, bottom)); }, ""},
    });
    EXPECT_EQ(auditone([] { return mkranacon(mkdoor(mkran(name(), bottom, bottom))); }), failed("ranaconran"));
}

TEST(Audit, FieldsOfASeveralConstructorFamilyLookThroughOneDoor) {
    runcases({
        {"pname holds a term", [] { setvardecpname(vardec(), term()); }, failed("vardecpname")},
        {"aexp holds a term", [] { mkfloatacon(term(), bottom); }, failed("floataconacc")},
        {"a shared field of refterm", [] { settermtype(mkrefterm(name(), mknilterms()), term()); }, failed("termtype")},
        {"a shared field of setterm", [] { settermtype(term(), term()); }, failed("termtype")},
        {"the one record of use", [] { mksetuse(term()); }, failed("usezed")},
        {"a field that holds 0", [] { cellword(inside(vardec()), 0) = 0; }, failed("vardecname")},
    });
    EXPECT_EQ(auditone([] { return mkfloatacon(mkdoor(aexp()), bottom); }), "");
}

TEST(Audit, OnlyTheNotedListFieldsAreChecked) {
    runcases({
        {"errs nil", [] { axidef(); }, ""},
        {"errs bottom", [] { setaxideferrs(axidef(), bottom); }, ""},
        {"errs a list", [] { setaxideferrs(axidef(), mkconslist(bottom, nil)); }, ""},
        {"errs a term", [] { setaxideferrs(axidef(), term()); }, failed("axideferrs")},
        {"uses of vardec a term", [] { setvardecuses(vardec(), term()); }, ""},
        {"conslist holds anything", [] { mkconslist(mksym("h"), term()); }, ""},
        {"hunk of array a term", [] { cellword(mkarray(), 256) = term(); }, ""},
    });
}

TEST(Audit, DoorAndWeldValuedFields) {
    runcases({
        {"def holds a def door", [] { setvardecdef(vardec(), axidef()); }, ""},
        {"def holds a plain cell", [] { setvardecdef(vardec(), term()); }, failed("vardecdef")},
        {"def holds a dec door", [] { setvardecdef(vardec(), vardec()); }, failed("vardecdef")},
        {"doc holds a doc door", [] { setvardecdoc(vardec(), doc()); }, ""},
        {"doc holds a WELD onto a doc", [] { setvardecdoc(vardec(), mkweld(inside(doc()))); }, failed("vardecdoc")},
        {"word holds a word weld", [] { setfixword(fix(), mkword(mkwsymstr("w"))); }, ""},
        {"word holds a DOOR onto a word",
         [] { setfixword(fix(), mkdoor(inside(mkword(mkwsymstr("w"))))); }, failed("fixword")},
    });
}

TEST(Audit, CellsOfTheWrongKind) {
    runcases({
        {"DOOR onto a refterm", [] { mkdoor(mkrefterm(name(), mknilterms())); },
         badcons("DOOR onto refterm", "auditterm")},
        {"WELD onto a fix", [] { mkweld(fix()); }, badcons("WELD onto fix", "auditfix")},
        {"DOOR onto a list cell", [] { mkdoor(mkconslist(bottom, nil)); }, ""},
        {"a constructor above 614", [] { cellcons(term()) = 700; }, "k: genotype failed.  Ejecting...\n"},
        {"the constructor is tested before the fields",
         [] {
             celltype v = vardec();
             setvardecname(v, term());
             setvardecpname(v, term());
         },
         failed("vardecname")},
    });
}

TEST(Audit, WhatTheSweepPassesOver) {
    runcases({
        // The contents of a dec door or a word weld are audited through it.
        {"a vardec record alone", [] { mkcell(con::vardec); }, ""},
        {"a DOOR onto a word record", [] { mkdoor(mkcell(con::word)); }, ""},
        {"a WELD onto that record", [] { mkweld(mkcell(con::word)); }, failed("wordwsym")},
        {"a DOOR onto a bad vardec record", [] { mkdoor(mkcell(con::vardec)); }, failed("vardecname")},
    });
    EXPECT_EQ(auditafter([] {
                  celltype d = mkdoor(name());
                  doorvalfield(d) = 0;
                  auditheap();
                  if (doorvalfield(d) != 0) eject("opened");
              }),
              "");
}

// After a collection in the default mode the survivors are in the oracle
// and the nursery, the space the sweep visits, starts empty.
TEST(Audit, ACollectionLeavesNothingToVisit) {
    EXPECT_EQ(auditafter([] {
                  setfixassoc(fix(), 65);
                  gc([] {
                      collroot2(&nil);
                      collroot2(&n_0);
                  });
              }),
              "");
}

TEST(Audit, TheFamilyFunctionsTestTheirKind) {
    runcases({
        {"auditdec on a WELD", [] { auditfamily[fam::dec](mkweld(inside(vardec()))); }, failed("isdoor(dec)")},
        {"auditword on a DOOR", [] { auditfamily[fam::word](mkdoor(inside(mkword(mkwsymstr("w"))))); },
         failed("isweld(word)")},
        {"auditdec on a DOOR onto a term", [] { auditfamily[fam::dec](mkdoor(term())); },
         badcons("DOOR onto setterm", "auditdec")},
        {"ass with a true flag", [] { ass("vardecname", 1); }, ""},
    });
}

// Arguments for the makers: first what is at hand, then a value of each
// family made so far, so that most fields hold real cells.
namespace {
std::map<unsigned, celltype> samples;
bool withsamples = false;

celltype samplearg(fieldholds holds, unsigned family) {
    switch (holds) {
    case FH_SYM: return mksym("s");
    case FH_WSYM: return mkwsymstr("w");
    case FH_LIST: return nil;
    case FH_LISTOF:
        // A free type's maker claims the dec of each fret it is given, which
        // must be a gendec; the sample fret has a vardec.
        if (withsamples && samples.count(family) && family != fam::fret) return mkconslist(samples[family], nil);
        return nil;
    case FH_FAMILY:
        if (samples.count(family) && (withsamples || family == fam::dec)) return samples[family];
        return bottom;
    default: return bottom;
    }
}

void notemade(celltype x) {
    unsigned f = genotype(x);
    if (!samples.count(f)) samples[f] = x;
}
}  // namespace

TEST(Audit, ASoundHeapFromEveryMakerPasses) {
    EXPECT_EQ(auditafter([] {
                  samples[fam::dec] = vardec();
                  auditmakeall(samplearg, notemade);
                  auditheap();
                  withsamples = true;
                  auditmakeall(samplearg, notemade);
                  // Every cell constructor is in the heap (584, with SYM and WSYM).
                  std::set<unsigned> kinds;
                  heaptest::eachcell([&](celltype x) { kinds.insert(kindof(x)); });
                  kinds.erase(DOORK);
                  kinds.erase(WELDK);
                  if (kinds.size() != 586) eject(("constructors made: " + std::to_string(kinds.size())).c_str());
              }),
              "");
}

// The catalogue gives the audit the checks it is known to have: so many
// names in all, of each form, named after a family, over list fields.
TEST(Audit, TheCatalogueGivesTheKnownChecks) {
    struct Count {
        const char *what;
        unsigned got, want;
    } counts[] = {
        {"check names", auditcounts::names, 771},
        {"family-range checks on fields of families other than list", auditcounts::ranges, 455},
        {"checks of list fields", auditcounts::lists, 60},
        {"constructor checks", auditcounts::constructors, 114},
        {"door-range checks", auditcounts::doorranges, 45},
        {"door-constructor checks", auditcounts::doorconstructors, 17},
        {"weld checks", auditcounts::welds, 15},
        {"enumeration-range checks", auditcounts::enums, 60},
        {"kind tests", auditcounts::kindtests, 5},
        {"checks named after a family", auditcounts::familynamed, 13},
        {"checked list fields", auditcounts::checkedlists, 60},
        {"unchecked list fields", auditcounts::uncheckedlists, 301},
        {"family functions", auditcounts::functions, 69},
        {"longest check name", auditcounts::longestname, 23},
    };
    for (const Count &c : counts) EXPECT_EQ(c.got, c.want) << c.what;
}
