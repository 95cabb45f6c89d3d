// The heap image file: the live heap collected into the oracle and kept
// with its roots and door counters in a file that a later run loads.  The
// writer never leaves a half image behind; the reader checks an image whole
// (sizes, constructors, lengths, every reference at a cell) before any of it
// is trusted.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "eject.h"
#include "heap.h"
#include "internal.h"

namespace tarno {

Boolean invertbytes = FALSE;

namespace {

constexpr nattype blocksize = 8192;
constexpr nattype oraclestep = 524288;

FILE *imageout = nullptr;          // the image being written
const uint32_t *imageroots = nullptr;  // the roots of the image being read, in host order
size_t nimageroots = 0;
size_t nextroot = 0;
celltype imagebase = 0;            // where the loaded oracle starts
bool rootsshort = false;           // roots asked for past the image's last

uint32_t swap32(uint32_t v) { return invertbytes ? __builtin_bswap32(v) : v; }

// Image offsets count the oracle's chunks one after another, whole.
uint32_t outrelocword(uint32_t address) {
    uint32_t before = 0;
    for (chunktype *c = heapstore.oracle; c != nullptr; c = c->nextchunk) {
        if (address >= c->heapstore && address < c->heapstore + c->size) return address - c->heapstore + before;
        before += c->size;
    }
    eject("Bad pointer in outreloc");
}

}  // namespace

void initoffsets() {
    uint32_t before = 0;
    for (chunktype *c = heapstore.oracle; c != nullptr; c = c->nextchunk) {
        c->cumoffset = static_cast<int32_t>(c->heapstore - before);
        before += c->size;
    }
}

uint32_t outreloc(uint32_t address) { return outrelocword(address); }
uint32_t inreloc(uint32_t offset) { return imagebase + swap32(offset); }

void cumoutroot(celltype root) {
    if (imageout == nullptr) eject("fwrite failed in cumoutroot");
    uint32_t offset = outrelocword(root);
    if (fwrite(&offset, 4, 1, imageout) != 1) eject("fwrite failed in cumoutroot");
}

celltype cuminroot() {
    if (nextroot < nimageroots) return imagebase + imageroots[nextroot++];
    // The registry asks for more roots than the image holds: the load is
    // refused once the registry is through.
    if (nimageroots == 0 && nextroot == 0) eject("fread failed in cuminroot");
    rootsshort = true;
    return bottom;
}

nattype imageoraclesize(nattype H) {
    nattype n = (H + oraclestep - 1) / oraclestep * oraclestep;
    if (H % oraclestep == 0) n += oraclestep;
    return n;
}

// ---------------------------------------------------------------- writing
cumouttype cumout(const char *path, int version, void (*outroots)(), void (*outextra)(FILE *),
                  void (*gcroots)()) {
    // The image is written beside its final name and renamed when whole.
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return CREATFAILED;
    // The mode an ordinary creation would give (mkstemp gives 0600): an
    // image kept by one user is loaded by others.
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) {
        close(fd);
        unlink(temp.c_str());
        return CREATFAILED;
    }
    FILE *fp = fdopen(fd, "wb");
    if (fp == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return CREATFAILED;
    }
    // The heap holds offsets once the blocks are being written: a failure
    // then ends the run, without leaving the half image behind.
    auto fatal = [&](const char *why) {
        unlink(temp.c_str());
        eject(why);
    };
    auto failed = [&]() {
        fclose(fp);
        unlink(temp.c_str());
        imageout = nullptr;
        return WRITEFAILED;
    };
    if (fprintf(fp, "VOREDIZ_VERSION %3d\n", version) < 0) return failed();

    gc(gcroots);
    if (heapstore.tospace != ORACLE) gc(gcroots);
    if (heapstore.tospace != ORACLE) flipallocspace();

    // A door that was never opened has nothing to keep: open it now, or
    // refuse the image.
    {
        static std::vector<celltype> doors;
        doors.clear();
        sweepcells([](celltype x) {
            if (cellcons(x) == DOORK && doorvalfield(x) == 0) doors.push_back(x);
        });
        for (celltype d : doors) {
            if (hp_hooks.doorinfp() == nullptr || hp_hooks.dooroutfp() == nullptr) {
                fpreport("cannot keep a door that was never opened (%ld,%ld)\n",
                         static_cast<long>(doorid(d) >> 26), static_cast<long>(doorid(d) & 0x3ffffff));
                return failed();
            }
            doorval(d);
        }
    }

