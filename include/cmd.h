// Commands: the record that describes a command once (its menu text, its
// tests of applicability, how a command cell is built and how it is
// performed), the performing function of each kind of performance, typed,
// and the services of the session that a command library may use.
//
// A command library includes this header and the headers of the libraries
// below it, never the session's or the windows' own: what it needs of the
// session (messages, dialogues, result paragraphs, jumps, new goals, the
// phrase readers, the current window and the settings a command reads)
// comes through cmdservices, which the session fills when it starts.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "eject.h"
#include "heap.h"
#include "misc.h"

namespace tarno {

typedef celltype listtype;   // as list.h has it
struct window;               // a window of the session, passed back to the services only

// ---------------------------------------------------------------- applicability
// The answer of an applicability test: a key whose first character is Y
// means "applicable" and names the variant that will be performed; any
// other key (by convention beginning N_) names why the command does not
// apply.  Keys are constants in the code; their texts explain them to the
// user at the edges (the why-not message file).
struct whytype {
    const char *key;
    constexpr bool applicable() const { return key != nullptr && key[0] == 'Y'; }
};

// Which selections the command receives.
enum whichselstype : uint32_t {
    THISWINONLY = 0,   // the selection of the window in which the user selected
    ERRWINTOO = 1,     // the error window's current selection in front of the specification's
};

// Whether a tactic may use the command.
enum tacabletype : uint32_t { PLAYORAPPLY = 0, PLAYONLY = 1, NOTINTAC = 2 };

// How the command is performed, and so what its performing function takes
// and returns.
enum interptype : uint32_t {
    VOIDFN = 0,        // (window, command cell): does all its work itself
    MULTI = 1,         // (zed): the rewritten paragraph
    MULTIC = 2,        // (zed, command cell): the rewritten paragraph
    MULTIDS = 3,       // (zed): a pair of the rewritten paragraph and further goals
    ZEDS2DEF = 4,      // (list of zeds): one paragraph
    CMD2DEF = 5,       // (window, command cell): one paragraph, or bottom when cancelled
    CMD2GOALS = 6,     // (window, command cell): a list of goals, or bottom
    AXIOM = 7,         // none: the goal is closed by the dispatch itself
    ELIMINATION = 8,   // (zed): a list of goals
    MUTAC = 9,         // (goal, zed): a pair of a side goal and a list of the rewritten goal
    LEMMA = 10,        // (window, command cell): the new goal, or bottom
    REWRITE = 11,      // (window, command cell): the rewritten goal and goals it needs, or bottom
    WHYNOT = 12,       // none: the why-not dialogue
};
constexpr unsigned NINTERPS = 13;

// The performing function of each kind of performance.
template <interptype I> struct performer;
template <> struct performer<VOIDFN> { using type = void (*)(window *w, celltype cmd); };
template <> struct performer<MULTI> { using type = celltype (*)(celltype zed); };
template <> struct performer<MULTIC> { using type = celltype (*)(celltype zed, celltype cmd); };
template <> struct performer<MULTIDS> { using type = celltype (*)(celltype zed); };
template <> struct performer<ZEDS2DEF> { using type = celltype (*)(listtype zeds); };
template <> struct performer<CMD2DEF> { using type = celltype (*)(window *w, celltype cmd); };
template <> struct performer<CMD2GOALS> { using type = listtype (*)(window *w, celltype cmd); };
template <> struct performer<AXIOM> { using type = std::nullptr_t; };
template <> struct performer<ELIMINATION> { using type = listtype (*)(celltype zed); };
template <> struct performer<MUTAC> { using type = celltype (*)(celltype goal, celltype zed); };
template <> struct performer<LEMMA> { using type = celltype (*)(window *w, celltype cmd); };
template <> struct performer<REWRITE> { using type = listtype (*)(window *w, celltype cmd); };
template <> struct performer<WHYNOT> { using type = std::nullptr_t; };

// A performing function of one of the kinds: the member of the record's
// kind is the one set (dofnof sets it from the kind given), and it is read
// only through performing, which checks the kind.
union dofntype {
    std::nullptr_t none;
    performer<VOIDFN>::type voidfn;
    performer<MULTI>::type multi;
    performer<MULTIC>::type multic;
    performer<MULTIDS>::type multids;
    performer<ZEDS2DEF>::type zeds2def;
    performer<CMD2DEF>::type cmd2def;
    performer<CMD2GOALS>::type cmd2goals;
    performer<ELIMINATION>::type elimination;
    performer<MUTAC>::type mutac;
    performer<LEMMA>::type lemma;
    performer<REWRITE>::type rewrite;
};

namespace cmddetail {
// The member of dofntype that holds a kind's function (none for AXIOM and
// WHYNOT).
template <interptype I> constexpr auto member() {
    if constexpr (I == VOIDFN) return &dofntype::voidfn;
    else if constexpr (I == MULTI) return &dofntype::multi;
    else if constexpr (I == MULTIC) return &dofntype::multic;
    else if constexpr (I == MULTIDS) return &dofntype::multids;
    else if constexpr (I == ZEDS2DEF) return &dofntype::zeds2def;
    else if constexpr (I == CMD2DEF) return &dofntype::cmd2def;
    else if constexpr (I == CMD2GOALS) return &dofntype::cmd2goals;
    else if constexpr (I == ELIMINATION) return &dofntype::elimination;
    else if constexpr (I == MUTAC) return &dofntype::mutac;
    else if constexpr (I == LEMMA) return &dofntype::lemma;
    else if constexpr (I == REWRITE) return &dofntype::rewrite;
    else return &dofntype::none;
}
}  // namespace cmddetail

// The performing function f of kind I, for a record's dofn.
template <interptype I> constexpr dofntype dofnof(typename performer<I>::type f) {
    dofntype d{nullptr};
    if constexpr (!std::is_same_v<typename performer<I>::type, std::nullptr_t>) d.*cmddetail::member<I>() = f;
    return d;
}

// ---------------------------------------------------------------- the command record
// One command, described once; the command table holds one per command
// cell constructor, in the constructors' order.
struct cmdobjecttype {
    const char *text;                                   // menu text, also the rule name in tactics
    whytype (*abfn)(window *w, listtype zeds);          // applicability to the whole selection
    whytype (*abfn1)(celltype zed);                     // applicability to one zed, or none
    whichselstype whichsels;
    celltype (*mkfn)(listtype zeds);                    // the command cell's maker, or none
    tacabletype tacable;
    // The command cell from a rule's arguments in a tactic, or bottom; or none.
    celltype (*tafn)(window *w, listtype args, celltype goal, celltype zedenv, celltype formenv);
    interptype interp;
    dofntype dofn;                                      // of the kind interp, or none
};

// The performing function of a record of kind I; a record of another kind
// is an internal error.
template <interptype I> typename performer<I>::type performing(const cmdobjecttype &r) {
    if (r.interp != I) {
        char why[160];
        snprintf(why, sizeof why, "command \"%s\" of kind %u performed as kind %u", r.text, unsigned(r.interp),
                 unsigned(I));
        eject(why);
    }
    return r.dofn.*cmddetail::member<I>();
}

// ---------------------------------------------------------------- the session's services
// The settings a command reads, as the options set them.
struct cmdsettings {
    Boolean Popt;    // the graph window is on
    Boolean xopt;    // the windows of both documents are on
    Boolean diopt;   // tactic interpretation traced
    Boolean dIopt;   // tactic steps traced
    Boolean dxopt;   // command dispatch traced
    Boolean dvopt;   // decision procedures traced
    Boolean dropt;   // rewriting traced
    Boolean ddopt;   // door and dependency traces
    Boolean dhopt;   // heuristics traced
};

// What a command asks of the session.  Every entry is set: one the session
// has not built yet ends the run naming the service.
struct cmdservicestype {
    // Messages and dialogues of a window.  A dialogue's answer is the
    // caller's to free (myfree); null when the user cancelled.
    void (*inform)(window *w, const char *text);
    void (*showmoan)(window *w, celltype def);
    char *(*dialogue)(window *w, const char *prompt, const char *dflt);
    void (*wait)(window *w);
    void (*nowt)(window *w);
    // A result paragraph appended to the error document and shown; a jump
    // of a window's selection to a selection number of a document.
    void (*putleft)(celltype def, ordtype style, celltype cmd);
    void (*sendjump)(window *w, nattype number, celltype doc, listtype zeds);
    // The goal table's record of a step (a triple: cyclic, new goals, hard
    // goals) and the display of its outcome.
    celltype (*newsubgoals)(window *w, celltype goal, listtype attempts, celltype cmd, celltype autoaxiom);
    void (*shownewgoals)(window *w, celltype goal, listtype goals, listtype hardgoals);
    // The phrase readers: the user's text checked in the context of a zed
    // (or a document); bottom when it does not read.
    celltype (*strtopred)(window *w, const char *text, celltype zed);
    celltype (*strtoterm)(window *w, const char *text, celltype zed, celltype type);
    celltype (*strtoterms)(window *w, const char *text, celltype zed);
    celltype (*strtodec)(window *w, const char *text, celltype zed);
    celltype (*strtodecls)(window *w, const char *text, celltype zed);
    celltype (*strtosch)(window *w, const char *text, celltype zed);
    celltype (*strtodecor)(window *w, const char *text, celltype doc);
    celltype (*strtoname)(window *w, const char *text, celltype doc);
    // The window of the command being performed, and the three windows.
    window *(*current)();
    window *specwindow, *errwindow, *dagwindow;
    cmdsettings settings;
};

namespace cmddetail {
[[noreturn]] inline void unserved(const char *service) {
    char why[120];
    snprintf(why, sizeof why, "the session's service %s is not available", service);
    eject(why);
}
}  // namespace cmddetail

// The services, with every entry ending the run until the session fills it.
inline cmdservicestype cmdservices = {
    [](window *, const char *) { cmddetail::unserved("inform"); },
    [](window *, celltype) { cmddetail::unserved("showmoan"); },
    [](window *, const char *, const char *) -> char * { cmddetail::unserved("dialogue"); },
    [](window *) { cmddetail::unserved("wait"); },
    [](window *) { cmddetail::unserved("nowt"); },
    [](celltype, ordtype, celltype) { cmddetail::unserved("putleft"); },
    [](window *, nattype, celltype, listtype) { cmddetail::unserved("sendjump"); },
    [](window *, celltype, listtype, celltype, celltype) -> celltype { cmddetail::unserved("newsubgoals"); },
    [](window *, celltype, listtype, listtype) { cmddetail::unserved("shownewgoals"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtopred"); },
    [](window *, const char *, celltype, celltype) -> celltype { cmddetail::unserved("strtoterm"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtoterms"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtodec"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtodecls"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtosch"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtodecor"); },
    [](window *, const char *, celltype) -> celltype { cmddetail::unserved("strtoname"); },
    []() -> window * { cmddetail::unserved("current"); },
    nullptr,
    nullptr,
    nullptr,
    {},
};

// A message formatted with the printf conventions into at most 127
// characters (a longer one is cut there) and shown on the window's message
// line.
TARNO_PRINTF(2, 3) inline void popup(window *w, const char *format, ...) {
    char text[128];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    cmdservices.inform(w, text);
}

}  // namespace tarno
