// Declarations: what each kind answers, what instances and local copies pass
// on, the setters' quiet kinds, and the back-links of new paragraphs.
#include <gtest/gtest.h>

#include "typestest.h"

using namespace tarno;
using testsupport::expectinchild;
using typestest::badconsline;
using typestest::fatalline;
using typestest::list1;
using typestest::list2;
using typestest::namecell;

TEST(Decs, InstancesAndLocalCopiesLookThrough) {
    expectinchild([] {
        heaptest::startheap();
        celltype name = namecell("x");
        celltype tyte = mktyte(bottom);
        // v is the base: local copies it with a fresh tyte, and inst instantiates local.
        celltype v = mkvardec(name, 64, tyte);
        celltype local = mklocaldec(v, mktyte(bottom));
        celltype inst = mkinstdec(local, mktyte(bottom));
        // The name and the syntax number come from v, through both the instance and the local
        // copy.
        EXPECT_EQ(decname(inst), name);
        EXPECT_EQ(decsyn(inst), 64);
        // basedec strips instance after instance down to v, but stops at a local copy, which is
        // its own base.
        EXPECT_EQ(basedec(mkinstdec(mkinstdec(v, tyte), tyte)), v);
        EXPECT_EQ(basedec(local), local);

        // An instance has its own paragraph, but its document, uses, generic
        // parameters and printed name are those of what it instantiates.
        celltype vinst = mkinstdec(v, mktyte(bottom));
        celltype own = mkaxidef(67, nil, nil, bottom), theirs = mkaxidef(67, nil, nil, bottom);
        celltype doc = mkdoc(mkword(mkwsymstr("s")), mksym("s.z"), 0);
        celltype gens = list1(mkgendec(namecell("X")));
        celltype uses = list1(mksetuse(bottom));
        celltype pname = namecell("p");
        // The instance and v each keep their own paragraph, so setting one leaves the other as it
        // was.
        setdecdef(vinst, own);
        setdecdef(v, theirs);
        setvardecdoc(v, doc);
        setdecuses(v, uses);
        setvardecgens(v, gens);
        setdecpname(vinst, pname);   // passed on to v
        // decdef answers from vinst's own paragraph, while the doc, uses and gens set on v are
        // read back through vinst.
        EXPECT_EQ(decdef(vinst), own);
        EXPECT_EQ(decdef(v), theirs);
        EXPECT_EQ(decdoc(vinst), doc);
        EXPECT_EQ(decuses(vinst), uses);
        EXPECT_EQ(decgens(vinst), gens);
        // No generic constraints were set on v, and the instance reports nil for them.
        EXPECT_EQ(decgtcs(vinst), nil);
        EXPECT_EQ(decpname(vinst), pname);
        EXPECT_EQ(vardec_pname(v), pname);
        // A local copy answers bottom to decfix.
        EXPECT_EQ(decfix(local), bottom);

        // A local copy's paragraph is that of the first declaration of its
        // schema text.
        setlocaldecsch(local, mktextsch(mkconsdecls(v, mknildecls()), mktruepred()));
        // The schema text's declarations begin with v, so the local copy's paragraph is theirs,
        // v's.
        EXPECT_EQ(decdef(local), theirs);
        // A local copy answers nil for jokers, and a vardec made without a term answers bottom.
        EXPECT_EQ(decjoks(local), nil);
        EXPECT_EQ(decterm(v), bottom);
        // dectyte returns the very tyte v was made with.
        EXPECT_EQ(dectyte(v), tyte);
    });
}

