// The program through its command line: the refusals of the words, the
// name rules, checking the preprocessor's output with reports in the plain
// style, and keeping and loading heap images with their refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "files.h"
#include "tarnotest.h"

using namespace tarnotest;
using testsupport::Outcome;

namespace {

// The exact usage text expected on standard error when the words are wrong in number or order.
const std::string usage = "usage: tarno [options] filename.z\n";

TEST(Program, WordsAndNamesAreRefusedWithTheirTexts) {
    std::string dir = documents();
    struct refusal {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string err;
    };
    // missing.tex with MARKUP=latex is reported as missing.z, so the .z name is the one looked up.
    // doc.tex without MARKUP gives two lines, the suffix refusal first.
    const refusal cases[] = {
        {{}, {}, usage},
        {{"doc.z", "lib.z"}, {}, usage},
        {{"-v", "doc.z", "-k"}, {}, usage},
        {{"-b", "-e", "doc.z"}, {}, "tarno: only one of -b -e -p -v -x -P may be used.\n"},
        {{"-v", "doc.tex"}, {}, "tarno: filename should end with .z: doc.tex\n"
                                "tarno: a LaTeX document needs MARKUP=latex in the environment\n"},
        {{"-v", "doc.txt"}, {"MARKUP=latex"}, "tarno: filename should end with .z: doc.txt\n"},
        {{"-v", "missing.z"}, {}, "tarno: cannot find file: missing.z\n"},
        {{"-v", "missing.tex"}, {"MARKUP=latex"}, "tarno: cannot find file: missing.z\n"},
        // Modes that need what is not built yet end before anything starts.
        {{"-v", "-I", "doc.z"}, {}, "tarno: a peer on standard input and output is not available yet\n"},
        {{"-v", "-l", "-Ilocalhost!2000", "doc.z"}, {}, "tarno: a peer connection is not available yet\n"},
        {{"-b", "doc.z"}, {}, "tarno: " + dir + "/doc.z not typeset\n"},
    };
    // Every refusal exits 1, prints nothing on standard output, and writes exactly the expected
    // text on standard error.
    for (const refusal &c : cases) {
        Outcome o = tarno(c.args, "", dir, c.env);
        EXPECT_EQ(o.exitstatus, 1) << c.err;
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "");
    }
}

TEST(Program, NameRulesFindTheDocument) {
    // Browse mode names the path found before it stops.
    std::string dir = documents();
    // With doc.z beside it, naming doc.tex still leads browse mode to doc.z. only.tex has no .z
    // file beside it, so its own path is named.
    testsupport::writefile(dir + "/doc.tex", "");
    Outcome o = tarno({"-b", "doc.tex"}, "", dir, {"MARKUP=latex"});
    EXPECT_EQ(o.err, "tarno: " + dir + "/doc.z not typeset\n");
    testsupport::writefile(dir + "/only.tex", "");
    o = tarno({"-b", "only.tex"}, "", dir, {"MARKUP=latex"});
    EXPECT_EQ(o.err, "tarno: " + dir + "/only.tex not typeset\n");
    // A dot only in a directory is no suffix.
    mkdir((dir + "/sub.d").c_str(), 0755);
    testsupport::writefile(dir + "/sub.d/spec.z", "");
    // The name has no suffix of its own (the dot belongs to sub.d), so .z is appended and
    // sub.d/spec.z is found.
    o = tarno({"-b", "sub.d/spec"}, "", dir);
    EXPECT_EQ(o.err, "tarno: " + dir + "/sub.d/spec.z not typeset\n");
    // A typeset file as new as its document is current: browse mode goes on
    // to the windows; an older one is not.
    testsupport::writefile(dir + "/doc.dit", "");
    // The access time is left alone and the modification time is set to 1000000000 s and 500 ns on
    // both files, so the typeset file is exactly as new as the document.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 500}};
    utimensat(AT_FDCWD, (dir + "/doc.z").c_str(), times, 0);
    utimensat(AT_FDCWD, (dir + "/doc.dit").c_str(), times, 0);
    // With no "not typeset" report, browse mode went past the currency check.
    o = tarno({"-b", "-l", "doc.z"}, "", dir);
    EXPECT_EQ(o.err.find("not typeset"), std::string::npos) << o.err;
    // The document is now one nanosecond newer than doc.dit, so the typeset file counts as out of
    // date; the check compares down to the nanosecond.
    times[1].tv_nsec = 501;
    utimensat(AT_FDCWD, (dir + "/doc.z").c_str(), times, 0);
    o = tarno({"-b", "doc.z"}, "", dir);
    EXPECT_EQ(o.err, "tarno: " + dir + "/doc.z not typeset\n");
}

TEST(Program, CheckingTheGatheredDocumentGivesTheExitStatus) {
    std::string dir = documents();
    // The gathered text is the second argument to each run. A clean document exits 0 and prints
    // nothing on either stream.
    Outcome o = tarno({"-v", "-l", "doc.z"}, gather(dir, "doc"), dir);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    o = tarno({"-v", "-l", "bad"}, gather(dir, "bad"), dir);
    EXPECT_EQ(o.exitstatus, 1) << o.err;
    // The plain-style reports for bad are compared whole against the golden file.
    EXPECT_EQ(o.out, testsupport::readfile(TARNO_GOLDEN "/bad.out"));
    o = tarno({"-v", "-l", "-k", "bad"}, gather(dir, "bad"), dir);
    EXPECT_EQ(o.exitstatus, 1);
    // With errors, -k reports that it keeps nothing, and the check below confirms that no bad.k
    // was written.
    EXPECT_EQ(o.err, "\ntarno: abstract syntax not kept because of errors.\n");
    EXPECT_NE(access((dir + "/bad.k").c_str(), F_OK), 0);
}

