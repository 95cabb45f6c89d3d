// Checked documents typeset by GNU troff through the installation's
// wrapper, macro set and character map, with every warning on: troff says
// nothing, every paragraph leaves as many start marks ("x X ZS") in the
// typeset output as it has sites, and the site search finds a node at the
// site of each of them, which shows what the mark holds in the troff
// style's text.  A document of every paragraph kind; the bundled
// examples with every section of the toolkit they build on, so that every
// character of the toolkit is typeset.
#include <fcntl.h>
#include <sys/wait.h>

#include "session.h"
#include "trofffixture.h"

using namespace tarno;
using namespace pagesession;

namespace {

// A device control of our own after each paragraph, to tell the
// paragraphs apart in the typeset output.
const char *const SEPARATOR = "x X Zpara";

struct typeset {
    std::vector<celltype> defs;
    std::string dit, warnings;
};

// Typesets the paragraphs through GNU troff with -ww, troff's complaints
// (what the dialogue passes on from its error stream) collected apart.
typeset throughgroff(const std::vector<celltype> &defs, ordtype style = con::setstyle) {
    std::string dir = testsupport::scratchdir();
    typeset t{defs, "", ""};
    int saved = dup(2);
    int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    close(err);
    troffconnection troff = {};
    pid_t pid = pagetest::starttroff(&troff, {testsupport::bindir() + "/troff", "-G0", "-ww", "-i", "-mrproof"},
                                     SCREEN, dir + "/out.dit");
    troffdevice = &troffdialogue;
    for (celltype def : defs) {
        putdef(&troff, def, style);
        writeln(troff.outlp, "\\X'Zpara'");
    }
    // Caught up: troff has read everything before it answers.
    writeln(troff.outlp, "\\c");
    gettextwidth(&troff, "x");
    EXPECT_EQ(pagetest::endtroff(&troff, pid), 0);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    t.dit = testsupport::readfile(dir + "/out.dit");
    t.warnings = testsupport::readfile(dir + "/err");
    return t;
}

// The typeset output of each paragraph, split at the separators.
std::vector<std::string> paragraphs(const std::string &dit) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = dit.find(SEPARATOR); at != std::string::npos; at = dit.find(SEPARATOR, from)) {
        out.push_back(dit.substr(from, at - from));
        from = at + strlen(SEPARATOR);
    }
    return out;
}

size_t startmarks(const std::string &dit) { return pagetest::occurrences(dit, "\nx X ZS\n"); }

// A paragraph in the troff style through a string sink: no troff asked,
// widths counted in characters, every end mark the plain one.
std::string troffstyle(celltype def) {
    troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
    putdef(&c, def, con::setstyle);
    std::string text = c.outlp->u.s.str;
    endwritetostr(c.outlp);
    return text;
}

const std::string ZS = "\\(ZS", ZE = "\\(ZE";

// The text each start mark opens, up to the end mark that closes it, in
// the order of the start marks.
std::vector<std::string> markedspans(const std::string &text) {
    std::vector<std::string> spans;
    std::vector<std::pair<size_t, size_t>> open;  // (span, start of its text)
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, ZS.size(), ZS) == 0) {
            open.push_back({spans.size(), at + ZS.size()});
            spans.emplace_back();
            at += ZS.size();
        } else if (text.compare(at, ZE.size(), ZE) == 0) {
            if (open.empty()) return {};
            spans[open.back().first] = text.substr(open.back().second, at - open.back().second);
            open.pop_back();
            at += ZE.size();
        } else {
            at++;
        }
    }
    return open.empty() ? spans : std::vector<std::string>{};
}

