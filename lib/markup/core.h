// The directive core shared by both converters: inputs, key sections, the
// token and Z character queues, the key and mark-up file directives, and
// the scanning of string literals and web statements.  A converter derives
// from markupcore and supplies the stages that know its mark-up.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "keys.h"
#include "markup.h"
#include "misc.h"
#include "ring.h"
#include "textbuf.h"
#include "ucs.h"
#include "ztext.h"

namespace tarno {

// The key languages.
enum lextype { n_zedlex = 0, n_fwlex = 1, n_taclex = 2 };

typedef std::u32string zstring;

// A run that must stop with an exit status (a user error); the entry point
// catches it.
struct markupstop {
    int status;
};

struct sect {
    std::string name;
    size_t serial;        // the order in which sections were made
    keyset keys[3];       // by language
};

// The converter's own part of an input record.
struct inx {
    virtual ~inx() = default;
};

struct in {
    ~in() { free(linebuf); }
    FILE *fp = nullptr;
    bool ownsfp = false;
    char *linebuf = nullptr;  // the reading buffer of getline
    size_t linecap = 0;
    bool blocked = false;     // read in blocks (see takebytes)
    std::vector<char> block;
    size_t bpos = 0, bend = 0;   // the bytes of the block not yet taken
    size_t buffc = 0;        // read position in the line
    std::string buff;        // the current line
    std::string ahead;       // the line after it, read ahead (see peekline)
    bool haveahead = false;
    bool haveline = false;   // buff holds a line not yet read to its end
    bool indirective = false;
    bool inheading = true;
    bool formal = false;
    lextype language = n_zedlex;
    int yychar = -2;         // one pending byte, -2 when empty
    bool yycharatstart = false;
    sect *section = nullptr;
    std::unique_ptr<inx> x;
    // Where reports put the current line: the file's name and the line's
    // number in it, and the number of the line after it.
    std::string file;
    long lineno = 0;
    long nextline = 1;
};

struct tq {
    zchartype zchar;
    uint32_t text = 0;       // the name of a LaTeX command token (see cmdname)
    int32_t line = 0;        // the line it was made on
    bool formal;
    bool spaces = false;     // the command may get blanks around its key
    bool lhs = false;        // the command is the left side of a directive
    bool owed = false;       // a script token after which a blank is owed
    bool indirective = false;  // made on a directive line
    bool blank = false;      // a line end that becomes a blank
};

struct zq {
    zchartype zchar;
    bool formal;
    int32_t line = 0;        // the line of the token it came from, where kept
};

// Follows string literals through a stream of characters: inside one, a
// backslash escapes the character after it and a double-quote not escaped
// ends it.
struct stringscan {
    bool instring = false;
    bool escaped = false;
    // True when c opens, continues or closes a string literal.
    bool take(zchartype c) {
        if (instring) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                instring = false;
            return true;
        }
        if (c != '"') return false;
        instring = true;
        return true;
    }
};

// Byte values that readch gives besides the bytes themselves.
constexpr int ENDOFINPUT = -1;
constexpr int QUEUEDLINE = -3;   // a whole line went to the token queue

class markupcore {
public:
    explicit markupcore(FILE *err) : errfp(err) {}
    virtual ~markupcore() = default;

    int run(const std::vector<std::string> &args, FILE *stdinfp, FILE *out);

    // ---- the stages a converter supplies
    virtual int readch() = 0;
    // Appends tokens to the queue; false at the end of the input.
    virtual bool lextok() = 0;
    // Takes tokens and appends Z characters; false at the end of the input.
    virtual bool lexscripts() = 0;
    virtual zchartype yylex() = 0;
    virtual void insertbuiltins() = 0;
    virtual std::unique_ptr<inx> instkpushx() = 0;
    // Marks the input as in a section header while the header is scanned.
    virtual void setinsectionheader(bool on) {}

    // Writes text that passes through unchanged straight to the output when
    // the queues are empty; true when it wrote some.  The main loop asks
    // before each character.
    virtual bool passthrough(UFILE *out) { return false; }

