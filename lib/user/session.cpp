// Start and end of a session: the steps of startsession in their order,
// the compiled toolkit's heap image, the end work of endsession, keeping
// the abstract syntax in a heap image, and the statistics of -g.
//
// The troffs, the graph window's layout stage, the previewers and their
// relays are started through the window library.  The peer is not built
// yet: a run that needs one ends before anything is started, with a message
// saying so.
#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

#include "check.h"
#include "eject.h"
#include "lex.h"
#include "page.h"
#include "pagesession.h"
#include "types.h"
#include "user.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

Boolean donesetting = FALSE;
Boolean toolkitloaded = FALSE;
celltype *gclocals[NGCLOCALS] = {};

namespace {

[[noreturn]] void noregistry() { eject("the session's root registry is not installed"); }
void noroots(rootops) { noregistry(); }
void noimageroots() { noregistry(); }

}  // namespace

sessionregistrytype sessionregistry = {noroots, noimageroots, noimageroots};

namespace {

constexpr int IMAGEVERSION = 50;
lineformat *stdlout = nullptr, *stdlerr = nullptr;
Boolean rootsready = FALSE;   // the registry has set every root

// A part of the session that later work provides.
[[noreturn]] void notyet(const char *what) {
    fpreport("%s not available yet\n", what);
    dontstartsession();
}

Boolean exists(const char *path) { return access(path, F_OK) == 0 ? TRUE : FALSE; }

// The loaded documents must still be there and not newer than the image.
Boolean loadeddocscurrent(const char *image) {
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        if (wordtext(doc_word(doc)) == "collected_documents") continue;
        const char *path = symtext(doc_path(doc));
        if (!exists(path)) {
            fpreport("can't find file: %s.  Ignoring %s\n", path, image);
            return FALSE;
        }
        if (newerfile(path, image)) {
            fpreport("ignoring %s as it predates %s\n", image, path);
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

Boolean loadtoolkit() {
    char *image = findinput(fastimppath, ".k");
    if (image == nullptr) {
        fpreport("can't load compiled %s\n", fastimppath);
        return FALSE;
    }
    // The source beside the image: the .z, or under LaTeX mark-up its .tex.
    char *source = changesuffix(image, ".z");
    if (!exists(source) && latexmarkup()) {
        char *tex = changesuffix(image, ".tex");
        if (exists(tex)) std::swap(source, tex);
        myfree(tex);
    }
    Boolean loaded = FALSE;
    if (!exists(source)) {
        fpreport("can't find %s\n", source);
    } else {
        switch (cumin(image, IMAGEVERSION, sessionregistry.cuminroots, nullptr)) {
        case OPENFAILED: fpreport("couldn't open abstract syntax: %s\n", image); break;
        case BADFORMAT: fpreport("couldn't load abstract syntax: %s\n", image); break;
        case WRONGVERSION: fpreport("wrong format abstract syntax ignored: %s\n", image); break;
        case CUMREAD:
            if (loadeddocscurrent(image)) {
                initdocstk();
                loaded = TRUE;
            }
            break;
        }
    }
    myfree(source);
    myfree(image);
    return loaded;
}

void startsession(int refused, char **argv) {
    windowsession = {endsession, service};
    // 1, 2: the window mode and the connections' marks.
    if (!setbrowsemode()) {
        fpreport("only one of -b -e -p -v -x -P may be used.\n");
        exit(1);
    }
    fillcmdservices();
    // What is not built yet stops the run before any process is started.
    if (ioptgiven && Ioptarg[0] == 0) notyet("a peer on standard input and output is");
    if (ioptgiven) notyet("a peer connection is");
    // 3: a peer on standard input and output comes with the peer.
    // 4, 5: line writers and character maps.
    stdlout = writetofile(stdout);
    stdlerr = writetofile(stderr);
    loadsessionmaps();
    // 6: the socket the previewers connect to.
    if (specproof.wanted || errproof.wanted) initsocks();
    // 7: the specification's typeset file.
    specwindotdit = changesuffix(rootpath, ".dit");
    // 8: the specification's troff, or in browse mode a current typeset file.
    if (!spectroff.wanted) {
        spectroff.outfp = nullptr;
        if (specproof.wanted) {
            switch (ditcurrency(rootpath, specwindotdit)) {
            case CURRENT: break;
            case NODOCUMENT: fpreport("%s removed\n", rootpath); dontstartsession();
            case NOTYPESET:
            case STALE: fpreport("%s not typeset\n", rootpath); dontstartsession();
            }
        }
    } else {
        forkspectroff(refused, argv);
    }
    // 9: the graph window's layout stage and previewer.  10: the
    // specification previewer.
    if (Popt) {
        forkdag();
        forkdagproof();
    }
    if (specproof.wanted) forkspecproof();
    // 11, 12: the error window's troff, else plain reports on standard
    // output; its previewer.
    if (errtroff.wanted) {
        forkerrtroff();
        if (Popt) {
            predtroff.wanted = FALSE;
            predtroff.marks = NONE;
        }
    } else {
        errtroff.outfp = stdout;
        errtroff.outlp = stdlout;
    }
    if (errproof.wanted) forkerrproof();
    // Widths are measured by the troffs once they run.
    if (spectroff.wanted || errtroff.wanted || dagtroff.wanted) troffdevice = &troffdialogue;
    // 13 is the peer's.  14, 15: the compiled toolkit, or every root afresh.
    toolkitloaded = fastimppath[0] != 0 ? loadtoolkit() : FALSE;
    if (!toolkitloaded) sessionregistry.globalroots(INIT);
    rootsready = TRUE;
    // 16: the error window's document.
    errordoc = mkdoc(findword(zstring(U"left_hand_window")), mksym("/dev/stdin"), 1);
    // 17: the window handlers and the command table come with the windows.
    // What the typesetting asks of the session: the command texts (from
    // the command records' labels as far as they exist), the graph
    // window's sites of the script manager page, the checker's reading of
    // a proof script.
    pagesession = {tablecmdname, tablecmdlabel, ptmanageinit, ptmanage, cknexttac};
}

void dontstartsession() {
    // A peer told "N" comes with the peer connection.
    exit(1);
}

void endsession() {
    // Each step acts only on what exists and forgets it, so that the fatal
    // path's call after a failed start, or a second call, does no harm.
    // Of the specification's typeset file only the temporary one made in
    // place of the document's goes; the document's own stays, wherever it is.
    if (specwindotdit != nullptr) {
        if (specdittemporary) unlink(specwindotdit);
        myfree(specwindotdit);
        specwindotdit = nullptr;
    }
    specdittemporary = FALSE;
    // The error window's relay and file, then the other relays, and then
    // the graph window's files: a relay still running would fail to open
    // the file it is told of next and say so.
    for (proofconnection *p : {&errproof, &specproof, &dagproof}) {
        if (p->pacecatpid > 0) kill(p->pacecatpid, SIGKILL);
        p->pacecatpid = 0;
        if (p == &errproof && errwindotdit != nullptr) {
            unlink(errwindotdit);
            myfree(errwindotdit);
            errwindotdit = nullptr;
        }
    }
    dwrmtmpfiles();
    // The graph relay is gone: nothing more is sent its way.
    if (pacecatoutfp != nullptr) {
        fclose(pacecatoutfp);
        pacecatoutfp = nullptr;
    }
    if (dsopt && rootsready) {
        sessionregistry.globalroots(SPACEC);
        hp_roomsizes(stderr);
    }
    if (stdlout != nullptr) fflush(stdout);
}

void forgetinformals() {
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        celltype kept = nil, last = bottom;
        for (celltype d = doc_defs(doc), next; d != nil; d = next) {
            next = conslist_tail(d);
            if (defkind(conslist_head(d)) == con::informaldef) continue;
            setconslisttail(d, nil);
            if (last == bottom) kept = d;
            else setconslisttail(last, d);
            last = d;
        }
        setdocdefs(doc, kept);
    }
    lefttail = bottom;
}

void keepabstractsyntax(Boolean flawed) {
    if (flawed) {
        fpreport("\n%s: abstract syntax not kept because of errors.\n", programname);
        return;
    }
    forgetinformals();
    char *image = changesuffix(rootpath, ".k");
    switch (cumout(image, IMAGEVERSION, sessionregistry.cumoutroots, nullptr, hp_collectroots)) {
    case WRITEFAILED: fpreport("write failed in keeping abstract syntax.\n"); break;
    case CREATFAILED: fpreport("couldn't create file to keep abstract syntax.\n"); break;
    case CUMWRITTEN: break;
    default: eject("Bad return from cumout");
    }
    myfree(image);
}

void filemenu() {
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        if (wordtext(doc_word(doc)) == "collected_documents") continue;
        char *dit = changesuffix(symtext(doc_path(doc)), ".dit");
        swdit(dit);
        myfree(dit);
    }
}

void exitstatistics() {
    if (!gopt) return;
    fptrace("allocated %ld bytes\n", static_cast<long>(cmdsbytes()));
    fptrace("time in gc = %2.1f%%\n", static_cast<double>(timeingc()));
    tracegd();
    tracerp();
    tracejk();
    traceac();
}

}  // namespace tarno
