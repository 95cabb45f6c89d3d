// The preprocessor: sections found along TARNOPATH and in orv/lib, in the
// order prelude, parents, children; loaded sections left out but their keys
// still in force; file, line and rootpath directives; the mark-up files; a
// message and exit status 1 for a missing or cyclic parent.  Each case runs
// in both mark-ups, on small sections written in either.
#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <vector>

#include "child.h"
#include "files.h"

using testsupport::Outcome;

namespace {

// A section in one mark-up: its header, a key directive, and paragraphs.
struct markup {
    const char *name;
    const char *markupvar;
    const char *suffix;
    std::string (*header)(const std::string &name, const std::string &parents);
    const char *key;        // defines the word "foo" as U+2115
    const char *schema;     // a schema paragraph using foo, on lines 2 to 5
};

std::string troffheader(const std::string &name, const std::string &parents) {
    return ".ZH\nsection " + name + (parents.empty() ? "" : " parents " + parents) + "\n.ZE\n";
}

std::string latexheader(const std::string &name, const std::string &parents) {
    return "\\begin{zsection}\n  \\SECTION " + name + (parents.empty() ? "" : " \\parents " + parents) +
           "\n\\end{zsection}\n";
}

const markup markups[] = {
    {"troff", "groff", ".z", troffheader, ".Zo foo U+2115\n", "Informal.\n.ZS S\nx : foo\n.ZE\nMore.\n"},
    {"LaTeX", "latex", ".tex", latexheader, "%%Zchar \\foo U+2115\n",
     "Informal.\n\\begin{schema}{S}\nx : \\foo\n\\end{schema}\nMore.\n"},
};

class Zgather : public ::testing::TestWithParam<markup> {
protected:
    void SetUp() override {
        dir = testsupport::scratchdir();
        tmp = dir + "/tmp";
        ASSERT_EQ(system(("mkdir -p " + tmp + " " + dir + "/docs").c_str()), 0);
    }

    // Writes section `name` into the documents' folder.
    void section(const std::string &name, const std::string &parents, const std::string &body = "") {
        testsupport::writefile(file(name), GetParam().header(name, parents) + body);
    }
    std::string file(const std::string &name) { return dir + "/docs/" + name + GetParam().suffix; }

    Outcome gather(const std::vector<std::string> &args) {
        std::vector<std::string> argv = {testsupport::bindir() + "/zgather"};
        argv.insert(argv.end(), args.begin(), args.end());
        return testsupport::runprogram(
            argv, "", {std::string("MARKUP=") + GetParam().markupvar, "TARNOPATH=" + dir + "/docs", "TMP=" + tmp});
    }

    // The names of the section headers of the output, in order.
    static std::vector<std::string> sections(const std::string &out) {
        std::vector<std::string> names;
        const std::string opener = "\u2500section ";
        for (size_t at = 0; (at = out.find(opener, at)) != std::string::npos;) {
            at += opener.size();
            size_t end = out.find_first_of(" \u2028\xe2", at);
            names.push_back(out.substr(at, end - at));
        }
        return names;
    }

    std::vector<std::string> filesin(const std::string &d) {
        std::vector<std::string> names;
        DIR *dp = opendir(d.c_str());
        for (dirent *e; dp != nullptr && (e = readdir(dp)) != nullptr;)
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        if (dp != nullptr) closedir(dp);
        return names;
    }

