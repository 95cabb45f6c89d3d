// Writes the test copy of a report message file: every key of the table
// (scope or type) gets the text of its key, preceded by "Warning " when the
// shipped text is a warning and followed by the shipped text's conversions,
// so that tests can assert which report was made.  The shipped file is read
// through the checker's own lookup, so a file that fails the key table fails
// the build here.
//
//   keytexts <shipped file> scope|type <output file>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "check.h"
#include "eject.h"

using namespace tarno;

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: keytexts <shipped file> scope|type <output file>\n");
        return 2;
    }
    programname = "keytexts";
    bool scope = std::strcmp(argv[2], "scope") == 0;
    (scope ? scopemesstable : typemesstable).filename = argv[1];
    const char *prefix = scope ? "R_" : "T_";
    std::string out;
    for (size_t i = 0; i < nreportkeys; i++) {
        const reportkey &k = reportkeys[i];
        if (std::strncmp(k.key, prefix, 2) != 0) continue;
        const char *text = scope ? scopemessage(k.key) : typemessage(k.key);
        out += k.key;
        out += '\t';
        if (std::strncmp(text, "Warning", 7) == 0) out += "Warning ";
        out += k.key;
        for (char c : messconversions(text)) out += std::string(" %") + c;
        out += '\n';
    }
    std::ofstream(argv[3], std::ios::binary) << out;
    return 0;
}
