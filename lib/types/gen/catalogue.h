// The reading of the cell catalogue (cells.def) that the generators share:
// its records, their fields and attributes, and the small text helpers the
// generators use on the catalogue and beside it.
//
// A catalogue line is a head and its fields, split at '|' outside double
// quotes:
//
//   heap   <no> <name>
//   family <no> <name> <valuekind> <first>[-<last>]
//   common <family> | <field> | ...
//   cons   <no> <name> <family> <bytes> [key="value" ...] | <field> | ...
//   enum   <no> <name> <family>
//   written <cons> [<item>,...]
//
// and a field is <offset> <name> <kind>[<count>] <fill> [<role>] [+audit|-audit].
// Blank lines and lines starting with '#' are skipped.  Beside the reading,
// this file holds the classification of fields that every generated table
// is derived from: widths, roles and the heap audit's check of each field.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tarno::gen {

struct Field {
    unsigned offset = 0;
    std::string name;
    std::string kind;      // nat, int, ord:E, sym, wsym, cell, list, list:F, F
    unsigned count = 1;    // array length
    std::string fill;      // @n or =value
    std::string role;      // as written; empty where the default applies
    char audit = 0;        // '+' a checked list field, '-' an unchecked field
    bool common = false;
    int line = 0;
};

struct Cons {
    unsigned no = 0;
    std::string name, family;
    unsigned bytes = 0;
    std::map<std::string, std::string> attrs;
    std::vector<Field> fields;  // own fields (after the common part)
    int line = 0;
};

struct Family {
    unsigned no = 0;
    std::string name, valuekind;  // plain door weld enum
    unsigned first = 0, last = 0;
    bool syntax = false;          // walked by the syntax operations
    std::vector<Field> common;
    int line = 0;
};

// Where a reading fault goes: the line it was found on and what is wrong.
using Complaint = std::function<void(int line, const std::string &what)>;

inline std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Splits at '|' outside double quotes.
inline std::vector<std::string> segments(const std::string &line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == '|' && !quoted) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

// Words of a segment; key="value with blanks" stays one word.
inline std::vector<std::string> words(const std::string &seg) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : seg) {
        if (c == '"') quoted = !quoted;
        if ((c == ' ' || c == '\t') && !quoted) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Calls each(line number, trimmed text) for every line of a table that is
// neither blank nor a '#' comment.  A table that cannot be opened ends the
// program, named after the generator.
inline void eachline(const char *program, const std::string &path,
                     const std::function<void(int, const std::string &)> &each) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "%s: cannot read %s\n", program, path.c_str());
        exit(1);
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        line++;
        std::string t = trim(text);
        if (t.empty() || t[0] == '#') continue;
        each(line, t);
    }
}

