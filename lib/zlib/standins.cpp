// The services the library takes from the subsystems above it, behind
// zlibhooks.  The defaults stand in until the real ones are installed: a
// plain print of a cell for traces (the typesetting installs its own
// renderings of terms and predicates when its roots are initialised) and a
// simplifier that decides only true and false.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The debugging print of the cell, in storage made with myalloc.
char *printcell(celltype x, unsigned) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    putrepr(f, x, fputs, FALSE);
    fclose(f);
    char *text = mystrdup(buf);
    free(buf);
    return text;
}

// Decides nothing: true and false stand for themselves, and any other
// predicate comes back as it is, an open side condition.
celltype undecided(celltype predzed) { return predzed_pred(predzed); }

}  // namespace

zlibhooks zl_hooks = {printcell, printcell, undecided};

char *sputterm(celltype term, unsigned style) { return zl_hooks.sputterm(term, style); }
char *sputpred(celltype pred, unsigned style) { return zl_hooks.sputpred(pred, style); }
celltype etsimppred(celltype predzed) { return zl_hooks.etsimppred(predzed); }

}  // namespace tarno
