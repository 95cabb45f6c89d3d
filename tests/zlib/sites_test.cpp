// Site numbering and the search by site: the exact site sequences of the
// written order (an operator after its first operand, a shared type term
// numbered once, a chain's shared operand once, a free type's operator
// constructor), the use lists, the -dz marks of the theorem fixture, the
// round trip of numbering and search over every fixture, documents and
// files, and paragraphs of 100,000 sites.
#include <gtest/gtest.h>

#include <cstring>

#include "files.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// The site of a node, as the numbering stored it.
nattype siteof(celltype x) {
    // A door cell is looked through to the node it holds before its kind is read. Declarations
    // take their site from decsite, given the cell as passed. Every other kind is searched in its
    // constructor description for a field named site, whose word is then read from the unwrapped
    // body.
    celltype body = kindof(x) == DOORK ? doorval(x) : x;
    unsigned k = kindof(body);
    if (familyof[k] == fam::dec) return decsite(x);
    const consdesc &c = constable[k];
    for (unsigned i = 0; i < c.nfields; i++)
        if (strcmp(c.fields[i].name, "site") == 0) return cellword(body, c.fields[i].offset);
    // Reached only when the constructor has no field named site; the test is marked failed but 0
    // is returned so the caller's comparisons still run.
    ADD_FAILURE() << "no site field in " << c.name;
    return 0;
}

// The nodes hold consecutive sites, from first.
void expectsites(nattype first, const std::vector<celltype> &nodes) {
    // Node i is expected at first + i, so with first 1 the fourth node (i = 3) must hold site 4; a
    // mismatch names the index and the node's kind.
    for (size_t i = 0; i < nodes.size(); i++)
        EXPECT_EQ(siteof(nodes[i]), first + i) << "node " << i << " (" << hp_constext(kindof(nodes[i])) << ")";
}

// What the checker does for a paragraph it returns: into the section, the
// base after the section's count, the numbering, the count.
void pitch(celltype def, celltype doc) {
    // The order matters: the paragraph joins the front of the document's list and gets base
    // doc_sitec + 1 (count 10 gives base 11) before ptdef numbers it. Only a paragraph that is not
    // quiet adds its def_max to the count, so a quiet one leaves the next paragraph the same base.
    setdefdoc(def, doc);
    setdocdefs(doc, mkconslist(def, doc_defs(doc)));
    setdefbase(def, doc_sitec(doc) + 1);
    ptdef(def, doc);
    if (defquiet(def) == FALSEBOOLE) setdocsitec(doc, doc_sitec(doc) + def_max(def));
}

// Short accessors that keep the expected site lists readable: a tuple's cell list, a cell's rear,
// and a reference's name.
celltype terms(celltype t) { return tupleterm_terms(t); }
celltype second(celltype ts) { return consterms_rear(ts); }
celltype name(celltype ref) { return refterm_name(ref); }

TEST(Numbering, AnInfixOperatorComesAfterItsFirstOperand) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype x = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", b.ref(b.nat));
        b.enter({x, y});
        celltype sum = b.app(b.plus, b.ref(U"x"), b.ref(U"y"));
        // A jump paragraph around the term, so the term's sites start at 1.
        celltype def = mkjumpdef(sum);
        pitch(def, b.doc);
        // a + b: the appterm, the tuple, the first cell, a, the operator and
        // its name, the second cell, b, the end cell.
        celltype tuple = appterm_arg(sum), a = consterms_fore(terms(tuple)), bb = consterms_fore(second(terms(tuple)));
        celltype plus = appterm_fun(sum);
        // The operator and its name sit between the first cell's operand and the second cell. They
        // do not come where the appterm's fun would stand in the tree.
        expectsites(1, {sum, tuple, terms(tuple), a, name(a), plus, name(plus), second(terms(tuple)), bb, name(bb),
                        second(second(terms(tuple)))});
        // Eleven nodes are listed, so the count is 11. The paragraph reports site 1, the same site
        // as its term.
        EXPECT_EQ(def_max(def), 11u);
        EXPECT_EQ(defsite(def), 1u);
        // x's use is at its reference.
        ASSERT_NE(vardec_uses(x), nil);
        // Only the head of x's use list is checked; it is a set use whose zed locates the first
        // operand a.
        celltype use = conslist_head(vardec_uses(x));
        EXPECT_EQ(kindof(use), con::setuse);
        EXPECT_EQ(termzed_term(use_zed(use)), a);
    });
}

TEST(Numbering, NeighboursSharingATypeTermNumberItOnce) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        celltype sch = b.text(xy, bottom);
        // An axiomatic paragraph with no box and no generics over the schema text of the two
        // declarations.
        celltype def = mkaxidef(con::omitbox, nil, nil, sch);
        pitch(def, b.doc);
        celltype c1 = textsch_decls(sch), c2 = consdecls_rear(c1), T = tyte_term(vardec_tyte(xy[0]));
        // Twelve sites from 1: both declarations and names come first, then the one shared type
        // term and its name, then the declaration list's end cell and the predicate.
        expectsites(1, {def, sch, c1, xy[0], vardec_name(xy[0]), c2, xy[1], vardec_name(xy[1]), T, name(T),
                        consdecls_rear(c2), textsch_pred(sch)});
    });
}

