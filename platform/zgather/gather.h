// zgather: the preprocessor that turns a document and the sections it builds
// on into one Unicode Z text.  The pieces: the two mark-ups (how a file's
// formal paragraphs, section header and key directives are told apart, and
// how the directives zgather adds are written), the sections found and put
// in order, and the output (the converter's input, the mark-up files).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zgather {

// A formal paragraph of a marked-up file: its first and last lines
// (counted from 1) and its text between the opening and the closing mark.
struct paragraph {
    long first = 0;
    long last = 0;
    std::string text;
};

// The section header's content: the section's name and its parents in the
// order written.
struct header {
    std::string name;
    std::vector<std::string> parents;
};

// The requests (troff) or directive names (LaTeX) of the directives that
// zgather writes, each with the blank behind it.
struct directivenames {
    const char *rootpath;
    const char *file;
    const char *line;
    const char *mud;
};

// The paragraphs of a file as its lines are read: one opens at a line,
// gathers text, and closes at a line.
struct cutter {
    std::vector<paragraph> out;
    paragraph p;
    bool formal = false;

    void open(size_t line, std::string_view text);
    void add(std::string_view text) { p.text.append(text); }
    void close(size_t line);
};

class dialect {
public:
    dialect(const char *suffix, const char *converter, bool keepsinformal, directivenames names)
        : suffix_(suffix), converter_(converter), keepsinformal_(keepsinformal), names(names) {}
    virtual ~dialect() = default;
    const char *suffix() const { return suffix_; }         // of a section's file
    const char *converter() const { return converter_; }   // the program that converts it
    // Whether the converter passes informal text on (troff) rather than
    // dropping it (LaTeX): then informal text gets line directives too.
    bool keepsinformal() const { return keepsinformal_; }
    // The formal paragraphs of a file's lines, in order.
    std::vector<paragraph> paragraphs(const std::vector<std::string_view> &lines) const;
    // The header a paragraph's text holds, when it is a section header.
    virtual bool isheader(const std::string &text, header *h) const = 0;
    // Whether a line is a key directive (the lines a mark-up file holds).
    virtual bool iskeyline(std::string_view line) const = 0;
    // The directive lines zgather writes, each ended by a newline.  The
    // mark-up file's name is taken as it is, up to the next double quote.
    std::string rootpathline(const std::string &path) const;
    std::string fileline(const std::string &path) const;
    std::string lineline(long line) const;
    std::string mudline(const std::string &path) const;
    // The header paragraph that a section without one is read with.
    virtual std::string headerpara(const header &h) const = 0;

protected:
    // Takes line i of a file into the paragraphs being cut.
    virtual void cut(cutter &c, size_t i, std::string_view line) const = 0;

private:
    const char *suffix_;
    const char *converter_;
    bool keepsinformal_;
    directivenames names;
};

std::unique_ptr<dialect> troffdialect();
std::unique_ptr<dialect> latexdialect();

// A file's text as lines, without their newlines.
std::vector<std::string_view> splitlines(std::string_view text);

// A string in the directives' quotes: a backslash before each double quote
// and backslash.
std::string quoted(const std::string &s);

// One section of the set: where its file is, what it says, and whether the
// session has it already (then only its keys are used).
struct section {
    header head;
    std::string path;
    std::string text;
    std::vector<paragraph> paras;
    bool loaded = false;
    bool headerless = false;   // the document without a header of its own
};

// Finds the document and every section it builds on, prelude first and
// parents before children; false after a message naming the section that is
// missing, cyclic or without a header.
bool gathersections(const dialect &d, const std::string &document,
                    const std::vector<std::string> &loaded, std::vector<section> *order);

// The key directives in force in order[i]: those of prelude and of every
// section it builds on, then its own, as a mark-up file holds them.
std::string keysof(const dialect &d, const std::vector<section> &order, size_t i);

// The converter's input: the rootpath directive, the keys of the loaded
// sections from the mark-up files named by keyfiles (one per section, ""
// for the sections not loaded), then every other section's file after a
// file directive (and the header paragraph of a section without one), with
// a line directive before each formal paragraph.
std::string converterinput(const dialect &d, const std::vector<section> &order,
                           const std::vector<std::string> &keyfiles);

// The mark-up file name of a section's file: the path up to and including
// its last '.', the section's name and ".mud".
std::string mudpath(const section &s);

// Writes contents to path through a temporary file in the same directory
// and a rename, unless the file holds them already; false after a message.
bool writeatomically(const std::string &path, const std::string &contents);

}  // namespace zgather
