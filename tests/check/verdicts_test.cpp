// Whole specifications through the checker: a clean specification with
// its golden dump of normalised types and the actual parameters written
// in, a table of fixtures that each give one report, the solver cases that
// need the whole checker (instances of generics, binding extensions, a
// reference waiting for an inclusion), the epoch skip switched off on the
// fixtures and the toolkit, the explicit-actuals copy, and a document
// without the prelude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "check.h"
#include "checkdocs.h"
#include "checktest.h"
#include "child.h"
#include "files.h"
#include "scopeindex.h"
#include "solve.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;
using namespace checktest;

namespace {

// ---------------------------------------------------------------- the fixture text

const std::string LS = "\u2028", PS = "\u2029";

std::string headed(const std::string &opener, const std::string &head, std::initializer_list<std::string> lines) {
    std::string out = opener + head;
    bool first = true;
    for (const std::string &l : lines) {
        out += first ? " " : LS;
        out += l;
        first = false;
    }
    return out + PS;
}

// Generic axiomatic and schema boxes, and a named conjecture; the first
// argument is the box's head (generic parameters, the schema's name, the
// conjecture's name).
std::string genax(const std::string &gens, std::initializer_list<std::string> lines) {
    return headed("\u2577\u2550 ", gens, lines);
}
std::string schemabox(const std::string &name, std::initializer_list<std::string> lines) {
    return headed("\u250c ", name, lines);
}
std::string conjecture(const std::string &name, const std::string &sequent) {
    return headed("\ue01f ", name, {sequent});
}

// The start of the section "spec" after the prelude: the relation ⊆, the
// generic constants ∅ (the empty set), ⊆ and dom, and the given sets A, B.
std::string kit() {
    return prelude() + file("/s/spec.z") + zed({"section spec"}) + directive(U'\ue007', "\u2286 IP") +
           zed({"relation (_ \u2286 _)"}) + genax("[X]", {"\u2205 : \u2119 X", "|", "\u2205 = {x : X | false}"}) +
           genax("[X]", {"_ \u2286 _ : \u2119 ((\u2119 X) \u00d7 (\u2119 X))"}) +
           genax("[X, Y]", {"dom : \u2119 ((\u2119 (X \u00d7 Y)) \u00d7 (\u2119 X))"}) + zed({"[A, B]"});
}

// ---------------------------------------------------------------- the run

// The checker in a child on the text (the document "spec"): standard
// output gets one line per report delivered (its text, then a scope
// report's name or a type report's two types), then what fn writes after
// the end paragraph; standard error the traces.
struct runoptions {
    bool skip = true;       // the skip of constraints answered at the current epoch
    bool trace = false;     // -dc
    bool warnings = true;   // false: -w
    bool index = true;      // false: every lookup walks the environment
    bool verify = false;    // every lookup an index answers walked as well (a difference is fatal)
};

testsupport::Outcome checkrun(const std::string &text, runoptions options = {}, const std::function<void()> &fn = {}) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    return testsupport::inchild(
        [&] {
            setenv("TARNOPATH", dir.c_str(), 1);
            static const std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope";
            static const std::string type = std::string(TARNO_TEST_MESSAGES) + "/type";
            scopemesstable.filename = scope.c_str();
            typemesstable.filename = type.c_str();
            setsolveskip(options.skip);
            envindexon = options.index;
            scopeindexverify = options.verify;
            dcopt = options.trace ? TRUE : FALSE;
            wopt = options.warnings ? FALSE : TRUE;
            globalroots(INIT);
            if (performspec("spec") != 1) _exit(3);
            for (;;) {
                celltype def = cknextdef();
                unsigned k = kindof(doordefval(def));
                if (k == con::enddef) break;
                if (k == con::tcdef)
                    printf("%s %s %s\n", symtext(tcdef_what(def)), typetext(tcdef_expect(def)).c_str(),
                           tcdef_infer(def) == bottom ? "-" : typetext(tcdef_infer(def)).c_str());
                else if (k == con::reportdef)
                    printf("%s %s\n", symtext(reportdef_what(def)),
                           reportdef_who(def) == bottom ? "-" : plainname(reportdef_who(def)).c_str());
            }
            if (fn) fn();
            fflush(nullptr);
        },
        text);
}

}  // namespace

// ---------------------------------------------------------------- whole specifications

