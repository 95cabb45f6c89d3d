// Phrases parsed from text: a lexer state with the phrase's start token
// over the UTF-8 bytes in memory, one call of the parser, and what it left
// on the paragraph queue; the phrase's syntax printed with the fixture
// dumper, or the report keys it made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "parsetest.h"

namespace parsetest {

struct parsed {
    int result;          // what yyparse returned
    celltype def;        // the paragraph on the queue, or bottom
    std::string keys;    // the report keys made, space-separated
};

// Parses the text after the start token (tok::PREDSTART ...); the keywords
// are entered and the lexer state is popped again afterwards.
parsed parse(nattype start, const std::string &text);

// A tactic phrase, read in the tactic language; with keepflawed its
// paragraph is kept even when a report flawed it.
parsed parsetactic(const std::string &text, bool keepflawed = false);

// The dump of the phrase's syntax: the predicate, expression, schema text,
// declarations, name or decorations inside its paragraph; "" when no
// paragraph was made.
std::string phrase(nattype start, const std::string &text);
// The phrase's own cell (as phrase() dumps it).
celltype phrasecell(celltype def, nattype start);

// A document read as the driver will read it, one call of the parser after
// another until a call has read the end of the input: the paragraphs
// in the order the driver takes them, the tokens each call read, and the
// report keys.  As the checker will, each operator directive and template
// paragraph puts its tokens in force before the next call.
struct document {
    std::vector<celltype> defs;
    std::vector<std::vector<nattype>> calls;   // the tokens of each call
    std::vector<int> results;
    std::string keys;
};
// inside, when given, runs before the lexer state is popped.
document readdocument(const std::string &text, const std::function<void()> &inside = {});
// The dumps of the paragraphs, one a line.
std::string dumpdefs(const document &d);

// A document, the kinds of its paragraphs, its report keys, and parts that
// the dumps of its paragraphs hold in this order.
struct docrow {
    std::string doc;
    const char *kinds;
    const char *keys;
    std::vector<const char *> parts;
};
void expectdocrow(const docrow &r);
// The parts occur in the text in this order.
void expectparts(const std::string &all, const std::vector<const char *> &parts, const std::string &context);
// The kinds of the paragraphs, "givdef datdef axidef" (informal text and
// reports left out).
std::string kinds(const document &d);

}  // namespace parsetest
