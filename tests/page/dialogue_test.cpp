// The troff dialogue against the fake troff: the width batch (batch sizes,
// each text asked once, texts never asked), lines that are not answers,
// the ways a dialogue fails, the paragraph set-up on each kind of
// connection, the pages noted, and a troff that floods its error stream.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>

#include "child.h"
#include "fatal.h"
#include "trofffixture.h"

using namespace tarno;
using namespace pagetest;
using testsupport::expectinchild;

namespace {

// The width the fake troff gives a text.
nattype fakewidth(const std::string &text) { return static_cast<nattype>(text.size()) * 10; }

// Gives UINT32_MAX when the cache holds no width record or its width is bottom, so a missing width
// fails an EXPECT_EQ against any width the fake troff would give.
nattype cachedwidth(celltype shape) {
    celltype wid = widthcached(textshape_fmt(shape));
    return wid == bottom || wid_width(wid) == bottom ? UINT32_MAX : natbox_val(wid_width(wid));
}

// The texts of the width questions in a log, in order.
std::vector<std::string> asked(const std::string &log) {
    std::vector<std::string> texts;
    // Each match of the question prefix is one width question; searching again from at + 1 finds
    // every question once, in the order written.
    for (size_t at = log.find("'nr Zw \\w`"); at != std::string::npos; at = log.find("'nr Zw \\w`", at + 1)) {
        size_t start = at + 10, end = log.find('\n', start);
        // The prefix is 10 characters in the log, so start is the first character of the text, and
        // end - 1 drops the closing backquote before the newline: "'nr Zw \w`abc`" followed by a
        // newline yields "abc".
        texts.push_back(log.substr(start, end - 1 - start));
    }
    return texts;
}

// Puts the globals the dialogue tests rely on into a known state: set style, point size 10, font
// R, and the dialogue device. TheParagraphSetUp expects zf to still read R when the layout runs.
void startdialogue() {
    startpage();
    outputstyle = con::setstyle;
    zp = 10;
    strcpy(zf, "R");
    troffdevice = &troffdialogue;
}

}  // namespace

