// auditgen: derives the heap audit's rules from the cell catalogue.
//
//   auditgen cells.def audit.def outdir
//
// Each field of each constructor gets the check that its declared kind
// gives, with the few exceptions that audit.def names (the list fields that
// are checked, the family-typed fields that are not).  The rules go to
// outdir/audit.cpp with the family functions that apply them; outdir/
// auditmakers.cpp calls every maker once, for the audit's tests.  The
// generator counts what it made and stops the build when a count is not
// the one the audit is known to have: a slip in either table shows here.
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

int errors = 0;

void fail(const std::string &what) {
    fprintf(stderr, "auditgen: %s\n", what.c_str());
    errors++;
}

// The audit reads only the families, their common parts and the
// constructors' fields; its messages carry no line.
Catalogue catalogue;
std::vector<Family> &families = catalogue.families;
std::vector<Cons> &conses = catalogue.conses;

void readcatalogue(const std::string &path) {
    Reader(catalogue, [](int, const std::string &what) { fail(what); }, false).read("auditgen", path);
}

// owner ("cons" or family name) -> field names
std::map<std::string, std::set<std::string>> checkedlists, skipped, shared;

void readnotes(const std::string &path) {
    eachline("auditgen", path, [&](int line, const std::string &t) {
        std::vector<std::string> w = words(t);
        if (w.size() < 3 || (w[0] != "list" && w[0] != "skip" && w[0] != "shared")) {
            fail(path + ":" + std::to_string(line) + ": not a note line: " + t);
            return;
        }
        auto &table = w[0] == "list" ? checkedlists : w[0] == "skip" ? skipped : shared;
        for (size_t i = 2; i < w.size(); i++)
            if (!table[w[1]].insert(w[i]).second) fail("field noted twice: " + w[1] + " " + w[i]);
    });
}

const Family *family(const std::string &name) { return catalogue.family(name); }

// The check forms, as the audit's code names them.
enum Form { NONE, ENUMRANGE, CONSTRUCTOR, FAMILYRANGE, DOORRANGE, DOORCONS, WELDCONS };
const char *formname[] = {"", "AF_ENUM", "AF_CONS", "AF_RANGE", "AF_DOOR", "AF_DOORCONS", "AF_WELD"};

struct Check {
    Form form = NONE;
    unsigned lo = 0, hi = 0;
    bool list = false;
};

// The check that a field gets; noted says whether audit.def named it.
Check rule(const Family &owner, const Cons &c, const Field &f, bool &noted) {
    Check k;
    const std::string &who = f.common ? owner.name : c.name;
    noted = false;
    auto innotes = [&](std::map<std::string, std::set<std::string>> &table) {
        auto it = table.find(who);
        return it != table.end() && it->second.count(f.name) != 0;
    };
    if (innotes(skipped)) {
        noted = true;
        return k;
    }
    const std::string &kind = f.kind;
    if (f.count != 1 || kind == "nat" || kind == "int" || kind == "cell") return k;
    if (kind.rfind("ord:", 0) == 0) {
        const Family *e = family(kind.substr(4));
        k.form = ENUMRANGE;
        k.lo = e->first;
        k.hi = e->last;
        return k;
    }
    if (kind == "sym" || kind == "wsym") {
        k.form = CONSTRUCTOR;
        k.lo = k.hi = kind == "sym" ? 4 : 5;
        return k;
    }
    if (kind == "list" || kind.rfind("list:", 0) == 0) {
        if (!innotes(checkedlists)) return k;
        noted = true;
        const Family *l = family("list");
        k.form = FAMILYRANGE;
        k.lo = l->first;
        k.hi = l->last;
        k.list = true;
        return k;
    }
    const Family *fam = family(kind);
    if (fam == nullptr) {
        fail(c.name + "." + f.name + ": unknown kind " + kind);
        return k;
    }
    k.lo = fam->first;
    k.hi = fam->last;
    if (fam->valuekind == "door") k.form = fam->first == fam->last ? DOORCONS : DOORRANGE;
    else if (fam->valuekind == "weld") k.form = WELDCONS;
    else if (fam->valuekind == "plain") k.form = fam->first == fam->last ? CONSTRUCTOR : FAMILYRANGE;
    else fail(c.name + "." + f.name + ": a field of an enumeration family without ord");
    return k;
}

