// The dialogue with troff: requests written to troff's input, answers read
// back from its standard error.  An answer is a line "Z:" and the value;
// every other line troff prints there (warnings, messages) is passed on to
// our standard error as it arrives.
//
// The streams of a connection opened here are our own on the descriptors:
// the reader keeps the answers that have come in, in order, and waits for
// the next one with poll and a time limit (no signal, no work in a
// handler); the writer never blocks for good, since while troff takes no
// more input it reads what troff prints, so that troff, blocked on a full
// error pipe, goes on reading.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <unordered_map>

#include "eject.h"
#include "dialogue.h"

namespace tarno {

namespace {

[[noreturn]] void endofdialogue() {
    if (atend != nullptr) atend();
    exit(1);
}

}  // namespace

troffhooks trofffails = {eject, endofdialogue, 10000};
void (*troffsignalled)() = nullptr;

namespace {

// An answer longer than this is noise whatever it holds: the rest of its
// line is dropped.
constexpr size_t MAXANSWER = 256;

const char *const TIMEOUT = "time-out waiting for troff - check format strings";
const char *const WIDTHNOISE = "Noise on the troff line";

// One troff process as the dialogue sees it: the descriptor of its
// standard error and of its input (-1 when the writer is not ours), the
// state of the line being read, and the answers read and not yet taken.
struct troffpipe {
    int infd = -1;
    int outfd = -1;
    enum { START, ZEDS, ANSWER, OTHER, DROP } mode = START;
    std::string answer;
    std::deque<std::string> answers;
    bool eof = false;

    // Sorts the bytes troff printed into answers and lines passed on.  A
    // line is an answer when it begins "Z:"; a "Z" not followed by ":" goes
    // to standard error and the line goes on from the next character, so
    // that of "ZZ:1" the first "Z" is passed on and "1" is the answer.
    void feed(const char *bytes, size_t n) {
        std::string passon;
        for (size_t i = 0; i < n; i++) {
            char c = bytes[i];
            switch (mode) {
            case ZEDS:
                if (c == ':') {
                    mode = ANSWER;
                    answer.clear();
                    break;
                }
                passon += 'Z';
                if (c == 'Z') break;
                [[fallthrough]];
            case START:
                if (c == 'Z') {
                    mode = ZEDS;
                    break;
                }
                [[fallthrough]];
            case OTHER:
                passon += c;
                mode = c == '\n' ? START : OTHER;
                break;
            case ANSWER:
                answer += c;
                if (c == '\n') {
                    answers.push_back(std::move(answer));
                    answer.clear();
                    mode = START;
                } else if (answer.size() >= MAXANSWER) {
                    answers.push_back(std::move(answer));
                    answer.clear();
                    mode = DROP;
                }
                break;
            case DROP:
                if (c == '\n') mode = START;
                break;
            }
        }
        if (!passon.empty()) {
            fwrite(passon.data(), 1, passon.size(), stderr);
            fflush(stderr);
        }
    }

