// The worklist and the rules of paragraphs, declarations, schema texts and
// predicates: the preorder of the walk and its trace, the constraints of a
// schema text, abbreviations, free-type carriers, operator types, the
// reports made at once, and the once-per-run reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "generationtest.h"
#include "zlib.h"

using namespace tarno;
using namespace gentest;

namespace {

using strings = std::vector<std::string>;

// The lines the -dc trace wrote, without the program's name in front.
strings tracelines(const std::string &err) {
    strings lines;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        std::string line = err.substr(start, end - start);
        size_t in = line.find("In ");
        if (in != std::string::npos) lines.push_back(line.substr(in));
        start = end + 1;
    }
    return lines;
}

// [x : A; y : A | x = y] as an axiomatic paragraph.
celltype schemapara() {
    celltype x = vardec(U"x", ref(U"A")), y = vardec(U"y", ref(U"A"));
    celltype pred = mkrelpred(ref(U" _ = _ "), gentest::tuple({ref(U"x"), ref(U"y")}), bottom);
    return mkaxidef(con::omitbox, nil, nil, text({x, y}, pred));
}

TEST(Worklist, WalksInPreorderAndTracesEverySequent) {
    auto o = testsupport::inchild([] {
        zsupport::startzheap();
        enter(bottom, bottom);
        celltype def = schemapara();
        enter(bottom, def);
        dcopt = 1;
        listtype left = typecheck(mkdefsequent(mkschemasig(nil), def));
        dcopt = 0;
        fprintf(stderr, "%s\n", testing::PrintToString(describe(left)).c_str());
    });
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    // The generation half of the trace, up to the count handed to the solver.
    strings lines = tracelines(o.err);
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].rfind("In typecheck,", 0) == 0) lines.resize(i + 1);
    const strings expected{
        "In lcsequent, defsequent",   "In lcsequent, schsequent",   "In lcsequent, declssequent",
        "In lcsequent, decsequent",   "In lcsequent, termsequent",  "In lcsequent, declssequent",
        "In lcsequent, decsequent",   "In lcsequent, termsequent",  "In lcsequent, declssequent",
        "In lcsequent, predsequent",  "In lcsequent, termsequent",  "In lcsequent, termsequent",
        "In lcsequent, termssequent", "In lcsequent, termsequent",  "In lcsequent, termssequent",
        "In lcsequent, termsequent",  "In lcsequent, termssequent",
        "In typecheck, returning 7 unsolved constraints",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Worklist, SchemaTextsMergeTheirDeclarationsSignatures) {
    inheap([] {
        celltype env = mkschemasig(nil);
        // No declaration: the empty signature; one: no compatibility constraint.
        celltype none = text({}, mktruepred());
        applied a = apply(mkschsequent(env, none));
        EXPECT_EQ(a.constraints, nil);
        celltype s = prunesig(sch_sig(none));
        ASSERT_EQ(kindof(s), con::schemasig);
        EXPECT_EQ(schemasig_decs(s), nil);

        celltype x = vardec(U"x", ref(U"A"));
        EXPECT_EQ(apply(mkschsequent(env, text({x}, mktruepred()))).constraints, nil);

        // Two: the merge of both, the first innermost, and their compatibility, the last first.
        celltype y = vardec(U"y", ref(U"A")), z = vardec(U"z", ref(U"A"));
        celltype two = text({y, z}, mktruepred());
        applied b = apply(mkschsequent(env, two));
        EXPECT_EQ(b.spawned, (strings{"predsequent", "declssequent"}));
        ASSERT_EQ(describe(b.constraints), strings{"compatconstraint"});
        listtype sigs = compatconstraint_sigs(conslist_head(b.constraints));
        EXPECT_EQ(elements(sigs), (std::vector<celltype>{decsig(z), decsig(y)})) << "the last declaration's signature first";
        // The text's signature is the merge of both (in canonical order).
        std::vector<celltype> leaves, todo{sch_sig(two)};
        while (!todo.empty()) {
            celltype m = prunesig(todo.back());
            todo.pop_back();
            if (kindof(m) == con::mergesig) {
                todo.push_back(mergesig_sig1(m));
                todo.push_back(mergesig_sig2(m));
            } else if (kindof(m) != con::schemasig || schemasig_decs(m) != nil) {
                leaves.push_back(m);
            }
        }
        std::sort(leaves.begin(), leaves.end());
        std::vector<celltype> both{decsig(y), decsig(z)};
        std::sort(both.begin(), both.end());
        EXPECT_EQ(leaves, both);
    });
}

