// The checker's roots and the root registry of a program that runs the
// checker: every group of roots, in one fixed order, for each of the five
// root operations, and the collection that cknextdef runs between
// paragraphs.
#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

void checkroots(rootops op) {
    switch (op) {
    case INIT:
        initdocstk();
        standbydoc = bottom;
        envindexclear();
        break;
    case GC:
        gcdocstk();
        collroot2(&standbydoc);
        break;
    default: rootop(op, &standbydoc);
    }
}

void globalroots(rootops op) {
    // The empty list, the natural 0, the documents, the symbol table, the
    // parsed paragraphs, the templates in force and the lexer states.
    lexroots(op);
    p_errordoc(op);
    if (op == INIT) {
        initcoreroots();
        initkitsroots();
    } else {
        coreroots(op);
        kitsroots(op);
    }
    checkroots(op);
    if (programroots != nullptr) programroots(op);
}

void (*programroots)(rootops op) = nullptr;

void hp_collectroots() { globalroots(GC); }

}  // namespace tarno
