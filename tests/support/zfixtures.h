// The checked-syntax fixtures every test of the syntax operations runs on,
// each built on a fresh heap (startzheap) by one builder with the prelude:
//   theorem    [X] | [x, y : ℕ | x < y < 10] ⊢ ∃ z : ℕ • x < z ∧ z = y
//   inclusion  S == [a : ℕ; b : ℤ | a < b], T == [S; c : ℕ | θS = θS]
//   freetype   F ::= k | f⟨⟨ℕ⟩⟩ | _ ⊕ _ ⟨⟨ℕ × ℕ⟩⟩
//   generics   [X] f : ℙ X; and [r : ℕ ↔ ℕ] ⊢ f = f[ℕ] ∧ r ∈ ℕ ↔ ℕ
//   patterns   a tactic pattern x = x with the hypotheses
//              ∀ n : ℕ • n ≥ 0 and p as _, and a one form
//   rule       plus0: ⊢ ∀ x : ℕ • x + 0 = x, and the goal [a : ℕ] ⊢ a + 0 = a
#pragma once

#include <string>
#include <vector>

#include "zbuild.h"

namespace zsupport {

struct fixture {
    const char *name;
    // The paragraphs (or other cells) the fixture consists of.
    std::vector<celltype> (*build)(builder &b);
};

extern const fixture fixtures[6];

}  // namespace zsupport
