// Fuzz target for the troff dialogue's reader: the bytes are what troff
// prints on its error stream, and the answers are read as widths, font
// names, paragraph set-ups, pages and indentations in turn until the
// stream ends.  Every answer gives values or the noise text; a time-out
// (all the bytes are there at once) or anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "page.h"

using namespace tarno;

namespace {

bool ended = false;

void fatal(const char *text) {
    if (strcmp(text, "Noise on the troff line") != 0 && strcmp(text, "noise on the troff line") != 0) abort();
}
void end() { ended = true; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // What a pipe holds, so that the bytes can be written before reading.
    if (size > 60000) size = 60000;
    int fds[2];
    if (pipe(fds) != 0) abort();
    if (size > 0 && write(fds[1], data, size) != static_cast<ssize_t>(size)) abort();
    close(fds[1]);
    trofffails = {fatal, end, 10000};
    ended = false;
    troffconnection troff = {};
    troff.infp = fdopen(fds[0], "r");
    troff.outfp = fopen("/dev/null", "w");
    if (troff.infp == nullptr || troff.outfp == nullptr) abort();
    troff.outlp = writetofile(troff.outfp);
    troff.wanted = TRUE;
    troff.marks = PAPER;
    long size10 = 0;
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    char font[32];
    for (unsigned turn = 0; !ended; turn++) {
        switch (turn % 5) {
        case 0: answidth(&troff); break;
        case 1:
            choosefont(&troff);
            if (strlen(zf) > 31) abort();
            break;
        case 2: scananswer(&troff, "%ld,%d,%d,%s ,%d,%d,%d", &size10, &a, &b, font, &c, &d, &e); break;
        case 3: askpage(&troff); break;
        case 4: scananswer(&troff, "%d,%d,%d", &a, &b, &f); break;
        }
    }
    closetroff(&troff);
    return 0;
}
