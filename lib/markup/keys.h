// The keys of a section: a persistent hash trie from command text to key,
// so that a section importing a parent shares the parent's keys instead of
// copying them.  A key set is a value: copying one, or taking the keys of a
// parent into it, costs a few nodes, and changes to one copy never show in
// another (a child keeps the keys its parent had when the child was read).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarno {

struct sect;

// Where blanks go around the characters of a key.
enum opfixtype { n_prefix = 0, n_infix = 1, n_postfix = 2, n_nofix = 3 };

struct key {
    std::string text;         // the command or word
    std::u32string zchars;    // the characters it stands for
    opfixtype spaces;
    const sect *owner;        // the section whose directive made it
};

class keyset {
public:
    keyset() = default;
    keyset(const keyset &) = delete;
    keyset &operator=(const keyset &) = delete;
    ~keyset();

    const key *find(const std::string &text) const;
    // Adds k, or puts it in place of the key of the same text.
    void put(const key &k);
    // Takes every key of `parent` in, each in place of a key of the same text
    // here.
    void take(const keyset &parent);

    struct node;

private:
    node *root = nullptr;
};

}  // namespace tarno
