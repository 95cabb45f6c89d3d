// Variant getters and setters of paragraphs.  A paragraph is a DOOR onto one
// of the def kinds; a field that several kinds carry sits at a different
// offset in each, so the offsets are taken from the catalogue's field
// descriptors rather than written out here.
#include <cstring>
#include <initializer_list>

#include "types.h"

namespace tarno {

namespace {

constexpr unsigned firstdef = con::axidef, lastdef = con::operdef;
constexpr unsigned ndefs = lastdef - firstdef + 1;

// The offsets of one field name in every def kind (-1 where a kind has no
// such field), looked up in the descriptors on first use.
struct deffield {
    const char *name;
    bool ready = false;
    int at[ndefs] = {};

    explicit deffield(const char *n) : name(n) {}

    int offset(unsigned k) {
        if (!ready) {
            for (unsigned i = 0; i < ndefs; i++) {
                at[i] = -1;
                const consdesc &c = constable[firstdef + i];
                for (unsigned j = 0; j < c.nfields; j++)
                    if (strcmp(c.fields[j].name, name) == 0) at[i] = c.fields[j].offset;
            }
            ready = true;
        }
        return k >= firstdef && k <= lastdef ? at[k - firstdef] : -1;
    }
};

deffield pagef("page"), sitef("site"), docf("doc"), envf("env"), quietf("quiet"), errsf("errs"),
    cmdf("cmd"), tacf("tac"), gensf("gens"), constraintsf("constraints"), filef("file"), linef("line");

template <typename Kinds>
bool amongall(unsigned k, const Kinds &ks) {
    for (unsigned x : ks)
        if (x == k) return true;
    return false;
}
bool among(unsigned k, std::initializer_list<unsigned> ks) { return amongall(k, ks); }

bool isoutside(unsigned k) { return k >= con::typdef && k <= con::yydef; }

// The content cell and its kind.
struct para {
    celltype c;
    unsigned k;
    explicit para(celltype d) : c(doordefval(d)), k(kindof(c)) {}
};

// The kinds that carry a file and a line where they were read.
constexpr unsigned filekinds[] = {
    con::axidef,  con::datdef,      con::sectdef, con::thmdef,  con::givdef,  con::linkdef,
    con::jumpdef, con::errordef,    con::indexdef, con::informaldef, con::abbrdef, con::tamedef,
    con::reckdef, con::unitdef,     con::rfinedef, con::xpandef, con::fixdef,  con::tacdef,
};

}  // namespace

nattype defpage(celltype d) {
    para p(d);
    int at = pagef.offset(p.k);
    if (at >= 0) return cellword(p.c, at);
    if (among(p.k, {con::sectdef, con::thmdef, con::jumpdef, con::errordef, con::indexdef, con::informaldef,
                    con::fixdef}))
        return 65535;
    badcons(d, "defpage");
}

void setdefpage(celltype d, nattype n) {
    para p(d);
    int at = pagef.offset(p.k);
    if (at < 0) badcons(d, "setdefpage");
    cellword(p.c, at) = n;
}

nattype defsite(celltype d) {
    para p(d);
    int at = sitef.offset(p.k);
    if (at >= 0) return cellword(p.c, at);
    switch (p.k) {
    case con::linkdef: {
        celltype dec = linkdef_dec(d);
        if (kindof(doordecval(dec)) != con::vardec) badcons(dec, "defsite");
        return vardec_site(dec);
    }
    case con::jumpdef: return term_site(jumpdef_term(d));
    case con::informaldef: return 0;
    default: badcons(d, "defsite");
    }
}

namespace {

// The document of the first declaration of a list (bottom for none).
celltype firstdoc(celltype decs) { return decs == nil ? bottom : decdoc(conslist_head(decs)); }

celltype docof(celltype d, bool bycmd, const char *caller) {
    para p(d);
    if (isoutside(p.k)) return errordoc;
    if (bycmd && among(p.k, {con::axidef, con::datdef, con::thmdef}) && cellword(p.c, cmdf.offset(p.k)) != bottom)
        return errordoc;
    int at = docf.offset(p.k);
    if (at >= 0) return cellword(p.c, at);
    switch (p.k) {
    case con::datdef: {
        celltype frets = datdef_frets(d);
        return frets == nil ? bottom : decdoc(fret_dec(conslist_head(frets)));
    }
    case con::givdef: return firstdoc(givdef_gens(d));
    default: badcons(d, caller);
    }
}

}  // namespace

celltype defdoc2(celltype d) { return docof(d, false, "defdoc2"); }
celltype defdoc(celltype d) { return docof(d, true, "defdoc"); }

void setdefdoc(celltype d, celltype doc) {
    para p(d);
    int at = docf.offset(p.k);
    if (at >= 0) {
        cellword(p.c, at) = doc;
        return;
    }
    if (isoutside(p.k) || among(p.k, {con::datdef, con::givdef, con::enddocdef, con::abbrdef, con::tamedef,
                                       con::reckdef, con::termdef}))
        return;
    badcons(d, "setdefdoc");
}

celltype defenv(celltype d) {
    para p(d);
    int at = envf.offset(p.k);
    if (at < 0) badcons(d, "defenv");
    return cellword(p.c, at);
}

void setdefenv(celltype d, celltype sig) {
    para p(d);
    int at = envf.offset(p.k);
    if (at < 0) badcons(d, "setdefenv");
    cellword(p.c, at) = sig;
}

ordtype defquiet(celltype d) {
    para p(d);
    // Messages and the outputs of commands are never quiet, whatever their
    // own field holds.
    if (among(p.k, {con::typdef, con::asciidef, con::reportdef, con::enddef, con::tcdef, con::yydef, con::termdef}))
        return 63;
    int at = quietf.offset(p.k);
    if (at < 0) badcons(d, "defquiet");
    return cellhalf(p.c, at);
}

celltype deferrs(celltype d) {
    para p(d);
    int at = errsf.offset(p.k);
    if (at >= 0) return cellword(p.c, at);
    if (p.k == con::enddef || p.k == con::termdef) return nil;
    badcons(d, "deferrs");
}

void setdeferrs(celltype d, celltype list) {
    para p(d);
    int at = errsf.offset(p.k);
    if (at >= 0) {
        cellword(p.c, at) = list;
        return;
    }
    if (p.k == con::termdef) return;
    badcons(d, "setdeferrs");
}

celltype defcmd(celltype d) {
    para p(d);
    int at = cmdf.offset(p.k);
    return at >= 0 ? cellword(p.c, at) : bottom;
}

void setdefcmd(celltype d, celltype cmd) {
    para p(d);
    int at = cmdf.offset(p.k);
    if (at >= 0) {
        cellword(p.c, at) = cmd;
        return;
    }
    if (among(p.k, {con::reportdef, con::enddef, con::tracedef, con::tcdef, con::yydef, con::informaldef})) return;
    badcons(d, "setdefcmd");
}

celltype deftac(celltype d) {
    para p(d);
    if (!among(p.k, {con::axidef, con::thmdef, con::rfinedef})) badcons(d, "deftac");
    return cellword(p.c, tacf.offset(p.k));
}

celltype defgens(celltype d) {
    para p(d);
    return among(p.k, {con::axidef, con::thmdef}) ? cellword(p.c, gensf.offset(p.k)) : nil;
}

celltype defconstraints(celltype d) {
    para p(d);
    return among(p.k, {con::axidef, con::thmdef}) ? cellword(p.c, constraintsf.offset(p.k)) : nil;
}

void setdefconstraints(celltype d, celltype list) {
    para p(d);
    if (among(p.k, {con::axidef, con::thmdef})) cellword(p.c, constraintsf.offset(p.k)) = list;
}

celltype deffile(celltype d) {
    para p(d);
    if (!amongall(p.k, filekinds)) badcons(d, "deffile");
    return cellword(p.c, filef.offset(p.k));
}

nattype defline(celltype d) {
    para p(d);
    if (!amongall(p.k, filekinds)) badcons(d, "defline");
    return cellword(p.c, linef.offset(p.k));
}

namespace {

// setdeffile and setdefline: the kinds with a place, syntax errors included;
// reports, type errors and operator tokens take no place.
void setplace(celltype d, deffield &f, nattype v, const char *caller) {
    para p(d);
    if (amongall(p.k, filekinds) || p.k == con::yydef) {
        cellword(p.c, f.offset(p.k)) = v;
        return;
    }
    if (among(p.k, {con::reportdef, con::tcdef, con::operdef})) return;
    badcons(d, caller);
}

}  // namespace

void setdeffile(celltype d, celltype file) { setplace(d, filef, file, "setdeffile"); }
void setdefline(celltype d, nattype line) { setplace(d, linef, line, "setdefline"); }

}  // namespace tarno
