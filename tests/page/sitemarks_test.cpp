// The marks of the builders in step with the site numbering: for every
// paragraph, and every term, predicate and schema text of the toolkit's sections and the bundled
// example (what of them reads), and of a document of every construct,
// parsed from Unicode text and numbered, the start marks of its shape are
// as many as the sites the numbering gives it, and start and end marks
// nest.  And deep data: conjunctions, set displays, sums and applications of
// 10,000.
#include "files.h"
#include "zparsed.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

// The toolkit's sections and the example, in troff mark-up, converted to
// Unicode Z text by the troff converter.
std::string corpus() {
    std::string source = testsupport::toolkitsource(".z") +
                         testsupport::readfile(std::string(TARNO_SOURCE_DIR) + "/examples/birthdaybook.z");
    testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/roffmark"}, source);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    return o.out;
}

celltype shapeof(celltype node) {
    switch (familyof[kindof(node)]) {
    case fam::term: return ppterm(node);
    case fam::pred: return pppred(node, FALSE);
    default: return ppsch(node, bottom, nullptr);
    }
}

// Reads the document, numbers each paragraph the numbering takes and
// checks the marks of every term, predicate and schema text in it; the
// paragraphs and the items checked.
// Reports are allowed only when reports is set.
std::pair<size_t, size_t> checkmarks(const std::string &text, builder &b, bool reports = false) {
    parsetest::document doc = parsetest::readdocument(text);
    if (!reports) {
        EXPECT_EQ(doc.keys, "");
    }
    size_t checked = 0, paragraphs = 0;
    for (size_t i = 0; i < doc.defs.size(); i++) {
        celltype def = doc.defs[i];
        unsigned k = kindof(doordefval(def));
        if (k != con::axidef && k != con::thmdef && k != con::givdef && k != con::datdef && k != con::tacdef) continue;
        paragraphs++;
        ptdef(def, b.doc);
        // The whole paragraph: its start marks number its sites.
        celltype whole = 0;
        std::string typeset = built([&] { return whole = ppdef(def); }, con::asciistyle);
        EXPECT_EQ(startmarks(whole), static_cast<long>(def_max(def))) << "paragraph " << i << " " << typeset;
        for (celltype node : walked(def).items) {
            std::vector<nattype> sites = walked(node).sites;
            celltype shape = 0;
            std::string shown = built([&] { return shape = shapeof(node); }, con::asciistyle);
            EXPECT_EQ(startmarks(shape), static_cast<long>(sites.size()))
                << "paragraph " << i << " " << hp_constext(kindof(node)) << " " << shown;
            checked++;
        }
    }
    return {paragraphs, checked};
}

// Converted alone, the toolkit does not read whole: its operator template
// paragraphs need their words' tokens from the operator directives the
// mark-up pipeline adds, and the paragraphs that use the operators fail with
// them.  What reads is checked, the example's paragraphs among them.
TEST(SiteMarks, ToolkitAndExample) {
    std::string text = corpus();
    ASSERT_FALSE(text.empty());
    inparsed(
        [&](builder &b) {
            auto [paragraphs, checked] = checkmarks(text, b, true);
            EXPECT_GE(paragraphs, 17u);
            EXPECT_GE(checked, 277u);
        },
        false);
}

#define NL "\u2028"
#define END "\u2029" NL
#define AX "\u2577"
#define SCH "\u250c"
#define ZED "\u2500"
#define GEN "\u2550"

// Boxes, free types and conjectures with the constructs of the golden
// tables, under the operators of the tables.
TEST(SiteMarks, Constructs) {
    const std::string text =
        ZED " [T, U]" NL "F ::= leaf | node ⟪F × F⟫" END
        SCH " S x, y : T; z : ℙ U" NL "|" NL "x < y < z" NL "x ∈ z ∈ U" NL "comment \"c ∀\"" NL
        "∀ w : T | w > 0 ⦁ w ≤ x ∨ w ≤ y ∨ w = z" END
        AX GEN " [X] f : ℙ X" NL "|" NL "{a : X | a ∈ f} ⊆ {a : X | a ∈ f ⦁ (a, a)}" NL
        "(λ a : X ⦁ a) = (μ a : X | a ∈ f) ∧ (let b == 1 ⦁ b + 1) = 2" END
        AX " g : T" NL "|" NL "⟨ g, g ⟩ = ⟨ g ⟩ ∧ θ S = θ S ∧ S [y / x] = S ⧹ (y, z)" NL
        "(if g = g then g else g) = g.1 ∧ ⦉ x == 1 ⦊ = ⦉ x == 1 ⦊ ∧ ¬ [x : T] = pre S" NL
        "(∃ x : T ⦁ S) = (S ⨟ S) ∧ ¬ (p ⇒ q ⇔ r)" END
        AX " h : T" END;
    inparsed([&](builder &b) {
        auto [paragraphs, checked] = checkmarks(text, b);
        EXPECT_EQ(paragraphs, 6u);
        EXPECT_GT(checked, 100u);
    });
}

// Deep data, typeset in the sanitizer build without a C++ frame per
// element: a left-nested conjunction, a set display, a left-nested sum and
// an application of a function to 10,000 arguments in turn.
TEST(SiteMarks, DeepData) {
    inparsed([](builder &b) {
        const int n = 10000;
        celltype conj = b.rel(b.lt, b.num(0), b.num(1));
        for (int i = 1; i < n; i++) conj = builder::conj(conj, b.rel(b.lt, b.num(i), b.num(i + 1)));
        std::vector<celltype> elements;
        for (int i = 0; i < n; i++) elements.push_back(b.num(i));
        celltype display = mksetterm(builder::terms(elements));
        celltype member = mkrelpred(display, b.num(0), bottom);
        // A sum nested to the left, and an application by juxtaposition.
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype sum = b.ref(U"a"), juxt = b.ref(U"a");
        for (int i = 0; i < n; i++) {
            sum = b.app(b.plus, sum, b.ref(U"a"));
            juxt = mkappterm(juxt, b.ref(U"a"), bottom);
        }
        celltype sums = b.rel(b.lt, sum, juxt);
        celltype def = b.thm({}, {}, {}, {conj, member, sums});
        ptdef(def, b.doc);
        std::string plain = taken(sputpred(conj, ASCIISTYLE));
        EXPECT_EQ(plain.substr(0, 20), "0 < 1 and 1 < 2 and ");
        EXPECT_EQ(plain.substr(plain.size() - 16), "and 9999 < 10000");
        std::string set = taken(sputterm(display, SETSTYLE));
        EXPECT_EQ(set.substr(set.size() - 14), "{}{{}9999}{}}}");
        std::string both = taken(sputpred(sums, ASCIISTYLE));
        EXPECT_EQ(both.substr(0, 12), "a + a + a + ");
        EXPECT_EQ(both.substr(both.size() - 12), " a a a a a a");
        for (celltype node : {conj, display, sums}) {
            celltype shape = 0;
            built([&] { return shape = shapeof(node); }, con::asciistyle);
            EXPECT_EQ(startmarks(shape), static_cast<long>(walked(node).sites.size()));
        }
    });
}

}  // namespace
