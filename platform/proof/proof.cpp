// proof: a scriptable stand-in for the previewer, for tests.
//
// It is started the way the real previewer is: its arguments hold "-b" and
// the address to connect to ("host,port" or "host!port"), other options and
// the typeset files, and its standard input is the typeset stream.  It
// connects to the address and follows a scenario, writing what happens to a
// transcript.  Everything is set through the environment:
//
//   PROOF_SCRIPT      the scenario file (without one: connect and record what
//                     arrives until the connection ends)
//   PROOF_TRANSCRIPT  the transcript, appended to (none when unset)
//   PROOF_INPUT       a file that receives a copy of standard input
//   PROOF_TIMEOUT     seconds any single wait may last (10 when unset)
//   PROOF_FAMILY      "6": connect through an IPv6 socket (to the IPv4
//                     address mapped into IPv6)
//
// When several previewers run in one session, PROOF_SCRIPT may name a
// directory of scenarios "1", "2", ...: each stand-in takes the lowest number
// not yet taken (marked by a file "N.taken"), in the order the stand-ins
// start, and appends ".N" to the names of its transcript and input copy.
//
// Scenario lines (blank lines and lines starting with "#" are skipped; in
// TEXT the escapes \n \t \\ and \xHH stand for their bytes):
//
//   connect           connect now (done before the first exchange otherwise)
//   send TEXT         send TEXT and a newline
//   sendraw TEXT      send TEXT alone
//   flood N TEXT      send TEXT N times over, without keeping it all in memory;
//                     the other side may end the connection meanwhile
//   select FILE N     send "F" FILE newline "S" N newline
//   quit              send "Q" and a newline
//   expect TEXT       the next line must be TEXT (its newline not counted)
//   await TEXT        read lines until one is TEXT
//   skipto PREFIX     read lines until one begins with PREFIX
//   menu K            wait for a menu line ("M..."), answer "M" K
//   choose LABEL      wait for a menu line, answer with the index of LABEL
//                     among its entries, or -1 when it has none so named
//   eof               read until the connection ends
//   awaitinput TEXT   wait until standard input has brought the line TEXT
//   sleep MS          pause
//   awaitfile PATH    wait until the file PATH exists
//   close             close the connection
//   hangup            end the sending side of the connection, read until the
//                     other side ends it, then close it
//   exit N            end at once with status N
//
// Transcript records, one a line, texts escaped like the scenario's with the
// newline shown as \n: "argv" and the escaped arguments; "connect ADDRESS";
// "> TEXT" for bytes sent; "flood N TEXT" when a flood was sent whole, or
// "flood cut after K bytes"; "< TEXT" for each line received; "eof" at the
// end of the connection; "input TEXT" when awaitinput found its line; "close";
// "hangup"; "exit N"; "fail REASON" (the stand-in then ends with status 3);
// "end" after the scenario.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

namespace tarno {
namespace {

using steady = std::chrono::steady_clock;

int transcriptfd = -1;
int inputcopyfd = -1;
int conn = -1;
std::string address;
std::chrono::milliseconds timeout{10000};

std::string pending;                  // bytes of the connection not yet split into lines
std::string inputpending;             // the unfinished line of standard input
std::vector<std::string> inputlines;  // the lines standard input has brought
size_t inputseen = 0;                 // lines already matched by awaitinput
bool inputopen = true;

std::string escape(const std::string &text, bool blanks = false) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c >= 0x7f || (blanks && c == ' ')) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexdigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'x' && i + 2 < text.size() && hexdigit(text[i + 1]) >= 0 && hexdigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexdigit(text[i + 1]) * 16 + hexdigit(text[i + 2]));
            i += 2;
        } else out += c;
    }
    return out;
}

void record(const std::string &line) {
    if (transcriptfd < 0) return;
    std::string text = line + "\n";
    // One write per record, so that several stand-ins can share a transcript.
    if (write(transcriptfd, text.data(), text.size()) < 0) {
        // A transcript that cannot be written is not the scenario's concern.
    }
}

[[noreturn]] void fail(const std::string &reason) {
    record("fail " + reason);
    exit(3);
}

void takeinput() {
    char buffer[4096];
    ssize_t got = read(0, buffer, sizeof buffer);
    if (got <= 0) {
        inputopen = false;
        return;
    }
    if (inputcopyfd >= 0 && write(inputcopyfd, buffer, got) < 0) {
        // As for the transcript.
    }
    for (ssize_t i = 0; i < got; i++) {
        if (buffer[i] == '\n') {
            inputlines.push_back(inputpending);
            inputpending.clear();
        } else {
            inputpending += buffer[i];
        }
    }
}

