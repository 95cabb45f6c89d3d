// One typeset paragraph: the set-up that asks troff for the size, font,
// line length and indentation (a boxed axiomatic paragraph gets a line two
// ems shorter and an indentation two ems larger), the layout, and the
// clean-up that gives troff its own size and font back and notes the page.
#include <cstdint>

#include "dialogue.h"

namespace tarno {

int zk = 0, zz = 0, ZO = 0, zo = 0;

namespace {

bool boxed(celltype def) {
    return def != bottom && kindof(doordefval(def)) == con::axidef && axidef_box(def) != con::omitbox;
}

// The point size on PAPER, 12 points on other connections, and the font.
void sizeandfont(troffconnection *troff) {
    if (troff->marks == PAPER) {
        writeln(troff->outlp, "'tm Z:\\n(ZP");
        if (!scananswer(troff, "%d", &zp) || zp < 0) trofffails.fatal(ANSWERNOISE);
    } else {
        zp = 12;
    }
    choosefont(troff);
}

// Asks what the paragraph is typeset in and sets troff to it; returns
// troff's own point size, font number and line length.
void setup(troffconnection *troff, celltype def, int &tp, int &tf, int &tl) {
    lineformat *outlp = troff->outlp;
    long size = 0;
    writeln(outlp, "'tm Z:\\n(ZP,\\n(Zk,\\n(Zz,\\*(ZF ,\\n(.s,\\n(.f,\\n(.l");
    if (!scananswer(troff, "%ld,%d,%d,%s ,%d,%d,%d", &size, &zk, &zz, zf, &tp, &tf, &tl) || size < 0 ||
        size > INT32_MAX)
        trofffails.fatal(ANSWERNOISE);
    zp = static_cast<int>(size);
    if (troff->marks != SCREEN) sizeandfont(troff);
    writelnf(outlp, "'ps %d", zp);
    writelnf(outlp, "'ft %s", zf);
    if (boxed(def)) {
        writeln(outlp, "'nr Zl \\n(ZL-1m-1m");
        writeln(outlp, "'nr Zo \\n(ZO+1m+1m");
        writeln(outlp, "'tm Z:\\n(ZO,\\n(Zl,\\n(Zo");
    } else {
        writeln(outlp, "'tm Z:\\n(ZO,\\n(ZL,\\n(ZO");
    }
    if (!scananswer(troff, "%d,%d,%d", &ZO, &maxlinelength, &zo)) trofffails.fatal(ANSWERNOISE);
    // The Z line and its indentation stay within troff's line less Zk.
    int64_t room = int64_t(tl) - zk;
    if (int64_t(maxlinelength) + zo > room) {
        int64_t length = room - zo;
        maxlinelength = length < 1 ? 1 : length > INT32_MAX ? INT32_MAX : static_cast<int>(length);
    }
}

}  // namespace

void layoutsetup(troffconnection *troff) {
    sizeandfont(troff);
    writeln(troff->outlp, "'nr Zl \\n(ZL-1m-1m");
    writeln(troff->outlp, "'tm Z:\\n(Zl");
    if (!scananswer(troff, "%d", &maxlinelength)) trofffails.fatal(ANSWERNOISE);
}

void putdef2(troffconnection *troff, celltype def, ordtype style, shapefn build) {
    int savedlength = maxlinelength;
    troffconnection *savedtroff = pptroff;
    ordtype savedstyle = outputstyle;
    outputstyle = style;
    pptroff = troff;
    curdefn = def;
    // As in every layout, troff is asked only through a writer of its own.
    bool asks = style != con::asciistyle && !troff->outlp->isstrg;
    int tp = 0, tf = 0, tl = 0;
    if (asks) setup(troff, def, tp, tf, tl);
    putdef3(troff, (build != nullptr ? build : ppdef)(def));
    if (asks) {
        writelnf(troff->outlp, "'ps %d", tp);
        writelnf(troff->outlp, "'ft %d", tf);
        if (troff->marks == SCREEN) {
            notepage(troff, def);
        } else {
            writeln(troff->outlp, "'fl");
            fflush(troff->outfp);
        }
    }
    outputstyle = savedstyle;
    pptroff = savedtroff;
    maxlinelength = savedlength;
}

void putdef3(troffconnection *troff, celltype shape) {
    pptroff = troff;
    if (troff->marks != SCREEN && !troff->wanted) writech(troff->outlp, '\n');
    pretty(troff, shape);
    cr(troff->outlp);
}

void notepage(troffconnection *troff, celltype def) {
    switch (kindof(doordefval(def))) {
    case con::axidef:
    case con::datdef:
    case con::givdef:
    case con::linkdef:
    case con::unitdef:
    case con::rfinedef:
    case con::xpandef:
    case con::tacdef: setdefpage(def, static_cast<nattype>(askpage(troff))); break;
    case con::sectdef:
    case con::thmdef:
    case con::jumpdef:
    case con::errordef:
    case con::typdef:
    case con::asciidef:
    case con::reportdef:
    case con::enddef:
    case con::tcdef:
    case con::yydef:
    case con::fixdef: break;
    default: badcons(def, "notepage");
    }
}

}  // namespace tarno
