// The boxed form of an axiomatic paragraph, the form in which the session
// shows every paragraph: the predicate with its conjuncts one a line, no
// bar over a true predicate, and the kind of box made explicit (an omitted
// box becomes an anonymous one, a box that declares just the name of a
// schema definition becomes a named one).
#include "zlibinternal.h"

namespace tarno {

namespace {

// The one declaration of the text's list, or bottom.
celltype onlydec(celltype sch) {
    celltype decls = textsch_decls(sch);
    if (!is(decls, con::consdecls) || !is(consdecls_rear(decls), con::nildecls)) return bottom;
    return consdecls_fore(decls);
}

bool declaresschema(celltype sch) {
    celltype dec = onlydec(sch);
    return dec != bottom && deckind(dec) == con::vardec && isschdefdec(dec) && is(decterm(dec), con::schterm);
}

}  // namespace

celltype enbox(celltype def) {
    if (def == bottom || kindof(def) != DOORK || kindof(doordefval(def)) != con::axidef) return def;
    celltype sch = axidef_sch(def);
    if (!is(sch, con::textsch) || istermsch(sch)) return def;
    celltype pred = predtoconjpred(textsch_pred(sch));
    celltype text = mktextsch(textsch_decls(sch), pred);
    if (is(pred, con::truepred)) settextschbar(text, FALSEBOOLE);
    localisesch(text, errordoc);
    unsigned box = axidef_box(def);
    if (box == con::omitbox) box = con::anonbox;
    if (declaresschema(sch)) box = con::namebox;
    celltype made = mkaxidef(box, axidef_gens(def), axidef_gtcs(def), text);
    // The declarations stay the source's: the boxed form is a view of it.
    post_backlinkaxidef(def, axidef_box(def), axidef_gens(def), axidef_gtcs(def), sch);
    setdefenv(made, defenv(def));
    setdefdoc(made, defdoc2(def));
    return made;
}

}  // namespace tarno
