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
std::vector<uint32_t> imageroots;  // the roots of the image being read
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
    if (nextroot < imageroots.size()) return imagebase + imageroots[nextroot++];
    // The registry asks for more roots than the image holds: the load is
    // refused once the registry is through.
    if (imageroots.empty() && nextroot == 0) eject("fread failed in cuminroot");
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
// bytes; false at the end of the text.
bool headerline(const char *text, size_t len, size_t &at, std::string &line) {
    line.clear();
    while (at < len) {
        char c = text[at++];
        line += c;
        if (c == '\n' || line.size() > 63) return true;
    }
    return !line.empty();
}

bool numberafter(const std::string &line, const char *word, long &value) {
    size_t n = strlen(word);
    if (line.compare(0, n, word) != 0) return false;
    char *end = nullptr;
    errno = 0;
    value = strtol(line.c_str() + n, &end, 10);
    return end != line.c_str() + n && errno == 0 && (*end == '\n' || *end == '\0');
}

// Reads the header (the first bytes of a file of filesize bytes) and checks
// that the counters, at least one root and whole blocks covering H fill the
// rest exactly.
cumintype parseheader(const char *text, size_t len, size_t filesize, int version, imageparts &parts) {
    std::string line;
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

// Byte order of the image's words.
struct wordorder {
    bool invert;
    uint32_t w(uint32_t v) const { return invert ? __builtin_bswap32(v) : v; }
    uint16_t h(uint16_t v) const { return invert ? __builtin_bswap16(v) : v; }
};

// The constructors with at least one ord field, whose values the sweep
// must check against their enumerations.
struct ordkinds {
    bool has[NCONSTABLE] = {};
    ordkinds() {
        for (unsigned k = WSYMK + 1; k < NCONSTABLE; k++)
            for (unsigned i = 0; i < constable[k].nfields; i++)
                if (constable[k].fields[i].kind == FD_ORD) has[k] = true;
    }
};

// One sweep over the heap blocks at mem, H bytes in use, as the image holds
// them.  It checks every cell (a known constructor, a whole length, a SYM's
// NUL, a WSYM's ending 0, ord fields inside their enumeration), puts every
// word in host order when the image is of the other order, and turns every
// reference, which must be the offset of a cell, into the offset plus base.
// The cells a reference may name are known only once the sweep has seen
// them all: each reference marks its offset in one bitmap, each cell its
// start in another, and every mark must be a start; so with the rule that
// a DOOR or WELD opens onto a cell that is neither, and with the roots.
// The region offsets of the DOORs and WELDs go to doors.  False for a
// malformed image, whose blocks are then left half converted.
bool sweepimage(char *mem, nattype H, wordorder order, uint32_t base, const std::vector<uint32_t> &roots,
                std::vector<uint32_t> &doors) {
    static const ordkinds ords;
    // The two bitmaps, a bit per word of the blocks, in fresh zero memory
    // of whole large pages: a few faults, where pages of 4 KB would cost one
    // fault each for the 1/16 of the image's size that the bitmaps take.
    const size_t nbits = H / 4 / 64 + 2;
    struct bitmaps {
        size_t bytes;
        char *mem;
        explicit bitmaps(size_t n)
            : bytes((2 * 8 * n + hugepage - 1) / hugepage * hugepage), mem(maphuge(bytes, PROT_READ | PROT_WRITE)) {
            if (mem == nullptr) eject("malloc failed in cumin");
        }
        ~bitmaps() { unmaphuge(mem, bytes); }
    } maps(nbits);
    uint64_t *starts = reinterpret_cast<uint64_t *>(maps.mem), *named = starts + nbits;
    auto start = [&](uint32_t off) { return (starts[off / 4 / 64] >> (off / 4 % 64)) & 1; };
    auto iscell = [&](uint32_t off) { return off % 4 == 0 && off < H + 4 && start(off); };
    std::vector<uint32_t> doorsonto;
    doors.clear();
    size_t startword = 0;
    uint64_t startbits = 0;
    uint32_t p = 0;
    while (p + 2 <= H) {
        uint16_t *head = reinterpret_cast<uint16_t *>(mem + p);
        if (order.invert) head[0] = order.h(head[0]);
        unsigned k = head[0];
        if (k == MOVEDK) {
            p += 2;
            continue;
        }
        if (p % 4 != 0 || p + 4 > H) return false;
        if (k < DOORK || k > NCONS || (k > WSYMK && constable[k].family == 0)) return false;
        nattype b = bodybytes[k];
        if (b == 0) {
            if (order.invert) head[1] = order.h(head[1]);
            b = head[1];
            if (b < 4 || b % 4 != 0) return false;
        }
        if (uint64_t(p) + 4 + b > H) return false;
        uint32_t x = p + 4;
        char *body = mem + x;
        // The starts of one bitmap word gather in a register (the cells come
        // in address order): a store per word, not a read and write per cell.
        if (x / 4 / 64 != startword) {
            starts[startword] |= startbits;
            startword = x / 4 / 64;
            startbits = 0;
        }
        startbits |= uint64_t(1) << (x / 4 % 64);
        // A reference: a word offset inside the blocks, marked for the check
        // at the end.
        auto reference = [&](uint32_t &word) {
            uint32_t v = order.w(word);
            if (v % 4 != 0 || v >= H + 4) return false;
            named[v / 4 / 64] |= uint64_t(1) << (v / 4 % 64);
            word = v + base;
            return true;
        };
        uint32_t *words = reinterpret_cast<uint32_t *>(body);
        switch (k) {
        case SYMK:
            // A SYM made here ends in a zero byte, its NUL or a pad.
            if (body[b - 1] != 0 && memchr(body, 0, b) == nullptr) return false;
            break;
        case WSYMK:
            if (order.invert)
                for (nattype i = 0; i < b / 4; i++) words[i] = order.w(words[i]);
            if (words[b / 4 - 1] != 0) return false;
            break;
        case DOORK:
        case WELDK:
            if (order.invert) words[0] = order.w(words[0]);
            doorsonto.push_back(order.w(words[1]));
            if (!reference(words[1])) return false;
            doors.push_back(base + x);
            break;
        default: {
            const consdesc &d = constable[k];
            if (order.invert)
                for (unsigned i = 0; i < d.nfields; i++) {
                    const fielddesc &f = d.fields[i];
                    for (unsigned j = 0; j < f.count; j++) {
                        if (f.kind == FD_NAT || f.kind == FD_INT) words[f.offset / 4 + j] = order.w(words[f.offset / 4 + j]);
                        else if (f.kind == FD_ORD) {
                            uint16_t *half = reinterpret_cast<uint16_t *>(body + f.offset + 2 * j);
                            *half = order.h(*half);
                        }
                    }
                }
            if (ords.has[k] && !ordsvalid(d, body)) return false;
            for (unsigned i = 0; i < d.nrefs; i++)
                if (!reference(words[d.refs[i] / 4])) return false;
        }
        }
        p = x + b;
    }
    if (p != H) return false;
    starts[startword] |= startbits;
    for (size_t i = 0; i < nbits; i++)
        if ((named[i] & ~starts[i]) != 0) return false;
    for (uint32_t v : doorsonto) {
        unsigned inner = *reinterpret_cast<uint16_t *>(mem + v - 4);
        if (inner == DOORK || inner == WELDK) return false;
    }
    for (uint32_t r : roots)
        if (!iscell(r)) return false;
    return true;
}

}  // namespace

