// Variant getters and setters of declarations.  A declaration is a DOOR; its
// kind is the constructor of the door's content.  Instances (instdec) and
// local copies (localdec) pass most questions on to the declaration they
// stand for; the walks along such chains are loops.
#include "types.h"

namespace tarno {

namespace {

// Each getter below switches on this value: the constructor of the content behind the
// declaration's door, not the door's own kind.
unsigned deckind(celltype d) { return kindof(doordecval(d)); }

}  // namespace

// Walks instdec and localdec links until it reaches a declaration that holds a name; any other
// kind met on the way ejects through badcons.
celltype decname(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_name(d);
        case con::gendec: return gendec_name(d);
        case con::jokdec: return jokdec_name(d);
        case con::instdec: d = instdec_dec(d); break;
        case con::localdec: d = localdec_dec(d); break;
        default: badcons(d, "decname");
        }
    }
}

namespace {

// Unlike decname, no chain is followed: instdec, incldec and localdec each carry their own tyte,
// and caller names the ejection.
celltype tyteof(celltype d, const char *caller) {
    switch (deckind(d)) {
    case con::vardec: return vardec_tyte(d);
    case con::instdec: return instdec_tyte(d);
    case con::incldec: return incldec_tyte(d);
    case con::localdec: return localdec_tyte(d);
    default: badcons(d, caller);
    }
}

}  // namespace

celltype dectyte(celltype d) { return tyteof(d, "dectyte"); }
celltype decterm(celltype d) { return tyte_term(tyteof(d, "decterm")); }

// A gendec has no tyte, so its type is built: the declared type when there is one, else a given
// type when its paragraph is a givdef or datdef, else a generic type. For example, type bottom
// with a givdef paragraph gives mkpstype(mkgiventype(d)); a missing paragraph is read as kind 0 so
// that no bottom door is opened.
celltype decstype(celltype d) {
    if (deckind(d) == con::gendec) {
        celltype type = gendec_type(d);
        if (type != bottom) return mkpstype(type);
        celltype def = gendec_def(d);
        unsigned k = def == bottom ? 0 : kindof(doordefval(def));
        if (k == con::givdef || k == con::datdef) return mkpstype(mkgiventype(d));
        return mkpstype(mkgentype(d));
    }
    return tyte_type(tyteof(d, "decstype"));
}

// Generic and joker declarations carry no fix and answer bottom; instances and local copies ask
// the declaration they stand for.
celltype decfix(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_fix(d);
        case con::gendec:
        case con::jokdec: return bottom;
        case con::instdec: d = instdec_dec(d); break;
        case con::localdec: d = localdec_dec(d); break;
        default: badcons(d, "decfix");
        }
    }
}

namespace {

// decgens and decgtcs: the two lists of generic parameters.
celltype genericsof(celltype d, bool second, const char *caller) {
    // Only instdec is followed here; a local copy answers nil like the other kinds without
    // generics, even though other getters forward it.
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return second ? vardec_gtcs(d) : vardec_gens(d);
        case con::gendec:
        case con::localdec:
        case con::jokdec:
        case con::asdec:
        case con::wilddec: return nil;
        case con::instdec: d = instdec_dec(d); break;
        default: badcons(d, caller);
        }
    }
}

}  // namespace

celltype decgens(celltype d) { return genericsof(d, false, "decgens"); }
celltype decgtcs(celltype d) { return genericsof(d, true, "decgtcs"); }

// A local copy keeps its own document and is answered directly; only instances forward.
celltype decdoc(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_doc(d);
        case con::incldec: return incldec_doc(d);
        case con::gendec: return gendec_doc(d);
        case con::localdec: return localdec_doc(d);
        case con::instdec: d = instdec_dec(d); break;
        default: badcons(d, "decdoc");
        }
    }
}

// A jokdec ejects here, though decname accepts it.
celltype decuses(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_uses(d);
        case con::gendec: return gendec_uses(d);
        case con::localdec: return localdec_uses(d);
        case con::instdec: d = instdec_dec(d); break;
        default: badcons(d, "decuses");
        }
    }
}

// Generic and joker declarations have no separate printed name, so their plain name is returned.
celltype decpname(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_pname(d);
        case con::localdec: return localdec_pname(d);
        case con::gendec: return gendec_name(d);
        case con::jokdec: return jokdec_name(d);
        case con::instdec: d = instdec_dec(d); break;
        default: badcons(d, "decpname");
        }
    }
}

// A local copy borrows its paragraph: the loop moves d to the first declaration of its schema text
// and asks again, so the answer is that declaration's def.
celltype decdef(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_def(d);
        case con::gendec: return gendec_def(d);
        case con::instdec: return instdec_def(d);
        case con::incldec:
        case con::jokdec: return bottom;
        case con::localdec: {
            // The paragraph of the first declaration of the schema text the
            // local copy stands under.
            celltype sch = localdec_sch(d);
            // Both checks come before any field is read: a local copy outside a text schema, or
            // one whose declaration list is not a consdecls, ejects.
            if (sch == bottom || kindof(sch) != con::textsch) badcons(d, "decdef");
            celltype decls = textsch_decls(sch);
            if (decls == bottom || kindof(decls) != con::consdecls) badcons(d, "decdef");
            d = consdecls_fore(decls);
            break;
        }
        default: badcons(d, "decdef");
        }
    }
}

