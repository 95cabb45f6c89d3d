// Line writers: the sink through which typeset and printed text flows.  A
// file writer wraps at maxlinelength by starting a new line before a text
// that would overrun it; a string writer collects the text in a buffer that
// grows geometrically.  Writer records are recycled through a free list.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "eject.h"
#include "misc.h"

namespace tarno {

int maxlinelength = 79;
Boolean bare = FALSE;
lineformat *lfilefreelist = nullptr;

namespace {

// A new string writer's buffer: 80 bytes, of which 79 are counted free.
constexpr int32_t initialbuffer = 80;

lineformat *takerecord() {
    if (lfilefreelist == nullptr) {
        lineformat *outlp = static_cast<lineformat *>(myalloc(sizeof(lineformat)));
        memset(outlp, 0, sizeof *outlp);
        return outlp;
    }
    lineformat *outlp = lfilefreelist;
    lfilefreelist = outlp->next;
    outlp->next = nullptr;
    return outlp;
}

// Writes the first n bytes of text: on a file writer after the wrap test,
// on a string writer without one.
int writebytes(const char *text, size_t n, lineformat *outlp) {
    if (outlp->isstrg) {
        if (static_cast<int64_t>(outlp->u.s.cnt) < static_cast<int64_t>(n) + 1)
            srealloc(outlp, static_cast<int>(n));
        memcpy(outlp->u.s.sptr, text, n);
        outlp->u.s.sptr += n;
        outlp->u.s.cnt -= static_cast<int32_t>(n);
        *outlp->u.s.sptr = '\0';
        outlp->linelength += static_cast<int32_t>(n);
        return 0;
    }
    // A text is never split: one that would overrun the line starts a new
    // one (unless the line is still empty) and may overrun that.
    if (static_cast<int64_t>(outlp->linelength) + static_cast<int64_t>(n) > maxlinelength &&
        outlp->linelength > 0) {
        if (!bare) putc('\n', outlp->u.fp);
        outlp->linelength = 0;
    }
    int result = n == 0 ? 0 : (fwrite(text, 1, n, outlp->u.fp) == n ? 0 : EOF);
    outlp->linelength += static_cast<int32_t>(n);
    return result;
}

// The text of a format and its arguments, with no limit on its length.
TARNO_PRINTF(1, 0) std::string formatted(const char *format, va_list ap) {
    char small[1024];
    va_list again;
    va_copy(again, ap);
    int n = vsnprintf(small, sizeof small, format, ap);
    std::string text;
    if (n < 0) {
        // An encoding error: nothing sensible can be written.
    } else if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n) + 1);
        vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

}  // namespace

lineformat *writetofile(FILE *fp) {
    lineformat *outlp = takerecord();
    // A recycled string writer gives its buffer back: a file writer has no
    // use for it.
    if (outlp->isstrg) myfree(outlp->u.s.str);
    outlp->isstrg = FALSE;
    outlp->linelength = 0;
    outlp->next = nullptr;
    outlp->u.fp = fp;
    return outlp;
}

lineformat *writetostr() {
    lineformat *outlp = takerecord();
    if (outlp->isstrg) {
        // The buffer is kept and emptied; all its bytes count as free again.
        outlp->u.s.cnt += static_cast<int32_t>(outlp->u.s.sptr - outlp->u.s.str);
        outlp->u.s.sptr = outlp->u.s.str;
    } else {
        outlp->u.s.str = static_cast<char *>(myalloc(initialbuffer));
        outlp->u.s.sptr = outlp->u.s.str;
        outlp->u.s.cnt = initialbuffer - 1;
    }
    *outlp->u.s.sptr = '\0';
    outlp->isstrg = TRUE;
    outlp->linelength = 0;
    outlp->next = nullptr;
    return outlp;
}

void endwritetostr(lineformat *outlp) {
    outlp->next = lfilefreelist;
    lfilefreelist = outlp;
}

int writeb(const char *text, lineformat *outlp) { return writebytes(text, strlen(text), outlp); }

void writech(lineformat *outlp, int c) {
    if (outlp->isstrg) {
        if (outlp->u.s.cnt < 2) srealloc(outlp, 2);
        *outlp->u.s.sptr++ = static_cast<char>(c);
        outlp->u.s.cnt -= 1;
        *outlp->u.s.sptr = '\0';
    } else {
        putc(c, outlp->u.fp);
    }
    if (c == '\n')
        outlp->linelength = 0;
    else
        outlp->linelength += 1;
}

void writeln(lineformat *outlp, const char *text) {
    writeb(text, outlp);
    cr(outlp);
}

void writef(lineformat *outlp, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = formatted(format, ap);
    va_end(ap);
    // Written as text: the output ends at a NUL that the formatting produced.
    writeb(text.c_str(), outlp);
}

void writelnf(lineformat *outlp, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = formatted(format, ap);
    va_end(ap);
    writeb(text.c_str(), outlp);
    cr(outlp);
}

void writespaces(lineformat *outlp, int count) {
    static const std::string blanks(256, ' ');
    // A negative count writes nothing, not even the newline of the wrap test.
    if (count < 0) return;
    while (count >= 256) {
        writebytes(blanks.data(), 256, outlp);
        count -= 256;
    }
    // Each piece passes the wrap test, even an empty one.
    writebytes(blanks.data(), static_cast<size_t>(count), outlp);
}

void cr(lineformat *outlp) {
    if (outlp->linelength != 0) writech(outlp, '\n');
    outlp->linelength = 0;
}

void srealloc(lineformat *outlp, int needed) {
    int64_t used = outlp->u.s.sptr - outlp->u.s.str;
    int64_t total = static_cast<int64_t>(outlp->u.s.cnt) + used;
    int64_t newsize = total * 3 / 2;
    if (used + needed + 1 > newsize) newsize = used + needed + 1;
    // The free count is 32 bits wide, and so bounds a string writer.
    if (newsize > INT32_MAX) eject("realloc failed - not enough memory");
    outlp->u.s.cnt += static_cast<int32_t>(newsize - total);
    outlp->u.s.str = static_cast<char *>(myrealloc(outlp->u.s.str, static_cast<size_t>(newsize)));
    outlp->u.s.sptr = outlp->u.s.str + used;
}

}  // namespace tarno
