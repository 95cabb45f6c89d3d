// recode: reads a Unicode Z text, writes it again in UTF-8, UTF-16BE and
// UCS-4, reads each copy back to check that nothing changed, and lists the
// characters beyond ASCII with their classes.
//
//   recode file.utf8 outdir
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "eject.h"
#include "misc.h"
#include "ucs.h"

using namespace tarno;

namespace {

// Reads characters in the given encoding until ZEOF and returns every one.
std::vector<zchartype> readall(const char *path, encodingtype enc) {
    UFILE in = {myfopen(path, "rb", EJECT), enc};
    std::vector<zchartype> text;
    for (zchartype c; (c = nextzchar(&in)) != ZEOF;) text.push_back(c);
    myfclose(in.fp);
    return text;
}

// Returns the encoded size in bytes, taken with ftell after the last character and before the file
// is closed.
long writeall(const std::string &path, encodingtype enc, const std::vector<zchartype> &text) {
    UFILE out = {myfopen(path.c_str(), "wb", EJECT), enc};
    for (zchartype c : text) printzchar(&out, c);
    long size = ftell(out.fp);
    myfclose(out.fp);
    return size;
}

// The first test that matches decides the class, and a digit is further split by iszdecimal.
const char *classof(zchartype c) {
    if (iszletter(c)) return "letter";
    if (iszdigit(c)) return iszdecimal(c) ? "decimal digit" : "digit";
    if (iszspecial(c)) return "special";
    if (iszdirective(c)) return "directive";
    return "symbol";
}

}  // namespace

int main(int argc, char **argv) {
    programname = "recode";
    if (argc != 3) {
        fprintf(stderr, "usage: %s file.utf8 outdir\n", programname);
        return 1;
    }
    // The input is always decoded as UTF-8.
    std::vector<zchartype> text = readall(argv[1], UTF8);
    printf("%s: %zu Z characters\n", argv[1], text.size());

    struct {
        encodingtype enc;
        const char *name;
    } encodings[] = {{UTF8, "UTF-8"}, {UTF16BE, "UTF-16BE"}, {UCS4, "UCS-4"}};
    int status = 0;
    // Each copy is written and read back in the same encoding and compared whole. A mismatch sets
    // the exit status to 1, but the remaining encodings still run.
    for (const auto &e : encodings) {
        std::string path = std::string(argv[2]) + "/birthdaybook." + e.name;
        long bytes = writeall(path, e.enc, text);
        bool same = readall(path.c_str(), e.enc) == text;
        printf("  %-9s %6ld bytes  %s\n", e.name, bytes, same ? "reads back unchanged" : "DIFFERS");
        if (!same) status = 1;
    }

    // std::map keeps the code points in order, so the listing is sorted.
    std::map<zchartype, int> counts;
    for (zchartype c : text)
        if (c > 0x7F) counts[c]++;
    printf("characters beyond ASCII:\n");
    for (const auto &[c, n] : counts) {
        // sprintzchar gives an allocated string, which is released with myfree.
        char *form = sprintzchar(c);
        printf("  %-11s x%-3d %s\n", form, n, classof(c));
        myfree(form);
    }
    return status;
}
