// The heap image: kept by one process and loaded by a fresh one, the header
// text and block layout, the oracle sizing, the refusal of wrong and damaged
// images, and images of the other byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "child.h"
#include "fatal.h"
#include "eject.h"
#include "files.h"
#include "storefixture.h"

using namespace tarno;
using namespace storetest;
using testsupport::expectinchild;
using testsupport::readfile;
using testsupport::writefile;

namespace {

celltype roots[3];

void eachroot(rootops op) {
    rootop(op, &nil);
    rootop(op, &n_0);
    for (celltype &r : roots) rootop(op, &r);
}
void collectroots() { eachroot(GC); }
void stashroots() { eachroot(STASH); }
void grabroots() { eachroot(GRAB); }
Boolean flip() { return TRUE; }

// The cells every image of these tests holds, and their printed forms.
void buildroots() {
    storetest::startstore();
    celltype word = mkword(mkwsymstr("name\u00e9"));
    roots[0] = mkconslist(word, mkconslist(mkdoor(mkintbox(-5)), mkconslist(word, nil)));
    roots[1] = mkpair(mksym("text"), mkboolebox(64));
    roots[2] = raw(con::vardec, {{"name", raw(con::litname, {{"word", word}, {"decors", nil}, {"joks", nil}})},
                                 {"syn", 63}, {"tyte", raw(con::tyte, {})}, {"abbr", 63}, {"gens", nil}, {"gtcs", nil},
                                 {"joks", nil}, {"uses", nil}});
}

std::string printedroots() {
    std::string s = printed(bottom) + "\n" + printed(nil) + "\n" + printed(n_0) + "\n";
    for (celltype r : roots) s += printed(r) + "\n";
    return s;
}

// Keeps an image in a child of its own; returns what the roots printed.
std::string keep(const std::string &path) {
    auto o = testsupport::inchild([&] {
        hp_hooks.flipping = flip;
        buildroots();
        for (int i = 0; i < 100; i++) mknatbox(i);   // garbage
        fputs(printedroots().c_str(), stdout);
        printf("next %u\n", delays[BIOLAZY].nextdid);
        fflush(stdout);
        if (cumout(path.c_str(), 50, stashroots, nullptr, collectroots) != CUMWRITTEN) _exit(3);
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    return o.out;
}

// Loads an image in a fresh child; returns the result and what the roots
// print, with the id the next door gets.
std::string load(const std::string &path, int version = 50) {
    auto o = testsupport::inchild([&] {
        hp_hooks.flipping = flip;
        cumintype r = cumin(path.c_str(), version, grabroots, nullptr);
        printf("result %d\n", r);
        if (r == CUMREAD) {
            fputs(printedroots().c_str(), stdout);
            printf("next %u\n", doorid(mkdoor(bottom)) - 1);
            // The loaded doors are known by id.
            if (hp_finddoor(doorid(nil)) != nil) printf("nil not in the door table\n");
        } else if (heapstore.firstfree <= heapstore.lastfree && r == WRONGVERSION) {
            printf("the store was touched\n");
        }
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    return o.out;
}

uint32_t swapword(uint32_t v) { return __builtin_bswap32(v); }

// Rewrites an image in the other byte order, as a machine of that order
// would have written it.
std::string otherorder(const std::string &image) {
    std::string s = image;
    size_t at = s.find("Byteorder: L") + 11;
    s[at] = 'M';
    size_t p = at + 1;
    long H = std::stol(s.substr(s.find("HEAP_SIZE ") + 10));
    size_t blocks = (H + 8191) / 8192;
    size_t heapstart = s.size() - blocks * 8192;
    auto w32 = [&](size_t off) {
        uint32_t v;
        memcpy(&v, &s[off], 4);
        v = swapword(v);
        memcpy(&s[off], &v, 4);
    };
    auto w16 = [&](size_t off) { std::swap(s[off], s[off + 1]); };
    for (; p < heapstart; p += 4) w32(p);   // counters and roots
    size_t q = 0;
    while (q < static_cast<size_t>(H)) {
        size_t h = heapstart + q;
        uint16_t k;
        memcpy(&k, &s[h], 2);
        if (k == MOVEDK) {
            w16(h);
            q += 2;
            continue;
        }
        uint16_t len;
        memcpy(&len, &s[h + 2], 2);
        nattype b = k == SYMK || k == WSYMK ? len : k == DOORK || k == WELDK ? 8 : mincell(cellbytes[k]);
        w16(h);
        if (k == SYMK || k == WSYMK) w16(h + 2);
        size_t body = h + 4;
        if (k == WSYMK || k == DOORK || k == WELDK) {
            for (size_t i = 0; i < b; i += 4) w32(body + i);
        } else if (k != SYMK) {
            const consdesc &d = constable[k];
            for (unsigned f = 0; f < d.nfields; f++)
                for (unsigned j = 0; j < d.fields[f].count; j++) {
                    if (d.fields[f].kind == FD_ORD) w16(body + d.fields[f].offset + 2 * j);
                    else w32(body + d.fields[f].offset + 4 * j);
                }
        }
        q += 4 + b;
    }
    return s;
}

}  // namespace

TEST(Image, KeptAndLoadedByAnotherProcess) {
    std::string dir = testsupport::scratchdir();
    std::string path = dir + "/spec.k";
    std::string kept = keep(path);
    std::string loaded = load(path);
    EXPECT_EQ(loaded, "result 3\n" + kept);
    EXPECT_FALSE(std::filesystem::exists(path + ".XXXXXX"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    std::string image = readfile(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(image, m, std::regex("^VOREDIZ_VERSION  50\nHEAP_SIZE ( *)([0-9]+)\nByteorder: L")));
    EXPECT_EQ(m[1].length() + m[2].length(), 9);
    long H = std::stol(m[2]);
    size_t header = m[0].length();
    EXPECT_EQ(image.size(), header + 5 * 4 + (1 + 5) * 4 + (H + 8191) / 8192 * 8192);

    // The same image in the other byte order loads to the same cells.
    writefile(dir + "/other.k", otherorder(image));
    EXPECT_EQ(load(dir + "/other.k"), "result 3\n" + kept);
}

TEST(Image, OracleSizing) {
    const std::pair<nattype, nattype> cases[] = {
        {1234, 524288}, {524284, 524288}, {524288, 1048576}, {524292, 1048576}, {0, 524288}};
    for (auto [H, size] : cases) EXPECT_EQ(imageoraclesize(H), size) << H;
}

TEST(Image, WrongAndDamagedImagesAreRefused) {
    std::string dir = testsupport::scratchdir();
    std::string good = (keep(dir + "/good.k"), readfile(dir + "/good.k"));
    size_t heapstart = good.size() - (std::stol(good.substr(good.find("HEAP_SIZE ") + 10)) + 8191) / 8192 * 8192;
    auto poke = [&](size_t at, uint32_t v) {
        std::string s = good;
        memcpy(&s[at], &v, 4);
        return s;
    };
    const std::string size = std::to_string(std::stol(good.substr(good.find("HEAP_SIZE ") + 10)));
    // The image with its first or second line replaced.
    auto line = [&](int n, const std::string &text) {
        size_t first = good.find('\n') + 1, second = good.find('\n', first) + 1;
        return n == 1 ? text + good.substr(first) : good.substr(0, first) + text + good.substr(second);
    };
    const struct {
        const char *what;
        std::string bytes;
        int result;
    } cases[] = {
        {"empty", "", BADFORMAT},
        {"not a version line", "hello\n" + good.substr(good.find('\n') + 1), WRONGVERSION},
        {"version 49", "VOREDIZ_VERSION  49\n" + good.substr(good.find('\n') + 1), WRONGVERSION},
        {"no size line", good.substr(0, good.find('\n') + 1), BADFORMAT},
        {"a version with more after it", line(1, "VOREDIZ_VERSION  50x\n"), WRONGVERSION},
        {"a size with more after it", line(2, "HEAP_SIZE " + size + "x\n"), BADFORMAT},
        {"a negative size", line(2, "HEAP_SIZE -" + size + "\n"), BADFORMAT},
        {"a size past a long", line(2, "HEAP_SIZE 99999999999999999999\n"), BADFORMAT},
        {"cut short", good.substr(0, good.size() - 100), BADFORMAT},
        {"a root outside the heap", poke(heapstart - 4, 0x7ffffff0), BADFORMAT},
        {"an unknown constructor", poke(heapstart, 700), BADFORMAT},
        {"a reference between cells", poke(heapstart + 4 + 12 + 4 + 4, 6), BADFORMAT},
        {"without its last root", good.substr(0, heapstart - 4) + good.substr(heapstart), BADFORMAT},
    };
    for (const auto &c : cases) {
        writefile(dir + "/bad.k", c.bytes);
        EXPECT_EQ(load(dir + "/bad.k"), "result " + std::to_string(c.result) + "\n") << c.what;
    }
    EXPECT_EQ(load(dir + "/missing.k"), "result 0\n");
    EXPECT_EQ(load(dir + "/good.k", 51), "result 2\n");
    // The checks over the file in memory say the same as the loader.
    EXPECT_EQ(imagecheck(good.data(), good.size(), 50), CUMREAD);
    for (const auto &c : cases) {
        if (c.result == BADFORMAT && std::string(c.what) != "without its last root") {
            EXPECT_EQ(imagecheck(c.bytes.data(), c.bytes.size(), 50), BADFORMAT) << c.what;
        }
    }
}

// A keep that cannot write its blocks (the file system full, here a file
// size limit) ends the run and leaves neither its temporary file nor a
// changed image; a kept image gets the mode an ordinary creation gives.
TEST(Image, FailedKeepLeavesTheOldImageAndNoTemporaryFile) {
    std::string dir = testsupport::scratchdir();
    std::string path = dir + "/kept.k";
    umask(022);
    keep(path);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::string old = readfile(path);
    auto o = testsupport::ejectinchild([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        hp_hooks.flipping = flip;
        buildroots();
        cumout(path.c_str(), 50, stashroots, nullptr, collectroots);
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("write failed in heaptocum"));
    EXPECT_EQ(readfile(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST(Image, UnopenedDoorRefusesTheKeepAndLeavesNoFile) {
    std::string dir = testsupport::scratchdir();
    auto o = testsupport::inchild([&] {
        programname = "k";
        hp_hooks.flipping = flip;
        buildroots();
        celltype closed = mkdoor(mknatbox(1));
        doorvalfield(closed) = 0;
        roots[1] = mkpair(closed, nil);
        printf("%d\n", cumout((dir + "/x.k").c_str(), 50, stashroots, nullptr, collectroots));
    });
    EXPECT_EQ(o.out, "1\n");
    EXPECT_NE(o.err.find("k: cannot keep a door that was never opened"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 0);
}

// After a load the door table holds each door of the image once, in both
// modes: the bottom the store's start made (with the id the image's bottom
// has too) is not kept beside the image's.
TEST(Image, TheDoorTableHoldsEachLoadedDoorOnce) {
    std::string path = testsupport::scratchdir() + "/spec.k";
    keep(path);
    for (bool flipping : {true, false}) {
        auto o = testsupport::inchild([&] {
            hp_hooks.flipping = flipping ? flip : [] { return FALSE; };
            if (cumin(path.c_str(), 50, grabroots, nullptr) != CUMREAD) _exit(3);
            hp_roomsizes(stdout);
        });
        ASSERT_EQ(o.exitstatus, 0) << o.err;
        std::vector<std::string> ids;
        for (size_t at = 0, nl; (nl = o.out.find('\n', at)) != std::string::npos; at = nl + 1)
            ids.push_back(o.out.substr(at, o.out.find(' ', at) - at));
        EXPECT_GE(ids.size(), 2u);   // bottom, nil and the image's own
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << o.out;
    }
}

// The door counters and roots come with the header when they fit in its
// first read and start on a word boundary of it; an image of many roots, or
// one whose version takes four digits (the text one byte longer), has them
// read apart, to the same cells.
TEST(Image, CountersAndRootsReadWithTheHeaderOrApart) {
    static celltype many[300];
    static size_t count;
    static void (*const each)(rootops) = [](rootops op) {
        for (size_t i = 0; i < count; i++) rootop(op, &many[i]);
    };
    std::string path = testsupport::scratchdir() + "/many.k";
    for (int version : {50, 1000})
        for (size_t n : {size_t(3), size_t(300)}) {
            count = n;
            auto kept = testsupport::inchild([&] {
                hp_hooks.flipping = flip;
                storetest::startstore();
                for (size_t i = 0; i < count; i++) {
                    nattype v = static_cast<nattype>(i);
                    many[i] = mkpair(mknatbox(v), mkdoor(mknatbox(v + 1)));
                }
                for (size_t i = 0; i < count; i++) puts(printed(many[i], TRUE).c_str());
                printf("next %u\n", delays[BIOLAZY].nextdid);
                fflush(stdout);
                if (cumout(path.c_str(), version, [] { each(STASH); }, nullptr, [] { each(GC); }) != CUMWRITTEN)
                    _exit(3);
            });
            ASSERT_EQ(kept.exitstatus, 0) << kept.err;
            auto loaded = testsupport::inchild([&] {
                hp_hooks.flipping = flip;
                if (cumin(path.c_str(), version, [] { each(GRAB); }, nullptr) != CUMREAD) _exit(3);
                for (size_t i = 0; i < count; i++) puts(printed(many[i], TRUE).c_str());
                printf("next %u\n", doorid(mkdoor(bottom)) - 1);
            });
            ASSERT_EQ(loaded.exitstatus, 0) << version << " " << n << loaded.err;
            EXPECT_EQ(loaded.out, kept.out) << version << " " << n;
        }
}

// An image kept from a non-flipping oracle of several chunks (it grows by
// chunks; the flipping mode keeps its oracle as one) loads to the same
// cells in either mode and byte order, and the loaded heap collects: what
// is made after the load is copied behind the image's cells and reached by
// the scan past every chunk's end.  A long list of boxes, doors and strings
// brings the oracle to each count.
TEST(Image, KeptFromEveryOracleChunkCountLoadsTheSameCells) {
    static celltype big;
    static void (*const each)(rootops) = [](rootops op) {
        rootop(op, &nil);
        rootop(op, &n_0);
        rootop(op, &big);
    };
    static auto mode = [](bool flipping) { hp_hooks.flipping = flipping ? flip : [] { return FALSE; }; };
    const struct {
        bool flipping;
        unsigned chunks;
    } cases[] = {{false, 1}, {false, 2}, {false, 3}, {false, 5}, {true, 5}};
    std::string path = testsupport::scratchdir() + "/big.k";
    for (const auto &c : cases) {
        auto kept = testsupport::inchild([&] {
            mode(c.flipping);
            storetest::startstore();
            // Some 20 bytes an element: the live data fills all but half of
            // the last chunk.
            big = nil;
            for (nattype i = 0; i < (c.chunks * 2 - 1) * 13000; i++)
                big = mkconslist(i % 50 == 0 ? mkdoor(mksym(std::to_string(i).c_str())) : mknatbox(i), big);
            fputs(printeddigest(big).c_str(), stdout);
            fflush(stdout);
            if (cumout(path.c_str(), 50, [] { each(STASH); }, nullptr, [] { each(GC); }) != CUMWRITTEN) _exit(3);
            // The chunks of the oracle that the image's bytes came from.
            std::string image = readfile(path);
            nattype H = static_cast<nattype>(std::stol(image.substr(image.find("HEAP_SIZE ") + 10)));
            unsigned n = 0;
            for (const chunktype *k = heapstore.oracle; k != nullptr && H > 0; k = k->nextchunk, n++)
                H -= k->size < H ? k->size : H;
            fprintf(stderr, "%u chunks\n", n);
        });
        ASSERT_EQ(kept.exitstatus, 0) << kept.err;
        EXPECT_EQ(kept.err, std::to_string(c.flipping ? 1 : c.chunks) + " chunks\n");
        writefile(path + ".other", otherorder(readfile(path)));
        for (bool flipping : {false, true})
            for (const std::string &image : {path, path + ".other"}) {
                auto loaded = testsupport::inchild([&] {
                    mode(flipping);
                    if (cumin(image.c_str(), 50, [] { each(GRAB); }, nullptr) != CUMREAD) _exit(3);
                    fputs(printeddigest(big).c_str(), stdout);
                    fflush(stdout);
                    big = mkconslist(mksym("after"), big);
                    gc([] { each(GC); });
                    fputs(printeddigest(conslist_tail(big)).c_str(), stdout);
                    puts(symtext(conslist_head(big)));
                });
                const std::string what = image + (flipping ? " into flipping, " : " into non-flipping, ") + kept.err;
                EXPECT_EQ(loaded.exitstatus, 0) << what << loaded.err;
                EXPECT_EQ(loaded.out, kept.out + kept.out + "after\n") << what;
            }
    }
}