TEST(Numbering, AChainNumbersItsSharedOperandOnce) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        std::vector<celltype> v = b.vars({U"a", U"b", U"c"}, b.ref(b.nat));
        b.enter(v);
        celltype chain = b.chain(b.ref(U"a"), b.lt, b.ref(U"b"), b.lt, b.ref(U"c"));
        celltype def = b.thm({}, {}, {}, {chain});
        // ptdef is called directly, so the document's list, base and count are left as they were;
        // only the paragraph's own sites are checked.
        ptdef(def, b.doc);
        celltype r1 = logpred_pred1(chain), r2 = logpred_pred2(chain);
        celltype t1 = relpred_term(r1), t2 = relpred_term(r2);
        celltype a = consterms_fore(terms(t1)), bb = consterms_fore(second(terms(t1)));
        celltype c = consterms_fore(second(terms(t2)));
        // The chain's second relation reuses b's reference cell as its first operand. This sharing
        // is why r2's listed sequence goes from its first cell straight to its operator, without b
        // again.
        ASSERT_EQ(consterms_fore(terms(t2)), bb);
        expectsites(1, {def, chain, r1, t1, terms(t1), a, name(a), relpred_rel(r1), name(relpred_rel(r1)),
                        second(terms(t1)), bb, name(bb), second(second(terms(t1))), r2, t2, terms(t2), relpred_rel(r2),
                        name(relpred_rel(r2)), second(terms(t2)), c, name(c), second(second(terms(t2)))});
        // b has one use, at its one place.
        EXPECT_EQ(length(vardec_uses(v[1])), 1u);
        // The search finds b in the first relation.
        celltype z = acdef2(def, siteof(bb), 0);
        EXPECT_EQ(termzed_term(z), bb);
        // The second relation's operator is found as a term zed of its own.
        z = acdef2(def, siteof(relpred_rel(r2)), 0);
        EXPECT_EQ(termzed_term(z), relpred_rel(r2));
    });
}

TEST(Numbering, AFreeTypeOperatorShowsItsConstructorAfterTheDomain) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype A = b.generic(U"A"), B = b.generic(U"B");
        b.givdef({A, B});
        celltype F = b.generic(U"F");
        // _ ⊕ _ ⟨⟨A × B⟩⟩: the constructor's type term is ℙ((A × B) × F).
        celltype domain = mkprodterm(builder::terms({b.ref(A), b.ref(B)}));
        celltype typeterm = mkpsterm(mkprodterm(builder::terms({domain, b.ref(F)})));
        celltype oplus = mkvardec(builder::name(U" _ \u2295 _ "), FALSEBOOLE, mktyte(typeterm));
        setvardecdoc(oplus, b.doc);
        // The fix carries two pairs, the operator word after an operand and then an operand with
        // no word after it, making ⊕ infix.
        celltype fix = mkfix(FUNCAT, 4, TRUEBOOLE,
                             list({mkpair(mknatbox(NORMRAND), builder::word(U"\u2295")), mkpair(mknatbox(NORMRAND), bottom)}));
        setvardecfix(oplus, fix);
        // A free type paragraph with one free type F and one branch, the constructor with its fix.
        celltype def = mkdatdef(list({mkfret(F, list({mkbra(oplus, fix)}))}));
        pitch(def, b.doc);
        celltype ts = prodterm_terms(domain), a = consterms_fore(ts), bb = consterms_fore(second(ts));
        // The constructor and its name come after the domain's first operand and before the second
        // cell.
        expectsites(1, {def, F, gendec_name(F), ts, a, name(a), oplus, vardec_name(oplus), second(ts), bb, name(bb),
                        second(second(ts))});
        // The domain's product term is given no site; only its cell list and operands are
        // numbered.
        EXPECT_EQ(siteof(domain), 0u);
        // The constructor records no uses, and A's only use is its reference in the domain.
        EXPECT_EQ(vardec_uses(oplus), nil);
        EXPECT_EQ(length(gendec_uses(A)), 1u);
        // The search finds the constructor as a declaration.
        EXPECT_EQ(kindof(acdef2(def, siteof(oplus), 0)), con::deczed);
        EXPECT_EQ(termszed_terms(acdef2(def, siteof(ts), 0)), ts);
    });
}

TEST(Numbering, InferredActualsAreHiddenUsesWrittenOnesSetUses) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype X = b.generic(U"X");
        b.givdef({X});
        celltype Y = b.generic(U"Y");
        celltype f = b.var(U"f", b.power(b.ref(Y)));
        setvardecgens(f, list({Y}));
        // Both references instantiate f's generic Y with X. Only the second is marked as written,
        // through setrefterminst.
        celltype inferred = b.ref(f, bottom, builder::terms({b.ref(X)}));
        celltype written = b.ref(f, bottom, builder::terms({b.ref(X)}));
        setrefterminst(written, TRUEBOOLE);
        celltype def = b.thm({}, {}, {}, {b.rel(equalsdec, inferred, written)});
        pitch(def, b.doc);
        listtype uses = gendec_uses(X);
        ASSERT_EQ(length(uses), 2u);
        // Descending positions: the written one, then the hidden one, whose
        // zed is that of f's reference.
        celltype set = conslist_head(uses), hid = conslist_head(conslist_tail(uses));
        EXPECT_EQ(kindof(set), con::setuse);
        EXPECT_EQ(termzed_term(use_zed(set)), consterms_fore(refterm_terms(written)));
        EXPECT_EQ(kindof(hid), con::hiduse);
        EXPECT_EQ(termzed_term(use_zed(hid)), inferred);
        // Both uses are of a kind that allusestypeset accepts: one set use and one hidden use.
        EXPECT_EQ(allusestypeset(X), 1);
    });
}

