// Proof scripts and derived code: a proved goal written as a plain-text
// tactic that replays every step of its proof tree when it is read back,
// and the program text that a refinement carried out as a proof produced,
// in a guarded-command notation.  Both are laid out in the plain style onto
// a file the session has opened and headed.
#include <cstring>
#include <ctime>
#include <vector>

#include "eject.h"
#include "pagesession.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

// The command and sub-goals of a goal's latest attempt, with lift steps
// resolved: a lift stands for the command it lifts, applied by a later
// attempt of the same goal, whose sub-goals are taken.  With checked, an
// attempt that is not a finished step ends the run.
struct step {
    celltype cmd;
    listtype goals;
};

step lateststep(celltype tac, bool checked) {
    if (checked && kindof(tac) != con::listtac) badcons(tac, "ppscript 1");
    celltype first = listtac_fore(tac);
    if (checked && kindof(first) != con::succtac) badcons(first, "ppscript 2");
    step s{succtac_cmd(first), succtac_goals(first)};
    celltype at = tac;
    while (kindof(s.cmd) == con::liftcmd) {
        s.cmd = liftcmd_cmd(s.cmd);
        for (celltype l = at; kindof(l) == con::listtac; l = listtac_rear(l)) {
            celltype attempt = listtac_fore(l);
            if (checked && kindof(attempt) != con::succtac) badcons(attempt, "ppscript 3");
            if (kindof(attempt) == con::succtac && succtac_cmd(attempt) == s.cmd) {
                s.goals = succtac_goals(attempt);
                at = l;
                break;
            }
        }
    }
    return s;
}

std::vector<celltype> vectorof(listtype l) {
    std::vector<celltype> v;
    for (; l != nil && l != bottom; l = conslist_tail(l)) v.push_back(conslist_head(l));
    return v;
}

// Each quoted argument goes through pptacsym, which escapes it.
listtype quoted(const char *text, listtype res) { return pptacsym(text, res); }

listtype quotedfree(char *text, listtype res) {
    res = quoted(text, res);
    myfree(text);
    return res;
}

listtype quotednat(nattype n, listtype res) {
    char text[24];
    snprintf(text, sizeof text, "%u", static_cast<unsigned>(n));
    return quoted(text, res);
}

// The word of the paragraph a selection lies in.
const char *zedword(celltype zed) {
    celltype def = zed_def(zed);
    celltype word = kindof(doordefval(def)) == con::thmdef ? thmdef_word(def) : bottom;
    return word == bottom ? "" : zchars2str(wsymtext(word_wsym(word)));
}

// The arguments of a command in front of res (which holds its selections).
listtype arguments(celltype cmd, listtype res) {
    std::vector<celltype> zeds = vectorof(cmd_zeds(cmd));
    switch (kindof(cmd)) {
    case con::heurisdeciscmd:
        return heurisdeciscmd_seed(cmd) == bottom ? res : quotednat(natbox_val(heurisdeciscmd_seed(cmd)), res);
    case con::heurissolvecmd:
        return heurissolvecmd_seed(cmd) == bottom ? res : quotednat(natbox_val(heurissolvecmd_seed(cmd)), res);
    case con::renmcmd: return quotedfree(sputterm(renmcmd_term(cmd), outputstyle), res);
    case con::quantcmd:
        if (quantcmd_term2(cmd) != bottom) res = quotedfree(sputterm(quantcmd_term2(cmd), outputstyle), res);
        if (quantcmd_term1(cmd) != bottom) res = quotedfree(sputterm(quantcmd_term1(cmd), outputstyle), res);
        return res;
    case con::constraintcmd: {
        // The site of the paragraph of the next-to-last selection; with
        // fewer than two selections there is none to write.
        if (zeds.size() < 2) return res;
        char text[24];
        snprintf(text, sizeof text, " %u", static_cast<unsigned>(defsite(zed_def(zeds[zeds.size() - 2]))));
        return mkconslist(texttoshape(text), res);
    }
    case con::lemmacmd:
        if (lemmacmd_term(cmd) != bottom) res = quotedfree(sputterm(lemmacmd_term(cmd), outputstyle), res);
        return zeds.empty() ? res : quoted(zedword(zeds.back()), res);
    case con::cutandcmd: return quotedfree(sputpred(cutandcmd_pred(cmd), outputstyle), res);
    case con::cutorcmd: return quotedfree(sputpred(cutorcmd_pred(cmd), outputstyle), res);
    case con::cutapartcmd: return quotedfree(sputpred(cutapartcmd_pred(cmd), outputstyle), res);
    case con::rewritecmd: return quoted(symtext(rewritecmd_lemma(cmd)), res);
    case con::rewritescmd: return quoted(symtext(rewritescmd_theory(cmd)), res);
    case con::strencmd:
    case con::weakcmd:
    case con::seqcmd:
    case con::intinvcmd: {
        celltype pred = kindof(cmd) == con::strencmd ? strencmd_pred(cmd)
                        : kindof(cmd) == con::weakcmd ? weakcmd_pred(cmd)
                        : kindof(cmd) == con::seqcmd  ? seqcmd_pred(cmd)
                                                      : intinvcmd_pred(cmd);
        return pred == bottom ? res : quotedfree(sputpred(pred, outputstyle), res);
    }
    case con::asscmd:
    case con::intvarcmd:
    case con::intconcmd: {
        celltype sch = kindof(cmd) == con::asscmd    ? asscmd_sch(cmd)
                       : kindof(cmd) == con::intvarcmd ? intvarcmd_sch(cmd)
                                                       : intconcmd_sch(cmd);
        return sch == bottom ? res : quotedfree(sputsch(sch, outputstyle), res);
    }
    case con::altcmd:
    case con::itercmd: {
        // The guards last first; after them the loop's bound.
        if (kindof(cmd) == con::itercmd && itercmd_term(cmd) != bottom)
            res = quotedfree(sputterm(itercmd_term(cmd), outputstyle), res);
        std::vector<celltype> guards = vectorof(kindof(cmd) == con::altcmd ? altcmd_preds(cmd) : itercmd_preds(cmd));
        for (celltype guard : guards) res = quotedfree(sputpred(guard, outputstyle), res);
        return res;
    }
    case con::annotationcmd: return quoted(symtext(annotationcmd_sym(cmd)), res);
    default: return res;
    }
}

