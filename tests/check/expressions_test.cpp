// The rule of expressions: for each form the sequents it spawns and the
// constraints it adds (newest first), the tuple's equation decided at once,
// repeated names of a binding extension, and the once-per-run reports of the
// non-standard schema operators.
#include <gtest/gtest.h>

#include "generationtest.h"
#include "zlib.h"

using namespace tarno;
using namespace gentest;

namespace {

using strings = std::vector<std::string>;

// An empty schema text with a true predicate and a fresh signature variable (through text), used
// wherever a row's form needs a schema part.
celltype sch() { return text({}, mktruepred()); }
// The conjunction operator. The last test shows it is standard and so draws no R_NONSTANDARD
// report, unlike xor.
celltype and_() { return mkandlog(con::andlog); }

// Each row names the kinds of sequent the rule spawns and the constraints it adds, both newest
// first as apply and describe give them. For the three-element set {a, b, c} the newest is the one
// T_SETEXTNTYPE shape equation, and below it come two T_SETEXTNDIFF equations, one per element
// after the first. So the singleton and the empty set have none, and the two-operand product
// likewise gets one T_PRODSET per operand.
TEST(Expressions, EachFormSpawnsItsPartsAndAddsItsConstraints) {
    inheap([] {
        // A schema signature with no declarations. The rows check only the shape of what the rule
        // produces, not what the references resolve to.
        celltype env = mkschemasig(nil);
        // form is streamed into each failure message so that a failing row can be told from the
        // others.
        struct row {
            const char *form;
            celltype term;
            strings spawned, constraints;
        } rows[] = {
            {"reference", ref(U"f"), {}, {"refconstraint"}},
            {"generic instance", typed(mkrefterm(refname(U"f"), terms({ref(U"A"), ref(U"B")}))),
             {"termssequent"},
             {"genconstraint", "unifyconstraint T_GENINSTSET", "unifyconstraint T_GENINSTSET", "refconstraint"}},
            {"theta", typed(mkthetaterm(ref(U"S"), nil)), {"termsequent"},
             {"thetaconstraint", "unifyconstraint T_THETASCHEMA"}},
            {"comprehension", typed(mkcompterm(sch(), ref(U"e"))), {"termsequent", "schsequent"},
             {"unifyconstraint T_SETCOMPTYPE"}},
            {"lambda", typed(mklambdaterm(sch(), ref(U"e"))), {"termsequent", "schsequent"}, {"lambdaconstraint"}},
            {"mu", typed(mkchoiceterm(sch(), ref(U"e"))), {"termsequent", "schsequent"}, {"unifyconstraint T_MUTYPE"}},
            {"let", typed(mkletterm(sch(), ref(U"e"))), {"termsequent", "schsequent"}, {"unifyconstraint T_LETTYPE"}},
            {"empty set", typed(mksetterm(terms({}))), {"termssequent"}, {"unifyconstraint T_SETEXTNTYPE"}},
            {"singleton", typed(mksetterm(terms({ref(U"a")}))), {"termssequent"}, {"unifyconstraint T_SETEXTNTYPE"}},
            {"set", typed(mksetterm(terms({ref(U"a"), ref(U"b"), ref(U"c")}))), {"termssequent"},
             {"unifyconstraint T_SETEXTNTYPE", "unifyconstraint T_SETEXTNDIFF", "unifyconstraint T_SETEXTNDIFF"}},
            {"selection", typed(mkselterm(ref(U"b"), lit(U"x"))), {"termsequent"}, {"selconstraint"}},
            {"product", typed(mkprodterm(terms({ref(U"A"), ref(U"B")}))), {"termssequent"},
             {"unifyconstraint T_PRODTYPE", "unifyconstraint T_PRODSET", "unifyconstraint T_PRODSET"}},
            {"power set", typed(mkpsterm(ref(U"A"))), {"termsequent"},
             {"unifyconstraint T_PSTYPE", "unifyconstraint T_PSSET"}},
            {"application", typed(mkappterm(ref(U"f"), ref(U"a"), bottom)), {"termsequent", "termsequent"},
             {"appconstraint"}},
            {"number", typed(mknumbterm(mkjoknumb(lit(U"N")))), {},
             {"unifyconstraint T_UNIVTYPE", "joknumbconstraint"}},
            {"string", typed(mkstrterm(mkjokstr(lit(U"S")))), {}, {"unifyconstraint T_STRTYPE", "jokstrconstraint"}},
            {"conditional", typed(mkifterm(mktruepred(), ref(U"a"), ref(U"b"))),
             {"termsequent", "termsequent", "predsequent"}, {"unifyconstraint T_IFTYPE", "unifyconstraint T_IFDIFF"}},
            {"tuple selection", typed(mktuselterm(ref(U"t"), 1)), {"termsequent"}, {"tuselconstraint"}},
            {"binding", typed(mkbindterm(decls({vardec(U"x", ref(U"a"), true)}))), {"declssequent"},
             {"bindconstraint"}},
            {"decoration", typed(mkdecorterm(ref(U"S"), mknextdecor())), {"termsequent"},
             {"decorconstraint", "unifyconstraint T_DECORTYPE"}},
            {"schema text", typed(mkschterm(sch())), {"schsequent"}, {"schtermconstraint"}},
            {"renaming", typed(mksrenmterm(ref(U"S"), mknilrenms())), {"renmssequent", "termsequent"},
             {"srenmconstraint", "unifyconstraint T_RENMSCHEMA"}},
            {"negation", typed(mknegterm(ref(U"S"))), {"termsequent"},
             {"unifyconstraint T_NEGTYPE", "unifyconstraint T_NEGSCHEMA"}},
            {"precondition", typed(mkpreterm(ref(U"S"))), {"termsequent"},
             {"preconstraint", "unifyconstraint T_PRESCHEMA"}},
            {"conjunction", typed(mklogterm(and_(), ref(U"S"), ref(U"T"))), {"termsequent", "termsequent"},
             {"logconstraint", "compatconstraint", "unifyconstraint T_RIGHTLOGSCH", "unifyconstraint T_LEFTLOGSCH"}},
            {"composition", typed(mkfrcterm(ref(U"S"), ref(U"T"))), {"termsequent", "termsequent"},
             {"frcconstraint", "compatconstraint", "unifyconstraint T_RIGHTFRCSCH", "unifyconstraint T_LEFTFRCSCH"}},
            {"piping", typed(mkpipeterm(ref(U"S"), ref(U"T"))), {"termsequent", "termsequent"},
             {"pipeconstraint", "compatconstraint", "unifyconstraint T_RIGHTPIPESCH",
              "unifyconstraint T_LEFTPIPESCH"}},
            {"projection", typed(mkprojterm(ref(U"S"), ref(U"T"))), {"termsequent", "termsequent"},
             {"projconstraint", "compatconstraint", "unifyconstraint T_RIGHTPROJSCH",
              "unifyconstraint T_LEFTPROJSCH"}},
            {"quantification", typed(mkqntterm(con::existsqnt, sch(), ref(U"S"))), {"termsequent", "schsequent"},
             {"qntconstraint", "unifyconstraint T_QUANTSCH"}},
            {"hiding", typed(mkhideterm(ref(U"S"), mknilnames())), {"termsequent"},
             {"hideconstraint", "unifyconstraint T_LEFTHIDESCH"}},
            {"joker", typed(mkjokterm(lit(U"E"))), {}, {"joktermconstraint"}},
            {"declaration joker", typed(mkdecjokterm(lit(U"D"))), {}, {"decjoktermconstraint"}},
            {"as", typed(mkasterm(ref(U"a"), ref(U"b"))), {"termsequent", "termsequent"}, {}},
            {"wild", typed(mkwildterm()), {}, {}},
        };
        // Every row starts from no given constraints, so the constraints compared are exactly the
        // ones the rule added for that form.
        for (const row &r : rows) {
            applied a = apply(mktermsequent(env, r.term));
            EXPECT_EQ(a.spawned, r.spawned) << r.form;
            EXPECT_EQ(describe(a.constraints), r.constraints) << r.form;
        }
    });
}

// Reads the fields of the equations themselves. It relies on the order the first test fixes: for a
// set, the shape equation is the head and a difference equation follows it.
TEST(Expressions, EquationsNameTheirSidesAndPlaces) {
    inheap([] {
        celltype env = mkschemasig(nil);
        // {a, b}: b's difference from a on b, the set's shape on the set.
        celltype a = ref(U"a"), b = ref(U"b");
        // b's difference from a is on b; the set's shape is on the set.
        celltype s = typed(mksetterm(terms({a, b})));
        listtype k = apply(mktermsequent(env, s)).constraints;
        // Newest first: the head is the T_SETEXTNTYPE shape equation and the next one is the
        // difference of b from a.
        celltype shape = conslist_head(k), diff = conslist_head(conslist_tail(k));
        EXPECT_STREQ(symtext(unifyconstraint_sym1(diff)), "First");
        EXPECT_STREQ(symtext(unifyconstraint_sym2(diff)), "Element");
        // b's difference equation is stated against a's type, and its zed names b as the place.
        EXPECT_EQ(unifyconstraint_type1(diff), term_type(a));
        EXPECT_EQ(termzed_term(constraint_zed(diff)), b);
        EXPECT_STREQ(symtext(unifyconstraint_sym1(shape)), "Set extension");
        EXPECT_STREQ(symtext(unifyconstraint_sym2(shape)), "Context");
        // The shape equation's second side is the set term's own type.
        EXPECT_EQ(unifyconstraint_type2(shape), term_type(s));
        EXPECT_EQ(termzed_term(constraint_zed(shape)), s);
        // Every zed names the paragraph the context record is for, here the axiomatic paragraph
        // that inheap entered.
        EXPECT_EQ(zed_def(constraint_zed(shape)), checker->def);
        // The empty set: a fresh element type.
        celltype e = typed(mksetterm(terms({})));
        // With no elements there is nothing to take the element type from, so the power-set type's
        // element is a fresh type variable.
        celltype only = conslist_head(apply(mktermsequent(env, e)).constraints);
        EXPECT_EQ(kindof(pstype_type(unifyconstraint_type1(only))), con::vartype);
        // A number is of the built-in number type, a string a set of pairs of it.
        celltype n = typed(mknumbterm(mkunivnumb(bottom)));
        celltype num = conslist_head(apply(mktermsequent(env, n)).constraints);
        // ASSERT rather than EXPECT, so that giventype_dec is never read off a type of another
        // kind.
        ASSERT_EQ(kindof(unifyconstraint_type1(num)), con::giventype);
        EXPECT_EQ(giventype_dec(unifyconstraint_type1(num)), arithmosdec);
        // The operands of a schema operator get signature variables of their own.
        celltype c = typed(mklogterm(and_(), ref(U"S"), ref(U"T")));
        // Newest first, as in the conjunction row: logconstraint, compatconstraint, T_RIGHTLOGSCH,
        // then T_LEFTLOGSCH.
        listtype lk = apply(mktermsequent(env, c)).constraints;
        celltype compat = conslist_head(conslist_tail(lk));
        listtype sigs = compatconstraint_sigs(compat);
        // The compatibility constraint holds one signature per operand, left first.
        ASSERT_EQ(length(sigs), 2u);
        celltype right = conslist_head(conslist_tail(conslist_tail(lk)));
        celltype left = conslist_head(conslist_tail(conslist_tail(conslist_tail(lk))));
        // The left operand's schema type carries the first signature of the compatibility
        // constraint, and the right operand's the second.
        EXPECT_EQ(schematype_sig(pstype_type(unifyconstraint_type2(left))), conslist_head(sigs));
        EXPECT_EQ(schematype_sig(pstype_type(unifyconstraint_type2(right))), conslist_head(conslist_tail(sigs)));
        // The operand equations give no text for their second side.
        EXPECT_STREQ(symtext(unifyconstraint_sym2(left)), "");
    });
}

// A tuple's equation is decided while the rule runs instead of being queued as a constraint.
TEST(Expressions, ATupleIsEquatedAtOnce) {
    inheap([] {
        celltype env = mkschemasig(nil);
        // Unbound: bound to the product of its elements' types.
        celltype a = ref(U"a"), b = ref(U"b");
        celltype t = gentest::tuple({a, b});
        clearreports();
        // No constraint is returned: the tuple's type variable is bound on the spot.
        EXPECT_EQ(apply(mktermsequent(env, t)).constraints, nil);
        // prune follows the bound variable to the product type it was bound to.
        celltype p = prune(term_type(t));
        ASSERT_EQ(kindof(p), con::prodtype);
        // The product's component types are the elements' own type cells, in the tuple's order.
        EXPECT_EQ(elements(prodtype_types(p)), (std::vector<celltype>{term_type(a), term_type(b)}));
        // As the carrier of a colon declaration its type is already a set:
        // reported at once, nothing queued.
        celltype carrier = gentest::tuple({ref(U"c"), ref(U"d")});
        celltype x = vardec(U"x", carrier);
        listtype k = apply(mkdecsequent(env, x)).constraints;
        // Running the declaration rule alone reports nothing; the clash shows only once the
        // tuple's equation is tried.
        EXPECT_TRUE(reports().empty());
        // The result equals k, so the rule added nothing in front of the given constraints even
        // though the equation failed.
        EXPECT_EQ(apply(mktermsequent(env, carrier), k).constraints, k);
        EXPECT_EQ(reports(), strings{"T_TUPLEEXTN"});
    });
}

// One report is made for each declaration whose name already appeared earlier in the same binding.
TEST(Expressions, BindingsReportEachEarlierNamesake) {
    inheap([] {
        celltype env = mkschemasig(nil);
        // Each name is declared with syn set, as x == a, over the same reference a.
        auto binding = [](std::vector<const char32_t *> names) {
            std::vector<celltype> ds;
            for (const char32_t *n : names) ds.push_back(vardec(n, ref(U"a"), true));
            return typed(mkbindterm(decls(ds)));
        };
        struct row {
            std::vector<const char32_t *> names;
            size_t reports;
        } rows[] = {{{U"x", U"x", U"x"}, 2}, {{U"x", U"y", U"x"}, 1}, {{U"x", U"y"}, 0}};
        for (const row &r : rows) {
            clearreports();
            apply(mktermsequent(env, binding(r.names)));
            // strings(n, s) is n copies of s, so the row's count is also compared as an exact
            // list.
            EXPECT_EQ(reports(), strings(r.reports, "R_MULTIBINDS"));
        }
        // Decorations tell names apart.
        celltype x1 = vardec(U"x", ref(U"a"), true), x2 = vardec(U"x", ref(U"a"), true);
        // x2 becomes x with the next decoration, so it is spelt like x1 but is a different name.
        setvardecname(x2, mklitname(word(U"x"), list({mknextdecor()})));
        clearreports();
        apply(mktermsequent(env, typed(mkbindterm(decls({x1, x2})))));
        EXPECT_TRUE(reports().empty());
    });
}

// Each non-standard form is reported the first time it is met in a run, in the order first met.
// Conjunction and composition are standard and draw no report.
TEST(Expressions, NonStandardOperatorsAreReportedOncePerRun) {
    inheap([] {
        celltype env = mkschemasig(nil);
        clearreports();
        // Two passes, so that a second meeting of each form can be seen to add nothing.
        for (int i = 0; i < 2; i++) {
            apply(mktermsequent(env, typed(mklogterm(and_(), ref(U"S"), ref(U"T")))));
            apply(mktermsequent(env, typed(mklogterm(mkxorlog(), ref(U"S"), ref(U"T")))));
            apply(mktermsequent(env, typed(mkzovterm(ref(U"S"), ref(U"T")))));
            apply(mktermsequent(env, typed(mkpostterm(ref(U"S")))));
            apply(mktermsequent(env, typed(mkundecorterm(mknextdecor(), ref(U"S")))));
            apply(mktermsequent(env, typed(mkfrcterm(ref(U"S"), ref(U"T")))));
        }
        // The test message texts put "Warning " before the key of a shipped warning, and reports()
        // adds the explanation after the key.
        EXPECT_EQ(reports(), (strings{"Warning R_NONSTANDARD zxor expressions", "Warning R_NONSTANDARD zov expressions", "Warning R_NONSTANDARD zpost expressions",
                                    "Warning R_NONSTANDARD undecor expressions"}));
    });
    // Runs in its own child (fatalline starts a heap of its own), since applying the rule to a
    // oneterm must end the process fatally with a first line that names lcterm.
    EXPECT_NE(fatalline([] { lcsequent(mktermsequent(mkschemasig(nil), typed(mkoneterm(ref(U"a")))), nil); })
                  .find("lcterm"),
              std::string::npos);
}

}  // namespace
