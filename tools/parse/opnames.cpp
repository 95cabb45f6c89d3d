// Operator names and template lists.  An operator name is collected as a
// list of its words (literal names) and the operand markers normrandname
// ("_") and seqrandname (",,") in text order; its word is the text of the
// list with " _ " and " ,, " standing for the markers.  A template list
// pairs each word with the marker of the operand before it.
#include <vector>

#include "actions.h"
#include "parseinternal.h"

namespace tarno {

namespace {

// The text a marker stands for in a word, or null for an operator word.
const char32_t *markertext(celltype name) {
    if (name == normrandname) return U" _ ";
    if (name == seqrandname) return U" ,, ";
    return nullptr;
}

void append(std::vector<zchartype> &text, const char32_t *s) {
    for (; *s != 0; s++) text.push_back(static_cast<zchartype>(*s));
}

void append(std::vector<zchartype> &text, celltype word) {
    for (const zchartype *z = wsymtext(word_wsym(word)); *z != 0; z++) text.push_back(*z);
}

celltype intern(std::vector<zchartype> &text) {
    text.push_back(0);
    celltype word = findword(text.data());
    checkbalancedname(mklitname(word, nil));
    return word;
}

}  // namespace

celltype mkopword(listtype names) {
    std::vector<zchartype> text;
    for (celltype l = names; l != nil; l = conslist_tail(l)) {
        celltype name = conslist_head(l);
        if (const char32_t *m = markertext(name)) append(text, m);
        else append(text, litname_word(name));
    }
    return intern(text);
}

celltype mkopname(listtype names) {
    celltype decors = bottom;
    for (celltype l = names; l != nil; l = conslist_tail(l)) {
        celltype name = conslist_head(l);
        if (markertext(name) != nullptr) continue;
        if (decors == bottom) decors = litname_decors(name);
        else if (!equal(decors, litname_decors(name))) {
            reportword("S_OPNAMESAMEDECORS", litname_word(name));
            break;
        }
    }
    return mklitname(mkopword(names), decors == bottom ? nil : decors);
}

celltype mkoprefterm(listtype names) { return mkrefterm(mkopname(names), mknilterms()); }

listtype names2temp(listtype names) {
    std::vector<celltype> pairs;
    for (celltype l = names; l != nil; l = conslist_tail(l)) {
        celltype name = conslist_head(l);
        if (markertext(name) == nullptr) {
            pairs.push_back(mkpair(bottom, litname_word(name)));
            continue;
        }
        celltype marker = mknatbox(name == normrandname ? NORMRAND : SEQRAND);
        celltype word = bottom;
        if (conslist_tail(l) != nil) {
            l = conslist_tail(l);
            word = litname_word(conslist_head(l));
        }
        pairs.push_back(mkpair(marker, word));
    }
    listtype temp = nil;
    for (size_t i = pairs.size(); i-- > 0;) temp = mkconslist(pairs[i], temp);
    return temp;
}

celltype temp2word(listtype temp) {
    std::vector<zchartype> text;
    for (celltype l = temp; l != nil; l = conslist_tail(l)) {
        celltype marker = pair_left(conslist_head(l)), word = pair_right(conslist_head(l));
        if (marker != bottom) append(text, natbox_val(marker) == NORMRAND ? U" _ " : U" ,, ");
        if (word != bottom) append(text, word);
    }
    celltype word = intern(text);
    checkbalancedop(mkfix(FUNCAT, 0, TRUEBOOLE, temp));
    return word;
}

}  // namespace tarno
