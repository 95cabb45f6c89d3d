// The stack of lexer states: pushing and popping an input (each with the
// mode of the one underneath kept aside while it is read), the roots that a
// collection must keep (every queued token's value and every slot table),
// and the slot table of numbered slots that expand and refine paragraphs
// share; the paragraphs and reports made, and the hooks of the parser above
// with their defaults.
#include "eject.h"
#include "lex.h"

namespace tarno {

lexstate *lexer = nullptr;
celltype yylval = 0;
unsigned yylanguage = ZEDLEX;
encodingtype encoding = UNKNOWN;
Boolean indirective = FALSE, formal = FALSE, startinformal = FALSE;
nattype prevtok = tok::NL;
nattype badslotnum = 7388152;
Boolean dlopt = FALSE;
celltype parsedefs = 0;
std::vector<reportmade> yyreports;

namespace {

void recordreport(const char *key) {
    yyreports.push_back({key, "", lexer != nullptr ? lexer->lineno : 0});
}

void clearsyntaxerrs() {
    if (lexer != nullptr) lexer->syntaxerrs = FALSE;
}

}  // namespace

constinit lexhooks lex_hooks = {recordreport, clearsyntaxerrs};

void pushlexstate(const char *pathname, FILE *stream, nattype starttoken) {
    lexstate *s = new lexstate;
    s->pathname = pathname != nullptr ? pathname : "";
    s->ufp = {stream, encoding};
    s->line.reserve(64);
    s->yytext.reserve(64);
    s->queue.push_back({starttoken, 0});
    s->slottable = mkst();
    s->next = lexer;
    s->under = {indirective, formal, startinformal, prevtok};
    lexer = s;
    indirective = FALSE;
    formal = starttoken != tok::DOCSTART;
    startinformal = FALSE;
    prevtok = tok::NL;
}

void poplexstate() {
    if (lexer == nullptr) eject("poplexstate failed");
    lexstate *s = lexer;
    lexer = s->next;
    indirective = s->under.indirective;
    formal = s->under.formal;
    startinformal = s->under.startinformal;
    prevtok = s->under.prevtok;
    delete s;
}

void gclexstate() {
    for (lexstate *s = lexer; s != nullptr; s = s->next) {
        for (tqnode &t : s->queue)
            if (t.val != 0) collroot2(&t.val);
        collroot2(&s->slottable);
    }
}

celltype findslot(celltype numbox) {
    nattype n = natbox_val(numbox);
    unsigned bucket = n % STBUCKETS;
    celltype table = lexer->slottable;
    for (celltype l = st_words(table, bucket); l != nil; l = conslist_tail(l)) {
        celltype slot = conslist_head(l);
        if (natbox_val(slot_num(slot)) == n) return slot;
    }
    celltype slot = mkslot(numbox);
    setstwords(table, bucket, mkconslist(slot, st_words(table, bucket)));
    return slot;
}

}  // namespace tarno
