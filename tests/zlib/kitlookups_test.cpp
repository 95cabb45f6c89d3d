// The toolkit lookups: the order of the toolkit sections, the kinds of
// paragraph searched, named sections, templates of a section, and the
// three declarations kept in roots, a missing real division among them.
#include <gtest/gtest.h>

#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

celltype Zname(const char32_t *t) { return builder::name(t); }

TEST(KitLookups, SectionsInToolkitOrderAndParagraphKinds) {
    inheap([] {
        builder b;
        b.prelude();
        // "numdefs", read after "prelude", comes first in the toolkit order;
        // so would "toolkit" had it declared ℕ.
        b.section(U"toolkit");
        celltype F = b.generic(U"F");
        celltype k = mkvardec(builder::name(U"k"), FALSEBOOLE, mktyte(bottom));
        celltype fret = mkfret(F, list({mkbra(k, bottom)}));
        celltype ft = mkdatdef(list({fret}));
        b.pitch(ft);
        b.section(U"numdefs");
        celltype n2 = b.var(U"\u2115", builder::power(b.ref(b.arithmos)));
        b.axdef(builder::text({n2}, bottom));
        EXPECT_EQ(findkitdec(Zname(U"\u2115")), n2);
        EXPECT_EQ(findkitdec(Zname(U"\u2124")), b.ints);
        EXPECT_EQ(findkitdec(Zname(U"\U0001d538")), b.arithmos);   // a given set
        EXPECT_EQ(findkitdec(Zname(U"F")), F);                     // a free type
        EXPECT_EQ(findkitdec(Zname(U"k")), k);                     // and its branch
        EXPECT_EQ(findkitdec(Zname(U"nothing")), bottom);
        EXPECT_EQ(finddecindocs(Zname(U"\u2115"), list({mksym("absent"), mksym("prelude"), mksym("numdefs")})),
                  b.nat);
    });
}

TEST(KitLookups, TemplatesOfASection) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"toolkit");
        celltype fix = decfix(b.lt);
        b.pitch(mkfixdef(list({decfix(b.plus), fix})));
        EXPECT_EQ(findfixindoc(ltword, Z(U"toolkit")), fix);
        EXPECT_EQ(findfixindoc(geqword, Z(U"toolkit")), bottom);
    });
    EXPECT_EQ(fatalline([] { findfixindoc(ltword, Z(U"toolkit")); }),
              testsupport::ejected("findfixindoc of a section not loaded"));
}

TEST(KitLookups, DivisionAndUnaryMinusKeptInRoots) {
    inheap([] {
        builder b;
        b.prelude();
        EXPECT_EQ(findrdivdec(), bottom);
        EXPECT_EQ(findrdivdec(), bottom);
        EXPECT_EQ(rdivdec, bottom);
        // A section read later that declares it is found.
        b.section(U"toolkit");
        celltype div = b.var(U" _ \u00f7 _ ", builder::power(b.ref(b.arithmos)));
        celltype idiv = b.var(U" _ div _ ", builder::power(b.ref(b.arithmos)));
        celltype minus = b.var(U"-", builder::power(b.ref(b.arithmos)));
        b.axdef(builder::text({div, idiv, minus}, bottom));
        EXPECT_EQ(findrdivdec(), div);
        EXPECT_EQ(rdivdec, div);
        EXPECT_EQ(findidivdec(), idiv);
        EXPECT_EQ(finduminusdec(), minus);
        EXPECT_EQ(uminusdec, minus);
    });
    EXPECT_EQ(fatalline([] {
                  builder b;
                  b.prelude();
                  findidivdec();
              }),
              testsupport::ejected("Can't find declaration of integer division"));
    EXPECT_EQ(fatalline([] {
                  builder b;
                  b.prelude();
                  finduminusdec();
              }),
              testsupport::ejected("Can't find declaration of unary minus"));
}

}  // namespace