TEST(Numbering, UsesInAQuietParagraphKeepTheirOrder) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype r1 = b.ref(U"x"), r2 = b.ref(U"x");
        celltype def = b.thm({}, {}, {}, {b.rel(equalsdec, r1, r2)});
        // Marking the theorem quiet before pitch keeps the document count unchanged and records
        // uses in the order met, r1 before r2.
        setthmdefquiet(def, TRUEBOOLE);
        pitch(def, b.doc);
        listtype uses = vardec_uses(x);
        ASSERT_EQ(length(uses), 2u);
        EXPECT_EQ(termzed_term(use_zed(conslist_head(uses))), r1);
        EXPECT_EQ(termzed_term(use_zed(conslist_head(conslist_tail(uses)))), r2);
        // The count stays 0 because a quiet paragraph adds nothing to it.
        EXPECT_EQ(doc_sitec(b.doc), 0u);
    });
}

TEST(Numbering, AGoalForTheErrorDocumentRecordsNoSpecificationUse) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        // x gets its defining paragraph in the specification, and its use list is saved so it can
        // be compared after the goal is numbered.
        setvardecdef(x, b.axdef(b.text({x}, bottom)));
        listtype before = vardec_uses(x);
        celltype z = b.var(U"z", b.ref(b.nat));
        b.enter({z});
        celltype goal = b.thm({}, {b.text({z}, bottom)}, {}, {b.rel(equalsdec, b.ref(U"x"), b.ref(U"z"))});
        // Numbering into the error document must not touch the uses of specification declarations
        // like x or ℕ.
        ptdef(goal, errordoc);
        EXPECT_EQ(vardec_uses(x), before);
        EXPECT_EQ(vardec_uses(natdec), nil);
        // The goal's own declaration is used, and now belongs to the error
        // document.
        EXPECT_EQ(vardec_doc(z), errordoc);
        EXPECT_EQ(length(vardec_uses(z)), 1u);
    });
}

TEST(Numbering, ASchemaComponentWithoutItsNameIsNoUse) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype a = b.var(U"a", b.ref(b.nat));
        celltype sch = b.text({a}, bottom);
        celltype r = b.ref(a);
        // The reference carries a schema and the name q, which is not the name of a, the schema's
        // declaration.
        setreftermsch(r, sch);
        setreftermname(r, builder::name(U"q"));
        celltype def = mkjumpdef(r);
        pitch(def, b.doc);
        // After numbering, the reference is left without a declaration, and a records no use.
        EXPECT_EQ(refterm_dec(r), bottom);
        EXPECT_EQ(vardec_uses(a), nil);
    });
}

TEST(Numbering, TheCountsOfParagraphsWithoutSitesOfTheirOwn) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype index = mkindexdef();
        // An index paragraph has no sites at all.
        pitch(index, b.doc);
        EXPECT_EQ(def_max(index), 0u);
        celltype type = mktypdef(b.given());
        // A type paragraph numbered into the error document has one site. Searching there gives a
        // paragraph zed.
        ptdef(type, errordoc);
        EXPECT_EQ(def_max(type), 1u);
        EXPECT_EQ(typdef_site(type), 1u);
        EXPECT_EQ(kindof(acdef2(type, 1, 0)), con::defzed);
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype link = mklinkdef(x);
        pitch(link, b.doc);
        // Numbering a link paragraph gives its declared variable site 1, and the search there also
        // yields a paragraph zed.
        EXPECT_EQ(vardec_site(x), 1u);
        EXPECT_EQ(def_max(link), 1u);
        EXPECT_EQ(kindof(acdef2(link, 1, 0)), con::defzed);
        celltype jump = mkjumpdef(b.ref(b.nat));
        pitch(jump, b.doc);
        // Site 1 of a jump paragraph is its term, so the search gives a term zed. A paragraph zed
        // of the same jump still reports site 1.
        EXPECT_EQ(kindof(acdef2(jump, 1, 0)), con::termzed);
        EXPECT_EQ(zedsite(mkdefzed(jump)), 1u);
    });
}

TEST(Numbering, RefusedKindsAreFatal) {
    // fatalline runs the call and returns the fatal message. An end-of-document paragraph is
    // refused by ptdef.
    EXPECT_NE(fatalline([] { ptdef(mkenddocdef(), errordoc); }).find("in ptdef"), std::string::npos);
    // A one-term over a wildcard is refused in both the numbering and the search, and each message
    // names the function that refused it.
    EXPECT_NE(fatalline([] { ptdef(mkjumpdef(mkoneterm(mkwildterm())), errordoc); }).find("(oneterm) in ptterm"),
              std::string::npos);
    EXPECT_NE(fatalline([] { acdef2(mkjumpdef(mkoneterm(mkwildterm())), 1, 0); }).find("(oneterm) in acterm"),
              std::string::npos);
}

