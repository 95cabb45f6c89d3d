// Printing checked syntax so that tests can compare it as text and see its
// sharing: every cell reached more than once gets a label, "#n=" where it is
// printed and "#n#" where it is met again.  Also the freshness walk (no
// declaration bound in a source reachable from a copy) and the no-change
// snapshot (a dump before and after an operation).
#pragma once

#include <string>
#include <vector>

#include "zlib.h"

namespace zsupport {

// A Z string, or a word's spelling, in UTF-8.
std::string utf8(const tarno::zchartype *zchars);
std::string spelling(tarno::celltype word);

// The cells a dump prints in full are those reached from the root through
// fields that are not links (plus list elements); a link to such a cell is
// printed as its label, a link elsewhere as a short form such as
// <vardec "ℕ">.  Words print as their text, sections as <doc "name">,
// empty fields (bottom, nil, 0) are left out.
std::string dump(tarno::celltype root);

// The declarations a syntax tree owns: every declaration reached from root
// through fields that are not links.
std::vector<tarno::celltype> binders(tarno::celltype root);

// "" when no binder of source is reachable from copy (through any field,
// links included, sections excepted); else a line naming the first found.
std::string freshness(tarno::celltype copy, tarno::celltype source);
// The same for the given binders.
std::string freshness(tarno::celltype copy, const std::vector<tarno::celltype> &binders);

// The dump of a cell when made; unchanged() compares it with a dump now.
struct snapshot {
    tarno::celltype root;
    std::string before;
    explicit snapshot(tarno::celltype x) : root(x), before(dump(x)) {}
    bool unchanged() const { return dump(root) == before; }
};

}  // namespace zsupport