// What a text shows, whatever the layout: no marks, motions, spaces, line
// breaks or blanks, and a box's middle line as the bar it is across a line.
std::string shown(const std::string &text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, ZS.size(), ZS) == 0 || text.compare(at, ZE.size(), ZE) == 0) {
            at += ZS.size();
        } else if (text.compare(at, 3, "\\h'") == 0) {
            at = text.find('\'', at + 3) + 1;
        } else if (text[at] == '\\' && at + 1 < text.size() && strchr("c|^,", text[at + 1]) != nullptr) {
            at += 2;
        } else if (text.compare(at, 5, ".Zmid") == 0) {
            out += '|';
            at += 5;
        } else if (text[at] == ' ' || text[at] == '\n') {
            at++;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// The schema text a box paragraph prints down the box, or bottom.
celltype boxbody(celltype def) {
    if (kindof(doordefval(def)) != con::axidef) return bottom;
    celltype sch = axidef_sch(def);
    if (axidef_box(def) != con::namebox) return sch;
    return schterm_sch(decterm(consdecls_fore(textsch_decls(sch))));
}

// What the node at a site shows alone: a box's body down the box, every
// other node as a selection shows it.
std::string nodetext(celltype def, celltype zed) {
    char *text;
    if (kindof(zed) == con::schzed && schzed_sch(zed) == boxbody(def))
        text = sput([](troffconnection *t, celltype sch, ordtype style) { putitem(t, sch, style, ppvsch, FALSE); },
                    schzed_sch(zed), con::setstyle);
    else
        text = sputzed(zed, con::setstyle);
    std::string out = text;
    myfree(text);
    return out;
}

// What a node's mark holds of what the node shows alone: all of it; the
// beginning (a declaration's mark holds its name); or a part (a
// paragraph's holds its body without the frame, an operator's its word).
enum holding { WHOLE, BEGINNING, PART };

holding holds(celltype zed) {
    switch (kindof(zed)) {
    case con::defzed: return PART;
    case con::deczed: return BEGINNING;
    case con::termzed: {
        celltype term = termzed_term(zed);
        bool op = kindof(term) == con::refterm && refterm_dec(term) != bottom && decfix(refterm_dec(term)) != bottom;
        return op ? PART : WHOLE;
    }
    default: return WHOLE;
    }
}

// The marks of each paragraph against its sites, the site search at each.
void marksmatchsites(const typeset &t) {
    std::vector<std::string> each = paragraphs(t.dit);
    ASSERT_EQ(each.size(), t.defs.size());
    size_t total = 0;
    for (size_t i = 0; i < t.defs.size(); i++) {
        celltype def = t.defs[i];
        nattype max = def_max(def);
        EXPECT_EQ(startmarks(each[i]), max) << "paragraph " << i << " of kind " << hp_constext(kindof(doordefval(def)));
        // The n-th mark (from 0) starts the node at site n + 1.
        for (nattype n = 0; n < max; n++) EXPECT_NE(acdef2(def, n + 1, FALSE), bottom) << "paragraph " << i << " site " << n + 1;
        total += max;
        // What the n-th mark holds, where it holds anything, is what the
        // node found at site n + 1 shows (or the part of it its mark holds).
        std::vector<std::string> spans = markedspans(troffstyle(def));
        ASSERT_EQ(spans.size(), max) << "paragraph " << i;
        for (nattype n = 0; n < max; n++) {
            std::string span = shown(spans[n]);
            if (span.empty()) continue;
            celltype zed = acdef2(def, n + 1, FALSE);
            std::string node = nodetext(def, zed);
            std::string what = hp_constext(kindof(zed));
            std::string where = what + " at site " + std::to_string(n + 1) + " of paragraph " + std::to_string(i) +
                                ": " + spans[n] + " / " + node;
            switch (holds(zed)) {
            case WHOLE: EXPECT_EQ(shown(node), span) << where; break;
            case BEGINNING: EXPECT_EQ(shown(node).rfind(span, 0), 0u) << where; break;
            case PART: EXPECT_NE(shown(node).find(span), std::string::npos) << where; break;
            }
        }
    }
    EXPECT_EQ(startmarks(t.dit), total);
}

const std::string EVERYKIND = everykind("a | b");

TEST(Pages, EveryKindThroughGroff) {
    testsupport::Outcome o = inchecked(EVERYKIND, "spec", "groff", [](const checked &c) {
        EXPECT_TRUE(c.reports.empty()) << c.reports[0];
        typeset t = throughgroff(formaldefs(section("spec")));
        EXPECT_EQ(t.warnings, "");
        EXPECT_EQ(t.defs.size(), 9u);
        marksmatchsites(t);
        // The box's name and formals are printed once, on its top line.
        EXPECT_EQ(pagetest::occurrences(t.dit, "tG\n"), 1u) << t.dit;
    });
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

// Each paragraph's items shown as source text, as a report command shows
// its selection: in the plain style through troff, every one leaves its
// start mark, and troff says nothing of the marks or of the text.
TEST(Pages, SourceTextThroughGroffLeavesItsMarks) {
    testsupport::Outcome o = inchecked(EVERYKIND, "spec", "groff", [](const checked &) {
        std::vector<celltype> sources;
        for (celltype def : formaldefs(section("spec")))
            for (nattype site = 1; site <= def_max(def); site++) {
                // Numbers, renaming lists, tactics and patterns have no
                // source text.
                celltype zed = acdef2(def, site, FALSE);
                unsigned k = kindof(zed);
                if (k == con::numbzed || k == con::renmszed || k == con::taczed || k == con::patzed) continue;
                sources.push_back(mkasciidef(mkasciicmd(mkconslist(zed, nil))));
            }
        typeset t = throughgroff(sources, con::setasciistyle);
        EXPECT_EQ(t.warnings, "");
        std::vector<std::string> each = paragraphs(t.dit);
        ASSERT_EQ(each.size(), sources.size());
        for (size_t i = 0; i < each.size(); i++) EXPECT_EQ(startmarks(each[i]), 1u) << "source text " << i;
        EXPECT_EQ(pagetest::occurrences(t.dit, "\nx X ZE\n"), sources.size());
    });
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

// Every section of the toolkit and the example, reports or not.
TEST(Pages, ExamplesAndToolkitThroughGroff) {
    for (const char *example : {"birthdaybook", "library"}) {
        testsupport::Outcome o = inchecked(gathered(example, "groff"), example, "groff", [&](const checked &) {
            std::vector<celltype> defs;
            for (celltype doc : sections(section(example)))
                for (celltype def : formaldefs(doc)) defs.push_back(def);
            typeset t = throughgroff(defs);
            EXPECT_EQ(t.warnings, "");
            marksmatchsites(t);
        });
        EXPECT_EQ(o.exitstatus, 0) << example << "\n" << o.out << o.err;
    }
}

}  // namespace