std::string quote(const std::string &s) { return "\"" + s + "\""; }

void write(const std::string &path, const std::string &text) {
    if (!writeifchanged(path, text)) fail("cannot write " + path);
}

// The parameters of a maker: the fields its arguments fill, in order.
std::string makerargs(const Cons &c) {
    std::vector<Field> all = catalogue.allfields(c);
    std::string out;
    for (const Field &f : all) {
        if (f.fill.empty() || f.fill[0] != '@') continue;
        std::string a;
        const std::string &kind = f.kind;
        if (kind == "nat" || kind == "int") a = "0";
        else if (kind.rfind("ord:", 0) == 0) a = std::to_string(family(kind.substr(4))->first);
        else if (kind == "sym") a = "arg(FH_SYM, fam::SYM)";
        else if (kind == "wsym") a = "arg(FH_WSYM, fam::WSYM)";
        else if (kind == "cell") a = "arg(FH_ANY, 0)";
        else if (kind == "list") a = "arg(FH_LIST, 0)";
        else if (kind.rfind("list:", 0) == 0) a = "arg(FH_LISTOF, " + std::to_string(family(kind.substr(5))->no) + ")";
        else a = "arg(FH_FAMILY, " + std::to_string(family(kind)->no) + ")";
        out += (out.empty() ? "" : ", ") + a;
    }
    return out;
}

