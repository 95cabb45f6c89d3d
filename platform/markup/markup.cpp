// markup -t|-z <mudfile> <path>: the mark-up command.  It converts one
// tactic or phrase file, or one typed phrase, into Unicode Z text on its
// standard output with the converter of the mark-up in force (rararor when
// MARKUP is "latex", roffmark otherwise), reading the keys of the phrase's
// section from the mark-up file.  -t converts the file in the tactic
// language, -z in Z; the converter takes either as it is.  The output goes
// out in the session's encoding: the caller names it in MARKUPENCODING
// ("-UCS4", "-UTF8" or "-UTF16BE"; unset for the default), and it comes
// first on the converter's command line.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "eject.h"
#include "misc.h"
#include "run.h"
#include "ucs.h"

using namespace tarno;

int main(int argc, char **argv) {
    programname = "markup";
    if (argc != 4 || (strcmp(argv[1], "-t") != 0 && strcmp(argv[1], "-z") != 0)) {
        fpreport("usage: markup -t|-z file.mud file\n");
        return 1;
    }
    // The converter ends through its fatal path on a file it cannot open;
    // saying so here names the file plainly.
    if (access(argv[2], R_OK) != 0) {
        fpreport("cannot read mark-up file %s\n", argv[2]);
        return 1;
    }
    if (access(argv[3], R_OK) != 0) {
        fpreport("cannot read %s\n", argv[3]);
        return 1;
    }
    const char *converter = standin::latexmarkup() ? "rararor" : "roffmark";
    standin::child c{standin::program(converter), {converter}};
    const char *encoding = getenv("MARKUPENCODING");
    if (encoding != nullptr && *encoding != '\0') {
        if (optencoding(encoding) == UNKNOWN) {
            fpreport("MARKUPENCODING is %s, not -UCS4, -UTF8 or -UTF16BE\n", encoding);
            return 1;
        }
        c.argv.push_back(encoding);
    }
    c.argv.insert(c.argv.end(), {argv[1], argv[2], argv[3]});
    return standin::run(c) ? 0 : 1;
}
