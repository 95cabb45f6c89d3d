// Program text typeset by zpage through GNU troff, with the installation's
// wrapper, macro set and maps and every warning on: a refinement step whose
// statements hold a specification statement sets the statement's slot
// number at the right-aligned tab stop on the statement's last line, and
// troff says nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "child.h"
#include "files.h"

namespace {

const std::string LS = "\u2028", PS = "\u2029";

// The prelude with ℙ an operator, then the section of the paragraphs.
std::string document(const std::string &paragraphs) {
    return "\ue002\"/lib/prelude.z\" 0" + LS + "\u2500section prelude" + PS + "\ue007\u2119 PRE" + LS +
           "\u2500generic (\u2119 _)" + PS + "\u2500[ \U0001d538 ]" + PS + "\u2577\u2115 : \u2119 \U0001d538" + PS +
           "\ue002\"spec.z\" 0" + LS + "\u2500section spec parents prelude" + PS + paragraphs;
}

// One text of the typeset output: where it starts.
struct placed {
    long v, h;
};

// The places of the texts t<text> of a typeset file, following the
// absolute (V, H) and relative (v, h) motions.
std::vector<std::pair<std::string, placed>> texts(const std::string &dit) {
    std::vector<std::pair<std::string, placed>> out;
    std::istringstream in(dit);
    std::string line;
    long v = 0, h = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        char c = line[0];
        if (c == 'V') v = std::stol(line.substr(1));
        else if (c == 'H') h = std::stol(line.substr(1));
        else if (c == 'v') v += std::stol(line.substr(1));
        else if (c == 'h') h += std::stol(line.substr(1));
        else if (c == 't') out.push_back({line.substr(1), {v, h}});
    }
    return out;
}

// The numbers troff gives for the requests, one a line, with the macro set.
std::vector<long> asktroff(const std::string &requests) {
    testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/troff", "-ww", "-mrproof"}, requests);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    std::istringstream in(o.err);
    std::vector<long> numbers;
    for (long n; in >> n;) numbers.push_back(n);
    return numbers;
}

TEST(ProgramPages, TheSlotNumberStandsAtTheTabStopOfTheStatementsLastLine) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    // The installation's troff with every warning on.
    std::string troff = dir + "/troff";
    testsupport::writefile(troff, "#!/bin/sh\nexec '" + testsupport::bindir() + "/troff' -ww -i -mrproof\n");
    ASSERT_EQ(chmod(troff.c_str(), 0755), 0);
    std::string conjuncts = "X' = X";
    for (int i = 0; i < 24; i++) conjuncts += " \u2227 X' = X";
    std::string text = document("\ue01b PROCEDURE P IS X : INTEGER; BEGIN \u0394{2}{X}{}{X' = X} END P;" + PS +
                                "\ue01a 2 X := 1; \u0394{3}{X}{X = 1}{" + conjuncts + "}" + PS);
    testsupport::Outcome o = testsupport::runprogram({ZPAGE, "-T", troff, "-o", dir + "/out.dit", "spec"}, text,
                                                     {"TARNOPATH=" + dir, "MARKUP=groff"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    // What troff says comes on zpage's standard error.
    EXPECT_EQ(o.err, "");
    std::vector<std::pair<std::string, placed>> t = texts(testsupport::readfile(dir + "/out.dit"));
    // The last text of the statement is its closing bracket; the number
    // follows on the same line, ending where the tab stop stands: the
    // paragraph's indentation and its line length from the page offset.
    std::vector<long> n = asktroff(".ps 10\n.ft R\n.tm \\n(.o\n.tm \\n(ZO\n.tm \\n(ZL\n.nr w \\w'(3)'\n.tm \\nw\n");
    ASSERT_EQ(n.size(), 4u);
    size_t found = 0;
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i].first != "(3)") continue;
        found++;
        EXPECT_EQ(t[i - 1].first, "]");
        EXPECT_EQ(t[i].second.v, t[i - 1].second.v);
        EXPECT_GT(t[i].second.h, t[i - 1].second.h);
        EXPECT_EQ(t[i].second.h + n[3], n[0] + n[1] + n[2]);
    }
    EXPECT_EQ(found, 1u);
}

}  // namespace
