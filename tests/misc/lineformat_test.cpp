// Line writers: wrapping of file writers, growth of string writers, the
// blank runs, and the recycling of writer records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "misc.h"

using namespace tarno;

namespace {

// A file writer onto a memory stream, so that the output can be read back.
struct MemWriter {
    MemWriter() {
        fp = open_memstream(&buf, &len);
        outlp = writetofile(fp);
    }
    ~MemWriter() {
        fclose(fp);
        free(buf);
        // File writers are dropped by their callers; give this one back.
        free(outlp);
    }
    std::string output() {
        fflush(fp);
        return std::string(buf, len);
    }
    // Writes n characters 'a'.
    void fill(int n) { writeb(std::string(static_cast<size_t>(n), 'a').c_str(), outlp); }

    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = nullptr;
    lineformat *outlp = nullptr;
};

class FileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        maxlinelength = 79;
        bare = FALSE;
    }
    void TearDown() override {
        maxlinelength = 79;
        bare = FALSE;
    }
    std::string output() { return w.output(); }
    void fill(int n) { w.fill(n); }

    MemWriter w;
    lineformat *outlp = w.outlp;
};

std::string strtext(lineformat *outlp) { return std::string(outlp->u.s.str, outlp->u.s.sptr); }

int32_t total(lineformat *outlp) {
    return outlp->u.s.cnt + static_cast<int32_t>(outlp->u.s.sptr - outlp->u.s.str);
}

}  // namespace

TEST_F(FileWriter, WrapsBeforeATextThatWouldOverrunTheLine) {
    struct Case {
        int before;       // line length before the text
        int textlength;
        Boolean isbare;
        bool newline;     // a newline is written before the text
        int after;        // line length afterwards
    } cases[] = {
        {70, 10, FALSE, true, 10},
        {70, 10, TRUE, false, 10},   // the line count restarts all the same
        {70, 9, FALSE, false, 79},   // exactly at the wrap column: no wrap
        {0, 100, FALSE, false, 100}, // a fresh line takes any text whole
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("before " + std::to_string(c.before) + " text " + std::to_string(c.textlength) +
                     (c.isbare ? " bare" : ""));
        MemWriter m;
        bare = c.isbare;
        m.fill(c.before);
        std::string text(static_cast<size_t>(c.textlength), 'b');
        writeb(text.c_str(), m.outlp);
        EXPECT_EQ(m.output(), std::string(static_cast<size_t>(c.before), 'a') + (c.newline ? "\n" : "") + text);
        EXPECT_EQ(m.outlp->linelength, c.after);
    }
}

TEST_F(FileWriter, NewlinesInsideATextAreNotLineEnds) {
    writeb("ab\ncd", outlp);
    EXPECT_EQ(outlp->linelength, 5);
}

TEST_F(FileWriter, CrWritesANewlineOnlyAfterText) {
    cr(outlp);
    EXPECT_EQ(output(), "");
    writeln(outlp, "one");
    cr(outlp);
    writelnf(outlp, "%s=%d", "two", 2);
    EXPECT_EQ(output(), "one\ntwo=2\n");
    EXPECT_EQ(outlp->linelength, 0);
}

TEST_F(FileWriter, WritechNeverWrapsAndANewlineRestartsTheCount) {
    fill(79);
    writech(outlp, 'x');
    EXPECT_EQ(outlp->linelength, 80);
    writech(outlp, '\n');
    EXPECT_EQ(outlp->linelength, 0);
    EXPECT_EQ(output(), std::string(79, 'a') + "x\n");
}

TEST_F(FileWriter, WritespacesWritesPiecesOf256EachWithTheWrapTest) {
    writespaces(outlp, 300);
    EXPECT_EQ(output(), std::string(256, ' ') + "\n" + std::string(44, ' '));
    EXPECT_EQ(outlp->linelength, 44);
}

