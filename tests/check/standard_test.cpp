// Documents in the troff mark-up that a user checks with tarno -v, each
// written as standard Z and checked after the standard toolkit: the
// verdict (the exit status) and the first report as the user reads it.
// A valid document is clean; a flawed one gets its report.
#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "files.h"

namespace {

struct document {
    const char *name;
    std::string body;   // after the section header
    int status;         // 0 clean, 1 flawed
    std::string first;  // the first report from its message line on ("" when clean)
};

// tarno -v on the document doc.z, which imports the standard toolkit.
testsupport::Outcome check(const std::string &body) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/doc.z", ".ZH\nsection doc parents standard_toolkit\n.ZE\n" + body);
    std::string root = testsupport::bindir();
    root.resize(root.size() - std::string("/orv/bin").size());
    return testsupport::runprogram({testsupport::bindir() + "/tarno", "-v", dir + "/doc.z"}, "",
                                   {"TARNO=" + root, "TARNOPATH=" + dir + ":" + testsupport::libdir(),
                                    "MARKUP=groff", "TMP=" + dir});
}

const std::string S = ".ZS S\nx : nat\n.ZE\n";

const document documents[] = {
    // Renaming onto a component of the same type merges the two; of
    // another type, the clash is reported with both types.
    {"renaming merges", ".ZS S\nx, y : nat\n.ZE\n.ZH\nT == S[x/y]\n.ZE\n.ZH\nvdash? T = [x : nat]\n.ZE\n", 0, ""},
    {"renaming clashes", ".ZS S\nx : nat\ny : power nat\n.ZE\n.ZH\nT == S[x/y]\n.ZE\n", 1,
     "\tTwo declarations of the same name differ in type.: x\n\tOne's type:\n\tpower arithmos\n"
     "\tOther's type:\n\tarithmos\n"},
    // The characteristic tuple of S′ is θ S′, a binding of S's own names;
    // that of no declaration is the empty binding.
    {"comprehension of S'", S + ".ZS\na : power S\n.ZM\na = { S ' | true }\n.ZE\n", 0, ""},
    {"lambda over S'", S + ".ZH\nf == (\\(*l S ' @ 0)\n.ZE\n.ZH\nvdash? f = (\\(*l S @ 0)\n.ZE\n", 0, ""},
    {"comprehension of nothing", ".ZH\nE == { | true }\n.ZE\n.ZH\nT == [ | true ]\n.ZE\n.ZH\nvdash? E = T\n.ZE\n", 0,
     ""},
    // Delta of a generic schema defined by abbreviation, as of a box.
    {"delta of an abbreviation",
     ".ZH\nSt[X] == [s : seq X]\n.ZE\n.ZS Op[X]\nDELTASt[X]\n.ZM\ns' = s\n.ZE\n.ZS Box[X]\ns : seq X\n.ZE\n"
     ".ZS BoxOp[X]\nDELTABox[X]\n.ZM\ns' = s\n.ZE\n",
     0, ""},
    // A repeated formal parameter; a section read twice.
    {"repeated formal", ".ZH\nA[Y, Y] == Y\n.ZE\n", 1, "\tThis generic parameter is declared twice.: Y\n"},
    {"section twice", ".ZH\n[P]\n.ZE\n.ZH\nsection doc parents standard_toolkit\n.ZE\n.ZH\n[Q]\n.ZE\n", 1,
     "\tA section of this name has been read already.: doc\n"},
    // The count of generic actuals: the reference, both counts and the
    // expression.
    {"actuals counted", ".ZS\ns : power nat\n.ZM\ns = \\(es[nat, nat]\n.ZE\n", 1,
     "\tThis reference has 2 generic actuals for 1 generic parameters.: \\(es\n"
     "\tReference's type:\n"
     "\tpower X\n\tIn expression:\n\t\\(es[nat, nat]\n"},
    // A let in a predicate scopes over the relation it begins.
    {"let predicate", ".ZS\nz : nat\n.ZM\n(let m == 3 @ z = m)\nlet n == 4 @ z < n < 5\n.ZE\n", 0, ""},
};

}  // namespace

TEST(StandardDocuments, CheckAsZUsersExpect) {
    for (const document &d : documents) {
        SCOPED_TRACE(d.name);
        testsupport::Outcome o = check(d.body);
        EXPECT_EQ(o.exitstatus, d.status) << o.out << o.err;
        if (d.first.empty()) {
            EXPECT_EQ(o.out, "");
            continue;
        }
        // The heading ends with a colon; the message follows on the next line.
        size_t at = o.out.find(":\n\t");
        EXPECT_EQ(at == std::string::npos ? o.out : o.out.substr(at + 2, d.first.size()), d.first) << o.out;
    }
}