// Questions are written in batches of at most 65 before each wait, so 200 texts give 65, 65, 65
// and 5. A repeated text is asked once. A text beginning with a newline, or an empty text, is
// never asked. Exactly 65 texts give one batch and no empty trailing one.
TEST(Dialogue, TheBatchAsksEachTextOnce) {
    struct Case {
        const char *what;
        std::function<celltype()> shape;
        std::vector<size_t> batches;   // questions written before each wait
        size_t questions;
    };
    std::vector<Case> cases = {
        {"200 distinct texts, some in nested blocks",
         [] {
             // The list is built back to front so that t0 comes first. Every third text sits in a
             // block of its own, so the prescan must descend into nested blocks to reach them.
             listtype l = nil;
             for (int i = 199; i >= 0; i--) {
                 celltype t = T(("t" + std::to_string(i)).c_str());
                 l = mkconslist(i % 3 == 0 ? B({SH_BREAK1, t}) : t, mkconslist(SH_BREAK1, l));
             }
             return mkblockshape(l);
         },
         {65, 65, 65, 5}, 200},
        {"a repeated text", [] { return B({T("same"), SH_BREAK1, B({T("same")}), T("same")}); }, {1}, 1},
        {"a text that begins with a newline", [] { return B({T("\n.PS"), SH_NEWLINE}); }, {}, 0},
        {"an empty text", [] { return B({T("")}); }, {}, 0},
        {"sixty-five texts, then breaks", [] {
             // Sixty-five texts end in two breaks, which ask nothing, so the single full batch
             // must not be followed by an empty wait.
             listtype l = mkconslist(SH_BREAK1, mkconslist(SH_BREAK0, nil));
             for (int i = 64; i >= 0; i--) l = mkconslist(T(("u" + std::to_string(i)).c_str()), l);
             return mkblockshape(l);
         },
         {65}, 65},
    };
    for (const Case &c : cases) {
        expectinchild([&] {
            startdialogue();
            std::string log = testsupport::scratchdir() + "/log";
            troffconnection troff = {};
            pid_t pid = starttroff(&troff, faketroff(log), SCREEN);
            // The recorder splits what is written to troff into the pieces sent before each wait.
            // It is detached before endtroff so that the closing writes are not counted.
            recorder r;
            r.attach(&troff);
            celltype shape = c.shape();
            prescan(&troff, shape);
            std::vector<size_t> batches;
            // Each question ends in this tm line, as WidthQuestionsCopyTheText shows, so its count
            // in a piece is the number of questions in that batch.
            for (const std::string &piece : r.pieces) batches.push_back(occurrences(piece, "'tm Z:\\n(Zw"));
            r.detach(&troff);
            endtroff(&troff, pid);
            EXPECT_EQ(batches, c.batches) << c.what;
            std::vector<std::string> texts = asked(testsupport::readfile(log));
            EXPECT_EQ(texts.size(), c.questions) << c.what;
            // A set no smaller than the list means no text was asked twice.
            EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size()) << c.what;
            // No question is left unanswered once prescan returns.
            EXPECT_EQ(qnsasked, 0);
            // Every text but one beginning with a newline has its width now.
            std::vector<celltype> todo = {shape};
            // An explicit stack walks the nested blocks. Breaks are neither blocks nor texts and
            // are skipped.
            while (!todo.empty()) {
                celltype s = todo.back();
                todo.pop_back();
                if (kindof(s) == con::blockshape) {
                    for (listtype l = blockshape_shapes(s); l != nil; l = conslist_tail(l)) todo.push_back(conslist_head(l));
                } else if (kindof(s) == con::textshape) {
                    std::string text = symtext(fmt_spec(textshape_fmt(s)));
                    // For the empty text, text[0] is the terminating '\0', so it must read width 0
                    // from the cache although it was never asked. A newline-led text must have no
                    // width at all.
                    nattype want = text[0] == '\n' ? UINT32_MAX : fakewidth(text);
                    EXPECT_EQ(cachedwidth(s), want) << c.what << ": " << text;
                }
            }
        });
    }
}

// In set style a backslash before a double quote is doubled, so troff does not read it as a
// comment, while \(*a is passed on. In ASCII style that \( becomes \e(, so it prints literally. A
// mark's own troff, asked with astroff, is written untouched even in ASCII style.
TEST(Dialogue, WidthQuestionsCopyTheText) {
    struct Case {
        ordtype style;
        const char *text, *written;
        bool astroff = false;
    };
    std::vector<Case> cases = {
        {con::setstyle, "a\\\"b\\(*a", "'nr Zw \\w`a\\\\\"b\\(*a`\n'tm Z:\\n(Zw\n"},
        {con::setasciistyle, "a\\\"b\\(*a", "'nr Zw \\w`a\\\\\"b\\e(*a`\n'tm Z:\\n(Zw\n"},
        // A mark's troff, written as it stands there, is measured so.
        {con::setasciistyle, "\\(ZS", "'nr Zw \\w`\\(ZS`\n'tm Z:\\n(Zw\n", true},
    };
    for (const Case &c : cases) {
        expectinchild([&] {
            startdialogue();
            outputstyle = c.style;
            lineformat *sink = writetostr();
            // The connection writes into a string sink instead of a pipe, so the exact text of the
            // question can be compared.
            troffconnection troff = {nullptr, nullptr, TRUE, sink, SCREEN};
            // The line length is set far below the question's length. The question must still come
            // out on one line and leave maxlinelength as it was.
            maxlinelength = 10;
            askwidth(&troff, c.text, c.astroff);
            EXPECT_STREQ(sink->u.s.str, c.written);
            EXPECT_EQ(maxlinelength, 10);
        });
    }
}

