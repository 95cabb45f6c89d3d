// Hand-built proof trees for the tests of printed proofs, scripts and
// derived code: a goal proved by one step of a command with its sub-goals.
#pragma once

#include <initializer_list>
#include <vector>

#include "zpage.h"

namespace prooftrees {

inline tarno::listtype listof(std::initializer_list<tarno::celltype> xs) {
    return zsupport::list(std::vector<tarno::celltype>(xs));
}

// The goal proved by a step of cmd with the sub-goals, as its only attempt.
inline void prove(tarno::celltype goal, tarno::celltype cmd, std::initializer_list<tarno::celltype> subgoals) {
    tarno::listtype sons = listof(subgoals);
    tarno::setthmdeftac(goal, tarno::mklisttac(tarno::mksucctac(tarno::nil, sons, sons, cmd), tarno::mkfailtac()));
}

// A conjecture n < n + 1, distinct for each n.
inline tarno::celltype goal(zsupport::builder &b, int n) {
    return b.thm({}, {}, {}, {b.rel(b.lt, b.num(n), b.num(n + 1))});
}

}  // namespace prooftrees
