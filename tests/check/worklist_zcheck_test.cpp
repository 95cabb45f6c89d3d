// Constraint generation through the test program zcheck: the -dc trace of
// a paragraph (its sequents in preorder and the count of the constraints
// left), and the reports generation makes at once, with the non-standard
// features reported once per run and only under -ws.
#include <gtest/gtest.h>

#include "checktest.h"

using namespace checktest;

namespace {

using lines = std::vector<std::string>;

const std::string A = "\U0001d538", LS = "\u2028", PS = "\u2029";
const std::string header = file("/s/spec.z") + zed({"section spec"});

// The trace of the last paragraph checked: from its "In lcsequent,
// defsequent" on, without the program's name in front.
lines lasttrace(const std::string &err) {
    lines all;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        std::string l = err.substr(start, end - start);
        size_t in = l.find("In ");
        bool traced = l.find("In lcsequent") != std::string::npos || l.find("In typecheck") != std::string::npos;
        if (in != std::string::npos && traced) {
            if (l.find("In lcsequent, defsequent") != std::string::npos) all.clear();
            all.push_back(l.substr(in));
        }
        start = end + 1;
    }
    return all;
}

TEST(GenerationThroughZcheck, ASchemaOfTwoDeclarationsAndAPredicate) {
    // ┌ S  x : 𝔸; y : 𝔸 | x = y
    std::string schema = "\u250cS x : " + A + "; y : " + A + " | x = y" + PS;
    checked c = zcheck(prelude() + header + schema, {"-dc"});
    EXPECT_EQ(reports(c), lines{}) << c.err;
    const lines expected{
        "In lcsequent, defsequent",    // the box
        "In lcsequent, schsequent",    // its text: S == [...]
        "In lcsequent, declssequent",
        "In lcsequent, decsequent",    // S
        "In lcsequent, termsequent",   // the schema text as an expression
        "In lcsequent, schsequent",
        "In lcsequent, declssequent",
        "In lcsequent, decsequent",    // x : 𝔸
        "In lcsequent, termsequent",
        "In lcsequent, declssequent",
        "In lcsequent, decsequent",    // y : 𝔸
        "In lcsequent, termsequent",
        "In lcsequent, declssequent",
        "In lcsequent, predsequent",   // x = y
        "In lcsequent, termsequent",   // =
        "In lcsequent, termsequent",   // (x, y)
        "In lcsequent, termssequent",
        "In lcsequent, termsequent",
        "In lcsequent, termssequent",
        "In lcsequent, termsequent",
        "In lcsequent, termssequent",
        "In lcsequent, declssequent",  // the end of the box's declarations
        "In lcsequent, predsequent",   // the box's own predicate
        // The schema expression, the compatibility of x and y, the two
        // carriers' references, the relation and its three references.
        "In typecheck, returning 8 unsolved constraints",
    };
    EXPECT_EQ(lasttrace(c.err), expected) << c.err;
}

TEST(GenerationThroughZcheck, NonStandardFeaturesOncePerRunAndOnlyWithWs) {
    // Two conjectures with two consequents each, and two with a hypothesis.
    std::string text = prelude() + header + "\ue01d \u22a2? 1 = 1, 2 = 2" + PS + "\ue01d \u22a2? 1 = 1, 2 = 2" + PS +
                       "\ue01d x : " + A + " \u22a2? x = x" + PS;
    const lines once{"spec Warning R_NONSTANDARD non-conjecture sequents -"};
    EXPECT_EQ(reports(zcheck(text, {"-ws"})), once);
    EXPECT_EQ(reports(zcheck(text, {})), lines{});
    EXPECT_EQ(reports(zcheck(text, {"-Ws"})), lines{});
}

TEST(GenerationThroughZcheck, ReportsMadeAtOnce) {
    struct row {
        const char *what;
        std::string text;
        lines expected;  // the reports of generation, "kind key who"
    } rows[] = {
        // The colon declaration makes the tuple's type a set before the
        // tuple is met: reported at once.
        {"a tuple as a colon carrier", ax({"t : (" + A + ", " + A + ")"}), {"tcdef T_TUPLEEXTN -"}},
        {"three x in one binding", ax({"b == \u2989 x == 1, x == 2, x == 3 \u298a"}),
         {"reportdef R_MULTIBINDS x", "reportdef R_MULTIBINDS x"}},
        {"repeated generic parameters", "\u2577\u2550[X, Y, X, X] f : X" + PS,
         {"reportdef R_MULTIGENS X", "reportdef R_MULTIGENS X"}},
    };
    for (const row &r : rows) {
        checked c = zcheck(prelude() + header + r.text);
        // Unused generic parameters are not generation's to report.
        lines mine;
        for (const std::string &l : c.lines) {
            lines f = fields(l);
            if (f.size() >= 6 && (f[0] == "reportdef" || f[0] == "tcdef") && f[4].find("R_UNUSEDGEN") == std::string::npos)
                mine.push_back(f[0] + " " + f[4] + " " + f[5]);
        }
        EXPECT_EQ(mine, r.expected) << r.what << "\n" << c.err;
    }
}

}  // namespace
