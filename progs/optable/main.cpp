// optable [-UTF8|-UTF16BE|-UCS4] FILE: writes the Unicode Z text document
// FILE with the operator words of each section listed behind its header.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "eject.h"
#include "misc.h"
#include "ucs.h"
#include "optable.h"
#include "sys.h"

using namespace tarno;

namespace {

// Paragraphs are byte ranges of the input, copied by seeking to them, so
// input that cannot seek (a pipe, a terminal) is first copied whole to a
// temporary file.  The file is unlinked as soon as it exists and lives on
// only as the open stream, so no run leaves it behind.  Null, with a
// message, when it cannot be made or written.
FILE *spool(FILE *in) {
    inittmpdir();
    std::string path = std::string(tmpdir) + "/optableXXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) {
        fpreport("cannot make a temporary file in %s for %s\n", tmpdir, inputpath);
        return nullptr;
    }
    sysunlink(path.c_str());
    FILE *fp = fdopen(fd, "w+");
    if (fp == nullptr) {
        close(fd);
        fpreport("cannot make a temporary file in %s for %s\n", tmpdir, inputpath);
        return nullptr;
    }
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (fwrite(buffer, 1, got, fp) != got) break;
    }
    if (ferror(in) || ferror(fp) || fflush(fp) != 0 || fseek(fp, 0, SEEK_SET) != 0) {
        fpreport("cannot copy %s to a temporary file in %s\n", inputpath, tmpdir);
        fclose(fp);
        return nullptr;
    }
    return fp;
}

}  // namespace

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
    if (lseek(fileno(stdin), 0, SEEK_CUR) < 0) {
        FILE *copy = spool(stdin);
        if (copy == nullptr) return 1;
        errno = 0;   // a fatal message shows the same I/O status as for a file
        std::unique_ptr<document> doc = readsectsfrom(copy, encoding);
        printsectsto(stdout, copy, *doc, encoding);
        fclose(copy);
        return 0;
    }
    std::unique_ptr<document> doc = readsects(encoding);
    printsects(*doc, encoding);
    return 0;
}
