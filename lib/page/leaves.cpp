// The leaves of the syntax: names and name lists, string and number
// literals, decorations, generic parameters and jokers.  A leaf that has a
// site of its own contributes one start mark, an empty pair where it shows
// nothing selectable (a list node, a literal whose text stands beside it).
//
// Byte texts that come from a document or a user reach troff input here
// (string literals); in setstyle they go through troffescape, so that no
// such text becomes a troff request or escape.
#include <cstring>
#include <vector>

#include "eject.h"
#include "page.h"
#include "shapelists.h"
#include "univ.h"
#include "zlib.h"

namespace tarno {

namespace {


celltype txt(const char *text) { return text2shape(text); }

const zchartype *wordtext(celltype word) { return wsymtext(word_wsym(word)); }

celltype nameword(celltype name, const char *caller) {
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) badcons(name, caller);
    return word;
}

// "," and a half-em space: the separator of names, generics and jokers.
celltype comma() { return texts2shape(",%c", HALFEM); }

// The subscript of one natural decoration, braced under LaTeX mark-up when
// it has more than one digit.
celltype ppsubdecor(celltype decor) {
    // Under LaTeX mark-up a decoration of 10 or more is braced: 12 gives a block of "{", "12",
    // "}", while 7 gives its digits alone. Without that mark-up no braces are ever added.
    if (kindof(decor) != con::natdecor) badcons(decor, "ppsubdecor");
    nattype n = natdecor_nat(decor);
    celltype digits = ppnat(n);
    if (n < 10 || !latexmarkup()) return digits;
    return mkblockshape(mkconslist(texttoshape("{"), mkconslist(digits, mkconslist(texttoshape("}"), nil))));
}

// Each decoration of the run opens its own SUBSCRIPT, and all the SUBSCRIPTEND marks follow the
// last one, so the subscripts nest. A run d1 d2 d3 gives S d1 S d2 S d3 E E E. An empty run pushes
// nothing.
void pushsubdecors(std::vector<celltype> &v, const std::vector<celltype> &run) {
    for (celltype d : run) {
        v.push_back(zchar2shape(SUBSCRIPT));
        v.push_back(ppsubdecor(d));
    }
    for (size_t i = 0; i < run.size(); i++) v.push_back(zchar2shape(SUBSCRIPTEND));
}

// Here a natural decoration is plain text. Without LaTeX mark-up 3 gives "^3". With it, 3 gives
// "_3" and 12 gives "_{12}".
celltype ppdecor(celltype decor) {
    switch (caseof<consof::decor>(decor, "ppdecors")) {
    case consof::decor::indecor: return txt("?");
    case consof::decor::outdecor: return txt("!");
    case consof::decor::nextdecor: return txt("'");
    case consof::decor::natdecor: {
        char text[24];
        nattype n = natdecor_nat(decor);
        if (!latexmarkup()) snprintf(text, sizeof text, "^%u", n);
        else if (n < 10) snprintf(text, sizeof text, "_%u", n);
        else snprintf(text, sizeof text, "_{%u}", n);
        return texttoshape(text);
    }
    }
    badcons(decor, "ppdecors");
}

// [start mark, end mark, text]: one site whose text is not an item.
listtype literalitem(celltype text) { return listof({startmark(), zchar2shape(ENDMARK), text}); }

// The keyword that heads a group of jokers of one kind in ppjoks.
const char *jokkeyword(celltype jok) {
    switch (caseof<consof::jok>(jok, "ppjokkey")) {
    case consof::jok::termjok: return "expr";
    case consof::jok::predjok: return "pred";
    case consof::jok::decjok: return "decl";
    case consof::jok::defjok: return "goal";
    case consof::jok::termsjok: return "exprs";
    case consof::jok::declsjok: return "decls";
    case consof::jok::schjok: return "stxt";
    case consof::jok::namejok: return "name";
    case consof::jok::namesjok: return "names";
    case consof::jok::renmsjok: return "renms";
    case consof::jok::strjok: return "str";
    case consof::jok::typejok: return "type";
    case consof::jok::decnjok: return "decn";
    case consof::jok::numbjok: return "numb";
    }
    badcons(jok, "ppjokkey");
}

}  // namespace

// ---------------------------------------------------------------- troff-safe texts

std::string troffescape(const char *bytes, size_t n) {
    // A backslash becomes "\e", so troff prints it instead of starting an escape. A dot or quote
    // gets the zero-width "\&" before it, so it can never begin a request at the start of a line.
    // For example, "a.b\c" gives "a\&.b\ec".
    std::string out;
    out.reserve(n + n / 8);
    for (size_t i = 0; i < n; i++) {
        char c = bytes[i];
        if (c == '\\') out += "\\e";
        else if (c == '.' || c == '\'') (out += "\\&") += c;
        else out += c;
    }
    return out;
}

