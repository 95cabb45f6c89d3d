// The checker's token work between paragraphs, for runs of the parser
// without the checker (the test program zparse, the benchmarks): an
// operator directive's token and a template paragraph's templates are put
// in force, and at a section header the templates of the prelude and of
// every ancestor section again (the lexer withdraws the templates in force
// at every section header).  The templates are kept by cell, so a run that
// collects forgets them first.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "parse.h"
#include "types.h"
#include "ucs.h"

namespace tarno {

namespace {

std::string wordtext(celltype word) {
    char *text = sprintzchars(wsymtext(word_wsym(word)));
    std::string out = text;
    myfree(text);
    return out;
}

// Each section's templates and parents, as read so far.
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

}  // namespace

void yytokenwork(celltype def) {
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

void yyforgetsections() {
    sections.clear();
    current.clear();
}

}  // namespace tarno
