// The report and interaction paragraphs: scope, type and syntax errors, the
// end of checking, and the browser's links, jumps and error marks.  A report
// opens with a heading of the document's name and the place, then the
// message, the name concerned and the explanation, each continuation line
// behind the operand indent.  Messages come from message files with user
// names in them: in the troff style each is escaped as it is written, into a
// string that grows as it needs, and the paragraph's own text never changes,
// so that a report shown twice, or shown plain after troff, reads the same.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

Boolean showexpressions = FALSE;

namespace {

constexpr zchartype PLAINOPEN = 0xE039, PLAINCLOSE = 0xE03A, OPINDENT = 0xE028, JUMPSTART = 0xE046,
                    LINKSTART = 0xE047, ERRORPARA = 0xE04E, SYNTAXOPEN = 0xE04A, SYNTAXCLOSE = 0xE04B,
                    ERRORPOINT = 0xE020, LINESEP = 0x2028;

bool set() { return outputstyle == con::setstyle; }

void push(std::vector<celltype> &v, zchartype c) { v.push_back(zchar2shape(c)); }
void nl(std::vector<celltype> &v) { v.push_back(SH_NEWLINE); }
// A new line behind the operand indent.
void indented(std::vector<celltype> &v) {
    nl(v);
    push(v, OPINDENT);
}

void opening(std::vector<celltype> &v) {
    if (!set()) return;
    push(v, PLAINOPEN);
    nl(v);
    v.push_back(startmark());
}

void closing(std::vector<celltype> &v) {
    if (set()) {
        push(v, ENDMARK);
        nl(v);
        push(v, PLAINCLOSE);
    }
    nl(v);
}

const char *text(symtype s) { return s == bottom ? "" : symtext(s); }

// The message as written in the current style: escaped for troff in the
// troff style.
celltype message(symtype what) {
    if (!set()) return texttoshape(text(what));
    std::string escaped;
    hidecontrol(escaped, text(what));
    return texttoshape(escaped.c_str());
}

// "name", then the place.  A report raised before the document's section
// header has no document name: the place stands alone.
void heading(std::vector<celltype> &v, celltype word) {
    if (word == bottom) return;
    std::basic_string<zchartype> h{'"'};
    h += wsymtext(word_wsym(word));
    h += {'"', ',', HALFEM};
    v.push_back(zchars2shape(h.c_str()));
}

void who(std::vector<celltype> &v, celltype name) {
    if (name == bottom) return;
    v.push_back(texts2shape(":%c", HALFEM));
    v.push_back(SH_IBREAK06);
    v.push_back(ppname(name));
}

void ppreportdef(std::vector<celltype> &v, celltype def) {
    opening(v);
    heading(v, reportdef_word(def));
    v.push_back(texttoshape(text(reportdef_where(def))));
    indented(v);
    v.push_back(message(reportdef_what(def)));
    who(v, reportdef_who(def));
    if (reportdef_why(def) != bottom) {
        indented(v);
        v.push_back(texttoshape(symtext(reportdef_why(def))));
    }
    closing(v);
}

void pptcdef(std::vector<celltype> &v, celltype def) {
    opening(v);
    heading(v, tcdef_word(def));
    v.push_back(texttoshape(text(tcdef_where(def))));
    indented(v);
    v.push_back(message(tcdef_what(def)));
    who(v, tcdef_who(def));
    indented(v);
    v.push_back(mkblockshape(mkconslist(texttoshape(text(tcdef_wanted(def))), nil)));
    indented(v);
    v.push_back(pptype(tcdef_expect(def)));
    if (tcdef_infer(def) != bottom) {
        indented(v);
        v.push_back(mkblockshape(mkconslist(texttoshape(text(tcdef_got(def))), nil)));
        indented(v);
        v.push_back(pptype(tcdef_infer(def)));
    }
    if (showexpressions || tcdef_quiet(def) == TRUEBOOLE) {
        indented(v);
        v.push_back(mkblockshape(mkconslist(texttoshape("In expression:"), nil)));
        indented(v);
        v.push_back(ppzed(tcdef_zed(def)));
    }
    closing(v);
}

void ppyydef(std::vector<celltype> &v, celltype def) {
    wsymtype t = yydef_text(def);
    std::basic_string<zchartype> shown = fixedwidtherr(t == bottom ? nullptr : wsymtext(t), yydef_point(def));
    if (set()) {
        push(v, PLAINOPEN);
        nl(v);
    }
    v.push_back(texts2shape("%c%c", STARTMARK, SYNTAXOPEN));
    v.push_back(zchars2shape(shown.c_str()));
    if (set()) push(v, SYNTAXCLOSE);
    nl(v);
    v.push_back(texttoshape(text(yydef_where(def))));
    v.push_back(SH_BREAK1);
    v.push_back(message(yydef_what(def)));
    if (yydef_why(def) != bottom) {
        indented(v);
        v.push_back(texttoshape(symtext(yydef_why(def))));
    }
    closing(v);
}

void ppenddef(std::vector<celltype> &v, celltype def) {
    opening(v);
    v.push_back(texttoshape(enddef_flawed(def) == TRUEBOOLE ? "Checking completed: some errors yet to eradicate."
                                                            : "Checking completed: no errors reported."));
    closing(v);
}

void pplinkdef(std::vector<celltype> &v, celltype def) {
    tracez("K");
    push(v, LINKSTART);
    v.push_back(startmark());
    listtype names = nameshapes(decname(linkdef_dec(def)));
    if (names != nil) v.push_back(conslist_head(names));
    push(v, pptroff != nullptr && pptroff->marks == SCREEN ? ERRORMARK : ENDMARK);
}

void ppjumpdef(std::vector<celltype> &v, celltype def) {
    push(v, JUMPSTART);
    std::vector<celltype> term;
    pushshapes(term, blockshape_shapes(ppterm(jumpdef_term(def))));
    if (!term.empty()) term.back() = zchar2shape(ERRORMARK);
    v.push_back(blockof(term));
    nl(v);
}

}  // namespace