// -------------------------------------------------------------------- traces

TEST(Numbering, TheMarksOfTheTheoremFixture) {
    // Runs in a child process so the marks written to standard error can be captured in o.err.
    // dzopt is on only around ptdef, so only the numbering is traced.
    auto o = testsupport::inchild([] {
        startzheap();
        builder b;
        b.prelude();
        celltype g = fixtures[0].build(b)[0];
        dzopt = 1;
        ptdef(g, b.doc);
        dzopt = 0;
    });
    std::string golden = std::string(ZLIB_GOLDEN) + "/theorem.marks";
    // With ZLIB_REGOLD set, the golden file is first rewritten with the current output, so the
    // comparison then matches by construction.
    if (getenv("ZLIB_REGOLD") != nullptr) testsupport::writefile(golden, o.err);
    EXPECT_EQ(o.err, testsupport::readfile(golden));
}

TEST(Search, TheMarksOfASearch) {
    auto o = testsupport::inchild([] {
        startzheap();
        builder b;
        b.prelude();
        b.section(U"S");
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype def = b.thm({}, {}, {}, {b.rel(equalsdec, b.ref(U"x"), b.num(1))});
        ptdef(def, b.doc);
        dzopt = 1;
        // With dzopt on, only this search at site 9 writes marks.
        acdef2(def, 9, 0);
        dzopt = 0;
    });
    // The paragraph, the relation, its tuple and first cell, then the
    // operator: x's reference passed over.
    EXPECT_EQ(o.err, "\nacdef: thmdefP2T3Ts4T7Ts9");
}

TEST(Search, ATraceHoldsTheConstructsEnteredTheLastFirst) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        std::vector<celltype> v = b.vars({U"x", U"y", U"z"}, b.ref(b.nat));
        b.enter(v);
        celltype p = b.rel(b.lt, b.ref(U"x"), b.ref(U"y")), q = b.rel(equalsdec, b.ref(U"z"), b.ref(U"y"));
        celltype conj = b.conj(p, q);
        celltype def = b.thm({}, {}, {}, {conj});
        pitch(def, b.doc);
        // With 1 as the last argument the search leaves its trace in actrace. Finding q records
        // only the conjunction around it, not q itself.
        celltype z = acdef2(def, pred_site(q), 1);
        EXPECT_EQ(predzed_pred(z), q);
        ASSERT_EQ(length(actrace), 1u);
        EXPECT_EQ(predzed_pred(conslist_head(actrace)), conj);
        // A search without trace resets actrace to nil.
        acdef2(def, pred_site(q), 0);
        EXPECT_EQ(actrace, nil);
        // A name inside a term is found; no name is traced.
        celltype ref = consterms_fore(terms(relpred_term(q)));
        z = acdef2(def, siteof(name(ref)), 1);
        EXPECT_EQ(namezed_name(z), name(ref));
        // Three constructs were entered on the way to the name, the last of them, the reference,
        // at the head.
        ASSERT_EQ(length(actrace), 3u);
        EXPECT_EQ(termzed_term(conslist_head(actrace)), ref);
        // Through the document, the zed is linked to the trace.
        z = acdoc(b.doc, siteof(name(ref)));
        EXPECT_EQ(actrace, nil);
        EXPECT_EQ(termzed_term(zed_zed(z)), ref);
        EXPECT_EQ(predzed_pred(zed_zed(zed_zed(z))), q);
        EXPECT_EQ(predzed_pred(zed_zed(zed_zed(zed_zed(z)))), conj);
        EXPECT_EQ(zed_zed(zed_zed(zed_zed(zed_zed(z)))), bottom);
        // traceac runs in a child so its report can be read from standard error; it names an
        // allocation made in acdef2.
        auto o = testsupport::inchild([] { traceac(); });
        EXPECT_NE(o.err.find("allocated "), std::string::npos);
        EXPECT_NE(o.err.find(" bytes in acdef2\n"), std::string::npos);
    });
}

// -------------------------------------------------------------------- round trip

// The family of node a zed of kind k locates.
unsigned locatedfamily(unsigned k) {
    // A tuple selection zed also locates a term. Paragraph zeds and every unlisted kind give 0,
    // which matches no family, so roundtrip skips paragraph zeds.
    switch (k) {
    case con::termzed:
    case con::tuselzed: return fam::term;
    case con::predzed: return fam::pred;
    case con::schzed: return fam::sch;
    case con::deczed: return fam::dec;
    case con::declszed: return fam::decls;
    case con::termszed: return fam::terms;
    case con::namezed: return fam::name;
    case con::nameszed: return fam::names;
    case con::renmszed: return fam::renms;
    case con::renmzed: return fam::renm;
    case con::typezed: return fam::type;
    case con::strzed: return fam::str;
    case con::numbzed: return fam::numb;
    case con::astmzed: return fam::astm;
    case con::adeczed: return fam::adec;
    case con::parentzed: return fam::parent;
    case con::sigzed: return fam::sig;
    default: return 0;
    }
}