namespace {


// Given sets, free types with a constant and an injection, generics with
// and without actuals, ∅ fixed by its context, λ, μ, let, comprehension,
// θ, binding extension and selection, tuple selection, schema inclusion and
// a named conjecture.
std::string cleanspec() {
    return kit() + zed({"T ::= c | d \u27eaA\u27eb"}) + schemabox("S", {"a : A; b : B"}) +
           ax({"n : \U0001d538; s : \u2119 A; f : \u2119 (A \u00d7 B); p : A \u00d7 B; t : T", "|",
               "\u2205 \u2286 {1} \u2227 s = \u2205 \u2227 s = \u2205[A] \u2227 dom f = s \u2227 p.1 \u2208 s \u2227 t = d (p.1) \u2227 t = c",
               "(\u03bb x : A \u2981 x) = (\u03bb y : A \u2981 y) \u2227 (\u03bc x : s) \u2208 s \u2227 (let z == n \u2981 z) = n \u2227 "
               "{x : s | x \u2208 s \u2981 x} = s",
               "\u2989a == p.1, b == p.2\u298a.a \u2208 s \u2227 \u2989a == p.1, b == p.2\u298a \u2208 S"}) +
           schemabox("U", {"S; k : A", "|", "\u03b8 S \u2208 S \u2227 k = a"}) + conjecture("emptysub", "\u22a2? \u2205 \u2286 s");
}

// The actual parameters written into the references named by the word in
// the paragraphs of the section "spec", in the order of the paragraphs.
void printactuals(const char32_t *word) {
    celltype w = findword(reinterpret_cast<const zchartype *>(word));
    celltype doc = finddoc(reinterpret_cast<const zchartype *>(U"spec"));
    std::vector<celltype> stack;
    for (celltype def : elements(doc_defs(doc))) stack.push_back(doorval(def));
    std::reverse(stack.begin(), stack.end());
    std::unordered_set<celltype> seen;
    while (!stack.empty()) {
        celltype x = stack.back();
        stack.pop_back();
        if (x == bottom || kindof(x) <= WSYMK || !seen.insert(x).second) continue;
        if (kindof(x) == con::refterm && kindof(refterm_name(x)) == con::litname && litname_word(refterm_name(x)) == w) {
            std::string actuals;
            for (celltype a = refterm_terms(x); kindof(a) == con::consterms; a = consterms_rear(a))
                actuals += " " + typetext(pstype_type(prune(term_type(consterms_fore(a)))));
            printf("actuals%s\n", actuals.c_str());
        }
        // The syntax children in reverse, so that they come off in order.
        const consdesc &d = constable[kindof(x)];
        for (unsigned i = d.nfields; i-- > 0;) {
            const fielddesc &f = d.fields[i];
            if (f.kind != FD_CELL || f.role != FR_CHILD) continue;
            for (unsigned j = f.count; j-- > 0;) {
                celltype v = cellword(x, f.offset + 4 * j);
                if (v != bottom && v != 0 && (kindof(v) == DOORK)) v = doorval(v);
                if (v != bottom && v != 0) stack.push_back(v);
            }
        }
        if (kindof(x) == con::conslist) {
            stack.push_back(conslist_tail(x));
            stack.push_back(conslist_head(x));
        }
    }
}

}  // namespace

TEST(Verdicts, ACleanSpecificationHasNoReportAndItsTypesAsExpected) {
    testsupport::Outcome o = checkrun(cleanspec(), {}, [] {
        dumpglobaltypes(stdout);
        printactuals(U"\u2205");
    });
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::string golden = testsupport::readfile(std::string(CHECK_GOLDEN) + "/clean.types");
    EXPECT_EQ(o.out, golden);
}

// ---------------------------------------------------------------- whole specifications

