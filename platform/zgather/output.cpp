// What zgather writes: the one input of the converter for the whole set,
// and a mark-up file per section with the keys in force in it.
//
// The converter's input starts with a rootpath directive naming the
// document's file.  A section the session has loaded already is not
// converted again, but the sections after it import its keys, so the
// converter reads them from a mark-up file (named after the section, so that
// its keys can be imported by that name).  Every other section's file
// follows a file directive naming it, with a line directive before each
// formal paragraph giving the line it opens on, which the reports about the
// paragraph name; the lines of its Unicode Z text are counted from there.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "gather.h"
#include "misc.h"

namespace zgather {

std::string keysof(const dialect &d, const std::vector<section> &order, size_t i) {
    std::map<std::string, size_t> index;
    for (size_t j = 0; j <= i; j++) index[order[j].head.name] = j;
    // The sections order[i] builds on: prelude and its parents, and theirs.
    std::set<size_t> wanted;
    std::vector<size_t> todo = {i};
    while (!todo.empty()) {
        size_t j = todo.back();
        todo.pop_back();
        if (!wanted.insert(j).second) continue;
        std::vector<std::string> names = order[j].head.parents;
        names.push_back("prelude");
        for (const std::string &n : names) {
            auto at = index.find(n);
            if (at != index.end()) todo.push_back(at->second);
        }
    }
    std::string keys;
    for (size_t j : wanted)   // in order: the set is sorted
        for (std::string_view l : splitlines(order[j].text))
            if (d.iskeyline(l)) {
                keys.append(l);
                keys += '\n';
            }
    return keys;
}

std::string converterinput(const dialect &d, const std::vector<section> &order,
                           const std::vector<std::string> &keyfiles) {
    std::string out;
    if (order.empty()) return out;
    out += d.rootpathline(order.back().path);
    for (size_t j = 0; j < order.size(); j++) {
        const section &s = order[j];
        if (s.loaded) {
            out += d.mudline(keyfiles[j]);
            continue;
        }
        out += d.fileline(s.path);
        // A document without a header is read as if it began with one, on
        // its first line.
        if (s.headerless) out += d.lineline(1) + d.headerpara(s.head) + d.lineline(1);
        std::vector<std::string_view> lines = splitlines(s.text);
        // The line directives, by the line they go in front of.
        std::map<long, long> directives;
        for (size_t k = 0; k < s.paras.size(); k++) {
            const paragraph &p = s.paras[k];
            directives.emplace(p.first, p.first);
            // Informal text behind a paragraph, when the converter keeps it.
            bool followed = k + 1 < s.paras.size() && s.paras[k + 1].first == p.last + 1;
            if (d.keepsinformal() && !followed && p.last < static_cast<long>(lines.size()))
                directives.emplace(p.last + 1, p.last + 1);
        }
        for (size_t i = 0; i < lines.size(); i++) {
            auto at = directives.find(static_cast<long>(i) + 1);
            if (at != directives.end()) out += d.lineline(at->second);
            out.append(lines[i]);
            out += '\n';
        }
    }
    return out;
}

std::string mudpath(const section &s) {
    size_t dot = s.path.rfind('.');
    std::string prefix = dot == std::string::npos ? s.path + "." : s.path.substr(0, dot + 1);
    return prefix + s.head.name + ".mud";
}

bool writeatomically(const std::string &path, const std::string &contents) {
    FILE *fp = fopen(path.c_str(), "rb");
    if (fp != nullptr) {
        std::string old(contents.size() + 1, '\0');
        size_t got = fread(old.data(), 1, old.size(), fp);
        fclose(fp);
        if (got == contents.size() && old.compare(0, got, contents) == 0) return true;
    }
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        tarno::fpreport("cannot write %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    for (size_t done = 0; ok && done < contents.size();) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        tarno::fpreport("cannot write %s: %s\n", path.c_str(), strerror(errno));
        unlink(temp.c_str());
    }
    return ok;
}

}  // namespace zgather
