// Constraint generation for expressions: for each form, the sequents of its
// parts and the equations between its type, its parts' types and the shape
// the form demands, each with the words and the key of its report.  Forms
// whose typing needs more than equations (references, selections, the
// schema calculus) record a constraint of their own kind for the solver.
// The tuple's equation alone is decided at once.
#include <vector>

#include "check.h"
#include "generation.h"
#include "zlib.h"

namespace tarno {

namespace {

// Once-per-run flags handed to reportonce, one for each non-standard form this rule reports:
// undecor, zpost, zxor and zov expressions. After the first report of a form, later occurrences in
// the run stay silent.
Boolean reportedundecor = 0, reportedzpost = 0, reportedzxor = 0, reportedzov = 0;

// Every equation and constraint about a term is tied to that term's zed in the paragraph being
// checked, so its report points at that term.
celltype zedof(celltype term) { return mktermzed(currentdef(), term); }

// The expressions of a list up to its first cell that is not a cons,
// walked in place: a display of many thousand elements needs no buffer
// (a large one per call costs fresh pages each time).  Nothing collects
// while a paragraph is checked, so the cells stay where they are.
struct termsof {
    celltype terms;
    // An empty sentinel that the range-for only compares against through operator!=. That test
    // looks at the current cell's kind, so a nilterms list yields no element at all.
    struct end {};
    struct iterator {
        celltype at;
        celltype operator*() const { return consterms_fore(at); }
        iterator &operator++() {
            at = consterms_rear(at);
            return *this;
        }
        bool operator!=(end) const { return kindof(at) == con::consterms; }
    };
    iterator begin() const { return {terms}; }
    end end() const { return {}; }
};

// The given type of numbers, made from arithmosdec on each call. Number literals have this type,
// and string literals are sets of pairs of it.
celltype arithmos() { return mkgiventype(arithmosdec); }

// The binary schema operators: their report keys, and the constraint the
// solver works out.
struct schemaop {
    // Each accessor takes the operator's term and gives one operand. The constraint field turns
    // the term's zed into the solver's constraint for that operator.
    celltype (*left)(celltype);
    celltype (*right)(celltype);
    const char *leftkey, *rightkey;
    celltype (*constraint)(celltype);
};

// Each operand gets its own sequent and must be a set of bindings with its own fresh signature, σ1
// and σ2. The compatibility constraint over both is added before the operator's constraint, so the
// operator's constraint stands first in the newest-first list.
void lcschemaop(generation &g, celltype t, celltype z, const schemaop &op) {
    celltype sig1 = mkvarsig(), sig2 = mkvarsig();
    celltype e1 = op.left(t), e2 = op.right(t);
    g.spawn(mktermsequent(g.env, e1));
    g.spawn(mktermsequent(g.env, e2));
    // Of the logical terms only xor is reported as non-standard; every zov term is reported.
    if (kindof(t) == con::logterm && kindof(logterm_log(t)) == con::xorlog)
        reportonce(reportedzxor, z, "zxor expressions");
    if (kindof(t) == con::zovterm) reportonce(reportedzov, z, "zov expressions");
    g.queue(zedof(e1), "Left operand", term_type(e1), "", power(mkschematype(sig1)), op.leftkey);
    g.queue(zedof(e2), "Right operand", term_type(e2), "", power(mkschematype(sig2)), op.rightkey);
    g.add(mkcompatconstraint(z, mkconslist(sig1, mkconslist(sig2, nil))));
    g.add(op.constraint(z));
}

// The five operators that share lcschemaop. Every key here appears among the T_ keys of the report
// table in messages.cpp, and typemessage ejects any key missing there.
const schemaop logop{logterm_term1, logterm_term2, "T_LEFTLOGSCH", "T_RIGHTLOGSCH", mklogconstraint};
const schemaop frcop{frcterm_term1, frcterm_term2, "T_LEFTFRCSCH", "T_RIGHTFRCSCH", mkfrcconstraint};
const schemaop pipeop{pipeterm_term1, pipeterm_term2, "T_LEFTPIPESCH", "T_RIGHTPIPESCH", mkpipeconstraint};
const schemaop projop{projterm_term1, projterm_term2, "T_LEFTPROJSCH", "T_RIGHTPROJSCH", mkprojconstraint};
const schemaop zovop{zovterm_term1, zovterm_term2, "T_LEFTOVRSCH", "T_RIGHTOVRSCH", mkzovconstraint};

// The forms over a schema text s and an expression e checked in the scope
// of s; the equation, when there is one, is between what e gives and τ.
void lcbinder(generation &g, celltype sch, celltype body) {
    // The schema text is checked in the outer environment and the body in that environment over
    // the text's signature, so the body sees the names s declares. lcbinder adds no equation
    // itself; each caller queues or adds what its form needs.
    g.spawn(mkschsequent(g.env, sch));
    g.spawn(mktermsequent(over(g.env, sch_sig(sch)), body));
}

// A schema operand e: its type must be a set of bindings.
void schemaoperand(generation &g, celltype e, const char *sym, const char *key) {
    g.spawn(mktermsequent(g.env, e));
    // The second text is empty, so the report names only this operand. The fresh σ admits any set
    // of bindings here and leaves the shape of σ to later constraints.
    g.queue(zedof(e), sym, term_type(e), "", freshschemaset(), key);
}

// Generic actuals are spawned and constrained only when the reference has some. The reference
// constraint is always added with the environment, and the generic constraint, when added, comes
// after it and so ends up first.
void lcrefterm(generation &g, celltype t, celltype z) {
    celltype actuals = refterm_terms(t);
    bool given = kindof(actuals) != con::nilterms;
    if (given) g.spawn(mktermssequent(g.env, actuals));
    g.add(mkrefconstraint(z, g.env));
    if (!given) return;
    for (celltype a : termsof{actuals})
        g.queue(zedof(a), "Generic actual", term_type(a), "", power(mkvartype()), "T_GENINSTSET");
    g.add(mkgenconstraint(z));
}

// For {a, b, c} the equations are a's type = b's type and a's type = c's type, each keyed to the
// later element, then ℙ of a's type = τ. An empty {} gets a fresh element type, so it is ℙ α
// against τ.
void lcsetterm(generation &g, celltype t, celltype z) {
    g.spawn(mktermssequent(g.env, setterm_terms(t)));
    celltype first = bottom;
    for (celltype e : termsof{setterm_terms(t)}) {
        if (first == bottom) first = e;
        else g.queue(zedof(e), "First", term_type(first), "Element", term_type(e), "T_SETEXTNDIFF");
    }
    celltype element = first == bottom ? mkvartype() : term_type(first);
    g.queue(z, "Set extension", power(element), "Context", term_type(t), "T_SETEXTNTYPE");
}

// The tuple's type is decided at once: settle reports a NO straightaway and queues only a MAYBE.
// For (x, y) the equation is τ = type(x) × type(y).
void lctupleterm(generation &g, celltype t, celltype z) {
    g.spawn(mktermssequent(g.env, tupleterm_terms(t)));
    listbuilder types;
    for (celltype e : termsof{tupleterm_terms(t)}) types.add(term_type(e));
    celltype product = mkprodtype(types.finish(nil));
    g.settle(unify(term_type(t), product), z, "Expression", product, "Context", term_type(t), "T_TUPLEEXTN");
}

// For A × B each operand must be a set, ℙ α1 and ℙ α2 with fresh αs, and the product's type ℙ(α1 ×
// α2) is equated with τ.
void lcprodterm(generation &g, celltype t, celltype z) {
    g.spawn(mktermssequent(g.env, prodterm_terms(t)));
    listbuilder parts;
    for (celltype e : termsof{prodterm_terms(t)}) {
        celltype part = mkvartype();
        parts.add(part);
        g.queue(zedof(e), "Expression", term_type(e), "", power(part), "T_PRODSET");
    }
    g.queue(z, "Cartesian product", power(mkprodtype(parts.finish(nil))), "Context", term_type(t), "T_PRODTYPE");
}

void lcbindterm(generation &g, celltype t, celltype z) {
    celltype decls = bindterm_decls(t);
    g.spawn(mkdeclssequent(g.env, decls));
    std::vector<celltype> decs;
    for (celltype d = decls; kindof(d) == con::consdecls; d = consdecls_rear(d)) decs.push_back(consdecls_fore(d));
    // laternamesakes gives, for each declaration, the index of the nearest later one with the same
    // name, so each repeat is reported once against the next. For x, x, y, x the list is 1, 3, -1,
    // -1, giving two R_MULTIBINDS reports, for the pairs (0,1) and (1,3).
    std::vector<long> later = laternamesakes(decs);
    celltype def = currentdef();
    for (size_t i = 0; i < decs.size(); i++)
        if (later[i] >= 0)
            srerror(mkmultized(def, mkdeczed(def, decs[i]), mkdeczed(def, decs[static_cast<size_t>(later[i])])),
                    decname(decs[i]), "R_MULTIBINDS");
    g.add(mkbindconstraint(z));
}

}  // namespace

// Each case spawns sequents for the subterms in the current environment, then queues equations or
// adds constraints, all tied to the term's zed z. A kind not listed is handed to badcons.
void lcterm(generation &g, celltype t) {
    celltype z = zedof(t);
    celltype tau = term_type(t);
    celltype env = g.env;
    switch (kindof(t)) {
    case con::refterm: lcrefterm(g, t, z); return;
    case con::thetaterm:
        schemaoperand(g, thetaterm_term(t), "Operand", "T_THETASCHEMA");
        g.add(mkthetaconstraint(z, env));
        return;
    case con::compterm:
        lcbinder(g, compterm_sch(t), compterm_term(t));
        g.queue(z, "Set comprehension", power(term_type(compterm_term(t))), "Context", tau, "T_SETCOMPTYPE");
        return;
    case con::lambdaterm:
        lcbinder(g, lambdaterm_sch(t), lambdaterm_term(t));
        g.add(mklambdaconstraint(z));
        return;
    case con::choiceterm:
        lcbinder(g, choiceterm_sch(t), choiceterm_term(t));
        g.queue(z, "Definite description", term_type(choiceterm_term(t)), "Context", tau, "T_MUTYPE");
        return;
    case con::letterm:
        lcbinder(g, letterm_sch(t), letterm_term(t));
        g.queue(z, "Substitution", term_type(letterm_term(t)), "Context", tau, "T_LETTYPE");
        return;
    case con::setterm: lcsetterm(g, t, z); return;
    case con::tupleterm: lctupleterm(g, t, z); return;
    case con::selterm:
        g.spawn(mktermsequent(env, selterm_term(t)));
        g.add(mkselconstraint(z));
        return;
    case con::prodterm: lcprodterm(g, t, z); return;
    case con::psterm: {
        celltype e = psterm_term(t);
        g.spawn(mktermsequent(env, e));
        // For ℙ e the operand must itself be a set; if e is ℙ α, the result ℙ ℙ α is equated with
        // τ.
        g.queue(zedof(e), "Operand", term_type(e), "", power(mkvartype()), "T_PSSET");
        g.queue(z, "Powerset", power(term_type(e)), "Context", tau, "T_PSTYPE");
        return;
    }
    case con::appterm:
        g.spawn(mktermsequent(env, appterm_fun(t)));
        g.spawn(mktermsequent(env, appterm_arg(t)));
        g.add(mkappconstraint(z));
        return;
    case con::numbterm: {
        celltype numb = numbterm_numb(t);
        // A joker number gets a constraint of its own, made with a zed of the number rather than
        // of the term, and is still typed as a number.
        if (kindof(numb) == con::joknumb) g.add(mkjoknumbconstraint(mknumbzed(currentdef(), numb), env));
        g.queue(z, "Number literal", arithmos(), "Context", tau, "T_UNIVTYPE");
        return;
    }
    case con::strterm: {
        celltype str = strterm_str(t);
        if (kindof(str) == con::jokstr) g.add(mkjokstrconstraint(mkstrzed(currentdef(), str), env));
        // A string literal's type is ℙ(A × A), where A is the number type.
        celltype chars = power(mkprodtype(mkconslist(arithmos(), mkconslist(arithmos(), nil))));
        g.queue(z, "String literal", chars, "Context", tau, "T_STRTYPE");
        return;
    }
    case con::ifterm: {
        celltype e1 = ifterm_term1(t), e2 = ifterm_term2(t);
        g.spawn(mkpredsequent(env, ifterm_pred(t)));
        g.spawn(mktermsequent(env, e1));
        g.spawn(mktermsequent(env, e2));
        // Both branches share one type, and that type is then the conditional's: two equations on
        // the same zed, each with its own key.
        g.queue(z, "Then", term_type(e1), "Else", term_type(e2), "T_IFDIFF");
        g.queue(z, "Conditional", term_type(e1), "Context", tau, "T_IFTYPE");
        return;
    }
    case con::tuselterm:
        g.spawn(mktermsequent(env, tuselterm_term(t)));
        g.add(mktuselconstraint(z));
        return;
    case con::bindterm: lcbindterm(g, t, z); return;
    case con::decorterm:
        schemaoperand(g, decorterm_term(t), "Expression", "T_DECORTYPE");
        g.add(mkdecorconstraint(z));
        return;
    case con::undecorterm:
        // Checked like a schema operand, except that the undecor report is made between the
        // sequent and the equation.
        g.spawn(mktermsequent(env, undecorterm_term(t)));
        reportonce(reportedundecor, z, "undecor expressions");
        g.queue(zedof(undecorterm_term(t)), "Expression", term_type(undecorterm_term(t)), "", freshschemaset(),
                "T_UNDECORTYPE");
        g.add(mkundecorconstraint(z));
        return;
    case con::schterm:
        g.spawn(mkschsequent(env, schterm_sch(t)));
        g.add(mkschtermconstraint(z));
        return;
    case con::srenmterm:
        schemaoperand(g, srenmterm_term(t), "Expression", "T_RENMSCHEMA");
        g.spawn(mkrenmssequent(env, srenmterm_renms(t)));
        g.add(mksrenmconstraint(z));
        return;
    case con::negterm: {
        celltype e = negterm_term(t);
        schemaoperand(g, e, "Expression", "T_NEGSCHEMA");
        g.queue(z, "Negation", term_type(e), "Context", tau, "T_NEGTYPE");
        return;
    }
    case con::preterm:
        schemaoperand(g, preterm_term(t), "Operand", "T_PRESCHEMA");
        g.add(mkpreconstraint(z));
        return;
    case con::postterm:
        g.spawn(mktermsequent(env, postterm_term(t)));
        reportonce(reportedzpost, z, "zpost expressions");
        g.queue(zedof(postterm_term(t)), "Operand", term_type(postterm_term(t)), "", freshschemaset(),
                "T_POSTSCHEMA");
        g.add(mkpostconstraint(z));
        return;
    case con::logterm: lcschemaop(g, t, z, logop); return;
    case con::frcterm: lcschemaop(g, t, z, frcop); return;
    case con::pipeterm: lcschemaop(g, t, z, pipeop); return;
    case con::projterm: lcschemaop(g, t, z, projop); return;
    case con::zovterm: lcschemaop(g, t, z, zovop); return;
    case con::qntterm: {
        celltype e = qntterm_term(t);
        lcbinder(g, qntterm_sch(t), e);
        // The quantified body must be a set of bindings; the rest of the quantifier's typing is
        // left to its constraint.
        g.queue(zedof(e), "Spot part", term_type(e), "", freshschemaset(), "T_QUANTSCH");
        g.add(mkqntconstraint(z));
        return;
    }
    case con::hideterm:
        schemaoperand(g, hideterm_term(t), "Left operand", "T_LEFTHIDESCH");
        g.add(mkhideconstraint(z, env));
        return;
    case con::jokterm: g.add(mkjoktermconstraint(z, env)); return;
    case con::decjokterm: g.add(mkdecjoktermconstraint(z, env)); return;
    case con::asterm:
        // An as-term spawns its joker and its term and adds nothing else; a wildterm adds nothing
        // at all.
        g.spawn(mktermsequent(env, asterm_jok(t)));
        g.spawn(mktermsequent(env, asterm_term(t)));
        return;
    case con::wildterm: return;
    default: badcons(t, "lcterm");
    }
}

}  // namespace tarno
