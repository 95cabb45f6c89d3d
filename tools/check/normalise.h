// The inner operations of type normalisation, for the solver, the reports
// and the tests: the normal forms of types and signatures, the state of a
// pass (the open-part flags and the governed variables), and the
// collection of governed variables from types, signatures and stored
// constraints.
#pragma once

#include "check.h"

namespace tarno {

// The state of the pass.  The three flags are cleared before each type
// that may be reported (nrtype); the governed ids are emptied at the start
// of each entry (nrdef and the start entries).
struct normflags {
    bool moaned;          // the type has an open part that must be reported
    bool anygtcvars;      // an unbound variable met is governed
    bool anynongtcvars;   // an unbound variable met is not governed
};
normflags currentnormflags();

// The three flags cleared, then the normal form of the type.
celltype nrtype(celltype type);
// The normal form: bound variables replaced by their bindings, schema
// types given canonical signatures, unbound variables marked fsh.  Parts
// of power, product and abbreviation types are replaced in place.
celltype normtype(celltype type);
celltype normsig(celltype sig);

// The walks of the syntax; each normalises the types of its parts.
void nrterm(celltype term);
void nrterms(celltype terms);
void nrpred(celltype pred);
void nrpreds(listtype preds);
void nrsch(celltype sch);
void nrschs(listtype schs);
void nrdec(celltype dec);
void nrdecls(celltype decls);
void nrgtcs(listtype gtcs);

// The governed variables: every type and signature variable met (bound or
// not, following bindings) is added.
void varsintype(celltype type);
void varsinsig(celltype sig);
void constraints2vars(listtype constraints);
// Whether the id is among the governed type or signature variables.
bool governedtype(nattype id);
bool governedsig(nattype id);

}  // namespace tarno