// Waits until the connection (when watched) or standard input has something,
// serving standard input meanwhile.  False when the deadline has passed.
bool waitfor(bool onconn, steady::time_point deadline, bool &connready) {
    connready = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
        if (left <= 0) return false;
        pollfd fds[2];
        int n = 0;
        int ci = -1, ii = -1;
        if (onconn && conn >= 0) { fds[n] = {conn, POLLIN, 0}; ci = n++; }
        if (inputopen) { fds[n] = {0, POLLIN, 0}; ii = n++; }
        int r = poll(fds, n, static_cast<int>(left));
        if (r < 0 && errno != EINTR) fail("poll failed");
        if (r <= 0) continue;
        if (ii >= 0 && fds[ii].revents) takeinput();
        if (ci >= 0 && fds[ci].revents) {
            connready = true;
            return true;
        }
        if (!onconn) return true;
    }
}

void connectnow() {
    if (conn >= 0) return;
    if (address.empty()) fail("no -b address");
    size_t sep = address.find_last_of(",!");
    if (sep == std::string::npos) fail("bad address " + address);
    std::string host = address.substr(0, sep), port = address.substr(sep + 1);
    const char *family = getenv("PROOF_FAMILY");
    bool six = family != nullptr && strcmp(family, "6") == 0;
    addrinfo hints{};
    hints.ai_family = six ? AF_INET6 : AF_INET;
    hints.ai_flags = six ? AI_V4MAPPED : 0;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
        fail("cannot resolve " + address);
    conn = socket(hints.ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (conn < 0 || connect(conn, found->ai_addr, found->ai_addrlen) != 0) fail("cannot connect to " + address);
    freeaddrinfo(found);
    record("connect " + address);
}

void sendtext(const std::string &text) {
    connectnow();
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(conn, text.data() + done, text.size() - done);
        if (n <= 0) fail("write failed");
        done += n;
    }
    record("> " + escape(text));
}

void flood(const std::string &arg) {
    connectnow();
    size_t blank = arg.find(' ');
    long count = atol(arg.substr(0, blank).c_str());
    std::string text = blank == std::string::npos ? "" : arg.substr(blank + 1);
    std::string chunk;
    long inchunk = 0;
    while (inchunk < count && chunk.size() < 65536) {
        chunk += text;
        inchunk++;
    }
    long left = count;
    size_t sent = 0;
    while (left > 0 && !text.empty()) {
        size_t size = (left < inchunk ? left : inchunk) * text.size();
        for (size_t done = 0; done < size;) {
            // MSG_NOSIGNAL: the other side ending the connection is no signal.
            ssize_t n = send(conn, chunk.data() + done, size - done, MSG_NOSIGNAL);
            if (n <= 0) {
                record("flood cut after " + std::to_string(sent) + " bytes");
                return;
            }
            done += n;
            sent += n;
        }
        left -= size / text.size();
    }
    record("flood " + std::to_string(count) + " " + escape(text));
}

void awaitfile(const std::string &path) {
    auto deadline = steady::now() + timeout;
    while (access(path.c_str(), F_OK) != 0) {
        if (steady::now() >= deadline) fail("timeout waiting for file " + escape(path));
        bool ready;
        waitfor(false, std::min(deadline, steady::now() + std::chrono::milliseconds(10)), ready);
    }
}

// The next line from the connection, with its newline when it has one.
// False at the end of the connection.
bool nextline(std::string &line) {
    connectnow();
    auto deadline = steady::now() + timeout;
    for (;;) {
        size_t nl = pending.find('\n');
        if (nl != std::string::npos) {
            line = pending.substr(0, nl + 1);
            pending.erase(0, nl + 1);
            record("< " + escape(line));
            return true;
        }
        bool ready;
        if (!waitfor(true, deadline, ready)) fail("timeout");
        char buffer[4096];
        ssize_t got = read(conn, buffer, sizeof buffer);
        if (got <= 0) {
            if (!pending.empty()) {
                line = pending;
                pending.clear();
                record("< " + escape(line));
                return true;
            }
            record("eof");
            return false;
        }
        pending.append(buffer, got);
    }
}

std::string menuline() {
    std::string line;
    do {
        if (!nextline(line)) fail("eof while a menu was expected");
    } while (line[0] != 'M');
    return line;
}

void choose(const std::string &label) {
    std::string line = menuline();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // "M" default, then the entries, each ended by the byte 0x1E.
    size_t start = line.find('\x1e');
    int index = -1;
    for (int k = 0; start != std::string::npos; k++) {
        size_t end = line.find('\x1e', start + 1);
        if (end == std::string::npos) break;
        std::string entry = line.substr(start + 1, end - start - 1);
        size_t reason = entry.find('\x1c');
        if (reason != std::string::npos) entry.erase(reason);
        if (entry == label && index < 0) index = k;
        start = end;
    }
    sendtext("M" + std::to_string(index) + "\n");
}

