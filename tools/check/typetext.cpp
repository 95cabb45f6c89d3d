// Types in a plain fixed form, one line of UTF-8 each, and the dump of
// every section's global declarations with their normalised types: what
// golden tests compare, independent of typesetting.  An unbound variable
// is written "?", so that the text does not depend on variable numbers,
// and so is the type of a declaration that was never checked.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "check.h"
#include "zlib.h"

namespace tarno {

namespace {

void utf8(std::string &out, zchartype c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

void wordtext(std::string &out, celltype word) {
    for (const zchartype *z = wsymtext(word_wsym(word)); *z != 0; z++) utf8(out, *z);
}

void decorstext(std::string &out, listtype decors) {
    for (; decors != nil && decors != bottom; decors = conslist_tail(decors)) {
        celltype d = conslist_head(decors);
        switch (kindof(d)) {
        case con::indecor: out += '?'; break;
        case con::outdecor: out += '!'; break;
        case con::nextdecor: out += "\u2032"; break;
        case con::natdecor:
            for (char c : std::to_string(natdecor_nat(d))) utf8(out, 0x2080 + (c - '0'));
            break;
        default: badcons(d, "decorstext");
        }
    }
}

void nametext(std::string &out, celltype name) {
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) {
        out += '_';
        return;
    }
    wordtext(out, word);
    decorstext(out, decors);
}

// A given type of no declaration (numbers checked without the prelude) is
// written "?" too.
void decnametext(std::string &out, celltype dec) {
    if (dec == bottom) out += '?';
    else nametext(out, decname(dec));
}

void typeinto(std::string &out, celltype t, bool inner);

void sigtext(std::string &out, celltype s) {
    s = s == bottom ? s : prunesig(s);
    switch (s == bottom ? 0 : kindof(s)) {
    case con::varsig: out += '?'; return;
    case con::gensig: decnametext(out, gensig_dec(s)); return;
    case con::schemasig: {
        out += '[';
        bool first = true;
        for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) {
            celltype dec = conslist_head(l);
            if (!first) out += "; ";
            first = false;
            if (kindof(doordecval(dec)) == con::incldec) {
                out += "...";
                continue;
            }
            decnametext(out, dec);
            out += " : ";
            typeinto(out, decstype(dec), false);
        }
        out += ']';
        return;
    }
    case con::mergesig:
        sigtext(out, mergesig_sig1(s));
        out += " \u2227 ";
        sigtext(out, mergesig_sig2(s));
        return;
    case con::oversig:
        sigtext(out, oversig_sig1(s));
        out += " \ue01e ";
        sigtext(out, oversig_sig2(s));
        return;
    default: badcons(s, "sigtext");
    }
}

// inner: the type is a part of a product or of a power set, so a product
// or a power set is bracketed.
void typeinto(std::string &out, celltype t, bool inner) {
    t = t == bottom ? t : prune(t);
    switch (t == bottom ? 0 : kindof(t)) {
    case 0: out += '?'; return;   // a declaration not checked
    case con::giventype: decnametext(out, giventype_dec(t)); return;
    case con::gentype: decnametext(out, gentype_dec(t)); return;
    case con::vartype: out += '?'; return;
    case con::pstype:
        if (inner) out += '(';
        out += "\u2119 ";
        typeinto(out, pstype_type(t), true);
        if (inner) out += ')';
        return;
    case con::prodtype: {
        if (inner) out += '(';
        bool first = true;
        for (listtype l = prodtype_types(t); l != nil; l = conslist_tail(l)) {
            if (!first) out += " \u00d7 ";
            first = false;
            typeinto(out, conslist_head(l), true);
        }
        if (inner) out += ')';
        return;
    }
    case con::schematype: sigtext(out, schematype_sig(t)); return;
    case con::abbrtype: {
        decnametext(out, abbrtype_dec(t));
        listtype env = abbrtype_env(t);
        if (env == nil) return;
        out += '[';
        for (listtype l = env; l != nil; l = conslist_tail(l)) {
            if (l != env) out += ", ";
            typeinto(out, pair_right(conslist_head(l)), false);
        }
        out += ']';
        return;
    }
    default: badcons(t, "typetext");
    }
}

}  // namespace

std::string plainname(celltype name) {
    std::string out;
    nametext(out, name);
    return out;
}

std::string typetext(celltype type) {
    std::string out;
    typeinto(out, type, false);
    return out;
}

std::string declarationtext(celltype dec) {
    std::string out;
    decnametext(out, dec);
    {
        listtype gens = decallgens(dec);
        if (gens != nil && gens != bottom) {
            out += '[';
            for (listtype l = gens; l != nil; l = conslist_tail(l)) {
                if (l != gens) out += ", ";
                decnametext(out, conslist_head(l));
            }
            out += ']';
        }
    }
    out += " : ";
    typeinto(out, decstype(dec), false);
    return out;
}

void dumpglobaltypes(FILE *fp) {
    for (celltype doc : elements(reverse(documents))) {
        std::string section;
        if (doc_word(doc) != bottom) wordtext(section, doc_word(doc));
        // The section's own declarations in the order of their paragraphs
        // in the section, those of one paragraph in the order written.
        std::unordered_map<celltype, size_t> rank;
        for (celltype def : elements(doc_defs(doc))) rank.emplace(doorval(def), rank.size());
        std::vector<std::pair<size_t, celltype>> own;
        for (celltype dec : elements(doc_decs(doc))) {
            if (decdoc(dec) != doc) continue;
            celltype def = decdef(dec);
            auto r = def == bottom ? rank.end() : rank.find(doorval(def));
            own.push_back({r == rank.end() ? rank.size() : r->second, dec});
        }
        std::stable_sort(own.begin(), own.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto [line, dec] : own) fprintf(fp, "%s: %s\n", section.c_str(), declarationtext(dec).c_str());
    }
}

}  // namespace tarno
