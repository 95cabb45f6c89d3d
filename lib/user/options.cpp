// The option words of the main program: one table of words by their
// letter, one of the debug letters, and the settings they change.
#include <cstdlib>
#include <cstring>

#include "check.h"
#include "eject.h"
#include "lex.h"
#include "page.h"
#include "user.h"
#include "zlib.h"

namespace tarno {

// The plain option flags, each set TRUE by its evaluator below and cleared by resetoptions.
Boolean bopt = FALSE, eopt = FALSE, popt = FALSE, xopt = FALSE, Popt = FALSE;
Boolean Sopt = FALSE, kopt = FALSE, lopt = FALSE, topt = FALSE, zopt = FALSE;
// Replaced by the text of -l.
const char *fastimppath = "toolkit";
// Set together by -I; Ioptarg points into the option word itself, past -I.
Boolean ioptgiven = FALSE;
const char *Ioptarg = nullptr;
Boolean dbopt = FALSE, ddopt = FALSE, dhopt = FALSE, diopt = FALSE, dIopt = FALSE, dOopt = FALSE;
Boolean dropt = FALSE, dtopt = FALSE, dvopt = FALSE, dxopt = FALSE;

namespace {

// The debug letters and their flags (every flag is an int).
struct debugletter {
    char letter;
    int *flag;
};
// Searched by evaldDopt and cleared by resetoptions; the static_assert fails when an entry is
// added or removed without changing the count 19.
const debugletter debugletters[] = {
    {'b', &dbopt}, {'c', &dcopt}, {'d', &ddopt}, {'e', &deopt}, {'f', &dfopt}, {'h', &dhopt}, {'i', &diopt},
    {'I', &dIopt}, {'l', &dlopt}, {'m', &dmopt}, {'O', &dOopt}, {'p', &dpopt}, {'r', &dropt}, {'s', &dsopt},
    {'t', &dtopt}, {'v', &dvopt}, {'w', &dwopt}, {'x', &dxopt}, {'z', &dzopt},
};
static_assert(sizeof debugletters / sizeof debugletters[0] == 19);

// A decimal number at the start of text, what follows it ignored.
Boolean leadingnumber(const char *text, int &n) {
    // The first character must itself be a digit, which rejects the signs and spaces strtol would
    // accept; -h64k reads 64, and values above 0x7fffffff fail.
    char *end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text || !(*text >= '0' && *text <= '9') || v > 0x7fffffffL) return FALSE;
    n = static_cast<int>(v);
    return TRUE;
}

// Returns TRUE so an evaluator can return its result directly.
Boolean setflags(std::initializer_list<Boolean *> flags) {
    for (Boolean *f : flags) *f = TRUE;
    return TRUE;
}

// -BE chooses eager and -BL lazy; any other third character, or none, fails the word.
Boolean optB(const char *w) {
    if (w[2] == 'E') Bmode = BIOEAGER;
    else if (w[2] == 'L') Bmode = BIOLAZY;
    else return FALSE;
    return TRUE;
}
// -D clears the debug flags named after it, -d sets them.
Boolean optD(const char *w) { return evaldDopt(w, FALSE); }
Boolean optd(const char *w) { return evaldDopt(w, TRUE); }
// The whole word, -G included, is kept; resetoptions restores -G0.
Boolean optG(const char *w) {
    Gopt = w;
    return TRUE;
}
// Besides keeping the text after -I, this turns on the t debug flag.
Boolean optI(const char *w) {
    ioptgiven = TRUE;
    Ioptarg = w + 2;
    dtopt = TRUE;
    return TRUE;
}
Boolean optL(const char *w) {
    int n = 0;
    if (!leadingnumber(w + 2, n)) return FALSE;
    doorslevel = static_cast<unsigned>(n);
    return TRUE;
}
// -P also sets the x option and the t debug flag; -S and -k likewise set the t flag.
Boolean optP(const char *) { return setflags({&Popt, &xopt, &dtopt}); }
Boolean optS(const char *) { return setflags({&Sopt, &dtopt}); }
// Only the exact words -UTF8 and -UCS4 are accepted.
Boolean optU(const char *w) {
    if (strcmp(w, "-UTF8") == 0) encoding = UTF8;
    else if (strcmp(w, "-UCS4") == 0) encoding = UCS4;
    else return FALSE;
    return TRUE;
}
Boolean optV(const char *) {
    fptrace("%s\n", releasedetails());
    return TRUE;
}
Boolean optW(const char *w) { return evalwWopt(w, FALSE); }
// -w alone sets wopt; -w followed by letters goes to evalwWopt, which sets wsopt.
Boolean optw(const char *w) {
    if (w[2] == 0) wopt = TRUE;
    else return evalwWopt(w, TRUE);
    return TRUE;
}
Boolean optb(const char *) { return setflags({&bopt}); }
Boolean opte(const char *) { return setflags({&eopt}); }
Boolean optp(const char *) { return setflags({&popt}); }
Boolean optv(const char *) { return setflags({&vopt}); }
Boolean optx(const char *) { return setflags({&xopt}); }
Boolean optg(const char *) { return setflags({&gopt}); }
Boolean optj(const char *) { return setflags({&jopt}); }
Boolean optk(const char *) { return setflags({&kopt, &dtopt}); }
Boolean optt(const char *) { return setflags({&topt}); }
Boolean optz(const char *) { return setflags({&zopt}); }
Boolean opth(const char *w) {
    int n = 0;
    if (!leadingnumber(w + 2, n)) return FALSE;
    initheapsize(static_cast<nattype>(n));
    return TRUE;
}
// A second -l is reported and ignored: the first path stays and the word still counts as read.
Boolean optl(const char *w) {
    if (lopt) {
        fpreport("option -l can be used only once.\n");
        return TRUE;
    }
    lopt = TRUE;
    fastimppath = w + 2;
    return TRUE;
}

// The option words by the letter after "-", which alone decides; the
// evaluators that take a text read it from the rest of the word.
struct optionword {
    char letter;
    Boolean (*eval)(const char *word);
};
// Since only the second character decides, -bogus is read as -b; evaluators that take text read it
// from word + 2.
const optionword optionwords[] = {
    {'B', optB}, {'D', optD}, {'G', optG}, {'I', optI}, {'L', optL}, {'P', optP}, {'S', optS}, {'U', optU},
    {'V', optV}, {'W', optW}, {'b', optb}, {'d', optd}, {'e', opte}, {'g', optg}, {'h', opth}, {'j', optj},
    {'k', optk}, {'l', optl}, {'p', optp}, {'t', optt}, {'v', optv}, {'w', optw}, {'x', optx}, {'z', optz},
};

}  // namespace

