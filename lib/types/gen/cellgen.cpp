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
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

using namespace tarno::gen;

std::string sourcename;
int errors = 0;

void fail(int line, const std::string &what) {
    fprintf(stderr, "%s:%d: %s\n", sourcename.c_str(), line, what.c_str());
    errors++;
}

// The whole catalogue: every record is read, every slip named with its line.
Catalogue catalogue;
std::vector<Family> &families = catalogue.families;
std::map<std::string, size_t> &familyindex = catalogue.familyindex;
std::vector<Cons> &conses = catalogue.conses;
std::map<unsigned, std::string> &heapkinds = catalogue.heapkinds;
std::map<unsigned, std::pair<std::string, std::string>> &enums = catalogue.enums;
Reader reader(catalogue, fail, true);

unsigned number(const std::string &s, int line) { return reader.number(s, line); }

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

std::vector<Field> allfields(const Cons &c) { return catalogue.allfields(c); }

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
    reader.read("cellgen", argv[1]);
    checkall();
    if (errors) {
        fprintf(stderr, "cellgen: %d errors in the catalogue\n", errors);
        return 1;
    }
    int r = run(argv[2]);
    if (r != 0) fprintf(stderr, "cellgen: %d errors in the catalogue\n", errors);
    return r;
}
