// The roots of the modules still to come (the browser, scripts, proof
// management, the goal table, the laws, the rules, the tests and the
// peer): their variables with their initial values, so
// that every heap image holds them in their places from the start.  Each
// module takes its roots over when it is built.
#include "heap.h"
#include "types.h"
#include "user.h"
#include "window.h"

namespace tarno {

celltype roottheorem = 0;
celltype unknownscripts = 0, missingscripts = 0, badscripts = 0, invalidscripts = 0, validscripts = 0;
celltype playresponse = 0, goaltable = 0, promptresponses = 0, lemmaresponses = 0, cutresponse = 0;
celltype assresponse = 0, intconresponse = 0, intinvresponse = 0, intvarresponse = 0, variantresponse = 0;
celltype seqresponse = 0, strenresponse = 0, weakresponse = 0, sourceresponse = 0, partdef = 0, toschemasresponse = 0;
celltype apicmd = 0;

namespace {

// A root whose INIT value is made by init.
template <celltype *root, celltype (*init)()>
void rootproc(rootops op) {
    if (op == INIT) *root = init();
    else rootop(op, root);
}
celltype none() { return bottom; }
celltype empty() { return nil; }
celltype emptysym() { return mksym(""); }
celltype tmpsym() { return mksym("tmp"); }
celltype emptyarray() { return mkarray(); }
celltype emptytable() { return mkst(); }

}  // namespace

void browseroots(rootops op) {
    rootproc<&dagarray, emptyarray>(op);
    rootproc<&roottheorem, none>(op);
}
void scriptroots(rootops op) {
    rootproc<&unknownscripts, empty>(op);
    rootproc<&missingscripts, empty>(op);
    rootproc<&badscripts, empty>(op);
    rootproc<&invalidscripts, empty>(op);
    rootproc<&validscripts, empty>(op);
}
void manageroots(rootops op) { rootproc<&playresponse, emptysym>(op); }
void goaltableroot(rootops op) { rootproc<&goaltable, emptytable>(op); }
void quantroots(rootops op) { rootproc<&promptresponses, empty>(op); }
void lemmaroots(rootops op) { rootproc<&lemmaresponses, empty>(op); }
void cutroots(rootops op) { rootproc<&cutresponse, emptysym>(op); }
void assroots(rootops op) { rootproc<&assresponse, emptysym>(op); }
void intconroots(rootops op) { rootproc<&intconresponse, emptysym>(op); }
void intinvroots(rootops op) { rootproc<&intinvresponse, emptysym>(op); }
void intvarroots(rootops op) { rootproc<&intvarresponse, emptysym>(op); }
void iterationroots(rootops op) { rootproc<&variantresponse, emptysym>(op); }
void seqroots(rootops op) { rootproc<&seqresponse, emptysym>(op); }
void strenroots(rootops op) { rootproc<&strenresponse, emptysym>(op); }
void weakroots(rootops op) { rootproc<&weakresponse, emptysym>(op); }
void sourceroots(rootops op) { rootproc<&sourceresponse, tmpsym>(op); }
void testroots(rootops op) {
    rootproc<&partdef, none>(op);
    rootproc<&toschemasresponse, tmpsym>(op);
}
void apiroots(rootops op) { rootproc<&apicmd, none>(op); }

}  // namespace tarno
