// Compiled by the case-list tests, never linked: a switch over a family's
// case list with no default.  Complete it compiles under -Werror=switch;
// with MISSING_ONE defined one constructor has no case, and -Wswitch must
// refuse it.
#include "caselists.h"

namespace tarno {

int sigorder(celltype s) {
    switch (caseof<consof::sig>(s, "sigorder")) {
    case consof::sig::varsig: return 1;
    case consof::sig::schemasig: return 2;
    case consof::sig::mergesig: return 3;
    case consof::sig::oversig: return 4;
#ifndef MISSING_ONE
    case consof::sig::gensig: return 5;
#endif
    }
    badcons(s, "sigorder");
}

}  // namespace tarno
