// The helpers of the generation tests, and stand-ins for the checker's
// operations that generation calls but that other parts of the checker
// provide: lookup in a signature, the reports (which record what they were
// asked), the declaration set-up, annotation (the fixtures come annotated)
// and unification (a variable is bound to what it meets, equal given types
// agree, different shapes disagree, anything else is left undecided).
#include "generationtest.h"

#include "eject.h"
#include "zlib.h"

using namespace tarno;

namespace gentest {

std::vector<std::string> reports;

namespace {
docstack record;
}

void enter(celltype doc, celltype def) {
    record = docstack{};
    record.doc = doc;
    record.def = def;
    record.specdefs = nil;
    checker = &record;
}

void inheap(const std::function<void()> &fn) {
    testsupport::expectinchild([&] {
        zsupport::startzheap();
        celltype doc = mkdoc(word(U"spec"), mksym("/s/spec.z"), 0);
        documents = mkconslist(doc, documents);
        enter(doc, mkaxidef(con::omitbox, nil, nil, text({}, mktruepred())));
        fn();
    });
}

std::string fatalline(const std::function<void()> &fn) {
    auto o = testsupport::ejectinchild([&] {
        zsupport::startzheap();
        enter(bottom, mkaxidef(con::omitbox, nil, nil, text({}, mktruepred())));
        fn();
    });
    return testsupport::firstline(o.err);
}

celltype word(const char32_t *text) { return findword(Z(text)); }
celltype lit(const char32_t *text) { return mklitname(word(text), nil); }
celltype refname(const char32_t *text) { return mkrefname(word(text), nil); }

celltype typed(celltype term) {
    settermtype(term, mkvartype());
    return term;
}

celltype ref(const char32_t *text) { return typed(mkrefterm(refname(text), mknilterms())); }

celltype terms(const std::vector<celltype> &xs) {
    celltype ts = mknilterms();
    for (size_t i = xs.size(); i-- > 0;) ts = mkconsterms(xs[i], ts);
    return ts;
}

celltype tuple(const std::vector<celltype> &xs) { return typed(mktupleterm(terms(xs))); }

celltype vardec(const char32_t *name, celltype carrier, bool syn) {
    celltype tyte = mktyte(carrier);
    settytetype(tyte, mkvartype());
    celltype dec = mkvardec(lit(name), syn ? TRUEBOOLE : FALSEBOOLE, tyte);
    setvardecsig(dec, mkvarsig());
    return dec;
}

celltype decls(const std::vector<celltype> &decs) {
    celltype ds = mknildecls();
    for (size_t i = decs.size(); i-- > 0;) ds = mkconsdecls(decs[i], ds);
    return ds;
}

celltype text(const std::vector<celltype> &decs, celltype pred) {
    celltype sch = mktextsch(decls(decs), pred);
    setschsig(sch, mkvarsig());
    return sch;
}

celltype list(const std::vector<celltype> &xs) { return zsupport::list(xs); }

std::vector<std::string> describe(listtype constraints) {
    std::vector<std::string> out;
    for (listtype l = constraints; l != nil; l = conslist_tail(l)) {
        celltype c = conslist_head(l);
        std::string s = hp_constext(kindof(c));
        if (kindof(c) == con::unifyconstraint) s += std::string(" ") + symtext(unifyconstraint_what(c));
        out.push_back(s);
    }
    return out;
}

applied apply(celltype sequent, listtype constraints) {
    celltype r = lcsequent(sequent, constraints == 0 ? nil : constraints);
    applied a;
    for (listtype l = pair_left(r); l != nil; l = conslist_tail(l))
        a.spawned.push_back(hp_constext(kindof(conslist_head(l))));
    a.constraints = pair_right(r);
    return a;
}

}  // namespace gentest

// ---------------------------------------------------------------- stand-ins

namespace tarno {

docstack *checker = nullptr;

celltype decinenv(celltype name, celltype sig) {
    std::vector<celltype> todo{sig};
    while (!todo.empty()) {
        celltype s = prunesig(todo.back());
        todo.pop_back();
        switch (kindof(s)) {
        case con::schemasig: {
            celltype d = finddec(name, schemasig_decs(s));
            if (d != bottom) return d;
            break;
        }
        case con::oversig:
            todo.push_back(oversig_sig1(s));
            todo.push_back(oversig_sig2(s));
            break;
        case con::mergesig:
            todo.push_back(mergesig_sig2(s));
            todo.push_back(mergesig_sig1(s));
            break;
        default: break;
        }
    }
    return bottom;
}

void srerror(celltype, celltype, const char *key, std::initializer_list<yyarg>) {
    gentest::reports.push_back(std::string("srerror ") + key);
}
void nserror(celltype, const char *what) { gentest::reports.push_back(std::string("nserror ") + what); }
void undefref(celltype, celltype, int link) { gentest::reports.push_back("undefref " + std::to_string(link)); }
void tcerror(const char *, celltype, const char *, celltype, const char *key, celltype, celltype) {
    gentest::reports.push_back(std::string("tcerror ") + key);
}
void initvardec(celltype vardec) {
    if (checker->doc != bottom) setvardecdoc(vardec, checker->doc);
}
void initgensdoc(listtype gens) {
    for (listtype l = gens; l != nil; l = conslist_tail(l)) setgendecdoc(conslist_head(l), checker->doc);
}
void vadef(celltype) {}

tertiary unify(celltype a, celltype b) {
    a = prune(a);
    b = prune(b);
    if (a == b) return YES;
    if (kindof(a) == con::vartype) return setvartypetype(a, b), YES;
    if (kindof(b) == con::vartype) return setvartypetype(b, a), YES;
    if (kindof(a) != kindof(b)) return NO;
    switch (kindof(a)) {
    case con::pstype: return unify(pstype_type(a), pstype_type(b));
    case con::giventype: return giventype_dec(a) == giventype_dec(b) ? YES : NO;
    default: return MAYBE;
    }
}

tertiary unifysigs(celltype a, celltype b) {
    a = prunesig(a);
    b = prunesig(b);
    if (a == b) return YES;
    if (kindof(a) == con::varsig) return setvarsigsig(a, b), YES;
    if (kindof(b) == con::varsig) return setvarsigsig(b, a), YES;
    return MAYBE;
}

}  // namespace tarno
