// The core and toolkit roots: what the initialisers make, the registry order
// of the root operations, survival of a collection and of a heap image, and
// the tests of toolkit names, number types and order relations.
#include <gtest/gtest.h>

#include <regex>

#include "files.h"
#include "zdump.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;

namespace {

std::string text(celltype word) { return zsupport::spelling(word); }
// Follows a declaration to its name and then to the name's word, so tests can compare it by
// identity with the word roots.
celltype wordofdec(celltype dec) { return litname_word(vardec_name(dec)); }

// The roots a session registers, in its order, up to the toolkit.
void registry(rootops op) {
    // Collection, stash and grab all walk the roots in this one order, so an image stashed through
    // `registry` is grabbed back root by root in the same sequence.
    p_nil(op);
    p_n_0(op);
    symtableroot(op);
    docroots(op);
    coreroots(op);
    kitsroots(op);
}
// These three pass the registry to `gc`, `cumout` and `cumin` as callbacks, each fixing the
// operation applied to every root.
void collect() { registry(GC); }
void stash() { registry(STASH); }
void grab() { registry(GRAB); }

TEST(CoreRoots, MembershipAndEqualityAreBuiltAsTheLexerExpects) {
    inheap([] {
        EXPECT_EQ(text(litname_word(normrandname)), "_");
        EXPECT_EQ(text(litname_word(seqrandname)), ",,");
        EXPECT_EQ(wordtok(litname_word(normrandname), ZEDLEX), 0u);   // no token
        EXPECT_EQ(wordtok(memword, ZEDLEX), NAME);                   // yylookup
        EXPECT_EQ(wordtok(memword, TACLEX), NAME);
        // Membership and equality are built alike, so one table of word, declaration, spelling and
        // operator drives the same checks over both.
        struct {
            celltype word, dec;
            const char *text, *op;
        } rels[] = {{memword, memdec, " _ \u2208 _ ", "\u2208"}, {equalsword, equalsdec, " _ = _ ", "="}};
        for (auto &r : rels) {
            EXPECT_EQ(text(r.word), r.text);
            EXPECT_EQ(kindof(doorval(r.dec)), con::vardec);
            EXPECT_EQ(wordofdec(r.dec), r.word);
            EXPECT_EQ(litname_decors(vardec_name(r.dec)), nil);
            EXPECT_EQ(vardec_syn(r.dec), FALSEBOOLE);
            EXPECT_EQ(tyte_term(vardec_tyte(r.dec)), bottom);
            celltype g = conslist_head(vardec_gens(r.dec));
            EXPECT_EQ(conslist_tail(vardec_gens(r.dec)), nil);
            EXPECT_EQ(gendec_fsh(g), TRUEBOOLE);
            EXPECT_EQ(gendec_tame(g), TRUEBOOLE);
            celltype fix = vardec_fix(r.dec);
            EXPECT_EQ(fix_cat(fix), RELCAT);
            EXPECT_EQ(fix_prec(fix), 0u);
            EXPECT_EQ(fix_assoc(fix), TRUEBOOLE);
            EXPECT_EQ(fix_word(fix), r.word);
            // The fixity template is two pairs, each opening with an operand slot; the first
            // carries the operator's word after it and the second nothing, so " _ ∈ _ " reads
            // operand, ∈, operand.
            celltype first = conslist_head(fix_temp(fix)), second = conslist_head(conslist_tail(fix_temp(fix)));
            EXPECT_EQ(natbox_val(pair_left(first)), NORMRAND);
            EXPECT_EQ(text(pair_right(first)), r.op);
            EXPECT_EQ(natbox_val(pair_left(second)), NORMRAND);
            EXPECT_EQ(pair_right(second), bottom);
            celltype tok = conslist_head(fix_toks(fix));
            // The token shares the template's operator word cell rather than holding its own
            // spelling.
            EXPECT_EQ(token_word(tok), pair_right(first));
            EXPECT_EQ(token_nat(tok), IP);
        }
        // ℙ(β × ℙ β) and ℙ(α × α), over the declarations' own parameters.
        celltype beta = conslist_head(vardec_gens(memdec));
        // `mt` is the product inside memdec's power set; its first part is β and its second is ℙ
        // β.
        celltype mt = pstype_type(tyte_type(vardec_tyte(memdec)));
        EXPECT_EQ(gentype_dec(conslist_head(prodtype_types(mt))), beta);
        EXPECT_EQ(gentype_dec(pstype_type(conslist_head(conslist_tail(prodtype_types(mt))))), beta);
        EXPECT_EQ(text(litname_word(gendec_name(beta))), "beta");
        celltype alpha = conslist_head(vardec_gens(equalsdec));
        EXPECT_EQ(text(litname_word(gendec_name(alpha))), "alpha");
        celltype et = pstype_type(tyte_type(vardec_tyte(equalsdec)));
        for (celltype l = prodtype_types(et); l != nil; l = conslist_tail(l))
            EXPECT_EQ(gentype_dec(conslist_head(l)), alpha);
        // The power-set and product declarations carry neither a term nor a type.
        for (celltype d : {psdec, proddec}) {
            EXPECT_EQ(tyte_term(vardec_tyte(d)), bottom);
            EXPECT_EQ(tyte_type(vardec_tyte(d)), bottom);
        }
        EXPECT_EQ(text(psword), "\u2119 _ ");
        EXPECT_EQ(text(prodword), " _ \u00d7 _ ");
    });
}

TEST(KitsRoots, WordsAndEmptyDeclarations) {
    inheap([] {
        EXPECT_EQ(text(arithmosword), "\U0001d538");
        // ℕ₁ shares ℕ's word and is told apart only by its decoration list, whose first decoration
        // holds 1.
        EXPECT_EQ(nat1word, natword);
        EXPECT_EQ(text(fracword), "\u211a+");
        EXPECT_EQ(text(invword), " _ ~");
        EXPECT_EQ(text(uminusword), "-");
        EXPECT_EQ(text(sdiffword), " _ \\ _ ");
        EXPECT_EQ(text(intdivword), " _ intdiv _ ");
        EXPECT_EQ(wordtok(gtreqword, FWLEX), NAME);
        EXPECT_EQ(natdecor_nat(conslist_head(nat1decors)), 1u);
        // After initialisation none of these toolkit declarations is bound yet.
        for (celltype r : {arithmosdec, natdec, rdivdec, idivdec, uminusdec}) EXPECT_EQ(r, bottom);
        // A word that already has a token keeps it.
        EXPECT_EQ(wordtok(findword(reinterpret_cast<const zchartype *>(U"_")), ZEDLEX), 0u);
    });
}

TEST(Roots, SizeReportsComeOnePerRootInRegistryOrder) {
    // The child starts its own heap, so the space reports on stderr come from these two calls
    // alone; the "--" line splits them into core and toolkit.
    auto o = testsupport::inchild([] {
        zsupport::startzheap();
        coreroots(SPACEC);
        fprintf(stderr, "--\n");
        kitsroots(SPACEC);
    });
    std::string core = o.err.substr(0, o.err.find("--\n"));
    std::string kits = o.err.substr(o.err.find("--\n") + 3);
    std::regex line("root occupies [0-9]+ bytes\n");
    auto count = [&](const std::string &s) {
        return std::distance(std::sregex_iterator(s.begin(), s.end(), line), std::sregex_iterator());
    };
    EXPECT_EQ(count(core), 10);
    EXPECT_EQ(count(kits), 49);
    // Apart from its ten report lines, the core part of stderr is empty.
    EXPECT_EQ(std::regex_replace(core, line, ""), "");
}

TEST(Roots, InitIsRefusedByTheGroups) {
    // Each group refuses INIT on its own, and the failure text names the group.
    EXPECT_EQ(fatalline([] { coreroots(INIT); }), testsupport::ejected("coreroots rejects INIT"));
    EXPECT_EQ(fatalline([] { kitsroots(INIT); }), testsupport::ejected("kitsroots rejects INIT"));
}

// What the roots hold, told by identities that must survive a move.
void expectidentities() {
    // Each lookup here must land on the same cell a root holds, so a root and the symbol table
    // that disagree after a move show as a mismatch.
    EXPECT_EQ(wordofdec(memdec), memword);
    EXPECT_EQ(wordofdec(equalsdec), equalsword);
    EXPECT_EQ(findword(reinterpret_cast<const zchartype *>(U" _ \u2208 _ ")), memword);
    EXPECT_EQ(findword(reinterpret_cast<const zchartype *>(U"\u2115")), natword);
    EXPECT_EQ(nat1word, natword);
    EXPECT_EQ(fix_word(vardec_fix(memdec)), memword);
    EXPECT_EQ(text(ltword), " _ < _ ");
    EXPECT_EQ(litname_word(normrandname), findword(reinterpret_cast<const zchartype *>(U"_")));
    EXPECT_EQ(rdivdec, bottom);
    EXPECT_EQ(natdec, bottom);
}

TEST(Roots, SurviveACollection) {
    testsupport::expectinchild([] {
        hp_hooks.flipping = [] { return TRUE; };
        zsupport::startzheap();
        // These numbers are unreachable, so the collection has cells to drop besides the roots it
        // keeps.
        for (int i = 0; i < 1000; i++) mknatbox(i);
        gc(collect);
        expectidentities();
        // A second collection starts from what the first left and must keep the identities again.
        gc(collect);
        expectidentities();
    });
}

TEST(Roots, SurviveAHeapImageInRegistryOrder) {
    std::string path = testsupport::scratchdir() + "/roots.k";
    testsupport::expectinchild([&] {
        hp_hooks.flipping = [] { return TRUE; };
        zsupport::startzheap();
        // `cumout` gets `stash` to record each root and `collect` for the collection it runs while
        // writing the image.
        ASSERT_EQ(cumout(path.c_str(), 50, stash, nullptr, collect), CUMWRITTEN);
    });
    // A separate child with no heap of its own, so only what the image file holds can make the
    // identities hold.
    testsupport::expectinchild([&] {
        hp_hooks.flipping = [] { return TRUE; };
        // `grab` restores the roots in the same registry order used by `stash`.
        ASSERT_EQ(cumin(path.c_str(), 50, grab, nullptr), CUMREAD);
        expectidentities();
        EXPECT_EQ(kindof(doorval(equalsdec)), con::vardec);
        EXPECT_EQ(kindof(symtable), con::st);
    });
}

TEST(KitsRoots, NamesOfToolkitSections) {
    for (const char *n : {"toolkit", "numdefs", "numkit", "prelude", "proofkit"}) {
        // Every numeric toolkit name is also a toolkit name; the loop below shows the reverse does
        // not hold.
        EXPECT_TRUE(isnumkitname(n)) << n;
        EXPECT_TRUE(iskitname(n)) << n;
    }
    for (const char *n : {"setdefs", "funkit", "seqdefs", "seqkit"}) {
        EXPECT_FALSE(isnumkitname(n)) << n;
        EXPECT_TRUE(iskitname(n)) << n;
    }
    // Matching is exact: case differs, a longer name and the empty name are all refused.
    for (const char *n : {"Toolkit", "standard_toolkit", ""}) EXPECT_FALSE(iskitname(n)) << n;
}

TEST(KitsRoots, NumberTypesAndOrderRelations) {
    inheap([] {
        // Builds a reference term to a fresh declaration of the word, since the tests below look
        // at bound references.
        auto refto = [](celltype word, celltype decors) {
            celltype d = mkvardec(mklitname(word, decors), FALSEBOOLE, mktyte(bottom));
            celltype r = mkrefterm(mklitname(word, decors), mknilterms());
            setreftermdec(r, d);
            return r;
        };
        // A decoration list holding one number, so `sub(1)` spells ℕ₁ from natword.
        auto sub = [](nattype n) { return mkconslist(mknatdecor(n), nil); };
        EXPECT_TRUE(isnumtyperef(refto(natword, nil)));
        EXPECT_TRUE(isnumtyperef(refto(arithmosword, nil)));
        EXPECT_TRUE(isnumtyperef(refto(nat1word, sub(1))));
        // ℕ with subscript 2 is not a number type, even though ℕ₁ is.
        EXPECT_FALSE(isnumtyperef(refto(nat1word, sub(2))));
        EXPECT_FALSE(isnumtyperef(refto(natword, mkconslist(mknextdecor(), nil))));
        EXPECT_FALSE(isnumtyperef(refto(ltword, nil)));
        // The same name without a declaration set is refused.
        EXPECT_FALSE(isnumtyperef(mkrefterm(mklitname(natword, nil), mknilterms())));   // unbound
        EXPECT_TRUE(isorderref(refto(equalsword, nil)));
        EXPECT_TRUE(isorderref(refto(geqword, nil)));
        EXPECT_FALSE(isorderref(refto(sincword, nil)));
        EXPECT_FALSE(isorderref(refto(ltword, mkconslist(mknextdecor(), nil))));
        // A predicate is not a reference at all, and is refused.
        EXPECT_FALSE(isorderref(mktruepred()));
    });
}

}  // namespace
