// The troff converter's stages: request lines and informal lines, tokens,
// requests, words with their keys and special characters, boxes and
// scripts, and the final filter with conjectures and section headers.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core.h"
#include "eject.h"

namespace tarno {

namespace {

struct troffinx : inx {
    bool afteropener = false;   // the newline ending this request line becomes a blank
    bool lhsnext = false;       // the next word is the left side of a key directive
};

// The bytes that make up words: letters and digits, and the symbols that
// run together into one word; the plain symbols are all those but the
// backslash.
enum : unsigned char { ALNUMBYTE = 1, SYMBOLBYTE = 2, PLAINSYMBOLBYTE = 4 };

constexpr struct byteclasses {
    unsigned char of[256] = {};
    constexpr byteclasses() {
        for (int c = 0; c < 256; c++)
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) of[c] = ALNUMBYTE;
        for (const char *p = "#$%&*+,-./:;<=>\\|~@`"; *p != '\0'; p++)
            of[static_cast<unsigned char>(*p)] = *p == '\\' ? SYMBOLBYTE : SYMBOLBYTE | PLAINSYMBOLBYTE;
    }
} wordbytes;

// Bytes and the values beyond them that nextbyte gives.
bool isalnumbyte(int c) { return c >= 0 && c < 256 && (wordbytes.of[c] & ALNUMBYTE) != 0; }
bool issymbolbyte(int c) { return c > 0 && c < 256 && (wordbytes.of[c] & SYMBOLBYTE) != 0; }

// The end of the word at p of a line as lexword reads it: letters and
// digits with backslashes and \(xx names, or a run of symbols, each part
// perhaps joined to the next by '_'.  NOWORDEND where the stages would read
// on past the end of the line for it (a last line without a newline).
// `slash` tells whether the word holds a backslash.  With `comments`, the
// word ends before a comment (a backslash and a double quote).
constexpr size_t NOWORDEND = ~size_t{0};

size_t wordend(const std::string &l, size_t p, bool &slash, bool comments = true) {
    const auto *s = reinterpret_cast<const unsigned char *>(l.data());
    size_t q = p, end = l.size();
    slash = false;
    auto at = [&](size_t k) { return k < end ? static_cast<int>(s[k]) : -1; };
    // Moves q past the bytes of a class from q on; false at the end of the
    // line.
    auto skip = [&](unsigned char cls) {
        do q++;
        while (q < end && (wordbytes.of[s[q]] & cls) != 0);
        return q < end;
    };
    auto comment = [&](size_t k) { return comments && s[k] == '\\' && at(k + 1) == '"'; };
    int c = at(q);
    for (;;) {
        if (c < 0) return NOWORDEND;
        if (comment(q)) return q;
        if (isalnumbyte(c) || c == '\\') {
            bool alpha = isalnumbyte(c);
            if (!alpha) {
                int d = at(q + 1);
                if (d < 0) return NOWORDEND;
                alpha = d == '(' || isalnumbyte(d);
            }
            if (alpha) {
                while (isalnumbyte(c) || c == '\\') {
                    if (c != '\\') {
                        if (!skip(ALNUMBYTE)) return NOWORDEND;
                        c = s[q];
                        continue;
                    }
                    if (comment(q)) return q;
                    slash = true;
                    if (at(q + 1) == '(') {
                        q++;
                        for (int k = 0; k < 2; k++) {
                            int e = at(q + 1);
                            if (e < 0) return NOWORDEND;
                            if (e == '\n') break;
                            q++;
                        }
                    } else if (at(q + 1) < 0) {
                        return NOWORDEND;
                    }
                    c = at(++q);
                    if (c < 0) return NOWORDEND;
                }
            } else {
                slash = true;
                if (!skip(SYMBOLBYTE)) return NOWORDEND;
                if (comment(q - 1)) return q - 1;
                c = s[q];
            }
        } else if (issymbolbyte(c)) {
            size_t from = q;
            if (!skip(SYMBOLBYTE)) return NOWORDEND;
            // A symbol run ends before a comment ('"' is no symbol).
            bool before = comment(q - 1);
            if (before) q--;
            for (size_t k = from; k < q; k++) slash = slash || s[k] == '\\';
            if (before) return q;
            c = s[q];
        }
        if (c != '_') break;
        c = at(++q);
    }
    return q;
}

// A byte that the token stage begins a word with (but at the start of a
// line, where a '.' begins a request), and that the word's own bytes tell
// its tokens: no backslash.  A '-' is a minus sign or a comment, a '%' a
// byte reported as bad.
bool wordstart(int c) { return isalnumbyte(c) || (issymbolbyte(c) && c != '-' && c != '%' && c != '\\'); }

// .Z followed by one of these letters, or .A or .T followed by o or w.
bool isrequestline(const char *l, size_t n) {
    if (n < 3 || l[0] != '.') return false;
    if (l[1] == 'Z') return strchr("DEHIJKLMNPQRSTUX=<kow", l[2]) != nullptr && l[2] != '\0';
    return (l[1] == 'A' || l[1] == 'T') && (l[2] == 'o' || l[2] == 'w');
}

bool isformaldirective(zchartype c) {
    switch (c) {
    case zc::FILEDIR:
    case zc::INDEXDIR:
    case zc::JUMP:
    case zc::KNOB:
    case zc::LINEDIR:
    case zc::ABBREV:
    case zc::QUIET:
    case zc::RECKLESS:
    case zc::ROOTPATH:
    case zc::TAME:
        return true;
    default:
        return false;
    }
}

class troffconverter final : public markupcore {
public:
    explicit troffconverter(FILE *err) : markupcore(err) {
        bytesanywhere = true;
        filedirectivename = ".ZD";
        linedirectivename = ".ZL";
    }