// Writes text to path unless the file already holds it, so that what is
// built from it is not rebuilt; false when the file could not be written.
inline bool writeifchanged(const std::string &path, const std::string &text) {
    std::ifstream old(path);
    std::stringstream ss;
    ss << old.rdbuf();
    if (old && ss.str() == text) return true;
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

struct Catalogue {
    std::vector<Family> families;
    std::map<std::string, size_t> familyindex;
    std::vector<Cons> conses;
    std::map<unsigned, std::string> heapkinds;
    std::map<unsigned, std::pair<std::string, std::string>> enums;  // no -> name, family
    // The written orders given by written records: constructor name -> items
    // as written (with the line they stand on).
    std::map<std::string, std::pair<std::string, int>> written;

    // The family of that name, or null.
    const Family *family(const std::string &name) const {
        auto it = familyindex.find(name);
        return it == familyindex.end() ? nullptr : &families[it->second];
    }

    // A constructor's fields in body order: its family's common part, then
    // its own.
    std::vector<Field> allfields(const Cons &c) const {
        std::vector<Field> all;
        if (const Family *f = family(c.family)) all = f->common;
        all.insert(all.end(), c.fields.begin(), c.fields.end());
        return all;
    }
};

class Reader {
public:
    // whole: read every record and refuse lines that are none; otherwise
    // only the families, common parts and constructors' names and fields
    // are read and everything else on a line passes unseen.
    Reader(Catalogue &into, Complaint complain, bool everything)
        : cat(into), fail(std::move(complain)), whole(everything) {}

    unsigned number(const std::string &s, int line) const {
        char *end = nullptr;
        unsigned long v = strtoul(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0') fail(line, "not a number: " + s);
        return static_cast<unsigned>(v);
    }

    Field field(const std::string &seg, int line) const {
        std::vector<std::string> w = words(seg);
        Field f;
        f.line = line;
        if (w.size() < 4 || w.size() > 6) {
            fail(line, "a field is <offset> <name> <kind> <fill> [<role>] [+audit|-audit]: " + seg);
            return f;
        }
        f.offset = number(w[0], line);
        f.name = w[1];
        f.kind = w[2];
        size_t br = f.kind.find('[');
        if (br != std::string::npos) {
            f.count = number(f.kind.substr(br + 1, f.kind.size() - br - 2), line);
            f.kind = f.kind.substr(0, br);
        }
        f.fill = w[3];
        for (size_t i = 4; i < w.size(); i++) {
            if (w[i] == "+audit" || w[i] == "-audit") {
                if (f.audit != 0) fail(line, f.name + ": audit given twice");
                f.audit = w[i][0];
            } else if (f.role.empty() && f.audit == 0) {
                f.role = w[i];
            } else {
                fail(line, f.name + ": the role comes before the audit mark, once: " + w[i]);
            }
        }
        return f;
    }

    // One catalogue line, already trimmed.
    void readline(const std::string &t, int line) {
        std::vector<std::string> segs = segments(t);
        std::vector<std::string> head = words(segs[0]);
        const std::string &what = head[0];
        if (what == "heap" && head.size() == 3) {
            if (whole) cat.heapkinds[number(head[1], line)] = head[2];
        } else if (what == "family" && (head.size() == 5 || (head.size() == 6 && head[5] == "syntax"))) {
            Family f;
            f.no = number(head[1], line);
            f.name = head[2];
            f.valuekind = head[3];
            size_t dash = head[4].find('-');
            f.first = number(head[4].substr(0, dash), line);
            f.last = dash == std::string::npos ? f.first : number(head[4].substr(dash + 1), line);
            f.line = line;
            f.syntax = head.size() == 6;
            if (whole && cat.familyindex.count(f.name)) fail(line, "family given twice: " + f.name);
            cat.familyindex[f.name] = cat.families.size();
            cat.families.push_back(f);
        } else if (what == "common" && head.size() == 2) {
            auto it = cat.familyindex.find(head[1]);
            if (it == cat.familyindex.end()) {
                fail(line, "common part of an unknown family: " + head[1]);
                return;
            }
            for (size_t i = 1; i < segs.size(); i++) {
                Field f = field(segs[i], line);
                f.common = true;
                cat.families[it->second].common.push_back(f);
            }
        } else if (what == "cons" && head.size() >= 5) {
            Cons c;
            c.no = number(head[1], line);
            c.name = head[2];
            c.family = head[3];
            c.line = line;
            if (whole) {
                c.bytes = number(head[4], line);
                for (size_t i = 5; i < head.size(); i++) attribute(c, head[i], line);
            }
            for (size_t i = 1; i < segs.size(); i++) c.fields.push_back(field(segs[i], line));
            cat.conses.push_back(c);
        } else if (what == "written" && (head.size() == 2 || head.size() == 3)) {
            if (whole && !cat.written.emplace(head[1], std::make_pair(head.size() == 3 ? head[2] : "", line)).second)
                fail(line, "written order given twice: " + head[1]);
        } else if (what == "enum" && head.size() == 4) {
            if (whole) cat.enums[number(head[1], line)] = {head[2], head[3]};
        } else if (whole) {
            fail(line, "not a catalogue line: " + t);
        }
    }

    // The whole catalogue at path; program names the generator when the
    // file cannot be read.
    void read(const char *program, const std::string &path) {
        eachline(program, path, [this](int no, const std::string &t) { readline(t, no); });
    }

private:
    void attribute(Cons &c, const std::string &word, int line) const {
        size_t eq = word.find('=');
        if (eq == std::string::npos || word.size() < eq + 3 || word[eq + 1] != '"' || word.back() != '"') {
            fail(line, "an attribute is key=\"value\": " + word);
            return;
        }
        c.attrs[word.substr(0, eq)] = word.substr(eq + 2, word.size() - eq - 3);
    }

    Catalogue &cat;
    Complaint fail;
    bool whole;
};

// ---------------------------------------------------------------- classification
inline bool isscalar(const Field &f) {
    return f.kind == "nat" || f.kind == "int" || f.kind.rfind("ord:", 0) == 0;
}
inline bool isord(const Field &f) { return f.kind.rfind("ord:", 0) == 0; }
inline bool islistkind(const Field &f) { return f.kind == "list" || f.kind.rfind("list:", 0) == 0; }
inline unsigned width(const Field &f) { return isord(f) ? 2 : 4; }

// The role of a field: as written, or the default of its kind.  A bind
// role comes back as "bind"; its scope is bindscope().
inline std::string roleof(const Field &f) {
    if (!f.role.empty()) return f.role.rfind("bind:", 0) == 0 ? "bind" : f.role;
    if (f.kind == "ord:boole") return "flag";
    return "data";
}

// The sibling fields a bind role scopes.
inline std::vector<std::string> bindscope(const Field &f) {
    std::vector<std::string> out;
    if (f.role.rfind("bind:", 0) != 0) return out;
    std::string rest = f.role.substr(5);
    for (size_t at = 0; at <= rest.size();) {
        size_t comma = rest.find(',', at);
        if (comma == std::string::npos) comma = rest.size();
        out.push_back(rest.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

// The heap audit's check of one field, with the bounds it checks against.
enum AuditForm { AF_NONE, AF_ENUM, AF_CONS, AF_RANGE, AF_DOOR, AF_DOORCONS, AF_WELD };
inline const char *auditformname(AuditForm f) {
    static const char *names[] = {"AF_NONE", "AF_ENUM", "AF_CONS", "AF_RANGE", "AF_DOOR", "AF_DOORCONS", "AF_WELD"};
    return names[f];
}
struct AuditCheck {
    AuditForm form = AF_NONE;
    unsigned lo = 0, hi = 0;
    bool list = false;   // a checked list field
};

inline AuditCheck auditcheck(const Catalogue &cat, const Field &f) {
    AuditCheck k;
    if (f.audit == '-' || f.count != 1 || f.kind == "nat" || f.kind == "int" || f.kind == "cell") return k;
    if (isord(f)) {
        const Family *e = cat.family(f.kind.substr(4));
        if (e == nullptr) return k;
        k.form = AF_ENUM;
        k.lo = e->first;
        k.hi = e->last;
        return k;
    }
    if (f.kind == "sym" || f.kind == "wsym") {
        k.form = AF_CONS;
        k.lo = k.hi = f.kind == "sym" ? 4 : 5;
        return k;
    }
    if (islistkind(f)) {
        const Family *l = cat.family("list");
        if (f.audit != '+' || l == nullptr) return k;
        k.form = AF_RANGE;
        k.lo = l->first;
        k.hi = l->last;
        k.list = true;
        return k;
    }
    const Family *fam = cat.family(f.kind);
    if (fam == nullptr) return k;
    k.lo = fam->first;
    k.hi = fam->last;
    if (fam->valuekind == "door") k.form = fam->first == fam->last ? AF_DOORCONS : AF_DOOR;
    else if (fam->valuekind == "weld") k.form = AF_WELD;
    else if (fam->valuekind == "plain") k.form = fam->first == fam->last ? AF_CONS : AF_RANGE;
    return k;
}

}  // namespace tarno::gen
