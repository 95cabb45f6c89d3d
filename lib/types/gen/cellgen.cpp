// cellgen: reads the cell catalogue (cells.def), checks it, and writes the
// C++ that every part of the heap is built on: constructor and family
// constants, names, body sizes, field descriptors, makers, readers and
// checked setters.
//
//   cellgen cells.def outdir
//
// Any slip in the table (a missing number, an offset that does not fit, a
// maker argument out of order, a name outside its family) is reported with
// its line and stops the build.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Field {
    unsigned offset = 0;
    std::string name;
    std::string kind;      // nat, int, ord:E, sym, wsym, cell, list, list:F, F
    unsigned count = 1;    // array length
    std::string fill;      // @n or =value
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
    std::vector<Field> common;
    int line = 0;
};

std::vector<Family> families;
std::map<std::string, size_t> familyindex;
std::vector<Cons> conses;
std::map<unsigned, std::string> heapkinds;
std::map<unsigned, std::pair<std::string, std::string>> enums;  // no -> name, family
std::string sourcename;
int errors = 0;

void fail(int line, const std::string &what) {
    fprintf(stderr, "%s:%d: %s\n", sourcename.c_str(), line, what.c_str());
    errors++;
}

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Splits at " | " outside double quotes.
std::vector<std::string> segments(const std::string &line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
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
std::vector<std::string> words(const std::string &seg) {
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

unsigned number(const std::string &s, int line) {
    char *end = nullptr;
    unsigned long v = strtoul(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') fail(line, "not a number: " + s);
    return static_cast<unsigned>(v);
}

Field parsefield(const std::string &seg, int line) {
    std::vector<std::string> w = words(seg);
    Field f;
    f.line = line;
    if (w.size() != 4) {
        fail(line, "a field is <offset> <name> <kind> <fill>: " + seg);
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
    return f;
}

void parse(const std::string &path) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "cellgen: cannot read %s\n", path.c_str());
        exit(1);
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        line++;
        std::string t = trim(text);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> segs = segments(t);
        std::vector<std::string> head = words(segs[0]);
        const std::string &what = head[0];
        if (what == "heap" && head.size() == 3) {
            heapkinds[number(head[1], line)] = head[2];
        } else if (what == "family" && head.size() == 5) {
            Family f;
            f.no = number(head[1], line);
            f.name = head[2];
            f.valuekind = head[3];
            size_t dash = head[4].find('-');
            f.first = number(head[4].substr(0, dash), line);
            f.last = dash == std::string::npos ? f.first : number(head[4].substr(dash + 1), line);
            f.line = line;
            if (familyindex.count(f.name)) fail(line, "family given twice: " + f.name);
            familyindex[f.name] = families.size();
            families.push_back(f);
        } else if (what == "common" && head.size() == 2) {
            auto it = familyindex.find(head[1]);
            if (it == familyindex.end()) {
                fail(line, "common part of an unknown family: " + head[1]);
                continue;
            }
            for (size_t i = 1; i < segs.size(); i++) {
                Field f = parsefield(segs[i], line);
                f.common = true;
                families[it->second].common.push_back(f);
            }
        } else if (what == "cons" && head.size() >= 5) {
            Cons c;
            c.no = number(head[1], line);
            c.name = head[2];
            c.family = head[3];
            c.bytes = number(head[4], line);
            c.line = line;
            for (size_t i = 5; i < head.size(); i++) {
                size_t eq = head[i].find('=');
                if (eq == std::string::npos || head[i].size() < eq + 3 || head[i][eq + 1] != '"' ||
                    head[i].back() != '"') {
                    fail(line, "an attribute is key=\"value\": " + head[i]);
                    continue;
                }
                c.attrs[head[i].substr(0, eq)] = head[i].substr(eq + 2, head[i].size() - eq - 3);
            }
            for (size_t i = 1; i < segs.size(); i++) c.fields.push_back(parsefield(segs[i], line));
            conses.push_back(c);
        } else if (what == "enum" && head.size() == 4) {
            enums[number(head[1], line)] = {head[2], head[3]};
        } else {
            fail(line, "not a catalogue line: " + t);
        }
    }
}

// ---------------------------------------------------------------- checks
const std::set<std::string> cppwords = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "class", "compl", "const", "constexpr", "continue", "default", "delete", "do",
    "double", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend",
    "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not",
    "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "return", "short", "signed", "sizeof", "static", "struct", "switch", "template", "this",
    "throw", "true", "try", "typedef", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "while", "xor", "xor_eq", "concept", "requires", "char8_t", "co_await", "co_yield",
    "co_return", "consteval", "constinit", "import", "module", "final", "override"};