cumintype imagecheck(const char *file, size_t len, int version) {
    imageparts parts;
    cumintype r = parseheader(file, len, len, version, parts);
    if (r != CUMREAD) return r;
    wordorder order{parts.invert};
    std::vector<uint32_t> roots(parts.nroots), doors;
    memcpy(roots.data(), file + parts.counters + 20, 4 * parts.nroots);
    for (uint32_t &x : roots) x = order.w(x);
    std::vector<char> blocks(file + parts.blocks, file + len);
    return sweepimage(blocks.data(), parts.H, order, 0, roots, doors) ? CUMREAD : BADFORMAT;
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

    // The text header, then the counters and roots, then the blocks straight
    // into the oracle.
    char head[160];
    ssize_t got = pread(fd, head, sizeof head, 0);
    if (got < 0) return done(BADFORMAT);
    imageparts parts;
    cumintype r = parseheader(head, static_cast<size_t>(got), filesize, version, parts);
    if (r != CUMREAD) return done(r);
    wordorder order{parts.invert};
    std::vector<uint32_t> words(5 + parts.nroots);
    if (pread(fd, words.data(), 4 * words.size(), static_cast<off_t>(parts.counters)) != static_cast<ssize_t>(4 * words.size()))
        return done(BADFORMAT);
    for (uint32_t &w : words) w = order.w(w);

    invertbytes = parts.invert ? TRUE : FALSE;
    heapstore.oraclesize = imageoraclesize(parts.H);
    if (hp_hooks.flipping()) heapstore.nurserysize = heapstore.oraclesize;
    initheap();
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

    imageroots.assign(words.begin() + 5, words.end());
    std::vector<uint32_t> doors;
    if (!sweepimage(dest, parts.H, order, imagebase, imageroots, doors)) {
        imageroots.clear();
        return done(BADFORMAT);
    }
    for (int i = 0; i < 5; i++) delays[i].nextdid = words[i];
    for (uint32_t d : doors) hp_notedoor(d);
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
    bool allroots = nextroot == imageroots.size() && !rootsshort;
    imageroots.clear();
    if (!allroots) return done(BADFORMAT);
    done(CUMREAD);
    if (!heapstore.flipping) {
        flipallocspace();
        fitnursery(parts.H);
    }
    return CUMREAD;
}

}  // namespace tarno