// ---------------------------------------------------------------- string literals

std::string denotation(unsigned char ch) {
    // Printable ASCII from 32 to 126 stands as itself, and the named controls, quote and backslash
    // get their two-character escapes. Any other byte gets three octal digits, so 200 gives
    // "\310"; the buffer holds the backslash, three digits and the terminator.
    switch (ch) {
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\b': return "\\b";
    case '\r': return "\\r";
    case '\f': return "\\f";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: break;
    }
    if (ch >= 32 && ch <= 126) return std::string(1, static_cast<char>(ch));
    char octal[5];
    snprintf(octal, sizeof octal, "\\%03o", ch);
    return octal;
}

std::string strliteral(const char *bytes, size_t n, Boolean troffsafe) {
    // troff reads "\"" as the start of a comment, which would drop the rest
    // of the line with its marks: the troff form writes "\(dq" and escapes
    // the backslashes of the denotations, and what is measured is what is
    // written.
    const char *quote = troffsafe ? "\\(dq" : "\"";
    std::string out = quote;
    for (size_t i = 0; i < n; i++) {
        // In the troff form a double quote becomes an escaped backslash followed by the quote
        // glyph. Every other byte is its denotation run through troffescape, so a newline "\n"
        // becomes "\en".
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!troffsafe) {
            out += denotation(c);
        } else if (c == '"') {
            out += "\\e\\(dq";
        } else {
            std::string d = denotation(c);
            out += troffescape(d.data(), d.size());
        }
    }
    return out += quote;
}

void putstr(troffconnection *troff, const char *bytes, size_t n) {
    // Only setstyle writes to troff input, so only it takes the troff-safe form.
    std::string text = strliteral(bytes, n, outputstyle == con::setstyle);
    writeb(text.c_str(), troff->outlp);
}

// Always the plain form, as for a string no troff reads. The copy is the caller's to free.
char *sputstr(const char *bytes, size_t n) { return mystrdup(strliteral(bytes, n, FALSE).c_str()); }

// ---------------------------------------------------------------- names

celltype ppnameword(celltype name) { return zchars2shape(wordtext(nameword(name, "ppnameword"))); }

celltype ppname(celltype name) {
    switch (caseof<consof::name>(name, "ppname")) {
    case consof::name::litname:
    case consof::name::refname: {
        celltype word, decors;
        namespelling(name, &word, &decors);
        // The word's shape, followed by its decorations in one block when it has any.
        celltype shape = zchars2shape(wordtext(word));
        if (decors == nil) return shape;
        return mkblockshape(mkconslist(shape, ppdecors(decors)));
    }
    case consof::name::jokname: return ppnameword(jokname_name(name));
    case consof::name::wildname: return txt("_name");
    case consof::name::asname: eject("Unexpected asname in ppname");
    }
    badcons(name, "ppname");
}

listtype ppnames(celltype names) {
    std::vector<celltype> v;
    // The walk is iterative. Each node first pushes an empty item. A cons node adds its name,
    // selectable at its site, plus a comma and break only when another name follows. An asnames
    // node pushes its joker and goes on with its inner names. A nil, joker or wild node ends the
    // walk.
    for (celltype l = names;;) {
        tracez("Ns");
        pushshapes(v, emptyitem());
        switch (kindof(l)) {
        case con::consnames: {
            celltype fore = consnames_fore(l);
            tracez("N");
            v.push_back(ppselectshape(ppname(fore), name_site(fore)));
            l = consnames_rear(l);
            if (kindof(l) != con::nilnames) {
                v.push_back(comma());
                v.push_back(SH_BREAK0);
            }
            continue;
        }
        case con::nilnames: break;
        // The flag says whether the joker stands for exactly one name.
        case con::joknames: pushparened(v, ppname(joknames_name(l)), joknames_one(l) == TRUEBOOLE); break;
        case con::asnames:
            pushasjoker(v, joknames_name(asnames_jok(l)));
            l = asnames_names(l);
            continue;
        case con::wildnames: v.push_back(txt("_names")); break;
        default: badcons(l, "ppnames");
        }
        return listof(v);
    }
}

// ---------------------------------------------------------------- literals

listtype ppstr(celltype str) {
    switch (kindof(str)) {
    case con::wsymstr: {
        // The characters cut to their low eight bits are the literal's bytes.
        std::string bytes;
        // Characters above 0xFF lose their high bits here, so each character yields one byte.
        for (const zchartype *c = wsymtext(wsymstr_wsym(str)); *c != 0; c++) bytes += static_cast<char>(*c & 0xFF);
        // The shape measures the same strliteral text that putstr writes for the same style.
        return literalitem(texttoshape(strliteral(bytes.data(), bytes.size(), outputstyle == con::setstyle).c_str()));
    }
    case con::jokstr: return literalitem(ppname(jokstr_name(str)));
    case con::wildstr: return literalitem(txt("_str"));
    default: badcons(str, "ppstr");
    }
}

