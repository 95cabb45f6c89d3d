// cellgen: reads the cell catalogue (cells.def), checks it, and writes the
// C++ that every part of the heap is built on.
//
//   cellgen cells.def outdir
//
// It writes, in outdir:
//   layout.h, layout.cpp  constructor and family constants, counts, names,
//                         body sizes, the family table, field descriptors
//                         (offset, kind, family, role, audit check, maker
//                         argument), reference offsets per constructor,
//                         the written order of the parts and the offset
//                         tables of variant fields.  Depends on
//                         nothing: the store is built on it.
//   nodes.def             the node list: FAMILY, CONS and FIELD lines for
//                         X-macro walks and printers
//   cells.h, cells.cpp    typed door readers, readers with kind checks,
//                         checked setters, makers, the generic maker and the
//                         hand-written hooks' declarations
//   caselists.h               the case lists: per cell family an enumeration of
//                         its constructors and the checked conversion of a
//                         cell to it, for switches checked complete
//   audit.cpp             the heap audit's family functions
//   auditmakers.cpp       every maker called once (the audit's tests)
//   scan.h                the collector's scan of a body, one case per shape
//
// Each file has its emitter below; run() computes what several of them
// share once and calls them.
//
// Any slip in the table (a missing number, an offset that does not fit, a
// maker argument out of order, a name outside its family, a role that does
// not fit its field) is reported with its line and stops the build.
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

Catalogue catalogue;
std::vector<Family> &families = catalogue.families;
std::vector<Cons> &conses = catalogue.conses;
Reader reader(catalogue, fail, true);

unsigned ncons = 0;       // the highest constructor number
unsigned nfamslots = 0;   // the highest family number + 1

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

const Family *familynamed(const std::string &k) { return catalogue.family(k); }

bool validkind(const Field &f) {
    const std::string &k = f.kind;
    if (k == "nat" || k == "int" || k == "sym" || k == "wsym" || k == "cell" || k == "list") return true;
    if (isord(f)) {
        const Family *e = familynamed(k.substr(4));
        return e != nullptr && e->valuekind == "enum";
    }
    if (k.rfind("list:", 0) == 0) return familynamed(k.substr(5)) != nullptr;
    const Family *fam = familynamed(k);
    return fam != nullptr && fam->valuekind != "enum";
}

std::vector<Field> allfields(const Cons &c) { return catalogue.allfields(c); }

// ---------------------------------------------------------------- checks
// A field's role, audit mark and the family it lives in.
void checkrole(const Field &f, const Family &fam, const std::vector<Field> &siblings, const std::string &owner) {
    const std::string who = owner + "." + f.name;
    const std::string &r = f.role;
    bool scalar = isscalar(f);
    if (!r.empty()) {
        bool bind = r.rfind("bind:", 0) == 0;
        if (!bind && r != "child" && r != "link" && r != "derived" && r != "flag" && r != "data")
            fail(f.line, who + ": unknown role " + r);
        if (scalar && (bind || r == "child" || r == "link")) fail(f.line, who + ": a " + f.kind + " field cannot be " + r);
        if (r == "flag" && !isord(f)) fail(f.line, who + ": only an ord field can be a flag");
        for (const std::string &s : bindscope(f)) {
            auto it = std::find_if(siblings.begin(), siblings.end(), [&](const Field &o) { return o.name == s; });
            if (s == f.name || it == siblings.end() || isscalar(*it))
                fail(f.line, who + ": bind names " + s + ", which is no other reference field of " + owner);
        }
    } else if (fam.syntax && !scalar) {
        fail(f.line, who + ": a reference field of the syntax family " + fam.name + " needs a role");
    }
    if (f.audit == '+' && !islistkind(f)) fail(f.line, who + ": +audit marks a list field");
    if (f.audit == '-' && (scalar || islistkind(f) || f.kind == "cell" || f.kind == "sym" || f.kind == "wsym"))
        fail(f.line, who + ": -audit marks a family-typed field");
}

void checkall() {
    std::map<unsigned, std::string> seen;
    auto note = [&](unsigned no, const std::string &name, int line) {
        if (no < 1) fail(line, "number out of range: " + std::to_string(no));
        if (seen.count(no)) fail(line, "number " + std::to_string(no) + " given twice (" + seen[no] + ", " + name + ")");
        seen[no] = name;
        ncons = std::max(ncons, no);
    };
    for (auto &[no, name] : catalogue.heapkinds) note(no, name, 0);
    for (const Cons &c : conses) note(c.no, c.name, c.line);
    for (auto &[no, e] : catalogue.enums) note(no, e.first, 0);
    for (unsigned no = 1; no <= ncons; no++)
        if (!seen.count(no)) fail(0, "constructor number " + std::to_string(no) + " is missing");
    if (catalogue.heapkinds.size() != 5) fail(0, "there must be 5 heap kinds");
    if (ncons >= 0x7fff) fail(0, "constructor numbers must stay below the visit mark");

    // Families: numbered from 5 in alphabetical order, their ranges
    // contiguous from 6 to the last constructor.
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
        if (f.syntax && f.valuekind == "enum") fail(f.line, "an enumeration family cannot be syntax");
    }
    if (families.empty() || expectfirst != ncons + 1) fail(0, "family ranges do not end at the last constructor");
    nfamslots = families.empty() ? 5 : families.back().no + 1;
    if (nfamslots > 255) fail(0, "family numbers must fit a byte");

    for (auto &[no, e] : catalogue.enums) {
        const Family *f = familynamed(e.second);
        if (f == nullptr || f->valuekind != "enum") {
            fail(0, "enumeration value " + e.first + " is not in an enumeration family");
            continue;
        }
        if (no < f->first || no > f->last) fail(0, e.first + " lies outside its family's range");
    }

    std::set<std::string> names;
    for (const Cons &c : conses) {
        const Family *f = familynamed(c.family);
        if (f == nullptr) {
            fail(c.line, "unknown family " + c.family);
            continue;
        }
        if (f->valuekind == "enum") fail(c.line, c.name + " is a cell of an enumeration family");
        if (c.no < f->first || c.no > f->last) fail(c.line, c.name + " lies outside the range of " + f->name);
        if (c.name.size() < f->name.size() || c.name.compare(c.name.size() - f->name.size(), f->name.size(), f->name) != 0)
            fail(c.line, c.name + " does not end with its family's name " + f->name);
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
            else if (fl.fill[0] == '@') {
                if (reader.number(fl.fill.substr(1), fl.line) != ++arg)
                    fail(fl.line, c.name + "." + fl.name + ": maker argument " + fl.fill + " out of order");
                if (fl.count != 1) fail(fl.line, c.name + "." + fl.name + ": an array cannot be an argument");
            }
            if (!fl.common) checkrole(fl, *f, all, c.name);
        }
        unsigned rounded = (end + 3) / 4 * 4;
        if (c.bytes < end || c.bytes > rounded)
            fail(c.line, c.name + ": body of " + std::to_string(c.bytes) + " bytes does not match fields ending at " + std::to_string(end));
    }
    for (auto &[name, w] : catalogue.written)
        if (!names.count(name)) fail(w.second, "a written order of no constructor: " + name);
    for (const Family &f : families) {
        for (size_t i = 0; i < f.common.size(); i++) {
            if (i > 0 && f.common[i].offset <= f.common[i - 1].offset) fail(f.line, f.name + ": common fields out of order");
            checkrole(f.common[i], f, f.common, f.name);
        }
    }
}

