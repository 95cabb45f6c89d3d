// The helpers of the generation tests, and stand-ins for the checker's
// operations that generation calls but that other parts of the checker
// provide: the context stack, the documents of generic parameters and
// normalisation of a reported type (left as it is).
#include "generationtest.h"

#include "eject.h"
#include "zlib.h"

using namespace tarno;

namespace gentest {

namespace {
// The one context record every test level uses. enter resets it in place and points checker at it.
docstack record;
// The test copies of the message files, whose texts are the keys themselves, so a report can be
// asserted by its key.
const std::string scopecopy = std::string(TARNO_TEST_MESSAGES) + "/scope";
const std::string typecopy = std::string(TARNO_TEST_MESSAGES) + "/type";
}  // namespace

std::vector<std::string> reports() {
    std::vector<std::string> out;
    // The queue in specdefs is newest first; reversing it gives the reports in the order made.
    for (listtype l = reverse(checker->specdefs); l != nil; l = conslist_tail(l)) {
        celltype r = conslist_head(l);
        if (kindof(doordefval(r)) == con::reportdef) {
            std::string s = symtext(reportdef_what(r));
            // A scope report's explanation, when it has one, follows its key after a space.
            if (reportdef_why(r) != bottom) s += std::string(" ") + symtext(reportdef_why(r));
            out.push_back(s);
        } else if (kindof(doordefval(r)) == con::tcdef) {
            out.push_back(symtext(tcdef_what(r)));
        }
    }
    return out;
}

void clearreports() { checker->specdefs = nil; }

void enter(celltype doc, celltype def) {
    // The queue of reports stays.
    listtype queued = checker == &record ? record.specdefs : nil;
    // Every other field of the record goes back to its default.
    record = docstack{};
    record.doc = doc;
    record.def = def;
    record.specdefs = queued;
    checker = &record;
}

void inheap(const std::function<void()> &fn) {
    testsupport::expectinchild([&] {
        // The heap is started before anything below allocates cells.
        zsupport::startzheap();
        scopemesstable.filename = scopecopy.c_str();
        typemesstable.filename = typecopy.c_str();
        // Turned on so that nserror records non-standard operators, which it does only under -ws.
        wsopt = 1;
        celltype doc = mkdoc(word(U"spec"), mksym("/s/spec.z"), 0);
        documents = mkconslist(doc, documents);
        // An axiomatic paragraph with an empty text. Its def is what zed_def of each generated
        // constraint is compared against.
        enter(doc, mkaxidef(con::omitbox, nil, nil, text({}, mktruepred())));
        fn();
    });
}

std::string fatalline(const std::function<void()> &fn) {
    auto o = testsupport::ejectinchild([&] {
        zsupport::startzheap();
        // No document: the context record has bottom for doc.
        enter(bottom, mkaxidef(con::omitbox, nil, nil, text({}, mktruepred())));
        fn();
    });
    // Only the first line the child wrote to its error stream is returned.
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
    // Built from the back so that the list keeps the vector's order: {a, b} becomes a followed by
    // b.
    for (size_t i = xs.size(); i-- > 0;) ts = mkconsterms(xs[i], ts);
    return ts;
}

celltype tuple(const std::vector<celltype> &xs) { return typed(mktupleterm(terms(xs))); }

celltype vardec(const char32_t *name, celltype carrier, bool syn) {
    celltype tyte = mktyte(carrier);
    settytetype(tyte, mkvartype());
    // syn chooses x == carrier over x : carrier.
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
    // The default argument 0 stands for no given constraints and is turned into nil before
    // lcsequent sees it.
    celltype r = lcsequent(sequent, constraints == 0 ? nil : constraints);
    applied a;
    // Only the constructor name of each spawned sequent is kept, in the order the rule's list
    // holds them.
    for (listtype l = pair_left(r); l != nil; l = conslist_tail(l))
        a.spawned.push_back(hp_constext(kindof(conslist_head(l))));
    a.constraints = pair_right(r);
    return a;
}

}  // namespace gentest

// ---------------------------------------------------------------- stand-ins

namespace tarno {

// Null until the first enter, which is why that first entry starts with an empty queue of reports.
docstack *checker = nullptr;

// Each generic parameter in gens is given the document of the current context record.
void initgensdoc(listtype gens) {
    for (listtype l = gens; l != nil; l = conslist_tail(l)) setgendecdoc(conslist_head(l), checker->doc);
}

}  // namespace tarno
