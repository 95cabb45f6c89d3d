// The base library: line writers, checked allocation and file wrappers,
// reports on standard error, small input and pipe helpers, keyed message
// tables, installation paths and the search for input files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#define TARNO_PRINTF(f, a) __attribute__((format(printf, f, a)))

namespace tarno {

// The truth type of the base library's functions.
typedef int Boolean;
constexpr Boolean FALSE = 0;
constexpr Boolean TRUE = 1;

// ---------------------------------------------------------------- flags
// Debugging and statistics flags of the main program, set from its options
// (plain globals so that the library can test them without the session).
extern Boolean dsopt;   // -d s: report the size of every root at the end
extern int dzopt;       // -d z: site numbering and site search traces
extern int dmopt;       // -d m: machine-state traces
extern int dwopt;       // -d w: rewrite-rule match traces
extern Boolean gopt;    // -g: statistics and trace lines

// The mark-up name ("groff" unless the program sets it from MARKUP).
extern const char *markup;
// TRUE iff the mark-up is LaTeX; only the name "latex" selects it.
Boolean latexmarkup();

// ---------------------------------------------------------------- line writers
struct lineformat {
    Boolean isstrg;       // TRUE for a string writer
    int32_t linelength;   // characters written since the last newline
    lineformat *next;     // link in the free list
    union {
        FILE *fp;
        struct {
            char *str;    // start of the buffer
            char *sptr;   // where the next character goes (always a NUL there)
            int32_t cnt;  // bytes still free
        } s;
    } u;
};

extern int maxlinelength;          // wrap column of file writers (79)
extern Boolean bare;               // TRUE: no newline written at the wrap column
extern lineformat *lfilefreelist;  // returned string writers

lineformat *writetofile(FILE *fp);
lineformat *writetostr();
void endwritetostr(lineformat *outlp);
int writeb(const char *text, lineformat *outlp);
void writech(lineformat *outlp, int c);
void writeln(lineformat *outlp, const char *text);
void writef(lineformat *outlp, const char *format, ...) TARNO_PRINTF(2, 3);
void writelnf(lineformat *outlp, const char *format, ...) TARNO_PRINTF(2, 3);
void writespaces(lineformat *outlp, int count);
void cr(lineformat *outlp);
void srealloc(lineformat *outlp, int needed);

// ---------------------------------------------------------------- checked wrappers
enum exittype { EJECT = 0, RETURN = 1 };

void *myalloc(size_t size);
void *myrealloc(void *memory, size_t size);
void myfree(void *memory);
char *mystrdup(const char *text);   // a copy made with myalloc
FILE *myfopen(const char *path, const char *mode, exittype policy);
void myfclose(FILE *stream);
int myopen(const char *path, int flags);
void myclose(int fd);
int mycreat(const char *path, int mode);

// ---------------------------------------------------------------- reports
// Messages to the user, trace output and debugging output on standard error,
// with "<programname>: " in front when the format is a whole line.
void fpreport(const char *format, ...) TARNO_PRINTF(1, 2);
void fptrace(const char *format, ...) TARNO_PRINTF(1, 2);
void fpdebug(const char *format, ...) TARNO_PRINTF(1, 2);

// ---------------------------------------------------------------- small operations
char *dgets(char *buffer, int length, int fd);
char *trimspaces(char *text);
void oneway(int *readend, int *writeend);
void twoway(int *from0, int *to0, int *from1, int *to1);

// ---------------------------------------------------------------- message tables
struct keyedmess {
    char *key;
    char *mess;
    keyedmess *next;
};

struct messtabletype {
    const char *filename;   // relative to the installation root
    Boolean ready;          // TRUE once the file has been read
    keyedmess *table[64];
};

// The text of key, reading the file at the first lookup; nullptr when the
// file has no line for key.
const char *messfind(messtabletype *table, const char *key);
// As messfind, but a missing key ends the run.
const char *messlookup(messtabletype *table, const char *key);

// ---------------------------------------------------------------- paths
char *rooted(const char *path);
Boolean atvark();
char *findinput(const char *name, const char *suffix);
const char *getpwd();
extern const char *tmpdir;
void inittmpdir();
char *changesuffix(const char *path, const char *suffix);
char *dirname(const char *path);

}  // namespace tarno
