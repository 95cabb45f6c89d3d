// Program declarations, bodies and compilation units.  Every declaration
// is one selectable item between the start mark and the plain end mark;
// bodies carry no marks of their own.  Nested items are written in the
// order the sites number them: a subprogram's parameters, its
// specification statement, its declarations, its statements.  A
// subprogram declared without a body (a declaration, or the specification
// of a renaming) writes its header alone, a stub its header and "is
// separate".
#include <string>

#include "eject.h"
#include "programs.h"
#include "zconsts.h"

namespace tarno {

using namespace programtext;

namespace {



// "type N is ", the start of every type declaration.
void typehead(std::vector<celltype> &v, celltype name) {
    keyword(v, "type");
    v.push_back(ppaname(name));
    half(v);
    keyword(v, "is");
}

// "names : ", the names declared together.
void declared(std::vector<celltype> &v, listtype names) {
    v.push_back(commalist(names, ppaname));
    v.push_back(pphalfems(':'));
}

// "for X use ", the start of a representation clause.
void forhead(std::vector<celltype> &v, celltype what) {
    keyword(v, "for");
    v.push_back(what);
    half(v);
    keyword(v, "use");
}

// The index part of an unconstrained array: every index type followed by
// "range <>".
celltype unconstrained(listtype tnams) {
    std::vector<celltype> range;
    pushgap(range);
    range.insert(range.end(), {ppbold("range"), zchar2shape(HALFEM)});
    listtype sep = listof(range, listof({texts2shape("<>%c,%c", HALFEM, HALFEM), SH_BREAK0}));
    listtype fini = listof(range, listof({txt("<>")}));
    return blockof({txt("("), pplist(tnams, fini, sep, ppaname, nil), txt(")")});
}

void pprecord(std::vector<celltype> &v, celltype adec) {
    typehead(v, rctypadec_name(adec));
    nl(v);
    bold(v, "record");
    nl(v);
    for (listtype l = rctypadec_flds(adec); l != nil; l = conslist_tail(l)) {
        celltype fld = conslist_head(l);
        declared(v, pair_left(fld));
        v.push_back(ppaname(pair_right(fld)));
        semi(v);
        nl(v);
    }
    keyword(v, "end");
    bold(v, "record");
    semi(v);
}

void pppackage(std::vector<celltype> &v, celltype adec) {
    celltype name = pkgadec_name(adec);
    keyword(v, "package");
    v.push_back(ppaname(name));
    half(v);
    keyword(v, "is");
    nl(v);
    v.push_back(declblock(pkgadec_vdecs(adec)));
    if (pkgadec_pdecs(adec) != nil) {
        nl(v);
        bold(v, "private");
        nl(v);
        v.push_back(declblock(pkgadec_pdecs(adec)));
    }
    nl(v);
    keyword(v, "end");
    v.push_back(ppaname(name));
    semi(v);
}

void ppweb(std::vector<celltype> &v, celltype adec) {
    std::string number = slotnumber(webadec_slot(adec));
    celltype text = ppsymbytes(webadec_sym(adec));
    if (outputstyle == con::setstyle) {
        v.push_back(zchar2shape(SLOTOPEN));
        v.push_back(text);
        v.push_back(zchar2shape(SLOTCLOSE));
        pushslottab(v, number);
        return;
    }
    // As typed: the mark-up's own command, the same in both mark-ups.
    v.insert(v.end(), {texttoshape("\\web{"), texttoshape(number.c_str()), texttoshape("}{"), text, texttoshape("}")});
}

void ppparameter(std::vector<celltype> &v, celltype adec) {
    declared(v, paradec_names(adec));
    switch (paradec_nat(adec)) {
    case 0: break;
    case 1: bold(v, "in"); break;
    case 2: bold(v, "out"); break;
    case 3:
        bold(v, "in");
        pushgap(v);
        bold(v, "out");
        break;
    default: eject("Bad mode number in pppadec(), case paradec");
    }
    half(v);
    v.push_back(ppaname(paradec_tnam(adec)));
}

// A subprogram's header: keyword, name, parameters, the return type of a
// function and, outside plain text, its specification statement on a line
// of its own (plain text keeps only its marks).  Plain text starts every
// subprogram on a new line.
void subprogheader(std::vector<celltype> &v, celltype body) {
    bool fun = kindof(body) == con::funbody;
    if (ascii()) nl(v);
    keyword(v, fun ? "function" : "procedure");
    v.push_back(ppaname(body_name(body)));
    listtype pars = fun ? funbody_pars(body) : prcbody_pars(body);
    if (pars != nil) v.push_back(pppars(pars));
    if (fun) {
        v.push_back(SH_BREAK1);
        keyword(v, "return");
        v.push_back(ppaname(funbody_tnam(body)));
    }
    celltype spec = fun ? funbody_spec(body) : prcbody_spec(body);
    if (spec == bottom) return;
    if (ascii()) {
        pushshapes(v, emptysels(ppastm(spec)));
        return;
    }
    nl(v);
    v.push_back(ppastm(spec));
    nl(v);
}

// " is separate; ", the rest of a stub.
void separate(std::vector<celltype> &v) {
    half(v);
    keyword(v, "is");
    bold(v, "separate");
    v.push_back(texts2shape(";%c", HALFEM));
}

// "is", the body text, "end" and the name.
void bodytail(std::vector<celltype> &v, celltype body) {
    half(v);
    keyword(v, "is");
    pushshapes(v, ppbdytext(body_adecs(body), body_astms(body)));
    nl(v);
    keyword(v, "end");
    v.push_back(ppaname(body_name(body)));
    v.push_back(texts2shape(";%c", HALFEM));
}

void pushbody(std::vector<celltype> &v, celltype body) {
    unsigned k = kindof(body);
    if (k == con::pkgbody) {
        keyword(v, "package");
        keyword(v, "body");
        v.push_back(ppaname(body_name(body)));
        // A stub has no statement list.
        if (body_astms(body) == bottom) separate(v);
        else bodytail(v, body);
        return;
    }
    if (k != con::funbody && k != con::prcbody) badcons(body, "ppbody");
    subprogheader(v, body);
    // A subprogram declaration has no statement list: its header alone; a
    // stub has an empty one.
    if (body_astms(body) == bottom) v.push_back(texts2shape(";%c", HALFEM));
    else if (body_astms(body) == nil) separate(v);
    else bodytail(v, body);
}

void pprenaming(std::vector<celltype> &v, celltype unit, celltype old) {
    keyword(v, "renames");
    v.push_back(ppaname(unit));
    v.push_back(ppsixthems('.'));
    v.push_back(old);
    semi(v);
}

void items(std::vector<celltype> &v, celltype adec) {
    switch (caseof<consof::adec>(adec, "ppadec")) {
    case consof::adec::varadec:
        declared(v, varadec_names(adec));
        v.push_back(ppaname(varadec_tnam(adec)));
        semi(v);
        break;
    case consof::adec::conadec:
        declared(v, conadec_names(adec));
        keyword(v, "constant");
        v.push_back(ppaname(conadec_tnam(adec)));
        if (conadec_aexp(adec) != bottom) {
            v.push_back(texts2shape("%c:=%c", HALFEM, HALFEM));
            v.push_back(ppaexp(conadec_aexp(adec)));
        }
        semi(v);
        break;
    case consof::adec::ptypadec:
        typehead(v, ptypadec_name(adec));
        if (ptypadec_ltd(adec) == TRUEBOOLE) keyword(v, "limited");
        bold(v, "private");
        semi(v);
        break;
    case consof::adec::etypadec:
        typehead(v, etypadec_name(adec));
        v.insert(v.end(), {txt("("), commalist(etypadec_names(adec), ppaname), txt(")")});
        semi(v);
        break;
    case consof::adec::itypadec:
        typehead(v, itypadec_name(adec));
        keyword(v, "range");
        v.push_back(ppran(itypadec_ran(adec)));
        semi(v);
        break;
    case consof::adec::rtypadec:
        typehead(v, rtypadec_name(adec));
        v.push_back(ppacon(rtypadec_acon(adec)));
        semi(v);
        break;
    case consof::adec::atypadec:
        typehead(v, atypadec_name(adec));
        keyword(v, "array");
        if (atypadec_con(adec) == TRUEBOOLE) v.push_back(ppacon(atypadec_acon(adec)));
        else v.push_back(unconstrained(ixacon_tnams(atypadec_acon(adec))));
        half(v);
        keyword(v, "of");
        v.push_back(ppaname(atypadec_tnam(adec)));
        semi(v);
        break;
    case consof::adec::rctypadec: pprecord(v, adec); break;
    case consof::adec::stypadec:
        keyword(v, "subtype");
        v.push_back(ppaname(stypadec_name(adec)));
        half(v);
        keyword(v, "is");
        v.push_back(ppaname(stypadec_tnam(adec)));
        pushgap(v);
        v.push_back(ppacon(stypadec_acon(adec)));
        semi(v);
        break;
    case consof::adec::pkgadec: pppackage(v, adec); break;
    case consof::adec::bodyadec: v.push_back(ppbody(bodyadec_body(adec))); break;
    case consof::adec::subadec:
        keyword(v, "separate");
        v.insert(v.end(), {txt("("), ppanam(subadec_anam(adec)), txt(")")});
        pushgap(v);
        v.push_back(ppbody(subadec_body(adec)));
        break;
    case consof::adec::sprnadec: {
        // The specification's header, then the renaming directly.
        celltype body = sprnadec_body(adec);
        if (kindof(body) != con::funbody && kindof(body) != con::prcbody) badcons(body, "ppbody");
        std::vector<celltype> head;
        subprogheader(head, body);
        v.push_back(blockof(head));
        pushgap(v);
        pprenaming(v, sprnadec_unit(adec), ppaname(sprnadec_old(adec)));
        break;
    }
    case consof::adec::oprnadec:
        keyword(v, "function");
        v.push_back(ppstrliteral(oprnadec_op(adec)));
        v.push_back(pppars(oprnadec_pars(adec)));
        pushgap(v);
        keyword(v, "return");
        v.push_back(ppaname(oprnadec_tnam(adec)));
        pushgap(v);
        pprenaming(v, oprnadec_unit(adec), ppstrliteral(oprnadec_old(adec)));
        break;
    case consof::adec::adrepadec:
        forhead(v, ppaname(adrepadec_name(adec)));
        keyword(v, "at");
        v.push_back(ppaexp(adrepadec_aexp(adec)));
        semi(v);
        break;
    case consof::adec::lnrepadec:
        forhead(v, ppaexp(lnrepadec_attr(adec)));
        v.push_back(ppaexp(lnrepadec_len(adec)));
        semi(v);
        break;
    case consof::adec::enrepadec:
        forhead(v, ppaname(enrepadec_tnam(adec)));
        v.push_back(ppagg(enrepadec_agg(adec)));
        semi(v);
        break;
    // A record representation clause shows nothing: an empty item.
    case consof::adec::rcrepadec: break;
    case consof::adec::webadec: ppweb(v, adec); break;
    case consof::adec::paradec: ppparameter(v, adec); break;
    }
}

}  // namespace

celltype ppadec(celltype adec) {
    std::vector<celltype> v{startmark()};
    items(v, adec);
    v.push_back(zchar2shape(ENDMARK));
    return blockof(v);
}

celltype declblock(listtype adecs) { return pplist(adecs, nil, listof({SH_NEWLINE}), ppadec, nil); }

celltype ppbody(celltype body) {
    std::vector<celltype> v;
    pushbody(v, body);
    return blockof(v);
}

listtype ppbdytext(listtype adecs, listtype astms) {
    std::vector<celltype> v;
    if (adecs != nil) {
        v.push_back(SH_NEWLINE4);
        v.push_back(declblock(adecs));
    }
    if (astms != nil) {
        nl(v);
        bold(v, "begin");
        v.push_back(SH_NEWLINE4);
        v.push_back(stmtblock(astms));
    }
    return listof(v);
}

celltype pppars(listtype pars) {
    listtype sep = listof({texts2shape(";%c", HALFEM), SH_BREAK0});
    return blockof({txt("("), pplist(pars, nil, sep, ppadec, nil), txt(")")});
}

celltype ppunit(celltype unit) { return blockof({ppadec(unit_adec(unit))}); }

}  // namespace tarno
