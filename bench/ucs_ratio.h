// Ratios between benchmarks of one run: a reporter that keeps every run's
// figures while printing them as usual, and a table of ratios printed after
// the runs, each a benchmark's figure against its baseline's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

class keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            // Named without the "/real_time" suffix of runs timed by the clock.
            std::string name = r.benchmark_name();
            const std::string suffix = "/real_time";
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                name.resize(name.size() - suffix.size());
            figures &f = byname[name];
            f.seconds = r.GetAdjustedRealTime() / timefactor(r.time_unit);
            for (const auto &[name, counter] : r.counters) f.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // A run's real time per iteration in seconds, or a counter of it; -1 when
    // the run is missing (filtered out or failed).
    double seconds(const std::string &name) const {
        auto it = byname.find(name);
        return it == byname.end() ? -1 : it->second.seconds;
    }
    double counter(const std::string &name, const std::string &counter) const {
        auto it = byname.find(name);
        if (it == byname.end()) return -1;
        auto c = it->second.counters.find(counter);
        return c == it->second.counters.end() ? -1 : c->second;
    }

private:
    struct figures {
        double seconds = 0;
        std::map<std::string, double> counters;
    };
    static double timefactor(benchmark::TimeUnit u) {
        switch (u) {
        case benchmark::kNanosecond: return 1e9;
        case benchmark::kMicrosecond: return 1e6;
        case benchmark::kMillisecond: return 1e3;
        default: return 1;
        }
    }
    std::map<std::string, figures> byname;
};

// One line of the table: "what: 0.42x (wanted >= 0.30x)"; a missing figure
// prints as such.
inline void ratio(const char *what, double value, const char *wanted = nullptr) {
    if (value < 0) {
        printf("  %-58s (not measured)\n", what);
        return;
    }
    if (wanted != nullptr)
        printf("  %-58s %8.3fx  (wanted %s)\n", what, value, wanted);
    else
        printf("  %-58s %8.3fx\n", what, value);
}

// How much faster a run is than its baseline (baseline time / run time), for
// runs over the same bytes.
inline double speed(const keeper &k, const std::string &run, const std::string &baseline) {
    double a = k.seconds(run), b = k.seconds(baseline);
    return a <= 0 || b <= 0 ? -1 : b / a;
}

// How much longer a run takes than a smaller one (run time / smaller time).
inline double growth(const keeper &k, const std::string &run, const std::string &smaller) {
    double a = k.seconds(run), b = k.seconds(smaller);
    return a <= 0 || b <= 0 ? -1 : a / b;
}

}  // namespace benchratio
