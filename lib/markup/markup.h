// The mark-up converters: a LaTeX- or troff-marked Z document, with its
// ".mud" key files, becomes Unicode Z text.  The two programs and the fuzz
// targets start a conversion through these entry points.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tarno {

enum markupkind { LATEXMARKUP = 0, TROFFMARKUP = 1 };

// Runs one conversion with a program's arguments (argv[0] included): the
// document comes from the file argument or from `in`, the Unicode Z text goes
// to `out`, reports to `err`.  Returns the exit status (0, or 1 for a usage
// error, a non-directive in a mark-up file, a file that cannot be opened or a
// section that imports one never read).
// `openfile`, when given, opens the mark-up and document files named on
// the command line or in the document in place of the file system.
typedef std::function<FILE *(const std::string &path)> fileopener;
int runmarkup(markupkind kind, const std::vector<std::string> &args, FILE *in, FILE *out,
              FILE *err, const fileopener &openfile = nullptr);

// The converters take the text that passes through unchanged, and the
// common tokens of formal text, straight to the output when they can; off,
// every character goes through the stages (for tests that compare the two).
extern bool markupfastpaths;

// The main procedure of either program.
int markupmain(markupkind kind, int argc, char **argv);

}  // namespace tarno
