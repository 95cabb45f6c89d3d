// The parts of the makers that the catalogue cannot state as constants:
// defaults computed from an argument, fresh counters, and the back-links a
// new paragraph writes into its declarations.
#include "cells.h"
#include "eject.h"
#include "types.h"

namespace tarno {

namespace {

nattype typevarcounter = 0;
nattype sigvarcounter = 0;

}  // namespace

celltype hook_arg1(celltype name, ordtype, celltype) { return name; }
ordtype hook_decsynof1(celltype dec, celltype) { return decsyn(dec); }
celltype hook_decnameof1(celltype dec, celltype) { return decname(dec); }
celltype hook_schemasignil(celltype, celltype, nattype) { return mkschemasig(nil); }
nattype hook_typevarcount() { return typevarcounter; }
nattype hook_sigvarcount() { return sigvarcounter; }
void post_nexttypevar(celltype) { typevarcounter++; }
void post_nextsigvar(celltype) { sigvarcounter++; }

}  // namespace tarno

namespace tarno {

namespace {

// The declaration sequence of a schema text; bottom when it is not a text
// (a joker or wild schema text of a pattern declares nothing).
celltype textdecls(celltype sch) {
    if (sch == bottom || kindof(sch) != con::textsch) return bottom;
    return textsch_decls(sch);
}

}  // namespace

// A new axiomatic paragraph owns its generic parameters, the declarations of
// its schema text and those of the schema texts of the schema types it
// declares its variables with.
void post_backlinkaxidef(celltype made, ordtype, celltype gens, celltype gtcs, celltype sch) {
    setdecsdef(gens, made);
    setdecsdef(gtcs, made);
    celltype decls = textdecls(sch);
    if (decls == bottom) return;
    setdeclsdef(decls, made);
    for (celltype ds = decls;;) {
        unsigned k = kindof(ds);
        if (k == con::asdecls) {
            ds = asdecls_decls(ds);
            continue;
        }
        if (k != con::consdecls) break;
        celltype fore = consdecls_fore(ds);
        if (fore != bottom && kindof(doordecval(fore)) == con::vardec && vardec_tyte(fore) != bottom) {
            celltype term = tyte_term(vardec_tyte(fore));
            if (term != bottom && kindof(term) == con::schterm) {
                celltype inner = textdecls(schterm_sch(term));
                if (inner != bottom) setdeclsdef(inner, made);
            }
        }
        ds = consdecls_rear(ds);
    }
}

// A free type owns its type names and the constructors of its branches.
void post_backlinkdatdef(celltype made, celltype frets) {
    for (celltype l = frets; l != nil; l = conslist_tail(l)) {
        celltype fret = conslist_head(l);
        setgendecdef(fret_dec(fret), made);
        for (celltype b = fret_bras(fret); b != nil; b = conslist_tail(b)) setdecdef(bra_dec(conslist_head(b)), made);
    }
}

void post_backlinkgivdef(celltype made, celltype gens) { setdecsdef(gens, made); }

void post_backlinklinkdef(celltype made, celltype dec) { setvardecdef(dec, made); }

}  // namespace tarno