// A line that is not an answer goes to stderr and the wait continues. "Zx12" begins with Z but not
// with "Z:", so it is not taken for one. The answer that follows gives fakewidth("abc") = 3 × 10 =
// 30.
TEST(Dialogue, OtherLinesArePassedOnAndTheWaitGoesOn) {
    auto o = testsupport::inchild([] {
        startdialogue();
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, faketroff("/dev/null"), SCREEN);
        tell(&troff, ".fake say troff: warning: can't find character");
        tell(&troff, ".fake say Zx12");
        printf("%u\n", gettextwidth(&troff, "abc"));
        endtroff(&troff, pid);
    });
    EXPECT_EQ(o.out, "30\n");
    EXPECT_EQ(o.err, "troff: warning: can't find character\nZx12\n");
}

// Each broken dialogue must abort with its reason as the first line of stderr. The expected texts
// pin the capital N of the width checks and the lower-case n of the font and set-up checks.
TEST(Dialogue, FailuresEndTheRun) {
    struct Case {
        const char *what;
        std::vector<std::string> tell;
        std::function<void(troffconnection *)> act;
        std::string reason;
    };
    auto width = [](troffconnection *t) { gettextwidth(t, "abc"); };
    auto font = [](troffconnection *t) { choosefont(t); };
    // The set-up case uses a given definition and a builder that returns a lone text. Failing
    // cases stop in the dialogue, before any layout is sent.
    auto setup = [](troffconnection *t) { putdef2(t, mkgivdef(nil), con::setstyle, [](celltype) { return T("x"); }); };
    std::vector<Case> cases = {
        {"silence", {".fake silent"}, width, "time-out waiting for troff - check format strings"},
        {"noise after a width", {".fake noise x"}, width, "Noise on the troff line"},
        {"a width with no digits", {".fake set Zw nothing"}, [](troffconnection *t) {
             // The test writes the tm line itself and reads the answer directly. The fake troff
             // has set Zw to a word, so the answer after "Z:" has no digits.
             writeln(t->outlp, "'tm Z:\\n(Zw");
             answidth(t);
         }, "Noise on the troff line"},
        {"a width beyond 32 bits", {}, [](troffconnection *t) {
             // 99999999999 exceeds 4294967295, the largest 32-bit value, so the answer must be
             // rejected and not wrapped.
             writeln(t->outlp, "'tm Z:99999999999");
             answidth(t);
         }, "Noise on the troff line"},
        {"noise after a font", {".fake noise  x"}, font, "noise on the troff line"},
        {"a font name of 32 characters", {".fake set zH " + std::string(32, 'F')}, font, "noise on the troff line"},
        {"a fractional point size", {".fake set .s 10.5"}, setup, "noise on the troff line"},
        {"noise after the set-up", {".fake noise ,1"}, setup, "noise on the troff line"},
    };
    for (const Case &c : cases) {
        auto o = testsupport::ejectinchild([&] {
            startdialogue();
            // Only silence waits out the limit: the others keep the full
            // wait, so that a slow start of the fake troff is not taken for it.
            if (c.reason.compare(0, 8, "time-out") == 0) trofffails.answerms = 300;
            troffconnection troff = {};
            starttroff(&troff, faketroff("/dev/null"), SCREEN);
            for (const std::string &line : c.tell) tell(&troff, line);
            c.act(&troff);
        });
        // Only the first line of stderr is compared.
        EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected(c.reason)) << c.what;
        EXPECT_EQ(o.signal, SIGABRT) << c.what;
    }
    // A font name of 31 characters fits.
    expectinchild([] {
        startdialogue();
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, faketroff("/dev/null"), SCREEN);
        // Together with the 32-character case above, this puts the limit on a font name between 31
        // and 32 characters.
        tell(&troff, ".fake set zH " + std::string(31, 'F'));
        choosefont(&troff);
        EXPECT_EQ(std::string(zf), std::string(31, 'F'));
        endtroff(&troff, pid);
    });
    // End of file runs the end-of-session hook and exits with status 1.
    auto o = testsupport::inchild([] {
        startdialogue();
        atend = [] { printf("atend\n"); };
        troffconnection troff = {};
        starttroff(&troff, faketroff("/dev/null"), SCREEN);
        tell(&troff, ".fake end");
        gettextwidth(&troff, "abc");
        // Printing here would show that gettextwidth returned after end of file.
        printf("not reached\n");
    });
    EXPECT_EQ(o.out, "atend\n");
    EXPECT_EQ(o.exitstatus, 1);
}