// Every site of the paragraph is found again, as a zed of the kind that
// locates a node of its family; the site after the last is not.
void roundtrip(celltype def) {
    // A paragraph without sites would pass vacuously, so at least one is required.
    nattype max = def_max(def);
    ASSERT_GT(max, 0u);
    for (nattype s = 1; s <= max; s++) {
        // Each site must give a zed naming the same site and paragraph. Apart from paragraph zeds,
        // the located cell, with any door looked through, must belong to the family that the zed
        // kind implies.
        celltype z = acdef2(def, s, 0);
        ASSERT_NE(z, bottom) << "site " << s;
        EXPECT_EQ(zedsite(z), s);
        EXPECT_EQ(zed_def(z), def);
        unsigned k = kindof(z);
        if (k == con::defzed) continue;
        celltype cell = zedcell(z);
        EXPECT_EQ(familyof[kindof(kindof(cell) == DOORK ? doorval(cell) : cell)], locatedfamily(k)) << "site " << s;
    }
    // Sites just outside the range 1..max find nothing.
    EXPECT_EQ(acdef2(def, max + 1, 0), bottom);
    EXPECT_EQ(acdef2(def, 0, 0), bottom);
}

// The paragraphs of a fixture: a tactic stands in a tactic paragraph, and
// its one form (which the numbering refuses) is left out.  The free type
// fixture holds each constructor's domain as its type term; the checker
// writes ℙ(domain × F), from which the numbering reads the domain.
std::vector<celltype> paragraphs(int i, builder &b) {
    // Each fixture paragraph is kept in order. Tactics are cut down to their first predicate and
    // wrapped in a tactic paragraph named t with no parameters.
    std::vector<celltype> out;
    for (celltype x : fixtures[i].build(b)) {
        if (familyof[kindof(x)] == fam::tac) {
            setpattacpreds(x, list({conslist_head(pattac_preds(x))}));
            x = mktacdef(builder::word(U"t"), nil, x);
        } else if (kindof(doorval(x)) == con::datdef) {
            celltype fret = conslist_head(datdef_frets(x));
            for (listtype l = fret_bras(fret); l != nil; l = conslist_tail(l)) {
                celltype tyte = vardec_tyte(bra_dec(conslist_head(l)));
                if (tyte_term(tyte) == bottom) continue;
                celltype domain = mkprodterm(builder::terms({tyte_term(tyte), b.ref(fret_dec(fret))}));
                settyteterm(tyte, mkpsterm(domain));
            }
        }
        out.push_back(x);
    }
    return out;
}

// The parameter is the fixture index, from 0 to 5.
class RoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RoundTrip, EverySiteIsFoundAgain) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> defs = paragraphs(GetParam(), b);
        // The document's list is cleared so that it holds only this fixture's paragraphs, pitched
        // in order.
        setdocdefs(b.doc, nil);
        for (celltype def : defs) pitch(def, b.doc);
        for (celltype def : defs) roundtrip(def);
        // Through the document: each paragraph's absolute sites, and the
        // site after one paragraph is the next one's first.
        for (celltype def : defs) {
            // A paragraph's base is the absolute site of its first site, so acdoc must find
            // relative site 1 of that paragraph with no enclosing zed linked.
            celltype z = acdoc(b.doc, def_base(def));
            ASSERT_NE(z, bottom);
            EXPECT_EQ(zed_def(z), def);
            EXPECT_EQ(zedsite(z), 1u);
            EXPECT_EQ(zed_zed(z), bottom);
        }
        // One past the document's count finds nothing, and neither does a bottom document.
        EXPECT_EQ(acdoc(b.doc, doc_sitec(b.doc) + 1), bottom);
        EXPECT_EQ(acdoc(bottom, 1), bottom);
    });
}

// Each instance is named after its fixture.
INSTANTIATE_TEST_SUITE_P(All, RoundTrip, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return fixtures[i.param].name; });

