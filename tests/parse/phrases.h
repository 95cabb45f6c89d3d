// Phrases parsed from text: a lexer state with the phrase's start token
// over the UTF-8 bytes in memory, one call of the parser, and what it left
// on the paragraph queue; the phrase's syntax printed with the fixture
// dumper, or the report keys it made.
#pragma once

#include <string>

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

// The dump of the phrase's syntax: the predicate, expression, schema text,
// declarations, name or decorations inside its paragraph; "" when no
// paragraph was made.
std::string phrase(nattype start, const std::string &text);
// The phrase's own cell (as phrase() dumps it).
celltype phrasecell(celltype def, nattype start);

}  // namespace parsetest
