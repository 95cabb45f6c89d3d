// The generator of state-machine specifications (see specgen.h).  Names
// carry their section's number and their unit's, so that no two sections
// declare the same global name and the diamond imports meet only through
// common ancestors.
#include "specgen.h"

namespace specgen {

namespace {

constexpr int sectionlength = 60;

struct writer {
    explicit writer(int limit) : limit(limit) {}
    int limit;
    int written = 0;
    std::string text;

    bool full() const { return written >= limit; }
    // One paragraph, unless the specification is complete.
    void paragraph(const std::string &open, const std::string &body, const std::string &close = ".ZE\n") {
        if (full()) return;
        text += open + "\n" + body + close;
        written++;
    }
};

// The parents of section i: a chain, then a sibling of the one before, then
// a section importing both siblings, then the chain again.
std::string parents(int i) {
    auto s = [](int n) { return "gen" + std::to_string(n); };
    if (i == 0) return "standard_toolkit";
    switch (i % 4) {
    case 2: return s(i - 2);
    case 3: return s(i - 2) + ", " + s(i - 1);
    default: return s(i - 1);
    }
}

// The components of a state schema of k components over the given set g:
// natural numbers, partial functions to them, sequences and sets, in turn.
struct state {
    std::string name, g;
    int k;
    std::string comp(int j) const { return std::string("vfqw").substr(j % 4, 1) + std::to_string(j); }
    std::string decls() const {
        std::string d;
        for (int j = 0; j < k; j++) {
            const char *type[] = {" : nat\n", " : G pfun nat\n", " : seq G\n", " : power G\n"};
            std::string t = type[j % 4];
            size_t at = t.find('G');
            if (at != std::string::npos) t.replace(at, 1, g);
            d += comp(j) + t;
        }
        return d;
    }
};

void unit(writer &w, int section, int u) {
    std::string tag = std::to_string(section) + "x" + std::to_string(u);
    std::string g = "G" + std::to_string(section), r = "R" + std::to_string(section);
    state s{"St" + tag, g, 20 + ((section * 7 + u * 13) * 37) % 181};
    w.paragraph(".ZS " + s.name, s.decls() +
                                     ".ZM\n"
                                     "dom f1 \\(ib w3\n"
                                     "# q2 \\(<= v0\n");
    w.paragraph(".ZS Init" + tag, s.name + "'\n.ZM\nv0' = 0\nw3' = \\(es\n");
    w.paragraph(".ZS Up" + tag, "DELTA" + s.name + "\nn? : nat\ng? : " + g +
                                    "\n.ZM\n"
                                    "g? \\(nm w3\n"
                                    "v0' = v0 + n?\n"
                                    "f1' = f1 oplus { g? mapsto n? }\n"
                                    "w3' = w3 \\(cu { g? }\n"
                                    "# q2' = # q2\n");
    w.paragraph(".ZS Get" + tag, "XI" + s.name + "\nc! : nat\ne! : " + g +
                                     "\n.ZM\n"
                                     "c! = # q2 + # (dom f1)\n"
                                     "ran f1 \\(ib nat\n"
                                     "e! = pick" + std::to_string(section) + " q2\n");
    w.paragraph(".ZS Ok" + tag, "r! : " + r + "\n.ZM\nr! = ok" + std::to_string(section) + "\n");
    w.paragraph(".ZS Err" + tag, "XI" + s.name + "\ng? : " + g + "\nr! : " + r + "\n.ZM\ng? \\(mo w3\nr! = bad" +
                                     std::to_string(section) + "\n");
    w.paragraph(".ZH", "T" + tag + " == (Up" + tag + " \\(AN Ok" + tag + ") \\(OR Err" + tag + "\n");
    w.paragraph(".ZH", "P" + tag + " == pre Up" + tag + "\n");
    w.paragraph(".ZH", "C" + tag + " == Up" + tag + " semi Up" + tag + "\n");
    w.paragraph(".ZH", "H" + tag + " == T" + tag + " hide (n?)\n");
    w.paragraph(".ZS Snap" + tag, "XI" + s.name + "\nt! : " + s.name + "\n.ZM\nt! = \\(*h" + s.name + "\n");
}

void section(writer &w, int i) {
    std::string n = std::to_string(i);
    w.paragraph(".ZH", "section gen" + n + " parents " + parents(i) + "\n");
    w.paragraph(".ZH", "[G" + n + "]\n");
    w.paragraph(".ZH", "R" + n + " ::= ok" + n + " | bad" + n + "\n");
    // Erroneous: a sequence where its element is wanted.
    w.paragraph(".ZS [X]", "pick" + n + " : seq X fun X\n.ZM\n\\(fa s : seq X @ pick" + n + " s = s\n");
    for (int u = 0; !w.full() && w.written < (i + 1) * sectionlength - 1; u++) unit(w, i, u);
    // Erroneous: a number where a set is wanted.
    w.paragraph(".ZS Bad" + n, "k : nat\n.ZM\nk = { k }\n");
}

}  // namespace

std::string specification(int paragraphs) {
    writer w(paragraphs);
    for (int i = 0; !w.full(); i++) section(w, i);
    return w.text;
}

}  // namespace specgen
