#include "peak.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

Outcome withpeak(const std::function<Outcome()> &run, long &peakkb) {
    int report[2];
    if (pipe(report) != 0) std::abort();
    // A new child starts with no children's usage counted, so what it waits
    // for is the program alone.
    Outcome o = inchild([&] {
        Outcome inner = run();
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        std::string text = std::to_string(usage.ru_maxrss);
        if (write(report[1], text.data(), text.size()) < 0) std::abort();
        fwrite(inner.out.data(), 1, inner.out.size(), stdout);
        fwrite(inner.err.data(), 1, inner.err.size(), stderr);
        fflush(nullptr);
        _exit(inner.exitstatus < 0 ? 128 + inner.signal : inner.exitstatus);
    });
    close(report[1]);
    char buffer[32] = {};
    ssize_t got = read(report[0], buffer, sizeof buffer - 1);
    close(report[0]);
    peakkb = got > 0 ? atol(buffer) : -1;
    return o;
}

}  // namespace testsupport
