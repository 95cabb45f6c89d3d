// zparse: a test program of the parse driver.  Reads Unicode Z text on
// standard input (in the encoding named by an optional first argument
// "-UTF8", "-UCS4" or "-UTF16BE"), the preprocessed document named by the
// optional next argument, and writes a line for every paragraph the driver
// delivers: "<file>:<line>: <kind>", and for a syntax report its key, its
// location, its message and its hint (with -l, first, also the line it was
// met in and the position there).  Until the checker exists it does the
// checker's token work between paragraphs: an operator directive's token and
// a template paragraph's templates are put in force, and at a section
// header the templates of the prelude and of every ancestor section again
// (the lexer withdraws the templates in force at every section header).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "eject.h"
#include "parse.h"
#include "types.h"
#include "univ.h"

using namespace tarno;

namespace {

std::string wordtext(celltype word) {
    char *text = sprintzchars(wsymtext(word_wsym(word)));
    std::string out = text;
    myfree(text);
    return out;
}

// Each section's templates and parents, as read so far.  zparse never
// collects, so the cells stay where they are.
struct section {
    std::vector<celltype> fixs;
    std::vector<std::string> parents;
};
std::map<std::string, section> sections;
std::string current;

void inforce(const std::vector<celltype> &fixs) {
    for (celltype fix : fixs) {
        yynewfixs(mkconslist(fix, nil));
        yynewtokens(fix_toks(fix));
    }
}

// The prelude first, then each ancestor after its own parents.
void ancestors(const std::string &name, std::set<std::string> &seen, std::vector<std::string> &order) {
    if (!seen.insert(name).second) return;
    auto s = sections.find(name);
    if (s == sections.end()) return;
    for (const std::string &p : s->second.parents) ancestors(p, seen, order);
    order.push_back(name);
}

void tokenwork(celltype def) {
    switch (kindof(doordefval(def))) {
    case con::operdef: yynewtoken(operdef_token(def)); break;
    case con::fixdef: {
        std::vector<celltype> fixs;
        for (celltype l = fixdef_fixs(def); l != nil; l = conslist_tail(l)) fixs.push_back(conslist_head(l));
        inforce(fixs);
        std::vector<celltype> &kept = sections[current].fixs;
        kept.insert(kept.end(), fixs.begin(), fixs.end());
        break;
    }
    case con::sectdef: {
        current = wordtext(sectdef_word(def));
        section &s = sections[current];
        s.parents.clear();
        for (celltype l = sectdef_parents(def); l != nil; l = conslist_tail(l))
            s.parents.push_back(wordtext(parent_word(conslist_head(l))));
        std::set<std::string> seen = {current};
        std::vector<std::string> order;
        if (current != "prelude") ancestors("prelude", seen, order);
        for (const std::string &p : s.parents) ancestors(p, seen, order);
        for (const std::string &a : order) inforce(sections[a].fixs);
        break;
    }
    default: break;
    }
}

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
        tokenwork(def);
    }
    return 0;
}
