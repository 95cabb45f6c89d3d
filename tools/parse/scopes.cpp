// The token scopes the grammar opens while it reads a paragraph: type marks
// and subprogram names of the program language, jokers and tactic
// parameters.  Each scope is recorded as it opens, so that every one opened
// during a call of the parser can be taken back when the call ends, however
// it ends (an error path that pops past the construct that would have taken
// it back, a full stack); taking a scope back twice leaves its words NAME.
// The helpers every action file shares (the language switch, reports with
// a number, raw strings) are here too.
#include <cstdio>
#include <vector>

#include "actions.h"
#include "parseinternal.h"

namespace tarno {

listtype (*ck2toks)(celltype slot) = [](celltype) -> listtype { return nil; };

namespace {

enum class scopekind { toks, joks, tacpars };

struct scope {
    scopekind kind;
    listtype list;
};

// No collection runs inside a parse, and the list is emptied when the
// outermost call ends, so the cells it holds need no roots.
std::vector<scope> opened;

void record(scopekind kind, listtype list) {
    if (list != nil) opened.push_back({kind, list});
}

}  // namespace

void scopetoks(listtype toks, bool checked) {
    if (checked) yynewkeys(toks, FWLEX);
    else yynewtoks(toks, FWLEX);
    record(scopekind::toks, toks);
}

void unscopetoks(listtype toks) { yyoldtoks(toks, FWLEX); }

void scopejoks(listtype joks) {
    newjoks(joks);
    record(scopekind::joks, joks);
}

void unscopejoks(listtype joks) { oldjoks(joks); }

void scopetacpars(listtype decs) {
    newtacpars(decs);
    record(scopekind::tacpars, decs);
}

void unscopetacpars(listtype decs) { oldtacpars(decs); }

size_t scopemark() { return opened.size(); }

void unscopesince(size_t mark) {
    while (opened.size() > mark) {
        scope s = opened.back();
        opened.pop_back();
        switch (s.kind) {
        case scopekind::toks: unscopetoks(s.list); break;
        case scopekind::joks: unscopejoks(s.list); break;
        case scopekind::tacpars: unscopetacpars(s.list); break;
        }
    }
}

void setlanguage(unsigned lang) {
    if (lexer != nullptr) lexer->language = lang;
}

void reportnumber(const char *key, nattype n) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(n));
    yyerror(key, text);
}

celltype rawsym(celltype wsym) { return mksym(zchars2rawstr(wsymtext(wsym))); }

}  // namespace tarno