void ppreport(std::vector<celltype> &v, celltype def) {
    switch (kindof(doordefval(def))) {
    case con::reportdef: ppreportdef(v, def); break;
    case con::tcdef: pptcdef(v, def); break;
    case con::yydef: ppyydef(v, def); break;
    case con::enddef: ppenddef(v, def); break;
    case con::linkdef: pplinkdef(v, def); break;
    case con::jumpdef: ppjumpdef(v, def); break;
    case con::errordef:
        tracez("Y");
        push(v, ERRORPARA);
        nl(v);
        break;
    default: badcons(def, "ppdef");
    }
}

// A dot or quote after a newline is escaped too: that newline starts a new
// line of troff's input, where an unescaped dot would be a request.
void hidecontrol(std::string &dest, const char *src) {
    for (const char *p = src; *p != '\0'; p++) {
        if (*p == '\\') {
            dest += "\\e";
        } else if (*p == '\'' || *p == '.') {
            dest += "\\&";
            dest += *p;
        } else {
            dest += *p;
        }
    }
}

std::basic_string<zchartype> fixedwidtherr(const zchartype *text, nattype point) {
    std::basic_string<zchartype> out;
    size_t n = text == nullptr ? 0 : zstrlen(text);
    if (n == 0) return {' '};
    for (size_t i = 0; i < n; i++) {
        if (i == point) out += ERRORPOINT;
        out += text[i];
    }
    if (out.back() == LINESEP) out.pop_back();
    // The point's character makes the text one longer: keep it within what
    // a heap string holds, which the parser's text already fills at most.
    constexpr size_t most = MAXSYMBODY / sizeof(zchartype) - 1;
    if (out.size() > most) out.resize(most);
    return out;
}

}  // namespace tarno
