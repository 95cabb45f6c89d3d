// The schema calculus through the test program zcheck: for each operator,
// small schemas A and B over the given sets of the section, the reports
// the operator raises (in the order raised) and the signature it leaves,
// read from the -T dump of the section's globals.  The non-standard
// operators are reported once per run, and only under -ws.
#include <gtest/gtest.h>

#include "checktest.h"

using namespace checktest;

namespace {

using lines = std::vector<std::string>;

// The paragraph separator ends each one-line schema box built by schema().
const std::string PS = "\u2029";
// Every case's text starts with prelude() and this header: the file, the section spec, and the
// given sets A and B that each schema's declarations use.
const std::string header = file("/s/spec.z") + zed({"section spec"}) + zed({"[A, B]"});

// A schema box on one line: its name, declarations and predicate.
std::string schema(const std::string &name, const std::string &decls) { return "\u250c" + name + " " + decls + PS; }
// A horizontal definition of R.
std::string define(const std::string &expression) { return zed({"R == " + expression}); }

// The reports of a run as "key who" (a warning's text is "Warning key"),
// a type report followed by its two labels with their types.
lines reportsof(const checked &c) {
    // Cuts a label at "'s type:", so a label like "Primed component's type: ..." leaves "Primed
    // component".
    auto label = [](const std::string &l) { return l.substr(0, l.find("'s type:")); };
    lines out;
    for (const std::string &l : c.lines) {
        lines f = fields(l);
        // A report line needs at least 6 fields and gives key and who; a type report needs 10 and
        // adds both labels with their types, e.g. "T_INCOMPAT x One A / Other B".
        if (f.size() >= 6 && f[0] == "reportdef") out.push_back(f[4] + " " + f[5]);
        if (f.size() >= 10 && f[0] == "tcdef")
            out.push_back(f[4] + " " + f[5] + " " + label(f[6]) + " " + f[8] + " / " + label(f[7]) + " " + f[9]);
    }
    return out;
}

// The type the -T dump gives the global R of the section.
std::string typeofR(const checked &c) {
    // rfind at position 0 tests the prefix; the 10 characters of "spec: R : " are dropped, and a
    // dump without R gives "(none)".
    for (const std::string &l : c.lines)
        if (l.rfind("spec: R : ", 0) == 0) return l.substr(10);
    return "(none)";
}

// One operator case: the schemas and R's expression joined after the header, the expected reports
// in the order raised, and R's type.
struct calccase {
    const char *what;
    std::string schemas;   // after the given sets A and B
    std::string expression;
    lines reports;
    std::string type;      // R's type
};

// gtest prints a failing parameter by its description alone.
void PrintTo(const calccase &c, std::ostream *os) { *os << c.what; }

class Operators : public ::testing::TestWithParam<calccase> {};

TEST_P(Operators, ReportAndSignature) {
    const calccase &c = GetParam();
    // -T makes zcheck dump the section's globals, where typeofR reads R's type.
    checked r = zcheck(prelude() + header + c.schemas + define(c.expression), {"-T"});
    EXPECT_EQ(reportsof(r), c.reports) << r.err;
    EXPECT_EQ(typeofR(r), c.type);
    // Warnings alone leave the document sound.
    bool errors = false;
    // Any expected report not starting with "Warning" is an error, so "hiding an unknown name"
    // expects status 1 and "hiding a name twice" expects 0.
    for (const std::string &k : c.reports) errors = errors || k.rfind("Warning", 0) != 0;
    EXPECT_EQ(r.status, errors ? 1 : 0) << r.err;
}

// S has components over A and B; primed holds only x'; T declares x over B, the other type of S's
// x.
const std::string S = schema("S", "x : A; y : B"), primed = schema("S", "x' : A"), T = schema("T", "x : B");

INSTANTIATE_TEST_SUITE_P(
    SchemaCalculus, Operators,
    ::testing::Values(
        // Hiding.
        calccase{"hiding a name twice", S, "S \u29f9 (x, x)", {"Warning R_HIDEMULTI x"}, "\u2119 [y : B]"},
        calccase{"hiding every component", S, "S \u29f9 (x, y)", {"Warning R_HIDEALL -"}, "\u2119 []"},
        calccase{"hiding an unknown name", S, "S \u29f9 (z)", {"R_HIDEUNDEC z"}, "\u2119 [x : A; y : B]"},
        // Composition.
        calccase{"composition drops a matched pair of two types", primed + T, "S \u2a1f T", {"T_FRCDIFF x\u2032 Primed component A / Unprimed component B"}, "\u2119 []"},
        calccase{"composition without a pair", schema("S", "a : A") + T, "S \u2a1f T",
                 {"Warning R_FRCNONE -"}, "\u2119 [a : A; x : B]"},
        calccase{"composition of namesakes of two types", schema("S", "x : A") + T, "S \u2a1f T",
                 {"Warning R_FRCNONE -", "T_INCOMPAT x One A / Other B"}, "\u2119 [x : B]"},
        calccase{"composition keeps a twice-primed name", schema("S", "x'' : A; y' : B") + schema("T", "y : B"),
                 "S \u2a1f T", {"Warning R_FRCNEXTNEXT x\u2032\u2032"}, "\u2119 [x\u2032\u2032 : A]"},
        calccase{"composition keeps an unmatched primed name", schema("S", "x' : A; z' : A") + schema("T", "x : A"),
                 "S \u2a1f T", {"Warning R_FRCUNDEC z\u2032"}, "\u2119 [z\u2032 : A]"},
        // Piping.
        calccase{"piping matches an output with an input", schema("S", "a : A; y! : B") + schema("T", "y? : B; b : B"),
                 "S \u2a20 T", {}, "\u2119 [a : A; b : B]"},
        calccase{"piping keeps an unmatched input", schema("S", "a : A") + schema("T", "z? : A"), "S \u2a20 T",
                 {"Warning R_PIPEINUNDEC z?", "Warning R_PIPENONE -"}, "\u2119 [a : A; z? : A]"},
        calccase{"piping keeps a twice-output name", schema("S", "y!! : A; w! : A") + schema("T", "w? : A"), "S \u2a20 T",
                 {"Warning R_PIPEOUTOUT y!!"}, "\u2119 [y!! : A]"},
        calccase{"piping outputs of two types", schema("S", "y! : A") + schema("T", "y? : B"), "S \u2a20 T",
                 {"T_PIPEDIFF y! Output component A / Input component B"}, "\u2119 []"},
        // Projection.
        calccase{"projection sharing nothing", schema("S", "a : A") + schema("T", "b : B"), "S \u2a21 T",
                 {"Warning R_PROJNONE -"}, "\u2119 [b : B]"},
        calccase{"projection removing nothing", schema("S", "a : A") + schema("T", "a : A; b : B"), "S \u2a21 T",
                 {"Warning R_PROJALL -"}, "\u2119 [a : A; b : B]"},
        calccase{"projection of namesakes of two types", schema("S", "x : A") + T, "S \u2a21 T",
                 {"T_PROJDIFF x Projected A / Original B", "Warning R_PROJALL -", "T_INCOMPAT x One A / Other B"},
                 "\u2119 [x : B]"},
        // Pre- and postcondition, by the first decoration.
        calccase{"precondition hiding nothing", schema("S", "a : A; b? : B"), "pre S", {"Warning R_PRENONE -"},
                 "\u2119 [a : A; b? : B]"},
        calccase{"precondition keeping nothing", schema("S", "a' : A; b! : B"), "pre S", {"Warning R_PREALL -"},
                 "\u2119 []"},
        calccase{"precondition by the first decoration", schema("S", "a : A; a'? : A; b!' : B; c?! : B"), "pre S", {},
                 "\u2119 [a : A; c?! : B]"},
        calccase{"postcondition dropping nothing", schema("S", "a : A"), "post S", {"Warning R_POSTNONE -"}, "\u2119 [a : A]"},
        calccase{"postcondition keeping nothing", schema("S", "a' : A"), "post S", {"Warning R_POSTALL -"}, "\u2119 []"},
        // Quantification.
        calccase{"quantifying a component of another type", S, "\u2200 x : B \u2981 S", {"T_QUANTDIFF - One B / Other A"}, "\u2119 [y : B]"},
        calccase{"quantifying a component", S, "\u2203 y : B \u2981 S", {}, "\u2119 [x : A]"},
        calccase{"quantifying over a schema", S + schema("T", "x : A; z : B"), "\u2203 S \u2981 T", {}, "\u2119 [z : B]"},
        calccase{"operators nested", S + schema("T", "x : A; z : B"), "(pre (\u0394S \u2227 T)) \u29f9 (x)", {},
                 "\u2119 [y : B; z : B]"},
        // Renaming.
        calccase{"renaming an unknown name", S, "S[z/q]", {"R_RENMUNDEC q"}, "\u2119 [x : A; y : B]"},
        calccase{"renaming a name twice", S, "S[z/x, w/x]", {"R_RENMMULTI x"}, "\u2119 [w : A; y : B; z : A]"},
        calccase{"renaming onto a component of the same type", schema("S", "x : A; y : A"), "S[y/x]", {}, "\u2119 [y : A]"},
        calccase{"renaming onto a component of another type", S, "S[y/x]", {"T_INCOMPAT y One A / Other B"}, "\u2119 [y : A]"},
        calccase{"renaming", S, "S[z/x]", {}, "\u2119 [y : B; z : A]"},
        // The connectives, decoration and override.
        calccase{"conjuncts declaring a name with two types", schema("S", "x : A") + T, "S \u2227 T", {"T_INCOMPAT x One A / Other B"},
                 "\u2119 [x : B]"},
        calccase{"conjunction", S + schema("T", "x : A; z : B"), "S \u2227 T", {}, "\u2119 [x : A; y : B; z : B]"},
        calccase{"decoration", S, "S '", {}, "\u2119 [x\u2032 : A; y\u2032 : B]"},
        calccase{"undecoration", schema("S", "x' : A; y : B; z'' : A"), "undecor ' S", {},
                 "\u2119 [x : A; z\u2032 : A]"},
        calccase{"override of namesakes of two types", schema("S", "x : A") + schema("T", "x : B; x' : B"), "S \ue01e T",
                 {"T_INCOMPAT x One A / Other B"}, "\u2119 [x : B; x\u2032 : B]"},
        calccase{"override reports a right operand without after-state", S + schema("T", "y : B"), "S \ue01e T",
                 {"Warning R_PRENONE -"}, "\u2119 [x : A; y : B]"},
        calccase{"override: the right operand wins", S + schema("T", "y : B; z' : A"), "S \ue01e T", {},
                 "\u2119 [x : A; y : B; z\u2032 : A]"}),
    [](const ::testing::TestParamInfo<calccase> &info) {
        // Every character that is not a letter or digit becomes '_', so "override: the right
        // operand wins" becomes "override__the_right_operand_wins".
        std::string n = info.param.what;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Each operator is used twice, in R and in Q, yet -ws must give exactly one R_NONSTANDARD warning
// naming its feature, and a run without -ws gives none.
TEST(SchemaCalculus, NonStandardOperatorsReportedOncePerRunWithWsOnly) {
    struct row {
        const char *expression, *feature;
    } rows[] = {
        {"S \ue01e S", "zov expressions"},
        {"S \u22bb S", "zxor expressions"},
        {"post S", "zpost expressions"},
        {"undecor ' S", "undecor expressions"},
    };
    for (const row &r : rows) {
        // One schema S over A is enough here; R and Q both repeat the same expression.
        std::string text = prelude() + header + schema("S", "x : A") + zed({std::string("R == ") + r.expression}) +
                           zed({std::string("Q == ") + r.expression});
        lines nonstandard;
        for (const std::string &k : reportsof(zcheck(text, {"-ws"})))
            if (k.find("R_NONSTANDARD") != std::string::npos) nonstandard.push_back(k);
        EXPECT_EQ(nonstandard, lines{std::string("Warning R_NONSTANDARD ") + r.feature + " -"}) << r.expression;
        for (const std::string &k : reportsof(zcheck(text)))
            EXPECT_EQ(k.find("R_NONSTANDARD"), std::string::npos) << r.expression;
    }
}

}  // namespace
