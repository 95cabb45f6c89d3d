// The checker in process: what a run leaves in its documents (the
// environment after a clash, a link or a reckless stretch; the site
// counter of quiet paragraphs), paragraphs put in the parser's way
// (informal text with a destination, syntax reports and warnings), and
// the context stack's fatal error.
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "check.h"
#include "checkdocs.h"
#include "checktest.h"
#include "child.h"
#include "fatal.h"
#include "files.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "ucs.h"
#include "zdump.h"
#include "zlib.h"

using namespace tarno;
using namespace checktest;

namespace {

// Runs the checker on the text in a child (the document "spec"), then fn
// with the paragraphs delivered; fn may also act before the first is
// asked for (start).
void checkinchild(const std::string &text, const std::function<void()> &start,
                  const std::function<void(const std::vector<celltype> &)> &fn) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope", type = std::string(TARNO_TEST_MESSAGES) + "/type";
    testsupport::Outcome o = testsupport::inchild(
        [&] {
            setenv("TARNOPATH", dir.c_str(), 1);
            scopemesstable.filename = scope.c_str();
            typemesstable.filename = type.c_str();
            globalroots(INIT);
            if (performspec("spec") != 1) _exit(3);
            start();
            // The paragraphs delivered so far, newest first, in a root: the
            // next cknextdef may collect.
            celltype kept = nil;
            gclocals[0] = &kept;
            for (;;) {
                celltype def = cknextdef();
                kept = mkconslist(def, kept);
                if (kindof(doordefval(def)) == con::enddef) break;
            }
            std::vector<celltype> delivered;
            for (celltype l = kept; l != nil; l = conslist_tail(l)) delivered.insert(delivered.begin(), conslist_head(l));
            fn(delivered);
            fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        text);
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

celltype section(const char32_t *name) { return finddoc(reinterpret_cast<const zchartype *>(name)); }

celltype name(const char32_t *text) {
    return mklitname(findword(reinterpret_cast<const zchartype *>(text)), nil);
}

// The given-set paragraphs of the section in line order, and the
// declaration of each.
std::vector<celltype> givens(celltype doc) {
    std::vector<celltype> out;
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l))
        if (kindof(doordefval(conslist_head(l))) == con::givdef) out.push_back(conslist_head(l));
    return out;
}
celltype given(celltype givdef) { return conslist_head(givdef_gens(givdef)); }

const std::string header = file("/s/spec.z") + zed({"section spec"});

void nothing() {}

}  // namespace

TEST(Documents, TheNewDeclarationWinsAClash) {
    // (Line numbers past the prelude's, so that the header stays first.)
    checkinchild(prelude() + header + line(30) + zed({"[ S ]"}) + line(50) + zed({"[ S ]"}) +
                     directive(U'\ue005', "x") + line(90) + zed({"[ x ]"}),
                 nothing, [](const std::vector<celltype> &d) {
                     ASSERT_EQ(d.size(), 2u);   // the clash, then the end
                     celltype spec = section(U"spec");
                     std::vector<celltype> g = givens(spec);
                     ASSERT_EQ(g.size(), 3u);
                     EXPECT_EQ(decinenv(name(U"S"), doc_env(spec)), given(g[1]));
                     EXPECT_NE(given(g[0]), given(g[1]));
                     // The link is replaced silently.
                     EXPECT_EQ(decinenv(name(U"x"), doc_env(spec)), given(g[2]));
                     // The paragraphs are in line order, the header first.
                     EXPECT_EQ(kindof(doordefval(conslist_head(doc_defs(spec)))), con::sectdef);
                 });
}

TEST(Documents, ParagraphsInLineOrder) {
    // A box of two items gives two paragraphs of one line, kept in reading
    // order; a line directive that goes back puts its paragraph first.
    checkinchild(prelude() + header + line(20) + zed({"[ A ]", "[ B ]"}) + line(10) + zed({"[ C ]"}), nothing,
                 [](const std::vector<celltype> &) {
                     std::vector<celltype> g = givens(section(U"spec"));
                     ASSERT_EQ(g.size(), 3u);
                     std::string order;
                     for (celltype d : g) order += zsupport::spelling(litname_word(gendec_name(given(d))));
                     EXPECT_EQ(order, "CAB");
                     EXPECT_EQ(defline(g[1]), defline(g[2]));
                 });
}

