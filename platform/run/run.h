// Running the installation's programs from a stand-in: a child started by
// fork and execv with an argument vector (never through a shell), its
// standard input and output optionally wired to given descriptors, and a
// message naming it when it cannot start or does not end with status 0.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace standin {

struct child {
    std::string path;               // the program file
    std::vector<std::string> argv;  // argv[0] included
    int in = -1;                    // descriptor for standard input; -1: inherited
    int out = -1;                   // descriptor for standard output; -1: inherited
};

// Starts the child: its process id, or -1 after a message when fork fails.
// A program that cannot be executed makes the child say so and exit 127.
pid_t start(const child &c);

// Waits for a started child; true when it exited with status 0, otherwise
// false after "<name> failed (exit status N)" or "<name> ended by signal N".
bool finish(pid_t pid, const std::string &name);

// start and finish.
bool run(const child &c);

// The program of the installation tree orv/bin/<name>, under TARNO.
std::string program(const std::string &name);

// The mark-up in force: true when MARKUP is "latex", else troff.
bool latexmarkup();

}  // namespace standin