TEST(Decs, KindsWithFixedAnswers) {
    expectinchild([] {
        heaptest::startheap();
        celltype j = mkjokdec(namecell("J"));
        // Two requests for a joker's signature give two distinct schemasig cells, each with no
        // declarations: a new one is made on each call.
        celltype s1 = decsig(j), s2 = decsig(j);
        EXPECT_EQ(kindof(s1), con::schemasig);
        EXPECT_EQ(schemasig_decs(s1), nil);
        EXPECT_NE(s1, s2);
        // Wild, as- and one-declarations also answer with a schemasig.
        for (celltype d : {mkwilddec(), mkasdec(j, j), mkonedec(j)}) EXPECT_EQ(kindof(decsig(d)), con::schemasig);
        EXPECT_EQ(decgens(mkwilddec()), nil);
        EXPECT_EQ(decdef(j), bottom);
        EXPECT_EQ(decdef(mkincldec(mktyte(bottom))), bottom);
        // A joker's printed name is the name it was made with.
        EXPECT_EQ(decpname(j), jokdec_name(j));

        // Setters that have nothing to set return quietly.
        celltype d = mkaxidef(67, nil, nil, bottom);
        celltype incl = mkincldec(mktyte(bottom));
        // incl, the joker and a wild declaration hold no paragraph, so these calls return without
        // effect, as the bottom read back from incl shows.
        setdecdef(incl, d);
        setdecdef(j, d);
        setdecdef(mkwilddec(), d);
        EXPECT_EQ(decdef(incl), bottom);
        // A joker as a declaration links the declaration it stands for; a
        // onedec leaves the declaration it names alone.
        celltype x = mkvardec(namecell("x"), 63, mktyte(bottom)), y = mkvardec(namecell("y"), 63, mktyte(bottom));
        // The asdec passes the paragraph on to x, the declaration it stands for; the onedec does
        // not pass it to y, which stays bottom.
        setdecdef(mkasdec(j, x), d);
        setdecdef(mkonedec(y), d);
        EXPECT_EQ(decdef(x), d);
        EXPECT_EQ(decdef(y), bottom);
        celltype local = mklocaldec(mkvardec(namecell("x"), 63, mktyte(bottom)), mktyte(bottom));
        // Jokers set on a local copy are dropped, while an incldec keeps the very list it was
        // given.
        setdecjoks(local, list1(j));
        EXPECT_EQ(decjoks(local), nil);
        celltype incljoks = list1(j);
        setdecjoks(incl, incljoks);
        EXPECT_EQ(decjoks(incl), incljoks);
    });
}

TEST(Decs, StypeOfAGenericParameter) {
    expectinchild([] {
        heaptest::startheap();
        celltype g = mkgendec(namecell("X"));
        // A generic parameter with no type set gets a pstype over a gentype that names the
        // parameter.
        celltype t = decstype(g);
        ASSERT_EQ(kindof(t), con::pstype);
        EXPECT_EQ(kindof(pstype_type(t)), con::gentype);
        EXPECT_EQ(gentype_dec(pstype_type(t)), g);

        celltype given = mkgendec(namecell("G"));
        // Once mkgivdef links the parameter to the given paragraph, decstype yields a giventype
        // instead.
        mkgivdef(list1(given));   // links the parameter back to the paragraph
        t = decstype(given);
        EXPECT_EQ(kindof(pstype_type(t)), con::giventype);
        EXPECT_EQ(giventype_dec(pstype_type(t)), given);

        celltype known = mkgendec(namecell("K"));
        celltype type = mkgentype(known);
        // A type set on the parameter is returned inside the pstype as it stands.
        setgendectype(known, type);
        EXPECT_EQ(pstype_type(decstype(known)), type);

        celltype ty = mkpstype(type);
        celltype tyte = mktyte(bottom);
        settytetype(tyte, ty);
        // A vardec's stype is the type stored in its tyte.
        EXPECT_EQ(decstype(mkvardec(namecell("y"), 63, tyte)), ty);
    });
}

TEST(Decs, KindsAnOperationDoesNotHandleAreFatal) {
    struct Case {
        void (*run)();
        std::string what, caller;
    };
    // Each case calls a declaration operation on a kind it does not handle; the maker returns a
    // DOOR, so the report names the DOOR and its content.
    static const Case cases[] = {
        {[] { decname(mkincldec(mktyte(bottom))); }, "DOOR onto incldec", "decname"},
        {[] { decsig(mkgendec(bottom)); }, "DOOR onto gendec", "decsig"},
        {[] { dectyte(mkgendec(bottom)); }, "DOOR onto gendec", "dectyte"},
        {[] { decterm(mkjokdec(bottom)); }, "DOOR onto jokdec", "decterm"},
        {[] { decstype(mkwilddec()); }, "DOOR onto wilddec", "decstype"},
        {[] { decfix(mkincldec(bottom)); }, "DOOR onto incldec", "decfix"},
        {[] { decgens(mkonedec(bottom)); }, "DOOR onto onedec", "decgens"},
        {[] { decgtcs(mkincldec(bottom)); }, "DOOR onto incldec", "decgtcs"},
        {[] { decdoc(mkjokdec(bottom)); }, "DOOR onto jokdec", "decdoc"},
        {[] { decuses(mkincldec(bottom)); }, "DOOR onto incldec", "decuses"},
        {[] { decpname(mkwilddec()); }, "DOOR onto wilddec", "decpname"},
        {[] { decdef(mkasdec(bottom, bottom)); }, "DOOR onto asdec", "decdef"},
        {[] { decsyn(mkgendec(bottom)); }, "DOOR onto gendec", "decsyn"},
        {[] { decjoks(mkjokdec(bottom)); }, "DOOR onto jokdec", "decjoks"},
        {[] {
             // The instance is pointed at an incldec, so basedec reaches a kind it cannot go
             // through.
             celltype inst = mkinstdec(mkvardec(bottom, 63, bottom), bottom);
             setinstdecdec(inst, mkincldec(bottom));
             basedec(inst);
         },
         "DOOR onto incldec", "basedec"},
        {[] { setdecjoks(mkwilddec(), nil); }, "DOOR onto wilddec", "setdecjoks"},
        {[] { setdecpname(mkgendec(bottom), nil); }, "DOOR onto gendec", "setdecpname"},
        {[] { setdecdef(mklocaldec(mkgendec(bottom), bottom), nil); }, "DOOR onto localdec", "setdecdef"},
        {[] { setdecuses(mkinstdec(mkvardec(bottom, 63, bottom), bottom), nil); }, "DOOR onto instdec", "setdecuses"},
    };
    // Each case must eject with the badcons first line for its kind and caller.
    for (const Case &c : cases) EXPECT_EQ(fatalline(c.run), badconsline(c.what, c.caller)) << c.caller;
}

