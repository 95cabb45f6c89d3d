// The heap image file: the live heap collected into the oracle and kept
// with its roots and door counters in a file that a later run loads.  The
// writer never leaves a half image behind; the reader checks an image whole
// (sizes, constructors, lengths, every reference at a cell) before any of it
// is trusted.
#include <fcntl.h>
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
    if (nextroot >= imageroots.size()) eject("fread failed in cuminroot");
    return imagebase + imageroots[nextroot++];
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
    FILE *fp = fdopen(fd, "wb");
    if (fp == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return CREATFAILED;
    }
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
            if (w <= 0) eject("write failed in heaptocum");
            done += static_cast<nattype>(w);
        }
        left -= n;
    }
    if (left > 0) {
        zeros.assign(left, 0);
        if (write(fileno(fp), zeros.data(), left) != static_cast<ssize_t>(left)) eject("write failed in heaptocum");
    }
    if (fclose(fp) != 0) eject("fclose failed in cumout");
    if (rename(temp.c_str(), path) != 0) {
        unlink(temp.c_str());
        return WRITEFAILED;
    }
    flipallocspace();
    return CUMWRITTEN;
}

// ---------------------------------------------------------------- reading
namespace {

// Reads one header line of at most 63 bytes, newline included.
bool readline(FILE *fp, std::string &line) {
    line.clear();
    for (int c; (c = getc(fp)) != EOF;) {
        line += static_cast<char>(c);
        if (c == '\n') return true;
        if (line.size() > 63) return true;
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

inline uint16_t swap16(uint16_t v) { return invertbytes ? __builtin_bswap16(v) : v; }

// Walks the image cells in [0, H) of the loaded oracle, skipping chunk-end
// filler; FALSE when a header or a length does not fit.
template <typename Visit>
bool walkimage(nattype H, bool swapheaders, Visit visit) {
    uint32_t p = 0;
    while (p + 2 <= H) {
        uint16_t &cons = *reinterpret_cast<uint16_t *>(heapbase + imagebase + p);
        if (swapheaders) cons = swap16(cons);
        if (cons == MOVEDK) {
            p += 2;
            continue;
        }
        if (p % 4 != 0 || p + 4 > H) return false;
        celltype x = imagebase + p + 4;
        unsigned k = cellcons(x);
        if (k < DOORK || k > NCONS || (k > WSYMK && constable[k].family == 0)) return false;
        if (swapheaders && (k == SYMK || k == WSYMK)) celllength(x) = swap16(celllength(x));
        nattype b = bodysize(x);
        if ((k == SYMK || k == WSYMK) && (b < 4 || b % 4 != 0)) return false;
        if (uint64_t(p) + 4 + b > H) return false;
        if (!visit(x)) return false;
        p += 4 + b;
    }
    return p == H;
}

}  // namespace

cumintype cumin(const char *path, int version, void (*inroots)(), void (*inextra)(FILE *)) {
    FILE *fp = myfopen(path, "rb", RETURN);
    if (fp == nullptr) return OPENFAILED;
    auto closeimage = [&]() {
        if (fclose(fp) != 0) eject("fclose failed in cumin");
    };
    auto bad = [&]() {
        closeimage();
        return BADFORMAT;
    };
    std::string line;
    long v, hlong;
    if (!readline(fp, line)) return bad();
    if (!numberafter(line, "VOREDIZ_VERSION ", v) || v != version) {
        closeimage();
        return WRONGVERSION;
    }
    if (!readline(fp, line) || !numberafter(line, "HEAP_SIZE ", hlong) || hlong < 0 || hlong >= 1000000000L)
        return bad();
    nattype H = static_cast<nattype>(hlong);
    char order[12];
    if (fread(order, 1, 12, fp) != 12 || memcmp(order, "Byteorder: ", 11) != 0) return bad();

    // The rest of the file: counters, roots, then whole blocks covering H.
    long here = ftell(fp);
    if (here < 0 || fseek(fp, 0, SEEK_END) != 0) return bad();
    long total = ftell(fp);
    if (fseek(fp, here, SEEK_SET) != 0) return bad();
    nattype blocks = H == 0 ? 1 : (H + blocksize - 1) / blocksize;
    long rootbytes = total - here - 20 - static_cast<long>(blocks) * blocksize;
    if (rootbytes < 4 || rootbytes % 4 != 0) return bad();

    invertbytes = order[11] == 'M' ? TRUE : FALSE;
    heapstore.oraclesize = imageoraclesize(H);
    if (hp_hooks.flipping()) heapstore.nurserysize = heapstore.oraclesize;
    initheap();
    flipallocspace();
    initoffsets();
    imagebase = heapstore.oracle->heapstore;

    uint32_t counters[5];
    if (fread(counters, 4, 5, fp) != 5) return bad();
    imageroots.assign(static_cast<size_t>(rootbytes / 4), 0);
    if (fread(imageroots.data(), 4, imageroots.size(), fp) != imageroots.size()) return bad();
    for (uint32_t &r : imageroots) r = swap32(r);
    if (inextra != nullptr) inextra(fp);

    // The blocks, read straight into the oracle.
    int fd = fileno(fp);
    if (lseek(fd, ftell(fp), SEEK_SET) < 0) return bad();
    char *dest = heapbase + imagebase;
    for (nattype done = 0, want = blocks * blocksize; done < want;) {
        ssize_t r = read(fd, dest + done, want - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return bad();
        done += static_cast<nattype>(r);
    }

    // Check every cell and every reference before any becomes an address.
    std::vector<bool> body(H / 4 + 2, false);
    bool sound = walkimage(H, true, [&](celltype x) {
        unsigned k = cellcons(x);
        nattype b = bodysize(x);
        if (k == SYMK && memchr(cellbody(x), 0, b) == nullptr) return false;
        if (k == WSYMK) {
            zchartype *z = reinterpret_cast<zchartype *>(cellbody(x));
            for (nattype i = 0; i < b / 4; i++) z[i] = swap32(z[i]);
            if (z[b / 4 - 1] != 0) return false;
        }
        if (k == DOORK || k == WELDK) doorid(x) = swap32(doorid(x));
        else if (k != SYMK && k != WSYMK && invertbytes) hp_cellswap(x);
        eachref(x, [&](uint32_t &w) { w = swap32(w); });
        if (k > WSYMK && !ordsvalid(constable[k], cellbody(x))) return false;
        body[(x - imagebase) / 4] = true;
        return true;
    });
    auto atcell = [&](uint32_t offset) { return offset % 4 == 0 && offset / 4 < body.size() && body[offset / 4]; };
    if (sound)
        sound = walkimage(H, false, [&](celltype x) {
            bool ok = true;
            eachref(x, [&](uint32_t &w) { ok &= atcell(w); });
            // A DOOR or WELD opens onto a cell, never onto another DOOR or WELD.
            if (ok && (cellcons(x) == DOORK || cellcons(x) == WELDK)) {
                unsigned inner = cellcons(imagebase + doorvalfield(x));
                ok = inner != DOORK && inner != WELDK;
            }
            return ok;
        });
    for (uint32_t r : imageroots) sound &= atcell(r);
    if (!sound) return bad();

    for (int i = 0; i < 5; i++) delays[i].nextdid = swap32(counters[i]);
    walkimage(H, false, [&](celltype x) {
        eachref(x, [&](uint32_t &w) { w += imagebase; });
        if (cellcons(x) == DOORK || cellcons(x) == WELDK) hp_notedoor(x);
        return true;
    });
    heapstore.firstfree = imagebase + H;

    nextroot = 0;
    p_bottom(GRAB);
    inroots();
    bool allroots = nextroot == imageroots.size();
    imageroots.clear();
    if (!allroots) return bad();
    closeimage();
    if (!heapstore.flipping) flipallocspace();
    return CUMREAD;
}

}  // namespace tarno
