// Terms, predicates, declarations and schema texts of checked documents:
// a small specification is checked, then its conjectures, boxes and free
// types are typeset through the sput functions in the plain style (troff
// and LaTeX mark-up) and in the troff style with its marks shown.  What
// only checked syntax has: operators bracketed by their declared
// precedence and association, the built-in equality that is not
// selectable, the free-type branches with their carriers, and the
// capture check's renamings, which need types and signatures.  And the
// marks of every term, predicate and schema text of the checked toolkit
// and examples in step with their sites.
#include "checktest.h"
#include "session.h"
#include "zparsed.h"

using namespace tarno;
using namespace zpage;

namespace {

using checktest::ax;
using checktest::directive;
using checktest::zed;

const std::string PS = "\u2029";

// The specification: operators + (left-associative), ⊕ (right-associative)
// and ⊗ (a free type's constructor), the relation <, a function f, four
// numbers, a schema S of one component x, and the conjectures.
std::string document(const std::vector<std::string> &conjectures) {
    std::string text = checktest::prelude() + checktest::file("/s/spec.z") + zed({"section spec parents prelude"}) +
                       directive(U'\ue007', "+ I") + directive(U'\ue007', "\u2295 I") +
                       directive(U'\ue007', "\u2297 I") + directive(U'\ue007', "< IP") +
                       zed({"function 30 leftassoc (_ + _)"}) + zed({"function 35 rightassoc (_ \u2295 _)"}) +
                       zed({"function 30 leftassoc (_ \u2297 _)"}) + zed({"relation (_ < _)"}) +
                       zed({"F ::= leaf | node \u27eaF \u00d7 F\u27eb | F \u2297 F"}) +
                       ax({"_ + _ : \u2119 ((\u2115 \u00d7 \u2115) \u00d7 \u2115)",
                           "_ \u2295 _ : \u2119 ((\u2115 \u00d7 \u2115) \u00d7 \u2115)",
                           "_ < _ : \u2119 (\u2115 \u00d7 \u2115)",
                           "f : \u2119 (\u2115 \u00d7 \u2115); a, b, c, x : \u2115"}) +
                       "\u250c S x : \u2115" + PS;
    for (size_t i = 0; i < conjectures.size(); i++)
        text += "\ue01f c" + std::to_string(i) + " \u22a2? " + conjectures[i] + PS;
    return text;
}

// The paragraphs of the section spec of the kind, in order.
std::vector<celltype> defsof(unsigned kind) {
    std::vector<celltype> out;
    for (celltype def : pagesession::formaldefs(pagesession::section("spec")))
        if (kindof(doordefval(def)) == kind) out.push_back(def);
    return out;
}

// The maps of the golden tables in place of the installation's, and an
// empty format table, so that each text takes their renderings.
void fixturemaps() {
    startmaps();
    symbolmaps();
    initfmtroots();
    maxlinelength = 79;
    outputstyle = con::asciistyle;
}

celltype shapeof(celltype node) {
    switch (familyof[kindof(node)]) {
    case fam::term: return ppterm(node);
    case fam::pred: return pppred(node, FALSE);
    default: return ppsch(node, bottom, nullptr);
    }
}

// Builds the shape of the node (by its kind, or by build) in the plain
// style: its start marks are as many as the node's sites, and nest.
void expectmarksinstep(celltype node, const std::function<celltype()> &build = {}) {
    long marks = 0;
    std::string shown = built(
        [&] {
            celltype shape = build ? build() : shapeof(node);
            marks = startmarks(shape);
            return shape;
        },
        con::asciistyle);
    EXPECT_EQ(marks, static_cast<long>(walked(node).sites.size())) << hp_constext(kindof(node)) << " " << shown;
}

// Checks the document of the conjectures, then runs fn on the checked
// section; the check reports nothing but warnings.
void checked(const std::vector<std::string> &conjectures, const std::function<void()> &fn) {
    auto run = [&](const pagesession::checked &c) {
        for (const std::string &r : c.reports) EXPECT_NE(r.find("Warning"), std::string::npos) << r;
        EXPECT_FALSE(c.flawed);
        fixturemaps();
        fn();
    };
    testsupport::Outcome o = pagesession::inchecked(document(conjectures), "spec", "groff", run);
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

// The predicate the capture rows end with, x = y: its y.
celltype lastreference(celltype pred) {
    for (;;) {
        switch (kindof(pred)) {
        case con::qntpred: pred = qntpred_pred(pred); continue;
        case con::logpred: pred = logpred_pred2(pred); continue;
        default: return consterms_fore(consterms_rear(tupleterm_terms(relpred_term(pred))));
        }
    }
}

TEST(CheckedForms, GoldenTable) {
    struct row {
        golden g;
        bool substituted;   // y replaced by the global x, as a substitution leaves it
    };
    const row rows[] = {
        // Brackets by the declared association: + to the left, ⊕ to the
        // right; the built-in = is no item of its own, < is one.
        {{"a + b + c = a + (b + c)", "a + b + c = a + (b + c)", "=",
          "{{}{}{{}{}{{}{}{{}a}\\^{+{}}\\^{}{{}b}{}}\\^{+{}}\\^{}{{}c}{}}\\|={}{}\\|\n"
          "{}{{}{}{{}a}\\^{+{}}\\^{}({{}{}{{}b}\\^{+{}}\\^{}{{}c}{}}){}}{}}"},
         false},
        {{"a \u2295 (b \u2295 c) = (a \u2295 b) \u2295 c",
          "a oplus b oplus c = (a oplus b) oplus c",
          "a \\oplus b \\oplus c = (a \\oplus b) \\oplus c",
          "{{}{}{{}{}{{}a}\\^{\\(ci+{}}\\^{}{{}{}{{}b}\\^{\\(ci+{}}\\^{}{{}c}{}}{}}\\|={}{}\\|\n"
          "{}{{}{}({{}{}{{}a}\\^{\\(ci+{}}\\^{}{{}b}{}})\\^{\\(ci+{}}\\^{}{{}c}{}}{}}"},
         false},
        {{"a < b + c", "a < b + c", "=",
          "{{}{}{{}a}\\|{<{}}\\|{}{{}{}{{}b}\\^{+{}}\\^{}{{}c}{}}{}}"},
         false},
        {{"f (f a) = f a + f b", "f (f a) = f a + f b", "=",
          "{{}{}{{{}f}\\^({{{}f}\\^{{}a}})}\\|={}{}\\|\n"
          "{}{{}{}{{{}f}\\^{{}a}}\\^{+{}}\\^{}{{{}f}\\^{{}b}}{}}{}}"},
         false},
        // The capture check, once y is the global x: the bound x would
        // capture it, so in the troff style it prints x₀, and the components
        // of S that a schema reference, a θ or an inclusion release are
        // shown renamed.
        {{"\u2200 y : \u2115 \u2981 \u2203 x : \u2115 \u2981 x = y",
          "forally : NAT @ existsx : NAT @ x = x",
          "\\forall y : \\nat @ \\exists x : \\nat @ x = x",
          "{\\(fa\\,{{}{y}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'6u'{\\(te\\,{{}{x\\d0\\u}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'12u'{{}{}{{}x\\d0\\u}\\|={}{}\\|{}{{}x}{}}}}"},
         true},
        {{"\u2200 y : \u2115 \u2981 \u2203 x : \u2115 \u2981 S \u2227 x = y",
          "forally : NAT @ existsx : NAT @ S and x = x",
          "\\forall y : \\nat @ \\exists x : \\nat @ S \\land x = x",
          "{\\(fa\\,{{}{y}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'6u'{\\(te\\,{{}{x\\d0\\u}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'12u'{{(\\(tex\\|==\\|x\\d0\\u\\|\\(sp\\h'1u'{{}S})}\\|\\(AN\\|\n"
          "\\h'12u'{{}{}{{}x\\d0\\u}\\|={}{}\\|{}{{}x}{}}}}}"},
         true},
        {{"\u2200 y : \u2115 \u2981 \u2203 x : \u2115 \u2981 \u03b8 S = \u03b8 S \u2227 x = y",
          "forally : NAT @ existsx : NAT @ thetaS = thetaS and x = x",
          "\\forall y : \\nat @ \\exists x : \\nat @ \\theta S = \\theta S \\land x = x",
          "{\\(fa\\,{{}{y}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'6u'{\\(te\\,{{}{x\\d0\\u}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'12u'{{{}{}{(let\\|x\\|==\\|x\\d0\\u\\|\\(sp\\h'1u'\\(*h\\,{{}S})}\\|={}{}\\|\n"
          "\\h'13u'{}{(let\\|x\\|==\\|x\\d0\\u\\|\\(sp\\h'1u'\\(*h\\,{{}S})}{}}\\|\\(AN\\|\n"
          "\\h'12u'{{}{}{{}x\\d0\\u}\\|={}{}\\|{}{{}x}{}}}}}"},
         true},
        {{"\u2200 y : \u2115 \u2981 \u2203 S \u2981 x = y",
          "forally : NAT @ existsS @ x = x",
          "\\forall y : \\nat @ \\exists S @ x = x",
          "{\\(fa\\,{{}{y}{}\\|:\\|{{}N}{}{}}\\|\\(sp\n"
          "\\h'6u'{\\(te\\,{{}{{{}S}[x\\d0\\u\\,/\\,x]}{}{}}\\|\\(sp\n"
          "\\h'12u'{{}{}{{}x\\d0\\u}\\|={}{}\\|{}{{}x}{}}}}"},
         true},
    };
    std::vector<std::string> conjectures;
    for (const row &r : rows) conjectures.push_back(r.g.text);
    checked(conjectures, [&] {
        std::vector<celltype> defs = defsof(con::thmdef);
        celltype globalx = 0;
        for (celltype def : defsof(con::axidef))
            for (listtype l = sigdecs(sch_sig(axidef_sch(def))); l != nil; l = conslist_tail(l))
                if (equalnames(decname(conslist_head(l)), zsupport::builder::name(U"x"))) globalx = conslist_head(l);
        ASSERT_NE(globalx, 0u);
        ASSERT_EQ(defs.size(), std::size(rows));
        for (size_t i = 0; i < defs.size(); i++) {
            celltype pred = conslist_head(thmdef_preds(defs[i]));
            if (rows[i].substituted) setreftermdec(lastreference(pred), globalx);
            expectgolden(rows[i].g, rendered(sputpred, pred));
            expectmarksinstep(pred);
        }
    });
}

// The free type's branches as the checker leaves them: a constant, an
// injection of F × F, and ⊗ in its operator form over F × F.
TEST(CheckedForms, FreeTypeBranches) {
    checked({}, [] {
        std::vector<celltype> defs = defsof(con::datdef);
        ASSERT_EQ(defs.size(), 1u);
        std::vector<celltype> bras;
        for (listtype l = fret_bras(conslist_head(datdef_frets(defs[0]))); l != nil; l = conslist_tail(l))
            bras.push_back(conslist_head(l));
        ASSERT_EQ(bras.size(), 3u);
        const char *want[] = {"leaf|node <<F cross F>>| F <2297> F|",
                              "{leaf}{}|{node}{}\\|\\(lL\\,{{}{{}F}\\|\\(mu\\|{}{{}F}{}}\\,\\(rR|"
                              "\\|{}{{}F}\\^{<2297>{}}\\^{}{{}F}{}|"};
        int i = 0;
        for (ordtype style : {con::asciistyle, con::setstyle}) {
            std::string all;
            for (celltype bra : bras) all += built([&] { return ppbra(bra); }, style) + "|";
            EXPECT_EQ(all, want[i++]);
        }
        for (celltype bra : bras) expectmarksinstep(bra, [&] { return ppbra(bra); });
    });
}

// Every term, predicate and schema text of the checked toolkit's sections
// and of each example: the start marks of its shape are as many as the
// sites the numbering gives it, and start and end marks nest.  Checked,
// operators take their operator forms and the built-in equality its own.
TEST(CheckedForms, MarksOfTheToolkitAndExamples) {
    for (const char *example : {"birthdaybook", "library"}) {
        testsupport::Outcome o = pagesession::inchecked(
            pagesession::gathered(example, "groff"), example, "groff", [&](const pagesession::checked &) {
                outputstyle = con::asciistyle;
                size_t items = 0;
                for (celltype doc : pagesession::sections(pagesession::section(example)))
                    for (celltype def : pagesession::formaldefs(doc))
                        for (celltype node : walked(def).items) {
                            expectmarksinstep(node);
                            items++;
                        }
                EXPECT_GT(items, 1000u);
            });
        EXPECT_EQ(o.exitstatus, 0) << example << "\n" << o.out << o.err;
    }
}

}  // namespace
