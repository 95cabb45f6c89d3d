// Re-association of operator applications.  The grammar reduces every
// application as soon as it can, so a chain arrives nested along first
// operands whatever the templates say; tfterm walks down the first operands
// with an explicit stack of the applications above and lets each one that
// ends with an operand sink below those above it that bind tighter.  The
// facts of templates that the conversions share live here too.
#include "eject.h"
#include "parseinternal.h"

namespace tarno {

void reportword(const char *key, celltype word) {
    char *text = sprintzchars(wsymtext(word_wsym(word)));
    yyerror(key, text);
    myfree(text);
}

celltype nameword(celltype name) {
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) badcons(name, "nameword");
    return word;
}

celltype namedecors(celltype name) {
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) badcons(name, "namedecors");
    return decors;
}

celltype opfix(celltype frm) {
    celltype term = kindof(frm) == con::appfrm ? appfrm_term(frm) : relfrm_term(frm);
    return findfix(nameword(refterm_name(term)), parsefixs);
}

std::vector<nattype> fixslots(celltype fix) {
    std::vector<nattype> slots;
    for (celltype l = fix_temp(fix); l != nil; l = conslist_tail(l)) {
        celltype operand = pair_left(conslist_head(l));
        if (operand != bottom) slots.push_back(natbox_val(operand));
    }
    return slots;
}

nattype firstclass(celltype fix) { return token_nat(conslist_head(fix_toks(fix))); }

nattype lastclass(celltype fix) {
    celltype l = fix_toks(fix);
    while (conslist_tail(l) != nil) l = conslist_tail(l);
    return token_nat(conslist_head(l));
}

bool bindstighter(celltype a, celltype b) {
    int32_t pa = static_cast<int32_t>(fix_prec(a)), pb = static_cast<int32_t>(fix_prec(b));
    return pa > pb || (pa == pb && fix_assoc(a) == FALSEBOOLE && fix_assoc(b) == FALSEBOOLE);
}

namespace {

// An application whose last word is followed by an operand may sink below
// the one above it; one closed by a word may not.
bool endswithoperand(celltype fix) {
    switch (lastclass(fix)) {
    case tok::I: case tok::PRE: case tok::ERE: case tok::SRE: return true;
    case tok::POST: case tok::ER: case tok::SR: return false;
    default: eject("Bad tok in tfterm from fix1");
    }
}

// An application whose first word follows an operand may take a sinking
// one's last operand as its first.
bool startswithoperand(celltype fix) {
    switch (firstclass(fix)) {
    case tok::I: case tok::POST: case tok::EL: return true;
    case tok::PRE: case tok::L: return false;
    default: eject("Bad tok in tfterm from fix2");
    }
}

// The elements of a formula list, each re-associated (and freed of its
// parentheses when bare), the end of the list kept.
celltype tfseq(celltype frms, bool bare) {
    std::vector<celltype> fores;
    celltype l = frms;
    for (; l != bottom && kindof(l) == con::consfrm; l = consfrm_rear(l)) {
        celltype f = tfterm(consfrm_fore(l));
        fores.push_back(bare ? removeparens(f) : f);
    }
    celltype end = l;
    if (end != bottom && kindof(end) == con::assfrm) end = mkassfrm(assfrm_frm1(end), tfseq(assfrm_frm2(end), bare));
    for (size_t i = fores.size(); i-- > 0;) end = mkconsfrm(fores[i], end);
    return end;
}

// An application on the walk: its operator, template and operands, the
// first of which is filled in when the walk comes back up.
struct pending {
    celltype term;
    celltype fix;
    std::vector<celltype> ops;
};

// The operands after the first, each re-associated on its own.
void tfrights(pending &cur) {
    std::vector<nattype> slots = fixslots(cur.fix);
    for (size_t i = 1; i < cur.ops.size(); i++) {
        bool seq = i < slots.size() && slots[i] == SEQRAND;
        cur.ops[i] = seq ? tfseq(cur.ops[i], true) : removeparens(tfterm(cur.ops[i]));
    }
}

celltype tfchain(celltype top) {
    std::vector<pending> above;   // the applications above the walk, outermost first
    celltype x = top;
    for (;;) {
        if (!isapp(x) || appfrm_frms(x) == nil) break;
        celltype fix = opfix(x);
        if (fix == bottom) break;
        pending cur{appfrm_term(x), fix, elements(appfrm_frms(x))};
        tfrights(cur);
        if (!above.empty() && endswithoperand(fix)) {
            // cur's only operand is also its first, still to be walked: the
            // applications it sinks below keep their places on the walk,
            // under cur, their first operands still to come.
            bool single = cur.ops.size() == 1;
            std::vector<pending> passed;
            celltype sunk = cur.ops.back();
            while (!above.empty() && startswithoperand(above.back().fix) && bindstighter(above.back().fix, fix)) {
                pending prev = std::move(above.back());
                above.pop_back();
                if (single) {
                    passed.push_back(std::move(prev));
                } else {
                    prev.ops[0] = sunk;
                    sunk = mkappfrm(prev.term, cells2list(prev.ops));
                }
            }
            if (single) {
                x = cur.ops[0];
                above.push_back(std::move(cur));
                for (size_t i = passed.size(); i-- > 0;) above.push_back(std::move(passed[i]));
                continue;
            }
            cur.ops.back() = sunk;
        }
        x = cur.ops[0];
        above.push_back(std::move(cur));
    }
    if (above.empty()) return top;
    std::vector<nattype> slots = fixslots(above.back().fix);
    celltype result = !slots.empty() && slots[0] == SEQRAND ? tfseq(x, false) : tfterm(x);
    for (size_t i = above.size(); i-- > 0;) {
        above[i].ops[0] = result;
        result = mkappfrm(above[i].term, cells2list(above[i].ops));
    }
    return result;
}

// Function applications nest along the function: f a b is (f a) b.
celltype tffapp(celltype frm) {
    std::vector<celltype> args;
    celltype f = frm;
    for (; f != bottom && kindof(f) == con::fappfrm; f = fappfrm_frm1(f)) args.push_back(fappfrm_frm2(f));
    celltype result = tfterm(f);
    for (size_t i = args.size(); i-- > 0;) result = mkfappfrm(result, tfterm(args[i]));
    return result;
}

}  // namespace

celltype tfterm(celltype frm) {
    if (frm == bottom) return bottom;
    switch (kindof(frm)) {
    case con::appfrm: return tfchain(frm);
    case con::fappfrm: return tffapp(frm);
    case con::selfrm: return mkselfrm(tfterm(selfrm_frm(frm)), selfrm_name(frm));
    case con::thetafrm: return mkthetafrm(tfterm(thetafrm_frm(frm)), thetafrm_decors(frm));
    case con::tuplefrm: return mktuplefrm(tfterms2(tuplefrm_frm(frm)));
    case con::parenfrm: return mkparenfrm(tfterm(parenfrm_frm(frm)));
    default: return frm;
    }
}

listtype tfterms(listtype frms) {
    listbuilder b;
    for (celltype l = frms; l != nil; l = conslist_tail(l)) b.add(tfterm(conslist_head(l)));
    return b.finish(nil);
}

celltype tfterms2(celltype frms) { return tfseq(frms, false); }

celltype removeparens(celltype frm) {
    while (frm != bottom && kindof(frm) == con::parenfrm) {
        celltype inner = parenfrm_frm(frm);
        if (isapp(inner) && nameword(refterm_name(appfrm_term(inner))) == prodword) break;
        frm = inner;
    }
    return frm;
}

}  // namespace tarno
