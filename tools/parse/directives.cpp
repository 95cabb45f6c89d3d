// The one-line directives: the paragraphs of well-formed lines (file names,
// operator classes, the reckless and quiet modes), and the recovery from a
// malformed line, which skips what is left of it so that the next paragraph
// is read whole.
#include <cstring>

#include "actions.h"
#include "parseinternal.h"

namespace tarno {

void direrror(const char *key, int lookahead) {
    report(key);
    if (lookahead != static_cast<int>(tok::DIREND) && lookahead != static_cast<int>(tok::ENDINPUT)) skiptonl();
}

namespace {

celltype pathsym(celltype string) { return mksym(zchars2rawstr(wsymtext(string))); }

}  // namespace

celltype filedirective(celltype string, celltype box) {
    if (box == bottom) return bottom;
    return mkfiledef(pathsym(string), natbox_val(box));
}

celltype rootdirective(celltype string) { return mkrootdef(pathsym(string)); }

namespace {

// The operator classes a directive may name, in the order they are tried.
struct operclass {
    const char *text;
    nattype token;
};
constexpr operclass operclasses[] = {
    {"PRE", tok::PRE},   {"PREP", tok::PREP}, {"POST", tok::POST}, {"POSTP", tok::POSTP}, {"I", tok::I},
    {"IP", tok::IP},     {"L", tok::L},       {"LP", tok::LP},     {"EL", tok::EL},       {"ELP", tok::ELP},
    {"ER", tok::ER},     {"ERP", tok::ERP},   {"SR", tok::SR},     {"SRP", tok::SRP},     {"ERE", tok::ERE},
    {"EREP", tok::EREP}, {"SRE", tok::SRE},   {"SREP", tok::SREP}, {"ES", tok::ES},       {"SS", tok::SS},
};

// Whether the word's text is the ASCII text, character for character.
bool spells(celltype word, const char *text) {
    const zchartype *z = wsymtext(word_wsym(word));
    for (; *text != 0; z++, text++)
        if (*z != static_cast<zchartype>(static_cast<unsigned char>(*text))) return false;
    return *z == 0;
}

}  // namespace

celltype operdirective(celltype word, celltype classname) {
    if (litname_decors(classname) == nil)
        for (const operclass &c : operclasses)
            if (spells(litname_word(classname), c.text)) return mkoperdef(mktoken(litname_word(word), c.token));
    report("S_OPERBADTOK");
    return bottom;
}

celltype reckdirective(celltype box) {
    if (box != bottom && natbox_val(box) <= 1) return mkreckdef(natbox_val(box) == 1 ? TRUEBOOLE : FALSEBOOLE);
    report("S_RECK01");
    return bottom;
}

void quietdirective(celltype box) {
    if (box != bottom && natbox_val(box) <= 1) lexer->quiet = natbox_val(box) == 1 ? TRUE : FALSE;
    else report("S_QUIET01");
}

}  // namespace tarno
