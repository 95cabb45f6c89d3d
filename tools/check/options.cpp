// The checker's option flags, set by the program that runs the checker, and
// what the checker's test programs share in reading their options.
#include <string>

#include "check.h"
#include "lex.h"

namespace tarno {

Boolean wopt = FALSE;
Boolean wsopt = FALSE;
Boolean dcopt = FALSE;
Boolean dpopt = FALSE;
Boolean deopt = FALSE;
Boolean vopt = FALSE;

bool checkdebugletter(char letter) {
    switch (letter) {
    case 'p': dpopt = TRUE; return true;
    case 'c': dcopt = TRUE; return true;
    case 'e': deopt = TRUE; return true;
    case 'l': dlopt = TRUE; return true;
    case 'z': dzopt = 1; return true;
    default: return false;
    }
}

void usemessagedir(const std::string &dir) {
    if (dir.empty()) return;
    // The tables keep the names for the rest of the run.
    static std::string scope, type;
    scope = dir + "/scope";
    type = dir + "/type";
    scopemesstable.filename = scope.c_str();
    typemesstable.filename = type.c_str();
}

}  // namespace tarno
