// Generated specifications for the benchmarks of the parser and the checker:
// state machines in troff mark-up, to be converted after the toolkit's
// sections (they import standard_toolkit).
#pragma once

#include <string>

namespace specgen {

// A specification of the given number of formal paragraphs (section
// headers included), in sections of about 60 paragraphs whose imports form
// chains and diamonds.  Each section has a given set, a free type, an
// erroneous generic function and a paragraph with a type error; the rest
// are state schemas of 20 to 200 components with their initial states and
// operations on them: Delta and Xi operations using dom, ran, override,
// seq, # and the erroneous function, total operations by conjunction and
// disjunction, preconditions, compositions, hidings and theta.  Apart from
// the erroneous paragraphs (and the toolkit's gaps) it is meant to check
// clean; it always parses without a syntax report.
std::string specification(int paragraphs);

}  // namespace specgen