std::string ident(const std::string &name) { return cppwords.count(name) ? name + "_" : name; }

bool isfamily(const std::string &k) { return familyindex.count(k) != 0; }

unsigned width(const Field &f) { return f.kind.rfind("ord:", 0) == 0 ? 2 : 4; }

bool validkind(const Field &f) {
    const std::string &k = f.kind;
    if (k == "nat" || k == "int" || k == "sym" || k == "wsym" || k == "cell" || k == "list") return true;
    if (k.rfind("ord:", 0) == 0) {
        std::string e = k.substr(4);
        return isfamily(e) && families[familyindex[e]].valuekind == "enum";
    }
    if (k.rfind("list:", 0) == 0) return isfamily(k.substr(5));
    return isfamily(k) && families[familyindex[k]].valuekind != "enum";
}

std::vector<Field> allfields(const Cons &c) {
    std::vector<Field> all;
    if (isfamily(c.family)) all = families[familyindex[c.family]].common;
    all.insert(all.end(), c.fields.begin(), c.fields.end());
    return all;
}

void checkall() {
    // Numbering: every number 1..614 exactly once.
    std::map<unsigned, std::string> seen;
    auto note = [&](unsigned no, const std::string &name, int line) {
        if (no < 1 || no > 614) fail(line, "number out of range: " + std::to_string(no));
        if (seen.count(no)) fail(line, "number " + std::to_string(no) + " given twice (" + seen[no] + ", " + name + ")");
        seen[no] = name;
    };
    for (auto &[no, name] : heapkinds) note(no, name, 0);
    for (const Cons &c : conses) note(c.no, c.name, c.line);
    for (auto &[no, e] : enums) note(no, e.first, 0);
    for (unsigned no = 1; no <= 614; no++)
        if (!seen.count(no)) fail(0, "constructor number " + std::to_string(no) + " is missing");
    if (heapkinds.size() != 5) fail(0, "there must be 5 heap kinds");

    // Families: 78 of them, numbered 5..82 in alphabetical order, ranges
    // contiguous and covering 6..614.
    if (families.size() != 78) fail(0, "there are " + std::to_string(families.size()) + " families, not 78");
    unsigned expectfirst = 6;
    for (size_t i = 0; i < families.size(); i++) {
        const Family &f = families[i];
        if (f.no != 5 + i) fail(f.line, "family " + f.name + " should be number " + std::to_string(5 + i));
        if (i > 0 && !(families[i - 1].name < f.name)) fail(f.line, "families not in alphabetical order at " + f.name);
        if (f.first != expectfirst) fail(f.line, "family " + f.name + " should start at " + std::to_string(expectfirst));
        if (f.last < f.first) fail(f.line, "family " + f.name + " has an empty range");
        expectfirst = f.last + 1;
        if (f.valuekind != "plain" && f.valuekind != "door" && f.valuekind != "weld" && f.valuekind != "enum")
            fail(f.line, "value kind must be plain, door, weld or enum: " + f.valuekind);
    }
    if (expectfirst != 615) fail(0, "family ranges do not end at 614");

    for (auto &[no, e] : enums) {
        if (!isfamily(e.second) || families[familyindex[e.second]].valuekind != "enum") {
            fail(0, "enumeration value " + e.first + " is not in an enumeration family");
            continue;
        }
        const Family &f = families[familyindex[e.second]];
        if (no < f.first || no > f.last) fail(0, e.first + " lies outside its family's range");
    }

    std::set<std::string> names;
    for (const Cons &c : conses) {
        if (!isfamily(c.family)) {
            fail(c.line, "unknown family " + c.family);
            continue;
        }
        const Family &f = families[familyindex[c.family]];
        if (f.valuekind == "enum") fail(c.line, c.name + " is a cell of an enumeration family");
        if (c.no < f.first || c.no > f.last) fail(c.line, c.name + " lies outside the range of " + f.name);
        if (c.name.size() < f.name.size() || c.name.compare(c.name.size() - f.name.size(), f.name.size(), f.name) != 0)
            fail(c.line, c.name + " does not end with its family's name " + f.name);
        if (!names.insert(c.name).second) fail(c.line, "constructor name given twice: " + c.name);
        if (c.bytes > 1016) fail(c.line, c.name + " has a body above 1016 bytes");

        std::vector<Field> all = allfields(c);
        unsigned end = 0;
        bool lasthalf = false;
        unsigned arg = 0;
        std::set<std::string> fieldnames;
        for (const Field &fl : all) {
            if (!validkind(fl)) fail(fl.line, c.name + "." + fl.name + ": unknown kind " + fl.kind);
            if (!fieldnames.insert(fl.name).second) fail(fl.line, c.name + ": field name given twice: " + fl.name);
            unsigned w = width(fl);
            bool packed = w == 2 && lasthalf && fl.offset == end && fl.offset % 4 == 2;
            if (fl.offset < end) fail(fl.line, c.name + "." + fl.name + ": offset overlaps the field before");
            if (w == 4 && fl.offset % 4 != 0) fail(fl.line, c.name + "." + fl.name + ": a 32-bit field must be 4-aligned");
            if (w == 2 && fl.offset % 4 != 0 && !packed)
                fail(fl.line, c.name + "." + fl.name + ": a u16 field sits at a slot start unless it follows another");
            if (fl.offset > end && !(lasthalf && fl.offset == (end + 3) / 4 * 4))
                fail(fl.line, c.name + "." + fl.name + ": a gap before the field");
            end = fl.offset + w * fl.count;
            lasthalf = w == 2 && fl.count == 1;
            if (fl.fill.empty() || (fl.fill[0] != '@' && fl.fill[0] != '='))
                fail(fl.line, c.name + "." + fl.name + ": fill must be @n or =value");
            if (fl.fill[0] == '@') {
                if (number(fl.fill.substr(1), fl.line) != ++arg)
                    fail(fl.line, c.name + "." + fl.name + ": maker argument " + fl.fill + " out of order");
                if (fl.count != 1) fail(fl.line, c.name + "." + fl.name + ": an array cannot be an argument");
            }
        }
        unsigned rounded = (end + 3) / 4 * 4;
        if (c.bytes < end || c.bytes > rounded)
            fail(c.line, c.name + ": body of " + std::to_string(c.bytes) + " bytes does not match fields ending at " + std::to_string(end));
    }
    // Common parts: each family's common fields come first in every body.
    for (const Family &f : families)
        for (size_t i = 0; i < f.common.size(); i++)
            if (i > 0 && f.common[i].offset <= f.common[i - 1].offset) fail(f.line, f.name + ": common fields out of order");
}

