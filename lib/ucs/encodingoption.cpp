// The leading encoding option of the programs that read Z text.
#include "ucs.h"

namespace tarno {

int encodingoption(int argc, char **argv, encodingtype *encoding) {
    *encoding = UNKNOWN;
    if (argc > 1 && argv[1][0] == '-') *encoding = optencoding(argv[1]);
    return *encoding != UNKNOWN ? 2 : 1;
}

}  // namespace tarno
