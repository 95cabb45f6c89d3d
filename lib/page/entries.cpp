// The entry points of single items: each put function lays one item out on
// a connection with the style and the connection set (and, for the larger
// items, a line of 32767 in asciistyle), then gives back the style, the
// connection and the line length it found, so that entry points nest; each
// sput function renders the item into a new string through a connection
// that never asks troff.
#include "page.h"
#include "pagesession.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

celltype schshape(celltype sch) { return ppsch(sch, bottom, nullptr); }
celltype predshape(celltype pred) { return pppred(pred, FALSE); }
celltype decorsshape(celltype decors) { return mkblockshape(ppdecors(decors)); }

char *sputtermtext(celltype term, unsigned style) { return sput(putterm, term, static_cast<ordtype>(style)); }
char *sputpredtext(celltype pred, unsigned style) { return sput(putpred, pred, static_cast<ordtype>(style)); }

}  // namespace

void putterm(troffconnection *troff, celltype term, ordtype style) { putitem(troff, term, style, ppterm, TRUE); }

void putsch(troffconnection *troff, celltype sch, ordtype style) { putitem(troff, sch, style, schshape, TRUE); }
char *sputsch(celltype sch, ordtype style) { return sput(putsch, sch, style); }

void putpred(troffconnection *troff, celltype pred, ordtype style) { putitem(troff, pred, style, predshape, TRUE); }

void putzed(troffconnection *troff, celltype zed, ordtype style) { putitem(troff, zed, style, ppzed, TRUE); }
char *sputzed(celltype zed, ordtype style) { return sput(putzed, zed, style); }

void putdecname(troffconnection *troff, celltype dec, ordtype style) {
    putitem(troff, dec, style, ppdecname, FALSE);
}

char *sputdecname(celltype dec, ordtype style, Boolean newinscript) {
    Boolean savedindexing = indexing, savedinscript = inscript;
    indexing = TRUE;
    inscript = newinscript;
    char *text = sput(putdecname, dec, style);
    indexing = savedindexing;
    inscript = savedinscript;
    return text;
}

void putdecors(troffconnection *troff, celltype decors, ordtype style) {
    putitem(troff, decors, style, decorsshape, FALSE);
}
char *sputdecors(celltype decors, ordtype style) { return sput(putdecors, decors, style); }

// A trace paragraph is laid out without the paragraph set-up; the index and
// informal paragraphs have printers of their own.
void putdef(troffconnection *troff, celltype def, ordtype style) {
    switch (kindof(doordefval(def))) {
    case con::tracedef: puttrace(troff, def, style); break;
    case con::indexdef: putindex(troff, def); break;
    case con::informaldef: putinformal(troff, def); break;
    default: putdef2(troff, def, style);
    }
}

void puttrace(troffconnection *troff, celltype def, ordtype style) { putitem(troff, def, style, ppdef, FALSE); }

void pageroots(rootops op) {
    shapesroots(op);
    fmtroots(op);
    zeorzmroots(op);
    puttyperoots(op);
}

void installpagehooks() {
    zl_hooks.sputterm = sputtermtext;
    zl_hooks.sputpred = sputpredtext;
}

}  // namespace tarno
