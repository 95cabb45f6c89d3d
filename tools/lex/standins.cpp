// What the lexer and the grammar ask of the parse driver, standing in until
// it exists: keyed reports are recorded with their key and argument and
// flaw the paragraph being read (the parser's own texts for a syntax error
// and a full stack are not reports), names offered for Delta and Xi schemas
// make none, and the parsed paragraphs are kept newest first as a root; the
// roots a lexer needs, for programs that run it without a session.
#include <cstring>

#include "lex.h"
#include "parse.h"
#include "types.h"

namespace tarno {

std::vector<yyreport> yyreports;
celltype parsedefs = 0;

void yyerror(const char *key, const char *arg) {
    if (std::strcmp(key, "syntax error") == 0 || std::strcmp(key, "memory exhausted") == 0) return;
    if (lexer != nullptr) lexer->syntaxerrs = TRUE;
    yyreports.push_back({key, arg != nullptr ? arg : "", lexer != nullptr ? lexer->lineno : 0});
}

void genxidelta(celltype) {}

void parsedefroots(rootops op) {
    if (op == INIT) parsedefs = nil;
    else rootop(op, &parsedefs);
}

void lexroots(rootops op) {
    if (op == INIT) {
        nil = mkdoor(mknillist());   // the first allocation also starts the store
        n_0 = mknatbox(0);
        documents = nil;
    } else {
        p_nil(op);
        p_n_0(op);
        p_documents(op);
    }
    p_symtable(op);
    parsedefroots(op);
    tokscopesroots(op);
    if (op == GC) gclexstate();
}

}  // namespace tarno