bool named(celltype goal) { return thmdef_word(goal) != bottom; }

// "-- by" and "-- at" with the time, the latter followed by an empty line.
void writeheader(lineformat *outlp, time_t now) {
    writef(outlp, "-- by %s", releasedetails());
    // The release text ends with its own newline.
    outlp->linelength = 0;
    writelnf(outlp, "-- at %s", ctime(&now));
}

// Lays out what build makes of def onto the connection in the plain style,
// between the header lines and the end of the last line.
void putfile(troffconnection *troff, celltype def, bool code) {
    troffconnection *savedtroff = pptroff;
    Boolean savedinscript = inscript;
    ordtype savedstyle = outputstyle;
    time_t now = time(nullptr);
    pptroff = troff;
    inscript = TRUE;
    outputstyle = con::asciistyle;
    writeheader(troff->outlp, now);
    celltype shape;
    if (code) {
        writeln(troff->outlp, "-- This code has been automatically generated from a");
        writeln(troff->outlp, "-- program refinement carried out within TARnO.");
        writeln(troff->outlp, "-- The development of this code may not have been proven.");
        writech(troff->outlp, '\n');
        shape = ppcode(def);
    } else {
        shape = blockof({texts2shape("goal%cg", HALFEM), pphalfems('|'), SH_BREAK0, text2shape("!("),
                         mkblockshape(ppscript(def)), text2shape(")")});
    }
    pretty(troff, shape);
    cr(troff->outlp);
    pptroff = savedtroff;
    inscript = savedinscript;
    outputstyle = savedstyle;
}

// ---------------------------------------------------------------- derived code
celltype codeof(const std::vector<celltype> &goals, size_t k) {
    return k < goals.size() ? ppcode(goals[k]) : mkblockshape(nil);
}

// The codes of all sub-goals, the last first.
void pushcodes(std::vector<celltype> &v, const std::vector<celltype> &goals) {
    for (size_t k = goals.size(); k-- > 0;) v.push_back(ppcode(goals[k]));
}

celltype textof(char *text) {
    celltype shape = texttoshape(text);
    myfree(text);
    return shape;
}

// The guarded form: each guard with the sub-goal in the mirrored position,
// the last guard first, the separator before every branch but the first.
celltype guarded(listtype guardlist, const std::vector<celltype> &goals, const char *open, const char *close,
                 celltype arrow, celltype sep) {
    std::vector<celltype> guards = vectorof(guardlist);
    std::vector<celltype> v{ppbold(open), zchar2shape(HALFEM)};
    size_t n = guards.size();
    for (size_t k = 1; k <= n; k++) {
        std::vector<celltype> branch;
        if (k > 1) branch.push_back(sep);
        branch.push_back(textof(sputpred(guards[n - k], outputstyle)));
        branch.push_back(arrow);
        branch.push_back(SH_IBREAK06);
        branch.push_back(codeof(goals, k - 1));
        v.push_back(blockof(branch));
        v.push_back(SH_NEWLINE);
    }
    v.push_back(ppbold(close));
    return blockof(v);
}

// A variable or constant introduced over the code of its scope.
celltype introduced(const char *keyword, celltype sch, celltype body) {
    return blockof({zchar2shape(BLOCKOPEN), zchar2shape(HALFEM), ppbold(keyword), zchar2shape(HALFEM),
                    textof(sputsch(sch, outputstyle)), texts2shape("%c%c", HALFEM, SPOT), SH_IBREAK16, body,
                    zchar2shape(HALFEM), zchar2shape(BLOCKCLOSE)});
}

}  // namespace

