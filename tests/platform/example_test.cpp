// The bundled example through the preprocessor in both mark-ups: the
// toolkit's sections found in the installation, in import order, before
// the example, converted and read by optable, which lists the same operator
// lines for either mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child.h"
#include "files.h"

using testsupport::Outcome;

namespace {

// The operator lines of optable's output, in order.
std::vector<std::string> operatorlines(const std::string &out) {
    std::vector<std::string> lines;
    for (size_t at = 0; (at = out.find("\uE007", at)) != std::string::npos;) {
        size_t end = out.find("\u2028", at);
        lines.push_back(out.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::vector<std::string> headers(const std::string &out) {
    std::vector<std::string> names;
    for (size_t at = 0; (at = out.find("\u2500section ", at)) != std::string::npos;) {
        at += std::string("\u2500section ").size();
        names.push_back(out.substr(at, out.find_first_of(" \xe2", at) - at));
    }
    return names;
}

TEST(ZgatherExample, BothMarkupsGiveTheToolkitAndTheExample) {
    std::string dir = testsupport::scratchdir();
    std::vector<std::string> operators[2];
    const char *const markups[][2] = {{"groff", ".z"}, {"latex", ".tex"}};
    for (int m = 0; m < 2; m++) {
        SCOPED_TRACE(markups[m][0]);
        // A copy, so that the example's mark-up file is written beside it.
        testsupport::writefile(dir + "/birthdaybook" + markups[m][1],
                               testsupport::readfile(testsupport::sourcedir() + "/examples/birthdaybook" +
                                                     markups[m][1]));
        Outcome o = testsupport::runprogram({testsupport::bindir() + "/zgather", "birthdaybook"}, "",
                                            {std::string("MARKUP=") + markups[m][0], "TARNOPATH=" + dir});
        ASSERT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(headers(o.out),
                  (std::vector<std::string>{"prelude", "set_toolkit", "relation_toolkit", "function_toolkit",
                                            "number_toolkit", "sequence_toolkit", "standard_toolkit",
                                            "birthdaybook"}));
        EXPECT_NE(o.out.find("\u0394BirthdayBook"), std::string::npos);
        operators[m] = operatorlines(o.out);
        EXPECT_FALSE(operators[m].empty());
        EXPECT_NE(testsupport::readfile(dir + "/birthdaybook.birthdaybook.mud"), "");
    }
    EXPECT_EQ(operators[0], operators[1]);
}

}  // namespace
