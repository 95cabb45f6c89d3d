// Decorating and undecorating declarations: the components of S′, S? or S!
// from those of S, and back.  A decorated or undecorated declaration is a
// new variable declaration of the new name that shares the old one's type
// term; a decorated inclusion includes the decorated schema and carries the
// decorated components in its types.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The word and decorations of a declaration's name.
void spelling(celltype dec, celltype *word, celltype *decors, const char *caller) {
    if (!namespelling(decname(dec), word, decors)) badcons(dec, caller);
}

// A new vardec of the name, with dec's synonym flag, type term and section.
celltype renamed(celltype dec, celltype name) {
    celltype d = mkvardec(name, decsyn(dec), dectyte(dec));
    setvardecdoc(d, decdoc(dec));
    return d;
}

celltype dcdec(celltype dec, celltype decor);

// ℙ of the schema type of the decorated components of sig.
celltype decoratedtype(celltype sig, celltype decor) {
    if (sig == bottom) eject("Bad type in dcdec");
    listbuilder parts;
    for (listtype l = sigdecs(sig); l != nil; l = conslist_tail(l)) parts.add(dcdec(conslist_head(l), decor));
    return mkpstype(mkschematype(mkschemasig(parts.finish(nil))));
}

celltype dcdec(celltype dec, celltype decor) {
    if (!isinclusion(dec)) {
        celltype word, decors;
        spelling(dec, &word, &decors, "dcdec");
        return renamed(dec, mklitname(word, append(decors, mkconslist(decor, nil))));
    }
    celltype tyte = incldec_tyte(dec);
    celltype term = mkdecorterm(tyte_term(tyte), decor);
    settermtype(term, decoratedtype(termschemasig(tyte_term(tyte)), decor));
    celltype newtyte = mktyte(term);
    settytetype(newtyte, decoratedtype(inclsig(dec), decor));
    celltype incl = mkincldec(newtyte);
    setincldecdoc(incl, errordoc);
    return incl;
}

}  // namespace

listtype dcdecs(listtype decs, celltype decor) {
    listbuilder r;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) r.add(dcdec(conslist_head(l), decor));
    return r.finish(nil);
}

celltype dcdecls(celltype decls, celltype decor) {
    declsbuilder r;
    for (; is(decls, con::consdecls); decls = consdecls_rear(decls)) r.add(dcdec(consdecls_fore(decls), decor));
    switch (decls == bottom ? 0 : kindof(decls)) {
    case con::nildecls:
    case con::jokdecls: return r.finish(decls);
    case con::asdecls: {
        celltype jok = dcdecls(asdecls_jok(decls), decor);
        return r.finish(mkasdecls(jok, dcdecls(asdecls_decls(decls), decor)));
    }
    default: badcons(decls, "dcdecls");
    }
}

namespace {

// The declaration with its last decoration taken off when that is decor;
// 0 when it has no decoration or another last one.
celltype uddec(celltype decor, celltype dec) {
    celltype word, decors;
    spelling(dec, &word, &decors, "uddecs");
    if (decors == nil || !equal(foot(decors), decor)) return 0;
    return renamed(dec, mklitname(word, front(decors)));
}

}  // namespace

listtype uddecs(celltype decor, listtype decs) {
    listbuilder r;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype d = uddec(decor, conslist_head(l));
        if (d != 0) r.add(d);
    }
    return r.finish(nil);
}

celltype uddecls(celltype decor, celltype decls) {
    declsbuilder r;
    for (; is(decls, con::consdecls); decls = consdecls_rear(decls)) {
        celltype d = uddec(decor, consdecls_fore(decls));
        if (d != 0) r.add(d);
    }
    return r.finish();
}

}  // namespace tarno
