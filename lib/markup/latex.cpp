// The LaTeX converter's stages: lines with their formal environments and
// "%%" directive lines, tokens, commands and their keys, scripts and box
// names, and the final filter.
#include <cstring>
#include <string_view>

#include "core.h"
#include "eject.h"

namespace tarno {

namespace {

struct brace {
    zchartype zchar;   // the character that closes the group, 0 for a plain group
    bool spaceafter;
};

struct latexinx : inx {
    bool indirectiverhs = false;     // the left side of the directive has been seen
    bool insectionheader = false;
    bool commentindirective = false;  // a comment continues the directive line
    std::vector<brace> braces;
    bool spaceafterscript = false;    // a blank is owed after the script that follows
    bool recklessmode = false;
    std::string begintext;            // the formal environment last begun
};

struct environment {
    std::string_view name;
    zchartype opener[2];
    lextype language;
};

const environment environments[] = {
    {"axdef", {zc::AXBOX, 0}, n_zedlex},        {"gendef", {zc::AXBOX, zc::GENMARK}, n_zedlex},
    {"schema", {zc::SCHBOX, 0}, n_zedlex},      {"syntax", {zc::ZEDBOX, 0}, n_zedlex},
    {"zed", {zc::ZEDBOX, 0}, n_zedlex},         {"zsection", {zc::ZEDBOX, 0}, n_zedlex},
    {"theorem", {zc::THM, 0}, n_zedlex},        {"expand", {zc::EXPAND, 0}, n_fwlex},
    {"refine", {zc::REFINE, 0}, n_fwlex},       {"unit", {zc::UNIT, 0}, n_fwlex},
    {"tactic", {zc::TACTIC, 0}, n_taclex},
};

const environment *findenvironment(std::string_view name) {
    for (const auto &e : environments)
        if (name == e.name) return &e;
    return nullptr;
}

struct directivename {
    const char *name;
    zchartype zchar;
};

const directivename directivenames[] = {
    {"abbrev", zc::ABBREV},     {"file", zc::FILEDIR},       {"index", zc::INDEXDIR},
    {"jump", zc::JUMP},         {"knob", zc::KNOB},          {"line", zc::LINEDIR},
    {"quiet", zc::QUIET},       {"reckless", zc::RECKLESS},  {"rootpath", zc::ROOTPATH},
    {"tame", zc::TAME},         {"mud", zc::MUD},            {"Achar", zc::ACHAR},
    {"Tchar", zc::TCHAR},       {"Zchar", zc::ZCHAR},        {"Aword", zc::AWORD},
    {"Tword", zc::TWORD},       {"Zword", zc::ZWORD},        {"Aopchar", zc::AOPCHAR},
    {"Topchar", zc::TOPCHAR},   {"Aopword", zc::AOPWORD},    {"Topword", zc::TOPWORD},
    {"Zprechar", zc::ZPRECHAR}, {"Zinchar", zc::ZINCHAR},    {"Zpostchar", zc::ZPOSTCHAR},
    {"Zpreword", zc::ZPREWORD}, {"Zinword", zc::ZINWORD},    {"Zpostword", zc::ZPOSTWORD},
};

bool isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isscriptspecial(zchartype c) {
    return c == '{' || c == '}' || c == '_' || c == '^' || c == '\\';
}

// Where a formal environment begins on the rest of a line, or npos.  A '%'
// ends the scan (the rest of the line is a comment).
size_t findformal(const std::string &line, size_t from) {
    for (size_t j = from; j < line.size(); j++) {
        if (line[j] == '%') return std::string::npos;
        if (line[j] != '\\') continue;
        if (j + 1 < line.size() && line[j + 1] == '%') {
            j++;
            continue;
        }
        if (line.compare(j, 6, "\\begin") != 0) continue;
        size_t k = j + 6;
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) k++;
        if (k >= line.size() || line[k] != '{') continue;
        size_t close = line.find('}', k);
        if (close == std::string::npos) continue;
        if (findenvironment(std::string_view(line).substr(k + 1, close - k - 1)) != nullptr) return j;
    }
    return std::string::npos;
}

class latexconverter : public markupcore {
public:
    explicit latexconverter(FILE *err) : markupcore(err) {
        filedirectivename = "%%file";
        linedirectivename = "%%line";
    }