    // Reads what troff has printed (poll said there is something); at end
    // of file a partial answer counts as one, without its newline.
    void drain() {
        char buffer[65536];
        ssize_t n;
        while ((n = read(infd, buffer, sizeof buffer)) < 0 && errno == EINTR) {}
        if (n > 0) {
            feed(buffer, static_cast<size_t>(n));
            return;
        }
        eof = true;
        if (mode == ANSWER) answers.push_back(std::move(answer));
        if (mode == ZEDS) fputc('Z', stderr);
        answer.clear();
        mode = START;
    }
};

std::unordered_map<FILE *, troffpipe *> &pipes() {
    static auto *m = new std::unordered_map<FILE *, troffpipe *>();
    return *m;
}

// The pipe behind a connection's answer stream; a stream not opened here
// gets a reader of its own on its descriptor.
troffpipe *pipeof(troffconnection *troff) {
    if (troff->infp == nullptr) return nullptr;
    auto &m = pipes();
    auto it = m.find(troff->infp);
    if (it != m.end()) return it->second;
    troffpipe *p = new troffpipe();
    p->infd = fileno(troff->infp);
    m[troff->infp] = p;
    return p;
}

// The writer of troff's input: while the pipe is full, what troff prints
// is read, so that neither side waits on the other for good.
ssize_t writeout(void *cookie, const char *bytes, size_t n) {
    troffpipe *p = static_cast<troffpipe *>(cookie);
    size_t done = 0;
    while (done < n) {
        ssize_t w = write(p->outfd, bytes + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fds[2] = {{p->outfd, POLLOUT, 0}, {p->infd, POLLIN, 0}};
            int count = p->eof ? 1 : 2;
            if (poll(fds, static_cast<nfds_t>(count), -1) < 0) {
                if (errno == EINTR && troffsignalled != nullptr) troffsignalled();
                continue;
            }
            if (count == 2 && fds[1].revents != 0) p->drain();
            continue;
        }
        return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    return static_cast<ssize_t>(done);
}

int closeout(void *cookie) { return close(static_cast<troffpipe *>(cookie)->outfd); }

long long nowms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void skipblanks(const std::string &a, size_t &i) {
    while (i < a.size() && a[i] != '\n' && isspace(static_cast<unsigned char>(a[i]))) i++;
}

// A decimal number within [lo, hi] at a[i], after blanks and a sign.
bool number(const std::string &a, size_t &i, long long lo, long long hi, long long *out) {
    skipblanks(a, i);
    bool negative = false;
    if (i < a.size() && (a[i] == '-' || a[i] == '+')) negative = a[i++] == '-';
    unsigned long long limit = negative ? 0ull - static_cast<unsigned long long>(lo) : static_cast<unsigned long long>(hi);
    unsigned long long v = 0;
    size_t start = i;
    for (; i < a.size() && a[i] >= '0' && a[i] <= '9'; i++) {
        unsigned digit = static_cast<unsigned>(a[i] - '0');
        if (v > (limit - digit) / 10) return false;
        v = v * 10 + digit;
    }
    if (i == start) return false;
    *out = negative ? static_cast<long long>(0ull - v) : static_cast<long long>(v);
    return true;
}

// A font name at a[i], after blanks: 1 to 31 characters up to a blank.
bool fontname(const std::string &a, size_t &i, char *out) {
    skipblanks(a, i);
    size_t n = 0;
    for (; i < a.size() && !isspace(static_cast<unsigned char>(a[i])); i++) {
        if (n == sizeof zf - 1) return false;
        out[n++] = a[i];
    }
    out[n] = '\0';
    return n > 0;
}

bool scanformat(const std::string &a, const char *format, va_list ap) {
    size_t i = 0;
    long long v;
    for (const char *f = format; *f != '\0'; f++) {
        if (*f == ' ') {
            skipblanks(a, i);
        } else if (strncmp(f, "%ld", 3) == 0) {
            if (!number(a, i, LONG_MIN, LONG_MAX, &v)) return false;
            *va_arg(ap, long *) = static_cast<long>(v);
            f += 2;
        } else if (strncmp(f, "%d", 2) == 0) {
            if (!number(a, i, INT_MIN, INT_MAX, &v)) return false;
            *va_arg(ap, int *) = static_cast<int>(v);
            f += 1;
        } else if (strncmp(f, "%s", 2) == 0) {
            if (!fontname(a, i, va_arg(ap, char *))) return false;
            f += 1;
        } else if (i < a.size() && a[i] == *f) {
            i++;
        } else {
            return false;
        }
    }
    return i + 1 == a.size() && a[i] == '\n';
}

// The request lines of the dialogue, each at the start of a line of the
// connection's writer.
void request(troffconnection *troff, const char *line) { writeln(troff->outlp, line); }

}  // namespace

void opentroff(troffconnection *troff, int fromtroff, int totroff) {
    troffpipe *p = new troffpipe();
    p->infd = fromtroff;
    p->outfd = totroff;
    fcntl(fromtroff, F_SETFD, FD_CLOEXEC);
    fcntl(totroff, F_SETFD, FD_CLOEXEC);
    fcntl(totroff, F_SETFL, fcntl(totroff, F_GETFL) | O_NONBLOCK);
    cookie_io_functions_t io = {nullptr, writeout, nullptr, closeout};
    troff->outfp = fopencookie(p, "w", io);
    troff->infp = fdopen(fromtroff, "r");
    if (troff->outfp == nullptr || troff->infp == nullptr) eject("fdopen failed in opentroff");
    troff->outlp = writetofile(troff->outfp);
    pipes()[troff->infp] = p;
}

void closetroff(troffconnection *troff) {
    auto &m = pipes();
    auto it = m.find(troff->infp);
    troffpipe *p = it == m.end() ? nullptr : it->second;
    if (it != m.end()) m.erase(it);
    if (troff->outfp != nullptr) fclose(troff->outfp);
    if (troff->infp != nullptr) fclose(troff->infp);
    // The writer's record goes back to the free list of writers.
    if (troff->outlp != nullptr) endwritetostr(troff->outlp);
    delete p;
    troff->outfp = troff->infp = nullptr;
    troff->outlp = nullptr;
}

namespace {

// Flushes the requests and waits for the next answer; at the end of
// troff's answers, the ended hook when asked for, and false.
bool awaitanswer(troffconnection *troff, bool endedhook) {
    if (troff->outfp != nullptr) fflush(troff->outfp);
    troffpipe *p = pipeof(troff);
    long long deadline = nowms() + trofffails.answerms;
    while (p == nullptr || p->answers.empty()) {
        if (p == nullptr || p->eof) {
            if (endedhook) trofffails.ended();
            return false;
        }
        long long left = deadline - nowms();
        pollfd fd = {p->infd, POLLIN, 0};
        int r = left <= 0 ? 0 : poll(&fd, 1, static_cast<int>(left > INT_MAX ? INT_MAX : left));
        if (r < 0 && errno == EINTR) {
            if (troffsignalled != nullptr) troffsignalled();
            continue;
        }
        if (r == 0) {
            trofffails.fatal(TIMEOUT);
            return false;
        }
        p->drain();
    }
    return true;
}

}  // namespace

Boolean waitforanswer(troffconnection *troff) { return awaitanswer(troff, true) ? TRUE : FALSE; }

int troffinput(troffconnection *troff) {
    auto it = pipes().find(troff->infp);
    if (it != pipes().end() && it->second->outfd >= 0) return it->second->outfd;
    return troff->outfp != nullptr ? fileno(troff->outfp) : -1;
}

Boolean takeanswer(troffconnection *troff, std::string &text) {
    if (!awaitanswer(troff, false)) return FALSE;
    troffpipe *p = pipeof(troff);
    text = std::move(p->answers.front());
    p->answers.pop_front();
    return TRUE;
}

Boolean scananswer(troffconnection *troff, const char *format, ...) {
    if (!waitforanswer(troff)) return FALSE;
    troffpipe *p = pipeof(troff);
    va_list ap;
    va_start(ap, format);
    bool ok = scanformat(p->answers.front(), format, ap);
    va_end(ap);
    p->answers.pop_front();
    return ok ? TRUE : FALSE;
}

int answidth(troffconnection *troff) {
    int width = 0;
    if (!scananswer(troff, "%d", &width)) {
        trofffails.fatal(WIDTHNOISE);
        return 0;
    }
    return width;
}

void askwidth(troffconnection *troff, const char *text, bool astroff) {
    std::string line = "'nr Zw \\w`";
    for (const char *c = text; *c != '\0'; c++) {
        if (*c == '\\' && c[1] == '"') line += "\\\\";
        else if (*c == '\\' && outputstyle == con::setasciistyle && !astroff) line += "\\e";
        else line += *c;
    }
    line += '`';
    int savedlength = maxlinelength;
    maxlinelength = 32767;
    request(troff, line.c_str());
    request(troff, "'tm Z:\\n(Zw");
    maxlinelength = savedlength;
}

nattype gettextwidth(troffconnection *troff, const char *text, bool astroff) {
    if (!troff->wanted) return static_cast<nattype>(strlen(text));
    askwidth(troff, text, astroff);
    // A text takes no room less than none.
    int width = answidth(troff);
    return width < 0 ? 0 : static_cast<nattype>(width);
}

int askpage(troffconnection *troff) {
    request(troff, "'tm Z:\\n%");
    int page = 0;
    if (!scananswer(troff, "%d", &page) || page < 0) {
        trofffails.fatal(ANSWERNOISE);
        return 0;
    }
    return page;
}

void choosefont(troffconnection *troff) {
    request(troff, outputstyle == con::setstyle ? "'tm Z:\\*(zH" : "'tm Z:\\*(zC");
    char font[sizeof zf] = "";
    if (!scananswer(troff, "%s", font)) trofffails.fatal(ANSWERNOISE);
    memcpy(zf, font, sizeof zf);
}

}  // namespace tarno
