// Variant getters and setters of paragraphs.  A paragraph is a DOOR onto one
// of the def kinds; a field that several kinds carry sits at a different
// offset in each, so the offsets come from the generated tables of variant
// fields (def_at_<field>: -1 where a kind has no such field).
#include <initializer_list>

#include "types.h"

namespace tarno {

namespace {

bool among(unsigned k, std::initializer_list<unsigned> ks) {
    for (unsigned x : ks)
        if (x == k) return true;
    return false;
}

bool isoutside(unsigned k) { return k >= con::typdef && k <= con::yydef; }

// The content cell and its kind.
struct para {
    celltype c;
    unsigned k;
    explicit para(celltype d) : c(doordefval(d)), k(kindof(c)) {}
};

// The kinds that carry a file and a line where they were read: all that
// have the fields but the syntax errors, whose place only the parser writes.
bool hasplace(unsigned k) { return def_at_file(k) >= 0 && k != con::yydef; }

}  // namespace

nattype defpage(celltype d) {
    para p(d);
    int at = def_at_page(p.k);
    if (at >= 0) return cellword(p.c, at);
    if (among(p.k, {con::sectdef, con::thmdef, con::jumpdef, con::errordef, con::indexdef, con::informaldef,
                    con::fixdef}))
        return 65535;
    badcons(d, "defpage");
}

void setdefpage(celltype d, nattype n) {
    para p(d);
    int at = def_at_page(p.k);
    if (at < 0) badcons(d, "setdefpage");
    cellword(p.c, at) = n;
}

nattype defsite(celltype d) {
    para p(d);
    int at = def_at_site(p.k);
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
    if (bycmd && among(p.k, {con::axidef, con::datdef, con::thmdef}) && cellword(p.c, def_at_cmd(p.k)) != bottom)
        return errordoc;
    int at = def_at_doc(p.k);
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
    int at = def_at_doc(p.k);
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
    int at = def_at_env(p.k);
    if (at < 0) badcons(d, "defenv");
    return cellword(p.c, at);
}

void setdefenv(celltype d, celltype sig) {
    para p(d);
    int at = def_at_env(p.k);
    if (at < 0) badcons(d, "setdefenv");
    cellword(p.c, at) = sig;
}

ordtype defquiet(celltype d) {
    para p(d);
    // Messages and the outputs of commands are never quiet, whatever their
    // own field holds.
    if (among(p.k, {con::typdef, con::asciidef, con::reportdef, con::enddef, con::tcdef, con::yydef, con::termdef}))
        return 63;
    int at = def_at_quiet(p.k);
    if (at < 0) badcons(d, "defquiet");
    return cellhalf(p.c, at);
}

celltype deferrs(celltype d) {
    para p(d);
    int at = def_at_errs(p.k);
    if (at >= 0) return cellword(p.c, at);
    if (p.k == con::enddef || p.k == con::termdef) return nil;
    badcons(d, "deferrs");
}

void setdeferrs(celltype d, celltype list) {
    para p(d);
    int at = def_at_errs(p.k);
    if (at >= 0) {
        cellword(p.c, at) = list;
        return;
    }
    if (p.k == con::termdef) return;
    badcons(d, "setdeferrs");
}

celltype defcmd(celltype d) {
    para p(d);
    int at = def_at_cmd(p.k);
    return at >= 0 ? cellword(p.c, at) : bottom;
}

void setdefcmd(celltype d, celltype cmd) {
    para p(d);
    int at = def_at_cmd(p.k);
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
    return cellword(p.c, def_at_tac(p.k));
}

celltype defgens(celltype d) {
    para p(d);
    return among(p.k, {con::axidef, con::thmdef}) ? cellword(p.c, def_at_gens(p.k)) : nil;
}

celltype defconstraints(celltype d) {
    para p(d);
    return among(p.k, {con::axidef, con::thmdef}) ? cellword(p.c, def_at_constraints(p.k)) : nil;
}

void setdefconstraints(celltype d, celltype list) {
    para p(d);
    if (among(p.k, {con::axidef, con::thmdef})) cellword(p.c, def_at_constraints(p.k)) = list;
}

celltype deffile(celltype d) {
    para p(d);
    if (!hasplace(p.k)) badcons(d, "deffile");
    return cellword(p.c, def_at_file(p.k));
}

nattype defline(celltype d) {
    para p(d);
    if (!hasplace(p.k)) badcons(d, "defline");
    return cellword(p.c, def_at_line(p.k));
}

namespace {

// setdeffile and setdefline: the kinds with a place, syntax errors included;
// reports, type errors and operator tokens take no place.
void setplace(celltype d, int (*at)(unsigned), nattype v, const char *caller) {
    para p(d);
    if (at(p.k) >= 0) {
        cellword(p.c, at(p.k)) = v;
        return;
    }
    if (among(p.k, {con::reportdef, con::tcdef, con::operdef})) return;
    badcons(d, caller);
}

}  // namespace

void setdeffile(celltype d, celltype file) { setplace(d, def_at_file, file, "setdeffile"); }
void setdefline(celltype d, nattype line) { setplace(d, def_at_line, line, "setdefline"); }

}  // namespace tarno
