// The core and toolkit roots as binary cell streams, for a peer that holds
// the same built-in cells.  At the end of a peer session the core roots are
// written to the peer; in the lazy mode each declaration goes out as a
// closed door, the peer answers one line when it has read it, and the
// declaration itself follows.
#include <cstring>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

biotype Bmode = BIOEAGER;

namespace {

// The peer's acknowledgement: one line, its content not looked at.  At
// most 63 characters are kept; the rest of a longer line is read and
// dropped, so that it is never taken for the cells that follow.
void readack(FILE *infp) {
    char line[64];
    if (fgets(line, sizeof line, infp) == nullptr) eject("binoutcoreroots failed");
    if (strchr(line, '\n') != nullptr) return;
    for (int c = getc(infp); c != EOF && c != '\n'; c = getc(infp)) {
    }
}

// In the lazy mode: the acknowledgement of the declaration just sent, then
// the declaration itself when it went out as a door.
void acknowledged(FILE *infp, FILE *outfp, celltype dec) {
    if (Bmode != BIOLAZY) return;
    fflush(outfp);
    readack(infp);
    if (kindof(dec) == DOORK) binout(outfp, doorval(dec), BIOLAZY);
}

// A declaration read back: a variable declaration, whose name's word is
// the word root that goes with it.
celltype indec(FILE *infp, celltype *word) {
    celltype dec = binin(infp);
    if (dec == 0 || kindof(dec) != DOORK || kindof(doorval(dec)) != con::vardec) eject("binincoreroots");
    celltype decors;
    if (!namespelling(vardec_name(dec), word, &decors)) eject("binincoreroots");
    return dec;
}

celltype inname(FILE *infp) {
    celltype name = binin(infp);
    if (name == 0 || kindof(name) != con::litname) eject("binincoreroots");
    return name;
}

// The toolkit roots that are words (and ℕ₁'s decorations), in root order:
// every one but the five declarations.
template <typename Fn>
void eachkitword(Fn fn) {
#define TARNO_KIT_WORD(r) \
    if (&r != &arithmosdec && &r != &natdec && &r != &rdivdec && &r != &idivdec && &r != &uminusdec) fn(r);
    TARNO_KITS_ROOTS(TARNO_KIT_WORD)
#undef TARNO_KIT_WORD
}

}  // namespace

void binoutcoreroots(FILE *infp, FILE *outfp) {
    binout(outfp, normrandname, Bmode);
    binout(outfp, seqrandname, Bmode);
    binout(outfp, memdec, Bmode);
    acknowledged(infp, outfp, memdec);
    binout(outfp, equalsdec, Bmode);
    acknowledged(infp, outfp, equalsdec);
    binout(outfp, psdec, Bmode);
    acknowledged(infp, outfp, psdec);
    binout(outfp, proddec, Bmode);
    fflush(outfp);
    acknowledged(infp, outfp, proddec);
    fflush(outfp);
}

void binincoreroots(FILE *infp) {
    normrandname = inname(infp);
    seqrandname = inname(infp);
    memdec = indec(infp, &memword);
    equalsdec = indec(infp, &equalsword);
    psdec = indec(infp, &psword);
    proddec = indec(infp, &prodword);
}

void binoutkitsroots(FILE *outfp) {
    int n = 0;
    eachkitword([&](celltype root) {
        binout(outfp, root, BIOLAZY);
        if (++n <= 2) fflush(outfp);
    });
    fflush(outfp);
}

void bininkitsroots(FILE *infp) {
    eachkitword([&](celltype &root) {
        celltype x = binin(infp);
        if (x == 0) eject("bininkitsroots");
        root = x;
    });
}

}  // namespace tarno