void awaitinput(const std::string &text) {
    auto deadline = steady::now() + timeout;
    for (;;) {
        while (inputseen < inputlines.size()) {
            if (inputlines[inputseen++] == text) {
                record("input " + escape(text));
                return;
            }
        }
        if (!inputopen) fail("input ended before " + escape(text));
        bool ready;
        if (!waitfor(false, deadline, ready)) fail("timeout waiting for input " + escape(text));
    }
}

void pausefor(long ms) {
    auto deadline = steady::now() + std::chrono::milliseconds(ms);
    bool ready;
    while (waitfor(false, deadline, ready)) {}
}

void step(const std::string &line) {
    size_t blank = line.find(' ');
    std::string word = line.substr(0, blank);
    std::string arg = blank == std::string::npos ? "" : unescape(line.substr(blank + 1));
    std::string got;
    if (word == "connect") connectnow();
    else if (word == "send") sendtext(arg + "\n");
    else if (word == "sendraw") sendtext(arg);
    else if (word == "flood") flood(arg);
    else if (word == "quit") sendtext("Q\n");
    else if (word == "select") {
        size_t last = arg.rfind(' ');
        if (last == std::string::npos) fail("select needs a file and a number");
        sendtext("F" + arg.substr(0, last) + "\nS" + arg.substr(last + 1) + "\n");
    } else if (word == "expect") {
        if (!nextline(got)) fail("eof while expecting " + escape(arg));
        if (!got.empty() && got.back() == '\n') got.pop_back();
        else fail("no newline after " + escape(got));
        if (got != arg) fail("expected " + escape(arg));
    } else if (word == "await" || word == "skipto") {
        for (;;) {
            if (!nextline(got)) fail("eof while waiting for " + escape(arg));
            if (!got.empty() && got.back() == '\n') got.pop_back();
            if (word == "await" ? got == arg : got.compare(0, arg.size(), arg) == 0) break;
        }
    } else if (word == "menu") {
        menuline();
        sendtext("M" + arg + "\n");
    } else if (word == "choose") choose(arg);
    else if (word == "eof") {
        while (nextline(got)) {}
    } else if (word == "awaitinput") awaitinput(arg);
    else if (word == "awaitfile") awaitfile(arg);
    else if (word == "sleep") pausefor(atol(arg.c_str()));
    else if (word == "close") {
        if (conn >= 0) close(conn);
        conn = -1;
        record("close");
    } else if (word == "hangup") {
        connectnow();
        shutdown(conn, SHUT_WR);
        record("hangup");
        while (nextline(got)) {}
        close(conn);
        conn = -1;
    } else if (word == "exit") {
        record("exit " + arg);
        exit(atoi(arg.c_str()));
    } else fail("unknown scenario line " + escape(line));
}

// In a directory of scenarios, claims the first one not yet taken; returns
// its number, or 0 when the scenario is a plain file.
int claimscenario(std::string &script) {
    struct stat st;
    if (stat(script.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    for (int n = 1;; n++) {
        std::string name = script + "/" + std::to_string(n);
        if (access(name.c_str(), R_OK) != 0) {
            script = name;   // none left: reading it fails below
            return n;
        }
        int fd = open((name + ".taken").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            script = name;
            return n;
        }
    }
}

int openlog(const char *variable, int instance) {
    const char *name = getenv(variable);
    if (name == nullptr) return -1;
    std::string path = name;
    if (instance > 0) path += "." + std::to_string(instance);
    return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

int proof(int argc, char **argv) {
    const char *scriptvariable = getenv("PROOF_SCRIPT");
    std::string script = scriptvariable != nullptr ? scriptvariable : "";
    int instance = script.empty() ? 0 : claimscenario(script);
    transcriptfd = openlog("PROOF_TRANSCRIPT", instance);
    inputcopyfd = openlog("PROOF_INPUT", instance);
    if (const char *t = getenv("PROOF_TIMEOUT")) timeout = std::chrono::milliseconds(atol(t) * 1000);
    std::string args = "argv";
    for (int i = 0; i < argc; i++) {
        args += " " + escape(argv[i], true);
        if (strcmp(argv[i], "-b") == 0 && i + 1 < argc) address = argv[i + 1];
    }
    record(args);
    if (script.empty()) {
        step("eof");
        record("end");
        return 0;
    }
    FILE *fp = fopen(script.c_str(), "r");
    if (fp == nullptr) fail("cannot read " + script);
    char *line = nullptr;
    size_t size = 0;
    ssize_t length;
    while ((length = getline(&line, &size, fp)) >= 0) {
        std::string text(line, length);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        step(text);
    }
    free(line);
    fclose(fp);
    if (conn >= 0) close(conn);
    record("end");
    return 0;
}

}  // namespace
}  // namespace tarno

int main(int argc, char **argv) { return tarno::proof(argc, argv); }
