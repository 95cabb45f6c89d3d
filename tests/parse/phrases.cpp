#include "phrases.h"

#include <cstdio>
#include <deque>

namespace parsetest {

parsed parse(nattype start, const std::string &text) {
    static std::deque<std::string> kept;   // the streams read from them live as long as the child
    kept.push_back(text);
    std::string &bytes = kept.back();
    FILE *fp = bytes.empty() ? fopen("/dev/null", "r") : fmemopen(bytes.data(), bytes.size(), "r");
    yyreports.clear();
    parsedefs = nil;
    pushlexstate("test", fp, start);
    initst();
    parsed out;
    out.result = yyparse();
    out.def = parsedefs == nil ? bottom : conslist_head(parsedefs);
    for (const yyreport &r : yyreports) out.keys += (out.keys.empty() ? "" : " ") + r.key;
    poplexstate();
    return out;
}

celltype phrasecell(celltype def, nattype start) {
    switch (start) {
    case tok::PREDSTART: return textsch_pred(axidef_sch(def));
    case tok::STXTSTART: return axidef_sch(def);
    case tok::DECSTART: case tok::DECLSSTART: {
        celltype sch = axidef_sch(def);
        return kindof(sch) == con::textsch ? textsch_decls(sch) : sch;
    }
    case tok::TERMSTART: case tok::TERMSSTART: return termdef_term(def);
    default: return jumpdef_term(def);
    }
}

std::string phrase(nattype start, const std::string &text) {
    parsed p = parse(start, text);
    if (p.def == bottom) return "";
    return zsupport::dump(phrasecell(p.def, start));
}

}  // namespace parsetest
