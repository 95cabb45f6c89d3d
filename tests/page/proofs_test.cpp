// The printed proof and the script manager page through the fake troff on
// a paper connection, with a pipe as the graph window's relay: the lines
// written, the numbering of sub-goals, and the five script statuses from
// dated files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "files.h"
#include "pagesession.h"
#include "trofffixture.h"
#include "prooftrees.h"
#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;
using namespace prooftrees;

namespace {

std::string label(celltype cmd) { return "step \"" + std::to_string(kindof(cmd)) + "\""; }

// The graph window: the fake troff on a paper connection, logging what it
// reads, and a pipe as the relay.
struct window {
    std::string log;
    troffconnection c{};
    pid_t pid;
    int relay[2];
    explicit window(const std::string &dir = testsupport::scratchdir()) : log(dir + "/troff.log") {
        pid = pagetest::starttroff(&c, pagetest::faketroff(log), PAPER);
        if (pipe(relay) != 0) abort();
        fcntl(relay[0], F_SETFL, O_NONBLOCK);
        pacecatoutfp = fdopen(relay[1], "w");
        troffdevice = &troffdialogue;
    }
    // What troff read, once it has read everything.
    std::string lines() {
        pagetest::endtroff(&c, pid);
        return testsupport::readfile(log);
    }
    std::string announced() {
        char buffer[4096];
        ssize_t n = read(relay[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
    }
};

// The lines of text from the first line equal to from, up to the next
// width question.
std::string from(const std::string &text, const std::string &first) {
    size_t at = text.find("\n" + first + "\n");
    if (at == std::string::npos) return "";
    size_t end = text.find("'nr Zw", at);
    return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST(PrintedProofs, SubgoalReachedTwiceShownOnce) {
    inpage([](builder &b) {
        pagesession.cmdlabel = label;
        window w;
        celltype root = goal(b, 1), a = goal(b, 2), c = goal(b, 3), d = goal(b, 4);
        prove(root, mkcodecmd(nil), {a, c});
        prove(a, mkreminvcmd(nil), {d});
        prove(c, mkreminvcmd(nil), {d});
        EXPECT_TRUE(putproof(&w.c, root, 12));
        std::string text = w.lines();
        std::string file = dwtmpfile();
        EXPECT_EQ(w.announced(), file + "\n");
        EXPECT_NE(text.find(".GT >" + file + "\n'ps 12\n'vs 14\n'nr ZP 12\n'nr ZV 14\n"), std::string::npos) << text;
        // The label escaped for troff; fresh sub-goals numbered from 2, the
        // shared one 1, shown once.
        EXPECT_NE(text.find("[step \"177\"]\n"), std::string::npos) << text;
        EXPECT_EQ(pagetest::occurrences(text, ".ce\n-- (2) --\n"), 1u) << text;
        EXPECT_EQ(pagetest::occurrences(text, ".ce\n-- (3) --\n"), 1u) << text;
        EXPECT_EQ(pagetest::occurrences(text, ".br\n(2)\n.br\n"), 1u) << text;
        EXPECT_EQ(pagetest::occurrences(text, ".ce\n-- (1) --\n"), 1u) << text;
        EXPECT_EQ(pagetest::occurrences(text, ".ce\n-- One of the sub-goals is (1) as shown already above --\n"), 1u)
            << text;
        EXPECT_EQ(pagetest::occurrences(text, ".ce\n\\z\\(ZSNOT PROVEN\\z\\(Zm\n"), 1u) << text;
        // The shared goal's one open sub-goal is printed after its number.
        EXPECT_LT(text.find("-- (1) --"), text.find("NOT PROVEN"));
        EXPECT_LT(text.find("NOT PROVEN"), text.find("One of the sub-goals"));
        EXPECT_NE(text.find(".fl\n'nr Zw \\w`x`"), std::string::npos) << text;
    });
}

TEST(PrintedProofs, SingleSubgoalUnnumberedAnnotationsEscaped) {
    inpage([](builder &b) {
        window w;
        celltype root = goal(b, 1), one = goal(b, 2);
        celltype note = mkannotationcmd(nil);
        setannotationcmdsym(note, mksym(".so /etc/passwd \\X'x'"));
        prove(root, note, {one});
        EXPECT_TRUE(putproof(&w.c, root, 10));
        // Refused sizes write nothing.
        EXPECT_FALSE(putproof(&w.c, root, 0));
        EXPECT_FALSE(putproof(&w.c, root, -3));
        std::string text = w.lines();
        EXPECT_NE(text.find(".sp 1v\n.ft \\*(zI\n\\&.so /etc/passwd \\eX\\&'x\\&'\n.ft \\*(zH\n.sp 0.5v\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("-- ("), std::string::npos) << text;
        EXPECT_EQ(text.find("(1)"), std::string::npos) << text;
        EXPECT_EQ(pagetest::occurrences(text, ".GT >"), 1u);
        EXPECT_EQ(pagetest::occurrences(text, "NOT PROVEN"), 1u);
    });
}

// The script manager's test double of the script check: a file that says
// "skip in match" holds a match with a skip in a pattern, one that says
// "sound" a tactic without skips, anything else does not check.
celltype checkscript(const char *path, celltype) {
    std::string text = testsupport::readfile(path);
    celltype tac;
    if (text == "skip in match") {
        celltype pat = mktermpat(nil, mkskiptac(), nil);
        tac = mkseqtac(mkjoktac(builder::name(U"a")), mkmatchtac(mkjoktac(builder::name(U"e")), listof({pat})));
    } else if (text == "sound") {
        tac = mkseqtac(mkjoktac(builder::name(U"a")), mkpartac(listof({mkfailtac()})));
    } else {
        return bottom;
    }
    celltype def = mktacdef(builder::word(U"t"), nil, tac);
    return def;
}

std::vector<celltype> managed;

void setfiletime(const std::string &path, time_t t) {
    timespec times[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST(ScriptManager, FiveStatusesFromDatedFiles) {
    inpage([](builder &b) {
        std::string dir = testsupport::scratchdir();
        window w(dir);
        mkdir((dir + "/scripts").c_str(), 0755);
        std::string spec = dir + "/spec.z", parent = dir + "/parent.z";
        testsupport::writefile(spec, "");
        testsupport::writefile(parent, "");
        time_t now = time(nullptr);
        setfiletime(spec, now - 1000);
        // The imported document is newer: it dates the scripts.
        setfiletime(parent, now - 500);
        celltype parentdoc = b.section(U"parent", parent.c_str(), 0, {});
        b.section(U"spec", spec.c_str(), 0, {parentdoc});
        const char *names[] = {"missing", "old", "bad", "partial", "done"};
        for (int i = 0; i < 5; i++) {
            celltype g = goal(b, i);
            setthmdefword(g, mkword(mkwsym(str2zchars(names[i]))));
        }
        // In the order of the document, as the checker leaves it.
        setdocdefs(b.doc, reverse(doc_defs(b.doc)));
        auto script = [&](const char *name, const char *text, time_t t) {
            std::string path = dir + "/scripts/" + name;
            testsupport::writefile(path, text);
            setfiletime(path, t);
        };
        script("old", "sound", now - 700);
        script("bad", "nonsense", now);
        script("partial", "skip in match", now);
        script("done", "sound", now);
        pagesession.tacticfile = checkscript;
        pagesession.ptmanageinit = [] { managed.clear(); };
        pagesession.ptmanage = [](celltype def) { managed.push_back(def); };
        managed.push_back(bottom);
        putmanage(&w.c);
        std::string text = w.lines();
        EXPECT_EQ(w.announced(), std::string(dwtmpfile()) + "\n");
        EXPECT_NE(text.find(".GT >" + std::string(dwtmpfile()) + "\n'ce 1\n\\f(HBScript manager\\fP\n\n"
                            "\\f(HIStatus\\fP missing \\f(HImeans there is no script\\fP.\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("\\f(HIa\\fP complete \\f(HIscript may apply tactics that have been revised and so be "
                            "invalid\\fP.\n'ta \\n(LLuR\n"),
                  std::string::npos)
            << text;
        std::string body = from(text, "\\f(HBsection spec\\fP");
        const char *bar = "\\|\\|\\|\\|";
        std::string expected = "\\f(HBsection spec\\fP\n\\f(CR" + troffescape(spec.c_str(), spec.size()) + "\\fP\n\n";
        const char *statuses[] = {"missing", "obsolete", "erroneous", "incomplete", "complete"};
        for (int i = 0; i < 5; i++)
            expected += std::string("\\h'5n'\\(ZS") + names[i] + "\\(ZE" + bar + "\t" + bar + statuses[i] + "\n";
        EXPECT_EQ(body, expected + ".fl\n") << text;
        // A document without named conjectures writes nothing.
        EXPECT_EQ(text.find("section parent"), std::string::npos);
        EXPECT_EQ(managed.size(), 5u);
    });
}

TEST(ScriptManager, SkipsFoundAnywhere) {
    inpage([](builder &) {
        celltype a = mkjoktac(builder::name(U"a"));
        celltype pat = mktermpat(nil, mkskiptac(), nil);
        struct row {
            celltype tac;
            Boolean skip;
        } rows[] = {
            {a, FALSE},
            {mkseqtac(a, mkalttac(a, mkskiptac())), TRUE},
            {mkmatchtac(a, listof({pat})), TRUE},
            {mkmatchtac(mkskiptac(), nil), TRUE},
            {mkpartac(listof({a, mkcurtailtac(mkskiptac())})), TRUE},
            {mkapptac(a, bottom), FALSE},
            {mklettac(nil, mkdefertac(mkskiptac(), nil)), TRUE},
            {mkstrapptac(nil), FALSE},
        };
        for (const row &r : rows) EXPECT_EQ(astac(r.tac), r.skip);
    });
}

}  // namespace
