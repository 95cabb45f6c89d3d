// What the lexer asks of the parse driver and the grammar, standing in until
// they exist: reports are recorded with their key and argument, a formal
// paragraph always begins unflawed (no error recovery is ever in progress),
// and the parsed paragraphs are kept newest first as a root; the roots a
// lexer needs, for programs that run it without a session.
#include "lex.h"
#include "parse.h"
#include "types.h"

namespace tarno {

std::vector<yyreport> yyreports;
celltype parsedefs = 0;

void yyerror(const char *key, const char *arg) {
    yyreports.push_back({key, arg != nullptr ? arg : "", lexer != nullptr ? lexer->lineno : 0});
}

void syntaxerrrecovery() {
    if (lexer != nullptr) lexer->syntaxerrs = FALSE;
}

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
