// The index and informal text.  An index paragraph asks for an index of
// the names its document declares, with the page each was typeset on: the
// index builder is started with its standard output on the troff input of
// the connection, so that what it writes becomes part of the typeset
// document, and it is fed one line per indexed name.  Informal paragraphs
// go to troff as they stand.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "eject.h"
#include "pagesession.h"
#include "shapelists.h"
#include "zlib.h"

extern char **environ;

namespace tarno {

const char *specindexpath = "orv/bin/specindex";

namespace {

FILE *indexfp = nullptr;

void ppindexentry(const char *name, char kind, const char *page) {
    fprintf(indexfp, "%s \\fI%c\\fP`%s\n", name, kind, page);
}

void ppindexdec(celltype dec, char kind, const char *page) {
    char *name = sputdecname(dec, con::setstyle, inscript);
    ppindexentry(name, kind, page);
    myfree(name);
}

// Every declaration but a schema inclusion.
void ppindexdecs(listtype decs, char kind, const char *page) {
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        if (kindof(doordecval(dec)) != con::incldec) ppindexdec(dec, kind, page);
    }
}

// The components of a schema definition: the declarations of its
// signature, from its type, the power set of a schema type.
listtype components(celltype dec) {
    celltype type = prune(tyte_type(vardec_tyte(dec)));
    if (kindof(type) != con::pstype) return nil;
    celltype inner = prune(pstype_type(type));
    if (kindof(inner) != con::schematype) return nil;
    return sigdecs(prunesig(schematype_sig(inner)));
}

void ppindex(celltype def, const char *page) {
    switch (kindof(doordefval(def))) {
    case con::axidef: {
        listtype decs = decls2decs(textsch_decls(axidef_sch(def)));
        ppindexdecs(decs, 'v', page);
        if (decs != nil && isschdefdec(conslist_head(decs))) ppindexdecs(components(conslist_head(decs)), 'v', page);
        break;
    }
    case con::datdef:
        for (listtype l = datdef_frets(def); l != nil; l = conslist_tail(l)) {
            celltype fret = conslist_head(l);
            ppindexdec(fret_dec(fret), 't', page);
            for (listtype b = fret_bras(fret); b != nil; b = conslist_tail(b))
                ppindexdec(bra_dec(conslist_head(b)), 'c', page);
        }
        break;
    case con::givdef: ppindexdecs(givdef_gens(def), 'g', page); break;
    case con::linkdef: {
        ordtype savedstyle = outputstyle;
        outputstyle = con::setstyle;
        listtype pieces = nameshapes(decname(linkdef_dec(def)));
        outputstyle = savedstyle;
        if (pieces != nil) ppindexentry(symtext(fmt_spec(textshape_fmt(conslist_head(pieces)))), 'k', page);
        break;
    }
    // A typeset tactic paragraph has a page but declares no name.
    case con::tacdef:
    case con::thmdef:
    case con::jumpdef:
    case con::indexdef:
    case con::informaldef:
    case con::unitdef:
    case con::rfinedef:
    case con::xpandef: break;
    default: badcons(def, "ppindex");
    }
}

// Every paragraph that was typeset, of the documents of the index's own
// file.
void putindex2(celltype def) {
    const char *path = symtext(doc_path(indexdef_doc(def)));
    listtype docs = indexdef_docs(def);
    for (listtype l = docs == bottom ? nil : docs; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        if (strcmp(symtext(doc_path(doc)), path) != 0) continue;
        for (listtype d = doc_defs(doc); d != nil; d = conslist_tail(d)) {
            celltype para = conslist_head(d);
            nattype page = defpage(para);
            if (page == 65535) continue;
            ppindex(para, std::to_string(page).c_str());
        }
    }
}

}  // namespace

void putindex(troffconnection *troff, celltype def) {
    cr(troff->outlp);
    if (fflush(troff->outfp) != 0) eject("dup2 failed in putindex");
    int feed[2];
    if (pipe2(feed, O_CLOEXEC) != 0) eject("popen failed in putindex");
    // The builder reads our lines and writes onto troff's input; our own
    // standard output is never touched, and no shell runs.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    // (The troff dialogue's stream has a descriptor only behind it, which
    // it writes without blocking: the builder writes as a filter does.)
    int totroff = troffinput(troff);
    int flags = totroff >= 0 ? fcntl(totroff, F_GETFL) : -1;
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(totroff, F_SETFL, flags & ~O_NONBLOCK);
    posix_spawn_file_actions_adddup2(&actions, totroff, 1);
    char *path = rooted(specindexpath);
    char name[] = "specindex";
    char *argv[] = {name, nullptr};
    pid_t pid = 0;
    int failed = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    myfree(path);
    close(feed[0]);
    if (failed != 0) {
        close(feed[1]);
        eject("popen failed in putindex");
    }
    indexfp = fdopen(feed[1], "w");
    if (indexfp == nullptr) eject("popen failed in putindex");
    putindex2(def);
    fclose(indexfp);
    indexfp = nullptr;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) eject("pclose failed in putindex");
    if (flags >= 0) fcntl(totroff, F_SETFL, flags);
}

void putinformal(troffconnection *troff, celltype def) {
    lineformat *outlp = troff->outlp;
    for (const zchartype *z = wsymtext(informaldef_text(def)); *z != 0; z++) {
        if (*z <= 0xFF) {
            writech(outlp, static_cast<int>(*z));
            continue;
        }
        // A character beyond eight bits as troff's Unicode escape.
        char text[16];
        snprintf(text, sizeof text, "\\[u%04X]", static_cast<unsigned>(*z));
        for (const char *p = text; *p != 0; p++) writech(outlp, *p);
    }
}

}  // namespace tarno
