// Finding the sections of a document set and putting them in order.  A
// section's file is named after it (<name>.z, or <name>.tex under LaTeX)
// and found along TARNOPATH, then in the installation's orv/lib; its header
// names its parents, and every section but prelude builds on prelude as
// well.  A document without a header is one section named after its file,
// whose parent is the standard toolkit.  The order is prelude first, then
// each section after every section it builds on, as the converter and the
// checker need them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "gather.h"
#include "misc.h"

namespace zgather {

namespace {

bool readwhole(const std::string &path, std::string *text) {
    FILE *fp = fopen(path.c_str(), "rb");
    if (fp == nullptr) return false;
    char buffer[65536];
    size_t got;
    text->clear();
    while ((got = fread(buffer, 1, sizeof buffer, fp)) > 0) text->append(buffer, got);
    bool ok = ferror(fp) == 0;
    fclose(fp);
    return ok;
}

std::string found(char *path) {
    std::string p = path != nullptr ? path : "";
    tarno::myfree(path);
    return p;
}

class gatherer {
public:
    gatherer(const dialect &d, const std::vector<std::string> &loaded, std::vector<section> *order)
        : d(d), order(order) {
        for (const std::string &l : loaded) isloaded[l] = true;
    }

    // Puts the document's section, after everything it builds on, in order.
    bool document(const std::string &name) {
        std::string path = found(tarno::findinput(name.c_str(), d.suffix()));
        if (path.empty() && name[0] != '/') path = inlibrary(name);
        if (path.empty()) {
            tarno::fpreport("cannot find document %s%s\n", name.c_str(), d.suffix());
            return false;
        }
        section s;
        if (!read(path, &s, true)) return false;
        return visit(s.head.name, "", &s);
    }

private:
    enum state { active, done };

    // The file's name without its directory and suffix, and the standard
    // toolkit as its parent.
    static header anonymousheader(const std::string &path) {
        size_t slash = path.rfind('/');
        std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) name.erase(dot);
        return header{name, {"standard_toolkit"}};
    }

    std::string inlibrary(const std::string &name) {
        std::string path = found(tarno::rooted(("orv/lib/" + name + d.suffix()).c_str()));
        FILE *fp = fopen(path.c_str(), "rb");
        if (fp == nullptr) return "";
        fclose(fp);
        return path;
    }

    // Reads a section's file and its header; the document's may have none.
    bool read(const std::string &path, section *s, bool document = false) {
        s->path = path;
        if (!readwhole(path, &s->text)) {
            tarno::fpreport("cannot read %s: %s\n", path.c_str(), strerror(errno));
            return false;
        }
        s->paras = d.paragraphs(splitlines(s->text));
        for (const paragraph &p : s->paras)
            if (d.isheader(p.text, &s->head)) {
                if (!s->head.name.empty()) return true;
                tarno::fpreport("section header without a name in %s, line %ld\n", path.c_str(), p.first);
                return false;
            }
        if (document) {
            s->head = anonymousheader(path);
            s->headerless = true;
            return true;
        }
        tarno::fpreport("no section header in %s\n", path.c_str());
        return false;
    }

    // The section `name`, needed by `child` (empty for the document), with
    // its file read already when s is given.
    bool visit(std::string name, const std::string &child, section *given) {
        auto at = states.find(name);
        if (at != states.end()) {
            if (at->second == done) return true;
            std::string cycle;
            for (size_t i = 0; i < path.size(); i++)
                if (!cycle.empty() || path[i] == name) cycle += (cycle.empty() ? "" : " -> ") + path[i];
            tarno::fpreport("cyclic parents: %s -> %s\n", cycle.c_str(), name.c_str());
            return false;
        }
        section s;
        if (given != nullptr) {
            s = std::move(*given);
        } else {
            std::string file = found(tarno::findinput(name.c_str(), d.suffix()));
            if (file.empty()) file = inlibrary(name);
            if (file.empty()) {
                tarno::fpreport("cannot find section %s (a parent of %s): no %s%s\n", name.c_str(), child.c_str(),
                                name.c_str(), d.suffix());
                return false;
            }
            if (!read(file, &s)) return false;
            if (s.head.name != name) {
                tarno::fpreport("%s holds section %s, not %s\n", file.c_str(), s.head.name.c_str(), name.c_str());
                return false;
            }
        }
        s.loaded = isloaded.count(name) != 0;
        states[name] = active;
        path.push_back(name);
        std::vector<std::string> parents;
        if (name != "prelude") parents.push_back("prelude");
        parents.insert(parents.end(), s.head.parents.begin(), s.head.parents.end());
        for (const std::string &p : parents)
            if (!visit(p, name, nullptr)) return false;
        path.pop_back();
        states[name] = done;
        order->push_back(std::move(s));
        return true;
    }

    const dialect &d;
    std::vector<section> *order;
    std::map<std::string, bool> isloaded;
    std::map<std::string, state> states;
    std::vector<std::string> path;   // the sections being visited, outermost first
};

}  // namespace

bool gathersections(const dialect &d, const std::string &document, const std::vector<std::string> &loaded,
                    std::vector<section> *order) {
    order->clear();
    return gatherer(d, loaded, order).document(document);
}

}  // namespace zgather