TEST(Worklist, DeclarationsEquateTheirCarriers) {
    inheap([] {
        celltype env = mkschemasig(nil);
        // x : A: the carrier's type is a set of the declared type, decided at once.
        celltype x = vardec(U"x", ref(U"A"));
        applied a = apply(mkdecsequent(env, x));
        EXPECT_EQ(a.spawned, strings{"termsequent"});
        EXPECT_EQ(a.constraints, nil);
        celltype t = prune(term_type(decterm(x)));
        ASSERT_EQ(kindof(t), con::pstype);
        EXPECT_EQ(prune(pstype_type(t)), prune(decstype(x)));
        // The declaration's signature is the one of itself.
        celltype s = prunesig(decsig(x));
        ASSERT_EQ(kindof(s), con::schemasig);
        EXPECT_EQ(elements(schemasig_decs(s)), std::vector<celltype>{x});

        // y == e: y and e share one variable, and nothing is reported.
        celltype y = vardec(U"y", ref(U"e"), true);
        clearreports();
        EXPECT_EQ(apply(mkdecsequent(env, y)).constraints, nil);
        EXPECT_EQ(prune(decstype(y)), prune(term_type(decterm(y))));
        EXPECT_TRUE(reports().empty());
    });
}

TEST(Worklist, OperatorTypesFollowTheFixity) {
    inheap([] {
        auto temp = [](int operands) {
            std::vector<celltype> parts;
            for (int i = 0; i < operands; i++) parts.push_back(mkpair(normrandname, word(U"op")));
            return list(parts);
        };
        auto declared = [&](unsigned cat, int operands) {
            celltype dec = vardec(U"op", ref(U"A"));
            setvardecfix(dec, mkfix(cat, 1, FALSEBOOLE, temp(operands)));
            return opdectype(dec);
        };
        auto shape = [](celltype t) {
            std::string s;
            std::function<void(celltype)> show = [&](celltype u) {
                switch (kindof(u)) {
                case con::pstype: s += "P("; show(pstype_type(u)); s += ")"; return;
                case con::prodtype: {
                    s += "(";
                    const char *sep = "";
                    for (listtype l = prodtype_types(u); l != nil; l = conslist_tail(l)) {
                        s += sep;
                        show(conslist_head(l));
                        sep = "*";
                    }
                    s += ")";
                    return;
                }
                case con::vartype: s += "a"; return;
                default: s += "?";
                }
            };
            show(t);
            return s;
        };
        EXPECT_EQ(shape(declared(con::gencat, 1)), "P(a)");
        EXPECT_EQ(shape(declared(con::relcat, 1)), "P(a)");
        EXPECT_EQ(shape(declared(con::relcat, 2)), "P((a*a))");
        EXPECT_EQ(shape(declared(con::funcat, 1)), "P((a*a))");
        EXPECT_EQ(shape(declared(con::funcat, 2)), "P(((a*a)*a))");
        // A declaration with a fixity gets its operator equation queued.
        celltype op = vardec(U"op", ref(U"A"));
        setvardecfix(op, mkfix(con::relcat, 1, FALSEBOOLE, temp(2)));
        EXPECT_EQ(describe(apply(mkdecsequent(mkschemasig(nil), op)).constraints),
                  strings{"unifyconstraint T_OPDECTYPE"});
    });
}

TEST(Worklist, GenericTemplatesWantGenericParameters) {
    inheap([] {
        // A generic operator template for "op" in the document: a declaration
        // of op without generic parameters is reported and still gets it.
        celltype fix = mkfix(con::gencat, 1, FALSEBOOLE, nil);
        setfixword(fix, word(U"op"));
        setdocfixs(checker->doc, list({fix}));
        celltype op = vardec(U"op", ref(U"A"));
        clearreports();
        applied a = apply(mkdecsequent(mkschemasig(nil), op));
        EXPECT_EQ(reports(), strings{"R_GENPARAMS"});
        EXPECT_EQ(decfix(op), fix);
        EXPECT_EQ(describe(a.constraints), strings{"unifyconstraint T_OPDECTYPE"});
        // With a generic parameter: no report.
        celltype gen = vardec(U"op", ref(U"A"));
        setvardecgens(gen, list({mkgendec(lit(U"X"))}));
        clearreports();
        apply(mkdecsequent(mkschemasig(nil), gen));
        EXPECT_TRUE(reports().empty());
        EXPECT_EQ(decfix(gen), fix);
    });
}