namespace {


struct oneerror {
    const char *name;
    std::string body;     // after the kit
    std::string report;   // the start of the one report's line
    bool warnings = true; // false: with -w
};

const std::string LSEP = "\u2028";

std::vector<oneerror> oneerrors() {
    const std::string S = schemabox("S", {"a : A"});
    return {
        {"reference", ax({"x : \u2115"}) + ax({"y : x"}), "T_REFTYPE \U0001d538 \u2119 ?"},
        {"application", ax({"x : \u2115", "|", "x 1 = x"}), "T_FUNAPPTYPE"},
        {"relation", ax({"x : A", "|", "x \u2208 x"}), "T_RELSETTYPE"},
        {"number", ax({"x : A", "|", "x = 1"}), "T_UNIVTYPE"},
        {"set extension", ax({"x : A; y : B", "|", "{x, y} = {x}"}), "T_SETEXTNDIFF A B"},
        {"conditional", ax({"x : A; y : B", "|", "(if true then x else y) = x"}), "T_IFDIFF A B"},
        {"power set", ax({"x : A"}) + ax({"y : \u2119 x"}), "T_PSSET A"},
        {"product", ax({"x : A"}) + ax({"y : x \u00d7 A"}), "T_PRODSET A"},
        {"generic actual", ax({"x : A"}) + ax({"s : \u2119 A", "|", "s = \u2205[x]"}), "T_GENINSTSET A"},
        {"actuals counted", ax({"s : \u2119 A", "|", "s = \u2205[A, A]"}), "T_INSTLEN 2 1 \u2119 X -"},
        {"undeclared", ax({"s : \u2119 A", "|", "s = q"}), "R_UNDEFREF q"},
        {"informal link", directive(U'\ue005', "q") + ax({"s : \u2119 A", "|", "s = q"}), "R_UNDEFREF q"},
        {"jump", directive(U'\ue004', "q"), "R_UNDEFREF q"},
        {"tuple selection past the end", ax({"p : A \u00d7 B", "|", "p.3 = p.1"}), "R_TUPLESELNAT 3 2 -"},
        {"tuple selection 0", ax({"p : A \u00d7 B", "|", "p.0 = p.1"}), "R_TUPLESELNAT 0 2 -"},
        {"tuple selection of no tuple", ax({"x : A", "|", "x.1 = x"}), "T_TUPLESELTUPLE A -"},
        {"binding selection of no binding", ax({"x : A", "|", "x.a = x"}), "T_SELBIND A -"},
        {"binding selection of no component", S + ax({"b : S", "|", "b.q = b.a"}), "R_SELUNDEC q"},
        {"theta out of scope", S + ax({"b : S", "|", "b = \u03b8 S"}), "R_THETAUNDEC a"},
        {"binding declaration", S + ax({"b : S; x : B", "|", "b = \u2989a == x\u298a"}), "T_BINDDECTYPE B A"},
        {"incompatible", S + schemabox("R", {"a : B"}) + schemabox("Q", {"S; R"}), "T_INCOMPAT B A"},
        {"undetermined empty set", ax({"x : \u2115", "|", "\u2205 = \u2205"}), "T_NORM \u2119 ? -"},
        {"undetermined set extension", ax({"x : \u2115", "|", "{} = {}"}), "T_NORM \u2119 ? -"},
        {"open with another error", ax({"x : \u2115", "|", "\u2205 = \u2205 \u2227 x = {1}"}), "T_SETEXTNTYPE"},
        {"unused generic", genax("[X, Y]", {"e : \u2119 X"}), "Warning R_UNUSEDGEN Y"},
        {"abbrev unknown", directive(U'\ue001', "nosuch"), "R_ABBREVUNKNOWN nosuch"},
        {"abbrev not generic", ax({"x : \u2119 A"}) + directive(U'\ue001', "x"), "R_ABBREVNONGEN x"},
        {"abbrev not a set", genax("[X]", {"e : X"}) + directive(U'\ue001', "e"), "R_ABBREVNONSET e"},
        {"abbrev generic unused", genax("[X]", {"e : \u2119 A"}) + directive(U'\ue001', "e"), "R_ABBREVGENUNUSED -", false},
        {"abbrev tame", directive(U'\ue00b', "\u2205") + directive(U'\ue001', "\u2205"), "Warning R_ABBREVTAME \u2205"},
        {"tame unknown", directive(U'\ue00b', "nosuch"), "R_TAMEUNKNOWN nosuch"},
        {"tame not generic", ax({"x : \u2119 A"}) + directive(U'\ue00b', "x"), "R_TAMENONGEN x"},
        {"tame abbreviation", directive(U'\ue001', "\u2205") + directive(U'\ue00b', "\u2205"), "R_TAMEABBREV \u2205"},
    };
}

}  // namespace

