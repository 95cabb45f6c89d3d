// Matching lists of alternatives and whole goals: every way of placing each
// pattern item on a different subject item, in a fixed order, and the match
// of a pattern tactic's hypotheses and consequents against a theorem.  The
// ways multiply (n patterns among m items can give m!/(m-n)! of them), so
// their number is bounded: past MTPLACEMENTS the run ends with a message
// that says how many patterns and items were being placed.
#include <cstdio>
#include <vector>

#include "zlibinternal.h"

namespace tarno {

namespace {

typedef celltype (*itemmatcher)(celltype p, celltype s, listtype decs, listtype env, listtype locals);

// One way of placing the patterns so far: its environment and the subject
// items it used, as a chain through the used table (-1 ends it).
struct way {
    celltype env;
    int used;
};
struct usedlink {
    celltype item;
    int rest;
};

[[noreturn]] void toomany(const char *who, nattype patterns, nattype items, const char *what) {
    char reason[160];
    snprintf(reason, sizeof reason, "%s: more than %u ways to place %u patterns among %u %s", who,
             static_cast<unsigned>(MTPLACEMENTS), static_cast<unsigned>(patterns), static_cast<unsigned>(items), what);
    eject(reason);
}

listtype placements(itemmatcher match, listtype pats, listtype items, listtype decs, listtype envs, listtype locals,
                    const char *who, const char *what) {
    std::vector<celltype> subjects;
    for (listtype l = items; l != nil; l = conslist_tail(l)) subjects.push_back(conslist_head(l));
    std::vector<usedlink> used;
    auto isused = [&used](int chain, celltype item) {
        for (; chain >= 0; chain = used[chain].rest)
            if (used[chain].item == item) return true;
        return false;
    };
    // Each new way goes in front of the list being made: the ways are kept
    // in the order they are made, and the list is the reverse.
    std::vector<way> ways;
    for (listtype l = envs; l != nil; l = conslist_tail(l)) ways.push_back({conslist_head(l), -1});
    std::vector<way> next;
    for (listtype p = pats; p != nil; p = conslist_tail(p)) {
        next.clear();
        for (celltype s : subjects) {
            for (auto w = ways.rbegin(); w != ways.rend(); ++w) {
                if (isused(w->used, s)) continue;
                celltype env = match(conslist_head(p), s, decs, w->env, locals);
                if (env == bottom) continue;
                used.push_back({s, w->used});
                next.push_back({env, static_cast<int>(used.size()) - 1});
                if (next.size() > MTPLACEMENTS) toomany(who, length(pats), length(items), what);
            }
        }
        ways.swap(next);
    }
    listtype out = nil;
    for (const way &w : ways) out = mkconslist(w.env, out);
    return out;
}

listtype mtschs(listtype pats, listtype items, listtype decs, listtype envs, listtype locals) {
    return placements(mtsch, pats, items, decs, envs, locals, "mtschs", "schema texts");
}

}  // namespace

listtype mtpreds(listtype pats, listtype items, listtype decs, listtype envs, listtype locals) {
    return placements(mtpred, pats, items, decs, envs, locals, "mtpreds", "predicates");
}

listtype mtgoal(celltype tac, celltype thm) {
    if (!is(tac, con::pattac)) badcons(tac, "mtgoal");
    if (defkind(thm, "mtgoal") != con::thmdef) badcons(thm, "mtgoal");
    listtype decs = joks2decs(pattac_joks(tac));
    celltype ph = pattac_hyp(tac), sh = thmdef_hyp(thm);
    listtype envs = mtschs(hyp_schs(ph), hyp_schs(sh), decs, mkconslist(nil, nil), nil);
    if (envs == nil) return bottom;
    listtype locals = zip(hypxdecs(ph), hypxdecs(sh));
    envs = mtpreds(hyp_preds(ph), hyp_preds(sh), decs, envs, locals);
    return mtpreds(pattac_preds(tac), thmdef_preds(thm), decs, envs, locals);
}

}  // namespace tarno
