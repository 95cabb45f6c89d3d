// tarno: the main program.  Reads its options and the document's name,
// starts the session (the troffs and previewers of its windows), runs the
// preprocessor on the document, checks it paragraph by paragraph with the
// specification typeset at its end, ends the session, keeps the abstract
// syntax when asked, and exits 1 when the document has errors or could not
// be checked, else 0.
//
//   tarno [options] filename.z
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "check.h"
#include "eject.h"
#include "misc.h"
#include "registry.h"
#include "user.h"
#include "window.h"
#include "zlib.h"

using namespace tarno;

int main(int argc, char **argv) {
    programname = "tarno";
    if (atvark()) bugsbox = configuredbugsbox;
    atend = endsession;
    doorslevel = 0;
    inittmpdir();
    initheapsize(1024);
    const char *m = getenv("MARKUP");
    markup = m != nullptr ? m : "groff";

    // Option words up to the first word that is not one; refused words go
    // down into argv[1..refused] for the specification's troff.
    int arg = 1, refused = 0;
    for (; arg < argc && argv[arg][0] == '-'; arg++)
        if (!evalopt(argv[arg])) argv[++refused] = argv[arg];
    if (argc - arg != 1) {
        fprintf(stderr, "usage: %s [options] filename.z\n", programname);
        dontstartsession();
    }
    std::string name;
    char *found = documentpath(argv[arg], name);
    if (found == nullptr) dontstartsession();
    rootpath = found;
    installsessionhooks();

    signal(SIGINT, SIG_IGN);
    startsession(refused, argv);
    forkzgather(name.c_str());
    // The error window shows the reports: nothing else is for the terminal.
    // Standard output stays open (on /dev/null), so that no file opened later
    // takes its place.
    if (errtroff.wanted && !ioptgiven) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        fflush(stdout);
        if (null < 0 || dup2(null, 1) < 0) eject("Cannot open /dev/null in main");
        close(null);
    }
    catchterm();
    Boolean flawed = FALSE, ended = FALSE;
    if (performspec(name.c_str())) ended = checkingloop(flawed);
    swendspec();
    // Serving the windows after checking comes with the previewer requests.
    if (!quitted && (specproof.wanted || errproof.wanted)) fpreport("the interactive phase is not available yet\n");
    endsession();
    // A document whose end never came was not checked: it is not clean.
    if (!ended) flawed = TRUE;
    if (kopt) keepabstractsyntax(flawed);
    exitstatistics();
    return flawed ? 1 : 0;
}
