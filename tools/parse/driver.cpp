// The parse driver: the document's lexer state on standard input, the
// paragraphs handed out one at a time, oldest first, with the file and
// the line they begin on (file, line and root-path directives acted on as
// they pass), the list of waiting paragraphs as a root, and the roots of a
// lexer and parser run without a session.
#include "actions.h"
#include "eject.h"
#include "types.h"

namespace tarno {

celltype phrasedefs = 0;
const char *rootpathorig = nullptr;

namespace {

// Fractional numerals and negative exponents become terms through the
// toolkit's division and minus, once the toolkit declares them.
void installkit() {
    uu_kit = {[] { return rdivword; }, [] { return uminusword; }, [] { return rdivdec; },
              [] { return uminusdec; }, decfix};
}

// The paragraphs taken off parsedefs in one go, oldest first, so that a
// paragraph of text that made many (a zed box of many items) is handed out
// in time linear in their number.  Nothing is parsed while any wait here.
celltype ready = 0;

celltype takeoldest() {
    if (ready == 0 || ready == nil) {
        ready = nil;
        for (celltype l = parsedefs; l != nil; l = conslist_tail(l)) ready = mkconslist(conslist_head(l), ready);
        parsedefs = nil;
    }
    celltype def = conslist_head(ready);
    ready = conslist_tail(ready);
    return def;
}

// The waiting paragraphs all on parsedefs again, newest first.
void unready() {
    if (ready == 0) return;
    celltype older = nil;
    for (celltype l = ready; l != nil; l = conslist_tail(l)) older = mkconslist(conslist_head(l), older);
    parsedefs = cat(parsedefs, older);
    ready = nil;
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
        while (parsedefs == nil && (ready == 0 || ready == nil)) {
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
                setdefline(def, lexer->paraline);
            }
            if (kindof(doordefval(def)) == con::sectdef) setsectdefpos(def, lexer->sectpos);
            return def;
        }
    }
}

celltype yywhereabouts() {
    char text[64];
    snprintf(text, sizeof text, "paragraph starting at line %ld:",
             static_cast<long>(static_cast<int32_t>(lexer != nullptr ? lexer->paraline : 0)));
    return mksym(text);
}

void yyenddoc() {
    if (lexer != nullptr) lexer->slottable = mkst();
}

void parsedefroots(rootops op) {
    if (op == INIT || op == GRAB) {
        parsedefs = nil;
        phrasedefs = nil;
        ready = nil;
    }
    if (op == STASH || op == SPACEC) unready();
    if (op != INIT) rootop(op, &parsedefs);
    if (op == GC) {
        if (ready != 0) collroot2(&ready);
        collroot2(&phrasedefs);
        phraseroots();
    }
}

void p_parsedefs(rootops op) { parsedefroots(op); }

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
