// Shared by the tests of the parse driver: a document read from memory
// through yyparsedef to its end, each paragraph as the driver delivered it,
// and an installation tree of its own whose mark-up command is a small
// script, for the phrases and files that go through it.
#pragma once

#include <string>
#include <vector>

#include "parsetest.h"

namespace parsetest {

struct delivered {
    std::string kind;
    std::string file;     // the file and line the paragraph was stamped with
    long line = 0;
    std::string key;      // for a report: its key, location, message and hint
    std::string where, what, why;
    std::u32string text;  // the report's line of input
    nattype point = 0;
    celltype def = 0;
};

// Reads the UTF-8 text as a document named path through the driver, until
// its end-of-document paragraph, with the checker's token work for
// operator directives and template paragraphs done between paragraphs, and
// the checker's schema lookup answered from the schema paragraphs
// delivered so far (in this and earlier drives of the test).
std::vector<delivered> drive(const std::string &text, const char *path = "test");
// The kinds delivered, space-separated, informal text left out, reports as
// their keys.
std::string kindsof(const std::vector<delivered> &ds);

// A new installation tree whose orv/bin/markup is the shell script body
// given, the data files of the build's tree beside it, made TARNO; its path.
std::string fakeroot(const std::string &script);

}  // namespace parsetest
