// Shared by the tests of the syntax library: a heap with the start-up roots
// in a child, Z strings from UTF-32 literals, the first line a fatal path
// writes, the check of the reports of stray kinds, and small readers of
// built syntax.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child.h"
#include "fatal.h"
#include "zbuild.h"
#include "zdump.h"

namespace zlibtest {

inline const tarno::zchartype *Z(const char32_t *t) { return reinterpret_cast<const tarno::zchartype *>(t); }

// Runs the assertions of fn in a child, on a heap started as a session starts.
inline void inheap(const std::function<void()> &fn) {
    testsupport::expectinchild([&] {
        zsupport::startzheap();
        fn();
    });
}

inline std::string fatalline(const std::function<void()> &fn) {
    auto o = testsupport::ejectinchild([&] {
        zsupport::startzheap();
        fn();
    });
    return testsupport::firstline(o.err);
}

// Each case ends the run with the report of bad abstract syntax that names
// its function.
struct straycase {
    const char *name;
    void (*run)();
};
inline void expectstray(std::initializer_list<straycase> cases) {
    for (const straycase &c : cases) {
        std::string line = fatalline(c.run);
        EXPECT_NE(line.find("bad abstract syntax ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
    }
}

// The kind of a declaration's content.
inline unsigned deckind(tarno::celltype dec) { return tarno::kindof(tarno::doordecval(dec)); }

// The declaration at position n (from 0) of a declaration list.
inline tarno::celltype fore(tarno::celltype decls, int n) {
    while (n-- > 0) decls = tarno::consdecls_rear(decls);
    return tarno::consdecls_fore(decls);
}

// Operand n (from 0) of a relation written with its template.
inline tarno::celltype argument(tarno::celltype rel, int n) {
    tarno::celltype ts = tarno::tupleterm_terms(tarno::relpred_term(rel));
    while (n-- > 0) ts = tarno::consterms_rear(ts);
    return tarno::consterms_fore(ts);
}

// The binders a paragraph introduces: the declarations it owns, less the
// components of another paragraph's schema that its types reach.
inline std::vector<tarno::celltype> introduced(tarno::celltype def) {
    std::vector<tarno::celltype> out;
    for (tarno::celltype d : zsupport::binders(def))
        if (deckind(d) != tarno::con::vardec || tarno::vardec_def(d) == tarno::bottom || tarno::vardec_def(d) == def)
            out.push_back(d);
    return out;
}

}  // namespace zlibtest
