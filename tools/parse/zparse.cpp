// zparse: a test program of the parse driver.  Reads Unicode Z text on
// standard input (in the encoding named by an optional first argument
// "-UTF8", "-UCS4" or "-UTF16BE"), the preprocessed document named by the
// optional next argument, and writes a line for every paragraph the driver
// delivers: "<file>:<line>: <kind>", and for a syntax report its key, its
// location, its message and its hint (with -l, first, also the line it was
// met in and the position there).  Until the checker exists it does the
// checker's token work between paragraphs (yytokenwork).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "eject.h"
#include "parse.h"
#include "types.h"
#include "univ.h"

using namespace tarno;

namespace {

const char *text(celltype sym) { return sym == bottom ? "" : symtext(sym); }

}  // namespace

int main(int argc, char **argv) {
    programname = "zparse";
    int arg = 1;
    bool showlines = arg < argc && std::string(argv[arg]) == "-l";
    if (showlines) arg++;
    if (arg < argc && argv[arg][0] == '-') {
        encoding = optencoding(argv[arg]);
        if (encoding == UNKNOWN) {
            fprintf(stderr, "usage: zparse [-l] [-UTF8 | -UCS4 | -UTF16BE] [document]\n");
            return 1;
        }
        arg++;
    }
    const char *path = arg < argc ? argv[arg] : "stdin";
    if (const char *m = getenv("MARKUP")) markup = m;
    lexroots(INIT);
    initcoreroots();
    initkitsroots();
    yyparsedoc(path);
    size_t reports = 0;
    for (;;) {
        celltype def = yyparsedef();
        unsigned kind = kindof(doordefval(def));
        std::string file = lexer->pathname;
        long line = static_cast<int32_t>(lexer->lineno);
        if (kind == con::yydef) {
            file = text(yydef_file(def));
            line = static_cast<int32_t>(yydef_line(def));
        } else if (kind != con::filedef && kind != con::linedef && kind != con::enddocdef && kind != con::operdef) {
            file = text(deffile(def));
            line = static_cast<int32_t>(defline(def));
        }
        printf("%s:%ld: %s", file.c_str(), line, hp_constext(kind));
        if (kind == con::yydef) {
            printf(" %s %s %s", reports < yyreports.size() ? yyreports[reports].key.c_str() : "?",
                   text(yydef_where(def)), text(yydef_what(def)));
            if (yydef_why(def) != bottom) printf(" %s", text(yydef_why(def)));
            if (showlines) {
                char *line = sprintzchars(wsymtext(yydef_text(def)));
                printf(" [%s] at %u", line, static_cast<unsigned>(yydef_point(def)));
                myfree(line);
            }
            reports++;
        }
        printf("\n");
        if (kind == con::enddocdef) break;
        yytokenwork(def);
    }
    return 0;
}
