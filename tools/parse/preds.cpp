// Formulas converted into predicates, and relations: membership and
// relation templates, and chains such as a < b < c, which become
// conjunctions whose parts share the middle operand.  A chain arrives nested
// along first operands and is converted from its innermost relation out,
// without a C++ frame per relation.
#include "eject.h"
#include "parseinternal.h"

namespace tarno {

namespace {

celltype notapredicate(celltype frm) {
    yyerror("S_PREDBUT", frm2text(frm));
    return bottom;
}

celltype termpredof(celltype frm) {
    celltype t = frm2term(frm);
    return t == bottom ? bottom : mktermpred(t);
}

celltype operandterm(celltype frm) { return frm2term(tfterm(frm)); }

celltype tupleof(const std::vector<celltype> &ts) {
    celltype terms = mknilterms();
    for (size_t i = ts.size(); i-- > 0;) terms = mkconsterms(ts[i], terms);
    return mktupleterm(terms);
}

// What a relation is: membership, a template in force, or unknown.
struct relation {
    bool mem;
    celltype fix;
    celltype word;
};

relation relationof(celltype frm) {
    celltype word = nameword(refterm_name(relfrm_term(frm)));
    if (word == memword) return {true, bottom, word};
    return {false, findfix(word, parsefixs), word};
}

nattype firstrelclass(const relation &r) { return r.mem ? IP : firstclass(r.fix); }
nattype lastrelclass(const relation &r) { return r.mem ? IP : lastclass(r.fix); }

// The relation applied to its operands' terms: x ∈ S is S's relation with
// x; a template relation's term is its one operand or their tuple.
celltype relpredof(celltype frm, const relation &r, const std::vector<celltype> &ts) {
    for (celltype t : ts)
        if (t == bottom) return bottom;
    if (r.mem) return mkrelpred(ts.size() > 1 ? ts[1] : bottom, ts[0], bottom);
    return mkrelpred(relfrm_term(frm), ts.size() == 1 ? ts[0] : tupleof(ts), r.fix);
}

// The outer relation of a chain from its inner relations' conjunction p.
celltype chainon(celltype frm, const relation &r, celltype p) {
    if (p == bottom) return bottom;
    celltype q = kindof(p) == con::logpred ? logpred_pred2(p) : p;
    if (kindof(q) != con::relpred) return p;   // an unknown inner relation gives no operand
    celltype m;
    if (relpred_fix(q) == bottom) {
        m = relpred_rel(q);
    } else {
        celltype arg = relpred_term(q);
        bool whole = (!r.mem && fixarity(relpred_fix(q)) < 2) || kindof(arg) != con::tupleterm;
        if (whole) {
            m = arg;
        } else {
            celltype l = tupleterm_terms(arg);
            while (kindof(consterms_rear(l)) == con::consterms) l = consterms_rear(l);
            m = consterms_fore(l);
        }
    }
    std::vector<celltype> ts{m};
    for (celltype l = conslist_tail(relfrm_frms(frm)); l != nil; l = conslist_tail(l))
        ts.push_back(operandterm(conslist_head(l)));
    celltype rp;
    if (r.mem || ts.size() > 1) rp = relpredof(frm, r, ts);
    else rp = mkrelpred(relfrm_term(frm), m, r.fix);
    if (rp == bottom) return bottom;
    return mklogpred(mkandlog(ANDAND), p, rp);
}

// Whether the relation's first operand is a relation it chains with.
bool chains(const relation &r, celltype frm) {
    if (firstrelclass(r) != IP || relfrm_frms(frm) == nil) return false;
    celltype inner = conslist_head(relfrm_frms(frm));
    if (inner == bottom || kindof(inner) != con::relfrm) return false;
    relation ir = relationof(inner);
    if (!ir.mem && ir.fix == bottom) return true;
    switch (lastrelclass(ir)) {
    case tok::IP: return true;
    case tok::PREP: case tok::POSTP: case tok::ERP: case tok::SRP: case tok::EREP: case tok::SREP: return false;
    default: eject("Bad token in relfrm2pred");
    }
}

// A let of the standard form: every declaration a name == an expression.
bool letofsynonyms(celltype let) {
    if (let == bottom || kindof(let) != con::letfrm || letfrm_term(let) == bottom) return false;
    celltype sch = letfrm_sch(let);
    if (sch == bottom || kindof(sch) != con::textsch) return false;
    celltype d = textsch_decls(sch);
    for (; kindof(d) == con::consdecls; d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        if (kindof(doorval(dec)) != con::vardec || vardec_syn(dec) != TRUEBOOLE) return false;
    }
    return kindof(d) == con::nildecls && kindof(textsch_pred(sch)) == con::truepred;
}

}  // namespace

celltype relfrm2pred(celltype frm) {
    if (frm == bottom) return bottom;
    std::vector<celltype> spine;   // the relations of the chain, outermost first
    for (celltype f = frm;;) {
        spine.push_back(f);
        relation r = relationof(f);
        if (!r.mem && r.fix == bottom) break;
        switch (firstrelclass(r)) {
        case tok::IP: case tok::PREP: case tok::POSTP: case tok::LP: case tok::ELP: break;
        default: eject("Bad token in relfrm2pred");
        }
        if (!chains(r, f)) break;
        f = conslist_head(relfrm_frms(f));
    }
    celltype innermost = spine.back();
    relation r = relationof(innermost);
    celltype p;
    // A let of name == expression written before the relation, without
    // parentheses, is a let predicate: its names are in scope over the whole
    // relation, which is ∃ of its declarations (each has one value).
    celltype let = bottom;
    if (!r.mem && r.fix == bottom) {
        reportword("S_UNKNOWNOP", r.word);
        p = mktruepred();
    } else {
        std::vector<celltype> ts;
        for (celltype l = relfrm_frms(innermost); l != nil; l = conslist_tail(l)) {
            celltype operand = conslist_head(l);
            nattype before = firstrelclass(r);
            if (l == relfrm_frms(innermost) && letofsynonyms(operand) && (before == tok::IP || before == tok::POSTP)) {
                let = operand;
                ts.push_back(letfrm_term(operand));
            } else {
                ts.push_back(operandterm(operand));
            }
        }
        p = relpredof(innermost, r, ts);
    }
    for (size_t i = spine.size() - 1; i-- > 0;) p = chainon(spine[i], relationof(spine[i]), p);
    if (let != bottom && p != bottom) p = mkqntpred(con::existsqnt, letfrm_sch(let), p);
    return p;
}

celltype frm2pred(celltype frm) {
    if (frm == bottom) return bottom;
    switch (kindof(frm)) {
    case con::qntfrm: {
        celltype p = frm2pred(qntfrm_frm(frm));
        return p == bottom ? bottom : mkqntpred(qntfrm_qnt(frm), qntfrm_sch(frm), p);
    }
    case con::logfrm:
        return foldconnectives(frm, frm2pred, [](celltype node, celltype a, celltype b) {
            return mklogpred(logfrm_log(node), a, b);
        });
    case con::conjfrm: return mklogpred(conjfrm_log(frm), conjfrm_pred1(frm), conjfrm_pred2(frm));
    case con::negfrm: {
        celltype p = frm2pred(negfrm_frm(frm));
        return p == bottom ? bottom : mknegpred(p);
    }
    case con::relfrm: return relfrm2pred(frm);
    case con::parenfrm: {
        celltype inner = parenfrm_frm(frm);
        if (inner != bottom && kindof(inner) == con::predjokfrm) {
            celltype p = mkjokpred(predjokfrm_name(inner));
            setjokpredone(p, TRUEBOOLE);
            return p;
        }
        return frm2pred(inner);
    }
    case con::falsefrm: return mkfalsepred();
    case con::truefrm: return mktruepred();
    case con::nlfrm: return mknlpred(nlfrm_com(frm));
    case con::predjokfrm: return mkjokpred(predjokfrm_name(frm));
    case con::asfrm: {
        celltype jok = asfrm_frm1(frm);
        unsigned k = jok == bottom ? 0 : kindof(jok);
        if (k == con::predjokfrm) {
            celltype p = frm2pred(asfrm_frm2(frm));
            return p == bottom ? bottom : mkaspred(mkjokpred(predjokfrm_name(jok)), p);
        }
        if (k == con::termjokfrm) return termpredof(frm);
        yyerror("S_ASPREDJOK");
        return bottom;
    }
    case con::cmstmfrm: return mkcmstmpred(cmstmfrm_cmstm(frm));
    case con::wildpredfrm: return mkwildpred();
    case con::termsjokfrm: case con::decjokfrm: case con::strjokfrm: case con::numbjokfrm:
    case con::assfrm: case con::consfrm: case con::nilfrm: case con::namefrm:
    case con::wildtermsfrm: case con::wildstrfrm: case con::wildnumbfrm:
        return notapredicate(frm);
    default: return termpredof(frm);
    }
}

}  // namespace tarno
