// Runs of the installed tarno for the tests: documents in a scratch
// directory on the search path and the preprocessor's output for them
// given to a stand-in preprocessor.
#pragma once

#include <string>
#include <vector>

#include "child.h"

namespace tarnotest {

// A scratch directory with the files of four sections: prelude (the
// tests' own, which checks clean), lib (a given set and a variable), doc
// (parents lib, clean, with informal text) and bad (parents lib, with a
// scope error).
std::string documents();

// The preprocessor's output for the section and those it builds on, in
// the tests' own texts, leaving out the loaded sections named.
std::string gather(const std::string &dir, const std::string &name, const std::vector<std::string> &loaded = {});
// The output of the installation's preprocessor on the files of dir.
std::string gathered(const std::string &dir, const std::string &name, const std::vector<std::string> &loaded = {});

// tarno with the arguments, the preprocessor's output and the directory as
// the search path
// (with the installation's library after it when withlib is set).
testsupport::Outcome tarno(const std::vector<std::string> &args, const std::string &input, const std::string &dir,
                           const std::vector<std::string> &env = {}, bool withlib = false);

}  // namespace tarnotest
