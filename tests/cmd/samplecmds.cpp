// The sample command library: it includes cmd.h and the libraries below the
// command layers, and reaches the session only through cmdservices.
#include "samplecmds.h"

#include "misc.h"
#include "types.h"

namespace samplecmds {

using namespace tarno;

namespace {

unsigned length(listtype l) {
    unsigned n = 0;
    for (; l != nil; l = conslist_tail(l)) n++;
    return n;
}

whytype abcount(window *, listtype zeds) { return zeds == nil ? whytype{"N_NOSELECTION"} : whytype{"Y_APPLY"}; }
whytype abfirst1(celltype zed) { return zed == bottom ? whytype{"N_NOSELECTION"} : whytype{"Y_APPLY"}; }
whytype abfirst(window *, listtype zeds) {
    return length(zeds) == 1 ? abfirst1(conslist_head(zeds)) : whytype{"N_ONEONLY"};
}
// A command cell of the sample library is a list cell of its zeds.
celltype mkcmd(listtype zeds) { return mkconslist(zeds, nil); }

void dpcount(window *w, celltype cmd) {
    popup(w, "%u zeds selected", length(conslist_head(cmd)));
    cmdservices.putleft(cmd, 0, cmd);
}

celltype dpfirst(celltype zed) { return zed; }

celltype dpask(window *w, celltype cmd) {
    char *text = cmdservices.dialogue(w, "Predicate: ", "true");
    if (text == nullptr) return bottom;
    celltype pred = cmdservices.strtopred(w, text, conslist_head(conslist_head(cmd)));
    myfree(text);
    return pred;
}

}  // namespace

const cmdobjecttype countcmdobject = {"count", abcount, nullptr, THISWINONLY, mkcmd, NOTINTAC, nullptr, VOIDFN,
                                      dofnof<VOIDFN>(dpcount)};
const cmdobjecttype firstcmdobject = {"first", abfirst, abfirst1, THISWINONLY, mkcmd, PLAYORAPPLY, nullptr, MULTI,
                                      dofnof<MULTI>(dpfirst)};
const cmdobjecttype askcmdobject = {"ask", abcount, nullptr, ERRWINTOO, mkcmd, PLAYONLY, nullptr, CMD2DEF,
                                    dofnof<CMD2DEF>(dpask)};

}  // namespace samplecmds
