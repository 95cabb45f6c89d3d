// Type annotation over syntax built by hand: the slots filled and the order
// of the variables' ids (preorder, a node before its parts), a second pass
// that replaces every variable, the schema forms that take a signature at
// once or from their part, constrainable parameters typed before their
// carrier, and syntax too deep for a recursive walk.
#include <gtest/gtest.h>

#include "check.h"
#include "decstest.h"

using namespace decstest;
using namespace zlibtest;

namespace {

celltype ref(const char32_t *word) { return mkrefterm(builder::name(word), mknilterms()); }
celltype refpred(const char32_t *word) { return mktermpred(ref(word)); }
celltype decl(const char32_t *word, celltype carrier) { return mkvardec(builder::name(word), FALSEBOOLE, mktyte(carrier)); }

// The next ids the counters will give (each call uses one up).
nattype nexttypeid() { return vartype_id(mkvartype()) + 1; }
nattype nextsigid() { return varsig_id(mkvarsig()) + 1; }

nattype typeid_(celltype type) {
    EXPECT_EQ(kindof(type), con::vartype);
    EXPECT_EQ(vartype_type(type), bottom);
    return vartype_id(type);
}
nattype sigid(celltype sig) {
    EXPECT_EQ(kindof(sig), con::varsig);
    return varsig_id(sig);
}
nattype termid(celltype term) { return typeid_(term_type(term)); }

// x : S; y : ℙ S | y ∈ x (the relation and its tuple written out), with
// a specification statement [pre, inv, post] conjoined.
struct paragraph {
    celltype x, y, S, power, inS, rel, tuple, y2, x2, pre, inv, post, sch, def;
};

paragraph makeparagraph() {
    paragraph p;
    p.S = ref(U"S");
    p.inS = ref(U"S");
    p.power = mkpsterm(p.inS);
    p.x = decl(U"x", p.S);
    p.y = decl(U"y", p.power);
    p.rel = ref(U" _ \u2208 _ ");
    p.y2 = ref(U"y");
    p.x2 = ref(U"x");
    p.tuple = mktupleterm(builder::terms({p.y2, p.x2}));
    p.pre = ref(U"pre");
    p.inv = ref(U"inv");
    p.post = ref(U"post");
    celltype cm = mkcmstm(mknilnames(), mktermpred(p.pre), mktermpred(p.post));
    setcmstminv(cm, mktermpred(p.inv));
    celltype pred = mklogpred(mkandlog(ANDAND), mkrelpred(p.rel, p.tuple, bottom), mkcmstmpred(cm));
    p.sch = mktextsch(builder::decls({p.x, p.y}), pred);
    p.def = mkaxidef(con::namebox, nil, nil, p.sch);
    return p;
}

// The ids of every slot, in the order the walk fills them.
struct slotids {
    std::vector<nattype> types, sigs;
};

slotids ids(const paragraph &p) {
    return {{typeid_(tyte_type(vardec_tyte(p.x))), termid(p.S), typeid_(tyte_type(vardec_tyte(p.y))),
             termid(p.power), termid(p.inS), termid(p.rel), termid(p.tuple), termid(p.y2), termid(p.x2),
             termid(p.pre), termid(p.inv), termid(p.post)},
            {sigid(sch_sig(p.sch)), sigid(vardec_sig(p.x)), sigid(vardec_sig(p.y))}};
}

std::vector<nattype> run(nattype from, size_t n) {
    std::vector<nattype> v;
    for (size_t i = 0; i < n; i++) v.push_back(from + static_cast<nattype>(i));
    return v;
}

}  // namespace

// Each kind of variable has its own counter, from 0 in a new process.
TEST(Annotation, VariableCountersStartAtZeroEachOnItsOwn) {
    inheap([] {
        celltype t = mkvartype();
        EXPECT_EQ(vartype_id(t), 0u);
        EXPECT_EQ(vartype_tame(t), TRUEBOOLE);
        EXPECT_EQ(vartype_fsh(t), FALSEBOOLE);
        EXPECT_EQ(type_site(t), 0u);
        EXPECT_EQ(vartype_type(t), bottom);
        celltype s = mkvarsig();
        EXPECT_EQ(varsig_id(s), 0u);
        EXPECT_EQ(varsig_sig(s), bottom);
        EXPECT_EQ(varsig_sch(s), bottom);
        EXPECT_EQ(vartype_id(mkvartype()), 1u);
        EXPECT_EQ(varsig_id(mkvarsig()), 1u);
    });
}

TEST(Annotation, PreorderIdsAndASecondPass) {
    inheap([] {
        paragraph p = makeparagraph();
        nattype t0 = nexttypeid(), s0 = nextsigid();
        vadef(p.def);
        slotids first = ids(p);
        // Each counter counts on its own, one id per slot in preorder.
        EXPECT_EQ(first.types, run(t0, first.types.size()));
        EXPECT_EQ(first.sigs, run(s0, first.sigs.size()));
        // The schema text's variable knows its text.
        EXPECT_EQ(varsig_sch(sch_sig(p.sch)), p.sch);
        EXPECT_EQ(varsig_sch(vardec_sig(p.x)), bottom);
        celltype oldsig = sch_sig(p.sch);
        // Again: every slot a new variable, in the same order, with higher ids.
        vadef(p.def);
        slotids second = ids(p);
        EXPECT_NE(sch_sig(p.sch), oldsig);
        EXPECT_EQ(second.types, run(t0 + static_cast<nattype>(first.types.size()), first.types.size()));
        EXPECT_EQ(second.sigs, run(s0 + static_cast<nattype>(first.sigs.size()), first.sigs.size()));
    });
}

