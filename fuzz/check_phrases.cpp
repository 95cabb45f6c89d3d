// Fuzz target for the phrase checks: a small toolkit document is read
// once; then each input, as a phrase of bytes (up to its first 0), is
// checked as a predicate and as an expression of any type against it.
// Each check must give a paragraph and leave the document's flawed flag
// as it was.  The mark-up command is a stand-in that gives the phrase
// back unchanged, in an installation root of the target's own that shares
// the rest of $TARNO's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "check.h"
#include "registry.h"
#include "user.h"
#include "types.h"
#include "univ.h"
#include "zlib.h"

using namespace tarno;

namespace {

const char document[] =
    "\ue002\"/lib/prelude.z\" 0\u2028"
    "\u2500section prelude\u2029"
    "\ue007\u2119 PRE\u2028"
    "\ue007\u00d7 I\u2028"
    "\ue007+ I\u2028"
    "\u2500generic (\u2119 _)\u2029"
    "\u2500generic 8 rightassoc (_ \u00d7 _)\u2029"
    "\u2500function 30 leftassoc (_ + _)\u2029"
    "\u2500[ \U0001d538 ]\u2029"
    "\u2577\u2115 : \u2119 \U0001d538\u2029"
    "\u2577_ + _ : \u2119 ((\U0001d538 \u00d7 \U0001d538) \u00d7 \U0001d538)\u2029"
    "\ue002\"/s/spec.z\" 0\u2028"
    "\u2500section spec\u2029"
    "\ue007\u2286 IP\u2028"
    "\u2500relation (_ \u2286 _)\u2029"
    "\u2577\u2550 [X] _ \u2286 _ : \u2119 ((\u2119 X) \u00d7 (\u2119 X))\u2029"
    "\u2577\u2550 [X] \u2205 : \u2119 X\u2029"
    "\u2500[ A ]\u2029"
    "\u2577x : \u2115; s : \u2119 A\u2029";

std::string root;

// The private installation root: its mark-up command, the rest linked;
// removed when the run ends.
void makeroot() {
    const char *tmp = getenv("TMP");
    root = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/phrasefuzzXXXXXX";
    if (mkdtemp(root.data()) == nullptr) abort();
    const char *installed = getenv("TARNO");
    if (installed == nullptr) abort();
    std::string bin = root + "/orv/bin", command = bin + "/markup";
    if (mkdir((root + "/orv").c_str(), 0700) != 0 || mkdir(bin.c_str(), 0700) != 0) abort();
    if (symlink((std::string(installed) + "/orv/lib").c_str(), (root + "/orv/lib").c_str()) != 0) abort();
    FILE *fp = fopen(command.c_str(), "w");
    if (fp == nullptr) abort();
    fputs("#!/bin/sh\nexec cat \"$3\"\n", fp);
    fclose(fp);
    if (chmod(command.c_str(), 0700) != 0) abort();
    setenv("TARNO", root.c_str(), 1);
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
    if (getenv("TMP") == nullptr) setenv("TMP", "/tmp", 1);
}

// Reads the document through the driver, down to its end paragraph.
void readdocument() {
    static std::string text = document;
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    if (fp == nullptr) abort();
    pushlexstate("spec", fp, tok::DOCSTART);
    initst();
    docstkpush(bottom, bottom);
    while (kindof(doordefval(cknextdef())) != con::enddef) {
    }
    poplexstate();
}

celltype spec() { return finddoc(reinterpret_cast<const zchartype *>(U"spec")); }

// A paragraph, and the flag as it was.
void expectparagraph(celltype def, celltype doc, ordtype flawed) {
    if (def == bottom || kindof(def) != DOORK) abort();
    if (doc_flawed(doc) != flawed) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        makeroot();
        globalroots(INIT);
        encoding = UTF8;
        installschemalookup();
        readdocument();
        return true;
    }();
    (void)started;
    std::string text(reinterpret_cast<const char *>(data), size);
    celltype doc = spec();
    ordtype flawed = doc_flawed(doc);
    expectparagraph(cknextpred(text.c_str(), doc_env(doc), doc), doc, flawed);
    // A warning leaves the wrapper queued: taken as a caller would.
    if (checker->specdefs != nil) checker->specdefs = nil;
    expectparagraph(cknextterm(text.c_str(), mkvartype(), doc_env(doc), doc, bottom), doc, flawed);
    checker->specdefs = nil;
    static unsigned runs = 0;
    if (++runs % 64 == 0) gc(hp_collectroots);
    return 0;
}