TEST(Verdicts, EachOneErrorFixtureGivesOneReport) {
    for (const oneerror &c : oneerrors()) {
        testsupport::Outcome o = checkrun(kit() + c.body, {true, false, c.warnings});
        EXPECT_EQ(o.exitstatus, 0) << c.name << o.err;
        std::vector<std::string> lines;
        for (size_t at = 0; at < o.out.size();) {
            size_t end = o.out.find('\n', at);
            lines.push_back(o.out.substr(at, end - at));
            at = end + 1;
        }
        ASSERT_EQ(lines.size(), 1u) << c.name << "\n" << o.out;
        EXPECT_EQ(lines[0].substr(0, c.report.size()), c.report) << c.name;
    }
}

namespace {

std::string toolkittext() {
    testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "standard_toolkit"}, "",
                                                     {"MARKUP=groff"});
    EXPECT_EQ(g.exitstatus, 0) << g.err;
    return g.out;
}

}  // namespace

TEST(Verdicts, TheEpochSkipLeavesTracesAndReportsAsTheyWere) {
    std::vector<std::string> texts = {kit() + zed({"T ::= c | d \u27eaA\u27eb"}) + schemabox("S", {"a : A; b : B"}) +
                                          schemabox("U", {"S; k : A", "|", "\u03b8 S \u2208 S \u2227 k = a"}),
                                      toolkittext()};
    for (const oneerror &c : oneerrors()) texts.push_back(kit() + c.body);
    for (const std::string &text : texts) {
        testsupport::Outcome on = checkrun(text, {true, true}), off = checkrun(text, {false, true});
        EXPECT_EQ(on.exitstatus, 0) << on.err.substr(0, 2000);
        EXPECT_EQ(on.out, off.out);
        EXPECT_TRUE(on.err == off.err) << "the traces differ";
        EXPECT_NE(on.err.find("In solve phase"), std::string::npos);
    }
}

