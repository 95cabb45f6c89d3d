// Shared by the tests of the cell kinds' semantics: a heap in a child, and
// the one line a fatal path writes.
#pragma once

#include <functional>
#include <string>

#include "child.h"
#include "eject.h"
#include "heapfixture.h"
#include "types.h"

namespace typestest {

// The first line that fn writes on the standard error stream when run, on a
// fresh heap, in a child whose program name is "k".
inline std::string fatalline(const std::function<void()> &fn) {
    auto o = testsupport::inchild([&] {
        tarno::programname = "k";
        heaptest::startheap();
        tarno::errordoc = tarno::bottom;
        fn();
    });
    return o.err.substr(0, o.err.find('\n') + 1);
}

inline std::string badconsline(const std::string &what, const std::string &caller) {
    return "k: bad abstract syntax (" + what + ") in " + caller + ".  Ejecting...\n";
}

inline tarno::celltype list1(tarno::celltype a) { return tarno::mkconslist(a, tarno::nil); }
inline tarno::celltype list2(tarno::celltype a, tarno::celltype b) {
    return tarno::mkconslist(a, tarno::mkconslist(b, tarno::nil));
}
inline tarno::celltype namecell(const char *s) {
    return tarno::mklitname(tarno::mkword(tarno::mkwsymstr(s)), tarno::nil);
}

}  // namespace typestest
