// Unit, refine and expand paragraphs read through the checker's driver after
// the toolkit and section spark_toolkit: the reports of frames, exits,
// returns, loops and repeated declarations, the tokens an expansion gives
// its unit, and a refinement's verification conditions, each compared with
// the one written as Z text, checked in the same environment.
#include <gtest/gtest.h>

#include <functional>

#include "checkdocs.h"
#include "checktest.h"
#include "child.h"
#include "files.h"
#include "lex.h"
#include "phrasefixture.h"
#include "types.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;

namespace {

#define UNITC "\ue01b"
#define REFINEC "\ue01a"
#define EXPANDC "\ue019"
#define WEBC "\ue017"
#define ENDC "\u2029"
// An initial value: a subscript 0 (a following ';' would join the word).
#define X0 "X\u21980\u2196"

// The toolkit and section spark_toolkit as the preprocessor gathers them.
const std::string &kit() {
    static const std::string text = [] {
        testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "spark_toolkit"}, "",
                                                         {"MARKUP=groff", "TARNOPATH=" + testsupport::libdir()});
        EXPECT_EQ(g.exitstatus, 0) << g.err;
        return g.out;
    }();
    return text;
}

struct reading {
    celltype doc;
    std::vector<std::string> reports;  // "KEY who" in the order raised
};

std::string who(celltype def) {
    celltype name = reportdef_who(def);
    return name == bottom ? "" : " " + plainname(name);
}

// The paragraphs in a section spec after spark_toolkit, read in a child
// up to a paragraph whose undeclared name "nowhere" stops the reading;
// fn runs there, then the rest is read.
void inspec(const std::string &paragraphs, const std::function<void(reading &)> &fn) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    std::string root = phrasetest::markuproot(dir);
    std::string text = kit() + checktest::file("/s/spec.z") + checktest::zed({"section spec parents spark_toolkit"}) +
                       paragraphs + checktest::ax({"k : \u2115", "|", "k = nowhere"});
    std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope", type = std::string(TARNO_TEST_MESSAGES) + "/type";
    testsupport::Outcome o = testsupport::inchild(
        [&] {
            setenv("TARNOPATH", dir.c_str(), 1);
            setenv("TARNO", root.c_str(), 1);
            setenv("TMP", dir.c_str(), 1);
            scopemesstable.filename = scope.c_str();
            typemesstable.filename = type.c_str();
            globalroots(INIT);
            if (performspec("spec") != 1) _exit(3);
            reading r{bottom, {}};
            for (;;) {
                celltype def = cknextdef();
                std::string what = phrasetest::outcome(def);
                if (what == "enddef") {
                    ADD_FAILURE() << "no stop";
                    _exit(1);
                }
                if (defkind(def) != con::reportdef) {
                    r.reports.push_back(what);
                    continue;
                }
                if (what == "R_UNDEFREF" && who(def) == " nowhere") break;
                r.reports.push_back(what + who(def));
            }
            r.doc = finddoc(reinterpret_cast<const zchartype *>(U"spec"));
            fn(r);
            EXPECT_EQ(phrasetest::outcome(cknextdef()), "enddef");
            fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        text);
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

using strings = std::vector<std::string>;

celltype refinement(celltype doc, nattype slot) {
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l))
        if (defkind(conslist_head(l)) == con::rfinedef && natbox_val(slot_num(rfinedef_slot(conslist_head(l)))) == slot)
            return conslist_head(l);
    return bottom;
}

// The refinement's conditions in order are the conjectures of the texts,
// checked in the refinement's environment, and they are named vcN.1 ...
void expectvcs(const reading &r, nattype slot, const strings &expected) {
    celltype def = refinement(r.doc, slot);
    ASSERT_NE(def, bottom);
    celltype tac = rfinedef_tac(def);
    ASSERT_NE(tac, bottom);
    listtype goals = succtac_goals(listtac_fore(tac));
    ASSERT_EQ(length(goals), expected.size());
    size_t k = 0;
    for (celltype l = goals; l != nil; l = conslist_tail(l), k++) {
        celltype vc = conslist_head(l);
        EXPECT_EQ(wordtext(thmdef_word(vc)), "vc" + std::to_string(slot) + "." + std::to_string(k + 1));
        std::string text = "\ue01d " + expected[k] + "\u2029";
        celltype parsed = yyparsepopup(text.c_str(), r.doc, tok::DOCSTART);
        ASSERT_EQ(phrasetest::outcome(parsed), "thmdef") << expected[k];
        celltype checked = ckthisdef(parsed, defenv(def), r.doc);
        ASSERT_EQ(phrasetest::outcome(checked), "thmdef") << expected[k];
        EXPECT_TRUE(eqdef(vc, checked, nil)) << "vc " << k + 1 << ": " << expected[k];
    }
}

// A package body K with the variable X : INTEGER, more declarations and the
// statements given.
std::string body(const std::string &decls, const std::string &stmts) {
    return UNITC " PACKAGE BODY K IS X : INTEGER; " + decls + " BEGIN " + stmts + " END K;" ENDC;
}

std::string refine(int slot, const std::string &stmts) { return REFINEC " " + std::to_string(slot) + " " + stmts + ENDC; }

TEST(Refinement, AnAssignmentToTheFrameGivesOneCondition) {
    inspec(body("", "\u0394{3}{X}{X > 0}{X' > X}") + refine(3, "X := X + 1;"), [](reading &r) {
        EXPECT_EQ(r.reports, strings{});
        expectvcs(r, 3, {"| X > 0 \u22a2? \u2203 " X0 " == X \u2981 \u2203 X == X + 1 \u2981 \u2203 X == " X0
                         " ; X' == X \u2981 X' > X"});
    });
}

}  // namespace
