// switchtail: the relay of the graph window.  It copies its current typeset
// file to the previewer as the file grows, and when the main program writes
// the name of a new file on standard input it finishes the current output
// line, writes the troff line "x I" that starts a new file for the previewer,
// and goes on with the new file from its first byte.
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace tarno {
namespace {

// At the end of the current file the relay waits this long for more bytes
// (or a command) before it reads the file again.
constexpr long idlepause = 50000;   // microseconds

// How long the completion of a line waits for its rest, and in what steps.
constexpr long linepause = 10000;   // microseconds
constexpr int linetries = 100;      // so one second at most

void say(const char *text) {
    if (write(2, text, strlen(text)) < 0) {
        // Nothing more can be reported.
    }
}

[[noreturn]] void fail(const char *text, int status) {
    say(text);
    exit(status);
}

int openinput(const std::string &name) {
    int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0) {
        std::string text = "switchtail: open failed: " + name;
        fail(text.c_str(), 1);
    }
    return fd;
}

void pause(long microseconds) {
    timeval t{0, microseconds};
    select(0, nullptr, nullptr, nullptr, &t);
}

// The longest name a command line may hold.
constexpr size_t namesize = 255;

// Reads the next name line from standard input; the newline is not part of
// the name.  A longer line is a failure, read no further.
std::string readname() {
    std::string name;
    for (;;) {
        char c;
        if (read(0, &c, 1) <= 0) fail("switchtail: read failed\n", 0);
        if (c == '\n') return name;
        if (name.size() == namesize) fail("switchtail: read failed\n", 1);
        name += c;
    }
}

// Reads one byte of a line that is still being completed, waiting a little
// for a writer that has not finished it yet.  Returns false when the file
// still has no further byte after the wait.
bool nextlinebyte(int fd, char &c) {
    for (int tries = 0;; tries++) {
        ssize_t got = read(fd, &c, 1);
        if (got > 0) return true;
        if (got < 0) fail("switchtail: read failed\n", 0);
        if (tries == linetries) return false;
        pause(linepause);
    }
}

[[noreturn]] void switchtail(const char *first) {
    char buffer[1024];
    int file = openinput(first);
    // The last byte written; before any byte the output is at a line start.
    char last = '\n';
    bool atend = false;
    for (;;) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(0, &ready);
        bool fileready;
        bool inputready;
        if (atend) {
            // A plain file is always ready for select(), so at its end only
            // the command pipe is watched, for a short while, before the file
            // is read again.
            timeval t{0, idlepause};
            if (select(1, &ready, nullptr, nullptr, &t) < 0) fail("switchtail: select failed\n", 0);
            fileready = true;
            inputready = FD_ISSET(0, &ready);
        } else {
            FD_SET(file, &ready);
            if (select(file + 1, &ready, nullptr, nullptr, nullptr) < 0)
                fail("switchtail: select failed\n", 0);
            fileready = FD_ISSET(file, &ready);
            inputready = FD_ISSET(0, &ready);
        }
        if (fileready) {
            ssize_t got;
            atend = true;
            while ((got = read(file, buffer, sizeof buffer)) > 0) {
                if (write(1, buffer, got) != got) exit(0);
                last = buffer[got - 1];
                atend = false;
            }
        }
        if (inputready) {
            std::string name = readname();
            // Finish the current output line first.
            while (last != '\n') {
                char c;
                if (!nextlinebyte(file, c)) c = '\n';   // the file ends inside a line
                if (write(1, &c, 1) != 1) fail("switchtail: write failed\n", 0);
                last = c;
            }
            if (write(1, "x I\n", 4) != 4) fail("switchtail: write failed\n", 1);
            if (close(file) != 0) fail("switchtail: close failed\n", 1);
            file = openinput(name);
            atend = false;
        }
    }
}

}  // namespace
}  // namespace tarno

int main(int argc, char **argv) {
    if (argc < 2) {
        const char text[] = "usage: switchtail filename\n";
        if (write(2, text, sizeof text - 1) < 0) return 1;
        return 1;
    }
    tarno::switchtail(argv[1]);
}