// ---------------------------------------------------------------- emitting
std::string ctype(const Field &f) {
    if (f.kind == "nat") return "nattype";
    if (f.kind == "int") return "int32_t";
    if (f.kind.rfind("ord:", 0) == 0) return "ordtype";
    return "celltype";
}

const char *access(const Field &f) {
    if (f.kind == "nat") return "cellword";
    if (f.kind == "int") return "cellint";
    if (f.kind.rfind("ord:", 0) == 0) return "cellhalf";
    return "cellword";
}

// Field kind codes of the descriptors.
const char *kindcode(const Field &f) {
    if (f.kind == "nat") return "FD_NAT";
    if (f.kind == "int") return "FD_INT";
    if (f.kind.rfind("ord:", 0) == 0) return "FD_ORD";
    return "FD_CELL";
}

// What a cell field may hold, for the audit and the syntax walks.
std::string holds(const Field &f) {
    if (f.kind == "sym") return "FH_SYM, 3";
    if (f.kind == "wsym") return "FH_WSYM, 4";
    if (f.kind == "cell") return "FH_ANY, 0";
    if (f.kind == "list") return "FH_LIST, 0";
    if (f.kind.rfind("list:", 0) == 0) return "FH_LISTOF, fam::" + ident(f.kind.substr(5));
    if (f.kind.rfind("ord:", 0) == 0) return "FH_ENUM, fam::" + ident(f.kind.substr(4));
    if (f.kind == "nat" || f.kind == "int") return "FH_NONE, 0";
    return "FH_FAMILY, fam::" + ident(f.kind);
}

