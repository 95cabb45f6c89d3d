// The parts of the makers that the catalogue cannot state as constants:
// defaults computed from an argument, fresh counters, and the back-links a
// new paragraph writes into its declarations.
#include "cells.h"
#include "eject.h"

namespace tarno {

namespace {

nattype typevarcounter = 0;
nattype sigvarcounter = 0;

// The name and the synonym flag of a declaration, looking through instances
// and local copies.
celltype declaredname(celltype dec) {
    for (;;) {
        celltype c = doordecval(dec);
        switch (cellcons(c)) {
        case con::vardec: return vardec_name(dec);
        case con::gendec: return gendec_name(dec);
        case con::jokdec: return jokdec_name(dec);
        case con::instdec: dec = instdec_dec(dec); break;
        case con::localdec: dec = localdec_dec(dec); break;
        default: badcons(dec, "decname");
        }
    }
}

ordtype declaredsyn(celltype dec) {
    for (;;) {
        celltype c = doordecval(dec);
        switch (cellcons(c)) {
        case con::vardec: return vardec_syn(dec);
        case con::instdec: return instdec_syn(dec);
        case con::localdec: dec = localdec_dec(dec); break;
        default: badcons(dec, "decsyn");
        }
    }
}

}  // namespace

celltype hook_arg1(celltype name, ordtype, celltype) { return name; }
ordtype hook_decsynof1(celltype dec, celltype) { return declaredsyn(dec); }
celltype hook_decnameof1(celltype dec, celltype) { return declaredname(dec); }
celltype hook_schemasignil(celltype, celltype, nattype) { return mkschemasig(nil); }
nattype hook_typevarcount() { return typevarcounter; }
nattype hook_sigvarcount() { return sigvarcounter; }
void post_nexttypevar(celltype) { typevarcounter++; }
void post_nextsigvar(celltype) { sigvarcounter++; }

}  // namespace tarno

namespace tarno {

// The back-links from a new paragraph to the declarations it introduces are
// written by the declaration setters of the catalogue semantics; until those
// exist a new paragraph links nothing.
void post_backlinkaxidef(celltype, ordtype, celltype, celltype, celltype) {}
void post_backlinkdatdef(celltype, celltype) {}
void post_backlinkgivdef(celltype, celltype) {}
void post_backlinklinkdef(celltype, celltype) {}

}  // namespace tarno
