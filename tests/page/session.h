// Whole documents through the checker and the typesetting in one process,
// as zpage runs them but with the installation's character maps: a
// document's Unicode Z text (gathered by zgather from an example, or
// written out), checked in a child, and the paragraphs of its sections
// after the check.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "registry.h"
#include "user.h"
#include "child.h"
#include "files.h"
#include "page.h"
#include "parse.h"
#include "types.h"
#include "ucs.h"
#include "zlib.h"

namespace pagesession {

using namespace tarno;

// The preprocessor's text of a bundled example (with the toolkit's sections
// it builds on) in the mark-up.
inline std::string gathered(const std::string &example, const std::string &markupname) {
    std::string dir = testsupport::scratchdir();
    std::string suffix = markupname == "latex" ? ".tex" : ".z";
    testsupport::writefile(dir + "/" + example + suffix,
                           testsupport::readfile(testsupport::sourcedir() + "/examples/" + example + suffix));
    testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/zgather", example}, "",
                                                     {"TARNOPATH=" + dir, "MARKUP=" + markupname});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    return o.out;
}

// What the check delivered besides informal text and the end: the
// reports in the plain style (taken as delivered: a collection may come
// before the next).
struct checked {
    std::vector<std::string> reports;
    bool flawed = false;
};

// A paragraph in the plain style.
inline std::string plaintext(celltype def) {
    troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
    putdef(&c, def, con::asciistyle);
    std::string text = c.outlp->u.s.str;
    endwritetostr(c.outlp);
    return text;
}

// The failed assertions of the running test so far.
inline int failures() {
    const ::testing::TestResult *r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); i++) n += r->GetTestPartResult(i).failed() ? 1 : 0;
    return n;
}

// In a child: checks text as the document name with the installation's
// maps loaded for the mark-up, then runs fn.  The child's standard output
// and error come back.
inline testsupport::Outcome inchecked(const std::string &text, const std::string &name,
                                      const std::string &markupname,
                                      const std::function<void(const checked &)> &fn) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/" + name + ".z", "");
    // The child inherits the failures the parent has seen so far: it fails
    // only by its own.
    int failedbefore = failures();
    return testsupport::inchild(
        [&] {
            setenv("TARNOPATH", dir.c_str(), 1);
            markup = strdup(markupname.c_str());
            // The registry holds the typesetting's roots too.
            globalroots(INIT);
            installpagehooks();
            troffmapping = cachemap("orv/lib/uniroff", " ", "\n", unknowntroff);
            if (latexmarkup()) larararorupmapping = cachemap("orv/lib/ucs2larararorup", " ", "\n", unknownmarkup);
            else troffmarkupmapping = cachemap("orv/lib/uniroffmarkup", " ", "\n", unknownmarkup);
            if (performspec(name.c_str()) != 1) _exit(3);
            checked c;
            for (;;) {
                celltype def = cknextdef();
                unsigned kind = kindof(doordefval(def));
                if (kind == con::enddef) {
                    c.flawed = enddef_flawed(def) == TRUEBOOLE;
                    break;
                }
                if (kind != con::informaldef) c.reports.push_back(plaintext(def));
            }
            fn(c);
            fflush(nullptr);
            _exit(failures() > failedbefore ? 1 : 0);
        },
        text);
}

// The paragraphs of a section that are typeset, in order: the formal ones
// that are not quiet, but not yet those of the program and tactic
// languages, whose builders are still to come.
inline std::vector<celltype> formaldefs(celltype doc) {
    std::vector<celltype> out;
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        switch (kindof(doordefval(def))) {
        case con::axidef: case con::datdef: case con::givdef: case con::sectdef: case con::thmdef: case con::fixdef:
            if (defquiet(def) != TRUEBOOLE) out.push_back(def);
            break;
        default: break;
        }
    }
    return out;
}

// The section and its ancestors, every parent before its children.
inline std::vector<celltype> sections(celltype section) {
    std::vector<celltype> out;
    for (celltype l = allsections(section); l != nil; l = conslist_tail(l)) out.insert(out.begin(), conslist_head(l));
    return out;
}

inline celltype section(const std::string &name) {
    return finddoc(str2zchars(name.c_str()));
}

// A prelude as the preprocessor writes it (ℙ an operator, 𝔸, ℕ), then a
// section spec of paragraphs of every kind the checker takes now, with the
// free type's branches given.
inline std::string everykind(const std::string &branches) {
    const std::string LS = "\u2028", PS = "\u2029";
    return "\ue002\"/lib/prelude.z\" 0" + LS + "\u2500section prelude" + PS + LS + "\ue007\u2119 PRE" + LS +
           "\u2500generic (\u2119 _)" + PS + "\u2500[ \U0001d538 ]" + PS + "\u2577\u2115 : \u2119 \U0001d538" + PS +
           "\ue002\"spec.z\" 0" + LS + "\u2500section spec parents prelude" + PS + "\u2500[T]" + PS + "\u250cS x : T" +
           LS + "|" + LS + "x = x" + PS + "\u2577f : T" + LS + "|" + LS + "f = f" + PS + "\u2500F ::= " + branches + PS +
           "\ue01d \u22a2? 1 \u2208 \u2115" + PS + "\u2577\u2550 [X] g : X ; h : \u2119 X" + LS + "|" + LS +
           "g \u2208 h \u2227 h = h" + LS + "h = h" + PS + "\u250c\u2550G [Y] y : \u2119 Y" + LS + "|" + LS +
           "y = y \u2228 \u00ac y = y \u2228 y = y" + PS + "\ue01fThm \u22a2? 2 \u2208 \u2115" + PS;
}

}  // namespace pagesession
