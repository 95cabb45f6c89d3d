// The parser's frame around the generated tables: the mirror of the
// recovery status that the lexer reads between paragraphs, the paragraph
// queue, keyed reports, the stand-in that skips a paragraph the grammar does
// not read yet, and the guard that keeps collections out of a parse.
#include "actions.h"
#include "eject.h"

// The generated parser and its report hook (external names prefixed zz).
int zzparse();
void zzerror(const char *message) {
    tarno::yyerrtok = tarno::yylasttok;
    tarno::yyerror(message);
}

namespace tarno {

int yyerrflag = 0;
nattype yylasttok = 0, yyerrtok = 0;
nattype (*grammarlexer)() = yylex;

int yyparse() {
    parsing guard;
    size_t mark = scopemark();
    int result = zzparse();
    unscopesince(mark);
    // The recovery, if any, ended with the call.
    yyerrflag = 0;
    return result;
}

nattype grammartoken(int errstatus, celltype *value) {
    yyerrflag = errstatus;
    nattype t = grammarlexer();
    *value = yylval;
    yylasttok = t;
    return t;
}

void syntaxerrrecovery() {
    if (lexer == nullptr || yyerrflag != 0) return;
    lexer->syntaxerrs = FALSE;
    yyerrtok = 0;
}

void pushparsedef(celltype def) {
    if (lexer != nullptr && lexer->syntaxerrs) return;
    parsedefs = mkconslist(def, parsedefs);
}

void report(const char *key) { yyerror(key, std::initializer_list<yyarg>{}); }

void skipparagraph(nattype endtok) {
    yyerrflag = 0;
    for (nattype t = yylex(); t != endtok && t != tok::ENDINPUT; t = yylex()) {
    }
}

// ---------------------------------------------------------------- no collection inside a parse

namespace {

int parsedepth = 0;
void (*outergcbegin)(nattype) = nullptr;

void gcinparse(nattype) { eject("A collection was asked for during a parse"); }

}  // namespace

parsing::parsing() {
    if (checking && parsedepth++ == 0) {
        outergcbegin = hp_hooks.gcbegin;
        hp_hooks.gcbegin = gcinparse;
    }
}

parsing::~parsing() {
    if (checking && --parsedepth == 0) hp_hooks.gcbegin = outergcbegin;
}

}  // namespace tarno