TEST(RoundTrip, TermsOfEveryShapeAndReportsOfTypes) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        // Each declaration its own type term: a term is numbered where it
        // stands, once.
        std::vector<celltype> v = {b.var(U"x", b.ref(b.nat)), b.var(U"y", b.ref(b.nat)), b.var(U"z", b.ref(b.nat))};
        b.enter(v);
        // Selecting component 2 of a tuple gives the term a second site, tuselterm_site2, where
        // the search answers with a tuple selection zed.
        celltype sel = mktuselterm(builder::tuple({b.ref(U"x"), b.ref(U"y")}), 2);
        celltype comp = mkcompterm(b.text({v[2]}, b.rel(b.lt, b.ref(U"z"), b.ref(U"x"))), b.ref(U"z"));
        setcomptermdot(comp, FALSEBOOLE);
        // The renamed declaration w shares x's type and is bound to x through setrenmdec, so the
        // renaming records a use of x.
        celltype renamed = mkvardec(builder::name(U"w"), FALSEBOOLE, vardec_tyte(v[0]));
        celltype r = mkrenm(renamed, builder::name(U"x"));
        setrenmdec(r, v[0]);
        celltype renaming = mksrenmterm(b.ref(U"y"), mkconsrenms(r, mknilrenms()));
        celltype hide = mkhideterm(b.ref(U"x"), mkconsnames(builder::name(U"x"), mknilnames()));
        celltype text = mkstrterm(mkwsymstr(mkwsymstr("t")));
        celltype lambda = mklambdaterm(b.text({v[1]}, bottom), b.ref(U"y"));
        celltype choice = mkifterm(b.rel(equalsdec, b.ref(U"x"), b.num(0)), mkselterm(b.ref(U"x"), builder::name(U"f")), text);
        celltype set = mksetterm(builder::terms({sel, comp, renaming, hide, lambda, choice}));
        celltype def = mkjumpdef(set);
        pitch(def, b.doc);
        roundtrip(def);
        EXPECT_EQ(kindof(acdef2(def, tuselterm_site2(sel), 0)), con::tuselzed);
        EXPECT_EQ(renmzed_renm(acdef2(def, renm_site(r), 0)), r);
        // The renaming's use of x, and z's use hidden in the implicit term.
        EXPECT_EQ(kindof(conslist_head(vardec_uses(v[2]))), con::hiduse);
        bool renamed_use = false;
        // x has several uses; the loop only asks that one of them is a renaming zed for r.
        for (listtype l = vardec_uses(v[0]); l != nil; l = conslist_tail(l)) {
            celltype zed = use_zed(conslist_head(l));
            if (kindof(zed) == con::renmzed && renmzed_renm(zed) == r) renamed_use = true;
        }
        EXPECT_TRUE(renamed_use);
        // A type report: its types, and a quiet one's paragraph numbered anew.
        celltype sig = mkschemasig(list({v[0]}));
        // A quiet type report (the TRUEBOOLE argument) over the jump paragraph's zed gets the same
        // count as that paragraph.
        celltype tc = mktcdef(bottom, mkdefzed(def), mkpstype(prod2(b.given(), mkgentype(v[0]))), mkschematype(sig),
                              TRUEBOOLE, mksym(""), mksym(""), bottom, mksym(""), mksym(""));
        ptdef(tc, errordoc);
        EXPECT_EQ(def_max(tc), def_max(def));
        celltype loud = mktcdef(bottom, mkdefzed(def), mkpstype(b.given()), mkschematype(sig), FALSEBOOLE, mksym(""),
                                mksym(""), bottom, mksym(""), mksym(""));
        ptdef(loud, errordoc);
        // The report, ℙ 𝔸 and 𝔸, the schema type and x's type.
        EXPECT_EQ(def_max(loud), 5u);
        roundtrip(loud);
        EXPECT_EQ(kindof(acdef2(loud, 2, 0)), con::typezed);
    });
}

TEST(RoundTrip, TacticsAndProgramText) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        auto gen = [](const char32_t *n) { return mkgendec(builder::name(n)); };
        celltype v = b.var(U"v", b.ref(b.nat));
        // A declaration pattern with a skip tactic over v, matched inside a sequence with a
        // recursive let tactic. This gives the numbering generic declarations and tactic forms to
        // walk.
        celltype pat = mkdecpat(nil, mkskiptac(), list({v}));
        celltype let = mklettac(list({mktab(mktermjok(gen(U"k")), mkconsequenttaf(1))}),
                                mkstrapptac(list({b.ref(b.nat)})));
        celltype tac = mkseqtac(mkmatchtac(mkskiptac(), list({pat})), mkrectac(gen(U"r"), let));
        celltype tacdef = mktacdef(builder::word(U"t"), list({mktermjok(gen(U"j"))}), tac);
        pitch(tacdef, b.doc);
        roundtrip(tacdef);
        // The declaration of the pattern is followed by its type term.
        EXPECT_EQ(siteof(tyte_term(vardec_tyte(v))), decsite(v) + 2);
        auto pred = [&] { return b.rel(equalsdec, b.ref(b.nat), b.ref(b.nat)); };
        celltype spec = mkspecastm(bottom, nil, pred(), pred());
        // A conditional statement with one else-if pair and an else branch that assigns; the
        // character expressions are plain operands.
        celltype branch = mkifastm(mkcharaexp(65), list({mknullastm()}), list({mkpair(mkcharaexp(66), list({mknullastm()}))}),
                                   list({mkassastm(mkanam(builder::name(U"a"), nil), mkcharaexp(67))}));
        celltype refine = mkrfinedef(bottom, list({spec, branch}));
        pitch(refine, b.doc);
        roundtrip(refine);
        // The expected count, written as a sum, is 28.
        EXPECT_EQ(def_max(refine), 1 + 1 + 2 * 11 + 1 + 3u);
    });
}

