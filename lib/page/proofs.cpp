// Printed proofs and the script manager, two pages of the graph window:
// the printed proof typesets a goal, the command of each step and every
// sub-goal in turn, numbering sub-goals and showing a sub-goal reached more
// than once only once; the script manager lists every named conjecture of
// every document with the state of its proof script file.  Both are troff
// input on the graph window's connection, written into the next file of
// its ring and announced to the relay.  Also the session record's defaults.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pagesession.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

void nomanageinit() {}
void nomanage(celltype) {}
celltype nottactic(const char *, celltype) { return bottom; }

}  // namespace

std::string tablecmdname(celltype cmd) {
    const char *label = conslabel[kindof(cmd)];
    return label != nullptr ? label : hp_constext(kindof(cmd));
}

std::string tablecmdlabel(celltype cmd) {
    char text[64];
    switch (kindof(cmd)) {
    case con::tacsucccmd:
        snprintf(text, sizeof text, " success %u", static_cast<unsigned>(tacsucccmd_nat(cmd)));
        return symtext(tacsucccmd_sym(cmd)) + std::string(text);
    case con::resumetaccmd: return "resume " + std::string(symtext(resumetaccmd_sym(cmd)));
    default: return tablecmdname(cmd);
    }
}

pagesessiontype pagesession = {tablecmdname, tablecmdlabel, nomanageinit, nomanage, nottactic};
FILE *pacecatoutfp = nullptr;

namespace {

// ---------------------------------------------------------------- writing lines
// One whole line onto the connection's writer, from the margin, so that
// the writer never breaks it.
void line(troffconnection *troff, const std::string &text) {
    cr(troff->outlp);
    writeb(text.c_str(), troff->outlp);
    writech(troff->outlp, '\n');
}

// The end of a graph window page: troff has read everything once it has
// answered a width question; then the relay shows the page.
void endpage(troffconnection *troff) {
    line(troff, ".fl");
    gettextwidth(troff, "x");
    fflush(troff->outfp);
    dwshowfile();
}

// ---------------------------------------------------------------- proof trees
// A goal's latest attempt, or bottom when it has none.
celltype firstattempt(celltype goal) {
    celltype tac = deftac(goal);
    return kindof(tac) == con::listtac ? listtac_fore(tac) : bottom;
}

// The step of a goal when its latest attempt is a finished one.
celltype finished(celltype goal) {
    celltype a = firstattempt(goal);
    return a != bottom && kindof(a) == con::succtac ? a : bottom;
}

bool unnamed(celltype goal) { return kindof(doordefval(goal)) != con::thmdef || thmdef_word(goal) == bottom; }

std::vector<celltype> vectorof(listtype l) {
    std::vector<celltype> v;
    for (; l != nil && l != bottom; l = conslist_tail(l)) v.push_back(conslist_head(l));
    return v;
}

// The goals met so far, and those met more than once, numbered from 1 in
// the order they were met again.
struct printing {
    std::unordered_set<celltype> seen;
    std::unordered_map<celltype, nattype> duplicates;
    nattype position(celltype goal) const {
        auto it = duplicates.find(goal);
        return it == duplicates.end() ? 0 : it->second;
    }
};
printing *current = nullptr;

// Collects the goals met more than once, in the order of a walk of the
// proof tree that visits a goal's sub-goals only the first time.
void dupdefs(celltype root) {
    std::vector<celltype> stack{root};
    while (!stack.empty()) {
        celltype g = stack.back();
        stack.pop_back();
        if (!current->seen.insert(g).second) {
            current->duplicates.emplace(g, static_cast<nattype>(current->duplicates.size() + 1));
            continue;
        }
        if (celltype s = finished(g); s != bottom) {
            std::vector<celltype> sons = vectorof(succtac_sons(s));
            for (size_t i = sons.size(); i-- > 0;) stack.push_back(sons[i]);
        }
    }
}

void putgoal(celltype g, ordtype style) {
    celltype s = finished(g);
    if (s != bottom && kindof(succtac_cmd(s)) == con::annotationcmd) {
        const char *text = symtext(annotationcmd_sym(succtac_cmd(s)));
        line(pptroff, ".sp 1v");
        line(pptroff, ".ft \\*(zI");
        line(pptroff, troffescape(text, strlen(text)));
        line(pptroff, ".ft \\*(zH");
        line(pptroff, ".sp 0.5v");
        return;
    }
    putdef(pptroff, g, style);
}

void putcmd(celltype cmd, ordtype) {
    if (kindof(cmd) == con::annotationcmd) return;
    std::string label = pagesession.cmdlabel(cmd);
    line(pptroff, "[" + troffescape(label.c_str(), label.size()) + "]");
}

// The zeds of a goal's own step when it is an unnamed goal with one.
listtype stepzeds(celltype goal) {
    celltype s = finished(goal);
    return unnamed(goal) && s != bottom ? cmd_zeds(succtac_cmd(s)) : nil;
}

std::string numbered(const char *before, nattype n, const char *after) {
    return before + std::to_string(n) + after;
}

nattype putsubgoals(celltype g, ordtype style, nattype n) {
    nattype next = n;
    celltype s = finished(g);
    if (s == bottom) {
        line(pptroff, ".ce");
        line(pptroff, "\\z\\(ZSNOT PROVEN\\z\\(Zm");
        return next;
    }
    std::vector<celltype> sons = vectorof(succtac_sons(s));
    bool several = sons.size() > 1;
    putcmd(succtac_cmd(s), style);
    for (celltype son : sons) {
        nattype p = current->position(son);
        if (p == 0 || current->seen.count(son) == 0) {
            proofzeds = stepzeds(son);
            putgoal(son, style);
            if (unnamed(son) && (several || p != 0)) {
                line(pptroff, ".ce");
                line(pptroff, numbered("-- (", p != 0 ? p : next++, ") --"));
            }
        } else {
            line(pptroff, ".ce");
            line(pptroff, numbered("-- One of the sub-goals is (", p, ") as shown already above --"));
        }
    }
    nattype counter = n;
    for (celltype son : sons) {
        nattype p = current->position(son);
        if (!unnamed(son) || (p != 0 && current->seen.count(son) != 0)) continue;
        if (p != 0) current->seen.insert(son);
        if (several) {
            line(pptroff, ".br");
            line(pptroff, numbered("(", p != 0 ? p : counter++, ")"));
            line(pptroff, ".br");
        }
        next = putsubgoals(son, style, next);
    }
    return next;
}

// ---------------------------------------------------------------- the script manager
Boolean newer(const timespec &a, const timespec &b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec) ? TRUE : FALSE;
}

