// Shared by the tests of resolution and constraint generation: a heap with
// the start-up roots in a child, a context record whose paragraph every zed
// names, the reports the rules made (as "srerror KEY", "nserror TEXT",
// "tcerror KEY", "undefref 0|1"), and small makers of syntax as the
// annotation leaves it (every type slot a fresh variable, every signature
// slot a fresh signature variable).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check.h"
#include "child.h"
#include "fatal.h"
#include "zbuild.h"

namespace gentest {

using tarno::celltype;
using tarno::listtype;

// The texts of the reports queued since the last clearreports(), in the
// order made; a scope report's explanation follows its text after a space.
std::vector<std::string> reports();
void clearreports();

inline const tarno::zchartype *Z(const char32_t *t) { return reinterpret_cast<const tarno::zchartype *>(t); }

// The context record now for the paragraph def of the document doc; the
// reports queued so far stay queued.
void enter(celltype doc, celltype def);

// Runs fn in a child on a heap started as a session starts, with a
// document "/s/spec.z" and a context record for an axiomatic paragraph.
void inheap(const std::function<void()> &fn);
std::string fatalline(const std::function<void()> &fn);

celltype word(const char32_t *text);
celltype lit(const char32_t *text);
celltype refname(const char32_t *text);
// An expression, its type a fresh variable.
celltype typed(celltype term);
celltype ref(const char32_t *text);
celltype terms(const std::vector<celltype> &xs);
celltype tuple(const std::vector<celltype> &xs);
// x : carrier (x == carrier when syn), with a fresh declared type and
// signature variable.
celltype vardec(const char32_t *name, celltype carrier, bool syn = false);
celltype decls(const std::vector<celltype> &decs);
// A schema text with a fresh signature variable.
celltype text(const std::vector<celltype> &decs, celltype pred);
celltype list(const std::vector<celltype> &xs);

// The constraints of a list, newest first, as "constructor" or, for an
// equation, "unifyconstraint KEY".
std::vector<std::string> describe(listtype constraints);
// One rule applied to a sequent: the sequents spawned (newest first) and
// the constraints, the ones given first.
struct applied {
    std::vector<std::string> spawned;
    listtype constraints;
};
applied apply(celltype sequent, listtype constraints = 0);

}  // namespace gentest
