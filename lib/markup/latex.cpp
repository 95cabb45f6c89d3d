// The LaTeX converter's stages: lines with their formal environments and
// "%%" directive lines, tokens, commands and their keys, scripts and box
// names, and the final filter.
#include <cstring>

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
    const char *name;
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

const environment *findenvironment(const std::string &name) {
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
        if (findenvironment(line.substr(k + 1, close - k - 1)) != nullptr) return j;
    }
    return std::string::npos;
}

class latexconverter : public markupcore {
public:
    explicit latexconverter(FILE *err) : markupcore(err) {}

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
    int peekbyte();
    void enqscript(zchartype c);
    void blankafter();
    void oper(const zstring &chars);
    void lexdirective();
    void lexlatexcmd();
    std::string bracedname();
    void convertlatexcmd(const tq &cmd, std::vector<tq> &out);
    void boxname(zchartype box);

    // The string literals, tracked separately by the character stage and by
    // the final filter.
    stringscan scriptstrings, filterstrings;
    std::vector<tq> cmdchars;   // the tokens of the command being converted
};

// ---------------------------------------------------------------- lines

int latexconverter::readch() {
    in *i = top();
    for (;;) {
        if (!i->haveline || i->buffc >= i->buff.size()) {
            if (!readline()) return ENDOFINPUT;
            latexinx *x = X();
            bool continued = x->commentindirective && i->indirective;
            if (i->buff.compare(0, 2, "%%") == 0)
                i->indirective = true;
            else if (!continued)
                i->indirective = false;
            if (!continued) x->indirectiverhs = false;
            x->commentindirective = false;
        }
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
        x->braces.clear();
        return;
    }
    if (name == "web" && i->language == n_fwlex) {
        lexwebstmt();
        return;
    }
    tq t = maket(zc::LATEXCMD);
    t.text = cmdid(name);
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
    static const char *languages[] = {"Z", "Spark", "tactic"};
    yyerror("No %s mark-up directive for command: \\%s\n", languages[language], text.c_str());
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
    zchartype c = t.zchar;
    if (scriptstrings.take(c)) {
        enqzchar(c, t.formal);
        return true;
    }
    switch (c) {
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
        if (c == zc::ZEDBOX) sectionheaderat(1, true);
        deqzchar();
        return c;
    }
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
