// The directive core: command line and main loop, the input stack, key
// sections, the two queues between the stages, the key and mark-up file
// directives, and string literals and web statements.
#include "core.h"

#include <cstdarg>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "eject.h"
#include "markup.h"
#include "sys.h"

namespace tarno {

std::string zstr2bytes(const zstring &s) {
    // Characters below 256 stand for the bytes they were read from; others
    // are written in UTF-8.
    std::string out;
    for (zchartype c : s) {
        if (c < 0x100) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool ishex(zchartype c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexvalue(zchartype c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return static_cast<int>(c - 'A' + 10);
}

// ---------------------------------------------------------------- reports

// A report goes to the error stream as it is made.  The programs' standard
// error is unbuffered, so each report reaches it at once, in its place
// among the output written so far; a buffered stream of a caller is flushed
// when the run ends.  Each is one line, after the name of the file and the
// line it is about.
void markupcore::report(long line, const char *format, va_list ap) {
    fprintf(errfp, "%s, line %ld: ", instk.empty() ? "" : top()->file.c_str(), line);
    vfprintf(errfp, format, ap);
    size_t n = strlen(format);
    if (n == 0 || format[n - 1] != '\n') fputc('\n', errfp);
}

void markupcore::yyerror(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    report(instk.empty() ? 0 : top()->lineno, format, ap);
    va_end(ap);
}

void markupcore::yyerrorat(long line, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    report(line, format, ap);
    va_end(ap);
}

void markupcore::usererror(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    vfprintf(errfp, format, ap);
    va_end(ap);
    throw markupstop{1};
}

// ---------------------------------------------------------------- command line

int markupcore::run(const std::vector<std::string> &args, FILE *stdinfp, FILE *out) {
    try {
        size_t i = 1;
        encodingtype encoding = UNKNOWN;
        if (i < args.size() && !args[i].empty() && args[i][0] == '-') {
            encodingtype e = optencoding(args[i].c_str());
            if (e != UNKNOWN) {
                encoding = e;
                i++;
            }
        }
        std::string mudfile;
        bool havemud = false, tactic = false;
        while (i < args.size() && args[i].size() == 2 && args[i][0] == '-') {
            if ((args[i] == "-t" || args[i] == "-z") && i + 1 < args.size()) {
                if (args[i] == "-t") tactic = true;
                mudfile = args[i + 1];
                havemud = true;
                i += 2;
            } else {
                fprintf(errfp, "usage: %s [-t file.mud | -z file.mud] [file]\n", programname);
                fflush(errfp);
                return 1;
            }
        }
        instkpush();
        if (havemud) {
            insertbuiltins();
            readmudinput(mudfile);
            in *first = top();
            first->formal = true;
            first->language = tactic ? n_taclex : n_zedlex;
        }
        if (i < args.size()) {
            FILE *fp = openfile(args[i]);
            if (fp == nullptr) usererror("%s: cannot open %s\n", programname, args[i].c_str());
            setinput(fp, true);
            top()->file = args[i];
            setsectname("Reading from file argument");
        } else {
            setinput(stdinfp, false);
            top()->file = "stdin";
            setsectname("Reading from stdin");
        }
        insertbuiltins();
        mainloop(encoding, out);
    } catch (const markupstop &stop) {
        fflush(out);
        fflush(errfp);
        while (!instk.empty()) instkpop();
        return stop.status;
    }
    fflush(errfp);
    while (!instk.empty()) instkpop();
    return 0;
}

void markupcore::mainloop(encodingtype encoding, FILE *out) {
    UFILE u = {out, encoding};
    for (;;) {
        if (markupfastpaths && passthrough(&u)) continue;
        zchartype c = yylex();
        if (c == ZEOF) break;
        printzchar(&u, c);
    }
    fflush(out);
}

// The mark-up file of the -t and -z options is read as the first input,
// into the section that the document's keys then come from.
void markupcore::readmudinput(const std::string &name) {
    FILE *fp = openfile(name);
    if (fp == nullptr) usererror("%s: cannot open mark-up file %s\n", programname, name.c_str());
    in *first = top();
    setinput(fp, true);
    first->file = name;
    setsectname("Reading from mud file");
    if (yylex() != ZEOF) usererror("%s: non-directive in %s\n", programname, name.c_str());
    setinput(nullptr, false);
    first->yychar = -2;
    first->indirective = false;
    tqs.clear();
    zqs.clear();
}

// ---------------------------------------------------------------- inputs

FILE *markupcore::openfile(const std::string &path) {
    return opener ? opener(path) : sysfopen(path.c_str(), "r");
}

void markupcore::instkpush() {
    keygen++;
    instk.push_back(std::make_unique<in>());
    newsect();
    top()->x = instkpushx();
}

void markupcore::instkpop() {
    keygen++;
    setinput(nullptr, false);
    instk.pop_back();
}

void markupcore::setinput(FILE *fp, bool owns) {
    in *i = top();
    if (i->ownsfp && i->fp != nullptr) fclose(i->fp);
    i->fp = fp;
    i->ownsfp = owns;
    i->buff.clear();
    i->buffc = 0;
    i->haveline = false;
    i->haveahead = false;
    i->bpos = i->bend = 0;
    // Room beyond a short string's own, so that a line read ahead changes
    // places with the current line by a swap of pointers.
    i->buff.reserve(256);
    i->ahead.reserve(256);
    struct stat st;
    int fd = fp != nullptr ? fileno(fp) : -1;
    i->blocked = fp != nullptr && (fd < 0 || (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)));
}

// A regular file or a stream in memory is read in blocks of the input's
// own, each line found in the block; another stream (a pipe, a terminal) a
// line at a time through getline, so that each line is converted as soon
// as it comes.  The first bytes of a line come through the unlocked byte
// macro; the input is the converter's alone.
size_t markupcore::takebytes(in *i, std::string &to, size_t max) {
    if (i->fp == nullptr) return 0;
    if (!i->blocked) {
        if (max == SIZE_MAX) {
            ssize_t n = getline(&i->linebuf, &i->linecap, i->fp);
            if (n <= 0) return 0;
            to.append(i->linebuf, static_cast<size_t>(n));
            return static_cast<size_t>(n);
        }
        size_t n = 0;
        for (int c; n < max && (c = getc_unlocked(i->fp)) != EOF;) {
            to.push_back(static_cast<char>(c));
            n++;
            if (c == '\n') break;
        }
        return n;
    }
    size_t n = 0;
    while (n < max) {
        if (i->bpos == i->bend) {
            if (i->block.empty()) i->block.resize(65536);
            i->bpos = 0;
            i->bend = fread_unlocked(i->block.data(), 1, i->block.size(), i->fp);
            if (i->bend == 0) break;
        }
        const char *from = i->block.data() + i->bpos;
        size_t avail = std::min(i->bend - i->bpos, max - n);
        const void *nl = memchr(from, '\n', avail);
        size_t len = nl != nullptr ? static_cast<size_t>(static_cast<const char *>(nl) - from) + 1 : avail;
        to.append(from, len);
        i->bpos += len;
        n += len;
        if (nl != nullptr) break;
    }
    return n;
}

size_t markupcore::readmore(size_t max) {
    in *i = top();
    if (i->haveahead) {
        // The line read ahead, whole or its first bytes.
        size_t n = std::min(max, i->ahead.size());
        if (n == i->ahead.size() && i->buff.empty()) {
            i->buff.swap(i->ahead);
            i->ahead.clear();
            i->haveahead = false;
            return n;
        }
        i->buff.append(i->ahead, 0, n);
        i->ahead.erase(0, n);
        i->haveahead = !i->ahead.empty();
        return n;
    }
    return takebytes(i, i->buff, max);
}

bool markupcore::readline() {
    in *i = top();
    i->buff.clear();
    i->buffc = 0;
    i->haveline = false;
    if (readmore(SIZE_MAX) == 0) return false;
    i->haveline = true;
    countline();
    return true;
}

namespace {

// The text after a directive's name at the start of a line, its blanks
// skipped; false when the line begins with no such directive.
bool directiverest(const std::string &line, const char *name, size_t &at) {
    size_t n = strlen(name);
    if (n == 0 || line.compare(0, n, name) != 0) return false;
    if (n < line.size() && isalpha(static_cast<unsigned char>(line[n]))) return false;
    at = n;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) at++;
    return true;
}

}  // namespace

void markupcore::countline() {
    in *i = top();
    i->lineno = i->nextline++;
    const std::string &l = i->buff;
    size_t at;
    // Inside formal text they are dropped, as the lexer never sees them.
    if (i->formal || l.empty() || (l[0] != linedirectivename[0] && l[0] != filedirectivename[0])) return;
    if (directiverest(l, linedirectivename, at)) {
        if (at < l.size() && l[at] >= '0' && l[at] <= '9') i->nextline = strtol(l.c_str() + at, nullptr, 10);
    } else if (directiverest(l, filedirectivename, at) && at < l.size() && l[at] == '"') {
        // The name in quotes, a backslash taking the character after it.
        std::string name;
        for (at++; at < l.size() && l[at] != '"' && l[at] != '\n'; at++) {
            if (l[at] == '\\' && at + 1 < l.size()) at++;
            name += l[at];
        }
        i->file = name;
        i->nextline = 1;
    }
}

const std::string *markupcore::peekline() {
    in *i = top();
    if (i->haveahead) return &i->ahead;
    i->ahead.clear();
    if (takebytes(i, i->ahead, SIZE_MAX) == 0) return nullptr;
    i->haveahead = true;
    return &i->ahead;
}

void markupcore::backbyte(int c, bool atstart) {
    in *i = top();
    if (i->yychar != -2) eject("two pending bytes in backbyte");
    i->yychar = c;
    i->yycharatstart = atstart;
}

// ---------------------------------------------------------------- fast paths

bool markupfastpaths = true;

void pututf8wide(std::string &o, zchartype c) {
    char b[4];
    o.append(b, static_cast<size_t>(pututf8(b, c) - b));
}

bool markupcore::fastkeychar(zchartype c) const {
    return c != '"' && c != zc::ZEDBOX && c != zc::SCHBOX && !(c >= 0xE000 && c <= 0xF8FF) && c <= 0x10FFFF;
}

// The key cache is found by a hash of the whole name; each slot's tag (the
// name's first eight bytes and its length) sits in a small array of its own,
// so that a lookup compares one word of it before it touches the key.
void markupcore::clearkeycache() {
    for (fasttag &t : keytags) t.len = 0;
    cachegen = keygen;
}

const markupcore::fastkey *markupcore::fillkeycache(size_t slot, uint64_t head, const char *name, size_t len) {
    fasttag &t = keytags[slot];
    fastkey &f = keycache[slot];
    t.head = head;
    t.len = len;
    f.name.assign(name, len);
    f.utf8.clear();
    const key *k = lookupkey(f.name, n_zedlex);
    f.zchars = k != nullptr ? k->zchars : zstring();
    f.found = f.usable = k != nullptr;
    f.spaces = n_nofix;
    f.turnstile = false;
    f.outlen = 0;
    if (k != nullptr) {
        f.spaces = k->spaces;
        for (zchartype z : k->zchars) {
            if (!fastkeychar(z)) f.usable = false;
            if (z == zc::TURNSTILE) f.turnstile = true;
            pututf8(f.utf8, z);
        }
        std::string spaced = f.spaces == n_infix ? " " + f.utf8 + " " : f.utf8;
        if (spaced.size() <= sizeof f.out) {
            memset(f.out, 0, sizeof f.out);
            memcpy(f.out, spaced.data(), spaced.size());
            f.outlen = spaced.size();
        }
    }
    return &f;
}

bool markupcore::drainzq(UFILE *out, const stringscan &filter) {
    if (zqs.empty() || filter.instring || filter.escaped) return false;
    // A string quote, a box and the directive and private characters are
    // the filter's to see.
    auto passes = [](zchartype c) {
        return !(c == '"' || c == zc::ZEDBOX || (c >= 0xE000 && c <= 0xF8FF) || c > 0x10FFFF);
    };
    size_t n = 0, count = zqs.size();
    if (out->encoding == UTF8 || out->encoding == UNKNOWN) {
        // Encoded into room made for the longest form of each.
        size_t base = fastout.size();
        fastout.resize(base + 4 * count);
        char *p = fastout.data() + base;
        for (; n < count && passes(zqs[n].zchar); n++) p = pututf8(p, zqs[n].zchar);
        fastout.resize(static_cast<size_t>(p - fastout.data()));
        if (n > 0) fastflush(out, fastout);
    } else {
        for (; n < count && passes(zqs[n].zchar); n++) printzchar(out, zqs[n].zchar);
    }
    if (n == 0) return false;
    zqs.drop_front(n);
    return true;
}

void markupcore::queueutf8(const char *b, size_t n) {
    const auto *s = reinterpret_cast<const unsigned char *>(b);
    for (size_t k = 0; k < n;) {
        zchartype c = s[k];
        int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (more > 0) c &= 0x3F >> more;
        for (k++; more > 0; more--, k++) c = c << 6 | (s[k] & 0x3F);
        zqs.push_back(zq{c, true});
    }
}

void markupcore::fastflush(UFILE *out, std::string &o) {
    if (o.empty()) return;
    fastwrite(out, o.data(), o.size());
    o.clear();
}

void markupcore::fastflush(UFILE *out, textbuf &o) {
    if (o.empty()) return;
    fastwrite(out, o.data(), o.size());
    o.clear();
}

void markupcore::fastwrite(UFILE *out, const char *b, size_t n) {
    out->encoding = UTF8;
    if (fwrite_unlocked(b, 1, n, out->fp) != n) eject("fwrite failed in printzchar UTF8");
}

// ---------------------------------------------------------------- sections and keys

void markupcore::newsect() {
    keygen++;
    sects.push_back(std::make_unique<sect>());
    sect *s = sects.back().get();
    s->serial = sects.size();
    s->name = "TBD";
    sectsbyname[s->name].push_back(s);
    top()->section = s;
}

// The index of sections by name keeps each name's sections in the order
// they were made, whatever the order of their naming.
void markupcore::setsectname(const std::string &name) {
    sect *s = top()->section;
    std::vector<sect *> &old = sectsbyname[s->name];
    for (size_t k = old.size(); k-- > 0;) {
        if (old[k] == s) {
            old.erase(old.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    s->name = name;
    std::vector<sect *> &now = sectsbyname[name];
    size_t at = now.size();
    while (at > 0 && now[at - 1]->serial > s->serial) at--;
    now.insert(now.begin() + static_cast<std::ptrdiff_t>(at), s);
}

const key *markupcore::lookupkey(const std::string &text, int language) {
    if (language < 0 || language > 2) eject("Bad language in lookupkey");
    auto b = builtins[language].find(text);
    if (b != builtins[language].end()) return &b->second;
    return top()->section->keys[language].find(text);
}

void markupcore::builtinkey(const std::string &text, const zstring &zchars, opfixtype spacing,
                            int language) {
    keygen++;
    // Every section puts the same keys in again: a key already there is
    // kept without making a node for it first.
    if (builtins[language].count(text) == 0) builtins[language].emplace(text, key{text, zchars, spacing, nullptr});
}

// A key the section took from a parent gives way to the section's own
// directive; two directives of the section's own for one command keep the
// first.  The builtin keys count as every section's own, made first.
void markupcore::newkey(const std::string &text, const zstring &zchars, opfixtype spacing,
                        int language) {
    if (language < 0 || language > 2) eject("Bad language in newkey");
    sect *current = top()->section;
    const key *k = nullptr;
    auto b = builtins[language].find(text);
    if (b != builtins[language].end())
        k = &b->second;
    else if ((k = current->keys[language].find(text)) != nullptr && k->owner != current)
        k = nullptr;
    if (k != nullptr) {
        if (k->zchars != zchars) yyerror("Multiple directives for command \\%s\n", text.c_str());
        return;
    }
    keygen++;
    current->keys[language].put(key{text, zchars, spacing, current});
}

// The keys of the newest earlier section of that name are shared into the
// current one, in place of the keys it took from parents named before; a
// section imports only while its header is read, before any key of its own.
void markupcore::importkeys(const std::string &name) {
    sect *current = top()->section;
    sect *from = nullptr;
    auto named = sectsbyname.find(name);
    if (named != sectsbyname.end()) {
        for (size_t k = named->second.size(); k-- > 0 && from == nullptr;)
            if (named->second[k] != current) from = named->second[k];
    }
    if (from == nullptr)
        usererror("%s: section %s needs the keys of section %s, which has not been read\n",
                  programname, current->name.c_str(), name.c_str());
    keygen++;
    for (int l = 0; l < 3; l++) current->keys[l].take(from->keys[l]);
}

// ---------------------------------------------------------------- directives

void markupcore::skipdirectiveline() {
    for (;;) {
        zchartype c = lexaheadzq(0);
        if (c == ZEOF) return;
        deqzchar();
        if (c == zc::LINESEP) return;
    }
}

namespace {

struct keydirectivetype {
    zchartype zchar;
    bool isword;
    lextype language;
    opfixtype spacing;
};

const keydirectivetype keydirectives[] = {
    {zc::ACHAR, false, n_fwlex, n_nofix},      {zc::TCHAR, false, n_taclex, n_nofix},
    {zc::ZCHAR, false, n_zedlex, n_nofix},     {zc::AOPCHAR, false, n_fwlex, n_infix},
    {zc::TOPCHAR, false, n_taclex, n_infix},   {zc::ZPRECHAR, false, n_zedlex, n_prefix},
    {zc::ZINCHAR, false, n_zedlex, n_infix},   {zc::ZPOSTCHAR, false, n_zedlex, n_postfix},
    {zc::AWORD, true, n_fwlex, n_nofix},       {zc::TWORD, true, n_taclex, n_nofix},
    {zc::ZWORD, true, n_zedlex, n_nofix},      {zc::AOPWORD, true, n_fwlex, n_infix},
    {zc::TOPWORD, true, n_taclex, n_infix},    {zc::ZPREWORD, true, n_zedlex, n_prefix},
    {zc::ZINWORD, true, n_zedlex, n_infix},    {zc::ZPOSTWORD, true, n_zedlex, n_postfix},
};

}  // namespace

bool markupcore::keydirectiveslow(zchartype c, bool withspacing) {
    if (c == zc::MUD) {
        deqzchar();
        lexmuddir();
        return true;
    }
    for (const auto &d : keydirectives) {
        if (d.zchar != c) continue;
        deqzchar();
        opfixtype spacing = withspacing ? d.spacing : n_nofix;
        if (d.isword)
            lexworddir(d.language, spacing);
        else
            lexchardir(d.language, spacing);
        return true;
    }
    return false;
}

void markupcore::skipzqblanks() {
    while (lexaheadzq(0) == ' ') deqzchar();
}

void markupcore::lexworddir(lextype language, opfixtype spacing) {
    in *i = top();
    lextype saved = i->language;
    i->language = language;
    skipzqblanks();
    zstring text;
    zchartype c = lexaheadzq(0);
    if (c != ZEOF && c != zc::LINESEP) {
        text += deqzchar().zchar;
        for (c = lexaheadzq(0); (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); c = lexaheadzq(0))
            text += deqzchar().zchar;
    }
    skipzqblanks();
    zstring zchars;
    for (c = lexaheadzq(0); c != ZEOF && c != zc::LINESEP; c = lexaheadzq(0)) zchars += deqzchar().zchar;
    i->language = saved;
    if (c == zc::LINESEP) deqzchar();
    if (!text.empty()) newkey(zstr2bytes(text), zchars, spacing, language);
}

// Both mark-ups write a character key as its text, 'U', '+' and four
// hexadecimal digits or 'U', a minus sign and eight; the blanks that the
// LaTeX mark-up puts around '+' and '-' are skipped.
void markupcore::lexchardir(lextype language, opfixtype spacing) {
    in *i = top();
    lextype saved = i->language;
    i->language = language;
    skipzqblanks();
    zstring text;
    for (zchartype c = lexaheadzq(0); c != ' ' && c != zc::LINESEP && c != ZEOF; c = lexaheadzq(0))
        text += deqzchar().zchar;
    skipzqblanks();
    bool ok = false;
    zchartype code = 0;
    if (lexaheadzq(0) == 'U') {
        deqzchar();
        skipzqblanks();
        zchartype sign = lexaheadzq(0);
        if (sign == '+' || sign == zc::MINUS || sign == '-') {
            deqzchar();
            skipzqblanks();
            int need = sign == '+' ? 4 : 8, n = 0;
            while (n < need && ishex(lexaheadzq(0))) {
                code = code * 16 + static_cast<zchartype>(hexvalue(deqzchar().zchar));
                n++;
            }
            ok = n == need;
        }
    }
    i->language = saved;
    skipdirectiveline();
    std::string t = zstr2bytes(text);
    if (ok && !text.empty())
        newkey(t, zstring(1, code), spacing, language);
    else
        yyerror("Bad char mark-up directive for %s\n", t.c_str());
}

void markupcore::lexmuddir() {
    zchartype c;
    while ((c = lexaheadzq(0)) != ZEOF && c != '"' && c != zc::LINESEP) deqzchar();
    zstring name;
    if (c == '"') {
        deqzchar();
        while ((c = lexaheadzq(0)) != ZEOF && c != '"' && c != zc::LINESEP) {
            deqzchar();
            if (c == '\\' && lexaheadzq(0) != ZEOF && lexaheadzq(0) != zc::LINESEP) c = deqzchar().zchar;
            name += c;
        }
    }
    skipdirectiveline();
    std::string path = zstr2bytes(name);

    // The mark-up file is read on an input of its own, with the queues of
    // the document put aside.
    ring<tq> savedtq;
    ring<zq> savedzq;
    savedtq.swap(tqs);
    savedzq.swap(zqs);
    zchartype savedlast = lasttoken;
    FILE *fp = openfile(path);
    if (fp == nullptr) usererror("%s: cannot open mark-up file %s\n", programname, path.c_str());
    instkpush();
    setinput(fp, true);
    top()->file = path;
    // a.NAME.mud names the section NAME.
    std::string sectname = path;
    size_t last = path.rfind('.');
    if (last != std::string::npos && last > 0) {
        size_t before = path.rfind('.', last - 1);
        sectname = before == std::string::npos ? path.substr(0, last)
                                               : path.substr(before + 1, last - before - 1);
    }
    setsectname(sectname);
    insertbuiltins();
    if (yylex() != ZEOF) usererror("%s: non-directive in %s\n", programname, path.c_str());
    instkpop();
    tqs.swap(savedtq);
    zqs.swap(savedzq);
    lasttoken = savedlast;
}

// Looks at the characters from position `at` of the character queue for
// "section NAME [parents P, Q ...]" without consuming them; when they are a
// header, opens a key scope for the section.  True when they were.
bool markupcore::sectionheaderat(size_t at, bool skipbackslash) {
    auto isblank = [](zchartype c) { return c == ' ' || c == zc::LINESEP; };
    size_t p = at;
    while (isblank(lexaheadzq(p))) p++;
    static const char *word = "section";
    for (const char *w = word; *w != '\0'; w++, p++)
        if (lexaheadzq(p) != static_cast<zchartype>(*w)) return false;
    if (lexaheadzq(p) != ' ') return false;
    setinsectionheader(true);
    auto endofname = [](zchartype c) {
        return c == ' ' || c == zc::LINESEP || c == zc::PARASEP || c == ZEOF || c == ',' ||
               isopener(c);
    };
    while (lexaheadzq(p) == ' ') p++;
    zstring name;
    for (zchartype c = lexaheadzq(p); !endofname(c); c = lexaheadzq(++p))
        if (!(skipbackslash && c == '\\')) name += c;
    while (isblank(lexaheadzq(p))) p++;
    std::vector<zstring> parents;
    static const char *pword = "parents";
    size_t q = p;
    bool hasparents = true;
    // Only as far as a mismatch: the characters after the header are not
    // to be converted before its key scope is open.
    for (const char *w = pword; *w != '\0' && hasparents; w++, q++)
        if (lexaheadzq(q) != static_cast<zchartype>(*w)) hasparents = false;
    if (hasparents && (lexaheadzq(q) == ' ' || lexaheadzq(q) == zc::LINESEP)) {
        p = q;
        for (;;) {
            zchartype c = lexaheadzq(p);
            while (c == ' ' || c == ',' || c == zc::LINESEP) c = lexaheadzq(++p);
            if (c == zc::PARASEP || c == ZEOF || isopener(c)) break;
            zstring parent;
            for (; !endofname(c); c = lexaheadzq(++p))
                if (!(skipbackslash && c == '\\')) parent += c;
            if (!parent.empty()) parents.push_back(parent);
        }
    }
    setinsectionheader(false);
    std::string sname = zstr2bytes(name);
    newsect();
    insertbuiltins();
    setsectname(sname);
    if (sname != "prelude") importkeys("prelude");
    for (const auto &parent : parents) importkeys(zstr2bytes(parent));
    return true;
}

// ---------------------------------------------------------------- token queue

zchartype markupcore::peeklastt() {
    if (tqs.empty()) eject("tq empty in peeklastt");
    return tqs.back().zchar;
}

uint32_t markupcore::cmdid(const std::string &name) {
    auto [it, added] = cmdids.emplace(name, static_cast<uint32_t>(cmdnames.size()));
    if (added) cmdnames.push_back(name);
    return it->second;
}

// ---------------------------------------------------------------- Z character queue

void markupcore::rotatezq(size_t n) {
    for (size_t k = 0; k < n && !zqs.empty(); k++) zqs.push_front(zqs.pop_back("zq empty in rotatezq"));
}

// ---------------------------------------------------------------- literals

// A decoded double-quote or backslash gets a backslash in front, so that
// the main lexer takes it as a character of the string; the character 0
// would end the string's text and is refused.
void markupcore::putstrchar(zchartype c) {
    if (c == 0) {
        yyerror("The character 0 is not allowed in a string literal\n");
        return;
    }
    if (c == '"' || c == '\\') enqt('\\');
    enqt(c);
}

void markupcore::lexstring() {
    enqt('"');
    for (;;) {
        int c = nextbyte();
        if (c == ENDOFINPUT || c == QUEUEDLINE) {
            enqt('"');
            return;
        }
        if (c == '\n') {
            yyerror("Newline in string literal");
            enqt('"');
            backbyte('\n');
            return;
        }
        if (c == '"') {
            enqt('"');
            return;
        }
        if (c != '\\') {
            putstrchar(static_cast<zchartype>(c));
            continue;
        }
        int d = nextbyte();
        switch (d) {
        case ENDOFINPUT:
        case QUEUEDLINE:
            enqt('"');
            return;
        case '\n':
            break;   // a continued line
        case 'b': putstrchar(8); break;
        case 'f': putstrchar(12); break;
        case 'n': putstrchar(10); break;
        case 'r': putstrchar(13); break;
        case 't': putstrchar(9); break;
        case 'u':
        case 'U': {
            int need = d == 'u' ? 4 : 8, n = 0;
            zchartype code = 0;
            while (n < need) {
                int h = nextbyte();
                if (h >= 0 && ishex(static_cast<zchartype>(h))) {
                    code = code * 16 + static_cast<zchartype>(hexvalue(static_cast<zchartype>(h)));
                    n++;
                } else if (h == '"' || h == '\n' || h < 0) {
                    // The string or the line ends inside the escape.
                    backbyte(h);
                    break;
                } else {
                    yyerror(d == 'u' ? "Bad \\u hex digit: %o\n" : "Bad \\U hex digit: %o\n", h);
                }
            }
            if (n > 0) putstrchar(code);
            break;
        }
        default:
            if (d >= '0' && d <= '7') {
                zchartype code = static_cast<zchartype>(d - '0');
                for (int n = 1; n < 3; n++) {
                    int o = nextbyte();
                    if (o >= '0' && o <= '7') {
                        code = code * 8 + static_cast<zchartype>(o - '0');
                    } else {
                        backbyte(o);
                        break;
                    }
                }
                putstrchar(code);
            } else {
                putstrchar(static_cast<zchartype>(d));
            }
        }
    }
}

// A program string: a doubled double-quote stands for one double-quote
// character inside the string, written with a backslash in front, as is a
// backslash.
void markupcore::alexstr() {
    enqt('"');
    for (;;) {
        int c = nextbyte();
        if (c == '"') {
            int d = nextbyte();
            if (d == '"') {
                putstrchar('"');
                continue;
            }
            backbyte(d);
            enqt('"');
            return;
        }
        if (c == '\n' || c == ENDOFINPUT || c == QUEUEDLINE) {
            yyerror("Missing \" from string literal");
            enqt('"');
            if (c == '\n') backbyte(c);
            return;
        }
        if (c >= 0x20 && c <= 0x7E)
            putstrchar(static_cast<zchartype>(c));
        else
            yyerror("Not a `graphic_character'");
    }
}

void markupcore::lexliteral() {
    if (top()->language == n_fwlex)
        alexstr();
    else
        lexstring();
}

void markupcore::lexwebstmt() {
    enqt(zc::WEB);
    int c = nextbyte();
    if (c != '{') {
        yyerror("Expected {slot_number} after \\web");
        backbyte(c);
        return;
    }
    c = nextbyte();
    if (c < '0' || c > '9') {
        yyerror("Expected slot_number after \\web{");
        backbyte(c);
        return;
    }
    while (c >= '0' && c <= '9') {
        enqt(static_cast<zchartype>(c));
        c = nextbyte();
    }
    if (c != '}') {
        yyerror("Expected } after \\web{slot_number");
        backbyte(c);
        return;
    }
    c = nextbyte();
    if (c != '{') {
        yyerror("Expected { after \\web{slot_number}");
        backbyte(c);
        return;
    }
    enqt(' ');
    enqt('"');
    for (c = nextbyte(); c != '}' && c != '\n' && c >= 0; c = nextbyte()) {
        if (c == '{') yyerror("Illegal { in \\web text argument");
        putstrchar(static_cast<zchartype>(c));
    }
    if (c != '}') {
        yyerror("Expected } at end of \\web text argument");
        backbyte(c);
    }
    enqt('"');
}

// ---------------------------------------------------------------- entry points

int runmarkup(markupkind kind, const std::vector<std::string> &args, FILE *in, FILE *out,
              FILE *err, const fileopener &openfile) {
    std::unique_ptr<markupcore> conv =
        kind == LATEXMARKUP ? makelatexconverter(err) : maketroffconverter(err);
    conv->opener = openfile;
    return conv->run(args, in, out);
}

int markupmain(markupkind kind, int argc, char **argv) {
    const char *name = argc > 0 ? argv[0] : (kind == LATEXMARKUP ? "rararor" : "roffmark");
    const char *slash = strrchr(name, '/');
    programname = slash != nullptr ? slash + 1 : name;
    std::vector<std::string> args(argv, argv + argc);
    if (args.empty()) args.push_back(programname);
    // Output to a file or a pipe goes out in large writes: the block size
    // stdio would take (4 KB for /dev/null and pipes) costs a system call
    // every few paragraphs.
    static char outbuffer[1 << 16];
    if (isatty(STDOUT_FILENO) == 0) setvbuf(stdout, outbuffer, _IOFBF, sizeof outbuffer);
    return runmarkup(kind, args, stdin, stdout, stderr);
}

}  // namespace tarno