char *escapestrs(const char *text) {
    size_t n = strlen(text), count = 0;
    for (size_t i = 0; i < n; i++)
        if (text[i] == '"' || text[i] == '\\' || text[i] == '\n') count++;
    char *out = static_cast<char *>(myalloc(n + count + 1));
    char *p = out;
    for (size_t i = 0; i < n; i++) {
        if (text[i] == '"' || text[i] == '\\' || text[i] == '\n') *p++ = '\\';
        *p++ = text[i];
    }
    *p = '\0';
    return out;
}

listtype ppscript(celltype def) {
    celltype tac = thmdef_tac(def);
    if (kindof(tac) == con::failtac) return mkconslist(text2shape("skip"), nil);
    step s = lateststep(tac, true);
    std::vector<celltype> goals = vectorof(s.goals);
    listtype rest = nil;
    if (!goals.empty()) {
        std::vector<celltype> items;
        for (size_t i = 0; i < goals.size(); i++) {
            if (i > 0) {
                items.push_back(texts2shape("%c!!", HALFEM));
                items.push_back(SH_BREAK1);
            }
            if (named(goals[i])) items.push_back(text2shape("skip"));
            else if (goals.size() == 1) pushshapes(items, ppscript(goals[i]));
            else items.push_back(mkblockshape(ppscript(goals[i])));
        }
        if (goals.size() > 1) items = {text2shape("("), blockof(items), text2shape(")")};
        items.insert(items.begin(), {texts2shape("%c;", HALFEM), SH_BREAK1});
        rest = listof(items);
    }
    listtype res = ppzeds(cmd_zeds(s.cmd));
    if (kindof(s.cmd) == con::tacsucccmd) {
        // A tactic's success names the tactic and its count after the
        // selections.
        rest = quoted(symtext(tacsucccmd_sym(s.cmd)), quotednat(tacsucccmd_nat(s.cmd), rest));
        res = append(res, rest);
    } else {
        res = arguments(s.cmd, append(res, rest));
    }
    celltype quote = zchar2shape('"');
    std::string name = pagesession.cmdname(s.cmd);
    return mkconslist(quote, mkconslist(texttoshape(name.c_str()), mkconslist(quote, res)));
}

celltype ppcode(celltype def) {
    celltype tac = thmdef_tac(def);
    if (kindof(tac) == con::failtac) {
        celltype pred = conslist_head(thmdef_preds(def));
        while (kindof(pred) == con::qntpred) pred = qntpred_pred(pred);
        if (kindof(pred) == con::cmstmpred) return blockof({pppred(pred, FALSE)});
        return mkblockshape(pptacsym("NOT PROVEN", nil));
    }
    step s = lateststep(tac, false);
    std::vector<celltype> goals = vectorof(s.goals);
    celltype cmd = s.cmd;
    std::vector<celltype> v;
    switch (kindof(cmd)) {
    case con::strencmd:
    case con::weakcmd: v.push_back(codeof(goals, 1)); break;
    case con::asscmd: v.push_back(textof(sputsch(asscmd_sch(cmd), con::asciistyle))); break;
    case con::seqcmd: v.insert(v.end(), {codeof(goals, 0), text2shape(" ;"), SH_BREAK1, codeof(goals, 1)}); break;
    case con::altcmd:
        v.push_back(guarded(altcmd_preds(cmd), goals, "if", "fi", texts2shape("%c%c%c", HALFEM, ARROW, HALFEM),
                            texts2shape("%c%c%c%c", BOLDSTART, BOX, BOLDEND, HALFEM)));
        break;
    case con::itercmd:
        v.push_back(guarded(itercmd_preds(cmd), goals, "do", "od", texts2shape("%c-->%c", HALFEM, HALFEM),
                            texts2shape("%c%c", BOX, HALFEM)));
        break;
    case con::intvarcmd:
        v.push_back(introduced("var", intvarcmd_sch(cmd),
                               blockof({codeof(goals, 0), text2shape(" ;"), SH_BREAK1, codeof(goals, 1)})));
        break;
    case con::intconcmd: v.push_back(introduced("con", intconcmd_sch(cmd), codeof(goals, 1))); break;
    case con::intinvcmd:
    case con::reminvcmd: v.push_back(codeof(goals, 2)); break;
    case con::annotationcmd:
        pushcodes(v, goals);
        v.insert(v.end(), {texttoshape("  -- "), texttoshape(symtext(annotationcmd_sym(cmd))), SH_NEWLINE});
        break;
    default: pushcodes(v, goals); break;
    }
    return blockof(v);
}

void putscript(troffconnection *troff, celltype def) { putfile(troff, def, false); }

void putcode(troffconnection *troff, celltype def) { putfile(troff, def, true); }

}  // namespace tarno