TEST(Annotation, ConjecturesAndFreeTypes) {
    inheap([] {
        // A conjecture: constrainable parameters, the hypotheses' schema
        // texts, their predicates, then the conclusions.
        celltype X = mkgendec(builder::name(U"X"));
        celltype hypsch = mktextsch(mknildecls(), mktruepred());
        celltype h = ref(U"h"), c = ref(U"c");
        celltype thm = mkthmdef(nil, list({X}), mkhyp(list({hypsch}), list({mktermpred(h)})), list({mktermpred(c)}));
        nattype s0 = nextsigid(), t0 = nexttypeid();
        vadef(thm);
        EXPECT_EQ(sigid(sch_sig(hypsch)), s0);
        EXPECT_EQ(termid(h), t0);
        EXPECT_EQ(termid(c), t0 + 1);
        celltype xtype = gendec_type(X);
        ASSERT_EQ(kindof(xtype), con::schematype);
        ASSERT_EQ(kindof(schematype_sig(xtype)), con::gensig);
        EXPECT_EQ(gensig_dec(schematype_sig(xtype)), X);
        // A free type: each branch's carrier, then its domain's term; a
        // constant branch has no term.
        celltype T = mkgendec(builder::name(U"T"));
        celltype domain = ref(U"N");
        celltype constant = decl(U"c", bottom), injection = decl(U"d", domain);
        celltype dat = mkdatdef(list({mkfret(T, list({mkbra(constant, bottom), mkbra(injection, bottom)}))}));
        t0 = nexttypeid();
        vadef(dat);
        EXPECT_EQ(typeid_(tyte_type(vardec_tyte(constant))), t0);
        EXPECT_EQ(typeid_(tyte_type(vardec_tyte(injection))), t0 + 1);
        EXPECT_EQ(termid(domain), t0 + 2);
        EXPECT_EQ(vardec_sig(constant), bottom);   // branches get no signature
    });
}

TEST(Annotation, SchemaFormsWithoutAVariableOfTheirOwn) {
    inheap([] {
        // Joker and wild schema texts get the empty signature at once.
        for (celltype s : {mkjoksch(builder::name(U"J")), mkwildsch()}) {
            vasch(s);
            ASSERT_EQ(kindof(sch_sig(s)), con::schemasig);
            EXPECT_EQ(schemasig_decs(sch_sig(s)), nil);
        }
        // An as-text and a one-text take their part's signature, after it
        // has been annotated.
        celltype jok = mkjoksch(builder::name(U"J")), text = mktextsch(mknildecls(), mktruepred());
        celltype as = mkassch(jok, text);
        vasch(as);
        EXPECT_EQ(sch_sig(as), sch_sig(text));
        EXPECT_EQ(kindof(sch_sig(jok)), con::schemasig);
        celltype inner = mktextsch(mknildecls(), mktruepred());
        celltype one = mkonesch(inner);
        vasch(one);
        EXPECT_EQ(sch_sig(one), sch_sig(inner));
        EXPECT_EQ(kindof(sch_sig(one)), con::varsig);
    });
}

namespace {
celltype watched = 0;
}

// The parameter's generic signature type is in place before the carrier's
// term is walked: a carrier the walk cannot take ends the run, and the end
// hook still finds the parameter typed.
TEST(Annotation, ConstrainableParameterTypedBeforeTheCarrier) {
    auto o = testsupport::ejectinchild([] {
        zsupport::startzheap();
        watched = mkgendec(builder::name(U"X"));
        celltype d = decl(U"f", mkhushterm(ref(U"X")));
        setvardecgtcs(d, list({watched}));
        atend = [] {
            celltype t = gendec_type(watched);
            bool typed = t != bottom && kindof(t) == con::schematype && kindof(schematype_sig(t)) == con::gensig;
            fprintf(stderr, typed ? "typed\n" : "untyped\n");
        };
        vadec(d);
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("bad abstract syntax (hushterm) in vaterm"));
    EXPECT_NE(o.err.find("\ntyped\n"), std::string::npos) << o.err;
}

TEST(Annotation, DeepSyntaxInPreorder) {
    inheap([] {
        // A conjunction of many conjuncts nests to the left; a set display
        // is a long chain.  Both are walked without recursion, in order.
        const int n = 200000;
        std::vector<celltype> refs;
        celltype p = refpred(U"a");
        refs.push_back(termpred_term(p));
        for (int i = 1; i < n; i++) {
            celltype q = refpred(U"a");
            refs.push_back(termpred_term(q));
            p = mklogpred(mkandlog(ANDAND), p, q);
        }
        nattype t0 = nexttypeid();
        vapred(p);
        for (int i = 0; i < n; i++) ASSERT_EQ(termid(refs[i]), t0 + static_cast<nattype>(i)) << i;
        std::vector<celltype> elements;
        for (int i = 0; i < n; i++) elements.push_back(ref(U"e"));
        celltype set = mksetterm(builder::terms(elements));
        t0 = nexttypeid();
        vaterm(set);
        EXPECT_EQ(termid(set), t0);
        for (int i = 0; i < n; i++) ASSERT_EQ(termid(elements[i]), t0 + 1 + static_cast<nattype>(i)) << i;
    });
}

TEST(Annotation, StrayKindsEndTheRun) {
    expectstray({
        {"vaterm", [] { vaterm(mkhushterm(ref(U"x"))); }},
        {"vapred", [] { vapred(mkhushpred(mktruepred())); }},
        {"vadef", [] { vadef(mkgivdef(nil)); }},
        {"settermtype", [] { vaterm(mktruepred()); }},
    });
}