listtype ppnumb(celltype numb) {
    switch (kindof(numb)) {
    case con::univnumb: return literalitem(texttoshape(symtext(univtostr(univnumb_univ(numb)))));
    case con::joknumb: return literalitem(ppname(joknumb_name(numb)));
    case con::wildnumb: return literalitem(txt("_numb"));
    default: badcons(numb, "ppnumb");
    }
}

// ---------------------------------------------------------------- decorations

listtype ppdecors(celltype decors) {
    std::vector<celltype> v, run;
    // Only setstyle gathers runs of natural decorations into nested subscripts. Other styles
    // render each decoration as text through ppdecor.
    bool subscripts = outputstyle == con::setstyle;
    for (celltype l = decors; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        if (subscripts && kindof(d) == con::natdecor) {
            run.push_back(d);
            continue;
        }
        // A decoration that is not natural first flushes the pending run, keeping the order. In
        // setstyle, decorations 1, 2, ' give S 1 S 2 E E, then "'".
        pushsubdecors(v, run);
        run.clear();
        v.push_back(ppdecor(d));
    }
    pushsubdecors(v, run);
    return listof(v);
}

listtype ppsubdecors(celltype decors) {
    std::vector<celltype> v, run;
    for (celltype l = decors; l != nil; l = conslist_tail(l)) run.push_back(conslist_head(l));
    pushsubdecors(v, run);
    return listof(v);
}

celltype ppdecorsinst(celltype decors) {
    // The decorations are rendered into a string in the current style and then measured as a
    // single text shape. The string is freed once the shape is made.
    char *text = sputdecors(decors, outputstyle);
    celltype shape = texttoshape(text);
    myfree(text);
    return shape;
}

listtype ppgendecors(celltype dec) {
    // An empty mark pair, then the declared name.
    return mkconslist(startmark(), mkconslist(zchar2shape(ENDMARK), mkconslist(ppname(decname(dec)), nil)));
}

// ---------------------------------------------------------------- generics and jokers

celltype ppgen(celltype gen) {
    celltype word = ppnameword(decname(gen));
    // In indexing mode (set by sputdecname) the word comes without selection shapes.
    if (indexing) return word;
    tracez("G");
    // The word is selectable at the declaration's site, followed by an empty selection at the
    // name's own site, giving two sites for one generic.
    return mkblockshape(mkconslist(ppselectshape(word, decsite(gen)),
                                   mkconslist(ppselectlist(nil, name_site(decname(gen))), nil)));
}

celltype ppgens(listtype gens, listtype gtcs, Boolean breakable) {
    // A breakable list allows a line break after each comma.
    listtype sep = breakable ? mkconslist(comma(), mkconslist(SH_BREAK0, nil)) : mkconslist(comma(), nil);
    listtype close = mkconslist(txt("]"), nil);
    listtype tail = close;
    // When gtcs is not nil, a half-em, dagger and third-em follow the generics, then the gtcs list
    // with the closing bracket.
    if (gtcs != nil)
        tail = mkconslist(texts2shape("%c%c%c", HALFEM, DAGGER, THIRDEM),
                          mkconslist(pplist(gtcs, close, sep, ppgen, nil), nil));
    return pplist(gens, tail, sep, ppgen, mkconslist(txt("["), nil));
}

celltype ppjokkey(celltype jok) { return texts2shape("%s%c", str2zchars(jokkeyword(jok)), HALFEM); }

celltype ppjoks(listtype joks) {
    std::vector<celltype> v;
    // Jokers are grouped by runs of one kind, and 0 stands for no group yet. A change of kind
    // writes ";", a half-em and a break, then the new keyword; the same kind writes a comma. For
    // example, term a, term b, pred p gives "expr a, b; pred p".
    unsigned kind = 0;
    for (listtype l = joks; l != nil; l = conslist_tail(l)) {
        celltype jok = conslist_head(l);
        if (kindof(jok) != kind) {
            if (kind != 0) {
                v.push_back(texts2shape(";%c", HALFEM));
                v.push_back(SH_BREAK0);
            }
            v.push_back(ppjokkey(jok));
            kind = kindof(jok);
        } else {
            v.push_back(comma());
        }
        v.push_back(ppgen(jok_dec(jok)));
    }
    return blockof(v);
}

}  // namespace tarno
