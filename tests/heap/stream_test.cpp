// The binary cell stream: exact bytes, the door rule, sharing, identity
// through the door table, refusal of malformed streams, round trips between
// processes and the lazy opening of doors from a peer.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "child.h"
#include "storefixture.h"

using namespace tarno;
using namespace storetest;
using testsupport::expectinchild;

namespace {

// These tests take cells through the binary stream in memory: streamof captures binout's output,
// readback feeds bytes to binin, and le32 and hex build the expected bytes and print them
// readably. The checks cover exact output in eager and lazy mode, a heap left byte-for-byte
// unchanged by writing, identity kept through doors on reading, and malformed streams that return
// 0 without moving firstfree. A last test forks a peer that holds the same door. It connects to
// the peer over two pipes through the doorinfp and dooroutfp hooks, so that a door read closed is
// fetched once when it is first opened.
std::string streamof(celltype x, biotype mode) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    binout(f, x, mode);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

celltype readback(const std::string &bytes) {
    // fmemopen takes a non-const buffer, but with mode "rb" the bytes are only read.
    FILE *f = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
    celltype x = binin(f);
    fclose(f);
    return x;
}

// The 4 bytes are copied in host order, so this gives little-endian bytes only on a little-endian
// host.
std::string le32(uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string hex(const std::string &s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        // Two hex digits, a space and the NUL exactly fill the 4-byte buffer.
        snprintf(b, sizeof b, "%02x ", c);
        out += b;
    }
    return out;
}

// Holds the count last passed to the binoutwrote hook.
nattype wrote = 0;
void notewrote(nattype n) { wrote = n; }

}  // namespace

TEST(Stream, ExactBytes) {
    expectinchild([] {
        hp_hooks.binoutwrote = notewrote;
        storetest::startstore();
        std::string idnil = le32(doorid(nil));
        EXPECT_EQ(hex(streamof(nil, BIOEAGER)),
                  hex(std::string("\x00\x02", 2) + idnil + le32(16) + "\x01\x65" + le32(0) + std::string("\x00\x01", 2)));
        EXPECT_EQ(wrote, 16u);
        // In lazy mode the id is followed by a 0 word and the end bytes, with no record for the
        // contents.
        EXPECT_EQ(hex(streamof(nil, BIOLAZY)), hex(std::string("\x00\x02", 2) + idnil + le32(0) + std::string("\x00\x01", 2)));
        EXPECT_EQ(hex(streamof(mksym("ab"), BIOEAGER)), hex(std::string("\x00\x04\x00\x04" "ab\x00\x00\x00\x01", 10)));
        // A cell reached twice is written once; both fields carry its offset.
        celltype shared = mknatbox(7);
        std::string s = streamof(mkpair(shared, shared), BIOEAGER);
        EXPECT_EQ(hex(s), hex(std::string("\x01\x7c", 2) + le32(16) + le32(16) + "\x01\x77" + le32(7) + std::string("\x00\x01", 2)));
    });
}

TEST(Stream, WritingLeavesTheSourceAsItWas) {
    expectinchild([] {
        storetest::startstore();
        celltype x = mkconslist(mkpair(mksym("a"), nil), mkconslist(mkword(mkwsymstr("w")), nil));
        std::string before = printed(x);
        // Copies every byte allocated in the current chunk, so a mark left in any cell, or a cell
        // the writer allocated, would show up as a difference.
        std::string heapbefore(heapbase + heapstore.curchunk->heapstore, heapbase + heapstore.firstfree);
        streamof(x, BIOEAGER);
        EXPECT_EQ(printed(x), before);
        EXPECT_EQ(std::string(heapbase + heapstore.curchunk->heapstore, heapbase + heapstore.firstfree), heapbefore);
    });
}

TEST(Stream, ReadingKeepsIdentityByDoor) {
    expectinchild([] {
        storetest::startstore();
        // A stream of our own nil comes back as nil itself, open or closed.
        EXPECT_EQ(readback(streamof(nil, BIOEAGER)), nil);
        EXPECT_EQ(readback(streamof(nil, BIOLAZY)), nil);
        // A list of our own cells: the copy is equal and ends in our nil.
        celltype word = mkword(mkwsymstr("x"));
        celltype l = mkconslist(word, mkconslist(word, nil));
        celltype back = readback(streamof(l, BIOEAGER));
        EXPECT_NE(back, l);
        EXPECT_TRUE(equal(back, l));
        // Both heads are the original word, and the tail ends in our own nil; only the two
        // conslist cells are new.
        EXPECT_EQ(conslist_head(back), word);
        EXPECT_EQ(conslist_head(conslist_tail(back)), word);
        EXPECT_EQ(conslist_tail(conslist_tail(back)), nil);
    });
}

TEST(Stream, DoorTableReport) {
    expectinchild([] {
        storetest::startstore();
        celltype d = mkdoor(mksym("ab"));
        char *buf = nullptr;
        size_t len = 0;
        FILE *f = open_memstream(&buf, &len);
        hp_roomsizes(f);
        fclose(f);
        std::string report(buf, len);
        free(buf);
        // Whole lines are matched, including the newline, so a wrong cell, constructor or size
        // fails the search.
        EXPECT_NE(report.find("0,4194305 @ " + std::to_string(bottom) + " (SYM) = 24\n"), std::string::npos) << report;
        EXPECT_NE(report.find("0," + std::to_string(doorid(d) & 0x3ffffff) + " @ " + std::to_string(d) + " (SYM) = 16\n"),
                  std::string::npos) << report;
        EXPECT_NE(report.find("(nillist) = 16\n"), std::string::npos) << report;
    });
}

