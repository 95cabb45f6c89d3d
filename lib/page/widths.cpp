// Widths measured by troff: the cache of each text's fmt cell, one entry per
// point size and font; the measuring device that asks troff what is not in
// it; and the batch that asks all missing widths of a shape before the
// shape is scanned.
//
// The batch is one walk in the order of the shape's texts.  A question
// leaves a placeholder entry in the cache, so that a text met again is not
// asked twice, and joins a queue; when MAXQUESTIONS are outstanding, or the
// walk ends, the answers are read in the order of the questions.
#include <cstring>
#include <string>
#include <vector>

#include "dialogue.h"
#include "shapelists.h"

namespace tarno {

char zf[32] = "";
int qnsasked = 0;

namespace {

// The SYM of the font name last cached, made again after a collection.
celltype fontsym() {
    static std::string font;
    static celltype sym = 0;
    static uint32_t epoch = 0;
    if (sym == 0 || epoch != heapepoch || font != zf) {
        font = zf;
        sym = mksym(zf);
        epoch = heapepoch;
    }
    return sym;
}

// Reads the answers of the outstanding questions, in order, into their
// placeholder entries.
void prewidths(troffconnection *troff, std::vector<celltype> &outstanding) {
    for (celltype wid : outstanding) {
        int width = answidth(troff);
        setwidwidth(wid, mknatbox(width < 0 ? 0 : static_cast<nattype>(width)));
    }
    outstanding.clear();
    qnsasked = 0;
}

// Whether a text is measured as troff where the style would escape it.
bool writtenastroff(celltype fmt) { return outputstyle == con::setasciistyle && troffmark(fmt_spec(fmt)); }

// The width of a fmt cell: from the cache, or asked and then cached.
nattype measure(troffconnection *troff, celltype fmt) {
    celltype wid = widthcached(fmt);
    if (wid != bottom && wid_width(wid) != bottom) return natbox_val(wid_width(wid));
    nattype width = gettextwidth(troff, symtext(fmt_spec(fmt)), writtenastroff(fmt));
    cachewidth(fmt, mknatbox(width));
    return width;
}

}  // namespace

measuredevice troffdialogue = {layoutsetup, measure, prescan};

celltype widthcached(celltype fmt) {
    celltype sym = fontsym();
    for (listtype l = fmt_wids(fmt); l != nil; l = conslist_tail(l)) {
        celltype wid = conslist_head(l);
        if (wid_size(wid) != static_cast<nattype>(zp)) continue;
        if (wid_font(wid) == sym || strcmp(symtext(wid_font(wid)), zf) == 0) return wid;
    }
    return bottom;
}

void cachewidth(celltype fmt, celltype width) {
    celltype wid = mkwid(fontsym(), static_cast<nattype>(zp), width);
    setfmtwids(fmt, mkconslist(wid, fmt_wids(fmt)));
}

void prescan(troffconnection *troff, celltype shape) {
    int savedqns = qnsasked;
    qnsasked = 0;
    std::vector<celltype> outstanding;
    fortextshapes(shape, "prescan", [&](celltype s) {
        celltype fmt = textshape_fmt(s);
        const char *text = symtext(fmt_spec(fmt));
        if (text[0] == '\n' || widthcached(fmt) != bottom) return;
        if (text[0] == '\0') {
            cachewidth(fmt, mknatbox(0));
            return;
        }
        if (qnsasked == MAXQUESTIONS) prewidths(troff, outstanding);
        askwidth(troff, text, writtenastroff(fmt));
        cachewidth(fmt, bottom);
        outstanding.push_back(conslist_head(fmt_wids(fmt)));
        qnsasked++;
    });
    if (!outstanding.empty()) prewidths(troff, outstanding);
    qnsasked = savedqns;
}

}  // namespace tarno