    int readch() override;
    bool lextok() override;
    bool lexscripts() override;
    zchartype yylex() override;
    void insertbuiltins() override;
    std::unique_ptr<inx> instkpushx() override { return std::make_unique<troffinx>(); }
    bool passthrough(UFILE *out) override;
    bool fastkeychar(zchartype c) const override;

private:
    troffinx *X() { return static_cast<troffinx *>(top()->x.get()); }
    void skipblanks();
    void eatline();
    void skipcomment(int &c);
    void lexrequest();
    void lexword(int first);
    void lexwordtokens(const std::string &w, bool verbatim);
    zchartype troff2ucs(int a, int b);
    bool fastpath(UFILE *out);
    bool fastlines(UFILE *out);
    bool fastopener(UFILE *out);
    void fastzed(UFILE *out);
    bool fastrequest(const std::string &l, size_t &p);
    void fastqueue();
    void fastfinish(UFILE *out);
    bool fastword(const std::string &l, size_t &p);
    bool fastplainword(const char *w, size_t len, bool slash);
    int fastfirst(const std::string &l);
    void fastemit(zchartype c) { fasttext.pututf8(c); }
    // A token of the fast path, as the character stage turns it: a script
    // mark waits for the token after it, which it puts between the script
    // brackets.
    void fasttoken(zchartype c) {
        if (scriptwaiting) {
            fastemit(zc::SUBOPEN);
            fastemit(c);
            fastemit(zc::SUBCLOSE);
            scriptwaiting = false;
        } else if (c == '^') {
            scriptwaiting = true;
        } else {
            fastemit(c);
        }
    }
    // Tokens of bytes below 0x80, none a script mark.
    void fastbytes(const char *b, size_t n) {
        if (n == 0) return;
        if (scriptwaiting) {
            fasttoken(static_cast<unsigned char>(*b));
            b++;
            n--;
        }
        fasttext.put(b, n);
    }
    void opener(zchartype c, lextype language);
    void directive(zchartype c);

