// The character classes of the lexer: letters and digits as the installation
// files Zletters and Zdigits define them, and the fixed sets of special and
// directive characters.  Every other character but the end of input is a
// symbol.  Each class file is read once, at the first question that needs it,
// and closed again.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eject.h"
#include "ucs.h"

namespace tarno {

namespace {

// One range of letters, inclusive at both ends; kept in file order.
struct zletterstruct {
    zchartype lb, ub;
    zletterstruct *next;
};

// The remembered answer for one character asked about.
struct zcharacstruct {
    zchartype zc;
    Boolean isletter;
    zcharacstruct *next;
};

struct zdigitstruct {
    zchartype zc;
    Boolean isdecimal;
    char *value;   // the digit's value as a decimal text
    zdigitstruct *next;
};

constexpr int hashsize = 97;
constexpr size_t maxline = 23;   // bytes of a class file line, its newline included

zletterstruct *firstzletter = nullptr;
zletterstruct *lastzletter = nullptr;
Boolean cachedzletters = FALSE;
zcharacstruct *zletters[hashsize];

zdigitstruct *zdigits[hashsize];
Boolean cachedzdigits = FALSE;

int zchash(zchartype c) { return static_cast<int>(c % hashsize); }

// One line of a class file, without its newline.
struct classline {
    char *text = nullptr;
    size_t capacity = 0;
    size_t length = 0;
    bool newline = false;   // false only for a last line that lacks it
};

// Reads the next line; false at the end of the file.  A line longer than
// the format allows is an error in the file.
bool nextline(FILE *fp, classline &line, const char *error) {
    ssize_t n = getline(&line.text, &line.capacity, fp);
    if (n <= 0) return false;
    line.length = static_cast<size_t>(n);
    if (line.length > maxline) eject(error);
    line.newline = line.text[line.length - 1] == '\n';
    if (line.newline) line.text[--line.length] = '\0';
    return true;
}

FILE *openclassfile(const char *name) {
    char *path = rooted(name);
    FILE *fp = myfopen(path, "r", EJECT);
    myfree(path);
    return fp;
}

constexpr const char *letterserror = "Error reading Z letters file";
constexpr const char *digitserror = "Error reading Z digits file";

// Each line is one code, or a code, "-" and a second code (the rest of the
// line ignored).  A file with no lines holds no letters.
void readzletters() {
    cachedzletters = TRUE;
    FILE *fp = openclassfile("orv/lib/Zletters");
    classline line;
    while (nextline(fp, line, letterserror)) {
        const char *pos = line.text;
        zletterstruct *range = static_cast<zletterstruct *>(myalloc(sizeof(zletterstruct)));
        range->lb = range->ub = scanzchar(&pos);
        range->next = nullptr;
        if (static_cast<size_t>(pos - line.text) == line.length) {
            if (!line.newline) eject(letterserror);
        } else if (*pos == '-') {
            pos++;
            range->ub = scanzchar(&pos);
        } else {
            eject(letterserror);
        }
        if (lastzletter == nullptr) firstzletter = range;
        else lastzletter->next = range;
        lastzletter = range;
    }
    free(line.text);
    myfclose(fp);
}

// Each line is a code, a TAB, a flag ("d": a decimal digit), a TAB and the
// value as a decimal number.  Records go in front of their bucket, so a file
// in ascending order gives buckets in descending order.
void readzdigits() {
    cachedzdigits = TRUE;
    FILE *fp = openclassfile("orv/lib/Zdigits");
    classline line;
    while (nextline(fp, line, digitserror)) {
        if (!line.newline) eject(digitserror);
        const char *pos = line.text;
        zchartype code = scanzchar(&pos);
        if (*pos++ != '\t') eject(digitserror);
        char flag = *pos;
        if (flag == '\0' || *++pos != '\t') eject(digitserror);
        const char *value = ++pos;
        if (*value == '\0' || strspn(value, "0123456789") != strlen(value) ||
            strlen(value) != line.length - static_cast<size_t>(value - line.text))
            eject(digitserror);
        zdigitstruct *d = static_cast<zdigitstruct *>(myalloc(sizeof(zdigitstruct)));
        d->zc = code;
        d->isdecimal = flag == 'd' ? TRUE : FALSE;
        d->value = mystrdup(value);
        d->next = zdigits[zchash(code)];
        zdigits[zchash(code)] = d;
    }
    free(line.text);
    myfclose(fp);
}

// A bucket stands in descending order of code: the walk gives up at the
// first code below the one sought.
zdigitstruct *finddigit(zchartype c) {
    if (!cachedzdigits) readzdigits();
    for (zdigitstruct *d = zdigits[zchash(c)]; d != nullptr && d->zc >= c; d = d->next)
        if (d->zc == c) return d;
    return nullptr;
}

}  // namespace

// The first range that starts above c ends the walk, so the ranges must
// stand in ascending order.  Every answer is remembered.
Boolean iszletter(zchartype c) {
    if (!cachedzletters) readzletters();
    for (zcharacstruct *e = zletters[zchash(c)]; e != nullptr; e = e->next)
        if (e->zc == c) return e->isletter;
    zcharacstruct *e = static_cast<zcharacstruct *>(myalloc(sizeof(zcharacstruct)));
    e->zc = c;
    e->isletter = FALSE;
    e->next = zletters[zchash(c)];
    zletters[zchash(c)] = e;
    for (zletterstruct *r = firstzletter; r != nullptr; r = r->next) {
        if (r->lb > c) break;
        if (r->ub >= c) {
            e->isletter = TRUE;
            break;
        }
    }
    return e->isletter;
}

Boolean iszdigit(zchartype c) { return finddigit(c) != nullptr ? TRUE : FALSE; }

Boolean iszdecimal(zchartype c) {
    zdigitstruct *d = finddigit(c);
    return d != nullptr ? d->isdecimal : FALSE;
}

const char *zdigitvalue(zchartype c) {
    zdigitstruct *d = finddigit(c);
    if (d == nullptr) eject("Cannot determine value of Z digit");
    return d->value;
}

Boolean iszspecial(zchartype c) {
    switch (c) {
    case 0x0020: case 0x0021: case 0x0027: case 0x0028: case 0x0029: case 0x003F:
    case 0x005B: case 0x005D: case 0x005F: case 0x007B: case 0x007D:
    case 0x2028: case 0x2029:
    case 0x2196: case 0x2197: case 0x2198: case 0x2199:
    case 0x250C: case 0x2550: case 0x2577:
    case 0x27EA: case 0x27EB: case 0x2989: case 0x298A:
    case 0xE018: case 0xE019: case 0xE01A: case 0xE01B: case 0xE01C: case 0xE01D:
    case 0xE01F:
        return TRUE;
    default:
        return FALSE;
    }
}

// U+E014 and U+E017, between the directives, are none.
Boolean iszdirective(zchartype c) {
    if (c >= 0xE001 && c <= 0xE013) return TRUE;
    if (c == 0xE015 || c == 0xE016) return TRUE;
    return c >= 0xE02B && c <= 0xE030 ? TRUE : FALSE;
}

Boolean iszsymbol(zchartype c) {
    if (c == ZEOF) return FALSE;
    return !iszletter(c) && !iszdigit(c) && !iszspecial(c) && !iszdirective(c) ? TRUE : FALSE;
}

}  // namespace tarno
