// The table-driven simplifier of the tests.
#include "zstubs.h"

#include <unordered_map>

namespace zsupport {

using namespace tarno;

namespace {

std::unordered_map<celltype, verdict> table;
// Non-null only while bytable is installed, so a second forcesimp does not save bytable over the
// hook it replaced, and forgetsimp can put that hook back.
celltype (*saved)(celltype) = nullptr;

celltype bytable(celltype predzed) {
    celltype pred = predzed_pred(predzed);
    auto it = table.find(pred);
    // An absent or OPEN entry hands back the unwrapped predicate unchanged, so the side condition
    // stays open.
    if (it == table.end() || it->second == OPEN) return pred;
    return it->second == PROVED ? mktruepred() : mkfalsepred();
}

}  // namespace

void forcesimp(celltype pred, verdict v) {
    if (saved == nullptr) {
        saved = zl_hooks.etsimppred;
        zl_hooks.etsimppred = bytable;
    }
    table[pred] = v;
}

void forgetsimp() {
    table.clear();
    if (saved != nullptr) zl_hooks.etsimppred = saved;
    saved = nullptr;
}

}  // namespace zsupport
