// Proof scripts and derived code written from hand-built proof trees: the
// steps and their sub-goals, lift steps, quoted arguments that read back,
// the header lines of both files, and the guarded commands of code.
#include <gtest/gtest.h>

#include <regex>

#include "pagesession.h"
#include "prooftrees.h"
#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;
using namespace prooftrees;

namespace {

std::string cmdtext(celltype cmd) { return "c" + std::to_string(kindof(cmd)); }

// The steps of the goal in the plain style, one line as long as it needs.
std::string steps(celltype def) {
    return built([&] { return mkblockshape(ppscript(def)); }, con::asciistyle);
}

// A whole file written by f, its "-- by" and "-- at" lines masked.
std::string file(void (*f)(troffconnection *, celltype), celltype def) {
    troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
    f(&c, def);
    std::string text = c.outlp->u.s.str;
    endwritetostr(c.outlp);
    text = std::regex_replace(text, std::regex("-- by [^\n]*\n"), "-- by B\n");
    return std::regex_replace(text, std::regex("-- at [^\n]*\n"), "-- at A\n");
}

void withnames(builder &) { pagesession.cmdname = cmdtext; }

TEST(Scripts, StepsAndSubgoals) {
    inpage([](builder &b) {
        withnames(b);
        celltype root = goal(b, 1);
        EXPECT_EQ(steps(root), "skip");
        celltype one = goal(b, 2);
        prove(root, mkstrencmd(nil), {one});
        // One sub-goal follows without brackets.
        EXPECT_EQ(steps(root), "\"c167\" ; skip");
        celltype a = goal(b, 3), named = goal(b, 4), c = goal(b, 5);
        prove(one, mkcodecmd(nil), {a, named, c});
        prove(named, mkcodecmd(nil), {});
        setthmdefword(named, builder::word(U"lemma"));
        // A named sub-goal is a skip even when proved; three are bracketed.
        EXPECT_EQ(steps(root), "\"c167\" ; \"c177\" ; (skip !! skip !! skip)");
        prove(c, mkreminvcmd(nil), {});
        EXPECT_EQ(steps(root), "\"c167\" ; \"c177\" ; (skip !! skip !! \"c176\")");
    });
}

TEST(Scripts, LiftStepUnderTheLiftedName) {
    inpage([](builder &b) {
        withnames(b);
        celltype root = goal(b, 1), g1 = goal(b, 2), g2 = goal(b, 3), other = goal(b, 4);
        celltype lifted = mkcodecmd(nil), lift = mkliftcmd(nil);
        setliftcmdcmd(lift, lifted);
        // The latest attempt lifts an earlier one, whose sub-goals count.
        listtype sons = listof({g1, g2}), none = listof({other});
        celltype earlier = mklisttac(mksucctac(nil, sons, sons, lifted), mkfailtac());
        setthmdeftac(root, mklisttac(mksucctac(nil, none, none, lift), earlier));
        EXPECT_EQ(steps(root), "\"c177\" ; (skip !! skip)");
    });
}

TEST(Scripts, ArgumentsQuotedSoThatTheyReadBack) {
    inpage([](builder &b) {
        withnames(b);
        celltype root = goal(b, 1);
        celltype x = b.var(U"q\"\\", b.ref(b.nat));
        celltype renm = mkrenmcmd(nil);
        setrenmcmdterm(renm, b.ref(x));
        prove(root, renm, {});
        EXPECT_EQ(steps(root), "\"c104\" \"q\\\"\\\\\"");
        celltype note = mkannotationcmd(nil);
        setannotationcmdsym(note, mksym("two\nlines"));
        prove(root, note, {});
        EXPECT_EQ(steps(root), "\"c178\" \"two\\\nlines\"");
        // A tactic's success: its name and count after the selections.
        celltype zed = mkdefzed(goal(b, 7));
        setthmdefsite(zed_def(zed), 3);
        prove(root, mktacsucccmd(listof({zed}), 4, mksym("t")), {});
        EXPECT_EQ(steps(root), "\"c158\" 2 \"t\" \"4\"");
    });
    for (const char *text : {"plain", "a\"b", "a\\b", "\n", "\"\\\n"}) {
        char *escaped = escapestrs(text);
        std::string unescaped;
        for (const char *p = escaped; *p != 0; p++) {
            if (*p == '\\') p++;
            unescaped += *p;
        }
        EXPECT_EQ(unescaped, text);
        EXPECT_EQ(strlen(escaped), strlen(text) + std::count_if(text, text + strlen(text), [](char c) {
                                       return c == '"' || c == '\\' || c == '\n';
                                   }));
        myfree(escaped);
    }
}

TEST(Scripts, FilesHeadedWithAnEmptyLineAfterTheDate) {
    inpage([](builder &b) {
        withnames(b);
        celltype root = goal(b, 1);
        EXPECT_EQ(file(putscript, root), "-- by B\n-- at A\n\ngoal g | !(skip)\n");
        EXPECT_EQ(file(putcode, root),
                  "-- by B\n-- at A\n\n"
                  "-- This code has been automatically generated from a\n"
                  "-- program refinement carried out within TARnO.\n"
                  "-- The development of this code may not have been proven.\n\n"
                  " \"NOT PROVEN\"\n");
        EXPECT_EQ(outputstyle, con::asciistyle);
    });
}

TEST(Scripts, CodeOfAnAlternationMirrorsItsGuards) {
    inpage([](builder &b) {
        celltype root = goal(b, 1), g1 = goal(b, 2), g2 = goal(b, 3);
        celltype alt = mkaltcmd(nil);
        setaltcmdpreds(alt, listof({b.rel(b.lt, b.num(10), b.num(11)), b.rel(b.lt, b.num(20), b.num(21))}));
        prove(root, alt, {g1, g2});
        std::string code = built([&] { return ppcode(root); }, con::asciistyle);
        EXPECT_EQ(code,
                  "<E04C>if<E04D> 20 < 21 <2192>  \"NOT PROVEN\"\n"
                  "<E04C><2337><E04D> 10 < 11 <2192>  \"NOT PROVEN\"\n"
                  "<E04C>fi<E04D>");
        // An annotation follows the code of its sub-goals.
        celltype note = mkannotationcmd(nil);
        setannotationcmdsym(note, mksym("first"));
        prove(g1, note, {g2});
        EXPECT_EQ(built([&] { return ppcode(g1); }, con::asciistyle), " \"NOT PROVEN\"  -- first\n");
    });
}

}  // namespace
