// Localisation of a schema text: its signature computed and stored, each
// declared name once and every component of an included schema a local
// declaration of this text, unless a declaration of the same name and an
// equal type came before it; what is not yet known of an included
// signature stays a merge part.  Namesakes are found through a table by
// name, so a text of many components costs one pass.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

struct localisation {
    listtype decs = nil;        // the components so far, the latest in front
    namemap<celltype> latest;   // by name: the latest component of that name

    // The component that stands for d: the latest of its name when its type
    // equals d's, else none.
    celltype namesake(celltype d) {
        celltype *seen = latest.find(decname(d));
        return seen != nullptr && equaltypes(decstype(d), decstype(*seen)) ? *seen : bottom;
    }
    void add(celltype d) {
        decs = mkconslist(d, decs);
        bool added;
        if (celltype *seen = latest.insert(decname(d), d, &added)) *seen = d;
    }
};

}  // namespace

void localisesch(celltype sch, celltype doc) {
    celltype base = mkschemasig(nil);
    bool merged = false;
    localisation loc;
    if (is(sch, con::textsch)) {
        for (celltype l = textsch_decls(sch); is(l, con::consdecls); l = consdecls_rear(l)) {
            celltype d = consdecls_fore(l);
            switch (deckind(d)) {
            case con::vardec:
            case con::instdec:
            case con::localdec:
                if (is(decname(d), con::litname) && loc.namesake(d) == bottom) loc.add(d);
                break;
            case con::incldec: {
                celltype t = expandtype(prune(term_type(decterm(d))));
                celltype s = is(t, con::pstype) ? expandtype(prune(pstype_type(t))) : bottom;
                celltype type = t;
                if (is(s, con::schematype)) {
                    celltype sg = expandsig(schematype_sig(s));
                    celltype first = bottom;
                    if (is(sg, con::schemasig)) first = sg;
                    else if (is(sg, con::mergesig) && is(mergesig_sig1(sg), con::schemasig)) first = mergesig_sig1(sg);
                    listbuilder standing;
                    if (first != bottom)
                        for (listtype c = schemasig_decs(first); c != nil; c = conslist_tail(c)) {
                            celltype comp = conslist_head(c);
                            celltype stand = loc.namesake(comp);
                            if (stand == bottom) {
                                stand = mklocaldec(comp, dectyte(comp));
                                setlocaldecsch(stand, sch);
                                setlocaldecdoc(stand, doc);
                                loc.add(stand);
                            }
                            standing.add(stand);
                        }
                    celltype own = mkschemasig(standing.finish(nil));
                    if (first == sg) {
                        type = mkpstype(mkschematype(own));
                    } else if (first != bottom) {
                        type = mkpstype(mkschematype(mkmergesig(own, mergesig_sig2(sg))));
                        base = mkmergesig(mergesig_sig2(sg), base);
                        merged = true;
                    } else {
                        type = mkpstype(s);
                        base = mkmergesig(sg, base);
                        merged = true;
                    }
                }
                settytetype(dectyte(d), type);
                break;
            }
            case con::jokdec:
            case con::asdec:
            case con::wilddec: break;
            default: badcons(d, "localisesch");
            }
        }
    }
    celltype sig;
    if (!merged) sig = mkschemasig(sortdecs(loc.decs));
    else if (loc.decs != nil) sig = mkmergesig(mkschemasig(sortdecs(loc.decs)), base);
    else sig = base;
    setschsig(sch, expandsig(sig));
}

}  // namespace tarno
