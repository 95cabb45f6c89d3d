// tarno with its processes, in test installation trees: the preprocessor
// run by tarno (its vector, its failure, its file), the default mode through
// GNU troff, the descriptors each child gets, signals during checking, and
// the windows of -x with scripted previewers.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
#include "tree.h"

using namespace windowtest;
using testsupport::Outcome;
using testsupport::readfile;
using testsupport::writefile;

namespace {

// A scratch directory (or a directory in it) with a copy of the bundled
// example in both mark-ups.
std::string examples(const std::string &sub = "") {
    std::string dir = testsupport::scratchdir();
    if (!sub.empty()) mkdir((dir += "/" + sub).c_str(), 0755);
    for (const char *suffix : {".z", ".tex"})
        writefile(dir + "/birthdaybook" + suffix, readfile(testsupport::sourcedir() + "/examples/birthdaybook" + suffix));
    return dir;
}

// The example with a name that is not declared.
void seed(const std::string &dir) {
    std::string text = readfile(dir + "/birthdaybook.z");
    size_t at = text.find("known = dom birthday");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 20, "known = dom nosuchname");
    writefile(dir + "/birthdaybook.z", text);
}

// The names of the files in a directory.
std::vector<std::string> files(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

size_t occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The field of a log line ("pid=", "fds=", "argv=").
std::string field(const std::string &line, const std::string &name) {
    size_t at = line.find(" " + name);
    if (at == std::string::npos) return "";
    at += name.size() + 1;
    return line.substr(at, line.find(' ', at) == std::string::npos ? std::string::npos : line.find(' ', at) - at);
}

// The place of the first line that begins with the prefix (the count of
// lines when none does).
size_t firstline(const std::vector<std::string> &lines, const std::string &prefix) {
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return lines.size();
}

// Waits until the file exists.
bool appears(const std::string &path) {
    for (int waited = 0; access(path.c_str(), F_OK) != 0; waited += 5) {
        if (waited >= LONGWAIT) return false;
        usleep(5000);
    }
    return true;
}

std::string headline(const std::string &text) { return text.substr(0, text.find('\n')); }

TEST(Session, TheExamplesCheckCleanInBothMarkupsAndASeededErrorIsReported) {
    tree t = maketree();
    std::string dir = examples();
    Outcome o = tarno(t, dir, {"-v", "birthdaybook.z"});
    EXPECT_EQ(o.exitstatus, 0) << o.err << o.out;
    EXPECT_EQ(o.out + o.err, "");
    o = tarno(t, dir, {"-v", "birthdaybook.tex"}, {"MARKUP=latex"});
    EXPECT_EQ(o.exitstatus, 0) << o.err << o.out;
    EXPECT_EQ(o.out + o.err, "");
    seed(dir);
    o = tarno(t, dir, {"-v", "birthdaybook.z"});
    EXPECT_EQ(o.exitstatus, 1) << o.err;
    EXPECT_NE(o.out.find("nosuchname"), std::string::npos) << o.out;
    // The preprocessor's file is gone.
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

TEST(Session, AFailingPreprocessorEndsTheRunAndLeavesNoFile) {
    tree t = maketree();
    script(t, "zgather", "echo partial\nexit 3\n");
    std::string dir = examples();
    Outcome o = tarno(t, dir, {"-v", "birthdaybook.z"});
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(o.err, "tarno: section-related errors preclude other checks.\n");
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

TEST(Session, ThePreprocessorsVectorAndEachChildsDescriptors) {
    tree t = maketree();
    for (const char *name : {"zgather", "troff"}) logged(t, name);
    std::string dir = examples();
    Outcome o = tarno(t, dir, {"-UTF8", "-Gx", "-q", "birthdaybook"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    std::vector<std::string> gather = loglines(t, "zgather");
    ASSERT_EQ(gather.size(), 1u);
    // The encoding, the sections of the loaded toolkit, the name last.
    // (The loaded documents' list holds the newest first.)
    EXPECT_EQ(field(gather[0], "argv="),
              "zgather|-UTF8|toolkit|standard_toolkit|sequence_toolkit|number_toolkit|function_toolkit|"
              "relation_toolkit|set_toolkit|prelude|birthdaybook");
    std::vector<std::string> troff = loglines(t, "troff");
    ASSERT_EQ(troff.size(), 1u);
    EXPECT_EQ(field(troff[0], "argv="), "troff|-Gx|-q|-i|-mrproof");
    for (const std::string &line : loglines(t)) EXPECT_EQ(field(line, "fds="), "0,1,2") << line;
}

TEST(Session, TheDefaultModeTypesetsBesideTheDocumentThroughGroff) {
    tree t = maketree();
    std::string dir = examples();
    std::string zpagedir = dir + "/zpage";
    mkdir(zpagedir.c_str(), 0755);
    writefile(zpagedir + "/birthdaybook.z", readfile(dir + "/birthdaybook.z"));
    Outcome o = tarno(t, dir, {"birthdaybook.z"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    std::string dit = readfile(dir + "/birthdaybook.dit");
    // As many start marks as the typesetting test program makes of the
    // same document, which are as many as the root file has sites.
    std::string gathered = zpagedir + "/gathered";
    Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "birthdaybook"}, "",
                                        {"TARNOPATH=" + zpagedir, "MARKUP=groff"});
    writefile(gathered, g.out);
    Outcome z = testsupport::runprogram({ZPAGE, "-o", zpagedir + "/z.dit", "birthdaybook"}, g.out,
                                        {"TARNO=" + testsupport::testroot(), "TARNOPATH=" + zpagedir, "MARKUP=groff"});
    std::string expected = readfile(zpagedir + "/z.dit");
    EXPECT_GT(occurrences(dit, "\nx X ZS\n"), 10u);
    EXPECT_EQ(occurrences(dit, "\nx X ZS\n"), occurrences(expected, "\nx X ZS\n"));
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

TEST(Session, TheTroffsVectorIsKeptAndMinusJRunsTheCopyKeeper) {
    tree t = maketree();
    faketroff(t);
    std::string dir = examples();
    std::string argv = dir + "/argv";
    for (bool j : {false, true}) {
        unlink(argv.c_str());
        std::vector<std::string> args = {"-Hone", "-dq", "birthdaybook.z"};
        if (j) args.insert(args.begin(), "-j");
        Outcome o = tarno(t, dir, args, {"FAKETROFF_ARGV=" + argv});
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(readfile(argv), std::string("program ") + (j ? "roffcopy" : "troff") +
                                      "\ntroff\n-G0\n-Hone\n-dq\n-i\n-mrproof\n");
    }
}

// The lines of a text.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        out.push_back(text.substr(at, nl - at));
    return out;
}

// A preprocessor that lists the temporary directory before it runs: the
// troffs are started by then, and the run goes on after it.
void listingpreprocessor(const tree &t, const std::string &tmp, const std::string &listing) {
    script(t, "zgather", "ls " + tmp + " >" + listing + "\nexec " + testsupport::bindir() + "/zgather \"$@\"\n");
}

TEST(Session, AnUnwritableTypesetFileIsReplacedByATemporaryOne) {
    tree t = maketree();
    std::string dir = examples();
    mkdir((dir + "/birthdaybook.dit").c_str(), 0755);
    listingpreprocessor(t, dir + "/tmp", dir + "/during");
    Outcome o = tarno(t, dir, {"birthdaybook.z"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "tarno: cannot write to " + dir + "/birthdaybook.dit\ntarno: writing to " + dir +
                         "/tmp instead\n");
    // The temporary file is there while the run goes on, beside the
    // preprocessor's, and gone at its end.
    std::vector<std::string> during = lines(readfile(dir + "/during"));
    ASSERT_EQ(during.size(), 2u) << readfile(dir + "/during");
    EXPECT_EQ(during[0].substr(0, 5), "tarno");
    EXPECT_EQ(during[1].substr(0, 7), "zgather");
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

// The names among those given that begin with the prefix.
std::vector<std::string> named(const std::vector<std::string> &names, const std::string &prefix) {
    std::vector<std::string> out;
    for (const std::string &n : names)
        if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
    return out;
}

// The temporary directory the document's own: the document's typeset file
// stays at the end of the run, and a temporary one made in its place goes.
TEST(Session, InTheDocumentsOwnTemporaryDirectoryOnlyATemporaryTypesetFileGoes) {
    tree t = maketree();
    std::string dir = examples();
    Outcome o = tarno(t, dir, {"birthdaybook.z"}, {"TMP=" + dir});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_NE(readfile(dir + "/birthdaybook.dit").find("\nx trailer\n"), std::string::npos);
    unlink((dir + "/birthdaybook.dit").c_str());
    mkdir((dir + "/birthdaybook.dit").c_str(), 0755);
    listingpreprocessor(t, dir, dir + "/during");
    o = tarno(t, dir, {"birthdaybook.z"}, {"TMP=" + dir});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "tarno: cannot write to " + dir + "/birthdaybook.dit\ntarno: writing to " + dir + " instead\n");
    EXPECT_EQ(named(lines(readfile(dir + "/during")), "tarno").size(), 1u) << readfile(dir + "/during");
    EXPECT_EQ(named(files(dir), "tarno"), std::vector<std::string>{});
}

// A long document in troff mark-up: many paragraphs after the toolkit,
// each with a name not declared (so that each is a report the checker
// delivers, one by one).
std::string longdocument(const std::string &dir) {
    std::string text = ".ZH\nsection long parents standard_toolkit\n.ZE\n";
    for (int i = 0; i < 1000; i++) text += ".ZH\nx" + std::to_string(i) + " == nosuch" + std::to_string(i) + "\n.ZE\n";
    writefile(dir + "/long.z", text);
    return "long.z";
}

TEST(Session, AnInterruptWhileCheckingRemovesTheTypesetFile) {
    tree t = maketree();
    std::string dir = testsupport::scratchdir();
    running r = start(t, dir, {"-dv", longdocument(dir)});
    ASSERT_TRUE(waitfor(r, "auditheap() after cknextdef()...\n", LONGWAIT)) << r.seen;
    kill(r.pid, SIGINT);
    EXPECT_EQ(finish(r), 1);
    EXPECT_NE(r.seen.find("tarno: formatting interrupted; removing " + dir + "/long.dit\n"), std::string::npos)
        << r.seen.substr(r.seen.size() > 2000 ? r.seen.size() - 2000 : 0);
    EXPECT_NE(access((dir + "/long.dit").c_str(), F_OK), 0);
}

// Scripted previewers: one scenario each (the specification's first), their
// transcripts and the typeset streams their relays gave them.
struct previewers {
    std::string dir;
    std::vector<std::string> env;
    std::string transcript(int n) const { return readfile(dir + "/transcript." + std::to_string(n)); }
    std::string input(int n) const { return readfile(dir + "/input." + std::to_string(n)); }
};
previewers scripted(const std::string &dir, const std::vector<std::string> &scenarios) {
    previewers p{dir + "/proof", {}};
    mkdir(p.dir.c_str(), 0755);
    mkdir((p.dir + "/scenarios").c_str(), 0755);
    for (size_t i = 0; i < scenarios.size(); i++) writefile(p.dir + "/scenarios/" + std::to_string(i + 1), scenarios[i]);
    p.env = {"PROOF_SCRIPT=" + p.dir + "/scenarios", "PROOF_TRANSCRIPT=" + p.dir + "/transcript",
             "PROOF_INPUT=" + p.dir + "/input", "PROOF_TIMEOUT=60"};
    return p;
}

// Waits until the transcript ends.
bool transcriptended(const previewers &p, int n, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        std::string t = p.transcript(n);
        if (t.find("\nend\n") != std::string::npos || t.find("\nfail ") != std::string::npos) return true;
        usleep(20000);
    }
    return false;
}

// A termination signal ends the run at once, sooner than the dialogue's
// wait for an answer (ten seconds) would, and not by its time-out: each
// previewer of the windows is told to quit, the temporary files go.
void terminated(running &r, const std::string &dir, const previewers &p, std::initializer_list<int> windows) {
    auto sent = std::chrono::steady_clock::now();
    kill(r.pid, SIGTERM);
    EXPECT_EQ(finish(r), 1) << r.seen;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(10));
    EXPECT_EQ(r.seen.find("time-out"), std::string::npos) << r.seen;
    for (int n : windows) {
        EXPECT_TRUE(transcriptended(p, n, LONGWAIT)) << p.transcript(n);
        EXPECT_NE(p.transcript(n).find("\n< Q\\n\n"), std::string::npos) << p.transcript(n);
    }
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

// What the logging wrapper runs: the installed programs, but for the
// specification's troff, which once it has typeset waits (silent on its
// answer pipe) until both previewers have their streams through the relays:
// the whole of the specification's file and the start of the error
// window's.  The session waits for that troff, so it ends, and its relays
// with it, only once they have delivered.
std::string deliveringfirst(const std::string &dir, const previewers &p) {
    std::string real = dir + "/real", troff = testsupport::bindir() + "/troff";
    mkdir(real.c_str(), 0755);
    for (const char *name : {"pacecat", "rproof", "lproof"})
        symlink((testsupport::bindir() + "/" + name).c_str(), (real + "/" + name).c_str());
    std::string delivered = "cmp -s " + p.dir + "/input.1 " + dir + "/birthdaybook.dit && [ -s " + p.dir + "/input.2 ]";
    std::string script = "#!/bin/sh\n";
    script += "case \" $* \" in *\" -mrproof \"*) ;; *) exec " + troff + " \"$@\" ;; esac\n";
    script += troff + " \"$@\"\nstatus=$?\n";
    script += "n=0\nuntil " + delivered + " || [ $n -ge " + std::to_string(LONGWAIT / 10) + " ]\n";
    script += "do sleep 0.01; n=$((n + 1)); done\nexit $status\n";
    writefile(real + "/troff", script);
    chmod((real + "/troff").c_str(), 0755);
    return "LOGEXEC_REAL=" + real;
}

TEST(Session, BothWindowsGetTheirPreviewersThroughRelays) {
    tree t = maketree();
    for (const char *name : {"pacecat", "rproof", "lproof", "troff"}) logged(t, name);
    std::string dir = examples();
    seed(dir);
    previewers p = scripted(dir, {"connect\neof\n", "connect\neof\n"});
    std::vector<std::string> env = p.env;
    env.push_back(deliveringfirst(dir, p));
    Outcome o = tarno(t, dir, {"-x", "birthdaybook.z"}, env);
    EXPECT_EQ(o.exitstatus, 1) << o.err;
    EXPECT_EQ(o.err, "tarno: the interactive phase is not available yet\n");
    for (int n : {1, 2}) EXPECT_TRUE(transcriptended(p, n, LONGWAIT)) << p.transcript(n);
    std::string spec = p.transcript(1), err = p.transcript(2);
    EXPECT_EQ(spec.substr(0, spec.find('\n')), "argv proof -G0 -b 127.0.0.1!" + spec.substr(spec.find('!') + 1, 4) + " -s");
    EXPECT_EQ(err.substr(0, err.find('\n')).find("argv proof -G0 -i -b 127.0.0.1!"), 0u) << err;
    EXPECT_NE(spec.find("\nconnect 127.0.0.1!"), std::string::npos);
    // Each previewer's stream is its window's typeset file, through a relay.
    std::string dit = readfile(dir + "/birthdaybook.dit");
    EXPECT_EQ(p.input(1), dit);
    EXPECT_EQ(p.input(2).substr(0, 8), "x T ps\nx");
    // Every child holds only its standard descriptors; the relays are gone;
    // the error window's file was a temporary one, gone too.
    std::vector<std::string> relays = loglines(t, "pacecat");
    EXPECT_EQ(relays.size(), 2u);
    for (const std::string &line : loglines(t)) EXPECT_EQ(field(line, "fds="), "0,1,2") << line;
    for (const std::string &line : relays) EXPECT_TRUE(ended(std::stoi(field(line, "pid=")), LONGWAIT)) << line;
    std::vector<std::string> troffs = loglines(t, "troff");
    ASSERT_EQ(troffs.size(), 2u);
    EXPECT_EQ(field(troffs[1], "argv="), "troff|-G0|-Tpsc|-i|-mlproof");
    // The specification's previewer was accepted before the error window's troff started.
    std::vector<std::string> all = loglines(t);
    EXPECT_LT(firstline(all, "rproof"), firstline(all, "lproof"));
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

TEST(Session, ATerminationWhileTheErrorTroffStallsEndsAtOnce) {
    tree t = maketree();
    faketroff(t);
    std::string dir = examples();
    seed(dir);
    previewers p = scripted(dir, {"connect\neof\n", "connect\neof\n"});
    std::vector<std::string> env = p.env;
    env.push_back("FAKETROFF_SILENT=-mlproof");
    env.push_back("FAKETROFF_STALLED=" + dir + "/stalled");
    running r = start(t, dir, {"-x", "birthdaybook.z"}, env);
    // The error troff is asked its first question, and tarno waits for the
    // answer.
    ASSERT_TRUE(appears(dir + "/stalled")) << "the error troff was never asked";
    ASSERT_TRUE(asleep(r.pid, LONGWAIT));
    terminated(r, dir, p, {1, 2});
}

// -P: the graph window with its layout stage and relay, and its previewer
// accepted before the other two.
TEST(Session, TheGraphWindowsProcessesStartFirstAndLeaveNothingBehind) {
    tree t = maketree();
    for (const char *name : {"pacecat", "switchtail", "rproof", "lproof", "tproof", "troff", "dag"}) logged(t, name);
    std::string dir = examples();
    previewers p = scripted(dir, {"connect\neof\n", "connect\neof\n", "connect\neof\n"});
    Outcome o = tarno(t, dir, {"-P", "birthdaybook.z"}, p.env);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "tarno: the interactive phase is not available yet\n");
    for (int n : {1, 2, 3}) ASSERT_TRUE(transcriptended(p, n, LONGWAIT)) << p.transcript(n);
    std::string graph = p.transcript(1);
    std::string address = graph.substr(graph.find("127.0.0.1!"), 14);
    address = address.substr(0, address.find(' '));
    EXPECT_EQ(headline(graph), "argv proof -G0 -i -b " + address + " -s");
    EXPECT_EQ(headline(p.transcript(2)), "argv proof -G0 -b " + address + " -s");
    EXPECT_EQ(headline(p.transcript(3)), "argv proof -G0 -i -b " + address + " -s");
    for (int n : {1, 2, 3}) EXPECT_NE(p.transcript(n).find("\nconnect " + address + "\n"), std::string::npos);
    // The stage, then the relay that starts with the ring's first file.
    std::vector<std::string> stage = loglines(t, "dag"), relay = loglines(t, "switchtail");
    ASSERT_EQ(stage.size(), 1u);
    ASSERT_EQ(relay.size(), 1u);
    EXPECT_EQ(field(stage[0], "argv="), "dag|-G0");
    std::string first = field(relay[0], "argv=");
    EXPECT_EQ(first.rfind("switchtail|" + dir + "/tmp/tarno", 0), 0u) << first;
    EXPECT_EQ(first.size(), std::string("switchtail|" + dir + "/tmp/tarnoXXXXXX").size()) << first;
    std::vector<std::string> all = loglines(t);
    EXPECT_LT(firstline(all, "tproof"), firstline(all, "rproof"));
    EXPECT_LT(firstline(all, "rproof"), firstline(all, "lproof"));
    for (const std::string &line : all) EXPECT_EQ(field(line, "fds="), "0,1,2") << line;
    // No relay survives; the ring's files and the error window's are gone.
    std::vector<std::string> relays = loglines(t, "pacecat");
    relays.push_back(relay[0]);
    EXPECT_EQ(relays.size(), 3u);
    for (const std::string &line : relays) EXPECT_TRUE(ended(std::stoi(field(line, "pid=")), LONGWAIT)) << line;
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

// Waits until the file holds a whole line.
std::string wholeline(const std::string &path, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        std::string text = readfile(path);
        if (text.find('\n') != std::string::npos) return text;
        usleep(20000);
    }
    return readfile(path);
}

// The relay is told each new page of the graph window by name: the script
// manager's page, at the end of the document, in the ring's second file.
TEST(Session, TheGraphRelayIsToldTheScriptManagersPage) {
    tree t = maketree();
    std::string dir = examples();
    // A relay that keeps what it is told; its copying child outlives it
    // until the names' pipe closes.
    script(t, "switchtail", "echo \"$1\" >" + dir + "/relay.first\ncat >" + dir + "/relay.names\n");
    previewers p = scripted(dir, {"connect\neof\n", "connect\neof\n", "connect\neof\n"});
    Outcome o = tarno(t, dir, {"-P", "birthdaybook.z"}, p.env);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    std::string names = wholeline(dir + "/relay.names", LONGWAIT), first = readfile(dir + "/relay.first");
    EXPECT_EQ(first.rfind(dir + "/tmp/tarno", 0), 0u) << first;
    EXPECT_EQ(names.rfind(dir + "/tmp/tarno", 0), 0u) << names;
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 1) << names;
    EXPECT_NE(names, first);
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

// A relay and a previewer that quit at once: the writes to them fail, and
// checking and typesetting go on to the end.
TEST(Session, ARelayAndAPreviewerThatQuitAtOnceDoNotEndTheRun) {
    tree t = maketree();
    script(t, "switchtail", "exit 0\n");
    std::string dir = examples();
    previewers p = scripted(dir, {"connect\neof\n", "connect\neof\n", "connect\nexit 0\n"});
    Outcome o = tarno(t, dir, {"-P", "birthdaybook.z"}, p.env);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "tarno: the interactive phase is not available yet\n");
    EXPECT_NE(readfile(dir + "/birthdaybook.dit").find("\nx trailer\n"), std::string::npos);
    EXPECT_EQ(files(dir + "/tmp"), std::vector<std::string>{});
}

// The index builder's output joins the specification's troff input, so
// the index is in the typeset file and nothing reaches standard output.
TEST(Session, TheIndexIsTypesetIntoTheSpecificationsFile) {
    tree t = maketree();
    std::string dir = testsupport::scratchdir();
    writefile(dir + "/indexed.z", ".ZH\nsection indexed parents standard_toolkit\n.ZE\n.ZH\n[ALPHA, BETA]\n.ZE\n.ZN\n");
    Outcome o = tarno(t, dir, {"indexed.z"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out + o.err, "");
    std::string dit = readfile(dir + "/indexed.dit");
    EXPECT_NE(dit.find("\ntIndex\n"), std::string::npos) << dit;
}

// An index builder that exits without reading: the index's lines (more than
// a pipe holds) find no reader, and the typesetting goes on.
TEST(Session, AnIndexBuilderThatExitsUnreadDoesNotEndTheRun) {
    tree t = maketree();
    script(t, "specindex", "exit 0\n");
    std::string dir = testsupport::scratchdir();
    std::string text = ".ZH\nsection indexed parents standard_toolkit\n.ZE\n.ZH\n[";
    for (int i = 0; i < 1200; i++) text += (i == 0 ? "" : ", ") + std::string(60, 'N') + std::to_string(i);
    writefile(dir + "/indexed.z", text + "]\n.ZE\n.ZN\n");
    Outcome o = tarno(t, dir, {"indexed.z"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_NE(readfile(dir + "/indexed.dit").find("\nx trailer\n"), std::string::npos);
}

// A termination signal while the layout stage stalls on its first page ends
// the run at once: each previewer is told to quit, the ring's files go.
TEST(Session, ATerminationWhileTheLayoutStageStallsEndsAtOnce) {
    tree t = maketree();
    std::string dir = examples();
    script(t, "dag", "read line\n: >" + dir + "/stage.read\nexec cat >/dev/null\n");
    previewers p = scripted(dir, {"connect\neof\n", "connect\neof\n", "connect\neof\n"});
    running r = start(t, dir, {"-P", "birthdaybook.z"}, p.env);
    // The stage reads the first page, and tarno waits for its answer.
    ASSERT_TRUE(appears(dir + "/stage.read")) << "the stage was never written to";
    ASSERT_TRUE(asleep(r.pid, LONGWAIT));
    terminated(r, dir, p, {1, 2, 3});
}

}  // namespace
