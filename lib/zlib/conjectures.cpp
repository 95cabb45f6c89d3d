// Conjectures made from paragraphs and proofs: the consistency conjecture of
// an axiomatic paragraph (that its declarations can be met), and the leaves
// of a conjecture's proof, the lemmas and open goals it rests on.
#include <vector>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

celltype existsconjecture(celltype def) {
    if (defkind(def, "existsconjecture") != con::axidef) badcons(def, "existsconjecture");
    celltype sch = axidef_sch(def), text, pred;
    if (isschdef(def)) {
        // S == T: ∃ T • true, T's own text when it is a schema term.
        celltype t = decterm(consdecls_fore(textsch_decls(sch)));
        if (is(t, con::schterm)) {
            text = schterm_sch(t);
        } else {
            text = mktermsch(t);
            localisesch(text, errordoc);
        }
        pred = mktruepred();
    } else {
        if (!is(sch, con::textsch)) badcons(sch, "existsconjecture");
        text = mkdeclssch(textsch_decls(sch));
        setschsig(text, sch_sig(sch));
        pred = textsch_pred(sch);
    }
    celltype concl = mkqntpred(con::existsqnt, text, pred);
    celltype thm = mkthmdef(axidef_gens(def), axidef_gtcs(def), mkhyp(nil, nil), mkconslist(concl, nil));
    setthmdefenv(thm, axidef_env(def));
    setthmdefdoc(thm, axidef_doc(def));
    return gddef(thm, TRUE);
}

listtype lemmasandleaves(celltype def) {
    // Subgoals still to be looked at, the next on top; a solved unnamed
    // subgoal is replaced by its own subgoals, so proofs of any depth cost
    // no depth of the C++ stack.
    listbuilder leaves;
    std::vector<celltype> pending{def};
    while (!pending.empty()) {
        celltype goal = pending.back();
        pending.pop_back();
        if (defkind(goal, "lemmasandleaves") != con::thmdef) badcons(goal, "lemmasandleaves");
        celltype tac = thmdef_tac(goal);
        bool leaf = goal != def && thmdef_word(goal) != bottom;
        if (leaf || is(tac, con::failtac)) {
            leaves.add(goal);
            continue;
        }
        if (!is(tac, con::listtac)) badcons(tac, "lemmasandleaves");
        celltype current = listtac_fore(tac);
        if (is(current, con::resumetac)) {
            leaves.add(goal);
            continue;
        }
        if (!is(current, con::succtac)) badcons(current, "lemmasandleaves");
        std::vector<celltype> sons;
        for (listtype l = succtac_sons(current); l != nil; l = conslist_tail(l)) sons.push_back(conslist_head(l));
        for (auto s = sons.rbegin(); s != sons.rend(); ++s) pending.push_back(*s);
    }
    return leaves.finish(nil);
}

}  // namespace tarno