// Only vardec and instdec hold a syntax value; a local copy forwards, and every other kind ejects.
ordtype decsyn(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: return vardec_syn(d);
        case con::instdec: return instdec_syn(d);
        case con::localdec: d = localdec_dec(d); break;
        default: badcons(d, "decsyn");
        }
    }
}

// No chain is followed; a local copy answers nil, and setdecjoks ignores writes to it, so the two
// stay consistent.
celltype decjoks(celltype d) {
    switch (deckind(d)) {
    case con::vardec: return vardec_joks(d);
    case con::incldec: return incldec_joks(d);
    case con::gendec: return gendec_joks(d);
    case con::instdec: return instdec_joks(d);
    case con::localdec: return nil;
    default: badcons(d, "decjoks");
    }
}

// The joker-like kinds have no signature of their own and get an empty schema signature built on
// each call.
celltype decsig(celltype d) {
    switch (deckind(d)) {
    case con::vardec: return vardec_sig(d);
    case con::incldec: return incldec_sig(d);
    case con::instdec: return instdec_sig(d);
    case con::jokdec:
    case con::asdec:
    case con::wilddec:
    case con::onedec: return mkschemasig(nil);
    default: badcons(d, "decsig");
    }
}

// Strips instdec layers only; a local copy counts as a base here, unlike in decname, which
// forwards it.
celltype basedec(celltype d) {
    for (;;) {
        switch (deckind(d)) {
        case con::instdec: d = instdec_dec(d); break;
        case con::vardec:
        case con::gendec:
        case con::localdec:
        case con::jokdec:
        case con::asdec:
        case con::wilddec:
        case con::onedec: return d;
        default: badcons(d, "basedec");
        }
    }
}

void setdecjoks(celltype d, celltype list) {
    switch (deckind(d)) {
    case con::vardec: setvardecjoks(d, list); break;
    case con::incldec: setincldecjoks(d, list); break;
    case con::gendec: setgendecjoks(d, list); break;
    case con::instdec: setinstdecjoks(d, list); break;
    case con::localdec: break;
    default: badcons(d, "setdecjoks");
    }
}

// Writing through an instdec lands on the declaration it stands for, so each instance of it then
// reads the new name.
void setdecpname(celltype d, celltype name) {
    for (;;) {
        switch (deckind(d)) {
        case con::vardec: setvardecpname(d, name); return;
        case con::localdec: setlocaldecpname(d, name); return;
        case con::instdec: d = instdec_dec(d); break;
        default: badcons(d, "setdecpname");
        }
    }
}

// Unlike decdef, a local copy is not accepted here and ejects; the kinds that hold no paragraph
// ignore the write.
void setdecdef(celltype d, celltype def) {
    switch (deckind(d)) {
    case con::vardec: setvardecdef(d, def); break;
    case con::gendec: setgendecdef(d, def); break;
    case con::instdec: setinstdecdef(d, def); break;
    // A joker "as" a declaration: the declaration it stands for is the
    // paragraph's own; a onedec names a declaration made elsewhere.
    case con::asdec: setdecdef(asdec_dec(d), def); break;
    case con::incldec:
    case con::jokdec:
    case con::wilddec:
    case con::onedec: break;
    default: badcons(d, "setdecdef");
    }
}

// An instdec ejects here, although decuses reads through it to its declaration.
void setdecuses(celltype d, celltype list) {
    switch (deckind(d)) {
    case con::vardec: setvardecuses(d, list); break;
    case con::gendec: setgendecuses(d, list); break;
    case con::localdec: setlocaldecuses(d, list); break;
    default: badcons(d, "setdecuses");
    }
}

// ---------------------------------------------------------------- back-links
namespace {

// Links the declaration to its paragraph and, for a vardec with a generic list, each generic
// parameter too; the call back into setdecsdef handles nesting.
void linkdec(celltype dec, celltype def) {
    setdecdef(dec, def);
    if (deckind(dec) == con::vardec && vardec_gens(dec) != bottom) setdecsdef(vardec_gens(dec), def);
}

}  // namespace

// The list ends at nil; bottom entries are skipped rather than linked.
void setdecsdef(celltype decs, celltype def) {
    for (celltype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        if (dec != bottom) linkdec(dec, def);
    }
}

// Follows the declaration chain: each consdecls links its fore and moves to its rear, asdecls is
// unwrapped, and nildecls or jokdecls ends it. For consdecls(a, consdecls(b, nildecls)), a is
// linked, then b, then the walk stops.
void setdeclsdef(celltype decls, celltype def) {
    for (;;) {
        switch (kindof(decls)) {
        case con::consdecls:
            if (consdecls_fore(decls) != bottom) linkdec(consdecls_fore(decls), def);
            decls = consdecls_rear(decls);
            break;
        case con::asdecls: decls = asdecls_decls(decls); break;
        case con::nildecls:
        case con::jokdecls: return;
        default: badcons(decls, "setdeclsdef");
        }
    }
}

}  // namespace tarno
