// Assertions of invariants.  They are on in checking builds (the test and
// fuzz builds define TARNO_CHECKS) and cost nothing elsewhere: the readers of
// cell fields check the kind of the cell they are given, the collector checks
// where it copies to and how far it scans.
#pragma once

namespace tarno {

#ifdef TARNO_CHECKS
inline constexpr bool checking = true;
#else
inline constexpr bool checking = false;
#endif

// Ends the run through the fatal path with the failed condition and where
// it stands.
[[noreturn]] void assertionfailed(const char *condition, const char *file, int line);

}  // namespace tarno

#define TARNO_ASSERT(cond)                                                               \
    do {                                                                                 \
        if (::tarno::checking && !(cond)) ::tarno::assertionfailed(#cond, __FILE__, __LINE__); \
    } while (0)

// A reader given a cell of a kind it does not read ends the run as a wrong
// constructor does anywhere: "bad abstract syntax (<kind>) in <reader>".
#define TARNO_CHECKKIND(wrong, x, reader)                            \
    do {                                                             \
        if (::tarno::checking && (wrong)) ::tarno::badcons((x), (reader)); \
    } while (0)
