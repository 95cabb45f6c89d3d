// The paragraph fixture of the checker's tests.
#include "checkfixture.h"

#include "child.h"
#include "eject.h"

using namespace tarno;

namespace tarno {

// Until the driver and the steps of a check before solving are in the
// library, these stand in for them; the library's own definitions win
// when they are linked.
__attribute__((weak)) docstack *checker = nullptr;
__attribute__((weak)) listtype typecheck(celltype) { eject("typecheck is not in this test"); }
__attribute__((weak)) tertiary unify(celltype, celltype) { eject("unify is not in this test"); }
__attribute__((weak)) listtype instances(celltype, celltype, listtype) { eject("instances is not in this test"); }
__attribute__((weak)) void ckname(celltype, celltype) { eject("ckname is not in this test"); }
__attribute__((weak)) celltype dummydec(celltype) { eject("dummydec is not in this test"); }
__attribute__((weak)) listtype dummyenv(listtype) { eject("dummyenv is not in this test"); }

}  // namespace tarno

namespace checktest {

namespace {

// The paths are static so that the c_str pointers handed to the message tables stay valid after
// this returns; the tables are set before the heap is started.
void startparagraph(const std::function<void(zsupport::builder &, celltype def)> &fn) {
    static const std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope";
    static const std::string type = std::string(TARNO_TEST_MESSAGES) + "/type";
    scopemesstable.filename = scope.c_str();
    typemesstable.filename = type.c_str();
    zsupport::startzheap();
    zsupport::builder b;
    b.prelude();
    celltype prelude = b.doc;
    // The section "spec" imports the prelude document built just before it, and the paragraph
    // under check is an axiomatic box whose text has no declarations and the predicate true.
    b.section(U"spec", "/s/spec.z", 0, {prelude});
    celltype def = b.axdef(zsupport::builder::text({}, mktruepred()));
    // Static so that the global checker never points into a finished stack frame.
    static docstack top;
    top = {b.doc, def, nil, 0, 0, nullptr};
    checker = &top;
    fn(b, def);
}

}  // namespace

void inparagraph(const std::function<void(zsupport::builder &, celltype def)> &fn) {
    // The child's assertions are counted in the parent, unlike in paragraphoutput below.
    testsupport::expectinchild([&] { startparagraph(fn); });
}

testsupport::Outcome paragraphoutput(const std::function<void(zsupport::builder &, celltype def)> &fn) {
    return testsupport::inchild([&] { startparagraph(fn); });
}

std::string reportlist(celltype def) {
    std::string keys;
    // The reports are reversed before the walk so that the keys come out oldest first.
    for (celltype l : elements(reverse(deferrs(def)))) {
        celltype r = doordefval(l);
        // A type-check report keeps its key in tcdef_what and any other in reportdef_what.
        const char *what = kindof(r) == con::tcdef ? symtext(tcdef_what(l)) : symtext(reportdef_what(l));
        // A space goes before every key but the first, so one report gives no separator.
        if (!keys.empty()) keys += ' ';
        keys += what;
    }
    return keys;
}

}  // namespace checktest
