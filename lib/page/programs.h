// The builders of program text, shared by its three files: names,
// expressions and aggregates (programexprs.cpp), statements
// (programstmts.cpp), declarations, bodies and units (programdecls.cpp),
// and the paragraphs of units, refinements and expansions
// (programparas.cpp).  Pieces smaller than a statement or a declaration
// carry no selection marks; every statement and declaration is one item.
#pragma once

#include <vector>

#include "page.h"
#include "shapelists.h"

namespace tarno {

// The small pieces every builder of program text uses.
namespace programtext {
inline bool set() { return outputstyle == con::setstyle; }
inline bool ascii() { return outputstyle == con::asciistyle; }
inline celltype txt(const char *text) { return text2shape(text); }
inline void nl(std::vector<celltype> &v) { v.push_back(SH_NEWLINE); }
inline void half(std::vector<celltype> &v) { v.push_back(zchar2shape(HALFEM)); }
inline void bold(std::vector<celltype> &v, const char *keyword) { v.push_back(ppbold(keyword)); }
// The keyword and a half-em space.
inline void keyword(std::vector<celltype> &v, const char *word) {
    bold(v, word);
    half(v);
}
inline void semi(std::vector<celltype> &v) { v.push_back(txt(";")); }
}  // namespace programtext

// ---------------------------------------------------------------- names, expressions, aggregates
celltype ppaname(celltype name);
celltype ppanam(celltype anam);
celltype ppsel(celltype sel);
celltype ppattr(celltype attr);
celltype ppdnumaexp(celltype aexp);
celltype ppbnumaexp(celltype aexp);
// Writes the digits of num in base (2 to 16) into str from ix on, most
// significant first, and returns the index after the last digit.
size_t printbnum(char *str, size_t ix, nattype base, nattype num);
celltype ppagg(celltype agg);
celltype ppnamassoc(celltype assoc);
celltype ppran(celltype ran);
celltype ppkeyass(celltype key);
celltype pppass(celltype pass);
celltype ppacon(celltype acon);

// ---------------------------------------------------------------- shared pieces
// A byte text of the document (a literal, a slot's text, a null
// statement's text, an operator symbol), made safe for troff in setstyle.
celltype ppbytes(const char *bytes, size_t n);
celltype ppsymbytes(celltype sym);
// A string literal of the byte text: the bytes between double quotes.
celltype ppstrliteral(celltype sym);
// Before a bold keyword that directly follows a name, a bracket or another
// keyword: in troff the renderings of the bold characters keep the two
// apart, in the plain styles (whose maps render them as nothing) a half-em
// space does.
void pushgap(std::vector<celltype> &v);
// The elements of xs through fn, a comma, a half-em space and a possible
// break between neighbours, as one block.
celltype commalist(listtype xs, shapefn fn);
// The decimal text of a slot's number, or "" when it has none.
std::string slotnumber(celltype slot);
// In setstyle: a new output line that moves troff back up one line, then
// after a tab the slot number in brackets, so that the number stands at the
// tab stop on the line before.
void pushslottab(std::vector<celltype> &v, const std::string &number);

// ---------------------------------------------------------------- statements, declarations, bodies
// The statements one a line, as one block.
celltype stmtblock(listtype astms);
// The declarations one a line, as one block.
celltype declblock(listtype adecs);
celltype ppbody(celltype body);
listtype ppbdytext(listtype adecs, listtype astms);
celltype pppars(listtype pars);
celltype ppunit(celltype unit);

// ---------------------------------------------------------------- paragraphs
// The layouts of unit, refinement and expansion paragraphs in ppdef.
void ppunitdef(std::vector<celltype> &v, celltype def);
void pprfinedef(std::vector<celltype> &v, celltype def);
void ppxpandef(std::vector<celltype> &v, celltype def);

}  // namespace tarno