// ---------------------------------------------------------------- descriptors
std::string ctype(const Field &f) {
    if (f.kind == "nat") return "nattype";
    if (f.kind == "int") return "int32_t";
    if (isord(f)) return "ordtype";
    return "celltype";
}

std::string cinttype(const Field &f) {
    if (f.kind == "int") return "int32_t";
    if (isord(f)) return "uint16_t";
    return "uint32_t";
}

const char *access(const Field &f) {
    if (f.kind == "int") return "cellint";
    if (isord(f)) return "cellhalf";
    return "cellword";
}

const char *kindcode(const Field &f) {
    if (f.kind == "nat") return "FD_NAT";
    if (f.kind == "int") return "FD_INT";
    if (isord(f)) return "FD_ORD";
    return "FD_CELL";
}

// What a cell field may hold, and the family it names.
std::string holds(const Field &f) {
    if (f.kind == "sym") return "FH_SYM, fam::SYM";
    if (f.kind == "wsym") return "FH_WSYM, fam::WSYM";
    if (f.kind == "cell") return "FH_ANY, 0";
    if (f.kind == "list") return "FH_LIST, 0";
    if (f.kind.rfind("list:", 0) == 0) return "FH_LISTOF, fam::" + ident(f.kind.substr(5));
    if (isord(f)) return "FH_ENUM, fam::" + ident(f.kind.substr(4));
    if (f.kind == "nat" || f.kind == "int") return "FH_NONE, 0";
    return "FH_FAMILY, fam::" + ident(f.kind);
}

// The token a node list gives the value of a field.
std::string valuetoken(const Field &f) {
    if (f.kind == "sym") return "SYM";
    if (f.kind == "wsym") return "WSYM";
    if (f.kind == "cell") return "any";
    if (islistkind(f)) return "list";
    if (isord(f)) return f.kind.substr(4);
    return f.kind;
}

// A field the syntax walks go into: a child or binder that holds a value of
// a syntax family, a list (of a syntax family, or of elements not fixed by
// the table), or any cell.
bool walksinto(const Field &f) {
    std::string r = roleof(f);
    if (r != "child" && r != "bind") return false;
    if (f.kind == "cell" || f.kind == "list") return true;
    std::string k = f.kind.rfind("list:", 0) == 0 ? f.kind.substr(5) : f.kind;
    const Family *fam = familynamed(k);
    return fam != nullptr && fam->syntax;
}

std::string rolecode(const Field &f) {
    std::string r = roleof(f);
    std::string up;
    for (char ch : r) up += static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    return "FR_" + up;
}