    int readch() override;
    bool lextok() override;
    bool lexscripts() override;
    zchartype yylex() override;
    void insertbuiltins() override;
    std::unique_ptr<inx> instkpushx() override { return std::make_unique<latexinx>(); }
    void setinsectionheader(bool on) override { X()->insectionheader = on; }
    bool passthrough(UFILE *out) override;

private:
    latexinx *X() { return static_cast<latexinx *>(top()->x.get()); }
    bool startline();
    // ---- the fast path (see fastpath)
    struct fastpos {
        int ln;        // 0 for the current line, 1 for the line read ahead
        size_t pos;
    };
    bool fastpath(UFILE *out);
    // The byte at c, moving c onto the line read ahead at the end of the
    // current one; STOP past the end of both.
    int fastbyte(fastpos &c) {
        if (c.pos < fn[c.ln]) return static_cast<unsigned char>(fl[c.ln][c.pos]);
        return fastbytenext(c);
    }
    int fastbytenext(fastpos &c);
    // Moves c past blanks and newlines; the byte after them.
    int fastblanks(fastpos &c) {
        for (;;) {
            const char *l = fl[c.ln];
            size_t n = fn[c.ln], p = c.pos;
            while (p < n && (l[p] == ' ' || l[p] == '\t' || l[p] == '\n')) p++;
            c.pos = p;
            if (p < n) return static_cast<unsigned char>(l[p]);
            int b = fastbytenext(c);
            if (b != ' ' && b != '\t' && b != '\n') return b;
        }
    }
    void fastcommit(fastpos &c);
    bool fasttoken(fastpos &d, int b, std::string &o);
    bool fastcommand(fastpos &d, std::string &o);
    bool fastscript(fastpos &d, int mark, std::string &o);
    bool fastbegin(fastpos &d, std::string &o);
    bool fastend(fastpos &d, std::string &o);
    bool fastbracedname(fastpos &d, std::string &name);
    bool fastblank(fastpos &d, const fastpos &e, std::string &o);
    bool fasttokenstart(fastpos e, int next);
    void fastoper(fastpos &d, const zchartype *chars, size_t n, int next, std::string &o);
    const char *fl[2] = {nullptr, nullptr};   // the two lines of a fastpos
    size_t fn[2] = {0, 0};
    bool fnext = false;                        // fl[1] holds the line read ahead
    // Where in the fast path's text the zed paragraph it is in began: the
    // paragraph is held there until its end, for a turnstile in it makes it
    // a conjecture, which the final filter must see (npos for none).
    size_t heldfrom = std::string::npos;
    int peekbyte();
    void enqscript(zchartype c);
    void blankafter();
    void oper(const zstring &chars);
    void lexdirective();
    void lexlatexcmd();
    std::string bracedname();
    void convertlatexcmd(const tq &cmd, std::vector<tq> &out);
    void boxname(zchartype box);
    bool beginsconjecture(size_t k);
    void conjectures();