// Flags are set as the letters are read, so in -dbq the b flag stays set though q fails the word;
// -d alone succeeds and changes nothing.
Boolean evaldDopt(const char *word, Boolean on) {
    for (const char *c = word + 2; *c != 0; c++) {
        const debugletter *found = nullptr;
        for (const debugletter &d : debugletters)
            if (d.letter == *c) found = &d;
        if (found == nullptr) return FALSE;
        *found->flag = on;
    }
    return TRUE;
}

// Each letter after -w or -W must be s; -Wss clears wsopt, while -wsx fails after setting it.
Boolean evalwWopt(const char *word, Boolean on) {
    for (const char *c = word + 2; *c != 0; c++) {
        if (*c != 's') return FALSE;
        wsopt = on;
    }
    return TRUE;
}

// A word without a leading dash, or whose letter is not in the table, gives FALSE; otherwise the
// result is wholly that of the letter's evaluator.
Boolean evalopt(const char *word) {
    if (word[0] != '-') return FALSE;
    for (const optionword &o : optionwords) {
        if (o.letter == word[1]) return o.eval(word);
    }
    return FALSE;
}

// Returns every setting to its default, the debug flags through the same table evaldDopt searches.
void resetoptions() {
    for (Boolean *f : {&bopt, &eopt, &popt, &vopt, &xopt, &Popt, &Sopt, &jopt, &kopt, &lopt, &topt, &zopt,
                       &ioptgiven, &wopt, &wsopt, &gopt})
        *f = FALSE;
    for (const debugletter &d : debugletters) *d.flag = FALSE;
    Gopt = "-G0";
    fastimppath = "toolkit";
    Ioptarg = nullptr;
    Bmode = BIOEAGER;
    doorslevel = 0;
    encoding = UNKNOWN;
}

}  // namespace tarno
