// optable: a Unicode Z text document rewritten so that, within each section,
// the operator words that the section's templates declare come first, each
// on an operator line with its token class, followed by the template
// paragraphs and then every other paragraph of the section.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "misc.h"
#include "ucs.h"

namespace tarno {

// The kinds of input item.  Only the first five become paragraphs; the
// others are directives that the reader takes up itself.
enum paraenum {
    n_informalpara = 0,
    n_sectheadpara = 1,
    n_optablepara = 2,
    n_formalpara = 3,
    n_directivepara = 4,
    n_quietpara = 5,
    n_recklesspara = 6,
    n_linepara = 7,
    n_rootpathpara = 8,
    n_filepara = 9
};

// An operator word and its token class ("ERE", "PREP", ...).
struct operstruct {
    std::u32string word;
    std::string tok;
};
typedef operstruct *opertype;

// The part of a section header's record: the header's name and parents
// (kept, used by nothing) and the file name in force where it stood.
struct sectheadpart {
    std::u32string sym;
    std::vector<std::u32string> parents;
    std::u32string filename;
};

// The part of a template paragraph's record: its operators.
struct optablepart {
    std::vector<operstruct> opers;
};

// One paragraph: a byte range of the input file with the line number and
// the modes in force where it stood.  Only a section header or a template
// paragraph has the part of its kind; a document holds mostly other
// paragraphs, so the parts are kept apart from the record.
struct parastruct {
    paraenum cons = n_informalpara;
    long offset = 0;
    long len = 0;
    long lineno = 0;
    Boolean quiet = FALSE;
    Boolean reckless = FALSE;
    std::unique_ptr<sectheadpart> sectheadpara;
    std::unique_ptr<optablepart> optablepara;
};
typedef parastruct *paratype;

// A section: its header (none for the paragraphs that precede the first
// header), its operators sorted in descending order without duplicates, its
// template paragraphs and its other paragraphs, each in input order.
struct sectstruct {
    paratype header = nullptr;
    std::vector<operstruct> opers;
    std::vector<paratype> optables;
    std::vector<paratype> paras;
};
typedef sectstruct *secttype;

// What the reader makes of a document: the paragraphs (owned here), the
// sections in input order and the root path of the document.
struct document {
    std::deque<parastruct> store;
    std::vector<std::unique_ptr<sectstruct>> sects;
    std::u32string rootpath;
};

// The path of the input file, opened again by the writer for the copy.
extern const char *inputpath;

// Called, when set, in place of the fatal exit for the reader's one fatal
// input error; when it returns, the run still ends through eject.
extern void (*lexfatalhook)(const char *reason);

// Reads the document from standard input in the given encoding.
std::unique_ptr<document> readsects(encodingtype encoding);
// The same from any seekable stream; the byte offsets are those of fp.
std::unique_ptr<document> readsectsfrom(FILE *fp, encodingtype encoding);

// Writes the document on standard output, copying the paragraph bodies from
// the file inputpath.
void printsects(const document &doc, encodingtype encoding);
// The same onto out, copying the bodies from `copy` (seekable) when it is
// given, else from inputpath opened again (once, for all the sections).
void printsectsto(FILE *out, FILE *copy, const document &doc, encodingtype encoding);

}  // namespace tarno
