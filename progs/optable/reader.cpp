// The reading side of optable: the input is cut into paragraphs (byte ranges
// of the input file), directives are taken up, the words of operator
// templates are classified, and the paragraphs are grouped into sections.
#include <climits>
#include <cstring>

#include "eject.h"
#include "optable.h"
#include "ztext.h"

namespace tarno {

const char *inputpath = nullptr;
void (*lexfatalhook)(const char *reason) = nullptr;

namespace {

using zc::AXBOX;
using zc::GENMARK;
using zc::LINESEP;
using zc::PARASEP;
using zc::ZEDBOX;
constexpr zchartype SCHEMABOX = zc::SCHBOX;

// One character of the look-ahead and the byte offset of the input before it.
struct pending {
    zchartype c;
    long offset;
};

struct readerstate {
    UFILE in = {nullptr, UNKNOWN};
    long offset = 0;                // the byte offset of the input after the last character read
    pending lookahead[3] = {};
    int npending = 0;
    Boolean ended = FALSE;          // the input has given its end once
    long endoffset = 0;             // where it did
    std::u32string token;           // the last token read
    Boolean sawparaend = FALSE;     // that token was the paragraph's U+2029
    Boolean quiet = FALSE;
    Boolean reckless = FALSE;
    long lineno = 0;
    std::u32string filename;
    document *doc = nullptr;
};

readerstate rs;

[[noreturn]] void lexfatal(const char *reason) {
    if (lexfatalhook != nullptr) lexfatalhook(reason);
    eject(reason);
}

// ---------------------------------------------------------------- characters

// The number of bytes the decoder took for the character c that it read.
// A UTF-8 sequence is as long as its lead byte's leading one bits say,
// whatever the bytes after it hold, so that byte is looked at first.
long charbytes(encodingtype encoding, int lead, zchartype c) {
    switch (encoding) {
    case UCS4:
        return 4;
    case UTF16BE:
        return c > 0xFFFF ? 4 : 2;
    default: {
        long n = 0;
        while (n < 8 && (lead & (0x80 >> n)) != 0) n++;
        return n;
    }
    }
}

// The next character of the input and the byte offset before it.  The
// offset is counted here rather than asked of the stream, which would cost
// a system call per character.
pending readchar() {
    long offset = rs.offset;
    int lead = 0;
    if (rs.in.encoding != UCS4 && rs.in.encoding != UTF16BE) {
        // A byte below 0x80 is the character itself.
        lead = getc(rs.in.fp);
        if (lead == EOF) return {ZEOF, offset};
        if (lead < 0x80) {
            rs.offset++;
            return {static_cast<zchartype>(lead), offset};
        }
        ungetc(lead, rs.in.fp);
    }
    zchartype c = nextzchar(&rs.in);
    if (c != ZEOF) rs.offset += charbytes(rs.in.encoding, lead, c);
    return {c, offset};
}

// The first character of the look-ahead, read from the input when the
// look-ahead is empty.  Once the input has ended (also inside a character
// or at a broken surrogate pair) it stays ended.
zchartype nibble() {
    if (rs.npending == 0) {
        if (rs.ended) {
            rs.lookahead[0] = {ZEOF, rs.endoffset};
        } else {
            rs.lookahead[0] = readchar();
            if (rs.lookahead[0].c == ZEOF) {
                rs.ended = TRUE;
                rs.endoffset = rs.lookahead[0].offset;
            }
        }
        rs.npending = 1;
    }
    return rs.lookahead[0].c;
}

// The byte offset of the input before the next character.
long curoffset() {
    nibble();
    return rs.lookahead[0].offset;
}

void gobble() {
    nibble();
    for (int i = 1; i < rs.npending; i++) rs.lookahead[i - 1] = rs.lookahead[i];
    rs.npending--;
}

void swallow() {
    rs.token += static_cast<char32_t>(nibble());
    gobble();
}

void spewup(zchartype c, long offset) {
    if (rs.npending == 3) eject("Look-ahead overflow in spewup");
    for (int i = rs.npending; i > 0; i--) rs.lookahead[i] = rs.lookahead[i - 1];
    rs.lookahead[0] = {c, offset};
    rs.npending++;
}

void skipblanks() {
    while (nibble() == ' ') gobble();
}

// Consumes the rest of the line, its U+2028 included.
void eatline() {
    for (zchartype c = nibble(); c != LINESEP && c != ZEOF; c = nibble()) gobble();
    if (nibble() == LINESEP) gobble();
}

// ---------------------------------------------------------------- tokens

Boolean isjoiner(zchartype c) {
    return c == '_' || (c >= zc::SUBCLOSE && c <= zc::SUPCLOSE);
}

Boolean isonechar(zchartype c) {
    switch (c) {
    case LINESEP: case PARASEP: case '(': case ')': case '[': case ']': case '{': case '}':
    case zc::LDATA: case zc::RDATA: case zc::LBIND: case zc::RBIND: case zc::TACTIC:
        return TRUE;
    default:
        return isfinisheddirective(c) || (c >= zc::EXPAND && c <= zc::UNIT);
    }
}

void lexnumber() {
    while (iszdecimal(nibble())) swallow();
    if (nibble() == '.') {
        // A period is part of the number only with a digit after it.
        long offset = curoffset();
        gobble();
        if (iszdecimal(nibble())) {
            rs.token += U'.';
            while (iszdecimal(nibble())) swallow();
        } else {
            spewup('.', offset);
        }
    }
    if (nibble() == 'E') {
        swallow();
        if (nibble() == '+' || nibble() == '-') swallow();
        if (!iszdecimal(nibble())) lexfatal("Lex error in universal's exponent - temporarily fatal");
        while (iszdecimal(nibble())) swallow();
    }
}

// Word parts (runs of letters and digits, or runs of symbols) joined by "_"
// or a script arrow, the joiners belonging to the word.
void lexword() {
    for (;;) {
        zchartype c = nibble();
        if (iszletter(c) || iszdigit(c)) {
            while (iszletter(nibble()) || iszdigit(nibble())) swallow();
        } else if (iszsymbol(c)) {
            while (iszsymbol(nibble())) swallow();
        }
        if (!isjoiner(nibble())) return;
        swallow();
    }
}

// Reads the next token of a section header or a template paragraph into
// rs.token; the empty token at the end of the input.  Nothing is read past
// the paragraph's U+2029.
const std::u32string &lextok() {
    rs.token.clear();
    if (rs.sawparaend) return rs.token;
    for (;;) {
        skipblanks();
        zchartype c = nibble();
        if (c == ZEOF) return rs.token;
        if (c == ZEDBOX) {
            gobble();
            continue;
        }
        if (iszdecimal(c)) {
            lexnumber();
        } else if (iszletter(c)) {
            lexword();
        } else if (iszdigit(c) || c == '!' || c == '\'' || c == '?') {
            swallow();
        } else if (c == '"') {
            swallow();
            for (;;) {
                zchartype d = nibble();
                if (d == ZEOF) break;
                if (d == '\\') {
                    gobble();
                    if (nibble() == ZEOF) break;
                    swallow();
                    continue;
                }
                swallow();
                if (d == '"') break;
            }
        } else if (isonechar(c)) {
            swallow();
            if (c == PARASEP) rs.sawparaend = TRUE;
        } else if (c == SCHEMABOX || c == AXBOX) {
            swallow();
            if (nibble() == GENMARK) swallow();
        } else {
            lexword();
        }
        // A character that begins no word part is a token of its own, so
        // that reading always advances.
        if (rs.token.empty()) swallow();
        return rs.token;
    }
}

Boolean is(const std::u32string &token, const char *text) {
    size_t n = strlen(text);
    if (token.size() != n) return FALSE;
    for (size_t i = 0; i < n; i++)
        if (token[i] != static_cast<unsigned char>(text[i])) return FALSE;
    return TRUE;
}

Boolean iscategory(const std::u32string &token) {
    return is(token, "relation") || is(token, "function") || is(token, "generic");
}

Boolean isplaceholder(const std::u32string &token) { return is(token, "_") || is(token, ",,"); }

// ---------------------------------------------------------------- templates

struct templatestruct {
    Boolean relation;
    std::vector<std::u32string> tokens;
};

// The operators of one template, from its last word to its first (the order
// in which the section's sorted list takes them).
void temp2opers(const templatestruct &t, std::vector<operstruct> &opers) {
    const std::vector<std::u32string> &tk = t.tokens;
    size_t n = tk.size();
    if (n < 2) return;
    std::string p = t.relation ? "P" : "";
    std::vector<operstruct> found;
    size_t rest;   // the placeholder from which the rest is walked
    if (n == 2) {
        if (isplaceholder(tk[0])) found.push_back({tk[1], "POST" + p});
        else found.push_back({tk[0], "PRE" + p});
        rest = n;
    } else if (!isplaceholder(tk[0])) {
        found.push_back({tk[0], "L" + p});
        rest = 1;
    } else if (n == 3) {
        found.push_back({tk[1], "I" + p});
        rest = n;
    } else {
        found.push_back({tk[1], "EL" + p});
        rest = 2;
    }
    for (size_t j = rest + 1; j < n; j++) {
        if (isplaceholder(tk[j])) continue;
        Boolean sequence = is(tk[j - 1], ",,");
        if (j == n - 1) found.push_back({tk[j], (sequence ? "SR" : "ER") + p});
        else if (j == n - 2) found.push_back({tk[j], (sequence ? "SRE" : "ERE") + p});
        else found.push_back({tk[j], sequence ? "SS" : "ES"});
    }
    for (size_t i = found.size(); i > 0; i--) opers.push_back(found[i - 1]);
}

// Reads the templates of a template paragraph, the first starting with the
// keyword already read, and gives their operators; none at all when one
// template is malformed.
std::vector<operstruct> findtemplates(std::u32string keyword) {
    std::vector<templatestruct> kept;
    std::vector<operstruct> opers;
    std::u32string tok = keyword;
    while (iscategory(tok)) {
        templatestruct t;
        t.relation = is(tok, "relation");
        Boolean function = !t.relation;
        Boolean assoc = FALSE;
        tok = lextok();
        if (function) {
            if (!tok.empty() && tok[0] >= '0' && tok[0] <= '9') tok = lextok();
            if (is(tok, "leftassoc") || is(tok, "rightassoc")) {
                assoc = TRUE;
                tok = lextok();
            }
        }
        if (!is(tok, "(")) continue;
        for (;;) {
            tok = lextok();
            if (is(tok, ")")) break;
            // The paragraph ends inside the template.
            if (tok.empty() || rs.sawparaend) return opers;
            t.tokens.push_back(tok);
        }
        for (size_t i = 1; i < t.tokens.size(); i++)
            if (!isplaceholder(t.tokens[i - 1]) && !isplaceholder(t.tokens[i])) return opers;
        if (function && !t.tokens.empty()) {
            Boolean first = isplaceholder(t.tokens.front());
            Boolean last = isplaceholder(t.tokens.back());
            if ((first || last) && (first && last) != assoc) return opers;
        }
        kept.push_back(t);
        skipblanks();
        if (nibble() != LINESEP) break;
        gobble();
        tok = lextok();
    }
    for (const templatestruct &t : kept) temp2opers(t, opers);
    return opers;
}

// ---------------------------------------------------------------- paragraphs

paratype makepara(paraenum kind, long offset, long len) {
    parastruct &p = rs.doc->store.emplace_back();
    p.cons = kind;
    p.offset = offset;
    p.len = len;
    p.lineno = rs.lineno;
    p.quiet = rs.quiet;
    p.reckless = rs.reckless;
    return &p;
}

// The opener of a formal paragraph has been seen; it is consumed, and for a
// zed paragraph the first token tells a section header or a template
// paragraph.  The paragraph is made later, when its end is known.
struct formalstart {
    paraenum kind = n_formalpara;
    std::u32string sym;
    std::vector<std::u32string> parents;
    std::vector<operstruct> opers;
};

formalstart findformal() {
    formalstart f;
    rs.sawparaend = FALSE;
    zchartype opener = nibble();
    gobble();
    if (opener != ZEDBOX) return f;
    skipblanks();
    zchartype c = nibble();
    if (c != 'r' && c != 'f' && c != 'g' && c != 's') return f;
    std::u32string tok = lextok();
    if (iscategory(tok)) {
        f.kind = n_optablepara;
        f.opers = findtemplates(tok);
    } else if (is(tok, "section")) {
        f.kind = n_sectheadpara;
        f.sym = lextok();
        if (is(lextok(), "parents")) {
            for (;;) {
                std::u32string parent = lextok();
                if (parent.empty() || rs.sawparaend) break;
                f.parents.push_back(parent);
                if (!is(lextok(), ",")) break;
            }
        }
    }
    return f;
}

// Reads up to and including the paragraph's U+2029 (which a token may
// already have taken) and a U+2028 right after it; FALSE when the input ends
// first.
Boolean findend() {
    if (!rs.sawparaend) {
        for (;;) {
            zchartype c = nibble();
            if (c == ZEOF) return FALSE;
            gobble();
            if (c == PARASEP) break;
        }
    }
    rs.sawparaend = FALSE;
    return TRUE;
}

// The characters after a file or rootpath directive up to the end of the
// line; the line is consumed.
std::u32string directivetext() {
    gobble();
    std::u32string text;
    for (zchartype c = nibble(); c != LINESEP && c != ZEOF; c = nibble()) {
        text += static_cast<char32_t>(c);
        gobble();
    }
    eatline();
    return text;
}

void modedirective(Boolean &mode, const char *name) {
    gobble();
    skipblanks();
    zchartype c = nibble();
    Boolean asked;
    if (c == '0') {
        asked = FALSE;
    } else if (c == '1') {
        asked = TRUE;
    } else {
        fpreport("warning: %s directive expects 0 or 1\n", name);
        asked = !mode;
    }
    eatline();
    if (asked == mode) fpreport("warning: %s directive doesn't change current mode\n", name);
    else mode = asked;
}

void linedirective() {
    gobble();
    skipblanks();
    long n = 0;
    for (zchartype c = nibble(); c >= '0' && c <= '9'; c = nibble()) {
        long d = static_cast<long>(c - '0');
        n = n > (LONG_MAX - d) / 10 ? LONG_MAX : n * 10 + d;
        gobble();
    }
    eatline();
    rs.lineno = n;
}

// The size of the input file, or the given offset when it cannot be told.
long filesize(long fallback) {
    if (fseek(rs.in.fp, 0, SEEK_END) != 0) return fallback;
    long size = ftell(rs.in.fp);
    return size < fallback ? fallback : size;
}

std::vector<paratype> readparas() {
    std::vector<paratype> paras;
    long informalstart = curoffset();
    auto informal = [&](long upto) {
        if (upto > informalstart) paras.push_back(makepara(n_informalpara, informalstart, upto - informalstart));
    };
    for (;;) {
        zchartype c = nibble();
        long start = curoffset();
        if (c == ZEOF) break;
        switch (c) {
        case ZEDBOX:
        case SCHEMABOX:
        case AXBOX: {
            informal(start);
            formalstart f = findformal();
            if (!findend()) {
                // Kept whole, with all that follows it, as a formal paragraph.
                fpreport("warning: paragraph not closed before the end of the input\n");
                long end = filesize(curoffset());
                paras.push_back(makepara(n_formalpara, start, end - start));
                informalstart = end;
                return paras;
            }
            paratype p = makepara(f.kind, start, curoffset() - start);
            if (f.kind == n_sectheadpara) {
                p->sectheadpara = std::make_unique<sectheadpart>(sectheadpart{f.sym, f.parents, rs.filename});
            } else if (f.kind == n_optablepara) {
                p->optablepara = std::make_unique<optablepart>(optablepart{f.opers});
            }
            paras.push_back(p);
            if (nibble() == LINESEP) gobble();
            informalstart = curoffset();
            break;
        }
        case zc::ABBREV: case zc::INDEXDIR: case zc::JUMP: case zc::KNOB: case zc::TAME:
            informal(start);
            gobble();
            eatline();
            paras.push_back(makepara(n_directivepara, start, curoffset() - start));
            informalstart = curoffset();
            break;
        case zc::FILEDIR:
            informal(start);
            rs.filename = directivetext();
            informalstart = curoffset();
            break;
        case zc::ROOTPATH:
            informal(start);
            rs.doc->rootpath = directivetext();
            informalstart = curoffset();
            break;
        case zc::LINEDIR:
            informal(start);
            linedirective();
            informalstart = curoffset();
            break;
        case zc::QUIET:
            informal(start);
            modedirective(rs.quiet, "quiet");
            informalstart = curoffset();
            break;
        case zc::RECKLESS:
            informal(start);
            modedirective(rs.reckless, "reckless");
            informalstart = curoffset();
            break;
        default:
            gobble();
            break;
        }
    }
    // Bytes after a character that could not be read are copied all the same.
    long end = curoffset();
    long size = filesize(end);
    if (size > end) fpreport("warning: input ends inside a character; the rest is copied unread\n");
    informal(size);
    return paras;
}

// ---------------------------------------------------------------- sections

// Keeps the list in descending order of the words; a word already present
// is not entered again.
void insertinto(std::vector<operstruct> &sorted, const operstruct &op) {
    size_t i = 0;
    while (i < sorted.size() && sorted[i].word > op.word) i++;
    if (i < sorted.size() && sorted[i].word == op.word) {
        if (sorted[i].tok != op.tok) {
            std::vector<zchartype> z(op.word.begin(), op.word.end());
            z.push_back(0);
            char *text = sprintzchars(z.data());
            fpreport("word %s used differently in multiple operators\n", text);
            myfree(text);
        }
        return;
    }
    sorted.insert(sorted.begin() + static_cast<long>(i), op);
}

void sortopers(sectstruct &s) {
    for (paratype p : s.optables)
        for (const operstruct &op : p->optablepara->opers) insertinto(s.opers, op);
}

// A section is its header and every paragraph up to the next header.  The
// paragraphs before the first header make a group of their own without one.
void parastosects(const std::vector<paratype> &paras) {
    sectstruct *current = nullptr;
    for (paratype p : paras) {
        if (p->cons == n_sectheadpara || current == nullptr) {
            rs.doc->sects.push_back(std::make_unique<sectstruct>());
            current = rs.doc->sects.back().get();
        }
        switch (p->cons) {
        case n_sectheadpara:
            current->header = p;
            break;
        case n_optablepara:
            current->optables.push_back(p);
            break;
        case n_informalpara:
        case n_formalpara:
        case n_directivepara:
            current->paras.push_back(p);
            break;
        default:
            eject("Bad paracons in parastosects");
        }
    }
    for (auto &s : rs.doc->sects) sortopers(*s);
}

}  // namespace

std::unique_ptr<document> readsectsfrom(FILE *fp, encodingtype encoding) {
    auto doc = std::make_unique<document>();
    rs = readerstate();
    rs.in = {fp, encoding};
    rs.offset = ftell(fp);
    if (rs.offset < 0) eject("ftell failed in readsects");
    rs.doc = doc.get();
    std::vector<paratype> paras = readparas();
    parastosects(paras);
    rs.doc = nullptr;
    return doc;
}

std::unique_ptr<document> readsects(encodingtype encoding) { return readsectsfrom(stdin, encoding); }

}  // namespace tarno
