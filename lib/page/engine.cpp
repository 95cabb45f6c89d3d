// The layout engine: a shape tree becomes a flat list of (form, width)
// pairs, each break carrying its blank and the distance to the next break,
// and the pairs are printed onto a connection's writer, breaking at a break
// whose distance does not fit on what is left of the line.
//
// Both walks are iterative: the scan keeps one frame per open block on an
// explicit stack and goes through each block's shapes from the last to the
// first, so that every distance to the next break is known when a break is
// met and the pairs are put in front of the list already built; the print
// keeps the margins of the open blocks on a stack of its own.
//
// Widths, distances and totals saturate at 2^32-1 and every subtraction
// clamps at 0, so that "does not fit" stays right on devices of many units
// an inch.
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "page.h"
#include "pagechars.h"

namespace tarno {

nattype spacewidth = 1;
int zp = 0;
measuredevice *troffdevice = nullptr;

namespace {

constexpr nattype MAXNAT = UINT32_MAX;
// The blank of the forced line break, in spacing units.
constexpr uint64_t FORCEDUNITS = 256;

nattype saturate(uint64_t v) { return v > MAXNAT ? MAXNAT : static_cast<nattype>(v); }
nattype minus(nattype a, nattype b) { return a > b ? a - b : 0; }
nattype units(nattype d) { return saturate(uint64_t(d) * spacewidth); }
// The layout width of a line: maxlinelength, never negative.
nattype linewidth() { return maxlinelength > 0 ? static_cast<nattype>(maxlinelength) : 0; }


// One open list of the scan: its shapes are elems[base, next), taken from
// the back; total is the width of the shapes already scanned and dist the
// distance from the front of them to the next break.
struct frame {
    size_t base, next;
    uint64_t total;
    nattype dist;
    bool block;   // a blockshape (gets a beginform) or the list of scanlist
};

class scanner {
public:
    listtype run(nattype brkdist, celltype shape, listtype list) {
        out = nil;
        // No collection runs during a scan, so the widths made by this run
        // stay where they are until it ends.
        smallwidths.fill(0);
        if (shape == 0) {
            open(list, brkdist, false);
        } else if (kindof(shape) == con::blockshape) {
            open(blockshape_shapes(shape), brkdist, true);
        } else {
            leaf(shape, brkdist);
            return out;
        }
        while (!frames.empty()) {
            frame &f = frames.back();
            if (f.next == f.base) {
                nattype width = saturate(f.total);
                bool block = f.block;
                elems.resize(f.base);
                frames.pop_back();
                if (block) emit(mkbeginform(), width);
                if (!frames.empty()) account(width, false);
                continue;
            }
            celltype s = elems[--f.next];
            if (kindof(s) == con::blockshape) {
                open(blockshape_shapes(s), f.dist, true);
            } else {
                nattype width = leaf(s, f.dist);
                account(width, kindof(s) != con::textshape);
            }
        }
        return out;
    }

private:
    std::vector<celltype> elems;
    std::vector<frame> frames;
    listtype out = nil;
    // The widths are never changed once made, so the pairs of one run share
    // a box per small width: most texts and blanks are narrow, and the form
    // list stays smaller.
    std::array<celltype, 256> smallwidths{};

    celltype widthbox(nattype width) {
        if (width >= smallwidths.size()) return mknatbox(width);
        celltype &box = smallwidths[width];
        if (box == 0) box = mknatbox(width);
        return box;
    }

    void emit(celltype form, nattype width) { out = mkconslist(mkpair(form, widthbox(width)), out); }

    void open(listtype list, nattype brkdist, bool block) {
        emit(mkendform(), brkdist);
        size_t base = elems.size();
        for (listtype l = list; l != nil; l = conslist_tail(l)) elems.push_back(conslist_head(l));
        frames.push_back(frame{base, elems.size(), 0, brkdist, block});
    }

    // The shape just scanned is width wide; a break restarts the distance.
    void account(nattype width, bool isbreak) {
        frame &f = frames.back();
        f.total += width;
        f.dist = isbreak ? 0 : saturate(uint64_t(f.dist) + width);
    }