int run(const std::string &outdir) {
    std::ostringstream s, m;
    s << "// Generated by auditgen from the cell catalogue and audit.def; do not edit.\n"
         "#include \"audit.h\"\n\nnamespace tarno {\n\n";

    // name -> the check it stands for; one name serves every constructor
    // that shares the field.
    std::map<std::string, std::string> names;
    std::map<std::string, bool> namelist;
    std::map<std::string, Form> nameform;
    std::set<std::string> familynamed;
    std::map<std::string, std::set<std::string>> usednotes;
    unsigned uncheckedlists = 0, checkedlistfields = 0;
    std::vector<std::string> rules(615, "{0, nullptr}");

    for (const Cons &c : conses) {
        const Family *fam = family(c.family);
        if (fam == nullptr) {
            fail("unknown family " + c.family);
            continue;
        }
        std::vector<Field> all = catalogue.allfields(c);
        std::vector<std::string> lines;
        for (const Field &f : all) {
            bool noted = false;
            Check k = rule(*fam, c, f, noted);
            if (noted) usednotes[f.common ? fam->name : c.name].insert(f.name);
            // A field that every constructor of the family declares alike
            // is named after the family.
            bool byfamily = f.common;
            if (!f.common && shared.count(fam->name) && shared[fam->name].count(f.name)) {
                byfamily = true;
                usednotes[fam->name].insert(f.name);
            }
            bool islist = f.count == 1 && (f.kind == "list" || f.kind.rfind("list:", 0) == 0);
            if (islist && !k.list) uncheckedlists++;
            if (k.list) checkedlistfields++;
            if (k.form == NONE) continue;
            std::string name = (byfamily ? fam->name : c.name) + f.name;
            std::string what = std::string(formname[k.form]) + " " + std::to_string(k.lo) + " " + std::to_string(k.hi) +
                               " " + std::to_string(f.offset);
            auto old = names.find(name);
            if (old != names.end() && old->second != what) fail("check name " + name + " stands for two checks");
            names[name] = what;
            namelist[name] = k.list;
            nameform[name] = k.form;
            if (byfamily) familynamed.insert(name);
            lines.push_back("    {" + std::to_string(f.offset) + ", " + formname[k.form] + ", " + std::to_string(k.lo) +
                            ", " + std::to_string(k.hi) + ", " + quote(name) + "},\n");
        }
        if (lines.empty()) continue;
        s << "static const auditcheck checks_" << c.name << "[] = {\n";
        for (const std::string &l : lines) s << l;
        s << "};\n";
        rules[c.no] = "{" + std::to_string(lines.size()) + ", checks_" + c.name + "}";
    }
    // Every note must have met its field.
    for (auto *table : {&checkedlists, &skipped, &shared})
        for (auto &[owner, fields] : *table)
            for (const std::string &f : fields)
                if (!usednotes[owner].count(f)) fail("audit.def names a field that is no list or family field: " + owner + " " + f);

    s << "\nconst auditrule auditrules[615] = {\n";
    for (unsigned no = 0; no <= 614; no++) s << "    " << rules[no] << ",\n";
    s << "};\n\n";

    // The family functions.
    std::vector<std::string> fns(83, "nullptr");
    unsigned nfunctions = 0;
    for (const Family &f : families) {
        if (f.valuekind == "enum") continue;
        std::string fn = "audit" + f.name;
        std::string body;
        std::string range = std::to_string(f.first) + ", " + std::to_string(f.last);
        if (f.name == "list") body = "auditlistcell(x, " + range + ", " + quote(fn) + ")";
        else if (f.valuekind == "door") body = "auditdoor(x, " + quote("isdoor(" + f.name + ")") + ", " + range + ", " + quote(fn) + ")";
        else if (f.valuekind == "weld") body = "auditweld(x, " + quote("isweld(" + f.name + ")") + ", " + range + ", " + quote(fn) + ")";
        else body = "auditplain(x, " + range + ", " + quote(fn) + ")";
        if (f.valuekind == "door") names["isdoor(" + f.name + ")"] = "kind";
        if (f.valuekind == "weld") names["isweld(" + f.name + ")"] = "kind";
        s << "void " << fn << "(celltype x) { " << body << "; }\n";
        fns[f.no] = fn;
        nfunctions++;
    }
    s << "\nconst auditfn auditfamily[83] = {\n";
    for (unsigned no = 0; no <= 82; no++) s << "    " << fns[no] << ",\n";
    s << "};\n\n}  // namespace tarno\n";

    // The counts the audit is known to have.
    std::map<std::string, unsigned> count;
    size_t longest = 0;
    for (auto &[name, what] : names) {
        longest = std::max(longest, name.size());
        if (what == "kind") count["kind"]++;
        else if (namelist[name]) count["list"]++;
        else count[formname[nameform[name]]]++;
    }
    auto expect = [](const std::string &what, size_t got, size_t want) {
        if (got != want) fail(what + ": " + std::to_string(got) + " where " + std::to_string(want) + " belong");
    };
    expect("check names", names.size(), 770);
    expect("family-range checks on fields of families other than list", count["AF_RANGE"], 455);
    expect("checks of list fields", count["list"], 60);
    expect("constructor checks", count["AF_CONS"], 114);
    expect("door-range checks", count["AF_DOOR"], 45);
    expect("door-constructor checks", count["AF_DOORCONS"], 17);
    expect("weld checks", count["AF_WELD"], 15);
    expect("enumeration-range checks", count["AF_ENUM"], 59);
    expect("kind tests", count["kind"], 5);
    expect("checks named after a family", familynamed.size(), 13);
    expect("checked list fields", checkedlistfields, 60);
    expect("unchecked list fields", uncheckedlists, 301);
    expect("family functions", nfunctions, 69);
    expect("longest check name", longest, 23);
    // The failure text, the name and " failed in auditheap", fits ass's buffer.
    if (longest + 20 >= 64) fail("a failure text does not fit 64 characters");

    // Every maker once, with arguments that the caller chooses by field kind.
    m << "// Generated by auditgen from the cell catalogue; do not edit.\n"
         "#include \"cells.h\"\n\nnamespace tarno {\n\n"
         "// Calls every maker once in constructor order, taking each cell argument\n"
         "// from arg (given what the field holds and its family) and handing each\n"
         "// new value to made.\n"
         "void auditmakeall(celltype (*arg)(fieldholds holds, unsigned family), void (*made)(celltype));\n\n"
         "void auditmakeall(celltype (*arg)(fieldholds holds, unsigned family), void (*made)(celltype)) {\n";
    for (const Cons &c : conses) m << "    made(mk" << c.name << "(" << makerargs(c) << "));\n";
    m << "}\n\n}  // namespace tarno\n";

    if (errors) return 1;
    write(outdir + "/audit.cpp", s.str());
    write(outdir + "/auditmakers.cpp", m.str());
    return errors ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: auditgen cells.def audit.def outdir\n");
        return 2;
    }
    readcatalogue(argv[1]);
    readnotes(argv[2]);
    if (errors == 0 && run(argv[3]) == 0) return 0;
    fprintf(stderr, "auditgen: %d errors; the audit's rules were not written\n", errors);
    return 1;
}