TEST(Worklist, FreeTypeBranchesGetTheirCarriers) {
    inheap([] {
        // T ::= c | d⟨⟨D⟩⟩ | e⟨⟨D⟩⟩ written as a mixfix operator.
        celltype T = mkgendec(lit(U"T"));
        auto branch = [](const char32_t *name, celltype domain, celltype fix) {
            celltype tyte = mktyte(domain);
            settytetype(tyte, mkvartype());
            return mkbra(mkvardec(lit(name), FALSEBOOLE, tyte), fix);
        };
        celltype c = branch(U"c", bottom, bottom), d = branch(U"d", ref(U"D"), bottom);
        celltype e = branch(U"e", ref(U"D"), mkfix(con::funcat, 1, FALSEBOOLE, nil));
        celltype def = mkdatdef(list({mkfret(T, list({c, d, e}))}));
        enter(checker->doc, def);
        clearreports();
        applied a = apply(mkdefsequent(mkschemasig(nil), def));
        EXPECT_EQ(a.spawned, (strings{"termsequent", "termsequent", "termsequent"}));
        EXPECT_EQ(reports(), strings{"Warning R_NONSTANDARD mixfix operators as injections"});

        // The constant: a reference to T, a set of the branch's type.
        celltype ct = dectyte(bra_dec(c));
        celltype cref = tyte_term(ct);
        ASSERT_EQ(kindof(cref), con::refterm);
        EXPECT_TRUE(equalnames(refterm_name(cref), lit(U"T")));
        ASSERT_EQ(kindof(term_type(cref)), con::pstype);
        EXPECT_EQ(pstype_type(term_type(cref)), tyte_type(ct));
        // The injection: ℙ(D × T).
        celltype dt = dectyte(bra_dec(d));
        celltype carrier = tyte_term(dt);
        ASSERT_EQ(kindof(carrier), con::psterm);
        EXPECT_EQ(pstype_type(term_type(carrier)), tyte_type(dt));
        celltype product = psterm_term(carrier);
        ASSERT_EQ(kindof(product), con::prodterm);
        celltype parts = prodterm_terms(product);
        EXPECT_EQ(kindof(term_type(product)), con::vartype);
        EXPECT_EQ(kindof(consterms_fore(parts)), con::refterm);
        EXPECT_TRUE(equalnames(refterm_name(consterms_fore(consterms_rear(parts))), lit(U"T")));
    });
}

// A conjecture with the given hypotheses and consequents, named word.
celltype conjecture(celltype name, int hyppreds, int concl) {
    std::vector<celltype> hp, cp;
    for (int i = 0; i < hyppreds; i++) hp.push_back(mktruepred());
    for (int i = 0; i < concl; i++) cp.push_back(mktruepred());
    celltype def = mkthmdef(nil, nil, mkhyp(nil, list(hp)), list(cp));
    if (name != bottom) setthmdefword(def, name);
    return def;
}

TEST(Worklist, NamedConjecturesClashOnlyInOneDirectory) {
    inheap([] {
        celltype w = word(U"lemma");
        auto section = [&](const char *path, int named) {
            celltype doc = mkdoc(word(U"sect"), mksym(path), 0);
            std::vector<celltype> defs;
            for (int i = 0; i < named; i++) defs.push_back(conjecture(w, 0, 1));
            defs.push_back(conjecture(word(U"other"), 0, 1));
            setdocdefs(doc, list(defs));
            documents = mkconslist(doc, documents);
            return doc;
        };
        struct row {
            const char *here, *there;
            int named, reports;
        } rows[] = {
            {"/a/x.z", "/a/y.z", 2, 2},   // the same directory: one report per namesake
            {"/a/x.z", "/b/y.z", 2, 0},   // another directory: none
            {"x.z", "y.z", 1, 1},         // paths without "/" lie in "."
            {"x.z", "/x.z", 1, 0},        // "." is not the root
        };
        for (const row &r : rows) {
            documents = nil;
            section(r.there, r.named);
            celltype doc = section(r.here, 0);
            celltype def = conjecture(w, 0, 1);
            setdocdefs(doc, mkconslist(def, doc_defs(doc)));   // the paragraph itself is no namesake
            enter(doc, def);
            clearreports();
            apply(mkdefsequent(mkschemasig(nil), def));
            EXPECT_EQ(reports(), strings(static_cast<size_t>(r.reports), "R_MULTICONJNAMES"))
                << r.here << " and " << r.there;
        }
    });
}

