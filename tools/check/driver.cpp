// The checker's driver: the context stack (one record per level of
// checking, each with the queue of paragraphs waiting for delivery), the
// main document's entry, and cknextdef, which has the parser deliver
// paragraphs and performs each by its kind until something waits to be
// delivered, then hands out the oldest.
#include <cstring>

#include "checkdocs.h"
#include "eject.h"
#include "types.h"
#include "ucs.h"
#include "zlib.h"

namespace tarno {

docstack *checker = nullptr;
// Released records, chained through next; records are never given back.
static docstack *docstkfrees = nullptr;

void initdocstk() {
    while (checker != nullptr) {
        docstack *top = checker;
        checker = top->next;
        top->next = docstkfrees;
        docstkfrees = top;
    }
    docstkpush(bottom, bottom);
}

void docstkpush(celltype doc, celltype def) {
    docstack *record = docstkfrees;
    if (record != nullptr) docstkfrees = record->next;
    else record = static_cast<docstack *>(myalloc(sizeof(docstack)));
    *record = {doc, def, nil, 0, 0, checker};
    checker = record;
}

void docstkpop() {
    if (checker == nullptr) eject("docstack corrupted");
    docstack *top = checker;
    checker = top->next;
    top->next = docstkfrees;
    docstkfrees = top;
    if (checker == nullptr || checker->doc == bottom) return;
    // The level below reads with its own document's templates and tokens
    // again.
    reinstatefixs(checker->doc);
}

void reinstatefixs(celltype doc) {
    // Those in force are withdrawn first, so that each call does not add a
    // copy of them; the templates go in oldest first, as they were read,
    // each with the tokens of its words.
    yyclearfixs();
    listtype fixs = reverse(doc_fixs(doc));
    yynewfixs(fixs);
    for (celltype l = fixs; l != nil; l = conslist_tail(l)) yynewtokens(fix_toks(conslist_head(l)));
    yynewtokens(doc_tokens(doc));
}

void gcdocstk() {
    for (docstack *d = checker; d != nullptr; d = d->next) {
        collroot2(&d->doc);
        collroot2(&d->def);
        collroot2(&d->specdefs);
    }
}

int performspec(const char *name) {
    char *path = findinput(name, ".z");
    if (path == nullptr && latexmarkup()) path = findinput(name, ".tex");
    if (path == nullptr) return 0;
    installschemalookup();
    installslottokens();
    yyparsedoc(path);
    myfree(path);
    docstkpush(bottom, bottom);
    return 1;
}

namespace {

void queue(celltype def) { checker->specdefs = mkconslist(def, checker->specdefs); }

// The oldest queued paragraph, taken off the queue.
celltype dequeue() {
    listtype q = checker->specdefs;
    if (conslist_tail(q) == nil) {
        checker->specdefs = nil;
        return conslist_head(q);
    }
    while (conslist_tail(conslist_tail(q)) != nil) q = conslist_tail(q);
    celltype def = conslist_head(conslist_tail(q));
    setconslisttail(q, nil);
    return def;
}

// A syntax report: kept against the current document (the stand-by one
// before any header), dropped under the reckless directive, flawing the
// document unless it is a warning.
void syntaxreport(celltype yydef) {
    celltype doc = currentdoc();
    if (checker->reckless != 0) return;
    celltype what = yydef_what(yydef);
    if (what == bottom || strncmp(symtext(what), "Warning", 7) != 0) setdocflawed(doc, TRUEBOOLE);
    queue(yydef);
}

// A destination is a number other than 0.
bool hasdest(celltype informal) {
    celltype dest = informaldef_dest(informal);
    return dest != bottom && natbox_val(dest) != 0;
}

void dispatch(celltype def) {
    switch (caseof<consof::def>(def, "cknextdef")) {
    case consof::def::axidef: case consof::def::datdef: case consof::def::thmdef: case consof::def::givdef:
    case consof::def::linkdef: case consof::def::jumpdef: case consof::def::tacdef:
        performdef(def);
        break;
    case consof::def::sectdef: performsect(def); break;
    case consof::def::errordef: {
        // Its syntax report arrives as a paragraph of its own, ahead of it.
        celltype errs = deferrs(def);
        if (errs == nil || defkind(conslist_head(errs)) != con::yydef) badcons(errs, "cknextdef");
        setyydefzed(conslist_head(errs), mkdefzed(def));
        pitchdef(def);
        break;
    }
    case consof::def::reportdef: case consof::def::tcdef: queue(def); break;
    case consof::def::yydef: syntaxreport(def); break;
    case consof::def::indexdef:
        setindexdefdocs(def, documents);
        pitchdef(def);
        break;
    case consof::def::informaldef:
        setinformaldefdoc(def, currentdoc());
        if (hasdest(def)) queue(def);
        else pitchdef(def);
        break;
    case consof::def::enddocdef: performenddoc(); break;
    case consof::def::abbrdef: performabbr(def); break;
    case consof::def::tamedef: performtame(def); break;
    case consof::def::reckdef: performreckless(def); break;
    case consof::def::unitdef: case consof::def::rfinedef: case consof::def::xpandef:
        currentdoc();
        ckfwdef(def);
        break;
    case consof::def::fixdef:
        currentdoc();
        performfixs(fixdef_fixs(def), def);
        pitchdef(def);
        break;
    case consof::def::operdef: {
        celltype doc = currentdoc();
        yynewtoken(operdef_token(def));
        setdoctokens(doc, mkconslist(operdef_token(def), doc_tokens(doc)));
        break;
    }
    case consof::def::filedef: case consof::def::linedef: break;
    // None of these comes from the parser of a document: it keeps a root
    // directive to itself, a phrase's termdef goes to the phrase's caller,
    // and the rest are made outside the parse.
    case consof::def::rootdef: case consof::def::termdef: case consof::def::typdef:
    case consof::def::asciidef: case consof::def::enddef: case consof::def::tracedef:
        badcons(def, "cknextdef");
    }
}

}  // namespace

celltype cknextdef() {
    while (checker->specdefs == nil) {
        // The one point of the checker at which cells may move.
        if (gcdue()) gc(hp_collectroots);
        dispatch(yyparsedef());
    }
    return dequeue();
}

}  // namespace tarno
