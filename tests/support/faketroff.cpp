// A stand-in for troff in the tests of the dialogue: it reads requests line
// by line, logs every line it reads, keeps number registers and strings,
// and answers each "'tm" request on its standard error with the message,
// its registers and strings interpolated.  A width "\w`text`" is the number
// of characters of the text times k.
//
//   faketroff [-k units] [-l logfile]
//
// Installed in a test's installation tree in place of troff, it is run as
// "troff" with the vector of a window's troff and takes no options; then
// FAKETROFF_ARGV names a file to which it appends a line "program NAME"
// (the name it was installed under) and a line per word of its vector,
// and it answers nothing at all when one of its words is FAKETROFF_SILENT;
// FAKETROFF_STALLED then names a file it makes when it leaves its first
// question unanswered.
//
// Lines beginning ".fake" tell it how to misbehave from then on:
//   .fake silent         answer nothing more
//   .fake noise TEXT     put TEXT after the value of the next answer
//   .fake say TEXT       print the line TEXT on standard error now
//   .fake flood N        print N bytes of warnings after every line read
//   .fake set NAME VAL   set a register or string (".s", "%", "ZF", ...)
//   .fake end            stop at once, closing both pipes
// Every other line is text and is ignored.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::map<std::string, std::string> values = {
    {"ZP", "10"}, {"Zk", "0"},   {"Zz", "0"},  {"ZL", "6000"}, {"ZO", "250"}, {".s", "10"},
    {".f", "1"},  {".l", "6500"}, {"%", "0"},  {"ZF", "R"},    {"zH", "R"},   {"zC", "CR"},
};
long k = 10;
// One em in basic units, for the "m" of expressions.
constexpr long em = 100;

bool silent = false;
const char *stalled = nullptr;   // the file made at the first question left unanswered
std::string noise;
size_t flood = 0;

void say(const std::string &line) {
    std::string out = line + "\n";
    fwrite(out.data(), 1, out.size(), stderr);
    fflush(stderr);
}

// The text with every \n(xx, \nx, \*(xx and \*x replaced by its value.
std::string interpolate(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\' || i + 2 >= text.size() || (text[i + 1] != 'n' && text[i + 1] != '*')) {
            out += text[i];
            continue;
        }
        bool number = text[i + 1] == 'n';
        size_t at = i + 2;
        std::string name;
        if (text[at] == '(' && at + 2 < text.size()) {
            name = text.substr(at + 1, 2);
            i = at + 2;
        } else {
            name = text.substr(at, 1);
            i = at;
        }
        auto it = values.find(name);
        out += it != values.end() ? it->second : number ? "0" : "";
    }
    return out;
}

// A sum of integers, each optionally in ems ("6000-1m-1m").
long evaluate(const std::string &expr) {
    long total = 0, sign = 1;
    size_t i = 0;
    while (i < expr.size()) {
        if (expr[i] == '+' || expr[i] == '-') {
            sign = expr[i++] == '-' ? -1 : 1;
            continue;
        }
        size_t used = 0;
        long v = std::stol(expr.substr(i), &used);
        i += used;
        if (i < expr.size() && expr[i] == 'm') v *= em, i++;
        else if (i < expr.size() && expr[i] == 'u') i++;
        total += sign * v;
        sign = 1;
    }
    return total;
}

void numberregister(const std::string &rest) {
    size_t space = rest.find(' ');
    std::string name = rest.substr(0, space);
    std::string expr = space == std::string::npos ? "0" : rest.substr(space + 1);
    if (expr.rfind("\\w`", 0) == 0) {
        size_t close = expr.rfind('`');
        values[name] = std::to_string(long(close - 3) * k);
        return;
    }
    values[name] = std::to_string(evaluate(interpolate(expr)));
}

void control(const std::string &rest) {
    size_t space = rest.find(' ');
    std::string word = rest.substr(0, space), arg = space == std::string::npos ? "" : rest.substr(space + 1);
    if (word == "silent") {
        silent = true;
    } else if (word == "noise") {
        noise = arg;
    } else if (word == "say") {
        say(arg);
    } else if (word == "flood") {
        flood = std::stoul(arg);
    } else if (word == "set") {
        size_t s = arg.find(' ');
        values[arg.substr(0, s)] = arg.substr(s + 1);
    } else if (word == "end") {
        _exit(0);
    }
}

void warnings(size_t bytes) {
    const std::string line = "faketroff: warning: a flood of warnings fills the error pipe\n";
    for (size_t done = 0; done < bytes; done += line.size()) fwrite(line.data(), 1, line.size(), stderr);
    fflush(stderr);
}

// As an installed troff: the vector logged, silence when asked for.
void installed(int argc, char **argv) {
    const char *silentword = getenv("FAKETROFF_SILENT");
    for (int i = 0; i < argc; i++)
        if (silentword != nullptr && strcmp(argv[i], silentword) == 0) silent = true;
    if (silent) stalled = getenv("FAKETROFF_STALLED");
    const char *name = getenv("FAKETROFF_ARGV");
    FILE *fp = name != nullptr ? fopen(name, "a") : nullptr;
    if (fp == nullptr) return;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n < 0 ? 0 : n] = '\0';
    const char *base = strrchr(exe, '/');
    fprintf(fp, "program %s\n", base != nullptr ? base + 1 : exe);
    for (int i = 0; i < argc; i++) fprintf(fp, "%s\n", argv[i]);
    fclose(fp);
}

}  // namespace

int main(int argc, char **argv) {
    FILE *log = nullptr;
    int c;
    if (strcmp(argv[0], "troff") == 0) installed(argc, argv);
    else
        while ((c = getopt(argc, argv, "k:l:")) != -1) {
            if (c == 'k') k = atol(optarg);
            if (c == 'l') log = fopen(optarg, "a");
        }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (log != nullptr) {
            fprintf(log, "%s\n", line.c_str());
            fflush(log);
        }
        if (line.rfind(".fake ", 0) == 0) {
            control(line.substr(6));
        } else if (line.rfind("'nr ", 0) == 0) {
            numberregister(line.substr(4));
        } else if (line.rfind("'ps ", 0) == 0) {
            values[".s"] = line.substr(4);
        } else if (line.rfind("'tm ", 0) == 0 && !silent) {
            say(interpolate(line.substr(4)) + noise);
            noise.clear();
        } else if (line.rfind("'tm ", 0) == 0 && stalled != nullptr) {
            if (FILE *made = fopen(stalled, "w")) fclose(made);
            stalled = nullptr;
        }
        if (flood > 0) warnings(flood);
    }
    return 0;
}
