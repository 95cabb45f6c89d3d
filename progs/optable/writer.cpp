// The writing side of optable: the root path line, then per section its
// header, one operator line per operator word, its template paragraphs and
// its other paragraphs, each paragraph behind the directive lines that
// restate the modes, the file name and the line number in force for it.
#include "eject.h"
#include "optable.h"
#include "ztext.h"

namespace tarno {

namespace {

using zc::LINESEP;

struct writerstate {
    UFILE out = {nullptr, UNKNOWN};
    Boolean quiet = FALSE;      // the modes last written
    Boolean reckless = FALSE;
    long copyat = -1;           // the offset of the copy stream, -1 when not known
};

writerstate ws;

std::u32string mkzword(const char *text) {
    std::u32string word;
    for (; *text != '\0'; text++) word += static_cast<char32_t>(static_cast<unsigned char>(*text));
    return word;
}

void printzword(const std::u32string &word) {
    for (char32_t c : word) printzchar(&ws.out, static_cast<zchartype>(c));
}

void printznum(long n) {
    char digits[32];
    int k = 0;
    unsigned long v = n < 0 ? 0 : static_cast<unsigned long>(n);
    do {
        digits[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && k < 31);
    while (k > 0) printzchar(&ws.out, static_cast<zchartype>(digits[--k]));
}

void printdirective(zchartype directive, const std::u32string &argument) {
    printzchar(&ws.out, directive);
    printzword(argument);
    printzchar(&ws.out, LINESEP);
}

// Moves the copy stream to the offset.  Paragraphs mostly follow each other
// in the input, a few bytes apart (a line separator, a directive line), so
// a short way forward is read over rather than sought: a seek costs a system
// call and the stream's buffer.
void moveto(FILE *in, long offset) {
    constexpr long readover = 4096;
    long gap = offset - ws.copyat;
    bool known = ws.copyat >= 0;
    ws.copyat = -1;
    if (known && gap >= 0 && gap <= readover) {
        for (; gap > 0; gap--)
            if (getc(in) == EOF) eject("fread failed in printsects");
        return;
    }
    if (offset < 0 || fseek(in, offset, SEEK_SET) != 0) eject("fseek failed in printsects");
}

// Copies the paragraph's bytes unchanged from the input file.
void copybody(FILE *in, const parastruct &p) {
    moveto(in, p.offset);
    char buffer[8192];
    long left = p.len;
    while (left > 0) {
        size_t want = left < static_cast<long>(sizeof buffer) ? static_cast<size_t>(left) : sizeof buffer;
        size_t got = fread(buffer, 1, want, in);
        if (got < want) eject("fread failed in printsects");
        if (fwrite(buffer, 1, got, ws.out.fp) != got) eject("fwrite failed in printsects");
        left -= static_cast<long>(got);
    }
    ws.copyat = p.offset + p.len;
}

void printpara(FILE *in, const parastruct &p) {
    if (p.quiet != ws.quiet) {
        printdirective(zc::QUIET, mkzword(p.quiet ? "1" : "0"));
        ws.quiet = p.quiet;
    }
    if (p.reckless != ws.reckless) {
        printdirective(zc::RECKLESS, mkzword(p.reckless ? "1" : "0"));
        ws.reckless = p.reckless;
    }
    if (p.cons == n_sectheadpara) printdirective(zc::FILEDIR, p.sectheadpara->filename);
    printzchar(&ws.out, zc::LINEDIR);
    printznum(p.lineno);
    printzchar(&ws.out, LINESEP);
    copybody(in, p);
}

void printparas(FILE *in, const std::vector<paratype> &paras) {
    for (paratype p : paras) printpara(in, *p);
}

void printopers(const std::vector<operstruct> &opers) {
    for (const operstruct &op : opers) {
        printzchar(&ws.out, zc::OPERATOR);
        printzword(op.word);
        printzchar(&ws.out, ' ');
        printzword(mkzword(op.tok.c_str()));
        printzchar(&ws.out, LINESEP);
    }
}

}  // namespace

// The input is opened again by its path for the copy, once for all the
// sections: a section's paragraphs are sought in the same stream as the
// last section's.
void printsectsto(FILE *out, FILE *copy, const document &doc, encodingtype encoding) {
    ws = writerstate();
    ws.out = {out, encoding};
    printdirective(zc::ROOTPATH, doc.rootpath);
    FILE *in = copy;
    for (const auto &s : doc.sects) {
        if (in == nullptr) {
            in = myfopen(inputpath, "r", EJECT);
            ws.copyat = 0;   // a stream opened afresh stands at the start of the file
        }
        if (s->header != nullptr) printpara(in, *s->header);
        printopers(s->opers);
        printparas(in, s->optables);
        printparas(in, s->paras);
    }
    if (copy == nullptr && in != nullptr) myfclose(in);
    if (fflush(out) != 0) eject("fwrite failed in printsects");
}

void printsects(const document &doc, encodingtype encoding) { printsectsto(stdout, nullptr, doc, encoding); }

}  // namespace tarno