    // ---- inputs
    void instkpush();
    void instkpop();
    in *top() { return instk.back().get(); }
    // The pending byte, or the next of the line where the converter takes
    // every byte as it is, or the next from readch.
    int nextbyte() {
        in *i = top();
        if (i->yychar != -2) {
            int c = i->yychar;
            lastatstart = i->yycharatstart;
            i->yychar = -2;
            return c;
        }
        if (i->haveline && i->buffc < i->buff.size() && (bytesanywhere || i->formal || i->indirective)) {
            lastatstart = i->buffc == 0;
            return static_cast<unsigned char>(i->buff[i->buffc++]);
        }
        return readch();
    }
    void backbyte(int c, bool atstart = false);
    bool lastatstart = false;    // the byte last taken began its line
    // Reads the next line of the current input into its buffer; false at
    // the end of the stream.
    bool readline();
    // The line in the buffer is the next of its file: its number, and the
    // file and line that a line or file directive on it gives the lines
    // after it.  Lines passed over unread are counted by `skiplines`.
    void countline();
    void skiplines(size_t n) { top()->nextline += static_cast<long>(n); }
    // The directives that name the user's file and line, as lines of the
    // converter's mark-up begin (set by each converter).
    const char *filedirectivename = "";
    const char *linedirectivename = "";
    // Appends the bytes of the current line to its buffer, through its
    // newline or up to `max` bytes; the number appended.
    size_t readmore(size_t max);
    // Appends the next bytes of the input's stream to `to`, through a
    // newline or up to `max` bytes; the number appended.
    size_t takebytes(in *i, std::string &to, size_t max);
    // The bytes of the input's block not yet taken, when it is read in
    // blocks and no line is read ahead (else null); `takeblock` takes the
    // first n of them.
    const char *blockbytes(in *i, size_t &n) {
        if (!i->blocked || i->haveahead || i->bpos == i->bend) return nullptr;
        n = i->bend - i->bpos;
        return i->block.data() + i->bpos;
    }
    void takeblock(in *i, size_t n) { i->bpos += n; }
    // The line after the current one, read without taking it (readline
    // takes it next); null at the end of the stream.
    const std::string *peekline();
    // The first bytes of the line after the current one, at most three, up
    // to its newline, without reading it; false at the end of the stream.
    // Looked at in the block where it is there whole, else read ahead.
    bool peekstart(std::string_view &start) {
        in *i = top();
        if (i->blocked && !i->haveahead && i->bend - i->bpos >= 3) {
            const char *b = i->block.data() + i->bpos;
            start = std::string_view(b, b[0] == '\n' ? 1 : b[1] == '\n' ? 2 : 3);
            return true;
        }
        const std::string *n = peekline();
        if (n == nullptr) return false;
        start = std::string_view(*n).substr(0, 3);
        return true;
    }
    // Puts the pending byte back into the line when it is the byte last
    // taken from it, as every pending byte is but at the end of the input;
    // true when no byte is pending now.
    bool unreadpending() {
        in *i = top();
        if (i->yychar == -2) return true;
        if (i->yychar < 0 || !i->haveline || i->buffc == 0 ||
            static_cast<unsigned char>(i->buff[i->buffc - 1]) != i->yychar || i->yycharatstart != (i->buffc == 1))
            return false;
        i->buffc--;
        i->yychar = -2;
        return true;
    }
    // Gives the current input a new stream (or none), dropping its line.
    void setinput(FILE *fp, bool owns);

    // ---- sections and keys
    void newsect();
    void setsectname(const std::string &name);
    const key *lookupkey(const std::string &text, int language);
    void newkey(const std::string &text, const zstring &zchars, opfixtype spacing, int language);
    // A key every section has as its own, ahead of any other.
    void builtinkey(const std::string &text, const zstring &zchars, opfixtype spacing, int language);
    void importkeys(const std::string &name);

    // ---- directive readers
    void lexworddir(lextype language, opfixtype spacing);
    void lexchardir(lextype language, opfixtype spacing);
    void lexmuddir();
    void skipzqblanks();         // the blanks at the front of the character queue
    void skipdirectiveline();    // through the U+2028 that ends it
    // Reads the key and mark-up file directives of the final filter; true
    // when the character at the front of the queue was one and is consumed.
    bool keydirective(zchartype c, bool withspacing) {
        return c >= zc::ACHAR && c <= zc::MUD && keydirectiveslow(c, withspacing);
    }
    // The section header scan of the final filter over the characters
    // from position `at` of the character queue; true when it opened a key
    // scope.
    bool sectionheaderat(size_t at, bool skipbackslash);

