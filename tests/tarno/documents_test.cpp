// Documents as users of other Z tools write them, in the standard's LaTeX
// mark-up and in troff's, checked by the installed tarno -v with the
// installed preprocessor and converters, from the directory that holds
// them: for each, the verdict (the exit status) and the first line of the
// first report (of standard error when it has one, else of standard
// output).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child.h"
#include "files.h"

using testsupport::Outcome;

namespace {

// Each document is written under its name into the scratch directory before every test, so rows
// name files relative to that directory.
struct document {
    const char *name;   // of the file
    std::string text;
};

const document documents[] = {
    {"conjectures.tex",
     "\\begin{zsection}\n  \\SECTION conjectures \\parents standard\\_toolkit\n\\end{zsection}\n"
     "\\begin{zed}\n  \\vdash? \\forall n : \\nat @ n = n\n\\end{zed}\n"
     "\\begin{zed}\n  [X] \\vdash? \\forall x : X @ x = x\n\\end{zed}\n"
     "\\begin{zed}\n  \\vdash? 1 = 1 \\also\n  [Y] \\vdash? \\forall y : Y @ y = y \\\\\n  \\vdash? 2 = 2\n"
     "\\end{zed}\n"},
    {"badconjecture.tex",
     "\\begin{zsection}\n  \\SECTION badconjecture \\parents standard\\_toolkit\n\\end{zsection}\n"
     "\\begin{zed}\n  \\vdash? 1 = 1 \\also\n  \\vdash? unknown = 2\n\\end{zed}\n"},
    {"lines.tex",
     "\\begin{zsection}\n  \\SECTION lines \\parents standard\\_toolkit\n\\end{zsection}\n"
     "\\begin{axdef}\n  a : \\nat \\\\\n  b : \\nat\n\n  % a comment\n\\where\n  a = 1 \\\\\n  a = unknown\n"
     "\\end{axdef}\n"},
    {"lines.z",
     ".ZH\nsection lines parents standard_toolkit\n.ZE\n"
     ".ZS\n\na : nat\n.\\\" a comment line\nb : nat\n.ZM\n\na = 1\na = unknown\n\n.ZE\n"},
    {"here.z", ".ZH\nsection here parents standard_toolkit\n.ZE\n.ZS\nn : nat\n.ZE\n"},
    {"headerless.tex", "Written without a section header.\n\\begin{zed}\n  [NAME]\n\\end{zed}\n"
                       "\\begin{axdef}\n  known : \\power NAME\n\\end{axdef}\n"},
    {"headerless.z", "Written without a section header.\n.ZH\n[NAME]\n.ZE\n.ZS\nknown : power NAME\n.ZE\n"},
    {"badheaderless.z", ".ZS\nknown : power NOTHING\n.ZE\n"},
    {"remarks.z", ".ZH\nsection remarks parents standard_toolkit\n.ZE\n"
                  ".ZS\nn : nat \\\" a count\n.ZM\nn = 1\\\"and its value\n.ZE\n"},
    {"unknownchar.z", ".ZH\nsection unknownchar parents standard_toolkit\n.ZE\n.ZS\na\\(qqb : nat\n.ZE\n"},
    {"unknowncmd.tex", "\\begin{zsection}\n  \\SECTION unknowncmd \\parents standard\\_toolkit\n\\end{zsection}\n"
                       "\\begin{axdef}\n  a\\foo b : \\nat\n\\end{axdef}\n"},
    {"decorated.z", ".ZH\nsection decorated parents standard_toolkit\n.ZE\n.ZS St\nx : nat\n.ZE\n"
                    ".ZS Init\nSt'\n.ZM\nx' = 0\n.ZE\n.ZS Op\nSt \\(AN St'\n.ZM\n\\(*h St' = \\(*h St\n.ZE\n"
                    ".ZS Ask\nSt'?\n.ZM\nx'? = 1\n.ZE\n"},
    {"decorated.tex", "\\begin{zsection}\n  \\SECTION decorated \\parents standard\\_toolkit\n\\end{zsection}\n"
                      "\\begin{schema}{St}\n  x : \\nat\n\\end{schema}\n"
                      "\\begin{schema}{Init}\n  St'\n\\where\n  x' = 0\n\\end{schema}\n"
                      "\\begin{schema}{Op}\n  St; St'\n\\where\n  \\theta St' = \\theta St\n\\end{schema}\n"
                      "\\begin{zed}\n  Both == St \\land St'\n\\end{zed}\n"},
    {"baddecorated.z", ".ZH\nsection baddecorated parents standard_toolkit\n.ZE\n.ZS St\nx : nat\n.ZE\n"
                       ".ZS Init\nSt'\n.ZM\ny' = 0\n.ZE\n"},
    {"subscripts.tex", "\\begin{zsection}\n  \\SECTION subscripts \\parents standard\\_toolkit\n\\end{zsection}\n"
                       "\\begin{axdef}\n  x_1, y : \\nat; z_2 : \\nat\n\\where\n  x_1 = y\n\\end{axdef}\n"},
};

// Each test gets a fresh scratch directory holding every document and a tmp subdirectory that the
// run is given as TMP.
class TarnoDocuments : public ::testing::Test {
protected:
    // Writes the same set of files for every test, so a run that writes into the directory cannot
    // affect the next test.
    void SetUp() override {
        dir = testsupport::scratchdir();
        mkdir((dir + "/tmp").c_str(), 0755);
        for (const document &d : documents) testsupport::writefile(dir + "/" + d.name, d.text);
    }

