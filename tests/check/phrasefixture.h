// The document that the phrase and tactic tests check against: the
// prelude, then a section "spec" with the relation ⊆ (a template and a
// generic declaration), the generic empty set ∅, the given set A and the
// globals x : ℕ and s : ℙ A, then a paragraph whose undeclared reference is
// reported, where reading stops.  The paragraph after it uses ⊆ and checks
// clean only when the section's templates are in force.  The mark-up
// command is a stand-in that gives its input back unchanged, so phrases
// and files are written in Unicode Z.
#pragma once

#include <functional>
#include <string>

#include "check.h"

namespace phrasetest {

struct session {
    std::string dir;          // a scratch directory: the phrase files, the temporary directory
    tarno::celltype doc;      // the section "spec"
    tarno::celltype env;      // its environment
};

// Runs fn in a child with the document read up to the stop (the top level
// still checking "spec"), then reads the rest: the paragraph after the
// stop must give no report.  scopetexts replaces the texts of scope keys
// in the test copy of the message file ("KEY\tTEXT" lines).
void inspec(const std::function<void(session &)> &fn, const std::string &scopetexts = "");

// The outcome of a phrase check in short: "bottom", the key text of a
// report (a type report's followed by " quiet" when it is quiet), the
// parser's message of a syntax report after "syntax ", or the kind of any
// other paragraph.
std::string outcome(tarno::celltype def);

// The declaration of a global of "spec", and its type.
tarno::celltype global(const char32_t *name);
tarno::celltype globaltype(const char32_t *name);

// An installation root in dir whose mark-up command gives its file back,
// the rest of the installation shared with the build's.
std::string markuproot(const std::string &dir);
// In a test child: the environment and message files of a checking run in
// dir with the installation root, then the document "spec" opened (the
// child ends with 3 when it cannot be).
void startspec(const std::string &dir, const std::string &root, const std::string &scope);

// A file of the scratch directory with the text.
std::string writephrase(const session &s, const std::string &name, const std::string &text);

}  // namespace phrasetest