TEST(Stream, MalformedStreamsAreRefusedWhole) {
    expectinchild([] {
        storetest::startstore();
        // The valid stream also supplies the cut cases: 13 bytes stop inside a record, and 1 byte
        // stops inside a constructor code.
        std::string good = streamof(mkpair(mknatbox(1), mksym("ab")), BIOEAGER);
        const struct {
            const char *what;
            std::string bytes;
        } cases[] = {
            {"the end bytes alone", std::string("\x00\x01", 2)},
            {"nothing", ""},
            {"cut inside a record", good.substr(0, 13)},
            {"cut inside a constructor", good.substr(0, 1)},
            {"unknown constructor", std::string("\x02\x67", 2) + le32(0) + std::string("\x00\x01", 2)},
            {"an enumeration value", std::string("\x00\x3f", 2) + le32(0) + std::string("\x00\x01", 2)},
            {"an offset that is no record", std::string("\x01\x7c", 2) + le32(16) + le32(12) + "\x01\x77" + le32(7) +
                                                std::string("\x00\x01", 2)},
            {"an offset beyond the stream", std::string("\x01\x7c", 2) + le32(4) + le32(400) + std::string("\x00\x01", 2)},
            {"a SYM without its NUL", std::string("\x00\x04\x00\x04" "abcd\x00\x01", 10)},
            {"a SYM length not whole", std::string("\x00\x04\x00\x03" "ab\x00\x00\x01", 9)},
            {"a WSYM without its 0", std::string("\x00\x05\x00\x04", 4) + le32(65) + std::string("\x00\x01", 2)},
            {"a WELD onto nothing", std::string("\x00\x03", 2) + le32(99) + le32(0) + std::string("\x00\x01", 2)},
            {"a WELD onto itself", std::string("\x00\x03", 2) + le32(99) + le32(4) + std::string("\x00\x01", 2)},
        };
        for (const auto &c : cases) {
            // Requires that a refused stream leaves no allocation behind, however far binin got.
            uint32_t before = heapstore.firstfree;
            EXPECT_EQ(readback(c.bytes), 0u) << c.what;
            EXPECT_EQ(heapstore.firstfree, before) << c.what;
        }
        // The intact stream still reads, so each refusal above comes from its own defect.
        EXPECT_NE(readback(good), 0u);
    });
}

namespace {

// A peer in a child process: answers each "S<id>" request with the stream
// of the door's contents, all inner doors closed.
int topeer[2], frompeer[2];
// Ends of the two pipes, handed to the store by the hooks when a door must be opened.
FILE *peerin, *peerout;
FILE *doorin() { return peerin; }
FILE *doorout() { return peerout; }
int openings = 0;
// Counts the openingdoor calls, to show the peer is asked only once.
void noteopening(doortype) { openings++; }

}  // namespace

TEST(Stream, UnopenedDoorsAreFetchedFromThePeer) {
    expectinchild([] {
        storetest::startstore();
        celltype content = mkconslist(mknatbox(42), nil);
        celltype door = mkdoor(content);
        ASSERT_EQ(pipe(topeer), 0);
        ASSERT_EQ(pipe(frompeer), 0);
        // Forking after the door is built gives the peer a heap in which the same id maps to the
        // same contents.
        pid_t pid = fork();
        if (pid == 0) {
            // The peer has the door with its contents (same heap, forked).
            close(topeer[1]);
            close(frompeer[0]);
            FILE *in = fdopen(topeer[0], "r");
            FILE *out = fdopen(frompeer[1], "w");
            char line[64];
            while (fgets(line, sizeof line, in)) {
                // line + 1 skips the request's leading letter.
                long id = strtol(line + 1, nullptr, 10);
                binout(out, doorval(hp_finddoor(static_cast<didtype>(id))), BIOLAZY);
                fflush(out);
            }
            // _exit ends the forked copy without running the test framework's exit handlers.
            _exit(0);
        }
        close(topeer[0]);
        close(frompeer[1]);
        peerout = fdopen(topeer[1], "w");
        peerin = fdopen(frompeer[0], "r");
        hp_hooks.doorinfp = doorin;
        hp_hooks.dooroutfp = doorout;
        hp_hooks.openingdoor = noteopening;
        // Our copy of the door arrives closed.
        celltype mine = readback(streamof(mkpair(door, door), BIOLAZY));
        celltype d = pair_left(mine);
        EXPECT_EQ(d, door);   // the same id: the table's door itself
        // Ask the peer for the door it knows: make our door unopened first.
        doorvalfield(door) = 0;
        celltype v = doorval(door);
        EXPECT_EQ(printed(v), "(conslist (natbox 42) (nillist))");
        EXPECT_EQ(openings, 1);
        doorval(door);
        EXPECT_EQ(openings, 1);   // an opened door asks nothing
        // Closing the request pipe ends the peer's loop, so waitpid returns.
        fclose(peerout);
        waitpid(pid, nullptr, 0);
    });
}