    // A text or a break whose end lies brkdist before the next break.
    nattype leaf(celltype s, nattype brkdist) {
        switch (kindof(s)) {
        case con::textshape: {
            celltype fmt = textshape_fmt(s);
            celltype text = fmt_spec(fmt);
            nattype width = symtext(text)[0] == '\n' ? 0 : fmtwidth(sltroff, fmt);
            emit(mktextform(text), width);
            return width;
        }
        case con::breakshape: {
            nattype d = breakshape_dist(s), width = units(d);
            emit(mkbreakform(reach(d, width, brkdist)), width);
            return width;
        }
        case con::ibreakshape: {
            nattype d = ibreakshape_dist(s), i = ibreakshape_ind(s);
            bool forced = d == 0 && i == 0;
            nattype width = forced ? saturate(FORCEDUNITS * spacewidth) : units(d);
            emit(mkibreakform(reach(d, width, brkdist), units(i), forced ? 64 : 63), width);
            return width;
        }
        default: badcons(s, "scan");
        }
    }

    // The distance a break needs: its blank and what follows up to the next
    // break; a blank of NEVERFITS units never fits, whatever the line length.
    static nattype reach(nattype d, nattype width, nattype brkdist) {
        return d >= NEVERFITS ? MAXNAT : saturate(uint64_t(width) + brkdist);
    }

public:
    troffconnection *sltroff = nullptr;
};

scanner &thescanner() {
    static scanner *s = new scanner();
    return *s;
}

// A text: in setasciistyle protected at the start of a line and with every
// backslash escaped, but for the troff of a selection mark; else as it
// stands.
void writetext(troffconnection *troff, celltype sym, bool linestart) {
    lineformat *outlp = troff->outlp;
    const char *text = symtext(sym);
    if (outputstyle != con::setasciistyle || troffmark(sym)) {
        writeb(text, outlp);
        return;
    }
    std::string escaped;
    if (linestart && text[0] != '\0' && !outlp->isstrg) escaped = "\\&";
    for (const char *p = text; *p != '\0'; p++) {
        if (*p == '\\') escaped += "\\e";
        else escaped += *p;
    }
    writeb(escaped.c_str(), outlp);
}

}  // namespace

nattype fmtwidth(troffconnection *troff, celltype fmt) {
    if (zp != 0 && troffdevice != nullptr) return troffdevice->width(troff, fmt);
    return saturate(strlen(symtext(fmt_spec(fmt))));
}

listtype scan(nattype brkdist, celltype shape) { return thescanner().run(brkdist, shape, 0); }

listtype scanlist(nattype brkdist, listtype shapes) { return thescanner().run(brkdist, 0, shapes); }

// LaTeX mark-up drops blanks and line ends between the words of formal
// text: there the plain style writes each blank as the mark-up's blank and
// ends a line with the mark-up's line separator.
static bool latexplainlines() { return outputstyle == con::asciistyle && latexmarkup(); }

void blanks(troffconnection *troff, nattype n) {
    if (n == 0) return;
    int count = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    if (latexplainlines()) {
        const char *blank = zchar2markup(0x20);
        for (int i = 0; i < count; i++) writeb(blank, troff->outlp);
    } else if (outputstyle == con::asciistyle) {
        writespaces(troff->outlp, count);
    } else {
        writef(troff->outlp, "\\h'%du'", count);
    }
}

void indent(troffconnection *troff, nattype n) {
    cr(troff->outlp);
    blanks(troff, n);
}

namespace {

// A line break of print.  In LaTeX mark-up every line but the first (a
// paragraph's opening, which its frame ends) and the last (after the
// closing) ends with the mark-up's line separator, unless nothing but
// blanks stands on it: a break there starts no line of its own.
struct linebreaks {
    bool latex = latexplainlines();
    size_t done = 0;
    bool written = false;   // a text on the line since the last break
    void operator()(troffconnection *troff, nattype n, bool last) {
        if (latex && done++ > 0 && written && !last) writeb(zchar2markup(pagechars::LINESEP), troff->outlp);
        written = false;
        indent(troff, n);
    }
};

}  // namespace

void print(troffconnection *troff, listtype forms, nattype rem) {
    // Breaks outside every block have the margin the layout started at.
    const nattype base = rem, width = linewidth();
    std::vector<nattype> margins;
    linebreaks linebreak;
    // The last text of the layout: a break after it ends the last line.
    celltype lasttext = bottom;
    for (listtype l = forms; l != nil; l = conslist_tail(l))
        if (kindof(pair_left(conslist_head(l))) == con::textform) lasttext = conslist_head(l);
    bool last = lasttext == bottom;
    for (listtype l = forms; l != nil; l = conslist_tail(l)) {
        celltype p = conslist_head(l), form = pair_left(p);
        if (p == lasttext) last = true;
        nattype w = natbox_val(pair_right(p));
        nattype top = margins.empty() ? base : margins.back();
        switch (kindof(form)) {
        case con::textform:
            writetext(troff, textform_sym(form), rem == width);
            if (symtext(textform_sym(form))[0] != '\0') linebreak.written = true;
            rem = minus(rem, w);
            break;
        case con::beginform: margins.push_back(rem); break;
        case con::endform:
            if (!margins.empty()) margins.pop_back();
            break;
        case con::breakform:
            if (breakform_dist(form) > rem) {
                linebreak(troff, minus(width, top), last);
                rem = top;
            } else {
                blanks(troff, w);
                rem = minus(rem, w);
            }
            break;
        case con::ibreakform: {
            nattype target = minus(top, ibreakform_ind(form));
            if (ibreakform_forced(form) == 64) {
                linebreak(troff, minus(width, target), last);
                rem = target;
            } else if (ibreakform_dist(form) > rem) {
                // Past the indented margin after the blank (rem - w < target,
                // compared without wrapping): a new line; at or left of it: pad
                // up to it.
                if (uint64_t(rem) < uint64_t(target) + w) linebreak(troff, minus(width, target), last);
                else blanks(troff, rem - target);
                rem = target;
            } else {
                blanks(troff, w);
                rem = minus(rem, w);
            }
            break;
        }
        default: badcons(form, "print");
        }
    }
}

void pretty(troffconnection *troff, celltype shape) {
    lineformat *outlp = troff->outlp;
    nattype column = outlp->linelength > 0 ? static_cast<nattype>(outlp->linelength) : 0;
    int savedzp = zp;
    bare = TRUE;
    if ((troff->wanted || outputstyle != con::asciistyle) && !outlp->isstrg && troffdevice != nullptr) {
        if (troff->marks != SCREEN) troffdevice->setup(troff);
        celltype unit = zchar2shape(outputstyle == con::setasciistyle ? 0x20 : pagechars::THIRDEM);
        // A unit that measures 0 would make every blank vanish.
        spacewidth = fmtwidth(troff, textshape_fmt(unit));
        if (spacewidth == 0) spacewidth = 1;
    } else {
        // No troff to ask: all widths are character counts.
        spacewidth = 1;
        zp = 0;
    }
    if (dfopt) {
        putrepr(stderr, shape, fputs, FALSE);
        fputc('\n', stderr);
    }
    if (zp != 0) troffdevice->prewidths(troff, shape);
    scanner &s = thescanner();
    s.sltroff = troff;
    listtype forms = s.run(0, shape, 0);
    if (dfopt) {
        putrepr(stderr, forms, fputs, FALSE);
        fputc('\n', stderr);
    }
    bool framed = outputstyle == con::setasciistyle && !outlp->isstrg;
    if (framed) {
        cr(outlp);
        writeln(outlp, ".Zc");
    }
    print(troff, forms, minus(linewidth(), column));
    if (framed) {
        cr(outlp);
        writeln(outlp, ".ZE");
    }
    bare = FALSE;
    zp = savedzp;
}

}  // namespace tarno
