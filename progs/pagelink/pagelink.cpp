// pagelink: a reader of typeset documents with links.  It starts the
// previewer on the documents of its command line, waits for the previewer to
// connect back, and answers every selection the user makes there with the
// menu that the menu list file (".lst") beside the typeset file gives for the
// selection number.  Choosing an entry sends the entry's command text to the
// previewer; "revert" goes back to where the newest followed link was chosen.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "owner.h"

namespace tarno {
namespace {

constexpr char RS = 0x1E;   // separates the entries of a menu line
constexpr int firstport = 1066;
constexpr int lastport = 2047;
constexpr int menusize = 8;

// The longest lines read from the previewer, their newlines included: a file
// line, a selection line and a menu reply.
constexpr size_t filelinesize = 255;
constexpr size_t sellinesize = 31;
constexpr size_t replysize = 63;

// How long the previewer may take to connect, in milliseconds.
constexpr int connectwait = 60000;

std::string root;              // the installation root
FILE *fromprooffp = nullptr;   // lines from the previewer
FILE *toprooffp = nullptr;     // requests to the previewer
FILE *listfp = nullptr;        // the menu list file of the current selection

struct menuentry {
    std::string menuitem;   // the label shown
    std::string cmds;       // the command text sent when it is chosen
};
menuentry cmd[menusize];

struct revert {
    std::string file;   // the typeset file as the previewer named it
    int selno;
    revert *previous;   // the next older record
};
revert *reverts = nullptr;
std::string lastcmd;   // label chosen last, or "revert"

[[noreturn]] void eject(const char *text) {
    fprintf(stderr, "pagelink: %s\n", text);
    exit(1);
}

// Failures of a menu list file are reported without the program's name.
[[noreturn]] void listfailure(const char *text) {
    fputs(text, stderr);
    exit(1);
}

enum class got { line, toolong, end };

// Reads one line with its newline (when it has one), of at most `limit`
// characters: a longer line is read no further and gives toolong.  At the end
// of the connection (or on an error) with nothing read it gives end.
got readline(FILE *fp, std::string &line, size_t limit) {
    line.clear();
    int c;
    while (line.size() < limit && (c = getc(fp)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n') return got::line;
    }
    if (line.size() == limit) return got::toolong;
    return line.empty() ? got::end : got::line;
}

void skipline(FILE *fp) {
    int c;
    while ((c = getc(fp)) != EOF && c != '\n') {}
}

// The decimal number at the start of text, 0 when there is none.
int number(const char *text) {
    long n = strtol(text, nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

void sendtoproof(const std::string &text) {
    fwrite(text.data(), 1, text.size(), toprooffp);
    fflush(toprooffp);
}

// Binds a listener on the loopback address at the first free port of the
// range; the previewer is a local child, so no other host is let in.
int listener(int &port) {
    for (port = firstport; port <= lastport; port++) {
        int sd = listenloopback(port, 20);
        if (sd >= 0) return sd;
    }
    eject("tcp_listen failed");
}

[[noreturn]] void startproof(int argc, char **argv, int sd, int port) {
    close(sd);
    signal(SIGPIPE, SIG_DFL);
    // The listener is bound to the loopback address, so that is where the
    // previewer connects.
    std::string address = "127.0.0.1," + std::to_string(port);
    std::vector<char *> args;
    args.push_back(const_cast<char *>("proof"));
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) args.push_back(argv[i]);
    for (const char *own : {"-S", "-f", "-b"}) args.push_back(const_cast<char *>(own));
    args.push_back(address.data());
    for (; i < argc; i++) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::string path = root + "/orv/bin/proof";
    execv(path.c_str(), args.data());
    eject("exec failed");
}

#ifdef TARNO_TEST_HOOKS
// Tests that cannot run a process as another user name owners for chosen
// peer ports in a file of "port uid" lines (PAGELINK_TEST_OWNERS), and may
// shorten the wait for the previewer (PAGELINK_TEST_WAIT, milliseconds).
// Only builds with the tests have these.
bool testowner(const sockaddr_in &peer, uid_t &owner) {
    const char *name = getenv("PAGELINK_TEST_OWNERS");
    FILE *fp = name != nullptr ? fopen(name, "re") : nullptr;
    if (fp == nullptr) return false;
    unsigned port;
    unsigned long uid;
    bool found = false;
    while (!found && fscanf(fp, "%u %lu", &port, &uid) == 2) {
        if (port != ntohs(peer.sin_port)) continue;
        owner = static_cast<uid_t>(uid);
        found = true;
    }
    fclose(fp);
    return found;
}

int connectlimit() {
    const char *wait = getenv("PAGELINK_TEST_WAIT");
    return wait != nullptr ? atoi(wait) : connectwait;
}
#else
int connectlimit() { return connectwait; }
#endif

// Whether the connection comes from a process of this program's own user:
// the previewer is a child of ours, so any other owner is an intruder.
bool ownpeer(int fd, const sockaddr_in &peer) {
#ifdef TARNO_TEST_HOOKS
    uid_t owner;
    if (testowner(peer, owner)) return owner == geteuid();
#endif
    return fromownuser(fd, peer);
}

// Waits for the previewer's connection.  Connections from elsewhere, or from
// processes of another user, are closed unanswered and the wait goes on; it
// ends when the previewer has ended before connecting or has not connected in
// time.
int acceptproof(int sd, pid_t child) {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(connectlimit());
    for (;;) {
        int status;
        if (waitpid(child, &status, WNOHANG) == child) eject("accept failed");
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) eject("accept failed");
        // In steps of 100 ms at most, so that the previewer's end is seen soon.
        pollfd p{sd, POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (n < 0 && errno != EINTR) eject("accept failed");
        if (n <= 0) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int fd = accept4(sd, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            eject("accept failed");
        }
        if (peer.sin_family == AF_INET && isloopback(peer) && ownpeer(fd, peer)) return fd;
        close(fd);
    }
}

void forkproof(int argc, char **argv) {
    int port;
    int sd = listener(port);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) eject("fork failed");
    if (pid == 0) startproof(argc, argv, sd, port);
    int fd = acceptproof(sd, pid);
    // No second connection is served.
    close(sd);
    int other = dup(fd);
    if (other < 0) eject("accept failed");
    fromprooffp = fdopen(fd, "r");
    toprooffp = fdopen(other, "w");
    if (fromprooffp == nullptr || toprooffp == nullptr) eject("accept failed");
}

// One field of a menu list file: up to a tab, which is consumed, or a
// newline, which is left to end the line.  A backslash escapes the next
// character; an escaped zero ends the field's text there.
std::string getfield() {
    std::string field;
    bool ended = false;   // a zero byte has ended the text
    for (;;) {
        int c = getc(listfp);
        if (c == EOF) listfailure("Unexpected EOF in getfield\n");
        if (c == '\t') break;
        if (c == '\n') {
            ungetc(c, listfp);
            break;
        }
        if (c == '\\') {
            c = getc(listfp);
            switch (c) {
            case EOF: listfailure("Unexpected EOF in getfield\n");
            case '0': c = '\0'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            default: break;   // \' \\ and any other character stand for themselves
            }
        }
        if (c == '\0') ended = true;
        if (!ended) field += static_cast<char>(c);
    }
    return field;
}

void skipwhite() {
    int c;
    while ((c = getc(listfp)) != EOF && isspace(c)) {}
    if (c != EOF) ungetc(c, listfp);
}

// Reads a decimal number and the white space after it; false at the end of
// the file or where no number stands.
bool readnumber(int &n) {
    skipwhite();
    std::string digits;
    int c = getc(listfp);
    if (c == '-' || c == '+') {
        digits += static_cast<char>(c);
        c = getc(listfp);
    }
    while (c != EOF && isdigit(c)) {
        digits += static_cast<char>(c);
        c = getc(listfp);
    }
    if (c != EOF) ungetc(c, listfp);
    if (digits.empty() || !isdigit(static_cast<unsigned char>(digits.back()))) return false;
    n = number(digits.c_str());
    skipwhite();
    return true;
}

int peek() {
    int c = getc(listfp);
    if (c != EOF) ungetc(c, listfp);
    return c;
}

// The menu mask of the selection: bit k+1 for each entry k read from its
// line of the menu list file.
int lookup(const std::string &listname, int selno) {
    int mask = 0;
    int n;
    while (readnumber(n)) {
        if (n < selno) {
            int c;
            while ((c = getc(listfp)) != EOF && c != '\n') {}
            continue;
        }
        if (n == selno) {
            int k = 0;
            while (peek() != '\n' && peek() != EOF) {
                std::string label = getfield();
                if (peek() == '\n' || peek() == EOF) listfailure("Tab expected between fields in .lst file\n");
                std::string text = getfield();
                if (k < menusize) {
                    cmd[k] = {label, text};
                    mask |= 2 << k;
                } else if (k == menusize) {
                    fprintf(stderr, "pagelink: more than %d entries for %d in %s; the rest are ignored\n", menusize,
                            selno, listname.c_str());
                }
                k++;
            }
        }
        break;
    }
    return mask;
}

// Ends the run for a menu reply that names no offered entry, after the
// reply, the menu mask and what is left of the index.
[[noreturn]] void menufailure(const std::string &reply, int mask, int hit) {
    fprintf(stderr, "buf=%s%s", reply.c_str(), reply.back() == '\n' ? "" : "\n");
    fprintf(stderr, "menu=0x%x\n", mask);
    fprintf(stderr, "hit=%d\n", hit);
    eject("menuhit failed");
}

int menuhit(int mask) {
    std::string menu;
    int dflt = 0;
    int index = 0;
    if (reverts != nullptr) {
        mask |= 1;
        menu += "revert";
        menu += RS;
        index++;
    }
    for (int k = 0; k < menusize; k++) {
        if ((mask & (2 << k)) == 0) continue;
        menu += cmd[k].menuitem;
        menu += RS;
        if (cmd[k].menuitem == lastcmd) dflt = index;
        index++;
    }
    sendtoproof("M" + std::to_string(dflt) + RS + menu + "\n");
    std::string reply;
    got g;
    for (;;) {
        // The end of the connection ends the wait as no choice; the next read
        // of the interaction loop then reports it.
        g = readline(fromprooffp, reply, replysize);
        if (g == got::end) return 0;
        if (reply[0] == 'M') break;
        // Other lines are skipped whatever their length.
        if (g == got::toolong) skipline(fromprooffp);
    }
    int hit = number(reply.c_str() + 1);
    // A reply too long to read names no entry.
    if (g == got::toolong) menufailure(reply, mask, hit);
    if (hit == -1) return 0;
    if (mask & 1) {
        if (hit == 0) {
            revert *r = reverts;
            if (access(r->file.c_str(), R_OK) == 0)
                sendtoproof("F" + r->file + "\nS" + std::to_string(r->selno) + "\n");
            else
                sendtoproof("PDocument inaccessible\n");
            reverts = r->previous;
            delete r;
            lastcmd = "revert";
            return 0;
        }
        hit--;
    }
    for (int k = 0; k < menusize; k++) {
        if ((mask & (2 << k)) == 0) continue;
        if (hit == 0) {
            lastcmd = cmd[k].menuitem;
            return 2 << k;
        }
        hit--;
    }
    menufailure(reply, mask, hit);
}

void docmd(const std::string &text) {
    fputs(text.c_str(), toprooffp);
    fflush(toprooffp);
}

void interact() {
    std::string fileline, selline;
    for (;;) {
        if (readline(fromprooffp, fileline, filelinesize) != got::line) eject("F fgets failed");
        if (fileline[0] == 'Q') return;
        if (fileline[0] != 'F') eject("Expected F from proof");
        if (readline(fromprooffp, selline, sellinesize) != got::line) eject("S fgets failed");
        if (selline[0] != 'S') eject("Expected S from proof");
        int selno = number(selline.c_str() + 1);
        fileline.pop_back();   // its newline
        std::string file = fileline.substr(1);
        // doc.dit has the menu list file doc.lst.
        if (file.size() < 3) eject("fopen failed");
        std::string listname = file;
        listname[listname.size() - 3] = 'l';
        listname[listname.size() - 2] = 's';
        listfp = fopen(listname.c_str(), "r");
        if (listfp == nullptr) eject("fopen failed");
        int mask = lookup(listname, selno);
        fclose(listfp);
        listfp = nullptr;
        int hit = menuhit(mask);
        if (hit == 0) continue;
        int k = 0;
        while (k < menusize && hit != (2 << k)) k++;
        if (k == menusize) eject("bad menuhit");
        docmd(cmd[k].cmds);
        reverts = new revert{file, selno, reverts};
    }
}

int pagelink(int argc, char **argv) {
    const char *env = getenv("TARNO");
    root = env != nullptr ? env : TARNO_DEFAULT_ROOT;
    // A previewer that has gone shows as the end of its connection.
    signal(SIGPIPE, SIG_IGN);
    forkproof(argc, argv);
    interact();
    return 0;
}

}  // namespace
}  // namespace tarno

int main(int argc, char **argv) { return tarno::pagelink(argc, argv); }
