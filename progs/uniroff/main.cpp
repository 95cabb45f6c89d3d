// uniroff [-UTF8|-UTF16BE|-UCS4] [FILE]: writes the Unicode Z text of FILE
// (or of the standard input) as troff input on the standard output.
#include <cstring>

#include "eject.h"
#include "ucs.h"
#include "sys.h"
#include "uniroff.h"

using namespace tarno;

namespace {

// Maps live as long as the process.
u2smappingtype *map = nullptr;

}  // namespace

int main(int argc, char **argv) {
    const char *slash = strrchr(argv[0], '/');
    programname = slash != nullptr ? slash + 1 : argv[0];
    encodingtype encoding;
    int first = encodingoption(argc, argv, &encoding);
    if (argc - first > 1) {
        fpreport("expects only filename argument (optional)\n");
        return 1;
    }
    if (argc - first == 1 && sysfreopen(argv[first], "r", stdin) == nullptr) {
        fpreport("cannot read %s\n", argv[first]);
        return 1;
    }
    map = loaduniroffmap();
    UFILE in = {stdin, encoding};
    filter(&in, stdout, map);
    if (fflush(stdout) != 0) eject("fwrite failed in uniroff");
    return 0;
}