    bool intamedirective = false;
    bool tableloaded = false;
    std::unordered_map<int, zchartype> specialchars;
    struct specialslot {
        int name = -1;
        zchartype zchar = 0;
    };
    specialslot specialcache[64];
    std::string streamchunk;   // a piece of a long informal line
    textbuf fasttext;          // what the fast path made, in UTF-8
    bool scriptwaiting = false;   // the fast path's last token was a script mark
    // The fast path holds what it made, unwritten, while it may yet give a
    // zed paragraph back to the stages; it notes a turnstile made, and the
    // .ZE line it took.
    bool fastholding = false, fastturnstile = false, fastclosed = false;
    // The final filter looks through a paragraph for a turnstile: the fast
    // path fills the character queue for it.
    bool inturnstilescan = false;
    // The string literals, tracked separately by the character stage and by
    // the final filter.
    stringscan scriptstrings, filterstrings;
};

// ---------------------------------------------------------------- lines

// Outside formal text a line that is no request of the converter goes to
// the token queue whole, one informal character per byte.
int troffconverter::readch() {
    in *i = top();
    if (!i->haveline || i->buffc >= i->buff.size()) {
        if (!readline()) return ENDOFINPUT;
        if (!i->formal && !isrequestline(i->buff.data(), i->buff.size())) {
            for (unsigned char b : i->buff) {
                tq t;
                t.zchar = b;
                t.formal = false;
                enqt(t);
            }
            i->buffc = i->buff.size();
            return QUEUEDLINE;
        }
    }
    lastatstart = i->buffc == 0;
    return static_cast<unsigned char>(i->buff[i->buffc++]);
}

// An informal line met with both queues empty goes to the output as it is
// read, each byte as the character of its value, as its queued tokens would
// have: no stage looks at them, and nothing is queued after them.  The
// whole lines of a run of them in the input's block go out from the block;
// of another, only the first bytes are kept, to tell a request line, and
// the rest streams through, however long the line.  A request line that
// opens a paragraph may go to the fast path.
bool troffconverter::passthrough(UFILE *out) {
    if (drainzq(out, filterstrings)) return true;
    if ((out->encoding == UTF8 || out->encoding == UNKNOWN) && zqs.empty() && !filterstrings.instring &&
        !filterstrings.escaped && fastpath(out))
        return true;
    in *i = top();
    if (instk.size() != 1 || !tqs.empty() || !zqs.empty() || i->formal || i->yychar != -2 ||
        i->fp == nullptr || (i->haveline && i->buffc < i->buff.size()))
        return false;
    i->buff.clear();
    i->buffc = 0;
    i->haveline = false;
    // The whole informal lines in the input's block go out from it at once.
    size_t avail, run = 0, lines = 0;
    if (const char *b = blockbytes(i, avail)) {
        for (const char *nl; (nl = static_cast<const char *>(memchr(b + run, '\n', avail - run))) != nullptr;) {
            size_t len = static_cast<size_t>(nl - (b + run)) + 1;
            if (isrequestline(b + run, len)) break;
            run += len;
            lines++;
        }
        if (run > 0) {
            ucsputbytes(out, b, run);
            takeblock(i, run);
            skiplines(lines);
            lasttoken = '\n';
            return true;
        }
    }
    if (readmore(3) == 0) return false;
    if (isrequestline(i->buff.data(), i->buff.size())) {
        readmore(SIZE_MAX);
        i->haveline = true;
        countline();
        return (out->encoding == UTF8 || out->encoding == UNKNOWN) && !filterstrings.instring &&
               !filterstrings.escaped && fastopener(out);
    }
    int last = static_cast<unsigned char>(i->buff.back());
    skiplines(1);
    ucsputbytes(out, i->buff.data(), i->buff.size());
    std::string &chunk = streamchunk;
    while (last != '\n') {
        chunk.clear();
        if (takebytes(i, chunk, 4096) == 0) break;
        ucsputbytes(out, chunk.data(), chunk.size());
        last = static_cast<unsigned char>(chunk.back());
    }
    i->buff.clear();
    lasttoken = static_cast<zchartype>(last);
    return true;
}

void troffconverter::skipblanks() {
    int c;
    for (c = nextbyte(); c == ' ' || c == '\t'; c = nextbyte()) {
    }
    backbyte(c);
}

// The rest of a comment's line, up to its newline, which c becomes (or the
// end of the input).
void troffconverter::skipcomment(int &c) {
    for (c = nextbyte(); c != '\n' && c != ENDOFINPUT && c != QUEUEDLINE; c = nextbyte()) {
    }
}

// The rest of the line, its newline included.
void troffconverter::eatline() {
    for (int c = nextbyte(); c != '\n' && c != ENDOFINPUT && c != QUEUEDLINE; c = nextbyte()) {
    }
}

// ---------------------------------------------------------------- tokens

bool troffconverter::lextok() {
    in *i = top();
    for (;;) {
        int c = nextbyte();
        bool atstart = lastatstart;
        switch (c) {
        case ENDOFINPUT:
            return false;
        case QUEUEDLINE:
            return true;
        case ' ':
        case '\t':
            enqt(' ');
            return true;
        case '\n': {
            tq t = maket(zc::LINESEP);
            t.blank = X()->afteropener;
            X()->afteropener = false;
            X()->lhsnext = false;
            enqt(t);
            intamedirective = false;
            i->indirective = false;
            return true;
        }
        case '!':
        case '\'':
        case '(':
        case ')':
        case '?':
        case '[':
        case '^':
        case '{':
        case '}':
            enqt(static_cast<zchartype>(c));
            return true;
        case ']':
            if (intamedirective) continue;
            enqt(']');
            return true;
        case '"':
            lexliteral();
            return true;
        case '-': {
            int d = nextbyte();
            if (d == '-') {
                // A comment to the end of the line.
                for (d = nextbyte(); d != '\n' && d != ENDOFINPUT; d = nextbyte()) {
                }
                backbyte(d);
                continue;
            }
            backbyte(d);
            enqt(i->language == n_zedlex ? zc::MINUS : '-');
            return true;
        }
        case '.':
            if (atstart) {
                lexrequest();
                return true;
            }
            lexword(c);
            return true;
        case '\\':
            // A comment to the end of the line, in formal text and on
            // directive lines.
            if (i->formal || i->indirective) {
                int d = nextbyte();
                if (d == '"') {
                    skipcomment(c);
                    backbyte(c);
                    continue;
                }
                backbyte(d);
                unreadpending();   // so that the word is taken from its line whole
            }
            lexword(c);
            return true;
        default:
            if (c == '%' || c < 0x20 || c == 0x7F || c >= 0x80) {
                yyerror("Bad character: %o\n", c);
                continue;
            }
            lexword(c);
            return true;
        }
    }
}

void troffconverter::opener(zchartype c, lextype language) {
    in *i = top();
    skipblanks();
    i->formal = true;
    i->language = language;
    if (language == n_taclex) i->inheading = true;
    enqt(c);
    X()->afteropener = true;
}

void troffconverter::directive(zchartype c) {
    skipblanks();
    top()->indirective = true;
    enqt(c);
}

void troffconverter::lexrequest() {
    in *i = top();
    int a = nextbyte();
    if (a == '\n' || a < 0) return;
    int b = nextbyte();
    if (b == '\n' || b < 0) return;
    if (a == 'Z') {
        switch (b) {
        case 'H': opener(zc::ZEDBOX, n_zedlex); return;
        case 'S': opener(zc::AXBOX, n_zedlex); return;
        case 'X': opener(zc::TACTIC, n_taclex); return;
        case '<': opener(zc::REFINE, n_fwlex); return;
        case '=': opener(zc::EXPAND, n_fwlex); return;
        case 'U': opener(zc::UNIT, n_fwlex); return;
        case 'E':
            skipblanks();
            if (i->formal) {
                enqt(zc::PARASEP);
                i->formal = false;
                i->language = n_zedlex;
            } else {
                yyerror("Mismatched .ZE\n");
            }
            return;
        case 'M':
            skipblanks();
            enqt(zc::BAR);
            X()->afteropener = true;
            return;
        case 'D': directive(zc::FILEDIR); return;
        case 'N': directive(zc::INDEXDIR); return;
        case 'J': directive(zc::JUMP); return;
        case 'K': directive(zc::KNOB); return;
        case 'L': directive(zc::LINEDIR); return;
        case 'I': directive(zc::ROOTPATH); return;
        case 'Q': directive(zc::QUIET); return;
        case 'R': directive(zc::RECKLESS); return;
        case 'T': {
            int d = nextbyte();
            if (d == '[') {
                intamedirective = true;
                directive(zc::TAME);
            } else {
                backbyte(d);
                directive(zc::ABBREV);
            }
            return;
        }
        case 'k': directive(zc::MUD); return;
        case 'o': directive(zc::ZCHAR); X()->lhsnext = true; return;
        case 'w': directive(zc::ZWORD); X()->lhsnext = true; return;
        default: break;
        }
    } else if ((a == 'A' || a == 'T') && (b == 'o' || b == 'w')) {
        directive(a == 'A' ? (b == 'o' ? zc::ACHAR : zc::AWORD) : (b == 'o' ? zc::TCHAR : zc::TWORD));
        X()->lhsnext = true;
        return;
    }
    eatline();
}

// ---------------------------------------------------------------- words

// The character of the special character \(ab, or 0 when the table has
// none.
zchartype troffconverter::troff2ucs(int a, int b) {
    if (!tableloaded) {
        char *path = rooted("orv/lib/troff2ucs");
        FILE *fp = fopen(path, "r");
        myfree(path);
        if (fp == nullptr) eject("cannot open the special-character table orv/lib/troff2ucs");
        char line[128];
        while (fgets(line, sizeof line, fp) != nullptr) {
            char x, y;
            unsigned long code;
            // Later lines take precedence over earlier ones.
            if (sscanf(line, "%c%c %lx", &x, &y, &code) == 3)
                specialchars[static_cast<unsigned char>(x) << 8 | static_cast<unsigned char>(y)] =
                    static_cast<zchartype>(code);
        }
        fclose(fp);
        tableloaded = true;
    }
    // The names met last, each in a slot of a small cache by its two bytes.
    int name = a << 8 | b;
    specialslot &slot = specialcache[(a * 31 + b) & 63];
    if (slot.name != name) {
        auto it = specialchars.find(name);
        slot = specialslot{name, it == specialchars.end() ? 0 : it->second};
    }
    return slot.zchar;
}

void troffconverter::lexword(int first) {
    in *i = top();
    troffinx *x = X();
    bool verbatim = x->lhsnext;
    x->lhsnext = false;
    std::string w;
    auto keep = [&](int c) {
        if (w.size() < 256) w += static_cast<char>(c);
    };
    // Formal text and directive lines end at a comment.
    bool comments = i->formal || i->indirective;
    // With the fast paths on, a word whose first byte was the last taken
    // from the line and which ends on the line is taken from it whole.
    bool slash;
    size_t start = i->buffc - 1, q;
    if (markupfastpaths && i->yychar == -2 && i->haveline && i->buffc > 0 &&
        static_cast<unsigned char>(i->buff[start]) == first &&
        (q = wordend(i->buff, start, slash, comments)) != NOWORDEND) {
        w.assign(i->buff, start, std::min<size_t>(q - start, 256));
        i->buffc = q;
        lexwordtokens(w, verbatim);
        return;
    }
    // A backslash taken as c that begins a comment: the rest of the line is
    // dropped, and c becomes the line's end.
    auto comment = [&](int &b) {
        if (!comments || b != '\\') return false;
        int d = nextbyte();
        if (d != '"') {
            backbyte(d);
            return false;
        }
        skipcomment(b);
        return true;
    };
    int c = first;
    for (;;) {
        if (comment(c)) break;
        if (isalnumbyte(c) || c == '\\') {
            bool alpha = isalnumbyte(c);
            if (!alpha) {
                int d = nextbyte();
                backbyte(d);
                alpha = d == '(' || isalnumbyte(d);
            }
            if (alpha) {
                // Letters and digits, with backslashes and \(xx names.
                while (isalnumbyte(c) || c == '\\') {
                    if (comment(c)) break;
                    keep(c);
                    if (c == '\\') {
                        int d = nextbyte();
                        if (d == '(') {
                            keep(d);
                            for (int k = 0; k < 2; k++) {
                                int e = nextbyte();
                                if (e == '\n' || e < 0) {
                                    backbyte(e);
                                    break;
                                }
                                keep(e);
                            }
                        } else {
                            backbyte(d);
                        }
                    }
                    c = nextbyte();
                }
            } else {
                while (issymbolbyte(c) && !comment(c)) {
                    keep(c);
                    c = nextbyte();
                }
            }
        } else if (issymbolbyte(c)) {
            while (issymbolbyte(c) && !comment(c)) {
                keep(c);
                c = nextbyte();
            }
        }
        if (c != '_') break;
        keep('_');
        c = nextbyte();
    }
    backbyte(c);
    lexwordtokens(w, verbatim);
}

// The tokens of a word of the current language.
void troffconverter::lexwordtokens(const std::string &w, bool verbatim) {
    in *i = top();
    if (verbatim) {
        for (unsigned char b : w) enqt(b);
        return;
    }
    if (i->language == n_fwlex && w == "\\web") {
        lexwebstmt();
        return;
    }
    // Z keys come from the fast paths' cache when they are on (off, the
    // stages look every key up, for the tests that compare the two).
    const zstring *zchars = nullptr;
    opfixtype spaces = n_nofix;
    if (markupfastpaths && i->language == n_zedlex && !w.empty()) {
        const fastkey *f = fastlookup(w.data(), w.size());
        if (f->found) {
            zchars = &f->zchars;
            spaces = f->spaces;
        }
    } else if (const key *k = lookupkey(w, i->language)) {
        zchars = &k->zchars;
        spaces = k->spaces;
    }
    if (zchars != nullptr) {
        if (spaces == n_infix) enqt(' ');
        for (zchartype z : *zchars) enqt(z);
        if (spaces == n_infix) enqt(' ');
    } else {
        size_t p = 0;
        if (w.compare(0, 5, "DELTA") == 0) {
            enqt(zc::DELTA);
            p = 5;
        } else if (w.compare(0, 2, "XI") == 0) {
            enqt(zc::XI);
            p = 2;
        }
        while (p < w.size()) {
            if (w[p] == '\\' && p + 3 < w.size() && w[p + 1] == '(') {
                zchartype z = troff2ucs(static_cast<unsigned char>(w[p + 2]), static_cast<unsigned char>(w[p + 3]));
                if (z == 0) {
                    // A name the table lacks is reported, and stands apart
                    // from what is around it.
                    yyerror("Unknown troff character: \\(%c%c\n", w[p + 2], w[p + 3]);
                    z = ' ';
                }
                enqt(z);
                p += 4;
            } else {
                enqt(static_cast<unsigned char>(w[p]));
                p++;
            }
        }
    }
    if (i->language == n_taclex && w == "|") {
        if (i->inheading)
            i->inheading = false;
        else
            i->language = n_zedlex;
    } else if (i->language == n_zedlex && w == "endpat") {
        i->language = n_taclex;
    }
}

// ---------------------------------------------------------------- fast path

// The stages pass on as it is any key character but those of the default,
// a script mark, a line or paragraph separator and the axiomatic box.
bool troffconverter::fastkeychar(zchartype c) const {
    return markupcore::fastkeychar(c) && c != '^' && c != zc::LINESEP && c != zc::PARASEP && c != zc::AXBOX;
}

// With both queues empty in formal Z text, the common tokens of a line go
// straight to the output as the three stages would give them: blanks,
// brackets, minus signs, words with their keys and special characters, a
// script mark with the one token it takes, the newline with the blank or
// line separator it becomes, onto the next line, the bar line and the .ZE
// line that ends the paragraph.  Anything else (another request line, a
// string, a comment, a byte reported as bad, a key whose characters a stage
// treats, the word that changes the language) stops the path before the
// token that holds it, for the stages to take; so does a script mark whose
// token is not on its line.  With no output given, the characters go to the
// end of the character queue instead, for the final filter (which must then
// have its string state in order).
bool troffconverter::fastpath(UFILE *out) {
    in *i = top();
    troffinx *x = X();
    if (instk.size() != 1 || !tqs.empty() || !i->haveline || !i->formal || i->indirective || intamedirective ||
        x->lhsnext || i->language != n_zedlex || scriptstrings.instring || scriptstrings.escaped ||
        !unreadpending())
        return false;
    fasttext.clear();
    bool moved = fastlines(out);
    if (out != nullptr) {
        fastfinish(out);
        return moved;
    }
    // Every character made is formal: the line end after a .ZE is left
    // to the stages.
    fastqueue();
    return moved;
}

// Puts the characters of the fast path's text at the end of the character
// queue, as formal characters, and empties the text.
void troffconverter::fastqueue() {
    queueutf8(fasttext.data(), fasttext.size());
    fasttext.clear();
}

// The loop of the fast path over the tokens of the input's lines; true
// when it took any.  The text made goes to the end of fasttext, written to
// `out` as it grows unless the path holds it.
bool troffconverter::fastlines(UFILE *out) {
    in *i = top();
    troffinx *x = X();
    scriptwaiting = false;
    fastclosed = false;
    bool moved = false, ok = true;
    // The last point at which every token made was written.
    size_t donepos = i->buffc, doneout = fasttext.size();
    while (ok && !fastclosed) {
        if (i->buffc >= i->buff.size()) {
            if (scriptwaiting || !readline()) break;
            moved = true;
            donepos = 0;
        }
        // The tokens of the line, up to its end or the first the path
        // leaves to the stages.
        const std::string &l = i->buff;
        size_t p = i->buffc, end = l.size();
        while (p < end) {
            int b = static_cast<unsigned char>(l[p]);
            switch (b) {
            case ' ':
            case '\t':
                fasttoken(' ');
                p++;
                break;
            case '!':
            case '\'':
            case '(':
            case ')':
            case '?':
            case '[':
            case ']':
            case '^':
            case '{':
            case '}':
                fasttoken(static_cast<zchartype>(b));
                p++;
                break;
            case '-':
                ok = p + 1 < end && l[p + 1] != '-';
                if (ok) {
                    fasttoken(zc::MINUS);
                    p++;
                }
                break;
            case '\n': {
                // Only with nothing waiting: a script mark does not take the newline.
                ok = !scriptwaiting;
                if (!ok) break;
                // The stages look for the paragraph's end in the next token; a
                // request line other than .ZE may make none, and then the token
                // lies further on.
                bool blank = x->afteropener;
                if (!blank) {
                    std::string_view n;
                    bool more = peekstart(n);
                    blank = more && n == ".ZE";
                    ok = blank || !more || n.empty() || n[0] != '.' || n == ".ZM";
                    if (!ok) break;
                }
                fastemit(blank ? ' ' : zc::LINESEP);
                x->afteropener = false;
                p++;
                break;
            }
            case '.':
                ok = p > 0 ? fastword(l, p) : fastrequest(l, p);
                break;
            default:
                ok = !(b == '"' || b == '%' || b < 0x20 || b == 0x7F || b >= 0x80) && fastword(l, p);
                break;
            }
            if (!ok) break;
            if (!scriptwaiting) {
                moved = true;
                donepos = p;
                doneout = fasttext.size();
            }
            if (fastclosed) break;
        }
        i->buffc = p;
        if (out != nullptr && !fastholding && !scriptwaiting && fasttext.size() >= 32768) {
            fastflush(out, fasttext);
            doneout = 0;
        }
    }
    if (scriptwaiting) {
        // A script mark whose token the stages must make: back to before it.
        i->buffc = donepos;
        fasttext.cut(doneout);
        scriptwaiting = false;
    }
    return moved;
}

// A request line at the start of a line in formal text: a .ZM line is the
// bar between a schema's declarations and its predicate, with blanks
// around it, and the newline that ends the request becomes a blank; a .ZE
// line ends the paragraph, and the rest of it is informal text, the
// stages' (but its line end when the path writes).  The blanks after either
// request are skipped; after .ZM the rest of the line is the fast path's
// again.  False, with nothing made, for any other request, and for a last
// line without a newline (the stages' skip of the blanks goes on to the end
// of the input).
bool troffconverter::fastrequest(const std::string &l, size_t &p) {
    if (l.size() < 3 || l[1] != 'Z' || (l[2] != 'M' && l[2] != 'E')) return false;
    size_t q = 3;
    while (q < l.size() && (l[q] == ' ' || l[q] == '\t')) q++;
    if (q == l.size()) return false;
    if (l[2] == 'M') {
        fastemit(' ');
        fastemit('|');
        fastemit(' ');
        X()->afteropener = true;
    } else {
        fastemit(zc::PARASEP);
        in *i = top();
        i->formal = false;
        i->language = n_zedlex;
        fastclosed = true;
    }
    p = q;
    return true;
}

// A zed or axiomatic paragraph's opening line met at the start of a line,
// both queues empty, in the common forms: .ZS alone or with a schema's
// name, whose box the next token tells (generic when it is a '['), and .ZH
// alone, followed by a line that begins no section header.  The box goes
// out, the paragraph's lines follow through the fast path; a zed paragraph
// is held until its .ZE line, for a turnstile in it makes a conjecture,
// and when the path stops short of that or makes one, the box and the
// characters made go to the character queue for the final filter.  False,
// with nothing made, for any other request line and form.
bool troffconverter::fastopener(UFILE *out) {
    in *i = top();
    troffinx *x = X();
    const std::string &l = i->buff;
    if (instk.size() != 1 || x->lhsnext || intamedirective || i->indirective || i->formal ||
        scriptstrings.instring || scriptstrings.escaped || l.size() < 4 || l[1] != 'Z' ||
        (l[2] != 'H' && l[2] != 'S'))
        return false;
    size_t q = 3;
    while (q < l.size() && (l[q] == ' ' || l[q] == '\t')) q++;
    if (q == l.size()) return false;
    if (l[2] == 'H') {
        if (l[q] != '\n') return false;
        const std::string *n = peekline();
        int first = n != nullptr ? fastfirst(*n) : -1;
        if (first < 0 || first == 's') return false;
        readline();
        i->formal = true;
        i->language = n_zedlex;
        x->afteropener = false;
        fastzed(out);
        return true;
    }
    zchartype box = zc::AXBOX;
    bool generic = false;
    if (l[q] != '\n') {
        // The schema's name: a word that is no key and leaves the language
        // as it is, then the line's end.
        bool slash;
        size_t e = wordend(l, q, slash);
        if (!wordstart(static_cast<unsigned char>(l[q])) || e == NOWORDEND || e - q > 256 || slash ||
            l.compare(q, e - q, "endpat") == 0 ||
            fastlookup(l.data() + q, e - q)->found)
            return false;
        while (l[e] == ' ' || l[e] == '\t') e++;
        if (l[e] != '\n') return false;
        const std::string *n = peekline();
        int first = n != nullptr ? fastfirst(*n) : -1;
        if (first < 0) return false;
        box = zc::SCHBOX;
        generic = first == '[';
    }
    i->buffc = q;
    i->formal = true;
    i->language = n_zedlex;
    x->afteropener = true;
    fasttext.clear();
    fastemit(box);
    if (generic) fastemit(zc::GENMARK);
    fastlines(out);
    fastfinish(out);
    return true;
}

// The paragraph after a .ZH line, held until its end.
void troffconverter::fastzed(UFILE *out) {
    fasttext.clear();
    fastemit(zc::ZEDBOX);
    fastholding = true;
    fastturnstile = false;
    fastlines(out);
    fastholding = false;
    if (fastclosed && !fastturnstile)
        fastfinish(out);
    else
        fastqueue();
}

// Writes the fast path's text; the line end after a .ZE line goes with it.
void troffconverter::fastfinish(UFILE *out) {
    in *i = top();
    if (fastclosed && i->buffc + 1 == i->buff.size() && i->buff[i->buffc] == '\n') {
        fastemit(zc::LINESEP);
        i->buffc++;
    }
    fastflush(out, fasttext);
}

// What the first token of a line (the next, not yet read) begins with, as
// far as the look of the stages after an opener goes: 0 for a token whose
// first character is no blank, line separator, '[' or 's' (so that it
// begins no section header), '[' for that bracket, 's' for a character that
// may be an 's', -1 where the stages must tell.
int troffconverter::fastfirst(const std::string &l) {
    if (l.empty()) return -1;
    int b = static_cast<unsigned char>(l[0]);
    if (b != 0 && strchr("!'()?]^{}", b) != nullptr) return 0;
    if (b == '[') return '[';
    if (b == '.' || !wordstart(b)) return -1;
    bool slash;
    size_t e = wordend(l, 0, slash);
    if (e == NOWORDEND || fastlookup(l.data(), std::min<size_t>(e, 256))->found) return -1;
    return b == 's' ? 's' : 0;
}

// The word at p of the line, as lexword reads it and as its tokens come
// out; false, with nothing made, when the stages must take it.  The word's
// text is its bytes on the line, as lexword keeps them: at most 256.
bool troffconverter::fastword(const std::string &l, size_t &p) {
    const auto *s = reinterpret_cast<const unsigned char *>(l.data());
    size_t q = p, end = l.size();
    bool slash = false;
    // The common words at once: a run of letters and digits, or of symbols
    // without a backslash, followed on the line by a byte that neither
    // continues nor joins it.
    // The line's string ends in a 0 byte, of no class.
    unsigned char cls = wordbytes.of[s[p]] & (ALNUMBYTE | PLAINSYMBOLBYTE);
    if (cls != 0) {
        do q++;
        while ((wordbytes.of[s[q]] & cls) != 0);
        if (q == end || s[q] == '\\' || s[q] == '_') q = wordend(l, p, slash);
    } else {
        q = wordend(l, p, slash);
    }
    if (q == NOWORDEND) return false;
    const char *w = l.data() + p;
    size_t len = std::min<size_t>(q - p, 256);
    if (len == 0) return false;   // a comment, the stages
    if (len == 6 && memcmp(w, "endpat", 6) == 0) return false;
    const fastkey *k = fastlookup(w, len, end - p);
    if (!k->found) {
        if (!fastplainword(w, len, slash)) return false;
    } else if (!k->usable) {
        return false;
    } else {
        fastturnstile = fastturnstile || k->turnstile;
        if (!scriptwaiting && k->outlen > 0) {
            fasttext.putfixed<sizeof k->out>(k->out, k->outlen);
        } else if (scriptwaiting) {
            if (k->spaces == n_infix) fasttoken(' ');
            for (zchartype z : k->zchars) fasttoken(z);
            if (k->spaces == n_infix) fasttoken(' ');
        } else if (k->spaces == n_infix) {
            // No usable key holds a script mark: its characters go out whole.
            fasttext.put(' ');
            fasttext.put(k->utf8.data(), k->utf8.size());
            fasttext.put(' ');
        } else {
            fasttext.put(k->utf8.data(), k->utf8.size());
        }
    }
    p = q;
    return true;
}

// The tokens of a word that is no key: DELTA or XI in front as their
// characters, each \(xx as its special character, every other byte as
// itself.  False, with nothing made, when a special character is the
// stages' to treat.  `slash` tells whether the word holds a backslash.
bool troffconverter::fastplainword(const char *w, size_t len, bool slash) {
    size_t mark = fasttext.size();
    bool waiting = scriptwaiting;
    size_t r = 0;
    if (w[0] == 'D' && len >= 5 && memcmp(w, "DELTA", 5) == 0) {
        fasttoken(zc::DELTA);
        r = 5;
    } else if (w[0] == 'X' && len >= 2 && w[1] == 'I') {
        fasttoken(zc::XI);
        r = 2;
    }
    if (!slash) {
        fastbytes(w + r, len - r);
        return true;
    }
    while (r < len) {
        size_t run = r;
        while (run < len && w[run] != '\\') run++;   // words are short: no call
        fastbytes(w + r, run - r);
        r = run;
        if (r == len) break;
        if (r + 3 < len && w[r + 1] == '(') {
            zchartype z = troff2ucs(static_cast<unsigned char>(w[r + 2]), static_cast<unsigned char>(w[r + 3]));
            if (z == 0 || !fastkeychar(z)) {
                fasttext.cut(mark);
                scriptwaiting = waiting;
                return false;
            }
            fastturnstile = fastturnstile || z == zc::TURNSTILE;
            fasttoken(z);
            r += 4;
        } else {
            fasttoken('\\');
            r++;
        }
    }
    return true;
}

// ---------------------------------------------------------------- characters

bool troffconverter::lexscripts() {
    // The filter's look through a paragraph takes whole lines at a time
    // where it can: the same characters, converted in the same order.
    if (inturnstilescan && markupfastpaths && tqs.empty() && fastpath(nullptr)) return true;
    if (lexaheadt(0) == ZEOF) return false;
    tq t = deqt();
    zchartype c = t.zchar;
    if (!t.formal) {
        enqzchar(c, false);
        return true;
    }
    if (scriptstrings.take(c)) {
        enqzchar(c, true);
        return true;
    }
    switch (c) {
    case '^':
        if (lexaheadt(0) == ZEOF) {
            enqzchar(c, true);
        } else {
            enqzchar(zc::SUBOPEN, true);
            enqzchar(deqt().zchar, true);
            enqzchar(zc::SUBCLOSE, true);
        }
        return true;
    case zc::LINESEP:
        if (!t.indirective && (t.blank || lexaheadt(0) == zc::PARASEP))
            enqzchar(' ', true);
        else
            enqzchar(c, true);
        return true;
    case zc::AXBOX: {
        while (lexaheadt(0) == ' ') deqt();
        zchartype n = lexaheadt(0);
        if (n == zc::LINESEP || n == zc::PARASEP || n == ZEOF) {
            enqzchar(zc::AXBOX, true);
        } else if (n == '[') {
            enqzchar(zc::AXBOX, true);
            enqzchar(zc::GENMARK, true);
        } else {
            // A schema: its name, then perhaps its generic parameters.
            size_t m = 0;
            for (n = lexaheadt(m); n != ' ' && n != zc::LINESEP && n != '[' && n != zc::PARASEP && n != ZEOF;
                 n = lexaheadt(++m)) {
            }
            while (n == ' ' || n == zc::LINESEP) n = lexaheadt(++m);
            enqzchar(zc::SCHBOX, true);
            if (n == '[') enqzchar(zc::GENMARK, true);
        }
        return true;
    }
    case zc::BAR:
        enqzchar(' ', true);
        enqzchar('|', true);
        enqzchar(' ', true);
        return true;
    default:
        enqzchar(c, true);
        return true;
    }
}

// ---------------------------------------------------------------- final filter

zchartype troffconverter::yylex() {
    for (;;) {
        zchartype c = lexaheadzq(0);
        if (c == ZEOF) return ZEOF;
        bool formal = formalaheadzq(0);
        if (!formal) {
            if (keydirective(c, false)) continue;
            deqzchar();
            return c;
        }
        if (filterstrings.take(c)) {
            deqzchar();
            return c;
        }
        if (c == zc::ZEDBOX) {
            deqzchar();
            while (lexaheadzq(0) == ' ' || lexaheadzq(0) == zc::LINESEP) deqzchar();
            if (sectionheaderat(0, false)) return c;
            // A paragraph holding a turnstile is a conjecture, named by the
            // word on the rest of its .ZE line.
            size_t p = 0;
            bool turnstile = false;
            zchartype z;
            inturnstilescan = true;
            for (z = lexaheadzq(p); z != ZEOF && z != zc::PARASEP && !isopener(z); z = lexaheadzq(++p))
                if (z == zc::TURNSTILE) turnstile = true;
            inturnstilescan = false;
            if (!turnstile || z != zc::PARASEP) return c;
            size_t q = p + 1;
            while (lexaheadzq(q) == ' ') q++;
            size_t start = q;
            for (z = lexaheadzq(q); z != ' ' && z != zc::LINESEP && z != zc::PARASEP && z != ZEOF && !isopener(z);
                 z = lexaheadzq(++q)) {
            }
            if (q == start) return zc::THM;
            std::vector<zq> name;
            for (size_t k = start; k < q; k++) name.push_back(zq{zqs[k].zchar, true});
            zqs.erase(p + 1, q);
            name.push_back(zq{' ', true});
            zqs.prepend(name.data(), name.size());
            return zc::NAMEDTHM;
        }
        if (isformaldirective(c)) {
            yyerror("Directive should not be within formal paragraph\n");
            skipdirectiveline();
            continue;
        }
        if (keydirective(c, false)) continue;
        deqzchar();
        return c;
    }
}

void troffconverter::insertbuiltins() {
    builtinkey("section", U"section", n_prefix, n_zedlex);
    builtinkey("parents", U"parents", n_infix, n_zedlex);
}

}  // namespace

std::unique_ptr<markupcore> maketroffconverter(FILE *err) {
    return std::make_unique<troffconverter>(err);
}

}  // namespace tarno