TEST(Search, DocumentsSkipQuietAndUnplacedParagraphsAndFilesMapStdin) {
    inheap([] {
        builder b;
        b.prelude();
        // The section is given a file path so that acspec can find its document further on.
        b.section(U"S", "/s/spec.z");
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        auto eq = [&] { return b.thm({}, {}, {}, {b.rel(equalsdec, b.ref(U"x"), b.ref(U"x"))}); };
        celltype first = eq(), quiet = eq(), unplaced = eq(), last = eq();
        setdocdefs(b.doc, nil);
        pitch(first, b.doc);
        setthmdefquiet(quiet, TRUEBOOLE);
        pitch(quiet, b.doc);
        // This paragraph is numbered but gets base 0 and is put into the list by hand, so it has
        // sites without a place in the document.
        ptdef(unplaced, b.doc);
        setdefbase(unplaced, 0);
        setdocdefs(b.doc, mkconslist(unplaced, doc_defs(b.doc)));
        pitch(last, b.doc);
        nattype max = def_max(first);
        // The quiet paragraph and the last one share base max + 1, because neither the quiet nor
        // the unplaced paragraph added to the count.
        EXPECT_EQ(def_base(quiet), max + 1);
        EXPECT_EQ(def_base(last), max + 1);
        // base + max of the first paragraph is the last one's first site.
        celltype z = acdoc(b.doc, def_base(first) + max);
        ASSERT_NE(z, bottom);
        EXPECT_EQ(zed_def(z), last);
        EXPECT_EQ(zed_zed(z), bottom);
        // Every absolute site maps to base + relative site − 1 in a placed paragraph that is not
        // quiet; for example, site max + 2 is the last paragraph's site 2.
        for (nattype a = 1; a <= doc_sitec(b.doc); a++) {
            celltype found = acdoc(b.doc, a);
            ASSERT_NE(found, bottom);
            EXPECT_NE(zed_def(found), quiet);
            EXPECT_NE(zed_def(found), unplaced);
            EXPECT_EQ(def_base(zed_def(found)) + zedsite(found) - 1, a);
        }
        // With rootpath set to the section's file, /dev/stdin resolves to that document. A path
        // that names no loaded document finds nothing.
        rootpath = "/s/spec.z";
        z = acspec("/dev/stdin", max + 2);
        ASSERT_NE(z, bottom);
        EXPECT_EQ(zed_def(z), last);
        EXPECT_EQ(acspec("/dev/stdin", doc_sitec(b.doc) + 1), bottom);
        EXPECT_EQ(acspec("/s/other.z", 1), bottom);
    });
}

// -------------------------------------------------------------------- large input

TEST(Scale, ParagraphsOfAHundredThousandSites) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        std::vector<celltype> v = b.vars({U"x", U"y"}, b.ref(b.nat));
        b.enter(v);
        // A conjunction nested to the left of 6,000 relations (11 sites
        // each), and a set display of 12,000 numbers (3 sites each).
        celltype p = b.rel(b.lt, b.ref(U"x"), b.ref(U"y"));
        // 6,000 relations of 11 sites and 12,000 numbers of 3 sites give over 100,000 sites.
        for (int i = 1; i < 6000; i++) p = b.conj(p, b.rel(b.lt, b.ref(U"x"), b.ref(U"y")));
        std::vector<celltype> nums;
        for (int i = 0; i < 12000; i++) nums.push_back(b.num(i));
        celltype set = mksetterm(builder::terms(nums));
        celltype def = b.thm({}, {}, {}, {p, b.rel(memdec, b.ref(U"x"), set)});
        pitch(def, b.doc);
        nattype max = def_max(def);
        EXPECT_GT(max, 100000u);
        // x is used once in each of the 6,000 relations and once in the membership, 6,001 in all.
        EXPECT_EQ(length(vardec_uses(v[0])), 6001u);
        // Sites are sampled every 997, with tracing on, to keep the test short.
        for (nattype s = 1; s <= max; s += 997) {
            celltype z = acdef2(def, s, 1);
            ASSERT_NE(z, bottom);
            EXPECT_EQ(zedsite(z), s);
        }
        // The document held no counted sites before, so the paragraph's base is 1 and the last
        // absolute site equals max.
        celltype z = acdoc(b.doc, max);
        ASSERT_NE(z, bottom);
        EXPECT_EQ(zedsite(z), max);
        // A quiet paragraph: every use of x has the paragraph's base as its
        // position, and they stay in the order recorded, after the uses of
        // the paragraph before, in time linear in their number.
        celltype first = b.ref(U"x");
        celltype q = b.rel(b.lt, first, b.ref(U"y"));
        for (int i = 1; i < 20000; i++) q = b.conj(q, b.rel(b.lt, b.ref(U"x"), b.ref(U"y")));
        celltype quiet = b.thm({}, {}, {}, {q});
        setthmdefquiet(quiet, TRUEBOOLE);
        pitch(quiet, b.doc);
        listtype uses = vardec_uses(v[0]);
        // 20,000 new uses join the 6,001, with the quiet paragraph's first reference at the head.
        // Skipping 20,000 entries reaches a use from the earlier paragraph.
        EXPECT_EQ(length(uses), 26001u);
        EXPECT_EQ(termzed_term(use_zed(conslist_head(uses))), first);
        for (int i = 0; i < 20000; i++) uses = conslist_tail(uses);
        EXPECT_EQ(zed_def(use_zed(conslist_head(uses))), def);
    });
}

// -------------------------------------------------------------------- queries

// A use of a new term zed at the site, in the paragraph.
celltype useat(celltype def, nattype site) {
    // A wildcard term is given the site by hand and wrapped in a term zed and a set use, so
    // queries can be fed uses at chosen sites.
    celltype t = mkwildterm();
    settermsite(t, site);
    return mksetuse(mktermzed(def, t));
}