TEST(Decs, NewParagraphsLinkTheirDeclarations) {
    expectinchild([] {
        heaptest::startheap();
        auto vardec = [](const char *s) { return mkvardec(namecell(s), 63, mktyte(bottom)); };
        celltype g1 = mkgendec(namecell("G1")), g2 = mkgendec(namecell("G2")), g3 = mkgendec(namecell("G3"));
        celltype v1 = vardec("v1"), inner = vardec("inner");
        // v1's own generic parameters are linked to the paragraph as well.
        setvardecgens(v1, list1(g3));
        // v2 : [inner] is declared with a schema type whose declarations are
        // linked as well.
        celltype schema = mktextsch(mkconsdecls(inner, mknildecls()), mktruepred());
        celltype v2 = mkvardec(namecell("v2"), 63, mktyte(mkschterm(schema)));
        celltype v3 = vardec("v3");
        // The declarations run v1, then, under an as over a wild part, v2 and v3, ending in a
        // joker tail.
        celltype decls = mkconsdecls(v1, mkasdecls(mkwilddecls(), mkconsdecls(v2, mkconsdecls(v3, mkjokdecls(bottom)))));
        celltype a = mkaxidef(67, list1(g1), list1(g2), mktextsch(decls, mktruepred()));
        // All seven link back to a: the paragraph's two generic lists, v1's generics, the schema
        // text's vardecs and the one inside v2's schema type.
        for (celltype d : {g1, g2, g3, v1, v2, v3, inner}) EXPECT_EQ(decdef(d), a);

        celltype t = mkgendec(namecell("T")), c = vardec("c");
        // A free type paragraph links both its gendec and the vardec of its branch.
        celltype dat = mkdatdef(list1(mkfret(t, list1(mkbra(c, bottom)))));
        EXPECT_EQ(decdef(t), dat);
        EXPECT_EQ(decdef(c), dat);

        celltype g4 = mkgendec(namecell("G4"));
        celltype giv = mkgivdef(mkconslist(bottom, list1(g4)));   // bottom elements are skipped
        EXPECT_EQ(decdef(g4), giv);

        celltype l = vardec("l");
        // A vardec has no paragraph until mklinkdef makes one for it.
        EXPECT_EQ(decdef(l), bottom);
        celltype link = mklinkdef(l);
        EXPECT_EQ(decdef(l), link);

        // Joker and wild schema texts of patterns declare nothing.
        mkaxidef(67, nil, nil, mkwildsch());
    });
    // Each of these must eject: a free type whose name is a vardec fails in setgendecdef, a link
    // of a gendec fails in setvardecdef, and a wild declaration list fails in setdeclsdef.
    EXPECT_EQ(fatalline([] { mkdatdef(list1(mkfret(mkvardec(bottom, 63, bottom), nil))); }),
              badconsline("DOOR onto vardec", "setgendecdef"));
    EXPECT_EQ(fatalline([] { mklinkdef(mkgendec(bottom)); }), badconsline("DOOR onto gendec", "setvardecdef"));
    EXPECT_EQ(fatalline([] { setdeclsdef(mkwilddecls(), bottom); }), badconsline("wilddecls", "setdeclsdef"));
}
