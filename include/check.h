// The type checker: the message tables of its scope and type reports.
#pragma once

#include <string>

#include "misc.h"

namespace tarno {

// ---------------------------------------------------------------- message tables
// The texts of the scope reports (keys beginning "R_") and of the type
// reports (keys beginning "T_"), read from the installation's message
// files at the first lookup.  A test may point a table's filename elsewhere
// before its first lookup.
extern messtabletype scopemesstable;
extern messtabletype typemesstable;

// The text of a scope or a type report's key.  The first lookup in a table
// reads its file and checks it against the checker's key table: a key the
// file lacks, or a text whose conversions are not those its key's reports
// pass, ends the run with a text naming the file and the key; so does a key
// the checker does not know.
const char *scopemessage(const char *key);
const char *typemessage(const char *key);

// The conversions of a message text in order, one letter each ("ds" for a
// text with %d, then %s); "%%" is a percent sign, not a conversion.  Any
// other '%' gives '?', which no key accepts.
std::string messconversions(const char *text);

// The checker's keys and the conversions their reports pass, sorted by key.
struct reportkey {
    const char *key;
    const char *conversions;
};
extern const reportkey reportkeys[];
extern const size_t nreportkeys;

}  // namespace tarno