    // ---- token queue
    tq maket(zchartype c) {
        tq t;
        t.zchar = c;
        t.formal = top()->formal;
        t.indirective = top()->indirective;
        t.line = static_cast<int32_t>(top()->lineno);
        return t;
    }
    void enqt(zchartype c) { enqt(maket(c)); }
    void enqt(const tq &t) {
        tqs.push_back(t);
        lasttoken = t.zchar;
    }
    tq deqt() { return tqs.pop_front("tq empty in deqt"); }
    tq unqt() { return tqs.pop_back("tq empty in unqt"); }
    zchartype peeklastt();
    bool isemptytq() { return tqs.empty(); }
    zchartype lexaheadt(size_t n) {   // ZEOF past the end of the input
        tq *t = aheadt(n);
        return t == nullptr ? ZEOF : t->zchar;
    }
    bool formalaheadt(size_t n) {
        tq *t = aheadt(n);
        return t != nullptr && t->formal;
    }
    // Null past the end of the input; the tokens a stage queued as it met
    // the end still count.
    tq *aheadt(size_t n) {
        while (tqs.size() <= n)
            if (!lextok()) break;
        return tqs.size() > n ? &tqs[n] : nullptr;
    }
    // The command names of tokens, each stored once.
    uint32_t cmdid(const std::string &name);
    const std::string &cmdname(const tq &t) { return cmdnames[t.text]; }

    // ---- Z character queue
    void enqzchar(zchartype c) { enqzchar(c, top()->formal); }
    void enqzchar(zchartype c, bool formal) { zqs.push_back(zq{c, formal, zqline}); }
    // The line that the characters queued next come from: the character
    // stage's token's.
    int32_t zqline = 0;
    void preqzchar(zchartype c) { zqs.push_front(zq{c, top()->formal}); }
    zq deqzchar() { return zqs.pop_front("zq empty in deqzchar"); }
    zq unqzchar() { return zqs.pop_back("zq empty in unqzchar"); }
    void rotatezq(size_t n);
    bool isemptyzq() { return zqs.empty(); }
    zchartype lexaheadzq(size_t n) {
        while (zqs.size() <= n)
            if (!lexscripts()) return ZEOF;
        return zqs[n].zchar;
    }
    bool formalaheadzq(size_t n) {
        while (zqs.size() <= n)
            if (!lexscripts()) return false;
        return zqs[n].formal;
    }

    // ---- the fast paths of the converters
    // A key as a fast path uses it: found in the current section for the Z
    // language, and usable when the stages would pass every one of its
    // characters on as it is.
    struct fastkey {
        std::string name;
        bool found = false;
        bool usable = false;
        bool turnstile = false;   // it holds the conjecture turnstile
        opfixtype spaces = n_nofix;
        zstring zchars;
        std::string utf8;   // its characters in UTF-8
        // What a fast path writes for it, blanks included, when that is at
        // most 16 bytes (else `outlen` is 0), padded to 16.
        char out[16] = {};
        size_t outlen = 0;
    };
    // The key of a name (of at least one byte), from a small cache kept
    // until the keys change.  `readable` bytes from the name's start may be
    // read (at least its length).
    const fastkey *fastlookup(const char *name, size_t len, size_t readable = 0) {
        if (cachegen != keygen) clearkeycache();
        uint64_t head = 0;
        if (readable >= 8) {
            // One load of the first eight bytes, those past the name masked.
            memcpy(&head, name, 8);
            if (len < 8) head &= (uint64_t{1} << (8 * len)) - 1;
        } else {
            // Gathered byte by byte: a copy of a variable length into the word
            // would make its load wait for the stores.
            for (size_t k = 0, n = len < 8 ? len : 8; k < n; k++)
                head |= static_cast<uint64_t>(static_cast<unsigned char>(name[k])) << (8 * k);
        }
        uint64_t h = (head ^ len) * 0x9E3779B97F4A7C15u;
        if (len > 8) {
            uint64_t tail;
            memcpy(&tail, name + len - 8, 8);
            h = (h ^ tail) * 0x9E3779B97F4A7C15u;
        }
        size_t slot = h >> 56;
        const fasttag &t = keytags[slot];
        if (t.len == len && t.head == head &&
            (len <= 8 || memcmp(keycache[slot].name.data() + 8, name + 8, len - 8) == 0))
            return &keycache[slot];
        return fillkeycache(slot, head, name, len);
    }
    // A key character that the stages pass on as it is; by default any but a
    // string quote, a box, a directive or a private character.
    virtual bool fastkeychar(zchartype c) const;
    // Writes the characters at the front of the character queue that the
    // final filter would pass on as they are, each as it would; true when it
    // wrote some.  `filter` is the filter's string state.
    bool drainzq(UFILE *out, const stringscan &filter);
    // Puts the characters of a fast path's UTF-8 text at the end of the
    // character queue, as formal characters, for the final filter.
    void queueutf8(const char *b, size_t n);
    // Writes the UTF-8 text of a fast path and empties it.
    void fastflush(UFILE *out, std::string &o);
    void fastflush(UFILE *out, textbuf &o);
    void fastwrite(UFILE *out, const char *b, size_t n);
    std::string fastout;

