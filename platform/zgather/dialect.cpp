// The two mark-ups as zgather sees them.  It reads a file only as far as it
// must: where formal paragraphs begin and end (so that a line directive can
// go in front of each), what the section header says, and which lines are
// key directives.  The converters do the real reading.
#include <cctype>

#include "gather.h"

namespace zgather {

namespace {

bool startswith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The words of a header's text: "section", the name, and after "parents"
// the parent names.  False when the first word is not "section".
bool headerfromwords(const std::vector<std::string> &words, const char *sectionword, const char *parentsword,
                     header *h) {
    if (words.empty() || words[0] != sectionword) return false;
    h->name = words.size() > 1 && words[1] != parentsword ? words[1] : "";
    h->parents.clear();
    bool parents = false;
    for (size_t i = h->name.empty() ? 1 : 2; i < words.size(); i++) {
        if (words[i] == parentsword)
            parents = true;
        else if (parents)
            h->parents.push_back(words[i]);
    }
    return true;
}

// ---------------------------------------------------------------- troff

class troff : public dialect {
public:
    troff() : dialect(".z", "roffmark", true, {".ZI ", ".ZD ", ".ZL ", ".Zk "}) {}

protected:
    // A paragraph opens with .ZH, .ZS, .ZX, .Z<, .Z= or .ZU at the start of
    // a line and closes with .ZE.
    void cut(cutter &c, size_t i, std::string_view l) const override {
        if (!c.formal) {
            if (l.size() >= 3 && startswith(l, ".Z") && std::string_view("HSX<=U").find(l[2]) != std::string_view::npos) {
                c.open(i, l.substr(3));
                c.add("\n");
            }
        } else if (startswith(l, ".ZE")) {
            c.close(i);
        } else {
            c.add(l);
            c.add("\n");
        }
    }

public:

    bool isheader(const std::string &text, header *h) const override {
        std::vector<std::string> words;
        std::string w;
        for (char c : text) {
            if (isblank(c) || c == ',') {
                if (!w.empty()) words.push_back(std::move(w));
                w.clear();
            } else {
                w += c;
            }
        }
        if (!w.empty()) words.push_back(std::move(w));
        return headerfromwords(words, "section", "parents", h);
    }

    std::string headerpara(const header &h) const override {
        std::string text = ".ZH\nsection " + h.name;
        for (size_t i = 0; i < h.parents.size(); i++) text += (i == 0 ? " parents " : ", ") + h.parents[i];
        return text + "\n.ZE\n";
    }

    bool iskeyline(std::string_view line) const override {
        for (std::string_view r : {".Zo", ".Zw", ".Ao", ".Aw", ".To", ".Tw"})
            if (startswith(line, r)) return true;
        return false;
    }

};

// ---------------------------------------------------------------- LaTeX

const char *const environments[] = {"axdef",  "expand",  "gendef", "refine", "schema",  "syntax",
                                    "tactic", "theorem", "unit",   "zed",    "zsection"};

// Where the formal environment begun at or after `from` starts its text
// (just behind "\begin{name}"), or npos; a comment ends the search.
size_t findbegin(std::string_view l, size_t from) {
    for (size_t j = from; j < l.size(); j++) {
        if (l[j] == '%') return std::string_view::npos;
        if (l[j] != '\\') continue;
        if (!startswith(l.substr(j), "\\begin")) {
            j++;   // an escaped character, \% among them
            continue;
        }
        size_t k = j + 6;
        while (k < l.size() && (l[k] == ' ' || l[k] == '\t')) k++;
        if (k >= l.size() || l[k] != '{') continue;
        size_t close = l.find('}', k);
        if (close == std::string_view::npos) continue;
        std::string_view name = l.substr(k + 1, close - k - 1);
        for (const char *e : environments)
            if (name == e) return close + 1;
    }
    return std::string_view::npos;
}

// Where the command \end that closes formal text is, at or after `from`
// (not inside a comment or a string), or npos.
size_t findend(std::string_view l, size_t from) {
    for (size_t j = from; j < l.size(); j++) {
        char c = l[j];
        if (c == '%') return std::string_view::npos;
        if (c == '"') {
            for (j++; j < l.size() && l[j] != '"'; j++)
                if (l[j] == '\\') j++;
            continue;
        }
        if (c != '\\') continue;
        if (startswith(l.substr(j), "\\end") && (j + 4 >= l.size() || !isalpha(static_cast<unsigned char>(l[j + 4])))) {
            size_t k = j + 4;
            while (k < l.size() && (l[k] == ' ' || l[k] == '\t')) k++;
            if (k < l.size() && l[k] == '{') return j;
        }
        j++;
    }
    return std::string_view::npos;
}

class latex : public dialect {
public:
    latex() : dialect(".tex", "rararor", false, {"%%rootpath ", "%%file ", "%%line ", "%%mud "}) {}

protected:
    // A paragraph is a formal environment, from \begin{name} to the next
    // \end{...}; several may share a line.
    void cut(cutter &c, size_t i, std::string_view l) const override {
        if (startswith(l, "%%")) return;   // a directive line
        for (size_t pos = 0;;) {
            if (!c.formal) {
                pos = findbegin(l, pos);
                if (pos == std::string_view::npos) return;
                c.open(i, "");
            }
            size_t end = findend(l, pos);
            if (end == std::string_view::npos) {
                c.add(l.substr(pos));
                c.add("\n");
                return;
            }
            c.add(l.substr(pos, end - pos));
            c.close(i);
            pos = l.find('}', end);
            if (pos == std::string_view::npos) return;
            pos++;
        }
    }

public:

