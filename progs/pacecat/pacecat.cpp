// pacecat: relays a typeset file that is still being written to a previewer.
// Standard input is the file, standard output the pipe to the previewer.  The
// end of the file is only the end of what has been written so far, so the
// relay polls every 100 ms for bytes appended later and never stops on its
// own; the main program kills it at the end of the session.
#include <sys/select.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tarno {
namespace {

void say(const char *text) {
    if (write(2, text, strlen(text)) < 0) {
        // Nothing more can be reported.
    }
}

[[noreturn]] void pacecat() {
    char buffer[1024];
    for (;;) {
        // select() may change the time-out, so it is set again for every wait.
        timeval timeout{0, 100000};
        if (select(0, nullptr, nullptr, nullptr, &timeout) < 0) {
            say("pacecat: select failed\n");
            exit(0);
        }
        ssize_t got;
        while ((got = read(0, buffer, sizeof buffer)) > 0) {
            if (write(1, buffer, got) != got) exit(0);
        }
    }
}

}  // namespace
}  // namespace tarno

int main() { tarno::pacecat(); }
