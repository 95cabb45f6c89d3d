// File helpers for tests.
#include "files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

// The directory is named suite.test after the running test, or "scratch" outside any test, and it
// is removed and made again on each call, so it always exists and anything an earlier run left
// there is gone.
std::string scratchdir() {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
    // The same test run under the collector stress mode (which ctest may
    // run beside it) gets a directory of its own.
    if (getenv("TARNO_GCSTRESS") != nullptr) name = "gcstress." + name;
    // Parameterised test names contain slashes, which would otherwise make nested directories.
    for (char &c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(TARNO_TEST_TMP) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string readfile(const std::string &path) {
    // Read in binary mode, so the text comes back byte for byte with no newline translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writefile(const std::string &path, const std::string &contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string testroot() { return TARNO_TEST_ROOT; }
std::string bindir() { return std::string(TARNO_TEST_ROOT) + "/orv/bin"; }
std::string libdir() { return std::string(TARNO_TEST_ROOT) + "/orv/lib"; }
std::string sourcedir() { return TARNO_SOURCE_DIR; }

// The sections are read in this fixed order and joined with nothing between them; suffix is
// appended to each name, so ".z" reads prelude.z first and toolkit.z last.
std::string toolkitsource(const std::string &suffix) {
    static const char *const sections[] = {"prelude",          "set_toolkit",    "relation_toolkit",
                                           "function_toolkit", "number_toolkit", "sequence_toolkit",
                                           "standard_toolkit", "toolkit"};
    std::string d;
    for (const char *s : sections) d += readfile(libdir() + "/" + s + suffix);
    return d;
}

}  // namespace testsupport
