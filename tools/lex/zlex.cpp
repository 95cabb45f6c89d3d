// zlex: a test program of the lexer.  Reads Unicode Z text on standard input
// (in the encoding named by an optional first argument "-UTF8", "-UCS4" or
// "-UTF16BE") and writes every token the parser would get, in the format of
// the lexer's trace, with a line for each informal-text paragraph and for
// each report, at the point where the lexer made them.
#include <cstdarg>
#include <cstdio>

#include "eject.h"
#include "parse.h"
#include "types.h"

using namespace tarno;

namespace {

TARNO_PRINTF(1, 2) void toout(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
}

// The informal-text paragraphs and reports made since the last call.
void writenew(size_t &reports) {
    celltype fresh = nil;
    for (celltype l = parsedefs; l != nil; l = conslist_tail(l)) fresh = mkconslist(conslist_head(l), fresh);
    parsedefs = nil;
    for (celltype l = fresh; l != nil; l = conslist_tail(l)) {
        // Reports come with their paragraphs; their keys are written below.
        if (kindof(doordefval(conslist_head(l))) != con::informaldef) continue;
        char *text = sprintzchars(wsymtext(informaldef_text(conslist_head(l))));
        printf("Informal text \"%s\"\n", text);
        myfree(text);
    }
    for (; reports < yyreports.size(); reports++) printf("Report %s\n", yyreports[reports].key.c_str());
}

}  // namespace

int main(int argc, char **argv) {
    programname = "zlex";
    if (argc > 2 || (argc == 2 && optencoding(argv[1]) == UNKNOWN)) {
        fprintf(stderr, "usage: zlex [-UTF8 | -UCS4 | -UTF16BE]\n");
        return 1;
    }
    if (argc == 2) encoding = optencoding(argv[1]);
    lexroots(INIT);
    pushlexstate("stdin", stdin, tok::DOCSTART);
    initst();
    size_t reports = 0;
    for (;;) {
        nattype t = yylex();
        writenew(reports);
        tracetoken(toout, t, yylval, yylanguage);
        if (t == tok::ENDINPUT) break;
    }
    poplexstate();
    return 0;
}
