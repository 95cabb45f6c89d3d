// The roots of the cell kinds: the empty list, the natural 0, the documents
// read and the document of messages from outside any section.
#include "types.h"

namespace tarno {

celltype nil = 0;
celltype n_0 = 0;
celltype documents = 0;
celltype errordoc = 0;

void p_nil(rootops op) {
    // The root registry turns the new empty list into a DOOR onto it.
    if (op == INIT) nil = mknillist();
    else rootop(op, &nil);
}

void p_n_0(rootops op) {
    if (op == INIT) n_0 = mknatbox(0);
    else rootop(op, &n_0);
}

void p_documents(rootops op) {
    if (op == INIT) documents = nil;
    else rootop(op, &documents);
}

void p_errordoc(rootops op) {
    if (op == INIT) errordoc = bottom;
    else rootop(op, &errordoc);
}

void docroots(rootops op) {
    p_documents(op);
    p_errordoc(op);
}

}  // namespace tarno
