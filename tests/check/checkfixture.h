// Shared by the checker's tests: a paragraph being checked in a section
// after the prelude, with the test copies of the message files (whose texts
// are the keys themselves), and the keys of the reports made on it.
#pragma once

#include <functional>
#include <string>

#include "check.h"
#include "child.h"
#include "zbuild.h"

namespace checktest {

// Runs fn in a child, on a heap started as a session starts, with the
// checker's top level checking an empty axiomatic paragraph of a section
// that imports the prelude.
void inparagraph(const std::function<void(zsupport::builder &, tarno::celltype def)> &fn);

// The keys of the reports made on the paragraph, in the order raised,
// separated by spaces.
std::string reportlist(tarno::celltype def);

}  // namespace checktest

namespace checktest {

// As inparagraph, but in a plain child whose standard output and error
// come back to the caller (for traces); fn's assertions are not counted.
testsupport::Outcome paragraphoutput(const std::function<void(zsupport::builder &, tarno::celltype def)> &fn);

}  // namespace checktest
