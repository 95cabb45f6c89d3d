// Program statements: each one selectable item, its shapes between the
// start mark and the end mark of its site, the statements nested in it
// (branches, alternatives, loop bodies) items of their own inside it.
// Compound statements start each part on a new line at the statement's
// margin and indent the nested lists by four units.  The specification
// statement is Z inside: in troff its slot number stands at the tab stop on
// its last line; the plain styles write it as it is typed,
// Δ{N}{frame}{pre}{post}.  What a style does not show (the until predicate
// of a loop in plain text) keeps its marks, so that the items stay in step
// with the sites.
#include <string>

#include "programs.h"
#include "zconsts.h"

namespace tarno {

using namespace programtext;

namespace {



// A nested list of statements: four units in, then back at the margin.
void pushnested(std::vector<celltype> &v, listtype astms) {
    v.push_back(SH_NEWLINE4);
    v.push_back(stmtblock(astms));
    nl(v);
}

// The until predicate of a loop; leadingnl FALSE leaves out the line break
// before it.  Plain text does not show it (its marks stay).
void pushuntil(std::vector<celltype> &v, celltype until, bool leadingnl) {
    if (until == bottom) return;
    celltype pred = pppred(until, FALSE);
    if (ascii()) {
        pushshapes(v, emptysels(pred));
        return;
    }
    if (leadingnl) nl(v);
    keyword(v, "until");
    bool braced = outputstyle == con::setasciistyle;
    if (braced) v.push_back(zchar2shape('{'));
    v.push_back(pred);
    if (braced) v.push_back(zchar2shape('}'));
    nl(v);
}

// The loop's name on a line of its own.
void pushlabel(std::vector<celltype> &v, celltype name) {
    if (name == bottom) return;
    v.push_back(ppaname(name));
    v.push_back(txt(": "));
    nl(v);
}

// "loop", the body, "end loop" and the name.
void pushloopbody(std::vector<celltype> &v, celltype name, listtype astms) {
    bold(v, "loop");
    pushnested(v, astms);
    keyword(v, "end");
    bold(v, "loop");
    if (name != bottom) {
        half(v);
        v.push_back(ppaname(name));
    }
    v.push_back(txt(";"));
}

// "if c then" or "elsif c then" and the statements it guards.
void guarded(std::vector<celltype> &v, const char *word, celltype cond, listtype astms) {
    keyword(v, word);
    v.push_back(ppaexp(cond));
    half(v);
    bold(v, "then");
    pushnested(v, astms);
}

void ppif(std::vector<celltype> &v, celltype astm) {
    guarded(v, "if", ifastm_aexp(astm), ifastm_then(astm));
    for (listtype l = ifastm_elsif(astm); l != nil; l = conslist_tail(l))
        guarded(v, "elsif", pair_left(conslist_head(l)), pair_right(conslist_head(l)));
    if (ifastm_els(astm) != nil) {
        bold(v, "else");
        pushnested(v, ifastm_els(astm));
    }
    keyword(v, "end");
    bold(v, "if");
    v.push_back(txt(";"));
}

void ppcase(std::vector<celltype> &v, celltype astm) {
    keyword(v, "case");
    v.push_back(ppaexp(caseastm_aexp(astm)));
    half(v);
    keyword(v, "is");
    nl(v);
    listtype bar = listof({pphalfems('|')});
    for (listtype l = caseastm_alts(astm); l != nil; l = conslist_tail(l)) {
        celltype alt = conslist_head(l);
        std::vector<celltype> when;
        keyword(when, "when");
        when.push_back(pplist(pair_left(alt), nil, bar, ppran, nil));
        when.push_back(texts2shape("=>%c", HALFEM));
        v.push_back(blockof(when));
        pushnested(v, pair_right(alt));
    }
    if (caseastm_dflt(astm) != nil) {
        keyword(v, "when");
        keyword(v, "others");
        v.push_back(txt("=>"));
        pushnested(v, caseastm_dflt(astm));
    }
    keyword(v, "end");
    bold(v, "case");
    v.push_back(txt(";"));
}

void ppfor(std::vector<celltype> &v, celltype astm) {
    celltype name = forastm_name(astm);
    pushlabel(v, name);
    keyword(v, "for");
    v.push_back(ppaname(conslist_head(varadec_names(forastm_ctl(astm)))));
    v.push_back(zchar2shape(THIRDEM));
    keyword(v, "in");
    if (forastm_rev(astm) == TRUEBOOLE) keyword(v, "reverse");
    v.push_back(ppran(forastm_ran(astm)));
    v.push_back(zchar2shape(THIRDEM));
    pushuntil(v, forastm_until(astm), true);
    pushloopbody(v, name, forastm_astms(astm));
}

void ppwhile(std::vector<celltype> &v, celltype astm) {
    celltype name = whileastm_name(astm), cond = whileastm_aexp(astm);
    pushlabel(v, name);
    if (cond != bottom) {
        keyword(v, "while");
        v.push_back(ppaexp(cond));
        half(v);
    }
    pushuntil(v, whileastm_until(astm), cond != bottom);
    pushloopbody(v, name, whileastm_astms(astm));
}

// The frame's names through ppname, sep between neighbours.
celltype framenames(listtype names, listtype sep) { return pplist(names, nil, sep, ppname, nil); }

void ppspec(std::vector<celltype> &v, celltype astm) {
    std::string number = slotnumber(specastm_slot(astm));
    listtype names = specastm_names(astm);
    celltype pre = pppred(specastm_pre(astm), FALSE), post = pppred(specastm_post(astm), FALSE);
    celltype delta = texts2shape("%c%c", DELTA, HALFEM);
    if (set()) {
        if (names != nil)
            v.push_back(blockof({delta, framenames(names, listof({texts2shape(",%c", HALFEM), SH_BREAK0}))}));
        v.push_back(SH_BREAK0);
        v.push_back(blockof({txt("["), pre, texts2shape(",%c", HALFEM), SH_BREAK0, post, txt("]")}));
        if (!number.empty()) pushslottab(v, number);
        return;
    }
    // As typed: Δ{N}{frame}{pre}{post}.
    v.push_back(delta);
    celltype groups[] = {texttoshape(number.c_str()), framenames(names, listof({texts2shape(",%c", HALFEM)})), pre,
                         post};
    for (size_t i = 0; i < 4; i++) {
        if (i > 0) v.push_back(SH_BREAK0);
        v.push_back(zchar2shape('{'));
        v.push_back(groups[i]);
        v.push_back(zchar2shape('}'));
    }
}

}  // namespace

std::string slotnumber(celltype slot) {
    if (slot == bottom || slot_num(slot) == bottom) return "";
    return std::to_string(natbox_val(slot_num(slot)));
}

void pushslottab(std::vector<celltype> &v, const std::string &number) {
    v.push_back(texttoshape("\n.sp -1"));
    nl(v);
    // A real tab, which reaches troff's tab stop: not the blanks that the
    // map gives the tab character of Z text.
    v.push_back(texttoshape("\t("));
    v.push_back(texttoshape(number.c_str()));
    v.push_back(txt(")"));
}

celltype stmtblock(listtype astms) { return pplist(astms, nil, listof({SH_NEWLINE}), ppastm, nil); }

celltype ppastm(celltype astm) {
    std::vector<celltype> v{startmark()};
    switch (caseof<consof::astm>(astm, "ppastm")) {
    case consof::astm::specastm: ppspec(v, astm); break;
    case consof::astm::nullastm:
        if (ascii() && nullastm_sym(astm) != bottom) {
            v.push_back(ppsymbytes(nullastm_sym(astm)));
            nl(v);
        }
        bold(v, "null");
        v.push_back(txt(";"));
        break;
    case consof::astm::assastm:
        v.push_back(ppanam(assastm_lval(astm)));
        v.push_back(texts2shape("%c:=%c", HALFEM, HALFEM));
        v.push_back(SH_IBREAK06);
        v.push_back(ppaexp(assastm_rval(astm)));
        v.push_back(txt(";"));
        break;
    case consof::astm::callastm:
        v.push_back(ppaname(callastm_name(astm)));
        if (callastm_pass(astm) != bottom) v.push_back(pppass(callastm_pass(astm)));
        v.push_back(txt(";"));
        break;
    case consof::astm::exitastm:
        keyword(v, "exit");
        if (exitastm_aexp(astm) != bottom) {
            keyword(v, "when");
            v.push_back(ppaexp(exitastm_aexp(astm)));
        }
        v.push_back(txt(";"));
        break;
    case consof::astm::retastm:
        bold(v, "return");
        v.push_back(texts2shape("%c(", HALFEM));
        v.push_back(ppaexp(retastm_aexp(astm)));
        v.push_back(txt(")"));
        v.push_back(txt(";"));
        break;
    case consof::astm::ifastm: ppif(v, astm); break;
    case consof::astm::caseastm: ppcase(v, astm); break;
    case consof::astm::forastm: ppfor(v, astm); break;
    case consof::astm::whileastm: ppwhile(v, astm); break;
    }
    v.push_back(zeorzm(astm_site(astm)));
    return blockof(v);
}

}  // namespace tarno
