// The release line that goes with every bug report: program, release, the
// ARCH and MARKUP of the environment, and the compiler and date of the build.
#include <cstdlib>
#include <string>

#include "eject.h"

#if defined(__clang__)
#define TARNO_COMPILER __VERSION__
#else
#define TARNO_COMPILER "g++ " __VERSION__
#endif

namespace tarno {

const char *releasedetails() {
    static std::string line;
    const char *arch = getenv("ARCH");
    const char *markup = getenv("MARKUP");
    line = programname;
    line += " -R4.0 ARCH=";
    line += arch ? arch : "???";
    line += " MARKUP=";
    line += markup ? markup : "???";
    line += " (linked by " TARNO_COMPILER ", built " __DATE__ ")\n";
    return line.c_str();
}

}  // namespace tarno
