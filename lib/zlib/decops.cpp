// Two questions about one declaration: where it was written (its site), and
// which generic parameters and generic type constraints apply to it.
// Instances and local copies answer with the declaration they stand for.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The element of a schema text's declarations that provides a local copy's
// name, or the text itself when two provide it.
celltype provider(celltype local) {
    celltype sch = localdec_sch(local);
    if (!is(sch, con::textsch)) badcons(local, "decsite");
    celltype name = decname(local);
    celltype found = 0;
    for (celltype d = textsch_decls(sch); is(d, con::consdecls); d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        bool provides = false;
        if (isinclusion(dec)) {
            celltype sig = inclsig(dec);
            provides = sig != bottom && finddec(name, sigdecs(sig)) != bottom;
        } else if (isnameddec(dec)) {
            provides = equalnames(decname(dec), name) == TRUE;
        }
        if (!provides) continue;
        if (found != 0) return sch;
        found = dec;
    }
    if (found == 0) badcons(local, "decsite");
    return found;
}

}  // namespace

nattype decsite(celltype dec) {
    for (;;) {
        switch (deckind(dec)) {
        case con::vardec: return vardec_site(dec);
        case con::incldec: return incldec_site(dec);
        case con::gendec: return gendec_site(dec);
        case con::jokdec: return jokdec_site(dec);
        case con::asdec: return asdec_site(dec);
        case con::wilddec: return wilddec_site(dec);
        case con::instdec: dec = instdec_dec(dec); break;
        case con::localdec: {
            celltype p = provider(dec);
            if (kindof(p) == con::textsch) return sch_site(p);
            dec = p;
            break;
        }
        default: badcons(dec, "decsite");
        }
    }
}

namespace {

// decallgens and decallgtcs: second chooses the constraints.
listtype allgenerics(celltype dec, bool second, const char *caller) {
    for (;;) {
        switch (deckind(dec)) {
        case con::gendec: return nil;
        case con::vardec: {
            celltype def = vardec_def(dec);
            if (def != bottom && kindof(doordefval(def)) == con::axidef) {
                listtype fromdef = second ? axidef_gtcs(def) : axidef_gens(def);
                if (fromdef != nil) {
                    if (second) return fromdef;
                    celltype decls = textsch_decls(axidef_sch(def));
                    bool first = is(decls, con::consdecls) && consdecls_fore(decls) == dec;
                    if (!isschdef(def) || first) return fromdef;
                }
            }
            return second ? vardec_gtcs(dec) : vardec_gens(dec);
        }
        case con::instdec: {
            celltype base = instdec_dec(dec);
            return second ? decgtcs(base) : decgens(base);
        }
        case con::localdec: dec = localdec_dec(dec); break;
        default: badcons(dec, caller);
        }
    }
}

}  // namespace

listtype decallgens(celltype dec) { return allgenerics(dec, false, "decallgens"); }
listtype decallgtcs(celltype dec) { return allgenerics(dec, true, "decallgtcs"); }

}  // namespace tarno