TEST(Program, TheInstalledToolkitIsLoadedSilently) {
    // The build keeps the image only when the toolkit checks clean.
    if (access((testsupport::libdir() + "/toolkit.k").c_str(), R_OK) != 0) GTEST_SKIP() << "no toolkit.k installed";
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", ".ZH\nsection spec parents toolkit\n.ZE\n.ZS\ns : seq nat\n.ZE\n");
    // The sections the toolkit image provides, in order, handed to gathered with the spec's name.
    std::vector<std::string> loaded = {"prelude", "set_toolkit", "relation_toolkit", "function_toolkit",
                                       "number_toolkit", "sequence_toolkit", "standard_toolkit", "toolkit"};
    Outcome o = tarno({"-v", "spec.z"}, gathered(dir, "spec", loaded), dir, {}, true);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
}

// The reports of bad, checked from source, and with lib loaded from its image.
struct kept {
    std::string dir, fromsource;
};
// Keeps lib.k with -k, requires it to exist, then records bad's reports from source, so the image
// tests can compare against that baseline.
kept keeplib() {
    kept k{documents(), ""};
    Outcome o = tarno({"-v", "-l", "-k", "lib.z"}, gather(k.dir, "lib"), k.dir);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(access((k.dir + "/lib.k").c_str(), F_OK), 0);
    k.fromsource = tarno({"-v", "-l", "bad"}, gather(k.dir, "bad"), k.dir).out;
    return k;
}

TEST(Program, AKeptImageIsLoadedInPlaceOfItsSections) {
    kept k = keeplib();
    // Here the gather call names prelude and lib, the sections the image stands in for. The
    // reports must equal those from source, with nothing on standard error.
    Outcome o = tarno({"-v", "-llib", "bad"}, gather(k.dir, "bad", {"prelude", "lib"}), k.dir);
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, k.fromsource);
    o = tarno({"-v", "-llib", "doc"}, gather(k.dir, "doc", {"prelude", "lib"}), k.dir);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
}

TEST(Program, AnImageThatCannotServeIsReportedAndTheSessionStartsAfresh) {
    kept k = keeplib();
    const std::string image = k.dir + "/lib.k", source = k.dir + "/lib.z";
    // The intact image, kept so each case can start from it again.
    const std::string whole = testsupport::readfile(image);
    struct spoiled {
        std::function<void()> spoil;
        std::string err;
        std::vector<std::string> env = {};
    };
    const spoiled cases[] = {
        {[&] {
             // Newer by a nanosecond.
             struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 1}};
             utimensat(AT_FDCWD, source.c_str(), later, 0);
         },
         "tarno: ignoring " + image + " as it predates " + source + "\n"},
        {[&] { rename(source.c_str(), (source + ".away").c_str()); }, "tarno: can't find " + source + "\n"},
        {[&] { testsupport::writefile(image, whole.substr(0, whole.size() / 2)); },
         "tarno: couldn't load abstract syntax: " + image + "\n"},
        {[&] {
             std::string other = whole;
             // Alters two characters in place, so the file keeps its length but is refused as the
             // wrong format rather than as unloadable.
             other.replace(other.find("50"), 2, "49");
             testsupport::writefile(image, other);
         },
         "tarno: wrong format abstract syntax ignored: " + image + "\n"},
        {[&] { unlink(image.c_str()); }, "tarno: can't load compiled lib\n"},
    };
    for (const spoiled &c : cases) {
        // Every case starts from the whole image, with the source back in place if an earlier case
        // moved it away.
        testsupport::writefile(image, whole);
        rename((source + ".away").c_str(), source.c_str());
        // The image as new as its source to begin with.
        struct timespec same[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        utimensat(AT_FDCWD, image.c_str(), same, 0);
        utimensat(AT_FDCWD, source.c_str(), same, 0);
        c.spoil();
        // Afresh, the gathered text holds every section again.
        Outcome o = tarno({"-v", "-llib", "bad"}, gather(k.dir, "bad"), k.dir, c.env);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.exitstatus, 1);
        EXPECT_EQ(o.out, k.fromsource) << c.err;
    }
}

TEST(Program, TinyHeapCollectsWithBothTraceLinesEachTime) {
    std::string dir = documents();
    // -h1 makes the heap small enough that checking bad needs collections, and -g makes each
    // collection print its trace lines.
    Outcome o = tarno({"-v", "-l", "-g", "-h1", "bad"}, gather(dir, "bad"), dir);
    EXPECT_EQ(o.exitstatus, 1);
    size_t begins = 0, at = 0;
    // Each "garbage collecting" line must hold the "K bytes..." start and end with "K bytes in
    // use", so both trace lines of a collection share one line without the program's name.
    while ((at = o.err.find("garbage collecting ", at)) != std::string::npos) {
        size_t end = o.err.find('\n', at);
        std::string line = o.err.substr(at, end - at);
        EXPECT_NE(line.find("K bytes..."), std::string::npos) << line;
        EXPECT_EQ(line.find("tarno"), std::string::npos) << line;
        // "K bytes in use" is 14 characters, so this compares the line's tail.
        EXPECT_EQ(line.substr(line.size() - 14), "K bytes in use") << line;
        begins++;
        // The search resumes at the line's end. If there is no newline, end is npos and the next
        // find returns npos, so the loop stops.
        at = end;
    }
    EXPECT_GT(begins, 0u) << o.err;
    EXPECT_NE(o.err.find("time in gc = "), std::string::npos);
}

}  // namespace
