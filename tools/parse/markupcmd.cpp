// Phrases and files through the mark-up command: the command of the
// installation runs without a shell, on the document's mark-up directive
// file and the phrase (written to a private temporary file) or the file;
// its output, in the session's encoding, is parsed once with the phrase's
// start token on a lexer state of its own, with the document's operator
// templates in force.  The document's waiting paragraphs are set aside
// meanwhile, so that the result is the phrase's own paragraph or report.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "actions.h"
#include "eject.h"
#include "types.h"

extern char **environ;

namespace tarno {

int inphrase = 0;

namespace {

celltype setaside = 0;   // the document's waiting paragraphs while a phrase is read

const char *encodingoption() {
    switch (encoding) {
    case UCS4: return "-UCS4";
    case UTF8: return "-UTF8";
    case UTF16BE: return "-UTF16BE";
    default: return nullptr;
    }
}

// Runs the mark-up command on the mud file and the input, its standard
// output collected in *out; false when it could not start or did not exit
// with 0 (its own message on standard error says why).
bool runmarkup(char language, const std::string &mud, const char *input, std::string *out) {
    char *command = rooted("orv/bin/markup");
    std::string option = std::string("-") + language;
    std::vector<char *> argv = {const_cast<char *>("markup"), option.data(), const_cast<char *>(mud.c_str()),
                                const_cast<char *>(input), nullptr};
    // The session's encoding reaches the command through its environment.
    std::string setting;
    std::vector<char *> envp;
    for (char **e = environ; *e != nullptr; e++)
        if (std::strncmp(*e, "MARKUPENCODING=", 15) != 0) envp.push_back(*e);
    if (const char *enc = encodingoption()) {
        setting = std::string("MARKUPENCODING=") + enc;
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        myfree(command);
        return false;
    }
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (dup2(fds[1], STDOUT_FILENO) >= 0) execve(command, argv.data(), envp.data());
        char message[512];
        int n = snprintf(message, sizeof message, "%s: cannot run %s: %s\n", programname, command, strerror(errno));
        if (n > 0) (void)!write(STDERR_FILENO, message, static_cast<size_t>(n));
        _exit(127);
    }
    myfree(command);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out->append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Parses the converted text once on a state of its own; the oldest
// paragraph made is the result.
celltype parseconverted(const std::string &text, const char *name, celltype doc, nattype start, unsigned language,
                        bool popup) {
    std::string bytes = text;
    FILE *fp = bytes.empty() ? fopen("/dev/null", "r") : fmemopen(bytes.data(), bytes.size(), "r");
    if (fp == nullptr) eject("fmemopen failed in yyparsepopup");
    setaside = parsedefs;
    parsedefs = nil;
    phrasedefs = nil;
    inphrase++;
    pushlexstate(name, fp, start);
    initst();
    lexer->language = language;
    yyclearfixs();
    yynewfixs(doc_fixs(doc));
    for (celltype l = doc_fixs(doc); l != nil; l = conslist_tail(l)) yynewtokens(fix_toks(conslist_head(l)));
    if (yyparse() != 0 && popup) {
        report("S_EXCESS");
        // The error paragraph of the last report goes; its report becomes
        // the oldest paragraph, the result.
        if (parsedefs != nil && kindof(doordefval(conslist_head(parsedefs))) == con::errordef) {
            parsedefs = conslist_tail(parsedefs);
            if (parsedefs != nil) {
                celltype last = conslist_head(parsedefs);
                parsedefs = conslist_tail(parsedefs);
                parsedefs = parsedefs == nil ? mkconslist(last, nil) : tsil(parsedefs, last);
            }
        }
    }
    celltype result = bottom;
    for (celltype l = parsedefs; l != nil; l = conslist_tail(l)) result = conslist_head(l);
    poplexstate();
    fclose(fp);
    inphrase--;
    parsedefs = setaside;
    setaside = 0;
    return result;
}

std::string docmud(celltype doc) { return mudfilename(symtext(doc_path(doc)), doc_word(doc)); }

}  // namespace

void phraseroots() {
    if (setaside != 0) collroot2(&setaside);
}

std::string mudfilename(const char *path, celltype sectionword) {
    std::string p = path;
    size_t dot = p.rfind('.');
    std::string stem = dot == std::string::npos ? p + "." : p.substr(0, dot + 1);
    // The section's name in UTF-8, as file names on this system are written.
    for (const zchartype *z = wsymtext(word_wsym(sectionword)); *z != 0; z++) {
        zchartype c = *z;
        if (c < 0x80) {
            stem += static_cast<char>(c);
            continue;
        }
        int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        stem += static_cast<char>((extra == 1 ? 0xC0 : extra == 2 ? 0xE0 : 0xF0) | (c >> (6 * extra)));
        for (int k = extra - 1; k >= 0; k--) stem += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
    }
    return stem + ".mud";
}

celltype yyparsefile(const char *path, celltype doc, nattype starttoken, unsigned language) {
    // Only a regular file is handed to the command (a directory or a
    // device would be read as if it were one).
    struct stat st;
    if (stat(path, &st) != 0) {
        fpreport("cannot read %s: %s\n", path, strerror(errno));
        return bottom;
    }
    if (!S_ISREG(st.st_mode)) {
        fpreport("%s is not a regular file\n", path);
        return bottom;
    }
    std::string text;
    if (!runmarkup(language == TACLEX ? 't' : 'z', docmud(doc), path, &text)) return bottom;
    return parseconverted(text, path, doc, starttoken, language, false);
}

celltype yyparsepopup(const char *text, celltype doc, nattype starttoken) {
    if (tmpdir == nullptr) inittmpdir();
    std::string name = std::string(tmpdir) + "/tarnoXXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) eject("mktemp failed in yyparsepopup");
    size_t length = strlen(text), done = 0;
    while (done < length) {
        ssize_t n = write(fd, text + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    std::string converted;
    bool ran = done == length && runmarkup('z', docmud(doc), name.c_str(), &converted);
    if (unlink(name.c_str()) != 0) eject("unlink failed in yyparsepopup");
    if (!ran) return bottom;
    return parseconverted(converted, "popup", doc, starttoken, ZEDLEX, true);
}

celltype yyparsename(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::NAMESTART); }
celltype yyparsepred(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::PREDSTART); }
celltype yyparsesch(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::STXTSTART); }
celltype yyparseterm(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::TERMSTART); }
celltype yyparseterms(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::TERMSSTART); }
celltype yyparsedec(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::DECSTART); }
celltype yyparsedecls(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::DECLSSTART); }
celltype yyparsedecor(const char *text, celltype doc) { return yyparsepopup(text, doc, tok::DECORSTART); }
celltype yyparsetac(const char *path, celltype doc) { return yyparsefile(path, doc, tok::TACSTART, TACLEX); }
celltype yythatterm(const char *path, celltype doc) { return yyparsefile(path, doc, tok::TERMSTART, ZEDLEX); }

}  // namespace tarno