namespace {

// What the paragraph set-up left for the layout, seen by the builder.
struct seen {
    // The globals the set-up has left in place when the layout builder runs.
    int zp, maxlinelength, ZO, zo;
    std::string zf;
};
// A global, because watch is handed to putdef2 as a plain function and has nowhere else to keep
// what it sees.
seen lastseen;
celltype watch(celltype) {
    lastseen = {zp, maxlinelength, ZO, zo, zf};
    // Two texts with a break between them, so the layout shows whether the line is long enough to
    // keep them together.
    return B({T("x"), SH_BREAK1, T("y")});
}

}  // namespace

// Worked values, with 1m = 100: boxed gives 6000 - 200 = 5800 and zo 250 + 200 = 450. Zk 1000
// clips to 6500 - 1000 - 250 = 5250. With .l 100, the boxed value 100 - 0 - 450 is negative and is
// held at 1, so the break becomes a newline.
TEST(Dialogue, TheParagraphSetUp) {
    struct Case {
        const char *what;
        markstype marks;
        std::vector<std::string> tell;
        Boolean boxed;
        int zp, maxlinelength, zo;
        const char *layout;
    };
    // The fake troff: ZP 10, Zk 0, ZL 6000, ZO 250, line 6500, 1m = 100.
    std::vector<Case> cases = {
        {"SCREEN takes ZP", SCREEN, {".fake set ZP 17"}, FALSE, 17, 6000, 250, "x\\h'20u'y\n"},
        {"PAPER asks ZP again", PAPER, {".fake set ZP 17"}, FALSE, 17, 6000, 250, "x\\h'20u'y\n"},
        {"NONE takes 12 points whatever troff says", NONE, {".fake set ZP 17"}, FALSE, 12, 6000, 250, "x\\h'20u'y\n"},
        {"a boxed paragraph: two ems shorter and further in", SCREEN, {}, TRUE, 10, 5800, 450, "x\\h'20u'y\n"},
        {"the line is clipped to troff's line less Zk and zo", SCREEN, {".fake set Zk 1000"}, FALSE, 10, 5250, 250, "x\\h'20u'y\n"},
        {"never below 1", SCREEN, {".fake set .l 100"}, TRUE, 10, 1, 450, "x\ny\n"},
    };
    for (const Case &c : cases) {
        expectinchild([&] {
            startdialogue();
            std::string log = testsupport::scratchdir() + "/log";
            troffconnection troff = {};
            pid_t pid = starttroff(&troff, faketroff(log), c.marks);
            for (const std::string &line : c.tell) tell(&troff, line);
            maxlinelength = 79;
            // A boxed paragraph comes from an axiomatic definition with namebox; the unboxed one
            // from a plain data definition.
            celltype def = c.boxed ? mkaxidef(con::namebox, nil, nil, bottom) : mkdatdef(nil);
            putdef2(&troff, def, con::setstyle, watch);
            EXPECT_EQ(lastseen.zp, c.zp) << c.what;
            EXPECT_EQ(lastseen.zf, "R") << c.what;
            EXPECT_EQ(lastseen.maxlinelength, c.maxlinelength) << c.what;
            EXPECT_EQ(lastseen.ZO, 250) << c.what;
            EXPECT_EQ(lastseen.zo, c.zo) << c.what;
            EXPECT_EQ(maxlinelength, 79) << c.what << ": restored";
            EXPECT_EQ(outputstyle, con::setstyle);
            endtroff(&troff, pid);
            std::string sent = testsupport::readfile(log);
            // The paragraph's own size and font are set exactly once, and troff's size 10 and font
            // 1 are put back exactly once after it.
            EXPECT_EQ(occurrences(sent, "'ps " + std::to_string(c.zp) + "\n'ft R\n"), 1u) << c.what;
            EXPECT_EQ(occurrences(sent, "'ps 10\n'ft 1\n"), 1u) << c.what << ": troff's own size and font back";
            // The page is noted on SCREEN; elsewhere troff is flushed.
            EXPECT_EQ(occurrences(sent, "'tm Z:\\n%"), c.marks == SCREEN ? 1u : 0u) << c.what;
            EXPECT_EQ(occurrences(sent, "'fl\n"), c.marks == SCREEN ? 0u : 1u) << c.what;
            EXPECT_EQ(occurrences(sent, c.layout), 1u) << c.what << ": " << sent;
            // Off SCREEN every layout sets the line to ZL less two ems again.
            EXPECT_EQ(occurrences(sent, "'nr Zl \\n(ZL-1m-1m\n"), size_t(c.boxed) + (c.marks != SCREEN)) << c.what;
        });
    }
}