TEST(Queries, ZedsInOrderOfSite) {
    inheap([] {
        celltype def = mkjumpdef(mkwildterm());
        auto zedat = [&](nattype s) { return use_zed(useat(def, s)); };
        celltype z3 = zedat(3), z7 = zedat(7), z5 = zedat(5);
        // sortzeds orders by descending site. Zeds that share a site come out in reverse of their
        // input order.
        EXPECT_TRUE(equallists(sortzeds(list({z3, z7, z5})), list({z7, z5, z3})));
        celltype a = zedat(4), b = zedat(4);
        EXPECT_TRUE(equallists(sortzeds(list({a, b})), list({b, a})));
        // Symbol zeds and paragraph zeds of an informal paragraph report site 0. A multi-zed
        // reports 7, the site of z7, the first zed given.
        EXPECT_EQ(zedsite(mksymzed(def, mksym("x"))), 0u);
        EXPECT_EQ(zedsite(mkdefzed(mkinformaldef())), 0u);
        EXPECT_EQ(zedsite(mkmultized(def, z7, z3)), 7u);
    });
    // zedsite refuses a tactic zed as fatal.
    EXPECT_NE(fatalline([] { zedsite(mktaczed(bottom, mkskiptac())); }).find("in zedsite"), std::string::npos);
}

TEST(Queries, WhereUsesLie) {
    inheap([] {
        celltype def = mkjumpdef(mkwildterm());
        celltype d = mkgendec(builder::name(U"d"));
        struct row {
            std::vector<nattype> sites;
            wheretype where;
        } rows[] = {{{2, 9}, AFTER}, {{4, 9}, BOTH}, {{9, 4}, BOTH}, {{4, 5}, BEFORE}, {{1, 2}, NEITHER}, {{}, NEITHER}};
        for (const row &r : rows) {
            std::vector<celltype> uses;
            for (nattype s : r.sites) uses.push_back(useat(def, s));
            setgendecuses(d, list(uses));
            EXPECT_EQ(alluseswhere(list({d}), 3, 8), r.where) << r.sites.size();
        }
        setgendecuses(d, list({useat(def, 3), useat(def, 8)}));
        // The bounds are inclusive: 3..3 catches the use at 3 and 8..9 the one at 8, while 4..7
        // lies between them.
        EXPECT_EQ(decsusedhere(list({d}), 3, 3), 1);
        EXPECT_EQ(decsusedhere(list({d}), 8, 9), 1);
        EXPECT_EQ(decsusedhere(list({d}), 4, 7), 0);
        EXPECT_EQ(allusestypeset(d), 1);
        // A constraint use makes allusestypeset answer 0, where set uses gave 1.
        setgendecuses(d, list({mkconuse(mktermzed(def, mkwildterm()))}));
        EXPECT_EQ(allusestypeset(d), 0);
    });
}

TEST(Queries, TheReportAtASitePrefersAnErrorAndTheOldest) {
    inheap([] {
        celltype def = mkjumpdef(mkwildterm());
        auto report = [&](const char *what, nattype site) {
            return mkreportdef(bottom, use_zed(useat(def, site)), FALSEBOOLE, mksym(""), mksym(what), mksym(""), bottom);
        };
        // Three reports share site 4: one whose text begins "Warning:", then two errors; a third
        // error is at site 5.
        celltype warning = report("Warning: w", 4), error = report("e1", 4), older = report("e2", 4), other = report("e3", 5);
        setjumpdeferrs(def, list({warning, error}));
        // The error beats the warning in either list order. Of two errors at one site, the one
        // later in the list, named older, is chosen.
        EXPECT_EQ(contexterror(def, 4), error);
        setjumpdeferrs(def, list({error, warning}));
        EXPECT_EQ(contexterror(def, 4), error);
        setjumpdeferrs(def, list({error, older, other}));
        EXPECT_EQ(contexterror(def, 4), older);
        EXPECT_EQ(contexterror(def, 5), other);
        // No report at site 6 gives bottom.
        EXPECT_EQ(contexterror(def, 6), bottom);
    });
}

TEST(Queries, ThePredicateOfATheoremAtASite) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"S");
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype h = b.rel(equalsdec, b.ref(U"x"), b.ref(U"x")), c = b.rel(b.lt, b.ref(U"x"), b.ref(U"x"));
        celltype def = b.thm({}, {b.text({x}, bottom)}, {h}, {c});
        pitch(def, b.doc);
        // findpred returns bottom just before h's site. It returns h just after, and c at the
        // paragraph's last site.
        EXPECT_EQ(findpred(pred_site(h) - 1, def), bottom);
        EXPECT_EQ(findpred(pred_site(h) + 1, def), h);
        EXPECT_EQ(findpred(def_max(def), def), c);
        // siteinpreds is 1 from h's own site onward and 0 just before it.
        EXPECT_EQ(siteinpreds(pred_site(h) - 1, def), 0);
        EXPECT_EQ(siteinpreds(pred_site(h), def), 1);
        celltype noh = b.thm({}, {}, {}, {c});
        pitch(noh, b.doc);
        EXPECT_EQ(siteinpreds(pred_site(c), noh), 1);
        // In a theorem with no hypotheses, the conclusion's site lies in the predicates but site 1
        // does not.
        EXPECT_EQ(siteinpreds(1, noh), 0);
    });
}

}  // namespace