TEST(Worklist, NonStandardFeaturesAreReportedOncePerRun) {
    inheap([] {
        celltype env = mkschemasig(nil);
        auto run = [&](celltype def) {
            enter(checker->doc, def);
            apply(mkdefsequent(env, def));
        };
        clearreports();
        run(conjecture(bottom, 0, 1));   // a plain conjecture is standard
        run(conjecture(bottom, 1, 1));
        run(conjecture(bottom, 0, 2));
        // Not shown without -ws, and the flag is set all the same.
        wsopt = 0;
        celltype X = mkgendec(lit(U"X"));
        run(mkaxidef(con::omitbox, nil, list({X}), text({}, mktruepred())));
        wsopt = 1;
        celltype Y = mkgendec(lit(U"Y"));
        run(mkaxidef(con::omitbox, nil, list({Y}), text({}, mktruepred())));
        EXPECT_EQ(reports(), strings{"Warning R_NONSTANDARD non-conjecture sequents"});
    });
}

TEST(Worklist, RepeatedGenericParametersAreReportedPerEarlierNamesake) {
    inheap([] {
        std::vector<celltype> gens;
        for (const char32_t *n : {U"X", U"Y", U"X", U"X", U"Z"}) gens.push_back(mkgendec(lit(n)));
        clearreports();
        celltype def = mkaxidef(con::omitbox, list(gens), nil, text({}, mktruepred()));
        enter(checker->doc, def);
        apply(mkdefsequent(mkschemasig(nil), def));
        EXPECT_EQ(reports(), strings(2, "R_MULTIGENS"));
    });
}

TEST(Worklist, PredicatesSpawnTheirPartsInOrder) {
    inheap([] {
        celltype env = mkschemasig(nil);
        celltype p = mkrelpred(ref(U"R"), ref(U"a"), bottom);
        struct row {
            celltype pred;
            strings spawned, constraints;
        } rows[] = {
            {mklogpred(mkandlog(con::andlog), mktruepred(), mkfalsepred()), {"predsequent", "predsequent"}, {}},
            {mknegpred(mktruepred()), {"predsequent"}, {}},
            {mkqntpred(con::forallqnt, text({}, mktruepred()), mktruepred()), {"predsequent", "schsequent"}, {}},
            {p, {"termsequent", "termsequent"}, {"relconstraint"}},
            {mkjokpred(lit(U"P")), {}, {"jokpredconstraint"}},
            {mktermpred(ref(U"S")), {"termsequent"}, {"thetaconstraint"}},
        };
        for (const row &r : rows) {
            applied a = apply(mkpredsequent(env, r.pred));
            EXPECT_EQ(a.spawned, r.spawned) << hp_constext(kindof(r.pred));
            EXPECT_EQ(describe(a.constraints), r.constraints) << hp_constext(kindof(r.pred));
        }
    });
}

TEST(Worklist, DeepSyntaxNeedsNoDeepStack) {
    inheap([] {
        // Conjunctions nested to the left and to the right, and a long set
        // extension: the worklist holds what waits, the C++ stack does not.
        celltype left = mktruepred(), right = mktruepred();
        for (int i = 0; i < 200000; i++) {
            left = mklogpred(mkandlog(con::andlog), left, mktruepred());
            right = mklogpred(mkandlog(con::andlog), mktruepred(), right);
        }
        EXPECT_EQ(typecheck(mkpredsequent(mkschemasig(nil), left)), nil);
        EXPECT_EQ(typecheck(mkpredsequent(mkschemasig(nil), right)), nil);
        std::vector<celltype> numbers(100000);
        for (celltype &n : numbers) n = typed(mknumbterm(mkunivnumb(bottom)));
        // Every equation of the display is settled by the solver.
        EXPECT_EQ(length(typecheck(mktermsequent(mkschemasig(nil), typed(mksetterm(terms(numbers)))))), 0u);
    });
}

TEST(Worklist, StrayKindsAreInternalErrors) {
    EXPECT_NE(fatalline([] { lcsequent(mktruepred(), nil); }).find("lcsequent"), std::string::npos);
    EXPECT_NE(fatalline([] { lcsequent(mkpredsequent(mkschemasig(nil), mkonepred(mktruepred())), nil); })
                  .find("lcpred"),
              std::string::npos);
}

}  // namespace