TEST(Verdicts, AGenericIsInstantiatedAfreshOutsideItsParagraphAndFixedInside) {
    // Inside its own paragraph ∅ stands for ∅[X]; outside, each use gets
    // its own instance.
    testsupport::Outcome o = checkrun(kit() + ax({"s : \u2119 A; t : \u2119 B", "|", "s = \u2205 \u2227 t = \u2205"}), {},
                                      [] { dumpglobaltypes(stdout); });
    EXPECT_EQ(o.out.find("T_"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("spec: s : \u2119 A\nspec: t : \u2119 B\n"), std::string::npos) << o.out;
    o = checkrun(kit() + genax("[Y]", {"e : \u2119 Y", "|", "e = \u2205 \u2227 e \u2286 \u2205"}));
    EXPECT_EQ(o.out, "");
    // Used at a given set inside its own paragraph, the fixed parameter
    // does not fit.
    o = checkrun(kit() + genax("[Y]", {"e : \u2119 Y", "|", "e = e \u2227 (\u03bc x : e) \u2208 A"}));
    EXPECT_NE(o.out.find("T_"), std::string::npos) << o.out;
}

TEST(Verdicts, BindingExtensionsAreCheckedByComponentWhenTheirTypeIsKnown) {
    const std::string S = schemabox("S", {"a : A; b : B"});
    // Known from the context: each component against its declaration.
    testsupport::Outcome o = checkrun(kit() + S + ax({"s : S; x : A; y : A", "|", "s = \u2989a == x, b == y\u298a"}));
    EXPECT_EQ(o.out.substr(0, 16), "T_BINDDECTYPE A ") << o.out;
    // Unknown: typed from its declarations, so that its components can be
    // selected.
    o = checkrun(kit() + ax({"x : A; z : B", "|", "\u2989a == x, b == z\u298a.b = z"}));
    EXPECT_EQ(o.out, "");
    o = checkrun(kit() + ax({"x : A; z : B", "|", "\u2989a == x, b == z\u298a.b = x"}));
    EXPECT_EQ(o.out, "T_SELTYPE B A\n");
}

TEST(Verdicts, AReferenceToAnIncludedComponentWaitsUntilTheInclusionIsTyped) {
    // In U the predicate refers to a, a component of the included S; its
    // reference waits in phase 1 for the inclusion's signature.
    testsupport::Outcome o =
        checkrun(kit() + schemabox("S", {"a : A"}) + schemabox("U", {"S; k : A", "|", "k = a"}), {true, true});
    EXPECT_EQ(o.out, "");
    size_t u = o.err.rfind("In typecheck");
    ASSERT_NE(u, std::string::npos);
    std::string trace = o.err.substr(u);
    // The first pass meets the references before the inclusion is typed;
    // the inclusion's reference is solved, and the next pass solves them.
    size_t waited = trace.find("In solve phase 1, refconstraint not solved");
    size_t solved = trace.find("In solve phase 1, refconstraint solved", waited);
    size_t again = trace.find("In solve phase 1, refconstraint solved", solved + 1);
    ASSERT_NE(waited, std::string::npos) << trace;
    EXPECT_NE(again, std::string::npos) << trace;
    EXPECT_LT(again, trace.find("In solve phase 2")) << trace;
}

TEST(Verdicts, AnErroneousGenericUsedWithExplicitActualsKeepsItsTypes) {
    const std::string g = genax("[X]", {"g : \u2119 X; h : \u2119 X", "|", "\u2203 \u2205 \u2981 g = h"});
    auto types = [](const testsupport::Outcome &o) {
        size_t at = o.out.find("spec: g");
        return at == std::string::npos ? std::string() : o.out.substr(at, o.out.find("spec: h") - at);
    };
    testsupport::Outcome alone = checkrun(kit() + g, {}, [] { dumpglobaltypes(stdout); });
    testsupport::Outcome used = checkrun(kit() + g + ax({"u : \u2119 A; v : \u2119 B", "|", "u = g[A] \u2227 v = g[B]"}) +
                                             ax({"w : \u2119 A", "|", "w = h[A]"}),
                                         {}, [] { dumpglobaltypes(stdout); });
    ASSERT_NE(types(alone), "");
    EXPECT_EQ(types(used), types(alone));
    EXPECT_EQ(used.out.find("T_GENINST"), std::string::npos) << used.out;
}

TEST(Verdicts, NumbersAreTypedWithoutThePrelude) {
    testsupport::Outcome o = checkrun(file("/s/spec.z") + zed({"section spec parents"}) + zed({"[A]"}) +
                                      ax({"a : A", "|", "a = 1 \u2227 2 = 3"}));
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_NE(o.out.find("T_UNIVTYPE ? A"), std::string::npos) << o.out;
}

TEST(Verdicts, TheTraceOfASmallParagraphIsAsRecorded) {
    testsupport::Outcome o = checkrun(prelude() + file("/s/spec.z") + zed({"section spec"}) + zed({"[A]"}) +
                                          ax({"p : A \u00d7 A", "|", "p.1 = p.2"}),
                                      {true, true});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out, "");
    // The trace of the last paragraph, from its first line on.
    size_t at = o.err.rfind("In lcsequent, defsequent");
    ASSERT_NE(at, std::string::npos) << o.err;
    EXPECT_EQ(o.err.substr(at), testsupport::readfile(std::string(CHECK_GOLDEN) + "/tuple.dc"));
}

TEST(Verdicts, ZcheckDumpsTheNormalisedTypesAfterTheEndParagraph) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    testsupport::Outcome o = testsupport::runprogram({ZCHECK, "-T", "-M", TARNO_TEST_MESSAGES, "spec"},
                                                     kit() + ax({"s : \u2119 A"}), {"TARNOPATH=" + dir, "MARKUP=groff"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_NE(o.out.find("enddef flawed FALSE\nprelude: \U0001d538 : \u2119 \U0001d538\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\nspec: s : \u2119 A\n"), std::string::npos) << o.out;
}

TEST(Verdicts, AnInformalLinkCountsInsideAJumpParagraph) {
    testsupport::Outcome o = checkrun(kit() + directive(U'\ue005', "q") + directive(U'\ue004', "q"));
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out, "");
}

// ---------------------------------------------------------------- at scale

