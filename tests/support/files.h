// Small file helpers for tests: fresh scratch directories, whole-file reads
// and writes, and the paths of the build's installation tree.
#pragma once

#include <string>

namespace testsupport {

// A new empty directory under the test temporary directory, named after the
// running test.
std::string scratchdir();

std::string readfile(const std::string &path);
void writefile(const std::string &path, const std::string &contents);

// The build's installation root (what TARNO points at) and its parts.
std::string testroot();
std::string bindir();   // <root>/orv/bin
std::string libdir();   // <root>/orv/lib
std::string sourcedir();
// The installed prelude and toolkit sections in import order, one after
// another, in the mark-up that suffix names (".tex" or ".z").
std::string toolkitsource(const std::string &suffix);

}  // namespace testsupport