    // The string literals, tracked separately by the character stage and by
    // the final filter.
    stringscan scriptstrings, filterstrings;
    std::vector<tq> cmdchars;   // the tokens of the command being converted
};

// ---------------------------------------------------------------- lines

// Reads the next line and sets the directive state of the input for it;
// false at the end of the input.
bool latexconverter::startline() {
    in *i = top();
    if (!readline()) return false;
    latexinx *x = X();
    bool continued = x->commentindirective && i->indirective;
    if (i->buff.compare(0, 2, "%%") == 0)
        i->indirective = true;
    else if (!continued)
        i->indirective = false;
    if (!continued) x->indirectiverhs = false;
    x->commentindirective = false;
    return true;
}

int latexconverter::readch() {
    in *i = top();
    for (;;) {
        if ((!i->haveline || i->buffc >= i->buff.size()) && !startline()) return ENDOFINPUT;
        if (!i->formal && !i->indirective) {
            size_t p = findformal(i->buff, i->buffc);
            if (p == std::string::npos) {
                i->buffc = i->buff.size();
                continue;
            }
            // Formal text begins at that \begin, which lexlatexcmd reads.
            i->buffc = p;
            i->formal = true;
        }
        lastatstart = i->buffc == 0;
        return static_cast<unsigned char>(i->buff[i->buffc++]);
    }
}

// The printable bytes that every stage passes on as they are: none of the
// token stage's operators, marks and specials, nor the character stage's
// script and group characters, nor the string characters.
bool isplainbyte(unsigned char c) {
    return c > 0x20 && c < 0x7F && strchr("\"%&|*+@,;-:<=>\\^_{}~", c) == nullptr;
}

const struct plaintable {
    bool plain[256];
    plaintable() : plain() {
        for (int c = 0; c < 256; c++) plain[c] = isplainbyte(static_cast<unsigned char>(c));
    }
} plainbytes;

// With both queues empty in formal text, a run of plain bytes and blanks
// goes straight to the output: the stages would pass each plain byte on as
// it is and drop the blanks, changing nothing else but the last token.
bool latexconverter::passthrough(UFILE *out) {
    if (drainzq(out, filterstrings)) return true;
    if (fastpath(out)) return true;
    in *i = top();
    if (instk.size() != 1 || !tqs.empty() || !zqs.empty() || i->yychar != -2 || !i->haveline ||
        i->buffc >= i->buff.size() || !(i->formal || i->indirective) || scriptstrings.escaped ||
        filterstrings.escaped)
        return false;
    const char *b = i->buff.data();
    size_t p = i->buffc, end = i->buff.size();
    while (p < end) {
        size_t run = p;
        while (p < end && plainbytes.plain[static_cast<unsigned char>(b[p])]) p++;
        if (p > run) {
            ucsputbytes(out, b + run, p - run);
            lasttoken = static_cast<unsigned char>(b[p - 1]);
        }
        if (p == end || (b[p] != ' ' && b[p] != '\t')) break;
        p++;
    }
    bool moved = p > i->buffc;
    i->buffc = p;
    return moved;
}

// ---------------------------------------------------------------- the fast path

// In formal Z text off directive lines, with both queues empty and no string
// literal open, most tokens turn into characters by rules that need only the
// token, the last token made and the next byte or two: plain characters,
// blanks, groups, operators, commands with keys whose characters every stage
// passes on, scripts of one character or group, and the \begin and \end of
// the usual paragraphs.  The fast path takes such tokens from the line
// straight to the output in UTF-8, leaving every state as the stages would,
// and stops before anything else (a string, a comment or directive, a
// command without a plain key, a section header, the end of the input),
// which the stages then take from there.  Informal lines it skips as readch
// does.

namespace {

constexpr int STOP = -2;   // a byte the fast path may not look at

bool isoperbyte(int c) { return c == ':' || c == '<' || c == '=' || c == '>'; }

}  // namespace

// The byte at c, moving c to the line read ahead at the end of the current
// one; STOP past that line, at the end of the input, and at a line that
// begins with '%' (a directive or comment line, whose reading changes the
// state of the input).
int latexconverter::fastbytenext(fastpos &c) {
    while (c.pos >= fn[c.ln]) {
        if (c.ln == 1) return STOP;
        if (!fnext) {
            const std::string *n = peekline();
            if (n == nullptr || (!n->empty() && (*n)[0] == '%')) return STOP;
            fl[1] = n->data();
            fn[1] = n->size();
            fnext = true;
        }
        c.ln = 1;
        c.pos = 0;
    }
    return static_cast<unsigned char>(fl[c.ln][c.pos]);
}

// Skips the blanks and newlines that the token stage skips in formal text;
// the byte after them.

// Makes c the read position of the input, taking the line read ahead when c
// is in it.
void latexconverter::fastcommit(fastpos &c) {
    in *i = top();
    if (c.ln == 1) {
        startline();
        fl[0] = i->buff.data();
        fn[0] = i->buff.size();
        fnext = false;
        c.ln = 0;
    }
    i->buffc = c.pos;
}

// An operator's characters, with the blanks that oper and blankafter give
// them; `next` is the byte after the operator.
void latexconverter::fastoper(fastpos &d, const zchartype *chars, size_t n, int next, std::string &o) {
    bool alone = lasttoken == '{' && next == '}';
    if (!alone && lasttoken != '_' && lasttoken != '^') {
        o += ' ';
        lasttoken = ' ';
    }
    for (size_t k = 0; k < n; k++) pututf8(o, chars[k]);
    lasttoken = chars[n - 1];
    if (alone) return;
    if (next == '_' || next == '^') {
        X()->spaceafterscript = true;
    } else {
        o += ' ';
        lasttoken = ' ';
    }
}

// One token at d, whose first byte is b; false, with nothing done, when the
// stages must take it.
bool latexconverter::fasttoken(fastpos &d, int b, std::string &o) {
    latexinx *x = X();
    switch (b) {
    case '{':
        d.pos++;
        x->braces.push_back({0, false});
        lasttoken = '{';
        return true;
    case '}':
        d.pos++;
        lasttoken = '}';
        if (!x->braces.empty()) {
            brace br = x->braces.back();
            x->braces.pop_back();
            if (br.zchar != 0) pututf8(o, br.zchar);
            if (br.spaceafter) o += ' ';
        }
        return true;
    case '~':
        d.pos++;
        o += ' ';
        lasttoken = ' ';
        return true;
    case '&':
        d.pos++;
        if (x->begintext == "syntax") return true;
        o += '&';
        lasttoken = '&';
        return true;
    case ',':
    case ';': {
        fastpos e = d;
        e.pos++;
        int next = fastbyte(e);
        if (next == STOP) return false;
        d = e;
        bool alone = lasttoken == '{' && next == '}';
        o += static_cast<char>(b);
        lasttoken = static_cast<zchartype>(b);
        if (alone) return true;
        if (next == '_' || next == '^') {
            x->spaceafterscript = true;
        } else {
            o += ' ';
            lasttoken = ' ';
        }
        return true;
    }
    case '|':
    case '*':
    case '+':
    case '@':
    case '-': {
        fastpos e = d;
        e.pos++;
        int next = fastbyte(e);
        if (next == STOP) return false;
        d = e;
        zchartype c = b == '@' ? zc::SPOT : b == '-' ? zc::MINUS : static_cast<zchartype>(b);
        fastoper(d, &c, 1, next, o);
        return true;
    }
    case ':':
    case '<':
    case '=':
    case '>': {
        zchartype run[16];
        size_t n = 0;
        fastpos e = d;
        int next = b;
        while (isoperbyte(next) && n < 16) {
            run[n++] = static_cast<zchartype>(next);
            e.pos++;
            next = fastblanks(e);
        }
        if (next == STOP || isoperbyte(next)) return false;
        d = e;
        fastoper(d, run, n, next, o);
        return true;
    }
    case '^':
    case '_':
        return fastscript(d, b, o);
    case '\\':
        return fastcommand(d, o);
    default:
        return false;
    }
}

// A command: \begin and \end of a paragraph, the blank commands, and a
// command whose key is usable, with the blanks around it.
bool latexconverter::fastcommand(fastpos &d, std::string &o) {
    fastpos e = d;
    e.pos++;
    int c1 = fastbyte(e);
    if (c1 == STOP || e.ln != d.ln) return false;
    const char *name = fl[e.ln] + e.pos;
    size_t len = 1;
    if (isletter(c1)) {
        size_t end = e.pos;
        while (end < fn[e.ln] && isletter(fl[e.ln][end])) end++;
        if (end == fn[e.ln]) return false;
        len = end - e.pos;
        e.pos = end;
    } else {
        e.pos++;
        if (c1 == ' ' || c1 == '\n') {
            d = e;
            o += ' ';
            lasttoken = ' ';
            return true;
        }
    }
    if (len == 1 && name[0] == 't') {
        int n = fastbyte(e);
        if (n == STOP) return false;
        if (n >= '0' && n <= '9') {
            e.pos++;
            d = e;
            o += ' ';
            lasttoken = ' ';
            return true;
        }
    }
    fastpos after = e;   // the bytes after the name
    int next = fastblanks(e);
    if (next == STOP) return false;
    if (len == 5 && memcmp(name, "begin", 5) == 0) {
        d = after;
        return fastbegin(d, o);
    }
    if (len == 3 && memcmp(name, "end", 3) == 0) {
        d = after;
        return fastend(d, o);
    }
    if (len == 6 && memcmp(name, "endpat", 6) == 0) return false;
    const fastkey *k = fastlookup(name, len);
    if (!k->usable || (k->turnstile && heldfrom != std::string::npos)) return false;
    bool spaced = !(lasttoken == '{' && next == '}');
    // The blank after the key goes to a script that follows, or else before
    // the next token.
    bool blankafter = spaced && (k->spaces == n_prefix || k->spaces == n_infix);
    bool script = next == '_' || next == '^';
    if (blankafter && !script && !fasttokenstart(e, next)) return false;
    d = e;
    if (spaced && (k->spaces == n_infix || k->spaces == n_postfix)) o += ' ';
    o += k->utf8;
    if (blankafter) {
        if (script)
            X()->spaceafterscript = true;   // enqscript gives it to the script
        else
            o += ' ';
    }
    lasttoken = zc::LATEXCMD;
    return true;
}

// True when the token stage makes a token at once from the byte `next` at
// e: not a comment, a skipped byte, or a command that may make none.
bool latexconverter::fasttokenstart(fastpos e, int next) {
    if (next == '%' || next < 0x20 || next >= 0x7F) return false;
    if (next == '&') return X()->begintext != "syntax";
    if (next != '\\') return true;
    e.pos++;
    int n = fastbyte(e);
    return n != STOP && n != 'e';
}

// A script mark and the token it takes: a group, a plain character, or a
// command whose key has no blanks around it.
bool latexconverter::fastscript(fastpos &d, int mark, std::string &o) {
    latexinx *x = X();
    zchartype open = mark == '^' ? zc::SUPOPEN : zc::SUBOPEN;
    zchartype close = mark == '^' ? zc::SUPCLOSE : zc::SUBCLOSE;
    bool owed = x->spaceafterscript;
    fastpos e = d;
    e.pos++;
    int n = fastblanks(e);
    if (n == '{') {
        e.pos++;
        pututf8(o, open);
        x->braces.push_back({close, owed});
        lasttoken = '{';
    } else if (n >= 0 && plainbytes.plain[n]) {
        e.pos++;
        pututf8(o, open);
        o += static_cast<char>(n);
        pututf8(o, close);
        if (owed) o += ' ';
        lasttoken = static_cast<zchartype>(n);
    } else if (n == '\\') {
        e.pos++;
        int c1 = fastbyte(e);
        if (c1 == STOP || c1 == ' ' || c1 == '\n' || c1 == '\t') return false;
        const char *name = fl[e.ln] + e.pos;
        size_t len = 1;
        if (isletter(c1)) {
            size_t end = e.pos;
            while (end < fn[e.ln] && isletter(fl[e.ln][end])) end++;
            if (end == fn[e.ln]) return false;
            len = end - e.pos;
            e.pos = end;
            if ((len == 1 && name[0] == 't') || (len == 5 && memcmp(name, "begin", 5) == 0) ||
                (len == 3 && memcmp(name, "end", 3) == 0) || (len == 6 && memcmp(name, "endpat", 6) == 0))
                return false;
        } else {
            e.pos++;
        }
        if (fastblanks(e) == STOP) return false;
        const fastkey *k = fastlookup(name, len);
        if (!k->usable || k->spaces != n_nofix || (k->turnstile && heldfrom != std::string::npos)) return false;
        pututf8(o, open);
        o += k->utf8;
        pututf8(o, close);
        if (owed) o += ' ';
        lasttoken = zc::LATEXCMD;
    } else {
        return false;
    }
    x->spaceafterscript = false;
    d = e;
    return true;
}

// The name in braces after \begin or \end, on the line of the brace at d;
// false when it does not end there as bracedname would end it.
bool latexconverter::fastbracedname(fastpos &d, std::string &name) {
    const char *l = fl[d.ln];
    size_t n = fn[d.ln], s = d.pos + 1, q = s;
    while (q < n && l[q] != '}' && l[q] != '\n' && q - s < 63) q++;
    if (q >= n || l[q] != '}') return false;
    name.assign(l + s, q - s);
    d.pos = q + 1;
    return true;
}

// A \begin or \end that opens no Z paragraph: the blank the stages give
// it, up to e.
bool latexconverter::fastblank(fastpos &d, const fastpos &e, std::string &o) {
    d = e;
    o += ' ';
    lasttoken = ' ';
    return true;
}

// \begin: the opener of a Z paragraph, with the name of a schema box.  A
// box of the zed kind is followed by a section header unless its first
// character is a plain one other than 's'.
bool latexconverter::fastbegin(fastpos &d, std::string &o) {
    in *i = top();
    latexinx *x = X();
    fastpos e = d;
    int c = fastblanks(e);
    if (c == STOP) return false;
    if (c != '{') return fastblank(d, e, o);
    std::string env;
    if (!fastbracedname(e, env)) return false;
    const environment *en = findenvironment(env);
    if (en == nullptr) return fastblank(d, e, o);
    if (en->language != n_zedlex || en->opener[0] == zc::THM) return false;
    fastpos f = e;
    int next = fastblanks(f);
    if (next == STOP) return false;
    std::string box;
    pututf8(box, en->opener[0]);
    if (en->opener[1] != 0) pututf8(box, en->opener[1]);
    zchartype last = en->opener[en->opener[1] != 0 ? 1 : 0];
    if (en->opener[0] == zc::ZEDBOX) {
        if (!plainbytes.plain[next] || next == 's') return false;
    } else if (en->opener[0] == zc::SCHBOX) {
        // A schema without its braced name right after is the stages' to
        // read (they look for the name past what they report).
        if (next != '{') return false;
        // The box name: plain characters and blanks to the closing brace on
        // the line, then something that tells whether generic parameters
        // follow.
        const char *l = fl[f.ln];
        size_t q = f.pos + 1;
        std::string name;
        for (; q < fn[f.ln] && l[q] != '}'; q++) {
            unsigned char b = static_cast<unsigned char>(l[q]);
            if (b == ' ' || b == '\t') continue;
            if (!plainbytes.plain[b]) return false;
            name += static_cast<char>(b);
        }
        if (q >= fn[f.ln]) return false;
        f.pos = q + 1;
        fastpos g = f;
        int after = fastblanks(g);
        if (after == '\\') {
            fastpos h = g;
            h.pos++;
            int c1 = fastbyte(h);
            if (!isletter(c1) || h.ln != g.ln) return false;
            size_t end = h.pos;
            while (end < fn[h.ln] && isletter(fl[h.ln][end])) end++;
            std::string cmd(fl[h.ln] + h.pos, end - h.pos);
            if (cmd == "t" || cmd == "begin" || cmd == "end") return false;
        } else if (after < 0 || !plainbytes.plain[after]) {
            return false;
        }
        if (after == '[') pututf8(box, zc::GENMARK);
        box += name;
        box += ' ';
        last = '}';
        e = f;
    }
    x->begintext = env;
    i->formal = true;
    i->language = en->language;
    if (en->opener[0] == zc::ZEDBOX) heldfrom = o.size();
    o += box;
    lasttoken = last;
    d = e;
    return true;
}

// \end of the paragraph begun.
bool latexconverter::fastend(fastpos &d, std::string &o) {
    in *i = top();
    latexinx *x = X();
    fastpos e = d;
    int c = fastblanks(e);
    if (c != '{') return false;
    std::string env;
    if (!fastbracedname(e, env)) return false;
    if (findenvironment(env) == nullptr) return fastblank(d, e, o);
    if (env != x->begintext) return false;
    pututf8(o, zc::PARASEP);
    lasttoken = zc::PARASEP;
    i->formal = false;
    i->language = n_zedlex;
    x->braces.clear();
    heldfrom = std::string::npos;
    d = e;
    return true;
}

bool latexconverter::fastpath(UFILE *out) {
    in *i = top();
    latexinx *x = X();
    if (instk.size() != 1 || !tqs.empty() || !zqs.empty() || !i->haveline || i->indirective ||
        i->language != n_zedlex || x->insectionheader || scriptstrings.instring || scriptstrings.escaped ||
        filterstrings.instring || filterstrings.escaped || (out->encoding != UTF8 && out->encoding != UNKNOWN) ||
        !unreadpending())
        return false;
    std::string &o = fastout;
    o.clear();
    fl[0] = i->buff.data();
    fn[0] = i->buff.size();
    fnext = false;
    fastpos c{0, i->buffc};
    bool moved = false;
    for (;;) {
        if (!i->formal) {
            // An informal line: what readch skips, to the formal text on it.
            size_t p = findformal(i->buff, i->buffc);
            if (p == std::string::npos) {
                moved |= i->buffc < i->buff.size();
                i->buffc = i->buff.size();
                if (peekline() == nullptr) break;
                startline();
                moved = true;
                fl[0] = i->buff.data();
                fn[0] = i->buff.size();
                fnext = false;
                if (i->indirective) break;
                c = fastpos{0, 0};
                continue;
            }
            moved = true;
            i->buffc = p;
            i->formal = true;
            c = fastpos{0, p};
        }
        int b = fastblanks(c);
        if (c.ln != 0 || c.pos != i->buffc) moved = true;
        fastcommit(c);
        if (b == STOP) break;
        if (plainbytes.plain[b]) {
            const char *l = fl[0];
            size_t run = c.pos, end = fn[0];
            while (c.pos < end && plainbytes.plain[static_cast<unsigned char>(l[c.pos])]) c.pos++;
            o.append(l + run, c.pos - run);
            lasttoken = static_cast<unsigned char>(l[c.pos - 1]);
            i->buffc = c.pos;
            moved = true;
            continue;
        }
        fastpos d = c;
        if (!fasttoken(d, b, o)) break;
        c = d;
        fastcommit(c);
        moved = true;
        if (o.size() >= 32768 && heldfrom == std::string::npos) fastflush(out, o);
    }
    if (heldfrom != std::string::npos) {
        // A zed paragraph the path did not end goes on to the final filter.
        queueutf8(o.data() + heldfrom, o.size() - heldfrom);
        o.resize(heldfrom);
        heldfrom = std::string::npos;
    }
    fastflush(out, o);
    return moved;
}

int latexconverter::peekbyte() {
    int c = nextbyte();
    backbyte(c, lastatstart);
    return c;
}

// ---------------------------------------------------------------- tokens

// A script token takes the blank owed by the operator or command before it.
void latexconverter::enqscript(zchartype c) {
    tq t = maket(c);
    t.owed = X()->spaceafterscript;
    X()->spaceafterscript = false;
    enqt(t);
}

void latexconverter::blankafter() {
    int d = peekbyte();
    if (d == '_' || d == '^')
        X()->spaceafterscript = true;
    else
        enqt(' ');
}

// An operator gets a blank before it unless a script mark precedes it, and
// one after it unless a script follows; alone in braces it gets neither.
void latexconverter::oper(const zstring &chars) {
    bool alone = lasttoken == '{' && peekbyte() == '}';
    if (!alone && lasttoken != '_' && lasttoken != '^') enqt(' ');
    for (zchartype c : chars) enqt(c);
    if (!alone) blankafter();
}

void latexconverter::lexdirective() {
    std::string name;
    int c;
    for (c = nextbyte(); isletter(c); c = nextbyte()) name += static_cast<char>(c);
    while (c == ' ' || c == '\t') c = nextbyte();
    backbyte(c);
    for (const auto &d : directivenames) {
        if (name == d.name) {
            enqt(d.zchar);
            return;
        }
    }
    // A line of percent signs, or "%%" and a remark, is a comment.
    if (!name.empty()) yyerror("Unknown directive %%%%%s\n", name.c_str());
    in *i = top();
    i->yychar = -2;
    i->buffc = i->buff.size();
}

bool latexconverter::lextok() {
    in *i = top();
    for (;;) {
        int c = nextbyte();
        bool atstart = lastatstart;
        switch (c) {
        case ENDOFINPUT:
            return false;
        case ' ':
        case '\t':
            continue;
        case '\n':
            if (!i->indirective) continue;
            enqt(zc::LINESEP);
            return true;
        case '"':
            lexliteral();
            return true;
        case '%':
            if (atstart && peekbyte() == '%') {
                nextbyte();
                lexdirective();
                return true;
            }
            // A comment: the rest of the line and its newline.
            if (i->indirective) X()->commentindirective = true;
            i->yychar = -2;
            i->buffc = i->buff.size();
            continue;
        case '&':
            if (X()->begintext == "syntax") continue;
            enqt('&');
            return true;
        case '|':
            oper(zstring(1, '|'));
            if (i->language == n_taclex) {
                if (i->inheading)
                    i->inheading = false;
                else
                    i->language = n_zedlex;
            }
            return true;
        case '*':
        case '+':
            oper(zstring(1, static_cast<zchartype>(c)));
            return true;
        case '@':
            oper(zstring(1, zc::SPOT));
            return true;
        case ',':
        case ';': {
            // Alone in braces ({,}) it gets no blank, so that ",," can be
            // written.
            bool alone = lasttoken == '{' && peekbyte() == '}';
            enqt(static_cast<zchartype>(c));
            if (!alone) blankafter();
            return true;
        }
        case '-':
            if (i->language != n_zedlex && peekbyte() == '-') {
                for (int d = nextbyte(); d != '\n' && d != ENDOFINPUT; d = nextbyte()) {
                }
                backbyte('\n');
                continue;
            }
            oper(zstring(1, zc::MINUS));
            return true;
        case ':':
        case '<':
        case '=':
        case '>': {
            zstring run(1, static_cast<zchartype>(c));
            for (;;) {
                int d = nextbyte();
                while (d == ' ' || d == '\t' || (d == '\n' && !i->indirective)) d = nextbyte();
                if (d == ':' || d == '<' || d == '=' || d == '>') {
                    run += static_cast<zchartype>(d);
                    continue;
                }
                backbyte(d);
                break;
            }
            oper(run);
            return true;
        }
        case '\\':
            lexlatexcmd();
            return true;
        case '^':
        case '_':
            enqscript(static_cast<zchartype>(c));
            continue;   // the token after a script mark is read at once
        case '{':
            enqt('{');
            continue;
        case '~':
            enqt(' ');
            return true;
        default:
            if (c < 0x20 || c == 0x7F || c >= 0x80) {
                yyerror("Bad character: %o\n", c);
                continue;
            }
            enqt(static_cast<zchartype>(c));
            return true;
        }
    }
}

// The name in braces after \begin or \end (the opening brace is pending).
std::string latexconverter::bracedname() {
    nextbyte();
    std::string name;
    int c;
    for (c = nextbyte(); c != '}' && c != '\n' && c >= 0 && name.size() < 63; c = nextbyte())
        name += static_cast<char>(c);
    if (c != '}') backbyte(c);
    return name;
}

void latexconverter::lexlatexcmd() {
    in *i = top();
    latexinx *x = X();
    long line = i->lineno;   // the blanks after the name may end the line
    std::string name;
    int c = nextbyte();
    if (c == ENDOFINPUT) return;
    if (isletter(c)) {
        while (isletter(c)) {
            name += static_cast<char>(c);
            c = nextbyte();
        }
        backbyte(c);
    } else {
        // A backslash before a blank or at the end of a line is a blank.
        name = c == '\n' ? std::string(" ") : std::string(1, static_cast<char>(c));
    }
    if (name == "t" && peekbyte() >= '0' && peekbyte() <= '9') {
        nextbyte();   // a tab stop
        enqt(' ');
        return;
    }
    if (name == " ") {
        enqt(' ');
        return;
    }
    for (c = nextbyte(); c == ' ' || c == '\t' || (c == '\n' && !i->indirective); c = nextbyte()) {
    }
    backbyte(c);
    bool spaced = !(lasttoken == '{' && c == '}');

    if (name == "begin") {
        if (c != '{') {
            enqt(' ');
            return;
        }
        std::string env = bracedname();
        const environment *e = findenvironment(env);
        if (e == nullptr) {
            enqt(' ');
            return;
        }
        x->begintext = env;
        i->formal = true;
        i->language = e->language;
        if (e->language == n_taclex) i->inheading = true;
        for (zchartype o : e->opener)
            if (o != 0) enqt(o);
        return;
    }
    if (name == "end") {
        if (c != '{') return;
        std::string env = bracedname();
        if (findenvironment(env) == nullptr) {
            enqt(' ');   // the end of an environment inside formal text
            return;
        }
        if (env != x->begintext) yyerror("\\end doesn't match \\begin\n");
        enqt(zc::PARASEP);
        i->formal = false;
        i->language = n_zedlex;
        return;
    }
    if (name == "web" && i->language == n_fwlex) {
        lexwebstmt();
        return;
    }
    tq t = maket(zc::LATEXCMD);
    t.text = cmdid(name);
    t.line = static_cast<int32_t>(line);
    t.spaces = spaced;
    if (i->indirective && !x->indirectiverhs) {
        t.lhs = true;
        x->indirectiverhs = true;
    }
    enqt(t);
}

// ---------------------------------------------------------------- commands to characters

// The tokens that stand for a command, appended to `out`: its key's
// characters, or its name where a name is wanted; script and group
// characters get a backslash token in front so that they pass literally.
void latexconverter::convertlatexcmd(const tq &cmd, std::vector<tq> &out) {
    in *i = top();
    latexinx *x = X();
    auto put = [&](zchartype c) {
        tq t;
        t.zchar = c;
        t.formal = cmd.formal;
        t.indirective = cmd.indirective;
        t.line = cmd.line;
        out.push_back(t);
    };
    auto putescaped = [&](const zstring &chars) {
        for (zchartype c : chars) {
            if (isscriptspecial(c)) put('\\');
            put(c);
        }
    };
    const std::string text = cmdname(cmd);
    auto name = [&text] {
        zstring z;
        for (unsigned char b : text) z += b;
        return z;
    };
    lextype language = i->language;
    if (language == n_zedlex && text == "endpat") i->language = n_taclex;

    // The left side of a key directive is its name, never its key.
    if (cmd.lhs) {
        if (cmd.spaces) put(' ');
        putescaped(name());
        if (cmd.spaces) put(' ');
        return;
    }
    if (const key *k = lookupkey(text, language)) {
        if (cmd.spaces && (k->spaces == n_infix || k->spaces == n_postfix)) put(' ');
        putescaped(k->zchars);
        if (cmd.spaces && (k->spaces == n_prefix || k->spaces == n_infix)) {
            tq *next = aheadt(0);
            if (next != nullptr && (next->zchar == '_' || next->zchar == '^'))
                next->owed = true;
            else
                put(' ');
        }
        return;
    }
    if (x->insectionheader) {
        put('\\');
        put('\\');
        putescaped(name());
        return;
    }
    if (x->recklessmode) return;
    // Reported, and a blank in its place, so that what stands on either
    // side stays apart.
    static const char *languages[] = {"Z", "Spark", "tactic"};
    yyerrorat(cmd.line, "No %s mark-up directive for command: \\%s\n", languages[language], text.c_str());
    put(' ');
}

// ---------------------------------------------------------------- scripts and boxes

// The braced name after a schema box or a conjecture: its commands are
// converted and a blank follows it.
void latexconverter::boxname(zchartype box) {
    if (lexaheadt(0) != '{' || (box == zc::THM && lexaheadt(1) == '}')) {
        if (box == zc::THM && lexaheadt(0) == '{') {
            deqt();
            deqt();
        }
        enqzchar(box);
        return;
    }
    size_t depth = 0, j = 0;
    for (;; j++) {
        zchartype c = lexaheadt(j);
        if (c == ZEOF || c == zc::PARASEP || c == zc::SCHBOX || c == zc::THM) {
            enqzchar(box);
            return;
        }
        if (c == '{') depth++;
        if (c == '}' && --depth == 0) break;
    }
    std::vector<tq> name;
    tq open = deqt();
    for (size_t k = 1; k < j; k++) {
        tq t = deqt();
        if (t.zchar == zc::LATEXCMD) {
            convertlatexcmd(t, name);
        } else {
            name.push_back(t);
        }
    }
    tq blank = deqt();   // the closing brace
    blank.zchar = ' ';
    name.push_back(blank);
    size_t m = 0;
    while (lexaheadt(m) == ' ') m++;
    if (box == zc::SCHBOX) {
        enqzchar(box, open.formal);
        if (lexaheadt(m) == '[') enqzchar(zc::GENMARK, open.formal);
    } else {
        enqzchar(zc::NAMEDTHM, open.formal);
    }
    tqs.prepend(name.data(), name.size());
}

bool latexconverter::lexscripts() {
    latexinx *x = X();
    if (lexaheadt(0) == ZEOF) return false;
    tq t = deqt();
    zqline = t.line;
    zchartype c = t.zchar;
    if (scriptstrings.take(c)) {
        enqzchar(c, t.formal);
        return true;
    }
    switch (c) {
    case zc::PARASEP:
        // The braces of a paragraph end with it, when this stage reaches
        // its end (the token stage may have read further on).
        x->braces.clear();
        enqzchar(c, t.formal);
        return true;
    case '\\':
        if (lexaheadt(0) != ZEOF) enqzchar(deqt().zchar, t.formal);
        return true;
    case '^':
    case '_': {
        zchartype open = c == '^' ? zc::SUPOPEN : zc::SUBOPEN;
        zchartype close = c == '^' ? zc::SUPCLOSE : zc::SUBCLOSE;
        zchartype n = lexaheadt(0);
        if (n == ZEOF) {
            enqzchar(c, t.formal);
            return true;
        }
        if (n == '{') {
            deqt();
            enqzchar(open, t.formal);
            x->braces.push_back({close, t.owed});
            return true;
        }
        if (n == zc::LATEXCMD) {
            // The command's characters are treated as if written in braces.
            tq cmd = deqt();
            cmdchars.clear();
            convertlatexcmd(cmd, cmdchars);
            tq end = cmd;
            end.zchar = '}';
            end.text = 0;
            cmdchars.push_back(end);
            tqs.prepend(cmdchars.data(), cmdchars.size());
            enqzchar(open, t.formal);
            x->braces.push_back({close, t.owed});
            return true;
        }
        tq a = deqt();
        if (a.zchar == '\\' && lexaheadt(0) != ZEOF) a = deqt();
        enqzchar(open, t.formal);
        enqzchar(a.zchar, t.formal);
        enqzchar(close, t.formal);
        if (t.owed) enqzchar(' ', t.formal);
        return true;
    }
    case '{':
        x->braces.push_back({0, false});
        return true;
    case '}':
        if (!x->braces.empty()) {
            brace b = x->braces.back();
            x->braces.pop_back();
            if (b.zchar != 0) enqzchar(b.zchar, t.formal);
            if (b.spaceafter) enqzchar(' ', t.formal);
        }
        return true;
    case zc::SCHBOX:
    case zc::THM:
        boxname(c);
        return true;
    case zc::LATEXCMD:
        cmdchars.clear();
        convertlatexcmd(t, cmdchars);
        tqs.prepend(cmdchars.data(), cmdchars.size());
        return true;
    default:
        enqzchar(c, t.formal);
        return true;
    }
}

// ---------------------------------------------------------------- final filter

zchartype latexconverter::yylex() {
    for (;;) {
        zchartype c = lexaheadzq(0);
        if (c == ZEOF) return ZEOF;
        if (filterstrings.take(c)) {
            deqzchar();
            return c;
        }
        if (keydirective(c, true)) continue;
        if (c == zc::RECKLESS) {
            deqzchar();
            zchartype n = lexaheadzq(0);
            if (n == '1') X()->recklessmode = true;
            if (n == '0') X()->recklessmode = false;
            return c;
        }
        if (c == zc::ZEDBOX && !sectionheaderat(1, true)) {
            conjectures();
            c = lexaheadzq(0);
        }
        deqzchar();
        return c;
    }
}

// Whether a conjecture begins at position k of the character queue: after
// blanks, the turnstile, or generic parameters in brackets and then (after
// blanks and line ends) the turnstile.
bool latexconverter::beginsconjecture(size_t k) {
    while (lexaheadzq(k) == ' ') k++;
    zchartype c = lexaheadzq(k);
    if (c == '[') {
        for (c = lexaheadzq(++k); c != ']'; c = lexaheadzq(++k))
            if (c == ZEOF || c == zc::LINESEP || c == zc::PARASEP || isopener(c)) return false;
        for (c = lexaheadzq(++k); c == ' ' || c == zc::LINESEP; c = lexaheadzq(++k)) {
        }
    }
    return c == zc::TURNSTILE;
}

// A zed paragraph (at the front of the character queue) whose first item is
// a conjecture, as the standard writes one (the turnstile, perhaps after
// generic parameters), is a conjecture paragraph; so is each later item
// that begins so after a line end, which ends the one before.  A line
// directive between them names the line the next begins on.
void latexconverter::conjectures() {
    if (!beginsconjecture(1)) return;
    std::vector<size_t> splits;
    stringscan strings;
    bool turnstile = false;   // the conjecture being scanned has its turnstile
    size_t end = 1;
    for (;; end++) {
        zchartype c = lexaheadzq(end);
        if (c == ZEOF || (!strings.instring && isopener(c))) return;
        if (strings.take(c)) continue;
        if (c == zc::PARASEP) break;
        if (c == zc::TURNSTILE) turnstile = true;
        if (c == zc::LINESEP && turnstile && beginsconjecture(end + 1)) {
            splits.push_back(end);
            turnstile = false;
        }
    }
    std::vector<zq> paras;
    paras.reserve(end + 1 + 16 * splits.size());
    for (size_t k = 0, next = 0; k <= end; k++) {
        zq z = zqs[k];
        if (k == 0) {
            z.zchar = zc::THM;
        } else if (next < splits.size() && splits[next] == k) {
            next++;
            size_t m = k + 1;
            while (zqs[m].zchar == ' ') m++;
            auto put = [&](zchartype c) { paras.push_back(zq{c, z.formal, z.line}); };
            put(zc::PARASEP);
            put(zc::LINESEP);
            put(zc::LINEDIR);
            for (char d : std::to_string(zqs[m].line)) put(static_cast<zchartype>(d));
            put(zc::LINESEP);
            z.zchar = zc::THM;
        }
        paras.push_back(z);
    }
    zqs.drop_front(end + 1);
    zqs.prepend(paras.data(), paras.size());
}

void latexconverter::insertbuiltins() {
    builtinkey("SECTION", U"section", n_prefix, n_zedlex);
    builtinkey("parents", U"parents", n_infix, n_zedlex);
    builtinkey(",", U" ", n_nofix, n_zedlex);
    builtinkey(":", U" ", n_nofix, n_zedlex);
    builtinkey(";", U" ", n_nofix, n_zedlex);
    builtinkey("\\", zstring(1, zc::LINESEP), n_nofix, n_zedlex);
    builtinkey("also", zstring(1, zc::LINESEP), n_nofix, n_zedlex);
    builtinkey("znewpage", zstring(1, zc::LINESEP), n_nofix, n_zedlex);
    builtinkey("_", U"_", n_nofix, n_zedlex);
}

}  // namespace

std::unique_ptr<markupcore> makelatexconverter(FILE *err) {
    return std::make_unique<latexconverter>(err);
}

}  // namespace tarno