void managescript(celltype doc, celltype def, const timespec &doctime) {
    std::string name = zchars2str(wsymtext(word_wsym(thmdef_word(def))));
    pagesession.ptmanage(def);
    std::string text = "\\h'5n'\\(ZS" + name + "\\(ZE\\|\\|\\|\\|\t\\|\\|\\|\\|";
    // The script's file name is made safe as the session's own.
    std::string path = genscriptname(doc, thmdef_word(def));
    struct stat st;
    const char *status;
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        status = "missing";
    } else if (newer(doctime, st.st_mtim)) {
        status = "obsolete";
    } else {
        celltype r = pagesession.tacticfile(path.c_str(), doc);
        if (r == bottom || kindof(r) != DOORK || kindof(doordefval(r)) != con::tacdef) status = "erroneous";
        else status = astac(tacdef_tac(r)) ? "incomplete" : "complete";
    }
    line(pptroff, text + status);
}

void managedefs(celltype doc, const std::string &docname, const char *docpath, const timespec &doctime) {
    bool first = true;
    for (listtype l = doc_defs(doc); l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        if (kindof(doordefval(def)) != con::thmdef || thmdef_word(def) == bottom) continue;
        if (first) {
            line(pptroff, "");
            line(pptroff, "\\f(HBsection " + docname + "\\fP");
            line(pptroff, "\\f(CR" + troffescape(docpath, strlen(docpath)) + "\\fP");
            line(pptroff, "");
            first = false;
        }
        managescript(doc, def, doctime);
    }
}

// The time of a document: the latest modification of its own file and of
// the files of the documents it imports (of those that can be examined).
timespec doctime(celltype doc) {
    timespec t{0, 0};
    struct stat st;
    if (stat(symtext(doc_path(doc)), &st) == 0) t = st.st_mtim;
    for (listtype l = doc_docs(doc); l != nil; l = conslist_tail(l))
        if (stat(symtext(doc_path(conslist_head(l))), &st) == 0 && newer(st.st_mtim, t)) t = st.st_mtim;
    return t;
}

void managedocs(listtype docs) {
    for (listtype l = docs; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        std::string name = zchars2str(wsymtext(word_wsym(doc_word(doc))));
        if (name == "collected_documents") continue;
        managedefs(doc, name, symtext(doc_path(doc)), doctime(doc));
    }
}

// ---------------------------------------------------------------- skips in tactics
void pushtacs(std::vector<celltype> &work, listtype tacs) {
    for (listtype l = tacs; l != nil; l = conslist_tail(l)) work.push_back(conslist_head(l));
}

}  // namespace

