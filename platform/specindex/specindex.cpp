// specindex: the index builder.  It reads index lines on its standard input,
//
//   NAME \fIK\fP`PAGE
//
// (the name as troff text, a blank, the kind letter in italics: v, t, c, g
// or k, a backquote and the page number in decimal), and writes the index
// as troff input on its standard output: one line per name and kind, sorted
// by name (byte by byte) and then by kind, with the pages on which the name
// was declared in increasing order, each once.  A line of another form is
// skipped with a message naming it.  Nothing is written for an input
// without entries.
//
// The list is typeset in an environment of its own, so that the document
// around it keeps its fill mode, tabs, font and size; each line starts with
// "\&", so that no name becomes a request.
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr const char kinds[] = "vtcgk";

// The parts of one index line; false when it has another form.
bool entry(const std::string &line, std::string &name, char &kind, long &page) {
    const std::string italic = " \\fI", roman = "\\fP`";
    size_t tick = line.rfind(roman);
    if (tick == std::string::npos || tick < italic.size() + 1) return false;
    size_t digits = tick + roman.size();
    if (digits == line.size() || line.size() - digits > 9) return false;
    page = 0;
    for (size_t i = digits; i < line.size(); i++) {
        if (line[i] < '0' || line[i] > '9') return false;
        page = page * 10 + (line[i] - '0');
    }
    size_t open = tick - 1 - italic.size();
    if (line.compare(open, italic.size(), italic) != 0 || open == 0) return false;
    kind = line[tick - 1];
    if (kind == '\0' || std::string(kinds).find(kind) == std::string::npos) return false;
    name = line.substr(0, open);
    return true;
}

}  // namespace

int main() {
    std::map<std::pair<std::string, char>, std::set<long>> index;
    std::string line, name;
    char kind = 0;
    long page = 0, number = 0;
    while (std::getline(std::cin, line)) {
        number++;
        if (entry(line, name, kind, page)) index[{name, kind}].insert(page);
        else fprintf(stderr, "specindex: line %ld: not an index entry, skipped\n", number);
    }
    if (index.empty()) return 0;
    std::string out = ".ev specindex\n.nf\n.ta 4.5i\n.sp\n.ce 1\n\\fBIndex\\fP\n.sp 0.5v\n";
    for (const auto &[key, pages] : index) {
        out += "\\&" + key.first + " \\fI" + key.second + "\\fP\t";
        const char *sep = "";
        for (long p : pages) {
            out += sep + std::to_string(p);
            sep = ", ";
        }
        out += "\n";
    }
    out += ".sp\n.ev\n";
    fwrite(out.data(), 1, out.size(), stdout);
    return fflush(stdout) == 0 ? 0 : 1;
}
