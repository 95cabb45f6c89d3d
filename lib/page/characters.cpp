// The tables of the characters the builders write, as lists: the named
// characters of pagechars.h, the selection marks, and the blank that is
// the spacing unit of the plain style typeset through troff; and those
// written in the troff style only.
#include "page.h"
#include "pagechars.h"

namespace tarno {

const std::vector<zchartype> &pagecharacters() {
#define TARNO_PAGE_CHAR(name, code) pagechars::name,
    static const std::vector<zchartype> table = {PAGE_CHARACTERS(TARNO_PAGE_CHAR) STARTMARK, ENDMARK, ERRORMARK,
                                                 FIRSTSTEPMARK, STEPMARK, 0x20};
#undef TARNO_PAGE_CHAR
    return table;
}

const std::vector<zchartype> &troffcharacters() {
#define TARNO_PAGE_CHAR(name, code) pagechars::name,
    static const std::vector<zchartype> table = {TROFF_CHARACTERS(TARNO_PAGE_CHAR)};
#undef TARNO_PAGE_CHAR
    return table;
}

}  // namespace tarno