TEST(Documents, AnAncestorThroughTwoParentsIsTakenOnce) {
    checkinchild(prelude() + header + directive(U'\ue007', "+ I") + zed({"function 30 leftassoc (_ + _)"}) +
                     zed({"[ S ]"}) + zed({"section b parents spec"}) + zed({"section c parents spec"}) +
                     zed({"section d parents b, c"}),
                 nothing, [](const std::vector<celltype> &d) {
                     // b, c and d hold nothing but their headers: three
                     // warnings, then the end paragraph.
                     EXPECT_EQ(d.size(), 4u);
                     celltype spec = section(U"spec"), last = section(U"d");
                     EXPECT_EQ(decinenv(name(U"S"), doc_env(last)), given(givens(spec)[0]));
                     auto once = [](listtype xs) {
                         std::vector<celltype> v = elements(xs);
                         for (size_t i = 0; i < v.size(); i++)
                             for (size_t j = i + 1; j < v.size(); j++)
                                 if (v[i] == v[j]) return false;
                         return true;
                     };
                     EXPECT_TRUE(once(doc_decs(last)));
                     EXPECT_TRUE(once(doc_tokens(last)));
                     EXPECT_TRUE(once(doc_fixs(last)));
                     EXPECT_EQ(length(doc_decs(last)), length(doc_decs(spec)));
                     EXPECT_EQ(length(doc_fixs(last)), length(doc_fixs(spec)));
                     EXPECT_EQ(length(doc_docs(last)), 2u);
                 });
}

TEST(Documents, TheEnvironmentsIndexAnswersAsItsWalk) {
    // The document's own environment is searched through its index, any
    // other signature by a walk; both agree, also after a collection moved
    // every cell the index held.
    checkinchild(prelude() + header + zed({"[ S, T ]"}) + directive(U'\ue005', "x") + zed({"[ x ]"}) +
                     zed({"section two parents spec"}) + zed({"[ U ]"}),
                 nothing, [](const std::vector<celltype> &) {
                     for (int round = 0; round < 2; round++) {
                         celltype two = section(U"two");
                         checker->doc = two;
                         celltype env = doc_env(two), walked = mkmergesig(env, mkschemasig(nil));
                         ASSERT_EQ(length(doc_decs(two)), 6u);
                         for (celltype l = doc_decs(two); l != nil; l = conslist_tail(l)) {
                             EXPECT_EQ(multicheck(conslist_head(l), env), SAMEDEC);
                             EXPECT_EQ(multicheck(conslist_head(l), walked), SAMEDEC);
                         }
                         celltype other = mkgendec(name(U"V"));
                         setgendecdoc(other, two);
                         EXPECT_EQ(multicheck(other, env), SHRUG);
                         EXPECT_EQ(multicheck(other, walked), SHRUG);
                         checker->doc = bottom;
                         gc(hp_collectroots);
                     }
                 });
}

TEST(Documents, ThePreludesBuiltInDeclarations) {
    // ℕ₁ (ℕ with the subscript 1) shares ℕ's word: only the name without
    // decorations is ℕ.
    checkinchild(file("/lib/prelude.z") + zed({"section prelude"}) + zed({"[ \U0001d538 ]"}) +
                     ax({"\u2115 : \u2119 \U0001d538"}) + ax({"\u2115\u21981\u2196 : \u2119 \U0001d538"}) + header +
                     ax({"\u2115 : \u2119 \U0001d538"}),
                 nothing, [](const std::vector<celltype> &) {
                     celltype prelude = section(U"prelude");
                     ASSERT_NE(natdec, bottom);
                     EXPECT_EQ(natdec, decinenv(name(U"\u2115"), doc_env(prelude)));
                     EXPECT_EQ(litname_decors(decname(natdec)), nil);
                     EXPECT_EQ(arithmosdec, given(givens(prelude)[0]));
                 });
}

TEST(Documents, RecklessAddsNothing) {
    checkinchild(prelude() + header + directive(U'\ue009', "1") + zed({"[ R ]"}) + directive(U'\ue009', "0") +
                     zed({"[ T ]"}),
                 nothing, [](const std::vector<celltype> &d) {
                     EXPECT_EQ(d.size(), 1u);
                     celltype spec = section(U"spec");
                     EXPECT_EQ(decinenv(name(U"R"), doc_env(spec)), bottom);
                     EXPECT_NE(decinenv(name(U"T"), doc_env(spec)), bottom);
                     for (celltype l = doc_decs(spec); l != nil; l = conslist_tail(l))
                         EXPECT_FALSE(equalnames(decname(conslist_head(l)), name(U"R")));
                     // The paragraph is in the document all the same.
                     EXPECT_EQ(givens(spec).size(), 2u);
                 });
}

