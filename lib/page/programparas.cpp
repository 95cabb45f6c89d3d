// The paragraphs of program text: a compilation unit with its context
// clause, a refinement step (the statements that refine the specification
// statement of a slot) and an expansion step (the declarations that fill
// the web declaration of a slot), each between its frame characters.  In
// troff the step opens with its slot's number, "(N) ⊑" or "(N)==", on the
// paragraph's first line; the plain styles write the number as it is typed.
// Whatever opens a paragraph is closed in the same style, marks included.
#include <string>

#include "programs.h"

namespace tarno {

using namespace programtext;

namespace {

void push(std::vector<celltype> &v, zchartype c) { v.push_back(zchar2shape(c)); }

// A refinement or expansion step: the opening, the slot's number, the
// items one a line, the closing.
void ppstep(std::vector<celltype> &v, celltype slot, celltype number, listtype items, shapefn fn, zchartype open,
            zchartype close) {
    push(v, open);
    std::string n = slotnumber(slot);
    if (set()) {
        nl(v);
        v.push_back(startmark());
        v.push_back(text2shape("("));
        v.push_back(texttoshape(n.c_str()));
        v.push_back(number);
    } else {
        // Plain text through troff has its marks paired as well.
        if (!ascii()) v.push_back(startmark());
        v.push_back(texttoshape(n.c_str()));
        nl(v);
    }
    if (items != nil) v.push_back(pplist(items, nil, listof({SH_NEWLINE}), fn, nil));
    if (!ascii()) push(v, ENDMARK);
    nl(v);
    // Plain text closes the paragraph it opened, so that it reads back.
    push(v, close);
    nl(v);
}

}  // namespace

void ppunitdef(std::vector<celltype> &v, celltype def) {
    if (!ascii()) {
        push(v, UNITOPEN);
        nl(v);
        v.push_back(startmark());
    }
    listtype with = unitdef_with(def);
    if (with != nil) {
        listtype sep = listof({texts2shape(",%c", HALFEM), SH_BREAK0});
        v.push_back(pplist(with, nil, sep, ppname, listof({ppbold("with"), zchar2shape(HALFEM)})));
        v.push_back(text2shape(";"));
    }
    v.push_back(ppunit(unitdef_unit(def)));
    if (!ascii()) {
        push(v, ENDMARK);
        nl(v);
        push(v, UNITCLOSE);
    }
    nl(v);
}

void pprfinedef(std::vector<celltype> &v, celltype def) {
    celltype number = texts2shape(")%c%c", HALFEM, REFINES);
    ppstep(v, rfinedef_slot(def), number, rfinedef_astms(def), ppastm, REFOPEN, REFCLOSE);
}

void ppxpandef(std::vector<celltype> &v, celltype def) {
    ppstep(v, xpandef_slot(def), text2shape(")=="), xpandef_adecs(def), ppadec, EXPOPEN, EXPCLOSE);
}

}  // namespace tarno