    // tarno -v word, run in the documents' directory under the mark-up
    // named (none: MARKUP unset), with TARNOPATH the directory and the
    // installation's library, or unset.
    Outcome check(const std::string &word, const char *markup, bool pathset) {
        // The path is computed in the parent and captured by reference, with the documents'
        // directory ahead of the library so a file there is found first.
        std::string root = testsupport::testroot(), path = dir + ":" + testsupport::libdir();
        std::string tarno = testsupport::bindir() + "/tarno", tmp = dir + "/tmp";
        // The lambda ends in execl, which replaces the process, so it must run in a child; the
        // exit status and both outputs come back in the Outcome.
        return testsupport::inchild([&] {
            // A failed chdir exits 126 and a failed execl exits 127, so a wrong status in a row
            // shows which step failed before tarno ran.
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TARNO", root.c_str(), 1);
            setenv("TMP", tmp.c_str(), 1);
            // A null markup unsets MARKUP rather than leaving any inherited value, so the last row
            // really runs with no MARKUP.
            if (markup != nullptr) setenv("MARKUP", markup, 1);
            else unsetenv("MARKUP");
            if (pathset) setenv("TARNOPATH", path.c_str(), 1);
            else unsetenv("TARNOPATH");
            // execl returns only if it fails, so the lines after it run only then.
            execl(tarno.c_str(), "tarno", "-v", word.c_str(), static_cast<char *>(nullptr));
            perror("execl");
            _exit(127);
        });
    }

    // The scratch directory chosen by SetUp; it replaces $DIR in the expected reports.
    std::string dir;
};

// Skips leading newlines and returns the text up to the next newline. With "\ntarno: x\nmore" it
// returns "tarno: x". With no further newline, find gives npos and substr takes the rest. Empty
// text or text made only of newlines gives "".
std::string firstline(const std::string &text) {
    size_t start = text.find_first_not_of('\n');
    if (start == std::string::npos) return "";
    return text.substr(start, text.find('\n', start) - start);
}

// One row per mend (per mark-up where it matters); $DIR stands for the
// documents' directory.
TEST_F(TarnoDocuments, VerdictAndFirstReport) {
    // One row is one run. status is the expected exit status, and report is the expected first
    // line, with "" for a run that prints nothing.
    const struct row {
        const char *what;
        const char *word;
        const char *markup;
        bool pathset;
        int status;
        std::string report;
        // Left empty, no further line is looked for.
        std::string also = "";   // a further line of standard error
    } rows[] = {
        {"conjectures in zed boxes, generic and several in one", "conjectures.tex", "latex", true, 0, ""},
        {"a conjecture in a zed box is checked, the second of a box named by its line", "badconjecture.tex",
         "latex", true, 1, "\"badconjecture\",~paragraph starting at line 6:"},
        {"LaTeX: a report names the first line of a paragraph of several", "lines.tex", "latex", true, 1,
         "\"lines\",~paragraph starting at line 4:"},
        {"troff: so with blank and comment lines in the box", "lines.z", "groff", true, 1,
         "\"lines\", paragraph starting at line 4:"},
        {"TARNOPATH unset: the current directory, then the installed toolkit image", "here.z", "groff", false, 0,
         ""},
        {"TARNOPATH unset: a name with a slash as written", "./here.z", "groff", false, 0, ""},
        {"LaTeX without a section header", "headerless.tex", "latex", true, 0, ""},
        {"troff without a section header", "headerless.z", "groff", true, 0, ""},
        {"without a header the section is named after its file", "badheaderless.z", "groff", true, 1,
         "\"badheaderless\", paragraph starting at line 1:"},
        {"troff: a comment in a paragraph ends at the line's end", "remarks.z", "groff", true, 0, ""},
        {"troff: an unknown special character", "unknownchar.z", "groff", true, 1,
         "$DIR/unknownchar.z, line 5: Unknown troff character: \\(qq"},
        {"LaTeX: an unknown command keeps its neighbours apart", "unknowncmd.tex", "latex", true, 1,
         "$DIR/unknowncmd.tex, line 5: No Z mark-up directive for command: \\foo"},
        {"troff: St' is the schema St decorated, in declarations, schema expressions and theta",
         "decorated.z", "groff", true, 0, ""},
        {"LaTeX: so too", "decorated.tex", "latex", true, 0, ""},
        {"a decorated schema's own names only", "baddecorated.z", "groff", true, 1,
         "\"baddecorated\", paragraph starting at line 7:"},
        {"a subscripted name ends before a comma or a semicolon", "subscripts.tex", "latex", true, 0, ""},
        {"a LaTeX document without MARKUP", "conjectures.tex", nullptr, true, 1,
         "tarno: filename should end with .z: conjectures.tex",
         "tarno: a LaTeX document needs MARKUP=latex in the environment"},
    };
    // Replaces every $DIR in the expected text with the scratch directory, so a report that names
    // a full path can be compared exactly.
    auto place = [&](std::string s) {
        for (size_t at; (at = s.find("$DIR")) != std::string::npos;) s.replace(at, 4, dir);
        return s;
    };
    for (const row &r : rows) {
        // Tags any failure in this iteration with the row's description, so failures in the single
        // test can be told apart.
        SCOPED_TRACE(r.what);
        Outcome o = check(r.word, r.markup, r.pathset);
        EXPECT_EQ(o.exitstatus, r.status) << o.out << o.err;
        // Standard error is chosen whenever it is non-empty, so a run that reports there is judged
        // by its first error line even if it also wrote to standard output.
        EXPECT_EQ(firstline(o.err.empty() ? o.out : o.err), place(r.report)) << o.out << o.err;
        if (!r.also.empty()) {
            // The surrounding newlines make the line match only as a whole line after some earlier
            // one. In the last row it must be a second line, after "filename should end with .z".
            EXPECT_NE(o.err.find("\n" + r.also + "\n"), std::string::npos) << o.err;
        }
    }
}

}  // namespace