std::string quote(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The name of the audit check of a field: its owner (the family for a
// common field) followed by the field's name.
std::string checkname(const Cons &c, const Field &f) { return (f.common ? c.family : c.name) + f.name; }


std::string join(const std::vector<std::string> &v) {
    std::string out;
    for (size_t i = 0; i < v.size(); i++) out += (i ? ", " : "") + v[i];
    return out;
}

// The first line of every generated file.
const char *const banner = "// Generated by cellgen from the cell catalogue; do not edit.\n";

// The function that gives the content of a value of a door- or weld-valued
// family; empty for any other family.
std::string contentfn(const Family &f) {
    if (f.valuekind == "door") return "door" + f.name + "val";
    if (f.valuekind == "weld") return "weld" + f.name + "val";
    return "";
}

// ---------------------------------------------------------------- what the emitters share
// Every number of the catalogue: the constructor it names (null for a heap
// kind, an enumeration value or a free number) and its name.
struct Numbering {
    std::vector<const Cons *> cons;
    std::vector<std::string> name;
};

Numbering numbering() {
    Numbering n;
    n.cons.assign(ncons + 1, nullptr);
    for (const Cons &c : conses) n.cons[c.no] = &c;
    n.name.resize(ncons + 1);
    for (auto &[no, name] : catalogue.heapkinds) n.name[no] = name;
    for (const Cons &c : conses) n.name[c.no] = c.name;
    for (auto &[no, e] : catalogue.enums) n.name[no] = e.first;
    return n;
}

// The heap audit's checks as the field descriptors name them: what each
// name checks (one name stands for one check), the checks named after a
// family, and how many list fields are checked and how many not.
struct AuditShape {
    std::map<std::string, std::string> what;
    std::map<std::string, AuditCheck> check;
    std::set<std::string> familynamed;
    unsigned checkedlists = 0, uncheckedlists = 0;
};

AuditShape auditshape() {
    AuditShape a;
    for (const Cons &c : conses)
        for (const Field &f : allfields(c)) {
            AuditCheck k = auditcheck(catalogue, f);
            if (k.form != AF_NONE) {
                std::string n = checkname(c, f);
                std::string what = std::string(auditformname(k.form)) + " " + std::to_string(k.lo) + " " +
                                   std::to_string(k.hi) + " " + std::to_string(f.offset) + (k.list ? " list" : "");
                auto old = a.what.find(n);
                if (old != a.what.end() && old->second != what) fail(f.line, "check name " + n + " stands for two checks");
                a.what[n] = what;
                a.check[n] = k;
                if (f.common) a.familynamed.insert(n);
            }
            if (f.count == 1 && islistkind(f)) (k.list ? a.checkedlists : a.uncheckedlists)++;
        }
    return a;
}

// The reader and the checked setter of one field, a common field of a
// family or a constructor's own: the reader checks (when checks are on) and
// the setter always checks that the cell, through a DOOR or WELD for such a
// family, bears a constructor in lo..hi.
struct Accessor {
    std::string through;   // the content function, or empty
    std::string reader, setter, type, index, offset, kindtest;
    const char *access;
    unsigned lo, hi;
};

std::vector<Accessor> accessors() {
    std::vector<Accessor> out;
    std::set<std::string> setters;
    auto add = [&](const std::string &owner, const Field &f, const Family &fam, unsigned lo, unsigned hi) {
        Accessor a;
        a.through = contentfn(fam);
        a.reader = ident(owner + "_" + f.name);
        a.setter = "set" + owner + f.name;
        if (!setters.insert(a.setter).second) fail(f.line, "setter name " + a.setter + " made twice");
        a.type = ctype(f);
        a.index = f.count > 1 ? ", unsigned i" : "";
        a.offset = f.count > 1 ? std::to_string(f.offset) + " + " + std::to_string(width(f)) + " * i" : std::to_string(f.offset);
        a.kindtest = lo == hi ? "kindof(c) != " + std::to_string(lo)
                              : "kindof(c) < " + std::to_string(lo) + " || kindof(c) > " + std::to_string(hi);
        a.access = access(f);
        a.lo = lo;
        a.hi = hi;
        out.push_back(a);
    };
    for (const Family &f : families)
        for (const Field &fl : f.common) add(f.name, fl, f, f.first, f.last);
    for (const Cons &c : conses)
        for (const Field &fl : c.fields) add(c.name, fl, *familynamed(c.family), c.no, c.no);
    return out;
}

// The maker of one constructor: its parameters (the @n fields in order),
// the value each other field gets as a C++ expression of them (zeros left
// to the zero-filled body), and the hand-written hooks it calls.
struct Maker {
    const Cons *cons;
    std::vector<std::string> params, args;
    std::vector<std::string> fromarray;   // the arguments as mkgeneric takes them from its array
    std::vector<std::pair<Field, std::string>> fills;
    std::string post;                     // the post hook, or empty
};
struct Hookuse {
    std::string ret, name, params;
};
struct Makers {
    std::vector<Maker> each;      // in catalogue order
    std::vector<Hookuse> hooks;   // each hook once, in the order first used
};

Makers makers() {
    Makers out;
    std::set<std::string> hookseen;
    for (const Cons &c : conses) {
        Maker m;
        m.cons = &c;
        std::vector<Field> all = allfields(c);
        for (const Field &f : all)
            if (f.fill[0] == '@') {
                m.params.push_back(ctype(f) + " " + ident(f.name));
                m.args.push_back(ident(f.name));
                m.fromarray.push_back("static_cast<" + cinttype(f) + ">(args[" + std::to_string(m.fromarray.size()) + "])");
            }
        for (const Field &f : all) {
            std::string value;
            if (f.fill[0] == '@') value = ident(f.name);
            else {
                std::string v = f.fill.substr(1);
                if (v == "nil" || v == "bottom" || v == "documents" || v == "n_0") value = v;
                else if (v.rfind("new:", 0) == 0) value = "mk" + v.substr(4) + "()";
                else if (v.rfind("hook:", 0) == 0) {
                    std::string name = "hook_" + v.substr(5);
                    value = name + "(" + join(m.args) + ")";
                    std::string key = name + "(" + join(m.params) + ")";
                    if (hookseen.insert(key).second) out.hooks.push_back({ctype(f), name, join(m.params)});
                } else {
                    bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
                    if (!digits) fail(f.line, c.name + "." + f.name + ": unknown default " + f.fill);
                    value = v;
                }
            }
            if (value == "0" && f.count == 1) continue;   // the body is zero-filled
            m.fills.push_back({f, value});
        }
        auto post = c.attrs.find("post");
        if (post != c.attrs.end()) {
            m.post = "post_" + post->second;
            std::string p = "celltype made" + std::string(m.params.empty() ? "" : ", ") + join(m.params);
            std::string key = m.post + "(" + p + ")";
            if (hookseen.insert(key).second) out.hooks.push_back({"void", m.post, p});
        }
        out.each.push_back(std::move(m));
    }
    return out;
}

// ---------------------------------------------------------------- layout.h
// Constructor and family constants, the counts, the descriptor types,
// cellbytes and bodybytes, the tables' declarations, the offsets of variant
// fields and the shape of the heap audit.
std::string layouth(const Numbering &num, const AuditShape &audit) {
    std::ostringstream lh;
    lh << banner
       << "// The layout of every cell kind: constants, counts, names, sizes, families\n"
          "// and field descriptors.  Depends on nothing, so that the store can be\n"
          "// built on it.\n#pragma once\n\n#include <cstdint>\n\nnamespace tarno {\n\n";
    lh << "namespace con {\nenum : uint16_t {\n";
    for (unsigned no = 1; no <= ncons; no++) lh << "    " << ident(num.name[no]) << " = " << no << ",\n";
    lh << "};\n}  // namespace con\n\nnamespace fam {\nenum : uint16_t {\n    SYM = 3,\n    WSYM = 4,\n";
    for (const Family &f : families) lh << "    " << ident(f.name) << " = " << f.no << ",\n";
    lh << "};\n}  // namespace fam\n\n";
    lh << "// The counts of the catalogue.\n"
          "constexpr unsigned NCONS = " << ncons << ";          // constructor numbers 1..NCONS\n"
          "constexpr unsigned NCONSTABLE = NCONS + 1;   // tables indexed by constructor number\n"
          "constexpr unsigned NFAMILIES = " << families.size() << ";\n"
          "constexpr unsigned NFAMILYSLOTS = " << nfamslots << ";    // tables indexed by family number\n\n";
    lh << R"(enum fielddkind : uint8_t { FD_CELL, FD_NAT, FD_INT, FD_ORD };
enum fieldholds : uint8_t { FH_NONE, FH_ANY, FH_LIST, FH_LISTOF, FH_FAMILY, FH_ENUM, FH_SYM, FH_WSYM };
// The role of a field in the syntax: a part walks go into, a binder whose
// declarations scope some sibling fields (scope: a bit per field index), a
// reference to something not owned, a value derived from the rest and reset
// by rebuilds, a yes/no value, or data carried as it stands.
enum fieldrole : uint8_t { FR_CHILD, FR_BIND, FR_LINK, FR_DERIVED, FR_FLAG, FR_DATA };
// The heap audit's check of a field; every form on a cell field accepts
// bottom.  AF_ENUM: a u16 in lo..hi; AF_CONS: the cell bears constructor lo;
// AF_RANGE: the constructor through one DOOR or WELD lies in lo..hi;
// AF_DOOR: a DOOR whose contents lie in lo..hi; AF_DOORCONS: a DOOR whose
// contents bear lo; AF_WELD: a WELD whose value bears lo.
enum auditform : uint8_t { AF_NONE, AF_ENUM, AF_CONS, AF_RANGE, AF_DOOR, AF_DOORCONS, AF_WELD };

// One field of a constructor's record, in offset order.
struct fielddesc {
    uint16_t offset;
    fielddkind kind;
    fieldholds holds;
    uint16_t family;     // the family of FH_LISTOF, FH_FAMILY, FH_ENUM, FH_SYM, FH_WSYM
    uint16_t count;      // array length (1 for a plain field)
    fieldrole role;
    auditform audit;
    uint16_t lo, hi;     // the audit check's bounds
    uint8_t arg;         // the maker argument it takes (from 1), 0 for a default
    uint32_t scope;      // FR_BIND: the fields it scopes, a bit per field index
    const char *name;
    const char *checkname;   // the audit check's name (null without a check)
};
struct consdesc {
    const char *name;
    uint16_t family;
    uint16_t nfields;
    uint32_t bytes;          // declared record size (cellbytes)
    uint16_t nrefs;          // cell-valued words of the record
    uint8_t nargs;           // maker arguments
    const fielddesc *fields;
    const uint16_t *refs;    // their offsets, in record order
    // The child table of the syntax walks: a bit per field index for the
    // fields a walk goes into (role child or bind, holding syntax or a list
    // of it), and a bit per field index for the maker's arguments.
    uint32_t walk;
    uint32_t args;
};
// The written order of a constructor: its items in the order in which the
// text writes them, the one schedule that both the site numbering and the
// search by site follow.  An item names a field: a nat field is a site given
// there, a reference field a part numbered in its turn (each element of a
// list in order); with pair 0 or 1, each element of the list field is a pair
// whose left or right part is the one numbered.  A count of -1: the walks
// refuse the constructor.
struct writtenitem {
    uint8_t field;           // index into the constructor's fields
    int8_t pair;             // -1, or the part of each element pair
};
struct writtendesc {
    int8_t count;
    const writtenitem *items;
};
struct familydesc {
    const char *name;
    uint16_t first, last;
    char valuekind;          // 'p' plain, 'd' door, 'w' weld, 'e' enumeration
    bool syntax;
};
)";
    // The sizes stand in the header, so that the makers' allocation folds
    // to constants.
    lh << "// The declared record size of each constructor (entries 0 to 5: 8), and\n"
          "// the body it occupies: rounded up to 4 bytes, at least 4; 0 for SYM and\n"
          "// WSYM, whose header holds the length.\n"
          "inline constexpr uint32_t cellbytes[NCONSTABLE] = {8, 8, 8, 8, 8, 8";
    for (unsigned no = 6; no <= ncons; no++) lh << ", " << (num.cons[no] ? num.cons[no]->bytes : 0);
    lh << "};\ninline constexpr uint32_t bodybytes[NCONSTABLE] = {8, 8, 8, 8, 0, 0";
    for (unsigned no = 6; no <= ncons; no++) {
        unsigned b = num.cons[no] ? num.cons[no]->bytes : 0;
        b = (b + 3) / 4 * 4;
        lh << ", " << (b < 4 ? 4 : b);
    }
    lh << "};\n";
    lh << "extern const consdesc constable[NCONSTABLE];\n"
          "extern const familydesc familytable[NFAMILYSLOTS];\n"
          "extern const writtendesc writtenorder[NCONSTABLE];\n"
          "// The family of constructor k (enumeration values count to the next cell\n"
          "// family; heap kinds other than SYM and WSYM to family 5).\n"
          "extern const uint8_t familyof[NCONSTABLE];\n"
          "// Menu labels of commands and printed words of tactics (null where none).\n"
          "extern const char *const conslabel[NCONSTABLE];\nextern const char *const consprint[NCONSTABLE];\n\n";

    // Variant fields: a field name that several constructors of a family
    // carry in their own part, each at its own offset.
    lh << "// Offsets of the variant fields of a family by constructor (-1 where a\n"
          "// constructor has no such field).\n";
    for (const Family &f : families) {
        if (f.valuekind == "enum") continue;
        std::map<std::string, std::vector<int>> at;
        std::map<std::string, unsigned> carriers;
        for (const Cons &c : conses)
            if (c.family == f.name)
                for (const Field &fl : c.fields) carriers[fl.name]++;
        for (const Cons &c : conses) {
            if (c.family != f.name) continue;
            for (const Field &fl : c.fields) {
                if (carriers[fl.name] < 2) continue;
                std::vector<int> &v = at[fl.name];
                if (v.empty()) v.assign(f.last - f.first + 1, -1);
                v[c.no - f.first] = static_cast<int>(fl.offset);
            }
        }
        for (auto &[name, v] : at) {
            lh << "inline int " << f.name << "_at_" << name << "(unsigned k) {\n    static constexpr int16_t at[] = {";
            for (size_t i = 0; i < v.size(); i++) lh << (i ? ", " : "") << v[i];
            lh << "};\n    return k >= " << f.first << " && k <= " << f.last << " ? at[k - " << f.first << "] : -1;\n}\n";
        }
    }

    // The audit's shape, for the test that knows what it must be.
    std::map<std::string, unsigned> count;
    size_t longest = 0;
    for (auto &[name, what] : audit.what) {
        longest = std::max(longest, name.size());
        const AuditCheck &k = audit.check.at(name);
        if (k.list) count["list"]++;
        else count[auditformname(k.form)]++;
    }
    unsigned kindtests = 0, nfunctions = 0;
    for (const Family &f : families) {
        if (f.valuekind == "door" || f.valuekind == "weld") {
            kindtests++;
            longest = std::max(longest, f.name.size() + 8);
        }
        if (f.valuekind != "enum") nfunctions++;
    }
    lh << "\n// The shape of the heap audit the catalogue gives.\nnamespace auditcounts {\n"
       << "constexpr unsigned names = " << audit.what.size() + kindtests << ";\n"
       << "constexpr unsigned ranges = " << count["AF_RANGE"] << ";\n"
       << "constexpr unsigned lists = " << count["list"] << ";\n"
       << "constexpr unsigned constructors = " << count["AF_CONS"] << ";\n"
       << "constexpr unsigned doorranges = " << count["AF_DOOR"] << ";\n"
       << "constexpr unsigned doorconstructors = " << count["AF_DOORCONS"] << ";\n"
       << "constexpr unsigned welds = " << count["AF_WELD"] << ";\n"
       << "constexpr unsigned enums = " << count["AF_ENUM"] << ";\n"
       << "constexpr unsigned kindtests = " << kindtests << ";\n"
       << "constexpr unsigned familynamed = " << audit.familynamed.size() << ";\n"
       << "constexpr unsigned checkedlists = " << audit.checkedlists << ";\n"
       << "constexpr unsigned uncheckedlists = " << audit.uncheckedlists << ";\n"
       << "constexpr unsigned functions = " << nfunctions << ";\n"
       << "constexpr unsigned longestname = " << longest << ";\n}  // namespace auditcounts\n";
    // The failure text, the name and " failed in auditheap", fits 64 bytes.
    if (longest + 20 >= 64) fail(0, "an audit check name is too long for its failure text");
    lh << "\n}  // namespace tarno\n";
    return lh.str();
}

// ---------------------------------------------------------------- layout.cpp
// The written order of constructor c as (field index, pair) items: as its
// written record gives it, else the site field first and then the fields
// walks go into, in record order.  refused: the record is "-".
std::vector<std::pair<int, int>> writtenitems(const Cons &c, const std::vector<Field> &all, bool &refused) {
    auto indexof = [&](const std::string &name) {
        for (size_t i = 0; i < all.size(); i++)
            if (all[i].name == name) return static_cast<int>(i);
        return -1;
    };
    std::vector<std::pair<int, int>> items;
    auto it = catalogue.written.find(c.name);
    refused = it != catalogue.written.end() && it->second.first == "-";
    if (it == catalogue.written.end()) {
        int site = indexof("site");
        if (site >= 0 && all[site].kind == "nat") items.push_back({site, -1});
        for (size_t i = 0; i < all.size(); i++)
            if (walksinto(all[i])) items.push_back({static_cast<int>(i), -1});
    } else if (!refused) {
        const std::string &text = it->second.first;
        for (size_t at = 0; at < text.size();) {
            size_t comma = text.find(',', at);
            if (comma == std::string::npos) comma = text.size();
            std::string item = text.substr(at, comma - at);
            at = comma + 1;
            int pair = -1;
            size_t dot = item.find('.');
            if (dot != std::string::npos) {
                std::string part = item.substr(dot + 1);
                pair = part == "left" ? 0 : part == "right" ? 1 : -2;
                item = item.substr(0, dot);
            }
            int i = indexof(item);
            if (i < 0) {
                fail(it->second.second, c.name + ": the written order names no field " + item);
                continue;
            }
            if (pair == -2 || (pair >= 0 && !islistkind(all[i])))
                fail(it->second.second, c.name + "." + item + ": only a list field takes .left or .right");
            if (isscalar(all[i]) && all[i].kind != "nat")
                fail(it->second.second, c.name + "." + item + ": a site of the written order is a nat field");
            items.push_back({i, pair});
        }
    }
    if (items.size() > 127) fail(c.line, c.name + ": a written order of more than 127 items");
    return items;
}

// The tables layout.h declares: field descriptors and reference offsets per
// constructor, constable, familytable, familyof, the written orders and the
// labels and printed words.
std::string layoutcpp(const Numbering &num) {
    std::ostringstream lc;
    lc << banner << "#include \"layout.h\"\n\nnamespace tarno {\n\n";
    for (const Cons &c : conses) {
        std::vector<Field> all = allfields(c);
        if (all.empty()) continue;
        lc << "static const fielddesc fields_" << c.name << "[] = {\n";
        std::vector<unsigned> refs;
        for (size_t i = 0; i < all.size(); i++) {
            const Field &f = all[i];
            AuditCheck k = auditcheck(catalogue, f);
            unsigned scope = 0;
            for (const std::string &sname : bindscope(f))
                for (size_t j = 0; j < all.size(); j++)
                    if (all[j].name == sname) scope |= 1u << j;
            unsigned arg = f.fill[0] == '@' ? reader.number(f.fill.substr(1), f.line) : 0;
            std::string cname = k.form != AF_NONE ? quote(checkname(c, f)) : "nullptr";
            lc << "    {" << f.offset << ", " << kindcode(f) << ", " << holds(f) << ", " << f.count << ", " << rolecode(f)
               << ", " << auditformname(k.form) << ", " << k.lo << ", " << k.hi << ", " << arg << ", " << scope << "u, "
               << quote(f.name) << ", " << cname << "},\n";
            if (!isscalar(f))
                for (unsigned j = 0; j < f.count; j++) refs.push_back(f.offset + 4 * j);
        }
        lc << "};\n";
        if (!refs.empty()) {
            lc << "static const uint16_t refs_" << c.name << "[] = {";
            for (size_t i = 0; i < refs.size(); i++) lc << (i ? ", " : "") << refs[i];
            lc << "};\n";
        }
    }
    lc << "\nconst consdesc constable[NCONSTABLE] = {\n    {\"\", 0, 0, 8, 0, 0, nullptr, nullptr, 0u, 0u},\n";
    for (unsigned no = 1; no <= ncons; no++) {
        const Cons *c = num.cons[no];
        if (c == nullptr) {
            unsigned famno = no == 4 ? 3 : no == 5 ? 4 : 0;
            lc << "    {" << quote(num.name[no]) << ", " << famno << ", 0, " << (no <= 5 ? 8 : 0)
               << ", 0, 0, nullptr, nullptr, 0u, 0u},\n";
            continue;
        }
        std::vector<Field> all = allfields(*c);
        unsigned nrefs = 0, nargs = 0;
        uint32_t walk = 0, argmask = 0;
        if (all.size() > 32) fail(c->line, c->name + ": more than 32 fields do not fit the child table");
        for (size_t i = 0; i < all.size(); i++) {
            const Field &f = all[i];
            if (!isscalar(f)) nrefs += f.count;
            if (f.fill[0] == '@') {
                nargs++;
                argmask |= 1u << i;
            }
            if (walksinto(f)) walk |= 1u << i;
        }
        lc << "    {" << quote(c->name) << ", fam::" << ident(c->family) << ", " << all.size() << ", " << c->bytes << ", "
           << nrefs << ", " << nargs << ", " << (all.empty() ? "nullptr" : "fields_" + c->name) << ", "
           << (nrefs == 0 ? "nullptr" : "refs_" + c->name) << ", " << walk << "u, " << argmask << "u},\n";
    }
    lc << "};\n\nconst familydesc familytable[NFAMILYSLOTS] = {\n    {\"\", 0, 0, 0, false}, {\"\", 0, 0, 0, false}, "
          "{\"\", 0, 0, 0, false}, {\"SYM\", 4, 4, 'p', false}, {\"WSYM\", 5, 5, 'p', false},\n";
    for (const Family &f : families)
        lc << "    {" << quote(f.name) << ", " << f.first << ", " << f.last << ", '" << f.valuekind[0] << "', "
           << (f.syntax ? "true" : "false") << "},\n";
    lc << "};\n\nconst uint8_t familyof[NCONSTABLE] = {0";
    for (unsigned no = 1; no <= ncons; no++) {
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
        lc << ", " << fam;
    }
    lc << "};\n";
    // The items of each written order stand before the table that points
    // to them.
    std::ostringstream wt;
    wt << "\nconst writtendesc writtenorder[NCONSTABLE] = {\n    {0, nullptr}";
    for (unsigned no = 1; no <= ncons; no++) {
        const Cons *c = num.cons[no];
        if (c == nullptr) {
            wt << ",\n    {0, nullptr}";
            continue;
        }
        bool refused = false;
        std::vector<std::pair<int, int>> items = writtenitems(*c, allfields(*c), refused);
        if (!items.empty()) {
            lc << "static const writtenitem written_" << c->name << "[] = {";
            for (size_t i = 0; i < items.size(); i++)
                lc << (i ? ", " : "") << "{" << items[i].first << ", " << items[i].second << "}";
            lc << "};\n";
        }
        wt << ",\n    {" << (refused ? -1 : static_cast<int>(items.size())) << ", "
           << (items.empty() ? "nullptr" : "written_" + c->name) << "}";
    }
    lc << wt.str() << "};\n";
    for (const char *attr : {"label", "print"}) {
        lc << "\nconst char *const cons" << attr << "[NCONSTABLE] = {nullptr";
        for (unsigned no = 1; no <= ncons; no++) {
            const Cons *c = num.cons[no];
            auto it = c ? c->attrs.find(attr) : std::map<std::string, std::string>::const_iterator();
            if (c && it != c->attrs.end()) lc << ", " << quote(it->second);
            else lc << ", nullptr";
        }
        lc << "};\n";
    }
    lc << "\n}  // namespace tarno\n";
    return lc.str();
}

// ---------------------------------------------------------------- nodes.def
// The node list: a FAMILY line per family, then a CONS line per constructor
// of it, each followed by a FIELD line per field in body order.
std::string nodesdef() {
    std::ostringstream nd;
    nd << banner
       << "// The node list: define any of\n"
          "//   FAMILY(number, name, valuekind, first, last)\n"
          "//   CONS(number, name, family)\n"
          "//   FIELD(constructor, offset, name, role, family)\n"
          "// before including this file; each is undefined at its end.  A FIELD's\n"
          "// role is child, bind, link, derived, flag or data; its family is the\n"
          "// family of its value (list, SYM, WSYM, any, nat or int where none).\n"
          "#ifndef FAMILY\n#define FAMILY(number, name, valuekind, first, last)\n#endif\n"
          "#ifndef CONS\n#define CONS(number, name, family)\n#endif\n"
          "#ifndef FIELD\n#define FIELD(constructor, offset, name, role, family)\n#endif\n";
    for (const Family &f : families) {
        nd << "FAMILY(" << f.no << ", " << ident(f.name) << ", " << f.valuekind << ", " << f.first << ", " << f.last << ")\n";
        for (const Cons &c : conses) {
            if (c.family != f.name) continue;
            nd << "CONS(" << c.no << ", " << ident(c.name) << ", " << ident(c.family) << ")\n";
            for (const Field &fl : allfields(c))
                nd << "FIELD(" << ident(c.name) << ", " << fl.offset << ", " << ident(fl.name) << ", " << roleof(fl) << ", "
                   << ident(valuetoken(fl)) << ")\n";
        }
    }
    nd << "#undef FAMILY\n#undef CONS\n#undef FIELD\n";
    return nd.str();
}

// ---------------------------------------------------------------- cells.h
// The typed door readers, the field readers (inline) with the setters' and
// makers' declarations, mkgeneric's, and the hand-written hooks'.
std::string cellsh(const std::vector<Accessor> &acc, const Makers &mk) {
    std::ostringstream h;
    h << banner
      << "// The cell kinds: typed door readers, field readers (each checks the kind\n"
         "// of its cell when checks are on), checked setters and makers.\n"
         "#pragma once\n\n#include \"heap.h\"\n#include \"invariant.h\"\n#include \"caselists.h\"\n\nnamespace tarno {\n\n"
         "// Roots that makers use as defaults.\nextern celltype nil;\nextern celltype n_0;\nextern celltype documents;\n\n";
    h << "// The content of a value of a door- or weld-valued family.  A door that\n"
         "// cannot be opened ends the run, so no caller receives 0 as a cell.\n";
    for (const Family &f : families) {
        if (f.valuekind == "door") h << "inline celltype " << contentfn(f) << "(doortype d) { return doorval(d); }\n";
        if (f.valuekind == "weld") h << "inline celltype " << contentfn(f) << "(doortype w) { return doorvalfield(w); }\n";
    }
    h << "\n// ---------------------------------------------------------------- readers and setters\n";
    for (const Accessor &a : acc) {
        h << "inline " << a.type << " " << a.reader << "(celltype x" << a.index << ") {\n    celltype c = "
          << (a.through.empty() ? "x" : a.through + "(x)") << ";\n    TARNO_CHECKKIND(" << a.kindtest << ", x, \"" << a.reader
          << "\");\n    return " << a.access << "(c, " << a.offset << ");\n}\n";
        h << "void " << a.setter << "(celltype x" << a.index << ", " << a.type << " v);\n";
    }
    h << "\n// ---------------------------------------------------------------- makers\n";
    for (const Maker &m : mk.each) h << "celltype mk" << m.cons->name << "(" << join(m.params) << ");\n";
    h << "\n// The maker of constructor k with its arguments in field order (ords and\n"
         "// numbers as words); defaults, hooks and doors as its own maker applies them.\n"
         "celltype mkgeneric(unsigned k, const uint32_t *args);\n";
    h << "\n// ---------------------------------------------------------------- hooks written by hand\n";
    for (const Hookuse &u : mk.hooks) h << u.ret << " " << u.name << "(" << u.params << ");\n";
    h << "\n}  // namespace tarno\n";
    return h.str();
}

// ---------------------------------------------------------------- caselists.h
// The case lists of the cell families: per family an enumeration of exactly
// its constructors, its range, and caseof, the checked conversion of a cell
// to it, so that a switch over a family whole is checked complete.
std::string caselistsh() {
    std::ostringstream k;
    k << banner
      << "// The case lists of the cell families.  consof::<family> enumerates exactly\n"
         "// the family's constructors, with their con:: numbers; a switch over\n"
         "// caseof<consof::<family>>(x, caller) with no default is checked complete\n"
         "// by -Wswitch, so a constructor added to the family is a compile error in\n"
         "// every such switch until it has its case.\n"
         "#pragma once\n\n#include <cstdint>\n\n#include \"heap.h\"\n\nnamespace tarno {\n\nnamespace consof {\n";
    for (const Family &f : families) {
        if (f.valuekind == "enum") continue;
        k << "enum class " << ident(f.name) << " : uint16_t {\n";
        for (const Cons &c : conses)
            if (c.family == f.name) k << "    " << ident(c.name) << " = " << c.no << ",\n";
        k << "};\n";
    }
    k << "}  // namespace consof\n\n"
         "// The constructor range of a case list's family, and the heap kind through\n"
         "// which its values are reached (DOORK, WELDK, or 0 for a plain family).\n"
         "template <typename K>\nstruct kindrange;\n";
    for (const Family &f : families) {
        if (f.valuekind == "enum") continue;
        const char *via = f.valuekind == "door" ? "DOORK" : f.valuekind == "weld" ? "WELDK" : "0";
        k << "template <>\nstruct kindrange<consof::" << ident(f.name) << "> {\n"
          << "    static constexpr unsigned first = " << f.first << ", last = " << f.last << ", via = " << via << ";\n};\n";
    }
    k << "\n// The constructor of x as a value of the case list K.  x is a cell of K's\n"
         "// family, or for a door- or weld-valued family its DOOR or WELD.  Any\n"
         "// other cell, bottom among them, ends the run through badcons with caller:\n"
         "// the report a switch's default gave, made before the switch.\n"
         "template <typename K>\n"
         "inline K caseof(celltype x, const char *caller) {\n"
         "    constexpr unsigned via = kindrange<K>::via;\n"
         "    unsigned k = kindof(x);\n"
         "    if (via != 0 && k == via) k = kindof(via == DOORK ? doorval(x) : doorvalfield(x));\n"
         "    if (k < kindrange<K>::first || k > kindrange<K>::last) badcons(x, caller);\n"
         "    return static_cast<K>(k);\n"
         "}\n\n}  // namespace tarno\n";
    return k.str();
}

// ---------------------------------------------------------------- cells.cpp
// The checked setters, the makers and mkgeneric.
std::string cellscpp(const std::vector<Accessor> &acc, const Makers &mk) {
    std::ostringstream s;
    s << banner << "#include \"cells.h\"\n\n"
         "namespace tarno {\n\n"
         "// The cell a write goes to: through a DOOR or WELD to its content.\n"
         "static inline celltype contentof(celltype x) {\n"
         "    unsigned k = cellcons(x);\n"
         "    if (k == DOORK) return doorval(x);\n"
         "    if (k == WELDK) return doorvalfield(x);\n"
         "    return x;\n}\n\n";
    for (const Accessor &a : acc)
        s << "void " << a.setter << "(celltype x" << a.index << ", " << a.type << " v) {\n    celltype c = contentof(x);\n"
          << "    if (cellcons(c) < " << a.lo << " || cellcons(c) > " << a.hi << ") badcons(x, \"" << a.setter << "\");\n"
          << "    " << a.access << "(c, " << a.offset << ") = v;\n}\n";
    std::ostringstream generic;
    for (const Maker &m : mk.each) {
        const Cons &c = *m.cons;
        s << "celltype mk" << c.name << "(" << join(m.params) << ") {\n    celltype x = mkcell(con::" << ident(c.name) << ");\n";
        for (auto &[f, value] : m.fills) {
            if (f.count > 1)
                s << "    for (unsigned i = 0; i < " << f.count << "; i++) " << access(f) << "(x, " << f.offset << " + "
                  << width(f) << " * i) = " << value << ";\n";
            else
                s << "    " << access(f) << "(x, " << f.offset << ") = " << value << ";\n";
        }
        const Family &fam = *familynamed(c.family);
        if (fam.valuekind == "door") s << "    x = mkdoor(x);\n";
        if (fam.valuekind == "weld") s << "    x = mkweld(x);\n";
        if (!m.post.empty()) s << "    " << m.post << "(x" << (m.args.empty() ? "" : ", ") << join(m.args) << ");\n";
        s << "    return x;\n}\n";
        generic << "    case con::" << ident(c.name) << ": return mk" << c.name << "(" << join(m.fromarray) << ");\n";
    }
    s << "\ncelltype mkgeneric(unsigned k, const uint32_t *args) {\n    switch (k) {\n" << generic.str()
      << "    default: badord(k, \"mkgeneric\");\n    }\n}\n";
    s << "\n}  // namespace tarno\n";
    return s.str();
}

// ---------------------------------------------------------------- audit.cpp
// The heap audit's function per cell family (a plain range, a DOOR, a WELD
// or the list check) and the table of them by family number.
std::string auditcpp() {
    std::ostringstream au;
    au << banner << "#include \"audit.h\"\n\nnamespace tarno {\n\n";
    std::vector<std::string> fns(nfamslots, "nullptr");
    for (const Family &f : families) {
        if (f.valuekind == "enum") continue;
        std::string fn = "audit" + f.name;
        std::string range = std::to_string(f.first) + ", " + std::to_string(f.last);
        std::string body;
        if (f.name == "list") body = "auditlistcell(x, " + range + ", " + quote(fn) + ")";
        else if (f.valuekind == "door") body = "auditdoor(x, " + quote("isdoor(" + f.name + ")") + ", " + range + ", " + quote(fn) + ")";
        else if (f.valuekind == "weld") body = "auditweld(x, " + quote("isweld(" + f.name + ")") + ", " + range + ", " + quote(fn) + ")";
        else body = "auditplain(x, " + range + ", " + quote(fn) + ")";
        au << "void " << fn << "(celltype x) { " << body << "; }\n";
        fns[f.no] = fn;
    }
    au << "\nconst auditfn auditfamily[NFAMILYSLOTS] = {\n";
    for (const std::string &fn : fns) au << "    " << fn << ",\n";
    au << "};\n\n}  // namespace tarno\n";
    return au.str();
}

// ---------------------------------------------------------------- auditmakers.cpp
// auditmakeall: every maker called once, in constructor order, with zeros
// for numbers, the first value for ords and the caller's cells for the rest.
std::string auditmakerscpp() {
    std::ostringstream am;
    am << banner
       << "#include \"cells.h\"\n\nnamespace tarno {\n\n"
          "// Calls every maker once in constructor order, taking each cell argument\n"
          "// from arg (given what the field holds and its family) and handing each\n"
          "// new value to made.\n"
          "void auditmakeall(celltype (*arg)(fieldholds holds, unsigned family), void (*made)(celltype));\n\n"
          "void auditmakeall(celltype (*arg)(fieldholds holds, unsigned family), void (*made)(celltype)) {\n";
    for (const Cons &c : conses) {
        std::vector<std::string> a;
        for (const Field &f : allfields(c)) {
            if (f.fill[0] != '@') continue;
            if (f.kind == "nat" || f.kind == "int") a.push_back("0");
            else if (isord(f)) a.push_back(std::to_string(familynamed(f.kind.substr(4))->first));
            else a.push_back("arg(" + holds(f) + ")");
        }
        am << "    made(mk" << c.name << "(" << join(a) << "));\n";
    }
    am << "}\n\n}  // namespace tarno\n";
    return am.str();
}

// ---------------------------------------------------------------- scan.h
// The collector's scan of a body: constructors of one body size and one set
// of cell-valued words share a case; a run of more than four consecutive
// such words is a loop.
std::string scanh(const Numbering &num) {
    std::map<std::pair<unsigned, std::vector<unsigned>>, std::vector<unsigned>> shapes;
    for (unsigned no = 6; no <= ncons; no++) {
        const Cons *c = num.cons[no];
        unsigned b = c ? (c->bytes + 3) / 4 * 4 : 0;
        std::vector<unsigned> words;
        if (c)
            for (const Field &f : allfields(*c))
                if (!isscalar(f))
                    for (unsigned j = 0; j < f.count; j++) words.push_back(f.offset / 4 + j);
        shapes[{b < 4 ? 4 : b, words}].push_back(no);
    }
    size_t maxrefs = 1;   // a DOOR's or WELD's value
    for (auto &[shape, nos] : shapes) maxrefs = std::max(maxrefs, shape.second.size());
    std::ostringstream sc;
    sc << banner
       << "// The collector's scan of a cell: one case per shape of body, with the\n"
          "// body's size and the offsets of its cell-valued words as constants.\n"
          "#pragma once\n\n#include <cstdint>\n\n#include \"layout.h\"\n\nnamespace tarno {\n\n"
          "// The most cell-valued words of any one cell.\n"
          "constexpr unsigned MAXSCANREFS = " << maxrefs << ";\n\n"
          "// Every constructor's shape of body, numbered from 1: the cases of\n"
          "// scanbody's switch, dense whatever the numbering of constructors.\n"
          "inline constexpr uint8_t scanshape[NCONSTABLE] = {0, 0, 0, 0, 0, 0";
    if (shapes.size() > 255) fail(0, "more shapes of body than the scan's table can number");
    std::vector<unsigned> shapeof(ncons + 1, 0);
    unsigned n = 0;
    for (auto &[shape, nos] : shapes) {
        n++;
        for (unsigned no : nos) shapeof[no] = n;
    }
    for (unsigned no = 6; no <= ncons; no++) sc << ", " << shapeof[no];
    sc << "};\n\n"
          "// Hands visit every cell-valued word of the body b of a cell whose\n"
          "// header's kind is k, in field order, and returns the body's size; a\n"
          "// kind that is no constructor (a heap kind, or a number of the\n"
          "// catalogue that names none) is other's, which returns the size\n"
          "// itself.  k is at most NCONS: the heap scanned is trusted.\n"
          "template <typename Visit, typename Other>\n"
          "[[gnu::always_inline]] inline uint32_t scanbody(unsigned k, uint32_t *b, Visit &&visit, Other &&other) {\n"
          "    switch (scanshape[k]) {\n";
    n = 0;
    for (auto &[shape, nos] : shapes) {
        sc << "    case " << ++n << ":   // " << nos.size() << (nos.size() == 1 ? " constructor" : " constructors") << "\n";
        const std::vector<unsigned> &w = shape.second;
        for (size_t i = 0; i < w.size();) {
            size_t j = i + 1;
            while (j < w.size() && w[j] == w[j - 1] + 1) j++;
            if (j - i > 4)
                sc << "        for (unsigned i = " << w[i] << "; i < " << w[j - 1] + 1 << "; i++) visit(b[i]);\n";
            else
                for (size_t m = i; m < j; m++) sc << "        visit(b[" << w[m] << "]);\n";
            i = j;
        }
        sc << "        return " << shape.first << ";\n";
    }
    sc << "    case 0: return other(k);\n    default: __builtin_unreachable();\n    }\n}\n\n}  // namespace tarno\n";
    return sc.str();
}

// Every generated file, written to outdir only when the catalogue has no
// slip and then only where its text changed.
int run(const std::string &outdir) {
    const Numbering num = numbering();
    const AuditShape audit = auditshape();
    const std::vector<Accessor> acc = accessors();
    const Makers mk = makers();
    const std::pair<const char *, std::string> outputs[] = {
        {"scan.h", scanh(num)},
        {"layout.h", layouth(num, audit)},
        {"layout.cpp", layoutcpp(num)},
        {"nodes.def", nodesdef()},
        {"cells.h", cellsh(acc, mk)},
        {"caselists.h", caselistsh()},
        {"cells.cpp", cellscpp(acc, mk)},
        {"audit.cpp", auditcpp()},
        {"auditmakers.cpp", auditmakerscpp()},
    };
    if (errors) return 1;
    for (auto &[name, text] : outputs)
        if (!writeifchanged(outdir + "/" + name, text)) fail(0, std::string("cannot write ") + outdir + "/" + name);
    return errors ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cellgen cells.def outdir\n");
        return 2;
    }
    sourcename = argv[1];
    reader.read("cellgen", argv[1]);
    if (errors == 0) checkall();
    if (errors == 0) run(argv[2]);
    if (errors) {
        fprintf(stderr, "cellgen: %d errors in the catalogue\n", errors);
        return 1;
    }
    return 0;
}
