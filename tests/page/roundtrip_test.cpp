// The plain style is the mark-up a user types: every paragraph of a checked
// section, typeset in the plain style, converted back by the mark-up
// converter (roffmark, or rararor with LaTeX mark-up) and checked again as
// a copy of its section, has syntax equal to the first check's, and the
// copy gets no report.  A document of every
// paragraph kind; the toolkit's sections with the bundled examples.
#include <algorithm>
#include <map>
#include <sstream>

#include "session.h"
#include "checkdocs.h"

using namespace tarno;
using namespace pagesession;

namespace {

#define NL "\u2028"
#define END "\u2029"

const std::vector<std::string> KIT = {"prelude",         "set_toolkit",    "relation_toolkit", "function_toolkit",
                                      "number_toolkit", "sequence_toolkit", "standard_toolkit"};

struct markupkind {
    std::string name, suffix, converter;
};
const markupkind TROFF = {"groff", ".z", "roffmark"}, LATEX = {"latex", ".tex", "rararor"};

// A section's paragraphs in the plain style, one after another.
std::string plain(celltype doc) {
    std::string text;
    for (celltype def : formaldefs(doc)) {
        text += plaintext(def);
    }
    return text;
}

// Each round-tripped section's plain text, between lines that name it.
const std::string MARK = "=== section ";

std::map<std::string, std::string> plainsections(const std::string &out) {
    std::map<std::string, std::string> m;
    std::istringstream in(out);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind(MARK, 0) == 0) name = line.substr(MARK.size());
        else if (!name.empty()) m[name] += line + "\n";
    }
    return m;
}

// The mark-up file of a section: the toolkit's, or the example's.
std::string markupsource(const std::string &name, const markupkind &k) {
    for (const std::string &s : KIT)
        if (s == name) return testsupport::readfile(testsupport::libdir() + "/" + s + k.suffix);
    return testsupport::readfile(testsupport::sourcedir() + "/examples/" + name + k.suffix);
}

// The key directives of a section's mark-up file.
std::string keylines(const std::string &name, const markupkind &k) {
    std::istringstream in(markupsource(name, k));
    std::string line, out;
    while (std::getline(in, line)) {
        bool key = k.suffix == ".z" ? line.rfind(".Zo ", 0) == 0 || line.rfind(".Zw ", 0) == 0
                                    : line.rfind("%%Z", 0) == 0 || line.rfind("%%A", 0) == 0 || line.rfind("%%T", 0) == 0;
        if (key) out += line + "\n";
    }
    return out;
}

// The operator directives the preprocessor put after the section's header.
std::string operatorlines(const std::string &gathered, const std::string &name) {
    size_t at = gathered.find("\u2500section " + name + " ");
    if (at == std::string::npos) at = gathered.find("\u2500section " + name + END);
    EXPECT_NE(at, std::string::npos) << name;
    size_t next = gathered.find("\u2500section ", at + 1);
    std::string out;
    const std::string op = "\ue007";
    for (size_t p = gathered.find(op, at); p != std::string::npos && p < next; p = gathered.find(op, p + 1)) {
        size_t end = gathered.find(NL, p);
        out += gathered.substr(p, end + strlen(NL) - p);
    }
    return out;
}

// The plain text of a section converted back: after the mark-up of the
// sections before it (whose keys it imports), its own header, its keys and
// its paragraphs.  The Unicode text of the section from its header on, the
// section renamed to copy, its operator directives after the header.
std::string converted(const std::string &name, const std::string &text, const std::vector<std::string> &before,
                      const markupkind &k, const std::string &operators, const std::string &copy) {
    std::string header_end = k.suffix == ".z" ? ".ZE\n" : "\\end{zsection}";
    size_t h = text.find(header_end);
    EXPECT_NE(h, std::string::npos) << text;
    h = text.find('\n', h) + 1;
    std::string input;
    for (const std::string &s : before) input += markupsource(s, k);
    input += text.substr(0, h) + keylines(name, k) + text.substr(h);
    testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/" + k.converter}, input);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "") << name;
    std::string head = "\u2500section " + name;
    size_t at = o.out.rfind(head);
    EXPECT_NE(at, std::string::npos) << o.out;
    std::string out = o.out.substr(at);
    out.replace(0, head.size(), "\u2500section " + copy);
    // A file of its own, in a directory of its own: the names of
    // conjectures are unique within a directory.
    out = "\ue002\"/roundtrip/" + copy + ".z\" 0" NL + out;
    size_t end = out.find(END, out.find("\u2500section")) + strlen(END);
    return out.substr(0, end) + NL + operators + out.substr(end);
}

