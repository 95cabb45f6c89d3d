// The document of the phrase and tactic tests, read in a child through
// the checker's driver, with a mark-up stand-in in an installation root
// of its own.
#include "phrasefixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "checktest.h"
#include "child.h"
#include "files.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;
using namespace checktest;

namespace phrasetest {

namespace {

// The line and paragraph separators of the document's text. PS ends each box that is written out
// directly here.
const std::string LS = "\u2028", PS = "\u2029";

std::string document() {
    // The paragraph with "nowhere" gives the R_UNDEFREF at which inspec stops. The paragraph after
    // it, t ⊆ s, is the one the final cknextdef must read without a report.
    return prelude() + file("/s/spec.z") + zed({"section spec"}) + directive(U'\ue007', "\u2286 IP") +
           zed({"relation (_ \u2286 _)"}) + "\u2577\u2550 [X] _ \u2286 _ : \u2119 ((\u2119 X) \u00d7 (\u2119 X))" + PS +
           "\u2577\u2550 [X] \u2205 : \u2119 X" + PS + zed({"[ A ]"}) + ax({"x : \u2115; s : \u2119 A"}) +
           ax({"k : \u2115", "|", "k = nowhere"}) + ax({"t : \u2119 A", "|", "t \u2286 s"});
}

// The test copy of the scope messages with some texts replaced.
std::string scopefile(const std::string &dir, const std::string &replaced) {
    std::string base = std::string(TARNO_TEST_MESSAGES) + "/scope";
    // With no replacements the test copy is used as it stands and nothing is written.
    if (replaced.empty()) return base;
    std::istringstream in(testsupport::readfile(base)), repl(replaced);
    std::string out, l;
    std::vector<std::string> lines;
    while (std::getline(repl, l)) lines.push_back(l);
    while (std::getline(in, l)) {
        // The key is taken with its tab, so a replacement "KEY\tTEXT" matches only the line of
        // exactly that key. When several replacements match, the last one wins.
        std::string key = l.substr(0, l.find('\t') + 1);
        for (const std::string &r : lines)
            if (r.compare(0, key.size(), key) == 0) l = r;
        out += l + "\n";
    }
    // The copy is written into the caller's scratch directory, so each run reads its own file.
    testsupport::writefile(dir + "/scope", out);
    return dir + "/scope";
}

}  // namespace

std::string markuproot(const std::string &dir) {
    std::string root = dir + "/root";
    std::filesystem::create_directories(root + "/orv/bin");
    // Only bin is the run's own. lib is a link to the build's library directory, so the message
    // files and sections are shared with it.
    std::filesystem::create_directory_symlink(testsupport::libdir(), root + "/orv/lib");
    testsupport::writefile(root + "/orv/bin/markup", "#!/bin/sh\nexec cat \"$3\"\n");
    // owner_all includes execute permission, without which the mark-up script could not be run.
    std::filesystem::permissions(root + "/orv/bin/markup", std::filesystem::perms::owner_all);
    return root;
}

void startspec(const std::string &dir, const std::string &root, const std::string &scope) {
    // The message tables keep only the c_str pointers, so these strings are static and outlive the
    // call.
    static std::string type;
    static std::string scopepath;
    type = std::string(TARNO_TEST_MESSAGES) + "/type";
    scopepath = scope;
    setenv("TARNOPATH", dir.c_str(), 1);
    setenv("TARNO", root.c_str(), 1);
    setenv("TMP", dir.c_str(), 1);
    scopemesstable.filename = scopepath.c_str();
    typemesstable.filename = type.c_str();
    globalroots(INIT);
    // Any result other than 1 ends the child at once with status 3, which the parent sees as a
    // failed exit status.
    if (performspec("spec") != 1) _exit(3);
}

void inspec(const std::function<void(session &)> &fn, const std::string &scopetexts) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    std::string root = markuproot(dir);
    std::string scope = scopefile(dir, scopetexts);
    testsupport::Outcome o = testsupport::inchild(
        [&] {
            startspec(dir, root, scope);
            std::string stop = outcome(cknextdef());
            // Taking the text from "R_" onward also accepts "Warning R_UNDEFREF", the outcome when
            // scopetexts makes that key a warning.
            EXPECT_EQ(stop.substr(stop.find("R_")), "R_UNDEFREF");
            session s{dir, finddoc(reinterpret_cast<const zchartype *>(U"spec")), bottom};
            s.env = doc_env(s.doc);
            fn(s);
            // The section's templates are in force again.
            nattype subset = wordtok(findword(reinterpret_cast<const zchartype *>(U"\u2286")), ZEDLEX);
            EXPECT_NE(subset, static_cast<nattype>(NAME));
            EXPECT_NE(subset, 0u);
            // The rest of the document reads as if no phrase had been checked.
            EXPECT_EQ(outcome(cknextdef()), "enddef");
            // _exit skips stdio's flushing, so output is flushed first. The exit status then
            // carries any failed expectation to the parent.
            fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        document());
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

std::string outcome(celltype def) {
    if (def == bottom) return "bottom";
    switch (kindof(doordefval(def))) {
    case con::reportdef: return symtext(reportdef_what(def));
    case con::tcdef:
        return std::string(symtext(tcdef_what(def))) + (tcdef_quiet(def) == TRUEBOOLE ? " quiet" : "");
    case con::yydef: return std::string("syntax ") + symtext(yydef_what(def));
    // Any other paragraph is named by its kind, for example "axidef", "jumpdef" or "enddef".
    default: return hp_constext(kindof(doordefval(def)));
    }
}

celltype global(const char32_t *name) {
    celltype doc = finddoc(reinterpret_cast<const zchartype *>(U"spec"));
    // The name is looked up with no decorations (nil) in the environment of section spec.
    return decinenv(mklitname(findword(reinterpret_cast<const zchartype *>(name)), nil), doc_env(doc));
}

celltype globaltype(const char32_t *name) { return decstype(global(name)); }

std::string writephrase(const session &s, const std::string &name, const std::string &text) {
    std::string path = s.dir + "/" + name;
    testsupport::writefile(path, text);
    return path;
}

}  // namespace phrasetest
