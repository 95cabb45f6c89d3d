// Formulas converted into expressions and predicates: operator applications
// (functions, generics, ℙ, ×, sequence operands), relations and their
// chains sharing the middle operand, jokers in parentheses, as-patterns,
// decorations, binders without a term part, the texts of reports, long
// chains of connectives and relations, and the flattening of types.
#include <gtest/gtest.h>

#include "fatal.h"
#include "parsetest.h"

using namespace tarno;
using namespace parsetest;

namespace {

// Tests of the conversion of parsed formulas into terms and predicates. Each formula is built from
// the kit's operator templates and the parsetest helpers, converted with frm2term or frm2pred, and
// compared by its shown form. The parse reports are gathered in yyreports, read through reports()
// and cleared whenever a later check must see only its own reports. Every case runs in a fresh
// parse heap from inparseheap; the cases that must end the program run in a child through
// ejectinchild, which checks the exit status or the error stream. nm gives a name with no
// decorations for the joker, reference and declaration helpers.
celltype nm(const char32_t *text) { return mkrefname(yylookup(zlibtest::Z(text)), nil); }
// Applies tfterm to the formula before converting it, so the rows see the flattened form: the
// left-nested A × B × C shows as ×(A, B, C), while a parenthesized inner product keeps its own
// node.
std::string term(celltype frm) { return showterm(frm2term(tfterm(frm))); }

// The templates of the toolkit's shape that the conversions know.
struct kit {
    // Each field puts a template in force with its precedence; FALSEBOOLE gives the templates the
    // conversion groups to the right, as ⊕ is described in zparsed.h. The row "F a ∪ b" shows that
    // F takes the whole union as its operand.
    celltype plus = infix(U"_ + _", 3), times = infix(U"_ * _", 4), minus = infix(U"_ - _", 3);
    celltype cup = infix(U"_ \u222a _", 4), low = infix(U"F _", static_cast<nattype>(-200), FALSEBOOLE);
    celltype prod = infix(U"_ \u00d7 _", 8, FALSEBOOLE, GENCAT), ps = infix(U"\u2119 _", 9, FALSEBOOLE, GENCAT);
    celltype rel = infix(U"_ \u2194 _", 5, TRUEBOOLE, GENCAT), seq = infix(U"\u27e8 ,, \u27e9", 9);
    celltype lt = infix(U"_ < _", 0, TRUEBOOLE, RELCAT), eq = infix(U"_ = _", 0, TRUEBOOLE, RELCAT);
    celltype disj = infix(U"disjoint _", 0, TRUEBOOLE, RELCAT);
    celltype a = V(U"a"), b = V(U"b"), c = V(U"c"), d = V(U"d");
};

// The rows are built grouped left to right, as a parser would first group them, and the expected
// strings show the conversion regrouping them by precedence: a + b * c, built as *(+(a, b), c),
// comes out as +(a, *(b, c)).
TEST(Conversion, OperatorApplications) {
    inparseheap([] {
        kit k;
        celltype minusright = fixof(U"_ - _", FUNCAT, 3, FALSEBOOLE);
        celltype A_ = V(U"A"), B = V(U"B"), C = V(U"C");
        struct {
            const char *what;
            celltype frm;
            const char *want;
        } rows[] = {
            {"a + b * c", A(k.times, {A(k.plus, {k.a, k.b}), k.c}), "+(a, *(b, c))"},
            {"a * b + c", A(k.plus, {A(k.times, {k.a, k.b}), k.c}), "+(*(a, b), c)"},
            {"a - b - c, left", A(k.minus, {A(k.minus, {k.a, k.b}), k.c}), "-(-(a, b), c)"},
            {"A \u00d7 B \u00d7 C", A(k.prod, {A(k.prod, {A_, B}), C}), "\u00d7(A, B, C)"},
            {"(A \u00d7 B) \u00d7 C", A(k.prod, {P(A(k.prod, {A_, B})), C}), "\u00d7(\u00d7(A, B), C)"},
            {"A \u00d7 (B \u00d7 C)", A(k.prod, {A_, P(A(k.prod, {B, C}))}), "\u00d7(A, \u00d7(B, C))"},
            {"A \u00d7 J", A(k.prod, {A_, mktermsjokfrm(nm(U"J"))}), "\u00d7(A, ?J...)"},
            {"\u2119 a", A(k.ps, {k.a}), "\u2119(a)"},
            {"\u27e8 a, b \u27e9", A(k.seq, {L({k.a, k.b})}), "\u27e8\u27e9({(1, a), (2, b)})"},
            {"a \u2194 b", A(k.rel, {k.a, k.b}), "\u2194[a, b]"},
            {"F a \u222a b", A(k.cup, {A(k.low, {k.a}), k.b}), "F(\u222a(a, b))"},
            {"S[X]", mkreffrm(nm(U"S"), L({V(U"X")})), "S[X]"},
            {"f a b", mkfappfrm(mkfappfrm(V(U"f"), k.a), k.b), "app(app(f, a), b)"},
        };
        // Each row's text is the failure message, so a failing row names itself; none of the rows
        // may leave a report.
        for (auto &r : rows) EXPECT_EQ(term(r.frm), r.want) << r.what;
        EXPECT_EQ(reports(), "");

        // Once the right-grouping minus is in force, the same left-nested shape regroups the other
        // way: (a - b) - c becomes -(a, -(b, c)).
        inforce(minusright);
        EXPECT_EQ(term(A(minusright, {A(minusright, {k.a, k.b}), k.c})), "-(a, -(b, c))");
        // A generic instance keeps its template and says it was instantiated.
        celltype g = frm2term(A(k.rel, {k.a, k.b}));
        // A relation template such as ↔ turns into a reference term marked as instantiated that
        // keeps its template, while a function template turns into an application that keeps its
        // template. A bare name is not marked.
        EXPECT_EQ(refterm_inst(g), TRUEBOOLE);
        EXPECT_EQ(refterm_fix(g), k.rel);
        EXPECT_EQ(appterm_fix(frm2term(A(k.plus, {k.a, k.b}))), k.plus);
        EXPECT_EQ(refterm_inst(frm2term(V(U"S"))), FALSEBOOLE);
    });
}

// Each row runs its conversion, expects the shown result (⊥ where the conversion gives nothing)
// and one report text. It then clears yyreports so that the next row's report is compared alone.
TEST(Conversion, ReportsOfOperatorsAndKinds) {
    inparseheap([] {
        kit k;
        celltype unknown = fixof(U"_ \u2296 _", FUNCAT, 3, TRUEBOOLE);
        struct {
            std::function<celltype()> convert;
            const char *want, *report;
        } rows[] = {
            {[&] { return frm2term(A(unknown, {k.a, k.b})); }, "\u2296", "S_UNKNOWNOP( _ U+2296 _ )"},
            {[&] { return frm2term(A(k.ps, {k.a, k.b})); }, "\u22a5", "S_PSUNARY"},
            {[&] { return frm2term(A(k.prod, {k.a, k.b}, zsupport::list({mknextdecor()}))); }, "\u22a5", "S_CPNODECOR"},
            {[&] { return frm2term(mktruefrm()); }, "\u22a5", "S_EXPRBUT(true predicate)"},
            {[&] { return frm2term(R(k.lt, {k.a, k.b})); }, "\u22a5", "S_EXPRBUT(relational predicate)"},
            {[&] { return frm2term(mkasfrm(k.a, k.b)); }, "\u22a5", "S_ASEXPRJOK"},
            {[&] { return frm2term(A(k.plus, {k.a, mkfalsefrm()})); }, "\u22a5", "S_EXPRBUT(false predicate)"},
        };
        for (auto &r : rows) {
            EXPECT_EQ(showterm(r.convert()), r.want) << r.report;
            EXPECT_EQ(reports(), r.report);
            yyreports.clear();
        }
        // A declaration joker and an as-pattern have no predicate form either, and each is
        // reported in the same way.
        EXPECT_EQ(showpred(frm2pred(mkdecjokfrm(nm(U"D")))), "\u22a5");
        EXPECT_EQ(reports(), "S_PREDBUT(joker for a declaration and its name)");
        yyreports.clear();
        EXPECT_EQ(showpred(frm2pred(mkasfrm(k.a, k.b))), "\u22a5");
        EXPECT_EQ(reports(), "S_ASPREDJOK");
    });
}

// A chain of relations becomes a conjunction of single relations in which each link repeats the
// middle operand. For example, a < b < c gives <(a, b) ∧ <(b, c). A parenthesized relation used as
// an operand cannot be chained and converts to ⊥.
TEST(Conversion, RelationsAndChainsShareTheMiddleOperand) {
    inparseheap([] {
        kit k;
        celltype mem = memword;
        celltype S = V(U"S"), T = V(U"T");
        struct {
            const char *what;
            celltype frm;
            const char *want;
        } rows[] = {
            {"a < b", R(k.lt, {k.a, k.b}), "<(a, b)"},
            {"a \u2208 S", Rw(mem, {k.a, S}), "a \u2208 S"},
            {"a < b < c", R(k.lt, {R(k.lt, {k.a, k.b}), k.c}), "(<(a, b) \u2227 <(b, c))"},
            {"a \u2208 S \u2208 T", Rw(mem, {Rw(mem, {k.a, S}), T}), "(a \u2208 S \u2227 S \u2208 T)"},
            {"a = b \u2208 S", Rw(mem, {R(k.eq, {k.a, k.b}), S}), "(=(a, b) \u2227 b \u2208 S)"},
            {"a \u2208 S < c", R(k.lt, {Rw(mem, {k.a, S}), k.c}), "(a \u2208 S \u2227 <(S, c))"},
            {"a < b < c < d", R(k.lt, {R(k.lt, {R(k.lt, {k.a, k.b}), k.c}), k.d}),
             "((<(a, b) \u2227 <(b, c)) \u2227 <(c, d))"},
            {"a < b + c * d", R(k.lt, {k.a, A(k.times, {A(k.plus, {k.b, k.c}), k.d})}), "<(a, +(b, *(c, d)))"},
            {"disjoint a", R(k.disj, {k.a}), "disjoint(a)"},
            {"(a < b) < c", R(k.lt, {P(R(k.lt, {k.a, k.b})), k.c}), "\u22a5"},
        };
        for (auto &r : rows) EXPECT_EQ(showpred(frm2pred(r.frm)), r.want) << r.what;
        // Only the last row, (a < b) < c, reports anything: its parenthesized operand is a
        // relation where an expression is needed.
        EXPECT_EQ(reports(), "S_EXPRBUT(relational predicate)");   // the last row's operand
        yyreports.clear();

        celltype p = frm2pred(R(k.lt, {R(k.lt, {k.a, k.b}), k.c}));
        EXPECT_EQ(andlog_and(logpred_log(p)), ANDAND);
        celltype first = tupleterm_terms(relpred_term(logpred_pred1(p)));
        celltype second = tupleterm_terms(relpred_term(logpred_pred2(p)));
        // The shared operand is the very same cell in both links: the second operand of <(a, b) is
        // the first operand of <(b, c).
        EXPECT_EQ(consterms_fore(consterms_rear(first)), consterms_fore(second));
        celltype m = frm2pred(Rw(mem, {Rw(mem, {k.a, S}), T}));
        // In a membership chain the set of the first link is the element of the second. The second
        // link, S ∈ T, is also a membership and so has no template.
        EXPECT_EQ(relpred_rel(logpred_pred1(m)), relpred_term(logpred_pred2(m)));
        EXPECT_EQ(relpred_fix(logpred_pred2(m)), bottom);
        celltype e = frm2pred(Rw(mem, {R(k.eq, {k.a, k.b}), S}));
        EXPECT_EQ(consterms_fore(consterms_rear(tupleterm_terms(relpred_term(logpred_pred1(e))))),
                  relpred_term(logpred_pred2(e)));

        // An unknown relation is reported and stands as true; one inside a
        // chain gives the chain nothing to share.
        celltype prec = fixof(U"_ \u227a _", RELCAT, 0, TRUEBOOLE);
        // The unknown relation converts to true and is reported once per conversion, which gives
        // the two reports below. Inside the chain nothing is left to share, so the whole chain
        // also shows as true.
        EXPECT_EQ(showpred(frm2pred(R(prec, {k.a, k.b}))), "true");
        EXPECT_EQ(showpred(frm2pred(R(k.lt, {R(prec, {k.a, k.b}), k.c}))), "true");
        EXPECT_EQ(reports(), "S_UNKNOWNOP( _ U+227A _ ) S_UNKNOWNOP( _ U+227A _ )");
    });
}

// Using a function template in a relational position ends the child with a message that names
// relfrm2pred.
TEST(Conversion, AFunctionTemplateAsARelationIsAFault) {
    auto o = testsupport::ejectinchild([] {
        startparseheap();
        celltype plus = infix(U"_ + _", 3);
        frm2pred(R(plus, {V(U"a"), V(U"b")}));
    });
    EXPECT_NE(o.err.find("Bad token in relfrm2pred"), std::string::npos) << o.err;
}

// Parentheses around a single joker mark it with "!", while parentheses around an expression-list
// joker stay visible. Nested parentheses around a plain name vanish. A decoration on a theta term
// attaches to it directly, but on a name it wraps the name in parentheses.
TEST(Conversion, JokersParenthesesPatternsAndDecorations) {
    inparseheap([] {
        kit k;
        celltype J = nm(U"J"), p = nm(U"p");
        celltype S = V(U"S");
        struct {
            const char *what;
            celltype term;
            const char *want;
        } terms[] = {
            {"J", frm2term(mktermjokfrm(J)), "?J"},
            {"(J)", frm2term(P(mktermjokfrm(J))), "?J!"},
            {"(Js)", frm2term(P(mktermsjokfrm(J))), "(?J...)"},
            {"(D)", frm2term(P(mkdecjokfrm(nm(U"D")))), "?dD!"},
            {"((a))", frm2term(P(P(k.a))), "a"},
            {"J as a", frm2term(mkasfrm(mktermjokfrm(J), k.a)), "?J as a"},
            {"(\u03b8 S)'", frm2term(mkdecorfrm(mkthetafrm(S, nil), mknextdecor())), "\u03b8S'"},
            {"(\u03b8 S')?", frm2term(mkdecorfrm(mkdecorfrm(mkthetafrm(S, nil), mknextdecor()), mkindecor())),
             "\u03b8S'?"},
            {"S'", frm2term(mkdecorfrm(S, mknextdecor())), "(S)'"},
            {"([\u03b8 S])'", frm2term(mkdecorfrm(P(mkthetafrm(S, nil)), mknextdecor())), "(\u03b8S)'"},
        };
        for (auto &r : terms) EXPECT_EQ(showterm(r.term), r.want) << r.what;
        struct {
            const char *what;
            celltype pred;
            const char *want;
        } preds[] = {
            {"(p)", frm2pred(P(mkpredjokfrm(p))), "?p!"},
            {"p as true", frm2pred(mkasfrm(mkpredjokfrm(p), mktruefrm())), "?p as true"},
            {"J as a", frm2pred(mkasfrm(mktermjokfrm(J), k.a)), "termpred(?J as a)"},
            {"S", frm2pred(S), "termpred(S)"},
            {"\u00ac (a < b) \u2228 false", frm2pred(mklogfrm(mkorlog(), mknegfrm(P(R(k.lt, {k.a, k.b}))), mkfalsefrm())),
             "(\u00ac<(a, b) \u2228 false)"},
        };
        for (auto &r : preds) EXPECT_EQ(showpred(r.pred), r.want) << r.what;
        EXPECT_EQ(reports(), "");
    });
}

// When a binder is given bottom as its term part, the conversion supplies the characteristic term:
// the single name x for one declaration and the tuple (x, y) for two, with the dot flag false. A
// set comprehension given an explicit term keeps that same cell and sets the flag true.
TEST(Conversion, BindersWithoutATermPartTakeTheCharacteristicTerm) {
    inparseheap([] {
        auto decl = [](const char32_t *x) {
            return mkvardec(nm(x), FALSEBOOLE, mktyte(mkrefterm(nm(U"T"), mknilterms())));
        };
        celltype one = mktextsch(mkconsdecls(decl(U"x"), mknildecls()), mktruepred());
        celltype two = mktextsch(mkconsdecls(decl(U"x"), mkconsdecls(decl(U"y"), mknildecls())), mktruepred());
        celltype let = frm2term(mkletfrm(one, bottom));
        EXPECT_EQ(letterm_dot(let), FALSEBOOLE);
        EXPECT_EQ(showterm(letterm_term(let)), "x");
        celltype mu = frm2term(mkchoicefrm(two, bottom));
        EXPECT_EQ(choiceterm_dot(mu), FALSEBOOLE);
        EXPECT_EQ(showterm(choiceterm_term(mu)), "(x, y)");
        celltype x = frm2term(V(U"x"));
        celltype comp = frm2term(mkcompfrm(one, x));
        EXPECT_EQ(compterm_dot(comp), TRUEBOOLE);
        EXPECT_EQ(compterm_term(comp), x);
    });
}

TEST(Conversion, DescriptiveTexts) {
    inparseheap([] {
        kit k;
        celltype sch = mktextsch(mknildecls(), mktruepred());
        struct {
            celltype frm;
            const char *text;
        } rows[] = {
            {mkqntfrm(EXISTS1QNT, sch, mktruefrm()), "unique existential quantification"},
            {mkqntfrm(FORALLQNT, sch, mktruefrm()), "universal quantification"},
            {mklogfrm(mkandlog(ANDAND), k.a, k.b), "conjunction"},
            {mklogfrm(mkandlog(NLAND), k.a, k.b), "newline conjunction"},
            {mklogfrm(mkimplog(), k.a, k.b), "implication"},
            {mklogfrm(mkifflog(), k.a, k.b), "equivalence"},
            {mkconjfrm(mkandlog(SEMIAND), mktruepred(), mktruepred()), "semicolon conjunction"},
            {A(k.ps, {k.a}), "powerset expression"},
            {A(k.prod, {k.a, k.b}), "cartesian product expression"},
            {A(k.plus, {k.a, k.b}), "function application expression"},
            {V(U"S"), "name expression"},
            {mkreffrm(nm(U"S"), L({k.a})), "generic instantiation expression"},
            {mknlfrm(mkwsymstr("note")), "comment predicate"},
            {mknlfrm(bottom), "newline conjunction"},
            {mkwildtermsfrm(), "wildcard expression-list"},
            {P(k.a), "parenthesized formula"},
            {mkzprefrm(k.a), "precondition schema"},
        };
        // Each kind of formula has a fixed English phrase for reports. Note that a newline formula
        // without a note reads as a newline conjunction.
        for (auto &r : rows) EXPECT_EQ(std::string(frm2text(r.frm)), r.text);
    });
    // The nil formula has no phrase: the child must exit with a nonzero status and a message
    // naming frm2text.
    auto o = testsupport::ejectinchild([] {
        startparseheap();
        frm2text(mknilfrm());
    });
    EXPECT_NE(o.exitstatus, 0);
    EXPECT_NE(o.err.find("frm2text"), std::string::npos) << o.err;
}

// Each of the three chains is 100000 levels deep, so the test fails if the conversion cannot
// handle that depth. The depth is counted back along the first operand to check that no level was
// lost or merged.
TEST(Conversion, LongChainsOfConnectivesRelationsAndSchemaOperators) {
    inparseheap([] {
        kit k;
        const int n = 100000;
        celltype conj = mktruefrm();
        for (int i = 0; i < n; i++) conj = mklogfrm(mkandlog(NLAND), conj, R(k.lt, {k.a, k.b}));
        int depth = 0;
        celltype p = frm2pred(conj);
        for (; kindof(p) == con::logpred; p = logpred_pred1(p)) depth++;
        EXPECT_EQ(depth, n);
        EXPECT_EQ(kindof(p), con::truepred);

        celltype chain = k.a;
        for (int i = 0; i < n; i++) chain = R(k.lt, {chain, k.b});
        celltype q = frm2pred(chain);
        depth = 0;
        for (; kindof(q) == con::logpred; q = logpred_pred1(q)) depth++;
        // A chain of n relations gives n links joined by n - 1 conjunctions. For example, a < b <
        // b < b has three links and two ∧.
        EXPECT_EQ(depth, n - 1);

        // A schema operator nested along its first operand as deep.
        celltype pipe = k.a;
        for (int i = 0; i < n; i++) pipe = mkpipefrm(pipe, k.b);
        celltype t = frm2term(pipe);
        depth = 0;
        for (; kindof(t) == con::pipeterm; t = pipeterm_term1(t)) depth++;
        EXPECT_EQ(depth, n);
        EXPECT_EQ(reports(), "");
    });
}

// Shows a type for the comparisons below. A given type shows as the spelling of its declaration's
// name word, with decorations set aside. A power set is prefixed with ℙ, and brackets show a
// parenthesized type. A product lists its factors inside one pair of parentheses joined by " × ",
// for example (A × B). Any other kind shows as "?".
std::string showtype(celltype t) {
    switch (kindof(t)) {
    case con::giventype: {
        celltype word, decors;
        namespelling(decname(giventype_dec(t)), &word, &decors);
        return zsupport::spelling(word);
    }
    case con::pstype: return "\u2119" + showtype(pstype_type(t));
    case con::parentype: return "[" + showtype(parentype_type(t)) + "]";
    case con::prodtype: {
        std::string out;
        for (celltype l = prodtype_types(t); l != nil; l = conslist_tail(l))
            out += (out.empty() ? "(" : " \u00d7 ") + showtype(conslist_head(l));
        return out + ")";
    }
    default: return "?";
    }
}

// Only a product nested as the first factor is merged into its parent. A bracketed product or one
// in a later factor keeps its own level, even under ℙ, where the bracket inside is flattened.
TEST(Conversion, TypesFlattenNestedProducts) {
    inparseheap([] {
        auto given = [](const char32_t *x) { return mkgiventype(mkgendec(nm(x))); };
        celltype A_ = given(U"A"), B = given(U"B"), C = given(U"C"), D = given(U"D");
        auto prod = [](std::vector<celltype> ts) { return mkprodtype(zsupport::list(ts)); };
        struct {
            celltype type;
            const char *want;
        } rows[] = {
            {prod({prod({A_, B}), C}), "(A \u00d7 B \u00d7 C)"},
            {prod({prod({prod({A_, B}), C}), D}), "(A \u00d7 B \u00d7 C \u00d7 D)"},
            {prod({mkparentype(prod({A_, B})), C}), "((A \u00d7 B) \u00d7 C)"},
            {prod({A_, prod({B, C})}), "(A \u00d7 (B \u00d7 C))"},
            {mkpstype(mkparentype(prod({prod({A_, B}), C}))), "\u2119(A \u00d7 B \u00d7 C)"},
            {A_, "A"},
        };
        for (auto &r : rows) EXPECT_EQ(showtype(tftype(r.type)), r.want);
        // A type that has nothing to flatten comes back as the same cell.
        EXPECT_EQ(tftype(A_), A_);

        // The signature cases check that tfsig flattens the type of each declaration. The type is
        // set on the tyte after it is made, because mktyte was given bottom.
        celltype tyte = mktyte(bottom);
        settytetype(tyte, prod({prod({A_, B}), C}));
        celltype x = mkvardec(nm(U"x"), FALSEBOOLE, tyte);
        celltype sig = tfsig(mkmergesig(mkschemasig(mkconslist(x, nil)), mkschemasig(nil)));
        celltype decs = schemasig_decs(mergesig_sig1(sig));
        ASSERT_EQ(length(decs), 1u);
        celltype inst = conslist_head(decs);
        // The merged signature's first part holds one instantiated declaration. It is seen through
        // doorval, wraps the original x, and carries the flattened product; the empty second part
        // stays empty.
        EXPECT_EQ(kindof(doorval(inst)), con::instdec);
        EXPECT_EQ(instdec_dec(inst), x);
        EXPECT_EQ(showtype(tyte_type(instdec_tyte(inst))), "(A \u00d7 B \u00d7 C)");
        EXPECT_EQ(schemasig_decs(mergesig_sig2(sig)), nil);
    });
}

}  // namespace