    initoffsets();
    nattype H = bytesinuse();
    if (H >= 1000000000u) {
        fpreport("the heap of %lu bytes is too large to keep\n", static_cast<unsigned long>(H));
        return failed();
    }
    if (fprintf(fp, "HEAP_SIZE %9ld\n", static_cast<long>(H)) < 0 || fprintf(fp, "Byteorder: %c", 'L') < 0)
        return failed();
    for (const delaytype &d : delays)
        if (fwrite(&d.nextdid, 4, 1, fp) != 1) return failed();
    imageout = fp;
    p_bottom(STASH);
    outroots();
    if (outextra != nullptr) outextra(fp);
    imageout = nullptr;
    if (fflush(fp) != 0) return failed();

    sweeper(outreloc);

    // The blocks: the oracle's memory chunk after chunk, until H bytes.
    nattype left = (H + blocksize - 1) / blocksize * blocksize;
    if (left == 0) left = blocksize;
    std::vector<char> zeros;
    for (chunktype *c = heapstore.oracle; c != nullptr && left > 0; c = c->nextchunk) {
        nattype n = c->size < left ? c->size : left;
        const char *p = heapbase + c->heapstore;
        for (nattype done = 0; done < n;) {
            ssize_t w = write(fileno(fp), p + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) fatal("write failed in heaptocum");
            done += static_cast<nattype>(w);
        }
        left -= n;
    }
    if (left > 0) {
        zeros.assign(left, 0);
        if (write(fileno(fp), zeros.data(), left) != static_cast<ssize_t>(left)) fatal("write failed in heaptocum");
    }
    if (fclose(fp) != 0) {
        unlink(temp.c_str());
        eject("fclose failed in cumout");
    }
    if (rename(temp.c_str(), path) != 0) {
        unlink(temp.c_str());
        return WRITEFAILED;
    }
    flipallocspace();
    return CUMWRITTEN;
}