TEST_F(FileWriter, WritespacesOfNothing) {
    fill(85);
    writespaces(outlp, -3);   // a negative count writes nothing at all
    EXPECT_EQ(output(), std::string(85, 'a'));
    writespaces(outlp, 0);    // no blanks, but the line past the column wraps
    EXPECT_EQ(output(), std::string(85, 'a') + "\n");
    EXPECT_EQ(outlp->linelength, 0);
}

TEST_F(FileWriter, WritefHasNoLengthLimit) {
    std::string longtext(3000, 'q');
    writef(outlp, "<%s>%d", longtext.c_str(), 7);
    EXPECT_EQ(output(), "<" + longtext + ">7");
    EXPECT_EQ(outlp->linelength, 3003);
}

TEST(StringWriter, GrowsFrom80To118AfterThe78thCharacter) {
    lineformat *outlp = writetostr();
    EXPECT_TRUE(outlp->isstrg);
    EXPECT_EQ(outlp->u.s.cnt, 79);
    EXPECT_EQ(strtext(outlp), "");
    std::string text(78, 'c');
    writeb(text.c_str(), outlp);
    EXPECT_EQ(outlp->u.s.cnt, 1);
    EXPECT_EQ(total(outlp), 79);   // no growth yet

    lineformat *other = writetostr();
    writeb(text.c_str(), other);
    srealloc(other, 2);
    EXPECT_EQ(other->u.s.cnt, 40);
    EXPECT_EQ(total(other), 118);
    EXPECT_EQ(strtext(other), text);

    writech(outlp, 'd');
    EXPECT_EQ(outlp->u.s.cnt, 39);
    EXPECT_EQ(total(outlp), 118);
    EXPECT_EQ(strtext(outlp), text + "d");
    EXPECT_EQ(*outlp->u.s.sptr, '\0');
    EXPECT_EQ(outlp->linelength, 79);
    endwritetostr(other);
    endwritetostr(outlp);
}

TEST(StringWriter, ALongTextGrowsTheBufferToWhatItNeeds) {
    lineformat *outlp = writetostr();
    std::string text(500, 'e');
    writeb(text.c_str(), outlp);
    EXPECT_EQ(total(outlp), 501);
    EXPECT_EQ(outlp->u.s.cnt, 1);
    EXPECT_EQ(strtext(outlp), text);
    endwritetostr(outlp);
}

TEST(StringWriter, NeverWrapsAndKeepsEveryPiece) {
    maxlinelength = 79;
    lineformat *outlp = writetostr();
    std::string expected;
    for (int i = 0; i < 2000; i++) {
        writef(outlp, "%d,", i);
        expected += std::to_string(i) + ",";
        if (i % 100 == 0) {
            writespaces(outlp, 3);
            expected += "   ";
        }
    }
    writeln(outlp, "end");
    expected += "end\n";
    EXPECT_EQ(strtext(outlp), expected);
    EXPECT_EQ(outlp->linelength, 0);
    endwritetostr(outlp);
}

TEST(StringWriter, RecordsAndBuffersAreReused) {
    lineformat *first = writetostr();
    writeb(std::string(200, 'f').c_str(), first);
    char *buffer = first->u.s.str;
    int32_t size = total(first);
    endwritetostr(first);
    EXPECT_EQ(lfilefreelist, first);

    lineformat *again = writetostr();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->u.s.str, buffer);
    EXPECT_EQ(again->u.s.cnt, size);   // every byte free again
    EXPECT_EQ(strtext(again), "");
    EXPECT_EQ(again->linelength, 0);
    writeb("new", again);
    EXPECT_EQ(strtext(again), "new");
    endwritetostr(again);

    // A file writer may take the record too; it keeps nothing of the string.
    lineformat *file = writetofile(stdout);
    EXPECT_EQ(file, first);
    EXPECT_FALSE(file->isstrg);
    EXPECT_EQ(file->u.fp, stdout);
    EXPECT_EQ(file->linelength, 0);
    EXPECT_NE(lfilefreelist, first);
    free(file);
}