// A C string literal of a table text.
std::string quote(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Hookuse {
    std::string ret, name, params;
};

int run(const std::string &outdir) {
    std::vector<const Cons *> bynumber(615, nullptr);
    for (const Cons &c : conses) bynumber[c.no] = &c;
    std::vector<std::string> namebynumber(615);
    for (auto &[no, n] : heapkinds) namebynumber[no] = n;
    for (const Cons &c : conses) namebynumber[c.no] = c.name;
    for (auto &[no, e] : enums) namebynumber[no] = e.first;

    std::ostringstream h, s;
    h << "// Generated by cellgen from the cell catalogue; do not edit.\n#pragma once\n\n"
         "#include \"heap.h\"\n\nnamespace tarno {\n\n";
    // Constants.
    h << "namespace con {\nenum : uint16_t {\n";
    for (unsigned no = 1; no <= 614; no++) h << "    " << ident(namebynumber[no]) << " = " << no << ",\n";
    h << "};\n}  // namespace con\n\nnamespace fam {\nenum : uint16_t {\n    SYM = 3,\n    WSYM = 4,\n";
    for (const Family &f : families) h << "    " << ident(f.name) << " = " << f.no << ",\n";
    h << "};\n}  // namespace fam\n\n";

    h << R"(// Field descriptors: one per field of a constructor's record, in offset
// order.  They drive the per-kind operations, the heap audit and the walks.
enum fielddkind : uint8_t { FD_CELL, FD_NAT, FD_INT, FD_ORD };
enum fieldholds : uint8_t { FH_NONE, FH_ANY, FH_LIST, FH_LISTOF, FH_FAMILY, FH_ENUM, FH_SYM, FH_WSYM };
struct fielddesc {
    uint16_t offset;
    fielddkind kind;
    fieldholds holds;
    uint16_t family;   // the family of FH_LISTOF, FH_FAMILY and FH_ENUM
    uint16_t count;    // array length (1 for a plain field)
    const char *name;
};
struct consdesc {
    const char *name;
    uint16_t family;
    uint16_t nfields;
    uint32_t bytes;        // declared record size (cellbytes)
    bool allcells;         // every word of the record is a cell field
    const fielddesc *fields;
};
struct familydesc {
    const char *name;
    uint16_t first, last;
    char valuekind;        // 'p' plain, 'd' door, 'w' weld, 'e' enumeration
};
extern const uint32_t cellbytes[615];
extern const consdesc constable[615];
extern const familydesc familytable[83];
// The family of constructor k (enumeration values count to the next cell
// family; heap kinds other than SYM and WSYM to family 5).
extern const uint8_t familyof[615];

// Content of a value of a door- or weld-valued family, or the cell itself.
celltype doordecval(doortype d);
celltype doordefval(doortype d);
celltype doordocval(doortype d);
celltype weldwordval(doortype w);
celltype weldslotval(doortype w);

// Roots that makers use as defaults.
extern celltype nil;
extern celltype n_0;
extern celltype documents;

)";

    // Family content accessor per value kind.
    auto contentfn = [](const std::string &family) -> std::string {
        if (family == "dec") return "doordecval";
        if (family == "def") return "doordefval";
        if (family == "doc") return "doordocval";
        if (family == "word") return "weldwordval";
        if (family == "slot") return "weldslotval";
        return "";
    };

    std::vector<Hookuse> hooks;
    std::set<std::string> hookseen;
    s << "// Generated by cellgen from the cell catalogue; do not edit.\n#include \"cells.h\"\n\n"
         "namespace tarno {\n\n";

    // cellbytes and descriptors.
    s << "const uint32_t cellbytes[615] = {8, 8, 8, 8, 8, 8";
    for (unsigned no = 6; no <= 614; no++) s << ", " << (bynumber[no] ? bynumber[no]->bytes : 0);
    s << "};\n\n";
    for (const Cons &c : conses) {
        std::vector<Field> all = allfields(c);
        if (all.empty()) continue;
        s << "static const fielddesc fields_" << c.name << "[] = {\n";
        for (const Field &f : all)
            s << "    {" << f.offset << ", " << kindcode(f) << ", " << holds(f) << ", " << f.count << ", \"" << f.name << "\"},\n";
        s << "};\n";
    }
    s << "\nconst consdesc constable[615] = {\n    {\"\", 0, 0, 8, true, nullptr},\n";
    for (unsigned no = 1; no <= 614; no++) {
        const Cons *c = bynumber[no];
        if (c == nullptr) {
            unsigned famno = no == 4 ? 3 : no == 5 ? 4 : 0;
            s << "    {\"" << namebynumber[no] << "\", " << famno << ", 0, " << (no <= 5 ? 8 : 0) << ", true, nullptr},\n";
            continue;
        }
        std::vector<Field> all = allfields(*c);
        bool allcells = true;
        for (const Field &f : all)
            if (std::string(kindcode(f)) != "FD_CELL") allcells = false;
        s << "    {\"" << c->name << "\", fam::" << ident(c->family) << ", " << all.size() << ", " << c->bytes << ", "
          << (allcells ? "true" : "false") << ", " << (all.empty() ? "nullptr" : "fields_" + c->name) << "},\n";
    }
    s << "};\n\nconst familydesc familytable[83] = {\n    {\"\", 0, 0, 0}, {\"\", 0, 0, 0}, {\"\", 0, 0, 0}, "
         "{\"SYM\", 4, 4, 'p'}, {\"WSYM\", 5, 5, 'p'},\n";
    for (const Family &f : families)
        s << "    {\"" << f.name << "\", " << f.first << ", " << f.last << ", '" << f.valuekind[0] << "'},\n";
    s << "};\n\nconst uint8_t familyof[615] = {0";
    for (unsigned no = 1; no <= 614; no++) {
        unsigned fam = 5;
        if (no == 4) fam = 3;
        else if (no == 5) fam = 4;
        else if (no >= 6) {
            for (size_t i = 0; i < families.size(); i++)
                if (no >= families[i].first && no <= families[i].last) {
                    size_t j = i;
                    while (j < families.size() && families[j].valuekind == "enum") j++;
                    fam = j < families.size() ? families[j].no : families[i].no;
                }
        }
        s << ", " << fam;
    }
    s << "};\n\n";

    // Readers, setters and makers.
    h << "// ---------------------------------------------------------------- readers and setters\n";
    std::set<std::string> setters;
    auto emitaccess = [&](const std::string &owner, const Field &f, const std::string &family, bool common,
                          unsigned lo, unsigned hi) {
        std::string through = contentfn(family);
        std::string base = through.empty() ? "x" : through + "(x)";
        std::string reader = ident(owner + "_" + f.name);
        std::string setter = "set" + owner + f.name;
        if (!setters.insert(setter).second) fail(f.line, "setter name " + setter + " made twice");
        std::string t = ctype(f);
        std::string idx = f.count > 1 ? ", unsigned i" : "";
        std::string off = f.count > 1 ? std::to_string(f.offset) + " + " + std::to_string(width(f)) + " * i"
                                      : std::to_string(f.offset);
        h << "inline " << t << " " << reader << "(celltype x" << idx << ") { return " << access(f) << "(" << base
          << ", " << off << "); }\n";
        h << "void " << setter << "(celltype x" << idx << ", " << t << " v);\n";
        s << "void " << setter << "(celltype x" << idx << ", " << t << " v) {\n    celltype c = contentof(x);\n";
        if (common || lo != hi)
            s << "    if (cellcons(c) < " << lo << " || cellcons(c) > " << hi << ") badcons(x, \"" << setter << "\");\n";
        else
            s << "    if (cellcons(c) != " << lo << ") badcons(x, \"" << setter << "\");\n";
        s << "    " << access(f) << "(c, " << off << ") = v;\n}\n";
    };
    s << "// The cell a write goes to: through a DOOR or WELD to its content.\n"
         "static inline celltype contentof(celltype x) {\n"
         "    unsigned k = cellcons(x);\n"
         "    if (k == DOORK) return doorval(x);\n"
         "    if (k == WELDK) return doorvalfield(x);\n"
         "    return x;\n}\n\n";
    for (const Family &f : families)
        for (const Field &fl : f.common) emitaccess(f.name, fl, f.name, true, f.first, f.last);
    for (const Cons &c : conses)
        for (const Field &fl : c.fields) emitaccess(c.name, fl, c.family, false, c.no, c.no);

    h << "\n// ---------------------------------------------------------------- makers\n";
    for (const Cons &c : conses) {
        std::vector<Field> all = allfields(c);
        std::vector<std::string> params, args;
        for (const Field &f : all)
            if (f.fill[0] == '@') {
                params.push_back(ctype(f) + " " + ident(f.name));
                args.push_back(ident(f.name));
            }
        auto join = [](const std::vector<std::string> &v) {
            std::string out;
            for (size_t i = 0; i < v.size(); i++) out += (i ? ", " : "") + v[i];
            return out;
        };
        std::string decl = "celltype mk" + c.name + "(" + join(params) + ")";
        h << decl << ";\n";
        s << decl << " {\n    celltype x = mkcell(con::" << ident(c.name) << ");\n";
        for (const Field &f : all) {
            std::string value;
            if (f.fill[0] == '@') value = ident(f.name);
            else {
                std::string v = f.fill.substr(1);
                if (v == "nil" || v == "bottom" || v == "documents" || v == "n_0") value = v;
                else if (v.rfind("new:", 0) == 0) value = "mk" + v.substr(4) + "()";
                else if (v.rfind("hook:", 0) == 0) {
                    std::string name = "hook_" + v.substr(5);
                    value = name + "(" + join(args) + ")";
                    std::string key = name + "(" + join(params) + ")";
                    if (hookseen.insert(key).second) hooks.push_back({ctype(f), name, join(params)});
                } else {
                    bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
                    if (!digits) fail(f.line, c.name + "." + f.name + ": unknown default " + f.fill);
                    value = v;
                }
            }
            if (value == "0" && f.count == 1) continue;   // the body is zero-filled
            if (f.count > 1)
                s << "    for (unsigned i = 0; i < " << f.count << "; i++) " << access(f) << "(x, " << f.offset << " + "
                  << width(f) << " * i) = " << value << ";\n";
            else
                s << "    " << access(f) << "(x, " << f.offset << ") = " << value << ";\n";
        }
        const Family &fam = families[familyindex[c.family]];
        if (fam.valuekind == "door") s << "    x = mkdoor(x);\n";
        if (fam.valuekind == "weld") s << "    x = mkweld(x);\n";
        auto post = c.attrs.find("post");
        if (post != c.attrs.end()) {
            std::string name = "post_" + post->second;
            std::string p = "celltype made" + std::string(params.empty() ? "" : ", ") + join(params);
            std::string key = name + "(" + p + ")";
            if (hookseen.insert(key).second) hooks.push_back({"void", name, p});
            s << "    " << name << "(x" << (args.empty() ? "" : ", ") << join(args) << ");\n";
        }
        s << "    return x;\n}\n";
    }
    h << "\n// ---------------------------------------------------------------- hooks written by hand\n";
    for (const Hookuse &u : hooks) h << u.ret << " " << u.name << "(" << u.params << ");\n";

    // Command labels and printed words, where the table gives them.
    h << "\n// Per-constructor texts of the table: menu labels of commands and the\n"
         "// printed words of tactics (null where none is given).\n"
         "extern const char *const conslabel[615];\nextern const char *const consprint[615];\n";
    for (const char *attr : {"label", "print"}) {
        s << "\nconst char *const cons" << attr << "[615] = {nullptr";
        for (unsigned no = 1; no <= 614; no++) {
            const Cons *c = bynumber[no];
            auto it = c ? c->attrs.find(attr) : std::map<std::string, std::string>::const_iterator();
            if (c && it != c->attrs.end()) s << ", " << quote(it->second);
            else s << ", nullptr";
        }
        s << "};\n";
    }

    h << "\n}  // namespace tarno\n";
    s << "\n}  // namespace tarno\n";
    if (errors) return 1;

    auto writeifchanged = [](const std::string &path, const std::string &text) {
        std::ifstream old(path);
        std::stringstream ss;
        ss << old.rdbuf();
        if (old && ss.str() == text) return;
        std::ofstream out(path);
        out << text;
    };
    writeifchanged(outdir + "/cells.h", h.str());
    writeifchanged(outdir + "/cells.cpp", s.str());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cellgen cells.def outdir\n");
        return 2;
    }
    sourcename = argv[1];
    parse(argv[1]);
    checkall();
    if (errors) {
        fprintf(stderr, "cellgen: %d errors in the catalogue\n", errors);
        return 1;
    }
    int r = run(argv[2]);
    if (r != 0) fprintf(stderr, "cellgen: %d errors in the catalogue\n", errors);
    return r;
}