// ---------------------------------------------------------------- reading
namespace {

// The parts of an image file, found from its text header and its size.
struct imageparts {
    nattype H = 0;          // bytes of the oracle in use
    bool invert = false;    // written most significant byte first
    size_t counters = 0;    // file offset of the door counters
    size_t nroots = 0;
    size_t blocks = 0;      // file offset of the heap blocks
    nattype nblocks = 0;
};

// One header line at text[at...]: up to and with its newline, at most 64
// bytes; false at the end of the text.  The line is a view into the text.
struct headertext {
    const char *at = nullptr;
    size_t len = 0;
};
bool headerline(const char *text, size_t len, size_t &at, headertext &line) {
    line.at = text + at;
    line.len = 0;
    while (at < len) {
        char c = text[at++];
        line.len++;
        if (c == '\n' || line.len > 63) return true;
    }
    return line.len != 0;
}

// The decimal number after word at the start of the line, read as strtol
// reads it (blanks, a sign, digits, within a long) and ending the line.
bool numberafter(const headertext &line, const char *word, long &value) {
    size_t n = strlen(word);
    if (line.len < n || memcmp(line.at, word, n) != 0) return false;
    const char *p = line.at + n, *end = line.at + line.len;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) p++;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9') return false;
    unsigned long magnitude = 0;
    const unsigned long limit = negative ? 0ul + LONG_MAX + 1 : LONG_MAX;
    for (; p < end && *p >= '0' && *p <= '9'; p++) {
        unsigned d = static_cast<unsigned>(*p - '0');
        if (magnitude > (limit - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    if (p != end && *p != '\n') return false;
    value = negative ? static_cast<long>(0ul - magnitude) : static_cast<long>(magnitude);
    return true;
}

// Reads the header (the first bytes of a file of filesize bytes) and checks
// that the counters, at least one root and whole blocks covering H fill the
// rest exactly.
cumintype parseheader(const char *text, size_t len, size_t filesize, int version, imageparts &parts) {
    headertext line;
    size_t at = 0;
    long v, h;
    if (!headerline(text, len, at, line)) return BADFORMAT;
    if (!numberafter(line, "VOREDIZ_VERSION ", v) || v != version) return WRONGVERSION;
    if (!headerline(text, len, at, line) || !numberafter(line, "HEAP_SIZE ", h) || h < 0 || h >= 1000000000L)
        return BADFORMAT;
    if (len - at < 12 || memcmp(text + at, "Byteorder: ", 11) != 0) return BADFORMAT;
    parts.invert = text[at + 11] == 'M';
    at += 12;
    parts.H = static_cast<nattype>(h);
    parts.nblocks = parts.H == 0 ? 1 : (parts.H + blocksize - 1) / blocksize;
    parts.counters = at;
    size_t fixed = at + 20 + size_t(parts.nblocks) * blocksize;
    if (filesize < fixed + 4 || (filesize - fixed) % 4 != 0) return BADFORMAT;
    parts.nroots = (filesize - fixed) / 4;
    parts.blocks = at + 20 + 4 * parts.nroots;
    return CUMREAD;
}

// Byte order of the image's words: as they stand, or reversed.
template <bool Invert>
struct wordorder {
    static uint32_t w(uint32_t v) { return Invert ? __builtin_bswap32(v) : v; }
    static uint16_t h(uint16_t v) { return Invert ? __builtin_bswap16(v) : v; }
};

// The two bitmaps of a sweep over H bytes: a bit per word of the blocks.
inline size_t bitmapwords(nattype H) { return H / 4 / 64 + 2; }

// One sweep over the heap blocks at mem, H bytes in use, as the image holds
// them.  It checks every cell (a known constructor, a whole length, a SYM's
// NUL, a WSYM's ending 0, ord fields inside their enumeration), puts every
// word in host order when the image is of the other order, and turns every
// reference, which must be the offset of a cell, into the offset plus base.
// The cells a reference may name are known only once the sweep has seen
// them all: each reference marks its offset in named, each cell its start
// in starts (both zero to begin with, bitmapwords(H) words each), and every
// mark must be a start; likewise the roots.  A DOOR or WELD must open onto a
// cell that is neither (its content's header is read where it stands, in
// the image's order when the sweep has not reached it); the offset of each
// one goes to door.  The image holds the kept oracle's chunks one after
// another, each closed one ending in filler (MOVED headers): the offset
// where each run of filler ends, the start of the next chunk, goes to
// chunkend.  False for a malformed image, whose blocks are then left half
// converted.  Kept out of its caller, so that the loop has the registers to
// itself.
template <bool Invert, typename Door, typename End>
[[gnu::noinline]] bool sweepblocks(char *mem, nattype H, uint32_t base, uint64_t *starts, uint64_t *named,
                                   const uint32_t *roots, size_t nroots, Door door, End chunkend) {
    using order = wordorder<Invert>;
    const scanentry *tab = scantable();
    // A reference: a word offset inside the blocks, marked for the check at
    // the end.
    auto reference = [&](uint32_t &word) {
        const uint32_t v = order::w(word);
        if (v % 4 != 0 || v >= H + 4) return false;
        named[v / 4 / 64] |= uint64_t(1) << (v / 4 % 64);
        word = v + base;
        return true;
    };
    uint32_t p = 0;
    while (p + 2 <= H) {
        uint16_t *head = reinterpret_cast<uint16_t *>(mem + p);
        const unsigned k = order::h(head[0]);
        if (Invert) head[0] = static_cast<uint16_t>(k);
        if (k == MOVEDK) {
            p += 2;
            if (p + 2 > H || order::h(*reinterpret_cast<const uint16_t *>(mem + p)) != MOVEDK) {
                if (p % 4 != 0) return false;
                chunkend(p);
            }
            continue;
        }
        if (p % 4 != 0 || k > NCONS) return false;
        const scanentry &e = tab[k];
        if (!(e.flags & SCANKNOWN)) return false;
        nattype b = e.body;
        if (b == 0) {
            if (p + 4 > H) return false;
            b = order::h(head[1]);
            if (Invert) head[1] = static_cast<uint16_t>(b);
            if (b < 4 || b % 4 != 0) return false;
        }
        if (uint64_t(p) + 4 + b > H) return false;
        const uint32_t x = p + 4;
        char *body = mem + x;
        starts[x / 4 / 64] |= uint64_t(1) << (x / 4 % 64);
        uint32_t *words = reinterpret_cast<uint32_t *>(body);
        if (k > WSYMK) {
            if (Invert) {
                const consdesc &d = constable[k];
                for (unsigned i = 0; i < d.nfields; i++) {
                    const fielddesc &f = d.fields[i];
                    for (unsigned j = 0; j < f.count; j++) {
                        if (f.kind == FD_NAT || f.kind == FD_INT) words[f.offset / 4 + j] = order::w(words[f.offset / 4 + j]);
                        else if (f.kind == FD_ORD) {
                            uint16_t *half = reinterpret_cast<uint16_t *>(body + f.offset + 2 * j);
                            *half = order::h(*half);
                        }
                    }
                }
            }
            if ((e.flags & SCANORDS) && !ordsvalid(constable[k], body)) return false;
            if (e.nrefs <= inlinerefs) [[likely]] {
                for (unsigned i = 0, n = e.nrefs; i < n; i++)
                    if (!reference(words[e.word[i]])) return false;
            } else {
                const consdesc &d = constable[k];
                for (unsigned i = 0; i < d.nrefs; i++)
                    if (!reference(words[d.refs[i] / 4])) return false;
            }
        } else if (k == DOORK || k == WELDK) {
            if (Invert) words[0] = order::w(words[0]);
            const uint32_t v = order::w(words[1]);
            if (!reference(words[1])) return false;
            // What it opens onto, where the sweep has put it already or as
            // the image has it (a v that is no cell fails at the end).
            if (v >= 4) {
                const uint16_t raw = *reinterpret_cast<const uint16_t *>(mem + v - 4);
                const unsigned onto = v < x ? raw : order::h(raw);
                if (onto == DOORK || onto == WELDK) return false;
            }
            door(base + x);
        } else if (k == SYMK) {
            // A SYM made here ends in a zero byte, its NUL or a pad.
            if (body[b - 1] != 0 && memchr(body, 0, b) == nullptr) return false;
        } else {
            if (Invert)
                for (nattype i = 0; i < b / 4; i++) words[i] = order::w(words[i]);
            if (words[b / 4 - 1] != 0) return false;
        }
        p = x + b;
    }
    if (p != H) return false;
    const size_t n = bitmapwords(H);
    for (size_t i = 0; i < n; i++)
        if ((named[i] & ~starts[i]) != 0) return false;
    for (size_t i = 0; i < nroots; i++) {
        const uint32_t r = roots[i];
        if (r % 4 != 0 || r >= H + 4 || ((starts[r / 4 / 64] >> (r / 4 % 64)) & 1) == 0) return false;
    }
    return true;
}

// The sweep in the image's byte order.
template <typename Door, typename End>
bool sweepimage(char *mem, nattype H, bool invert, uint32_t base, uint64_t *bitmaps, const uint32_t *roots,
                size_t nroots, Door door, End chunkend) {
    memset(bitmaps, 0, 2 * 8 * bitmapwords(H));
    uint64_t *starts = bitmaps, *named = bitmaps + bitmapwords(H);
    return invert ? sweepblocks<true>(mem, H, base, starts, named, roots, nroots, door, chunkend)
                  : sweepblocks<false>(mem, H, base, starts, named, roots, nroots, door, chunkend);
}

}  // namespace

cumintype imagecheck(const char *file, size_t len, int version) {
    imageparts parts;
    cumintype r = parseheader(file, len, len, version, parts);
    if (r != CUMREAD) return r;
    std::vector<uint32_t> roots(parts.nroots);
    memcpy(roots.data(), file + parts.counters + 20, 4 * parts.nroots);
    for (uint32_t &x : roots) x = parts.invert ? __builtin_bswap32(x) : x;
    std::vector<char> blocks(file + parts.blocks, file + len);
    std::vector<uint64_t> bitmaps(2 * bitmapwords(parts.H));
    return sweepimage(blocks.data(), parts.H, parts.invert, 0, bitmaps.data(), roots.data(), roots.size(),
                      [](uint32_t) {}, [](uint32_t) {})
               ? CUMREAD
               : BADFORMAT;
}

cumintype cumin(const char *path, int version, void (*inroots)(), void (*inextra)(FILE *)) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return OPENFAILED;
    auto done = [&](cumintype r) {
        if (close(fd) != 0) eject("fclose failed in cumin");
        return r;
    };
    struct stat st;
    if (fstat(fd, &st) != 0) return done(BADFORMAT);
    size_t filesize = static_cast<size_t>(st.st_size);

    // The text header, the counters and the roots in one read (a larger
    // image's roots in a second), then the blocks straight into the oracle.
    alignas(4) char head[1024];
    ssize_t got = pread(fd, head, sizeof head, 0);
    if (got < 0) return done(BADFORMAT);
    imageparts parts;
    cumintype r = parseheader(head, static_cast<size_t>(got), filesize, version, parts);
    if (r != CUMREAD) return done(r);
    // The door counters, then the roots, in host order: in the buffer when
    // they start on a word boundary of it (behind the usual 52 bytes of
    // text), else read apart.
    static_assert(sizeof head % 4 == 0);
    std::vector<uint32_t> more;
    uint32_t *words;
    if (parts.blocks <= static_cast<size_t>(got) && parts.counters % 4 == 0) {
        words = reinterpret_cast<uint32_t *>(head + parts.counters);
    } else {
        more.resize(5 + parts.nroots);
        if (pread(fd, more.data(), 4 * more.size(), static_cast<off_t>(parts.counters)) !=
            static_cast<ssize_t>(4 * more.size()))
            return done(BADFORMAT);
        words = more.data();
    }
    if (parts.invert)
        for (size_t i = 0; i < 5 + parts.nroots; i++) words[i] = __builtin_bswap32(words[i]);
    const uint32_t *counters = words;
    imageroots = words + 5;
    nimageroots = parts.nroots;
    // The roots are read only while this frame lives.
    struct forget {
        ~forget() {
            imageroots = nullptr;
            nimageroots = 0;
        }
    } forgetroots;

    invertbytes = parts.invert ? TRUE : FALSE;
    heapstore.oraclesize = imageoraclesize(parts.H);
    if (hp_hooks.flipping()) heapstore.nurserysize = heapstore.oraclesize;
    initheap();
    // The image brings its own bottom: the door the store's start made is
    // not kept in the table (its cell is garbage once the image's bottom is
    // grabbed, and its memory is reused).
    hp_initdoortable();
    flipallocspace();
    initoffsets();
    imagebase = heapstore.oracle->heapstore;
    char *dest = heapbase + imagebase;
#ifdef MADV_POPULATE_WRITE
    // The oracle's pages made present at once, not one fault at a time.
    madvise(dest, size_t(parts.nblocks) * blocksize, MADV_POPULATE_WRITE);
#endif
    for (size_t at = 0, want = size_t(parts.nblocks) * blocksize; at < want;) {
        ssize_t n = pread(fd, dest + at, want - at, static_cast<off_t>(parts.blocks + at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done(BADFORMAT);
        at += static_cast<size_t>(n);
    }

    // The sweep's bitmaps in the nursery, which holds nothing yet (memory
    // the store has already, where fresh memory would cost faults and a
    // mapping), or for an image too large for it in memory of their own.
    // The doors are gathered in the nursery's rest and go into the door
    // table a batch at a time, in the order met (the table is emptied again
    // when the image is refused).
    const size_t bitmapbytes = 2 * 8 * bitmapwords(parts.H);
    const chunktype *nursery = heapstore.nursery;
    const bool innursery = bitmapbytes <= nursery->size;
    const size_t mapped = (bitmapbytes + hugepage - 1) / hugepage * hugepage;
    char *bitmaps = innursery ? heapbase + nursery->heapstore : maphuge(mapped, PROT_READ | PROT_WRITE);
    if (bitmaps == nullptr) eject("malloc failed in cumin");
    const size_t used = innursery ? bitmapbytes : 0;
    doortype *const gathered = reinterpret_cast<doortype *>(heapbase + nursery->heapstore + used);
    const size_t room = (nursery->size - used) / 4;
    size_t ndoors = 0;
    auto door = [&](doortype d) {
        if (ndoors == room) {
            hp_notedoors(gathered, ndoors);
            ndoors = 0;
        }
        if (room == 0) hp_notedoor(d);
        else gathered[ndoors++] = d;
    };
    std::vector<uint32_t> chunkends;
    bool whole = sweepimage(dest, parts.H, parts.invert, imagebase, reinterpret_cast<uint64_t *>(bitmaps),
                            imageroots, nimageroots, door, [&](uint32_t end) { chunkends.push_back(end); });
    if (whole) hp_notedoors(gathered, ndoors);
    if (!innursery) unmaphuge(bitmaps, mapped);
    if (!whole) {
        hp_initdoortable();
        return done(BADFORMAT);
    }
    // The collector's scan and every walk of a space take filler for the
    // end of its chunk and go on at the next chunk's start: the oracle is
    // made chunks that end where the kept ones did, allocation going on in
    // the last.
    chunktype *last = heapstore.oracle;
    for (uint32_t end : chunkends) {
        splitchunk(last, imagebase + end);
        last = last->nextchunk;
    }
    heapstore.curchunk = last;
    for (int i = 0; i < 5; i++) delays[i].nextdid = counters[i];
    heapstore.firstfree = imagebase + parts.H;

    nextroot = 0;
    rootsshort = false;
    p_bottom(GRAB);
    inroots();
    if (inextra != nullptr) {
        FILE *fp = fdopen(dup(fd), "rb");
        if (fp != nullptr) {
            fseek(fp, static_cast<long>(parts.counters + 20 + 4 * parts.nroots), SEEK_SET);
            inextra(fp);
            fclose(fp);
        }
    }
    bool allroots = nextroot == nimageroots && !rootsshort;
    if (!allroots) return done(BADFORMAT);
    done(CUMREAD);
    if (!heapstore.flipping) {
        flipallocspace();
        fitnursery(parts.H);
    }
    return CUMREAD;
}

}  // namespace tarno