// The fake troff reports page 7. Axiomatic, data and given definitions record it, one question
// each, so the log holds three page questions. Section, end and error definitions ask nothing.
TEST(Dialogue, NotePageRecordsThePageOfTheKindsThatKeepOne) {
    expectinchild([] {
        startdialogue();
        std::string log = testsupport::scratchdir() + "/log";
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, faketroff(log), SCREEN);
        tell(&troff, ".fake set % 7");
        struct Case {
            const char *what;
            celltype def;
            bool keeps;
        };
        std::vector<Case> cases = {
            {"axidef", mkaxidef(con::omitbox, nil, nil, bottom), true},
            {"datdef", mkdatdef(nil), true},
            {"givdef", mkgivdef(nil), true},
            {"sectdef", mksectdef(bottom, nil), false},
            {"enddef", mkenddef(con::falseboole), false},
            {"errordef", mkerrordef(), false},
        };
        for (const Case &c : cases) {
            notepage(&troff, c.def);
            if (c.keeps) {
                EXPECT_EQ(defpage(c.def), 7u) << c.what;
            }
        }
        endtroff(&troff, pid);
        EXPECT_EQ(occurrences(testsupport::readfile(log), "'tm Z:\\n%"), 3u);
    });
    auto o = testsupport::ejectinchild([] {
        startdialogue();
        // A null connection is passed, and the test expects the eject message for the index
        // definition.
        notepage(nullptr, mkindexdef());
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("bad abstract syntax (DOOR onto indexdef) in notepage"));
}

TEST(Dialogue, AFloodOfWarningsDoesNotHang) {
    auto o = testsupport::inchild([] {
        // If the dialogue deadlocks, the alarm kills the child, which shows as a nonzero signal
        // where 0 is expected.
        alarm(30);
        startdialogue();
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, faketroff("/dev/null"), SCREEN);
        // Every line read makes troff print 2,000 bytes of warnings, and a
        // batch writes far more than a pipe holds.
        tell(&troff, ".fake flood 2000");
        listtype l = nil;
        // Texts 0 to 9 have 1501 characters and 10 to 69 have 1502. The expected total is 10 × (10
        // × 1501 + 60 × 1502) = 1051300, and a full batch of 65 such questions is far beyond a
        // pipe's capacity.
        for (int i = 0; i < 70; i++) l = mkconslist(T((std::to_string(i) + std::string(1500, 'w')).c_str()), l);
        celltype shape = mkblockshape(l);
        prescan(&troff, shape);
        nattype total = 0;
        for (listtype s = l; s != nil; s = conslist_tail(s)) total += cachedwidth(conslist_head(s));
        printf("%u\n", total);
        endtroff(&troff, pid);
    });
    EXPECT_EQ(o.out, std::to_string(10 * (10 * 1501 + 60 * 1502)) + "\n");
    // The warnings must have reached stderr, and not been dropped, while the widths were read.
    EXPECT_GT(o.err.size(), 100000u);
    EXPECT_EQ(o.signal, 0);
}
