// Runs of the installed tarno for the tests.
#include "tarnotest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "checktest.h"
#include "files.h"
#include "tree.h"

namespace tarnotest {

namespace {

using namespace checktest;

// Each section's text as the preprocessor writes it, from its file in dir.
std::string section(const std::string &dir, const std::string &name) {
    // Each section's text starts with file() for its path and line(1); only the paragraphs after
    // them depend on the name.
    std::string f = file(dir + "/" + name + ".z") + line(1);
    // The prelude gives two directives, two generic operator templates, a given set and one
    // axiomatic variable, all checked clean by tarno.
    if (name == "prelude")
        return f + zed({"section prelude"}) + directive(U'\ue007', "\u2119 PRE") + directive(U'\ue007', "\u00d7 I") +
               zed({"generic (\u2119 _)"}) + zed({"generic 8 rightassoc (_ \u00d7 _)"}) + zed({"[ \U0001d538 ]"}) +
               ax({"\u2115 : \u2119 \U0001d538"});
    if (name == "lib") return f + zed({"section lib"}) + zed({"[ THING ]"}) + ax({"first : \u2119 THING"});
    if (name == "doc") return f + zed({"section doc parents lib"}) + informal("Some informal text.") + ax({"second : THING"});
    // Any name other than prelude, lib or doc gets the bad section, whose third is typed by
    // NOTHING, a set no section declares.
    return f + zed({"section bad parents lib"}) + ax({"third : NOTHING"}) + ax({"fourth : \u2119 THING", "|", "fourth = first"});
}

}  // namespace

std::string documents() {
    std::string dir = testsupport::scratchdir();
    for (const char *name : {"prelude", "lib", "doc", "bad"}) testsupport::writefile(dir + "/" + name + ".z", "");
    return dir;
}

std::string gather(const std::string &dir, const std::string &name, const std::vector<std::string> &loaded) {
    // Ancestors come first: for name "doc" with loaded {"prelude"}, the result is lib's text
    // followed by doc's.
    std::vector<std::string> order = {"prelude", "lib", name};
    std::string text;
    for (const std::string &s : order)
        if (std::find(loaded.begin(), loaded.end(), s) == loaded.end()) text += section(dir, s);
    return text;
}

testsupport::Outcome tarno(const std::vector<std::string> &args, const std::string &input, const std::string &dir,
                           const std::vector<std::string> &env, bool withlib) {
    // tarno runs the preprocessor itself: in the tests' tree it is a stand-in
    // that writes the text given.
    static const windowtest::tree t = [] {
        // Built once, on the first call, and shared by every later call; its zgather becomes a
        // script that prints the file named by TARNO_TEST_GATHERED.
        windowtest::tree made = windowtest::maketree();
        windowtest::script(made, "zgather", "exec cat \"$TARNO_TEST_GATHERED\"\n");
        return made;
    }();
    std::string gathered = dir + "/gathered.utf8";
    testsupport::writefile(gathered, input);
    std::vector<std::string> argv = {t.root + "/orv/bin/tarno"};
    argv.insert(argv.end(), args.begin(), args.end());
    // With withlib set, dir is searched before the installation's library, as dir + ":" +
    // libdir().
    std::string path = dir + (withlib ? ":" + testsupport::libdir() : "");
    std::vector<std::string> environment = {"TARNO=" + t.root, "TARNOPATH=" + path, "MARKUP=groff", "TMP=" + dir,
                                            "TARNO_TEST_GATHERED=" + gathered};
    // The caller's entries are added after the defaults.
    environment.insert(environment.end(), env.begin(), env.end());
    return testsupport::runprogram(argv, "", environment);
}

std::string gathered(const std::string &dir, const std::string &name, const std::vector<std::string> &loaded) {
    std::vector<std::string> argv = {testsupport::bindir() + "/zgather"};
    argv.insert(argv.end(), loaded.begin(), loaded.end());
    argv.push_back(name);
    // The real preprocessor, with the loaded names before the section's name and only dir on the
    // search path; a nonzero exit fails the test, but the output is still returned.
    testsupport::Outcome g = testsupport::runprogram(argv, "", {"TARNOPATH=" + dir, "MARKUP=groff"});
    EXPECT_EQ(g.exitstatus, 0) << g.err;
    return g.out;
}

}  // namespace tarnotest