    std::string dir, tmp;
};

TEST_P(Zgather, PreludeFirstThenParentsBeforeChildren) {
    section("a", "");
    section("b", "a");
    section("c", "b, a", GetParam().schema);
    Outcome o = gather({"c"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(sections(o.out), (std::vector<std::string>{"prelude", "a", "b", "c"}));
    EXPECT_TRUE(filesin(tmp).empty());
}

TEST_P(Zgather, DirectivesNameTheUsersFilesAndLines) {
    section("c", "", GetParam().key + std::string(GetParam().schema));
    Outcome o = gather({"c"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::string path = file("c");
    EXPECT_EQ(o.out.rfind("\uE00A\"" + path + "\"\u2028", 0), 0u) << "rootpath: " << o.out;
    EXPECT_NE(o.out.find("\uE002\"" + path + "\""), std::string::npos) << "file: " << o.out;
    // The schema opens on line 6 of the file (three lines of header, the
    // key, a line of informal text): its line directive names that line.
    size_t schema = o.out.find("S x : \u2115");
    if (schema == std::string::npos) schema = o.out.find("S x:\u2115");
    ASSERT_NE(schema, std::string::npos) << o.out;
    EXPECT_EQ(o.out.rfind("\uE006", schema), o.out.rfind("\uE0066\u2028", schema)) << o.out;
}

TEST_P(Zgather, LoadedSectionsAreLeftOutButKeepTheirKeys) {
    section("a", "", GetParam().key);
    section("c", "a", GetParam().schema);
    Outcome o = gather({"prelude", "a", "c"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(sections(o.out), (std::vector<std::string>{"c"}));
    EXPECT_NE(o.out.find("\u2115"), std::string::npos) << "a's key in c: " << o.out;
    EXPECT_TRUE(filesin(tmp).empty());
}

TEST_P(Zgather, WritesEachSectionsMarkupFile) {
    section("a", "", GetParam().key);
    section("c", "a");
    Outcome o = gather({"c"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::string mud = testsupport::readfile(dir + "/docs/c.c.mud");
    EXPECT_NE(mud.find(GetParam().key), std::string::npos) << mud;
    EXPECT_GT(mud.size(), std::string(GetParam().key).size()) << "the prelude's keys too";
    EXPECT_TRUE(mud.ends_with(GetParam().key)) << "prelude's keys first, then a's";
    EXPECT_TRUE(testsupport::readfile(dir + "/docs/a.a.mud") == mud);
    EXPECT_EQ(filesin(dir + "/docs").size(), 4u) << "no temporary file left beside them";
    // A phrase of c converts with it.
    testsupport::writefile(dir + "/p", GetParam().markupvar[0] == 'l' ? "\\foo\n" : "foo\n");
    Outcome p = testsupport::runprogram({testsupport::bindir() + "/markup", "-z", dir + "/docs/c.c.mud", dir + "/p"},
                                        "", {std::string("MARKUP=") + GetParam().markupvar});
    EXPECT_EQ(p.exitstatus, 0) << p.err;
    EXPECT_NE(p.out.find("\u2115"), std::string::npos);
}

TEST_P(Zgather, SectionErrorsNameTheSection) {
    struct row {
        const char *name;
        std::vector<std::pair<std::string, std::string>> sections;   // name, parents
        const char *message;
    };
    const row rows[] = {
        {"missing parent", {{"c", "a, nosuch"}, {"a", ""}}, "cannot find section nosuch (a parent of c)"},
        {"cycle", {{"c", "a"}, {"a", "b"}, {"b", "a"}}, "cyclic parents: a -> b -> a\n"},
        {"self", {{"c", "c"}}, "cyclic parents: c -> c\n"},
        {"missing document", {}, "cannot find document c"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        system(("rm -f " + dir + "/docs/*").c_str());
        for (const auto &[name, parents] : r.sections) section(name, parents);
        Outcome o = gather({"c"});
        EXPECT_EQ(o.exitstatus, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(std::string("zgather: ") + r.message), std::string::npos) << o.err;
    }
}

TEST_P(Zgather, WritesTheGivenEncoding) {
    section("c", "");
    Outcome o = gather({"-UCS4", "c"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, 4), std::string("\0\0\xE0\x0A", 4));
}

INSTANTIATE_TEST_SUITE_P(Markups, Zgather, ::testing::ValuesIn(markups),
                         [](const ::testing::TestParamInfo<markup> &i) { return std::string(i.param.name); });

}  // namespace