    // \SECTION name \parents a, b: words are runs of letters, digits and
    // other characters, with "\_" standing for '_'; a backslash in front of
    // a name is skipped, as the converter skips it; blanks, commas, '~',
    // spacing commands and comments separate words.
    bool isheader(const std::string &text, header *h) const override {
        std::vector<std::string> words;
        std::string w;
        auto flush = [&] {
            if (!w.empty()) words.push_back(std::move(w));
            w.clear();
        };
        for (size_t i = 0; i < text.size(); i++) {
            char c = text[i];
            if (c == '%') {
                flush();
                while (i < text.size() && text[i] != '\n') i++;
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == '_') {
                w += '_';
                i++;
            } else if (c == '\\' && i + 1 < text.size() && isalpha(static_cast<unsigned char>(text[i + 1]))) {
                flush();
                w += '\\';
                while (i + 1 < text.size() && isalpha(static_cast<unsigned char>(text[i + 1]))) w += text[++i];
                if (w != "\\SECTION" && w != "\\parents") w.erase(0, 1);
                if (w == "\\SECTION" || w == "\\parents") flush();
            } else if (c == '\\') {
                flush();
                i++;
            } else if (isblank(c) || c == ',' || c == '~' || c == '{' || c == '}') {
                flush();
            } else {
                w += c;
            }
        }
        flush();
        return headerfromwords(words, "\\SECTION", "\\parents", h);
    }

    // Names are written with "\_" for '_'.
    std::string headerpara(const header &h) const override {
        auto name = [](const std::string &n) {
            std::string out;
            for (char c : n) out += c == '_' ? std::string("\\_") : std::string(1, c);
            return out;
        };
        std::string text = "\\begin{zsection}\\SECTION " + name(h.name);
        for (size_t i = 0; i < h.parents.size(); i++) text += (i == 0 ? " \\parents " : ", ") + name(h.parents[i]);
        return text + "\\end{zsection}\n";
    }

    bool iskeyline(std::string_view line) const override {
        static const char *const keys[] = {"Achar",   "Tchar",   "Zchar",    "Aword",   "Tword",    "Zword",
                                           "Aopchar", "Topchar", "Aopword",  "Topword", "Zprechar", "Zinchar",
                                           "Zpostchar", "Zpreword", "Zinword", "Zpostword"};
        if (!startswith(line, "%%")) return false;
        size_t n = 2;
        while (n < line.size() && isalpha(static_cast<unsigned char>(line[n]))) n++;
        std::string_view name = line.substr(2, n - 2);
        for (const char *k : keys)
            if (name == k) return true;
        return false;
    }

};

}  // namespace

std::unique_ptr<dialect> troffdialect() { return std::make_unique<troff>(); }
std::unique_ptr<dialect> latexdialect() { return std::make_unique<latex>(); }

void cutter::open(size_t line, std::string_view text) {
    formal = true;
    p.first = static_cast<long>(line) + 1;
    p.text.assign(text);
}

void cutter::close(size_t line) {
    formal = false;
    p.last = static_cast<long>(line) + 1;
    out.push_back(std::move(p));
    p = paragraph();
}

std::vector<paragraph> dialect::paragraphs(const std::vector<std::string_view> &lines) const {
    cutter c;
    for (size_t i = 0; i < lines.size(); i++) cut(c, i, lines[i]);
    return std::move(c.out);
}

std::string dialect::rootpathline(const std::string &path) const {
    return names.rootpath + ("\"" + quoted(path) + "\"\n");
}
std::string dialect::fileline(const std::string &path) const { return names.file + ("\"" + quoted(path) + "\" 0\n"); }
std::string dialect::lineline(long line) const { return names.line + std::to_string(line) + "\n"; }
std::string dialect::mudline(const std::string &path) const { return names.mud + ("\"" + path + "\"\n"); }

std::vector<std::string_view> splitlines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

std::string quoted(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace zgather
