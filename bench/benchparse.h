// The heap and the parser's roots for the benchmarks of the parse driver:
// the lexer's, core and toolkit roots made once per process, and the root
// procedure that collections between runs keep them with.
#pragma once

#include "benchheap.h"
#include "parse.h"

namespace benchparse {

inline void roots() {
    using namespace tarno;
    lexroots(GC);
    coreroots(GC);
    kitsroots(GC);
}

inline void start() {
    using namespace tarno;
    if (!benchheap::startheap()) return;
    lexroots(INIT);
    initcoreroots();
    initkitsroots();
    encoding = UTF8;
}

}  // namespace benchparse
