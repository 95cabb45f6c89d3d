// Unicode Z text for the checker's tests, written as the preprocessor
// writes it (paragraphs ended by U+2029, lines by U+2028, directives by
// their characters), and runs of the test program zcheck on such text
// with the test copies of the report messages, whose texts are the keys.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace checktest {

// A paragraph of a zed box (a section header, given sets, a template
// paragraph) and an axiomatic box of the lines.
std::string zed(std::initializer_list<std::string> lines);
std::string ax(std::initializer_list<std::string> lines);
// Informal text.
std::string informal(const std::string &text);
// The file and line directives.
std::string file(const std::string &path, int pos = 0);
std::string line(int n);
// A directive by its character (U+E001 abbrev ... U+E00B tame) and its text.
std::string directive(char32_t c, const std::string &text);
// A section prelude of the given set 𝔸 and ℕ : ℙ 𝔸, from the file
// "/lib/prelude.z".
std::string prelude();

struct checked {
    int status;                      // zcheck's exit status
    std::vector<std::string> lines;  // its lines, the end paragraph's last
    std::string err;
};
// zcheck on the text for the document name (an empty name.z is made in a
// scratch directory on the search path), with the options and the extra
// environment entries given.
checked zcheck(const std::string &text, const std::vector<std::string> &options = {},
               const std::string &name = "spec", const std::vector<std::string> &env = {});
// The tab-separated fields of a line.
std::vector<std::string> fields(const std::string &line);
// The lines that are scope reports, each as "section what who".
std::vector<std::string> reports(const checked &c);

}  // namespace checktest
