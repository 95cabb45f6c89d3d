// Fuzz target for the session's checking loop: the prelude, then the input
// as UTF-8 Unicode Z text, through the loop of a session without windows:
// each paragraph processed by its kind (reports appended to the error
// document and written in the plain style), the site numbers of every
// document at the end, and collections when the heap fills.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "check.h"
#include "checkprelude.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        vopt = TRUE;
        setbrowsemode();
        FILE *sink = fopen("/dev/null", "w");
        errtroff.outfp = sink;
        errtroff.outlp = writetofile(sink);
        installsessionhooks();
        globalroots(INIT);
        loadsessionmaps();
        encoding = UTF8;
        installschemalookup();
        return true;
    }();
    (void)started;
    errordoc = mkdoc(findword(reinterpret_cast<const zchartype *>(U"left_hand_window")), mksym("/dev/stdin"), 1);
    lefttail = bottom;
    donesetting = FALSE;
    std::string text = fuzzcheck::prelude;
    text.append(reinterpret_cast<const char *>(data), size);
    fuzzcheck::startrun(text);
    Boolean flawed = FALSE;
    checkingloop(flawed);
    fuzzcheck::endrun();
    return 0;
}