// The section a report names ("section", paragraph ...), without the
// backslashes of LaTeX mark-up.
std::string sectionof(const std::string &report) {
    size_t open = report.find('"'), close = report.find('"', open + 1);
    std::string name;
    if (open == std::string::npos || close == std::string::npos) return name;
    for (char c : report.substr(open + 1, close - open - 1))
        if (c != '\\') name += c;
    return name;
}

std::vector<celltype> elements(listtype l) {
    std::vector<celltype> v;
    for (; l != nil; l = conslist_tail(l)) v.push_back(conslist_head(l));
    return v;
}

// The kind of an operand slot (a box of its kind), or 0 for none.
unsigned slotkind(celltype slot) {
    if (slot == bottom) return 0;
    unsigned k = kindof(slot);
    return k == DOORK || k == WELDK ? kindof(doorval(slot)) : k;
}

// Two operator templates alike: category, precedence, association and the
// template's pairs of operand slot and word.
bool samefix(celltype f, celltype g) {
    if (fix_cat(f) != fix_cat(g) || fix_prec(f) != fix_prec(g) || fix_assoc(f) != fix_assoc(g)) return false;
    std::vector<celltype> a = elements(fix_temp(f)), b = elements(fix_temp(g));
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (slotkind(pair_left(a[i])) != slotkind(pair_left(b[i])) || pair_right(a[i]) != pair_right(b[i])) return false;
    return true;
}

// Syntactic equality of two paragraphs under the correspondence c of the
// declarations before them: the conjectures' own, the other kinds through
// their schema texts, declarations and names.
bool sameparagraph(celltype d, celltype e, listtype c) {
    unsigned kind = kindof(doordefval(d));
    if (kind != kindof(doordefval(e))) return false;
    switch (kind) {
    case con::thmdef: return eqdef(d, e, c) == TRUE;
    case con::axidef: {
        if (axidef_box(d) != axidef_box(e) || length(axidef_gens(d)) != length(axidef_gens(e)) ||
            length(axidef_gtcs(d)) != length(axidef_gtcs(e)))
            return false;
        listtype inner = append(zip(axidef_gens(d), axidef_gens(e)), append(zip(axidef_gtcs(d), axidef_gtcs(e)), c));
        // An abbreviation's formals are its declaration's own.
        celltype x = textsch_decls(axidef_sch(d)), y = textsch_decls(axidef_sch(e));
        for (; kindof(x) == con::consdecls && kindof(y) == con::consdecls; x = consdecls_rear(x), y = consdecls_rear(y)) {
            celltype a = consdecls_fore(x), b = consdecls_fore(y);
            if (length(decgens(a)) != length(decgens(b)) || length(decgtcs(a)) != length(decgtcs(b))) return false;
            inner = append(zip(decgens(a), decgens(b)), append(zip(decgtcs(a), decgtcs(b)), inner));
        }
        return eqsch(axidef_sch(d), axidef_sch(e), inner) != bottom;
    }
    case con::givdef: {
        std::vector<celltype> x = elements(givdef_gens(d)), y = elements(givdef_gens(e));
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); i++)
            if (!equalnames(decname(x[i]), decname(y[i]))) return false;
        return true;
    }
    case con::datdef: {
        std::vector<celltype> x = elements(datdef_frets(d)), y = elements(datdef_frets(e));
        if (x.size() != y.size()) return false;
        // The free types' names are in scope in every branch.
        for (size_t i = 0; i < x.size(); i++) c = mkconslist(mkpair(fret_dec(x[i]), fret_dec(y[i])), c);
        for (size_t i = 0; i < x.size(); i++) {
            if (!equalnames(decname(fret_dec(x[i])), decname(fret_dec(y[i])))) return false;
            std::vector<celltype> p = elements(fret_bras(x[i])), q = elements(fret_bras(y[i]));
            if (p.size() != q.size()) return false;
            for (size_t j = 0; j < p.size(); j++)
                if (!eqdec(bra_dec(p[j]), bra_dec(q[j]), c)) return false;
        }
        return true;
    }
    case con::fixdef: {
        std::vector<celltype> x = elements(fixdef_fixs(d)), y = elements(fixdef_fixs(e));
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); i++)
            if (!samefix(x[i], y[i])) return false;
        return true;
    }
    default: return false;
    }
}