TEST(Documents, QuietParagraphsLeaveTheSiteCounter) {
    checkinchild(prelude() + header + zed({"[ A, B ]"}) + directive(U'\ue008', "1") + zed({"[ Q ]"}) +
                     directive(U'\ue008', "0") + zed({"[ T ]"}),
                 nothing, [](const std::vector<celltype> &) {
                     std::vector<celltype> g = givens(section(U"spec"));
                     ASSERT_EQ(g.size(), 3u);
                     EXPECT_GT(def_max(g[0]), 0u);
                     EXPECT_EQ(def_base(g[1]), def_base(g[0]) + def_max(g[0]));
                     // The quiet one numbered from there, the next from there too.
                     EXPECT_EQ(def_base(g[2]), def_base(g[1]));
                     EXPECT_EQ(doc_sitec(section(U"spec")), def_base(g[2]) + def_max(g[2]) - 1);
                 });
}

TEST(Documents, InformalTextWithADestinationIsDelivered) {
    checkinchild(
        prelude() + header + informal("Kept."),
        [] {
            celltype sent = mkinformaldef();
            setinformaldeftext(sent, mkwsymstr("Sent."));
            setinformaldefdest(sent, mknatbox(1));
            parsedefs = mkconslist(sent, parsedefs);
        },
        [](const std::vector<celltype> &d) {
            ASSERT_EQ(d.size(), 2u);
            celltype sent = d[0];
            ASSERT_EQ(kindof(doordefval(sent)), con::informaldef);
            // Before any header: the stand-by document, which keeps nothing.
            EXPECT_EQ(informaldef_doc(sent), standbydoc);
            EXPECT_EQ(doc_defs(standbydoc), nil);
            EXPECT_FALSE(member(standbydoc, documents));
            // The other is kept in its section.
            celltype defs = doc_defs(section(U"spec"));
            ASSERT_EQ(length(defs), 2u);
            EXPECT_EQ(kindof(doordefval(conslist_head(conslist_tail(defs)))), con::informaldef);
        });
}

TEST(Documents, SyntaxReportsFlawUnlessWarnings) {
    for (bool warning : {true, false}) {
        checkinchild(
            prelude() + header, [&] { yyerror(warning ? "S_WORDMULTIPREC" : "S_BADDEF", {"+"}); },
            [&](const std::vector<celltype> &d) {
                ASSERT_EQ(d.size(), 2u);
                ASSERT_EQ(kindof(doordefval(d[0])), con::yydef);
                EXPECT_EQ(doc_flawed(standbydoc), warning ? FALSEBOOLE : TRUEBOOLE);
                EXPECT_EQ(enddef_flawed(d[1]), warning ? FALSEBOOLE : TRUEBOOLE);
                // Its paragraph was read after it and points it at itself.
                celltype zed = yydef_zed(d[0]);
                ASSERT_NE(zed, bottom);
                EXPECT_EQ(kindof(zed), con::defzed);
                EXPECT_EQ(kindof(doordefval(zed_def(zed))), con::errordef);
            });
    }
}

TEST(Documents, PoppingTheLastLevelIsFatal) {
    testsupport::Outcome o = testsupport::ejectinchild([] {
        globalroots(INIT);
        docstkpop();
        docstkpop();
    });
    EXPECT_NE(o.err.find("docstack corrupted"), std::string::npos) << o.err;
}

// The index of a document's environment answers as the walk along the
// environment does: for every name the sections declare, and for names
// they do not, in the document and in a local scope over it.
TEST(Documents, TheIndexAnswersAsTheWalk) {
    checkinchild(prelude() + header + zed({"[ S, T ]"}) + directive(U'\ue005', "x") + zed({"[ x ]"}) +
                     zed({"section b parents spec"}) + zed({"[ S ]"}) + zed({"section c parents b, spec"}) +
                     zed({"[ U ]"}),
                 nothing, [](const std::vector<celltype> &) {
                     for (celltype l = documents; l != nil; l = conslist_tail(l)) {
                         celltype doc = conslist_head(l);
                         checker->doc = doc;
                         std::vector<celltype> names = {name(U"nothing")};
                         for (celltype d = doc_decs(doc); d != nil; d = conslist_tail(d))
                             names.push_back(decname(conslist_head(d)));
                         celltype local = mkoversig(doc_env(doc), mkschemasig(nil));
                         for (celltype n : names)
                             for (celltype env : {doc_env(doc), local}) {
                                 envindexon = true;
                                 celltype indexed = decinenv(n, env);
                                 envindexon = false;
                                 EXPECT_EQ(indexed, decinenv(n, env));
                             }
                         envindexon = true;
                     }
                     checker->doc = bottom;
                 });
}
