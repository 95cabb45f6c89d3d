// The semantics of the cell kinds beyond their records: the variant getters
// and setters of declarations, paragraphs and program-text declarations, the
// back-links from paragraphs to the declarations they introduce, the order of
// names, the schema texts of schema references, zeds, type and signature
// variables, nat lists and growable arrays, and the roots that hold the
// documents, the empty list and the natural 0.
#pragma once

#include "cells.h"

namespace tarno {

// ---------------------------------------------------------------- declarations
// Each takes a dec value (a DOOR) and looks at the constructor of its content;
// a kind an operation does not handle ends the run through badcons with the
// operation's name.
celltype decname(celltype d);
celltype dectyte(celltype d);
celltype decterm(celltype d);
celltype decstype(celltype d);
celltype decfix(celltype d);
celltype decgens(celltype d);
celltype decgtcs(celltype d);
celltype decdoc(celltype d);
celltype decuses(celltype d);
celltype decpname(celltype d);
celltype decdef(celltype d);
ordtype decsyn(celltype d);
celltype decjoks(celltype d);
celltype decsig(celltype d);
celltype basedec(celltype d);
void setdecjoks(celltype d, celltype list);
void setdecpname(celltype d, celltype name);
void setdecdef(celltype d, celltype def);
void setdecuses(celltype d, celltype list);

// Back-links: every declaration of the list (or of the declaration sequence)
// gets def as its paragraph, and so do the generic parameters of a vardec.
void setdecsdef(celltype decs, celltype def);
void setdeclsdef(celltype decls, celltype def);

// ---------------------------------------------------------------- paragraphs
nattype defpage(celltype d);
void setdefpage(celltype d, nattype n);
nattype defsite(celltype d);
celltype defdoc2(celltype d);
celltype defdoc(celltype d);
void setdefdoc(celltype d, celltype doc);
celltype defenv(celltype d);
void setdefenv(celltype d, celltype sig);
ordtype defquiet(celltype d);
celltype deferrs(celltype d);
void setdeferrs(celltype d, celltype list);
celltype defcmd(celltype d);
void setdefcmd(celltype d, celltype cmd);
celltype deftac(celltype d);
celltype defgens(celltype d);
celltype defconstraints(celltype d);
void setdefconstraints(celltype d, celltype list);
celltype deffile(celltype d);
nattype defline(celltype d);
void setdeffile(celltype d, celltype file);
void setdefline(celltype d, nattype line);

// ---------------------------------------------------------------- names
// 1 when the two names spell the same word with equal decorations.
Boolean equalnames(celltype a, celltype b);
// 1 when two lists of decorations are equal, element by element.
Boolean equaldecors(celltype a, celltype b);
Boolean membername(celltype name, celltype names);
// The names of the list in their order, each left out when an equal name
// follows it later.
celltype mksetnames(celltype names);
// Negative, 0 or positive: the order of two names.
int namecmp(celltype a, celltype b);

// ---------------------------------------------------------------- schema texts and zeds
celltype mkdeclssch(celltype decls);
celltype mktermsch(celltype term);
Boolean istermsch(celltype sch);
celltype zedcell(celltype zed);

// ---------------------------------------------------------------- type and signature variables
celltype prune(celltype type);
celltype prunesig(celltype sig);
// A name type resolved: the same cell turned into a giventype or a gentype
// (the three kinds share one body: the site, then the name or the
// declaration) whose dec is dec.  Any other cell, or another kind asked
// for, ends the run through badcons.
void retypenametype(celltype type, unsigned kind, celltype dec);

// ---------------------------------------------------------------- program text
celltype adectoks(celltype adec);
void setadectoks(celltype adec, celltype list);
celltype adecmum(celltype adec);

// ---------------------------------------------------------------- nat lists and arrays
nattype nfoot(celltype nl);
// Positions count from 1; the chain of 64-element blocks grows as needed.
celltype arrayitem(celltype array, nattype i);
void setarrayitem(celltype array, nattype i, celltype value);

// ---------------------------------------------------------------- roots
// The document that messages from outside any section belong to.
extern celltype errordoc;
void p_nil(rootops op);
void p_n_0(rootops op);
void p_documents(rootops op);
void p_errordoc(rootops op);
void docroots(rootops op);

}  // namespace tarno
