// Conjectures of paragraphs and proofs: the consistency conjecture of a
// schema definition and of another axiomatic paragraph, the leaves of a
// proof, and the release test of a theorem's schema text and predicate.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

celltype conclusion(celltype thm) { return conslist_head(thmdef_preds(thm)); }

TEST(Conjectures, ConsistencyOfAxiomaticParagraphs) {
    inheap([] {
        builder b;
        b.prelude();
        celltype prelude = conslist_head(doc_defs(b.doc));
        std::vector<celltype> ps = fixtures[1].build(b);   // S == [a : ℕ; b : ℤ | a < b]
        celltype stext = schterm_sch(decterm(consdecls_fore(textsch_decls(axidef_sch(ps[0])))));
        celltype c = existsconjecture(ps[0]);
        ASSERT_EQ(kindof(doordefval(c)), con::thmdef);
        EXPECT_EQ(thmdef_word(c), bottom);
        EXPECT_EQ(thmdef_doc(c), axidef_doc(ps[0]));
        celltype q = conclusion(c);
        ASSERT_EQ(kindof(q), con::qntpred);
        EXPECT_EQ(qntpred_qnt(q), con::existsqnt);
        EXPECT_EQ(kindof(qntpred_pred(q)), con::truepred);
        // ∃ S • true over a grounded copy of S's own text.
        EXPECT_NE(qntpred_sch(q), stext);
        EXPECT_NE(eqsch(stext, qntpred_sch(q), nil), bottom);
        // Any other paragraph: its declarations and predicate.
        celltype p = conclusion(existsconjecture(prelude));
        EXPECT_EQ(declslength(textsch_decls(qntpred_sch(p))), 5u);
        EXPECT_EQ(kindof(qntpred_pred(p)), con::truepred);
    });
}

TEST(Conjectures, LeavesOfAProof) {
    inheap([] {
        builder b;
        b.prelude();
        auto goal = [] { return mkthmdef(nil, nil, mkhyp(nil, nil), nil); };
        auto solve = [](celltype thm, std::vector<celltype> sons) {
            setthmdeftac(thm, mklisttac(mksucctac(nil, list(sons), nil, bottom), mkfailtac()));
        };
        celltype c = goal(), u = goal(), g1 = goal(), g2 = goal(), lemma = goal(), inner = goal();
        setthmdefword(c, builder::word(U"c"));
        setthmdefword(lemma, builder::word(U"lemma"));
        EXPECT_TRUE(equallists(lemmasandleaves(c), list({c})));   // open
        solve(u, {g1, g2});
        solve(lemma, {inner});   // a lemma is a leaf, proved or not
        solve(c, {u, lemma});
        EXPECT_TRUE(equallists(lemmasandleaves(c), list({g1, g2, lemma})));
        celltype r = goal();
        setthmdeftac(r, mklisttac(mkresumetac(mkfailtac(), bottom, r), mkfailtac()));
        EXPECT_TRUE(equallists(lemmasandleaves(r), list({r})));
    });
    EXPECT_EQ(fatalline([] {
                  celltype t = mkthmdef(nil, nil, mkhyp(nil, nil), nil);
                  setthmdeftac(t, mklisttac(mkfailtac(), mkfailtac()));
                  lemmasandleaves(t);
              }),
              testsupport::ejected("bad abstract syntax (failtac) in lemmasandleaves"));
}

TEST(Conjectures, ReleasedDeclarations) {
    inheap([] {
        builder b;
        b.prelude();
        // [X] | [x, y : ℕ | x < y < 10] ⊢ ∃ z : ℕ • x < z ∧ z = y: the text and
        // the conclusion both refer freely to ℕ and < (x, y bound by the
        // hypothesis), so nothing is released.
        celltype thm = fixtures[0].build(b)[0];
        celltype hyp = conslist_head(hyp_schs(thmdef_hyp(thm)));
        EXPECT_EQ(released(hyp, conclusion(thm), thm), 0u);
        // x < 1 refers to < alone: ℕ is released.
        celltype x = conslist_head(sigdecs(sch_sig(hyp)));
        EXPECT_EQ(released(hyp, b.rel(b.lt, b.ref(x), b.num(1)), thm), 1u);
    });
    EXPECT_EQ(fatalline([] { released(bottom, bottom, mkdoor(mktruepred())); }),
              testsupport::ejected("bad abstract syntax (DOOR onto truepred) in released"));
}

}  // namespace
