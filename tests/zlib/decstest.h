// Small makers for the tests of declarations, signatures and types: named
// declarations of a given type with decorations, inclusions of a schema with
// given components, lists as vectors, and a declaration spelt as text (its
// name with ', ?, ! and subscripts, an inclusion as "[S]").
#pragma once

#include <string>
#include <vector>

#include "zbuild.h"
#include "zdump.h"
#include "zlibtest.h"

namespace decstest {

using namespace tarno;
using zsupport::builder;
using zsupport::list;
using zsupport::prod2;

inline std::vector<celltype> items(celltype l) {
    std::vector<celltype> v;
    for (; l != nil; l = conslist_tail(l)) v.push_back(conslist_head(l));
    return v;
}

// The given type of a new given set named word.
inline celltype givenset(const char32_t *word) { return mkgiventype(mkgendec(builder::name(word))); }

// Decorations spelt as text: ' ? ! and digits for subscripts.
inline celltype decors(const std::string &marks) {
    std::vector<celltype> ds;
    for (char c : marks) {
        if (c == '\'') ds.push_back(mknextdecor());
        else if (c == '?') ds.push_back(mkindecor());
        else if (c == '!') ds.push_back(mkoutdecor());
        else ds.push_back(mknatdecor(static_cast<nattype>(c - '0')));
    }
    return list(ds);
}

// A vardec of the word with the decorations, of the type (the type of the
// declared name, so that its tyte's type is it).
inline celltype named(const char32_t *word, const std::string &marks, celltype type) {
    celltype tyte = mktyte(bottom);
    settytetype(tyte, type);
    return mkvardec(mklitname(builder::word(word), decors(marks)), FALSEBOOLE, tyte);
}

// ℙ of the schema type of a schema signature of the components.
inline celltype schemapower(const std::vector<celltype> &components) {
    return mkpstype(mkschematype(mkschemasig(list(components))));
}

// An inclusion of the schema named word whose components are given: its
// term a reference typed ℙ[components], its tyte's type the same.
inline celltype inclusion(const char32_t *word, const std::vector<celltype> &components) {
    celltype type = schemapower(components);
    celltype ref = mkrefterm(mklitname(builder::word(word), nil), mknilterms());
    settermtype(ref, type);
    celltype tyte = mktyte(ref);
    settytetype(tyte, type);
    return mkincldec(tyte);
}

// The signature of ℙ of a schema type.
inline celltype powersig(celltype type) { return schematype_sig(pstype_type(type)); }

inline std::string spellname(celltype name) {
    celltype word, ds;
    namespelling(name, &word, &ds);
    std::string s = zsupport::spelling(word);
    for (celltype d : items(ds)) {
        switch (kindof(d)) {
        case con::indecor: s += "?"; break;
        case con::outdecor: s += "!"; break;
        case con::nextdecor: s += "'"; break;
        default: s += std::to_string(natdecor_nat(d));
        }
    }
    return s;
}

inline std::string spell(celltype dec) {
    if (kindof(doorval(dec)) == con::incldec) {
        celltype term = tyte_term(incldec_tyte(dec));
        std::string marks;
        while (kindof(term) == con::decorterm) {
            marks = (kindof(decorterm_decor(term)) == con::nextdecor ? "'" : "?") + marks;
            term = decorterm_term(term);
        }
        return "[" + spellname(refterm_name(term)) + marks + "]";
    }
    return spellname(decname(dec));
}

inline std::vector<std::string> spelt(celltype l) {
    std::vector<std::string> v;
    for (celltype d : items(l)) v.push_back(spell(d));
    return v;
}

using strings = std::vector<std::string>;
using cells = std::vector<celltype>;

}  // namespace decstest