// Checks text, typesets the named sections in the plain style, converts
// them back and checks the text with the copies.  Each section checks
// clean and has a copy that checks clean, with paragraphs equal to the
// section's.  The sections compared.
size_t roundtrip(const std::string &text, const std::string &root, const std::vector<std::string> &names,
                 const markupkind &k) {
    testsupport::Outcome first = inchecked(text, root, k.name, [&](const checked &) {
        for (const std::string &n : names) printf("%s%s\n%s", MARK.c_str(), n.c_str(), plain(section(n)).c_str());
    });
    EXPECT_EQ(first.exitstatus, 0) << first.out << first.err;
    std::map<std::string, std::string> plains = plainsections(first.out);
    std::string again = text;
    std::vector<std::string> before;
    for (const std::string &s : KIT)
        if (std::find(names.begin(), names.end(), s) == names.end()) before.push_back(s);
    for (const std::string &n : names) {
        again += converted(n, plains[n], before, k, operatorlines(text, n), n + "_copy");
        before.push_back(n);
    }
    size_t compared = 0;
    testsupport::Outcome second = inchecked(again, root, k.name, [&](const checked &c) {
        std::map<std::string, int> reports;
        std::map<std::string, std::string> texts;
        for (const std::string &r : c.reports) {
            reports[sectionof(r)]++;
            texts[sectionof(r)] += r;
        }
        for (const std::string &n : names) {
            EXPECT_EQ(reports[n], 0) << n << ":\n" << texts[n];
            EXPECT_EQ(reports[n + "_copy"], 0) << "reports on the copy of " << n << ":\n" << texts[n + "_copy"];
            celltype docA = section(n), docB = section(n + "_copy");
            std::vector<celltype> a = formaldefs(docA), b = formaldefs(docB);
            ASSERT_EQ(a.size(), b.size()) << n;
            // The section's declarations stand at the same places in the copy.
            EXPECT_EQ(length(doc_decs(docA)), length(doc_decs(docB))) << n;
            listtype pairs = zip(doc_decs(docA), doc_decs(docB));
            // The section headers differ in their names.
            for (size_t i = 1; i < a.size(); i++) {
                EXPECT_TRUE(sameparagraph(a[i], b[i], pairs))
                    << n << " paragraph " << i << ":" << plaintext(a[i]) << "came back as" << plaintext(b[i]);
            }
            printf("%s: compared\n", n.c_str());
        }
    });
    EXPECT_EQ(second.exitstatus, 0) << second.out << second.err;
    for (size_t at = second.out.find(": compared\n"); at != std::string::npos; at = second.out.find(": compared\n", at + 1))
        compared++;
    return compared;
}

const std::string EVERYKIND = everykind("a | b | c \u27eaT\u27eb");

TEST(RoundTrip, EveryKindInTroffMarkup) { EXPECT_EQ(roundtrip(EVERYKIND, "spec", {"spec"}, TROFF), 1u); }
TEST(RoundTrip, EveryKindInLatexMarkup) { EXPECT_EQ(roundtrip(EVERYKIND, "spec", {"spec"}, LATEX), 1u); }

// Every section of the toolkit after the prelude, and each example: among
// them operator names declared together, prefix operators as operands, a
// prefix minus, relations and generic abbreviations of the section's own,
// sequence operands and LaTeX schema boxes after a set display.
TEST(RoundTrip, ToolkitAndExamples) {
    for (const markupkind &k : {TROFF, LATEX})
        for (const char *example : {"birthdaybook", "library"}) {
            std::vector<std::string> names(KIT.begin() + 1, KIT.end());
            names.push_back(example);
            EXPECT_EQ(roundtrip(gathered(example, k.name), example, names, k), names.size())
                << example << " in " << k.name << " mark-up";
        }
}

}  // namespace