Boolean putproof(troffconnection *troff, celltype def, long size) {
    if (size <= 0 || size > 1000) {
        fpreport("A printed proof needs a point size from 1 to 1000, not %ld\n", size);
        return FALSE;
    }
    troffconnection *savedtroff = pptroff;
    pptroff = troff;
    printing p;
    current = &p;
    dupdefs(def);
    p.seen.clear();
    dwnewtmpfile();
    line(troff, std::string(".GT >") + dwtmpfile());
    line(troff, "'ps " + std::to_string(size));
    line(troff, "'vs " + std::to_string(size + 2));
    line(troff, "'nr ZP " + std::to_string(size));
    line(troff, "'nr ZV " + std::to_string(size + 2));
    celltype a = firstattempt(def);
    if (a == bottom) proofzeds = nil;
    else if (kindof(a) == con::succtac) proofzeds = cmd_zeds(succtac_cmd(a));
    else if (kindof(a) == con::resumetac) proofzeds = cmd_zeds(resumetac_cmd(a));
    else badcons(a, "putproof");
    putgoal(def, con::setstyle);
    putsubgoals(def, con::setstyle, static_cast<nattype>(p.duplicates.size() + 1));
    proofzeds = nil;
    endpage(troff);
    current = nullptr;
    pptroff = savedtroff;
    return TRUE;
}

void putmanage(troffconnection *troff) {
    troffconnection *savedtroff = pptroff;
    pptroff = troff;
    dwnewtmpfile();
    pagesession.ptmanageinit();
    line(troff, std::string(".GT >") + dwtmpfile());
    static const char *const header[] = {
        "'ce 1",
        "\\f(HBScript manager\\fP",
        "",
        "\\f(HIStatus\\fP missing \\f(HImeans there is no script\\fP.",
        "\\f(HIStatus\\fP obsolete \\f(HImeans the script predates the spec\\fP.",
        "\\f(HIStatus\\fP erroneous \\f(HImeans there are syntax/type errors in the script\\fP.",
        "\\f(HIStatus\\fP incomplete \\f(HImeans there are\\fP skips \\f(HIin the script\\fP.",
        "\\f(HIStatus\\fP complete \\f(HImeans the script is up-to-date and has no\\fP skips, \\f(HIbut\\fP",
        "\\f(HIa\\fP complete \\f(HIscript may apply tactics that have been revised and so be invalid\\fP.",
        "'ta \\n(LLuR",
    };
    for (const char *text : header) line(troff, text);
    managedocs(documents);
    endpage(troff);
    pptroff = savedtroff;
}

Boolean astac(celltype tac) {
    std::vector<celltype> work{tac};
    while (!work.empty()) {
        celltype t = work.back();
        work.pop_back();
        switch (kindof(t)) {
        case con::skiptac: return TRUE;
        case con::seqtac: work.insert(work.end(), {seqtac_tac1(t), seqtac_tac2(t)}); break;
        case con::alttac: work.insert(work.end(), {alttac_tac1(t), alttac_tac2(t)}); break;
        case con::apptac:
            work.push_back(apptac_tac1(t));
            if (apptac_tac2(t) != bottom) work.push_back(apptac_tac2(t));
            break;
        case con::listtac: work.insert(work.end(), {listtac_fore(t), listtac_rear(t)}); break;
        case con::curtailtac: work.push_back(curtailtac_tac(t)); break;
        case con::rectac: work.push_back(rectac_tac(t)); break;
        case con::pattac: work.push_back(pattac_tac(t)); break;
        case con::antetac: work.push_back(antetac_tac(t)); break;
        case con::constac: work.push_back(constac_tac(t)); break;
        case con::defertac: work.push_back(defertac_tac(t)); break;
        case con::resumetac: work.push_back(resumetac_tac(t)); break;
        case con::lettac: work.push_back(lettac_tac(t)); break;
        case con::matchtac:
            work.push_back(matchtac_tac(t));
            for (listtype l = matchtac_pats(t); l != nil; l = conslist_tail(l)) work.push_back(pat_tac(conslist_head(l)));
            break;
        case con::partac: pushtacs(work, partac_tacs(t)); break;
        case con::scromptac: pushtacs(work, scromptac_tacs(t)); break;
        case con::scrrestac: pushtacs(work, scrrestac_tacs(t)); break;
        case con::pamtac: pushtacs(work, pamtac_tacs(t)); break;
        case con::failtac:
        case con::strtac:
        case con::nattac:
        case con::joktac:
        case con::reftac:
        case con::outtac:
        case con::goalstac:
        case con::succtac:
        case con::maptac:
        case con::cattac:
        case con::appendtac:
        case con::cptac:
        case con::exttac:
        case con::pretac:
        case con::strapptac:
        case con::umaptac:
        case con::busttac: break;
        default: badcons(t, "astac");
        }
    }
    return FALSE;
}

}  // namespace tarno