    // ---- literals
    void putstrchar(zchartype c);
    void lexstring();
    void alexstr();
    void lexliteral();   // the string literal of the current language
    void lexwebstmt();

    // A report on standard error, one line, after the file and line of the
    // current line (of the given line, for yyerrorat).
    void yyerror(const char *format, ...) TARNO_PRINTF(2, 3);
    void yyerrorat(long line, const char *format, ...) TARNO_PRINTF(3, 4);
    [[noreturn]] void usererror(const char *format, ...) TARNO_PRINTF(2, 3);

    FILE *openfile(const std::string &path);
    FILE *errfp;
    fileopener opener;
    std::vector<std::unique_ptr<in>> instk;
    std::vector<std::unique_ptr<sect>> sects;   // oldest first
    ring<tq> tqs;
    ring<zq> zqs;
    zchartype lasttoken = 0;     // the character of the last token made
    // Changes whenever the keys a lookup could find may change (a key made,
    // a section begun or imported, an input pushed or popped), so that a
    // converter may keep the keys it found.
    uint64_t keygen = 0;
    // The converter takes every byte of a line through nextbyte as it is;
    // else only in formal text and on directive lines.
    bool bytesanywhere = false;

private:
    void report(long line, const char *format, va_list ap);
    void mainloop(encodingtype encoding, FILE *out);
    void readmudinput(const std::string &name);
    bool keydirectiveslow(zchartype c, bool withspacing);

    std::vector<std::string> cmdnames{std::string()};
    std::unordered_map<std::string, uint32_t> cmdids;
    // The sections of each name, oldest first, and the builtin keys.
    std::unordered_map<std::string, std::vector<sect *>> sectsbyname;
    std::unordered_map<std::string, key> builtins[3];
    struct fasttag {
        uint64_t head = 0;   // the first bytes of the name, zero-padded
        size_t len = 0;      // 0 for an empty slot
    };
    void clearkeycache();
    const fastkey *fillkeycache(size_t slot, uint64_t head, const char *name, size_t len);
    fasttag keytags[256];
    fastkey keycache[256];
    uint64_t cachegen = ~uint64_t{0};
};

// Writes the UTF-8 bytes of c at p (room for four); the end of them.
inline char *pututf8(char *p, zchartype c) {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

// Appends the UTF-8 bytes of c.
void pututf8wide(std::string &o, zchartype c);
inline void pututf8(std::string &o, zchartype c) {
    if (c < 0x80)
        o += static_cast<char>(c);
    else
        pututf8wide(o, c);
}

std::string zstr2bytes(const zstring &s);   // UTF-8
bool ishex(zchartype c);
int hexvalue(zchartype c);
// The characters that begin a formal paragraph.

std::unique_ptr<markupcore> makelatexconverter(FILE *err);
std::unique_ptr<markupcore> maketroffconverter(FILE *err);

}  // namespace tarno
