// Unicode Z text and zcheck runs for the checker's tests.
#include "checktest.h"

#include <sstream>

#include "child.h"
#include "encodings.h"
#include "files.h"

namespace checktest {

namespace {

const std::string LS = "\u2028", PS = "\u2029";

std::string box(const std::string &opener, std::initializer_list<std::string> lines) {
    std::string out = opener;
    bool first = true;
    for (const std::string &l : lines) {
        if (!first) out += LS;
        out += l;
        first = false;
    }
    return out + PS;
}

}  // namespace

std::string zed(std::initializer_list<std::string> lines) { return box("\u2500", lines); }
std::string ax(std::initializer_list<std::string> lines) { return box("\u2577", lines); }

std::string informal(const std::string &text) { return text + PS; }
// The path is quoted and followed by a space and the position, so file("/s/spec.z") gives U+E002
// "/s/spec.z" 0 and then LS.
std::string file(const std::string &path, int pos) { return "\ue002\"" + path + "\" " + std::to_string(pos) + LS; }
std::string line(int n) { return "\ue006" + std::to_string(n) + LS; }
// The directive's single character goes through the same encoding as the rest of the text before
// its text and the LS.
std::string directive(char32_t c, const std::string &text) { return testsupport::encode(std::u32string(1, c), nullptr) + text + LS; }

std::string prelude() {
    return file("/lib/prelude.z") + zed({"section prelude"}) + zed({"[ \U0001d538 ]"}) +
           ax({"\u2115 : \u2119 \U0001d538"});
}

checked zcheck(const std::string &text, const std::vector<std::string> &options, const std::string &name,
               const std::vector<std::string> &env) {
    std::string dir = testsupport::scratchdir();
    // The empty file lets zcheck find the document name on TARNOPATH, which is set to the scratch
    // directory below; the text itself comes on standard input.
    testsupport::writefile(dir + "/" + name + ".z", "");
    // The caller's options go between -M and the document name, which is always last.
    std::vector<std::string> argv = {ZCHECK, "-M", TARNO_TEST_MESSAGES};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(name);
    std::vector<std::string> environment = {"TARNOPATH=" + dir, "MARKUP=groff"};
    environment.insert(environment.end(), env.begin(), env.end());
    testsupport::Outcome o = testsupport::runprogram(argv, text, environment);
    checked c{o.exitstatus, {}, o.err};
    std::istringstream in(o.out);
    for (std::string l; std::getline(in, l);) c.lines.push_back(l);
    return c;
}

std::vector<std::string> fields(const std::string &line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    // Because getline stops at end of input, a line ending in a tab gives no empty last field.
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    return out;
}

std::vector<std::string> reports(const checked &c) {
    std::vector<std::string> out;
    for (const std::string &l : c.lines) {
        std::vector<std::string> f = fields(l);
        // Lines of other kinds and short reportdef lines are skipped; fields 1, 4 and 5 are joined
        // by single spaces.
        if (f.size() >= 6 && f[0] == "reportdef") out.push_back(f[1] + " " + f[4] + " " + f[5]);
    }
    return out;
}

}  // namespace checktest
