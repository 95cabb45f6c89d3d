// The parse driver: the document's lexer state on standard input, the
// paragraphs handed out one at a time, oldest first, with the file and
// line they came from (file, line and root-path directives acted on as they
// pass), and the list of waiting paragraphs as a root.
#include "actions.h"
#include "eject.h"
#include "types.h"

namespace tarno {

celltype parsedefs = 0;
celltype phrasedefs = 0;
const char *rootpathorig = nullptr;

namespace {

// Fractional numerals and negative exponents become terms through the
// toolkit's division and minus, once the toolkit declares them.
void installkit() {
    uu_kit = {[] { return rdivword; }, [] { return uminusword; }, [] { return rdivdec; },
              [] { return uminusdec; }, decfix};
}

// The oldest paragraph, taken off parsedefs.
celltype takeoldest() {
    celltype prev = bottom;
    celltype l = parsedefs;
    while (conslist_tail(l) != nil) {
        prev = l;
        l = conslist_tail(l);
    }
    if (prev == bottom) parsedefs = nil;
    else setconslisttail(prev, nil);
    return conslist_head(l);
}

bool hasplace(unsigned kind) {
    switch (kind) {
    case con::operdef: case con::termdef: case con::reportdef: case con::tcdef: return false;
    default: return true;
    }
}

}  // namespace

void yyparsedoc(const char *path) {
    pushlexstate(path, stdin, tok::DOCSTART);
    initst();
    installkit();
}

celltype yyparsedef() {
    for (;;) {
        while (parsedefs == nil) {
            if (nibbletok() == tok::ENDINPUT) parsedefs = mkconslist(mkenddocdef(), parsedefs);
            else if (yyparse() != 0) report("S_BADDEF");
        }
        celltype def = takeoldest();
        switch (kindof(doordefval(def))) {
        case con::rootdef:
            myfree(const_cast<char *>(rootpathorig));
            rootpathorig = mystrdup(symtext(rootdef_name(def)));
            continue;
        case con::filedef:
            lexer->pathname = symtext(filedef_sym(def));
            lexer->sectpos = filedef_pos(def);
            return def;
        case con::linedef:
            // The count is signed in effect: LINE 0 makes the next line 0.
            lexer->lineno = linedef_nat(def) - 1;
            return def;
        case con::enddocdef:
            if (lexer->ufp.fp != nullptr && lexer->ufp.fp != stdin) fclose(lexer->ufp.fp);
            lexer->ufp.fp = nullptr;
            lexer->ateof = true;
            return def;
        default:
            if (hasplace(kindof(doordefval(def)))) {
                setdeffile(def, mksym(lexer->pathname.c_str()));
                setdefline(def, lexer->lineno);
            }
            if (kindof(doordefval(def)) == con::sectdef) setsectdefpos(def, lexer->sectpos);
            noteschema(def);
            return def;
        }
    }
}

celltype yywhereabouts() {
    char text[64];
    snprintf(text, sizeof text, "paragraph starting at line %ld:",
             static_cast<long>(static_cast<int32_t>(lexer != nullptr ? lexer->lineno : 0)));
    return mksym(text);
}

void yyenddoc() {
    if (lexer != nullptr) lexer->slottable = mkst();
}

void parsedefroots(rootops op) {
    if (op == INIT) {
        parsedefs = nil;
        phrasedefs = nil;
    } else {
        rootop(op, &parsedefs);
        if (op == GC) {
            collroot2(&phrasedefs);
            phraseroots();
        }
    }
    schemaroots(op);
}

void p_parsedefs(rootops op) { parsedefroots(op); }

}  // namespace tarno
