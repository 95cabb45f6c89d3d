// Character maps: loading a map file that gives, per Z character, the text
// standing for it in troff input or in a mark-up language; translating Z
// characters, Z strings and formats through a map; the session's three maps
// and the unknown-character functions they use.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "eject.h"
#include "ucs.h"

namespace tarno {

u2smappingtype *troffmapping = nullptr;
u2smappingtype *troffmarkupmapping = nullptr;
u2smappingtype *larararorupmapping = nullptr;

namespace {

// A static result buffer of bytes that grows and never shrinks; the text in
// it always ends with a NUL.
struct textbuffer {
    char *data = nullptr;
    size_t capacity = 0;
    size_t length = 0;

    void clear() {
        length = 0;
        reserve(1);
        data[0] = '\0';
    }
    void append(const char *text) {
        size_t n = strlen(text);
        reserve(length + n + 1);
        memcpy(data + length, text, n + 1);
        length += n;
    }
    void reserve(size_t needed) {
        if (needed <= capacity) return;
        size_t grown = capacity * 2 > needed ? capacity * 2 : needed;
        if (grown < 64) grown = 64;
        data = static_cast<char *>(myrealloc(data, grown));
        capacity = grown;
    }
};

textbuffer zcsbuffer;    // zcs2str
textbuffer zcsfbuffer;   // zcs2strf

// The texts that unknown-character functions have returned, one copy of
// each.  A translation stays valid for the life of the process, as the map's
// own texts do, without keeping one fresh text per use.
const char *keepunknown(char *text) {
    static auto *kept = new std::unordered_set<std::string>();
    const char *kepttext = kept->insert(text).first->c_str();
    myfree(text);
    return kepttext;
}

int maphexvalue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the map lines of fp into m.  Each line is a hexadecimal code (none
// at all is the code 0), at most one TAB, and the text up to the newline.
// A last line without its newline is ignored.
void readmap(FILE *fp, u2smappingtype *m) {
    std::string text;
    for (;;) {
        zchartype code = 0;
        int c, d;
        while ((d = maphexvalue(c = getc(fp))) >= 0) code = code * 16 + static_cast<zchartype>(d);
        if (c == '\t') c = getc(fp);
        text.clear();
        while (c != '\n' && c != EOF) {
            text += static_cast<char>(c);
            c = getc(fp);
        }
        if (c == EOF) return;
        mkmap(m, code, text.c_str());
    }
}

}  // namespace

u2smappingtype *cachemap(const char *filename, const char *blank, const char *newline,
                         unknownfn unknown) {
    u2smappingtype *m = static_cast<u2smappingtype *>(myalloc(sizeof(u2smappingtype)));
    for (u2smap *&bucket : m->map) bucket = nullptr;
    m->unknown = unknown;
    // The presets go in first, so that the file's own lines for the blank
    // and the newline hide them.
    mkmap(m, 0x20, blank);
    mkmap(m, 0x0A, newline);
    char *path = rooted(filename);
    FILE *fp = myfopen(path, "r", EJECT);
    myfree(path);
    readmap(fp, m);
    myfclose(fp);
    return m;
}

// A new entry goes in front of its bucket: a later entry for a character
// hides an earlier one.
void mkmap(u2smappingtype *m, zchartype c, const char *text) {
    u2smap *entry = static_cast<u2smap *>(myalloc(sizeof(u2smap)));
    entry->zc = c;
    entry->str = mystrdup(text);
    entry->next = m->map[c & 0x7F];
    m->map[c & 0x7F] = entry;
}

const char *ucs2str(u2smappingtype *m, zchartype c) {
    if (c == ZEOF) return "";
    if (m == nullptr) eject("Character map not loaded");
    for (u2smap *e = m->map[c & 0x7F]; e != nullptr; e = e->next)
        if (e->zc == c) return e->str;
    // Not entered in the map: the function is asked again at each use.
    return keepunknown(m->unknown(c));
}

const char *zcs2str(u2smappingtype *m, const zchartype *s) {
    zcsbuffer.clear();
    for (; *s != 0; s++) zcsbuffer.append(ucs2str(m, *s));
    return zcsbuffer.data;
}

// As zsprintf, the format is the program's own text and document text only
// ever an argument.
const char *zcs2strf(u2smappingtype *m, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    zcsfbuffer.clear();
    for (const char *f = format; *f != '\0'; f++) {
        if (*f != '%') {
            zcsfbuffer.append(ucs2str(m, static_cast<unsigned char>(*f)));
            continue;
        }
        switch (*++f) {
        case '%':
            zcsfbuffer.append(ucs2str(m, '%'));
            break;
        case 'c':
            zcsfbuffer.append(ucs2str(m, va_arg(ap, zchartype)));
            break;
        case 's':
            zcsfbuffer.append(zcs2str(m, va_arg(ap, const zchartype *)));
            break;
        default:
            va_end(ap);
            eject(("Bad fmt in zcs2strf: " + std::string(format)).c_str());
        }
    }
    va_end(ap);
    return zcsfbuffer.data;
}

void putzcs(FILE *out, u2smappingtype *m, const zchartype *s) {
    for (; *s != 0; s++) fputs(ucs2str(m, *s), out);
}

const char *zchar2str(zchartype c) { return ucs2str(troffmapping, c); }

const char *zchars2str(const zchartype *s) { return zcs2str(troffmapping, s); }

namespace {

// Only the mark-up name "latex" selects the LaTeX map.
u2smappingtype *markupmapping() {
    return latexmarkup() ? larararorupmapping : troffmarkupmapping;
}

}  // namespace

const char *zchar2markup(zchartype c) { return ucs2str(markupmapping(), c); }

const char *zchars2markup(const zchartype *s) { return zcs2str(markupmapping(), s); }

char *unknowntroff(zchartype c) {
    char text[32];
    snprintf(text, sizeof text, "\\(md%X\\(md", static_cast<unsigned>(c));
    return mystrdup(text);
}

char *unknownmarkup(zchartype c) {
    char text[32];
    snprintf(text, sizeof text, "<%X>", static_cast<unsigned>(c));
    return mystrdup(text);
}

}  // namespace tarno