namespace {

// Sections of a diamond, a clash with an older declaration, one with an
// informal link, schema texts with inclusions (whose references wait),
// nested quantifiers and theta, for the comparison of indexed lookups
// with the walk.
std::string scopes() {
    return kit() + schemabox("S", {"a : A; b : B"}) +
           schemabox("U", {"S; k : A", "|", "\u03b8 S \u2208 S \u2227 k = a \u2227 (\u2200 c : A \u2981 c = k \u2228 (\u2203 a : B \u2981 a = b))"}) +
           directive(U'\ue005', "q") + ax({"q : A"}) + ax({"k : B"}) + zed({"section two parents spec"}) +
           ax({"u : A", "|", "u = k"}) + zed({"section three parents spec"}) + ax({"k : A"}) +
           zed({"section four parents two, three"}) + ax({"w : A", "|", "w = u \u2227 w = a"});
}

}  // namespace

TEST(Verdicts, TheIndexesOfScopesAnswerAsTheWalk) {
    std::vector<std::string> texts = {scopes(), toolkittext()};
    for (const oneerror &c : oneerrors()) texts.push_back(kit() + c.body);
    auto dump = [] { dumpglobaltypes(stdout); };
    for (const std::string &text : texts) {
        runoptions indexed, walked;
        indexed.verify = true;
        walked.index = false;
        testsupport::Outcome on = checkrun(text, indexed, dump), off = checkrun(text, walked, dump);
        EXPECT_EQ(on.exitstatus, 0) << on.err.substr(0, 2000);
        EXPECT_EQ(on.out, off.out);
    }
    // The clashes are among the reports compared.
    testsupport::Outcome o = checkrun(scopes());
    EXPECT_NE(o.out.find("R_MULTIGLOBALS k"), std::string::npos) << o.out;
}

// An erroneous generic paragraph leaves a tuple selection it cannot decide;
// each level refers 20 times to the one below, 100 references in all.  The
// selection is a cell of the first paragraph that every reference hands
// back as it is: each paragraph keeps it once, and its one report is made
// once.
TEST(Verdicts, StoredConstraintsAreKeptOnceAlongChainsOfReferences) {
    std::string text = kit() + genax("[X]", {"e0 : \u2119 X", "|", "(\u2205).1 = e0"});
    for (int level = 1; level <= 5; level++) {
        std::string e = "e" + std::to_string(level), below = "e" + std::to_string(level - 1), pred;
        for (int i = 0; i < 20; i++) pred += (i == 0 ? "" : " \u2227 ") + e + " = " + below;
        text += genax("[X]", {e + " : \u2119 X", "|", pred});
    }
    testsupport::Outcome o = checkrun(text, {}, [] {
        for (listtype l = doc_defs(conslist_head(documents)); l != nil; l = conslist_tail(l)) {
            celltype def = conslist_head(l);
            if (kindof(doordefval(def)) != con::axidef) continue;
            listtype kept = defconstraints(def);
            printf("kept %u\n", kept == bottom ? 0u : static_cast<unsigned>(length(kept)));
        }
    });
    ASSERT_EQ(o.exitstatus, 0) << o.err.substr(0, 2000);
    size_t first = o.out.find("T_NORM");
    EXPECT_NE(first, std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("T_NORM", first + 1), std::string::npos) << o.out;
    for (size_t at = o.out.find("kept "); at != std::string::npos; at = o.out.find("kept ", at + 1))
        EXPECT_LE(std::stoi(o.out.substr(at + 5)), 4) << o.out;
}

// A section of 100,000 given sets is a chain of as many merges: every walk
// along it (the clash check of each insertion, the import into another
// section, lookups indexed and walked) is a loop.
TEST(Verdicts, ASectionOfAHundredThousandDeclarationsIsChecked) {
    std::string text = kit();
    for (int i = 0; i < 100000; i++) text += zed({"[G" + std::to_string(i) + "]"});
    text += ax({"x : G0; y : G99999"}) + zed({"section next parents spec"}) + ax({"z : G5", "|", "z = z"});
    testsupport::Outcome o = checkrun(text, {}, [] {
        celltype doc = finddoc(zstring(U"spec"));
        celltype g0 = mklitname(findword(zstring(U"G0")), nil);
        for (bool indexed : {true, false}) {
            envindexon = indexed;
            celltype dec = decinenv(g0, mkoversig(doc_env(doc), mkschemasig(nil)));
            printf("%s %s\n", indexed ? "indexed" : "walked", dec == bottom ? "-" : plainname(decname(dec)).c_str());
        }
    });
    ASSERT_EQ(o.exitstatus, 0) << o.err.substr(0, 2000);
    EXPECT_EQ(o.out, "indexed G0\nwalked G0\n");
}
