// Scope and type reports: the report paragraphs made while a paragraph is
// checked, attached to it and queued for delivery in the order raised, and
// the end-of-run check that queues the end paragraph.  Reports are dropped,
// never failed: under the reckless directive and while a tactic or pattern
// is checked nothing is recorded, and -w drops scope warnings.
#include <cstring>
#include <string>

#include "check.h"
#include "list.h"
#include "types.h"
#include "ucs.h"
#include "zlib.h"

namespace tarno {

celltype standbydoc = 0;

namespace {

// The scope texts are formatted into a line of at most 255 characters.
constexpr size_t REPORTLENGTH = 255;

bool iswarning(const char *text) { return strncmp(text, "Warning", 7) == 0; }

bool suppressed() { return checker != nullptr && (checker->reckless != 0 || checker->intactic != 0); }

celltype currentdoc() { return checker != nullptr ? checker->doc : bottom; }
celltype currentdef() { return checker != nullptr ? checker->def : bottom; }

celltype currentword() {
    celltype doc = currentdoc();
    return doc != bottom ? doc_word(doc) : bottom;
}

// The report goes on the error list of the paragraph being checked (none at
// the end of the run) and onto the queue of the top level.
void record(celltype report) {
    celltype def = currentdef();
    if (def != bottom) setdeferrs(def, mkconslist(report, deferrs(def)));
    checker->specdefs = mkconslist(report, checker->specdefs);
}

void flaw() {
    celltype doc = currentdoc();
    if (doc != bottom) setdocflawed(doc, TRUEBOOLE);
}

std::string typelabel(const char *label) { return std::string(label != nullptr ? label : "") + "'s type:"; }

Boolean flawed(celltype doc) { return doc != bottom && doc != 0 && doc_flawed(doc) == TRUEBOOLE; }

}  // namespace

void scopeerror(celltype zed, celltype why, celltype who, const char *key, std::initializer_list<yyarg> args) {
    std::string text = yyformat(scopemessage(key), args);
    if (text.size() > REPORTLENGTH) text.resize(REPORTLENGTH);
    if (suppressed()) return;
    bool warning = iswarning(text.c_str());
    if (wopt && warning) return;
    celltype def = currentdef();
    ordtype quiet = zed == bottom || def == bottom ? TRUEBOOLE : defquiet(def);
    record(mkreportdef(currentword(), zed, quiet, yywhereabouts(), mksym(text.c_str()), why, who));
    if (!warning) flaw();
}

void srerror(celltype zed, celltype who, const char *key, std::initializer_list<yyarg> args) {
    scopeerror(zed, bottom, who, key, args);
}

void nserror(celltype zed, const char *what) {
    if (wsopt) scopeerror(zed, bottom, bottom, "R_NONSTANDARD", {what});
}

void undefref(celltype zed, celltype name, int link) {
    celltype why = link == 1 ? mksym("(It's declared as an informal link.)") : bottom;
    scopeerror(zed, why, name, "R_UNDEFREF");
}

void tcerror(const char *ename, celltype expect, const char *iname, celltype infer, const char *key, celltype who,
             celltype zed, std::initializer_list<yyarg> args) {
    std::string text = args.size() == 0 ? typemessage(key) : yyformat(typemessage(key), args);
    if (suppressed()) return;
    celltype wanted = mksym(typelabel(ename).c_str());
    celltype got = mksym(typelabel(iname).c_str());
    expect = gdtype(nrtypestart(expect), nil);
    if (infer != bottom) infer = gdtype(nrtypestart(infer), nil);
    celltype def = currentdef();
    ordtype quiet = def == bottom ? TRUEBOOLE : defquiet(def);
    if (quiet == TRUEBOOLE && zed != bottom) zed = gdzed(zed);
    record(mktcdef(currentword(), zed, expect, infer, quiet, yywhereabouts(), mksym(text.c_str()), who, wanted, got));
    flaw();
}

namespace {

// The part of the path after its last "/".
const char *basename(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The section's header is one of its paragraphs too, and is not counted.
bool onlyinformal(celltype doc) {
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l)) {
        unsigned kind = kindof(doordefval(conslist_head(l)));
        if (kind != con::informaldef && kind != con::sectdef) return false;
    }
    return true;
}

}  // namespace

listtype endoferrors() {
    // The reports of this check go on no paragraph and no section: the
    // main level has been popped, so the top level has neither.
    bool anyflawed = flawed(standbydoc);
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        if (flawed(doc)) anyflawed = true;
        char *name = sprintzchars(wsymtext(word_wsym(doc_word(doc))));
        const char *path = doc_path(doc) != bottom ? symtext(doc_path(doc)) : "";
        bool exempt = strcmp(name, "collected_documents") == 0 ||
                      strncmp(basename(path), name, strlen(name)) == 0;
        if (!exempt && onlyinformal(doc)) srerror(bottom, bottom, "R_NOFORMALS", {name, markup});
        myfree(name);
    }
    checker->specdefs = mkconslist(mkenddef(anyflawed ? TRUEBOOLE : FALSEBOOLE), checker->specdefs);
    return checker->specdefs;
}

}  // namespace tarno
