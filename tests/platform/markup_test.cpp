// The mark-up command: the converter of the mark-up in force, run on one
// file with the keys of a mark-up file, every argument arriving whole; the
// encoding named by MARKUPENCODING; and a message naming what failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child.h"
#include "files.h"

using testsupport::Outcome;

namespace {

Outcome markup(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    std::vector<std::string> argv = {testsupport::bindir() + "/markup"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runprogram(argv, "", env);
}

struct conversion {
    const char *name;
    const char *markup;    // MARKUP
    const char *language;  // -z or -t
    const char *mud;       // the mark-up file's keys
    const char *phrase;
    const char *output;
};

// A section named "&&" and a folder with a blank in its name: the mark-up
// file and the phrase arrive as single arguments, or the key is not found.
TEST(Markup, ConvertsWithTheKeysOfTheMarkupFile) {
    const conversion cases[] = {
        {"troff Z", "groff", "-z", ".Zo foo U+2115\n.To foo U+2200\n", "foo x\n", "\u2115 x"},
        {"troff tactics", "groff", "-t", ".Zo foo U+2115\n.To foo U+2200\n", "foo x\n", "\u2200 x"},
        {"LaTeX Z", "latex", "-z", "%%Zchar \\foo U+2115\n%%Tchar \\foo U+2200\n", "\\foo x\n", "\u2115x"},
        {"LaTeX tactics", "latex", "-t", "%%Zchar \\foo U+2115\n%%Tchar \\foo U+2200\n", "\\foo x\n", "\u2200x"},
    };
    std::string dir = testsupport::scratchdir() + "/a folder";
    ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
    for (const conversion &c : cases) {
        SCOPED_TRACE(c.name);
        std::string mud = dir + "/spec.&&.mud", phrase = dir + "/the phrase";
        testsupport::writefile(mud, c.mud);
        testsupport::writefile(phrase, c.phrase);
        Outcome o = markup({c.language, mud, phrase}, {std::string("MARKUP=") + c.markup, "MARKUPENCODING"});
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_NE(o.out.find(c.output), std::string::npos) << o.out;
    }
}

TEST(Markup, PutsTheSessionEncodingFirst) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/s.s.mud", ".Zo foo U+2115\n");
    testsupport::writefile(dir + "/p", "foo\n");
    Outcome o = markup({"-z", dir + "/s.s.mud", dir + "/p"}, {"MARKUP=groff", "MARKUPENCODING=-UCS4"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, 4), std::string("\0\0\x21\x15", 4));
}

struct failure {
    const char *name;
    std::vector<std::string> args;   // "@" stands for the scratch folder
    std::vector<std::string> env;
    const char *message;
};

TEST(Markup, FailuresNameWhatFailed) {
    const failure cases[] = {
        {"missing mud file", {"-z", "@/none.s.mud", "@/p"}, {}, "markup: cannot read mark-up file @/none.s.mud\n"},
        {"missing input", {"-z", "@/s.s.mud", "@/none"}, {}, "markup: cannot read @/none\n"},
        {"usage", {"-x", "@/s.s.mud", "@/p"}, {}, "markup: usage: markup -t|-z file.mud file\n"},
        {"bad encoding", {"-z", "@/s.s.mud", "@/p"}, {"MARKUPENCODING=-EBCDIC"}, "-EBCDIC"},
        {"failing converter", {"-z", "@/bad.s.mud", "@/p"}, {}, "markup: roffmark failed (exit status 1)\n"},
    };
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/s.s.mud", ".Zo foo U+2115\n");
    testsupport::writefile(dir + "/bad.s.mud", "not a directive\n");
    testsupport::writefile(dir + "/p", "foo\n");
    auto at = [&](std::string s) {
        for (size_t i; (i = s.find('@')) != std::string::npos;) s.replace(i, 1, dir);
        return s;
    };
    for (const failure &f : cases) {
        SCOPED_TRACE(f.name);
        std::vector<std::string> args, env = {"MARKUP=groff"};
        for (const std::string &a : f.args) args.push_back(at(a));
        env.insert(env.end(), f.env.begin(), f.env.end());
        Outcome o = markup(args, env);
        EXPECT_EQ(o.exitstatus, 1);
        EXPECT_NE(o.err.find(at(f.message)), std::string::npos) << o.err;
    }
}

}  // namespace
