// Shared by the tests of the syntax library: a heap with the start-up roots
// in a child, Z strings from UTF-32 literals, and the first line a fatal path
// writes.
#pragma once

#include <functional>
#include <string>

#include "child.h"
#include "fatal.h"
#include "zbuild.h"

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

}  // namespace zlibtest
