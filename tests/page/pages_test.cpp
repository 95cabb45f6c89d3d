// Checked documents typeset by GNU troff through the installation's
// wrapper, macro set and character map, with every warning on: troff says
// nothing, every paragraph leaves as many start marks ("x X ZS") in the
// typeset output as it has sites, and the site search finds a node at the
// site of each of them.  A document of every paragraph kind; the bundled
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
typeset throughgroff(const std::vector<celltype> &defs) {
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
        putdef(&troff, def, con::setstyle);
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
