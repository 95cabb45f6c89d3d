// optable [-UTF8|-UTF16BE|-UCS4] FILE: writes the Unicode Z text document
// FILE with the operator words of each section listed behind its header.
#include <cstring>

#include "eject.h"
#include "ucs.h"
#include "optable.h"
#include "sys.h"

using namespace tarno;

int main(int argc, char **argv) {
    const char *slash = strrchr(argv[0], '/');
    programname = slash != nullptr ? slash + 1 : argv[0];
    encodingtype encoding;
    int first = encodingoption(argc, argv, &encoding);
    if (first >= argc) {
        fpreport("expects filename argument\n");
        return 1;
    }
    inputpath = argv[argc - 1];
    if (sysfreopen(inputpath, "r", stdin) == nullptr) {
        fpreport("cannot read %s\n", inputpath);
        return 1;
    }
    std::unique_ptr<document> doc = readsects(encoding);
    printsects(*doc, encoding);
    return 0;
}
