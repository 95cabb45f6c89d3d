// What the lexer asks of the parse driver and the grammar, standing in until
// they exist: reports are recorded with their key and argument, a formal
// paragraph always begins unflawed (no error recovery is ever in progress),
// withdrawing the operator templates is counted, and the parsed paragraphs
// are kept newest first as a root.
#include "lex.h"

namespace tarno {

std::vector<yyreport> yyreports;
size_t yyclearfixscount = 0;
celltype parsedefs = 0;

void yyerror(const char *key, const char *arg) {
    yyreports.push_back({key, arg != nullptr ? arg : "", lexer != nullptr ? lexer->lineno : 0});
}

void syntaxerrrecovery() {
    if (lexer != nullptr) lexer->syntaxerrs = FALSE;
}

void yyclearfixs() { yyclearfixscount++; }

void parsedefroots(rootops op) {
    if (op == INIT) parsedefs = nil;
    else rootop(op, &parsedefs);
}

}  // namespace tarno
