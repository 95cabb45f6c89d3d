// Type normalisation: after solving, the syntax of a checked paragraph or
// phrase is walked once more and every type replaced by its normal form.
// A reference whose type stays open is reported (T_NORM) unless the open
// variables are governed by the stored constraints of a paragraph with
// constrainable generic parameters, or the paragraph already has errors.
// References to generic declarations written without actual parameters
// get the instantiation worked out and written into the syntax.
//
// The walk keeps its work on an explicit stack, so that long conjunctions
// and declaration lists cost no native stack; the order in which parts are
// visited is the order in which reports are made.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "check.h"
#include "eject.h"
#include "normalise.h"
#include "zlib.h"

namespace tarno {

namespace {

// True only when x is not bottom and its kind is k, so bottom never matches a kind and kindof is
// never asked about it.
inline bool is(celltype x, unsigned k) { return x != bottom && kindof(x) == k; }
inline unsigned deckind(celltype dec) { return kindof(doordecval(dec)); }

// The state of the pass.  The governed ids are numbers, not cells, so a
// hash set keeps them without roots and answers membership at once.
struct passstate {
    // Set by openvariable and generifiedopen, cleared by nrtype before each type, and read by
    // normreported right after that type.
    normflags flags{false, false, false};
    // Ids collected by varsintype and varsinsig; an unbound variable whose id is here is counted
    // as governed rather than reported.
    std::unordered_set<nattype> gtcvartypes, gtcvarsigs;
    // True only while nrpatsonly runs; writeactuals then writes nothing into the references it
    // meets.
    bool inpattern = false;

    void clearflags() { flags = {false, false, false}; }
    void cleargoverned() {
        gtcvartypes.clear();
        gtcvarsigs.clear();
    }
};

// One state shared by every entry, the walker and the accessors below; the governed sets last
// until the next start entry clears them.
passstate pass;

// Every unbound variable or generic parameter the normalisation meets
// counts here.  A schema type in whose normalisation nothing counted is
// closed: its normal form is final, and is remembered (by cell, until the
// heap's epoch moves on) so that the type of a schema referred to again and
// again is normalised once, not once per reference.
unsigned long opened = 0;
// Keys are schema type cells; each closed type is stored under itself and under its normal form,
// both mapping to the normal form.
struct closedschemas {
    std::unordered_map<celltype, celltype> normal;
    uint32_t epoch = 0;
    std::unordered_map<celltype, celltype> &now() {
        // When heapepoch has moved since the last use, every stored pair is dropped before the
        // lookup, so no cell from an older epoch is ever answered.
        if (epoch != heapepoch) {
            normal.clear();
            epoch = heapepoch;
        }
        return normal;
    }
} closed;

// The paragraph being checked has no reports yet (a phrase or a level with
// no paragraph counts as clean).
bool noerrorsyet() {
    if (checker == nullptr || checker->def == bottom) return true;
    celltype def = checker->def;
    // Only the paragraph kinds listed here consult their stored errors; any other kind counts as
    // clean.
    switch (kindof(doordefval(def))) {
    case con::axidef:
    case con::datdef:
    case con::sectdef:
    case con::thmdef:
    case con::givdef:
    case con::linkdef:
    case con::jumpdef:
    case con::errordef:
    case con::unitdef:
    case con::rfinedef:
    case con::xpandef:
    case con::fixdef:
    case con::tacdef: return deferrs(def) == nil;
    default: return true;
    }
}

celltype currentdoc() { return checker == nullptr ? bottom : checker->doc; }
celltype currentdef() { return checker == nullptr ? bottom : checker->def; }

// The declaration's tyte, for the kinds of schema-signature components
// that carry one; bottom for the others.
celltype componenttyte(celltype dec) {
    // Variable, instance, local and included declarations carry a tyte; every other component kind
    // gives bottom.
    switch (deckind(dec)) {
    case con::vardec: return vardec_tyte(dec);
    case con::instdec: return instdec_tyte(dec);
    case con::localdec: return localdec_tyte(dec);
    case con::incldec: return incldec_tyte(dec);
    default: return bottom;
    }
}

// An unbound variable met: marked, and counted as governed or not.
void openvariable(bool governed) {
    // When the paragraph already has errors no flag is set, so normreported finds moaned false and
    // adds no T_NORM report to them.
    if (!noerrorsyet()) return;
    // An ungoverned variable makes the type reportable; a governed one sets only anygtcvars and
    // leaves moaned as it was.
    if (!governed) {
        pass.flags.moaned = true;
        pass.flags.anynongtcvars = true;
    } else {
        pass.flags.anygtcvars = true;
    }
}

void generifiedopen(celltype gendec) {
    // A generic parameter makes the type reportable only when its declaration is marked fsh and
    // the paragraph is still clean.
    if (gendec_fsh(gendec) == TRUEBOOLE && noerrorsyet()) pass.flags.moaned = true;
}

}  // namespace

// Read-only views of the shared state, for callers outside this file.
normflags currentnormflags() { return pass.flags; }
bool governedtype(nattype id) { return pass.gtcvartypes.count(id) != 0; }
bool governedsig(nattype id) { return pass.gtcvarsigs.count(id) != 0; }

// ---------------------------------------------------------------- types and signatures

celltype normtype(celltype t) {
    // Bottom is treated as kind 0 and so falls to the default case.
    switch (t == bottom ? 0 : kindof(t)) {
    case con::giventype: return t;
    // Power, product and abbreviation types are changed in place and the same cell is returned.
    case con::pstype: setpstypetype(t, normtype(pstype_type(t))); return t;
    case con::prodtype:
        for (listtype l = prodtype_types(t); l != nil; l = conslist_tail(l))
            setconslisthead(l, normtype(conslist_head(l)));
        return t;
    case con::abbrtype:
        for (listtype l = abbrtype_env(t); l != nil; l = conslist_tail(l)) {
            celltype p = conslist_head(l);
            setpairright(p, normtype(pair_right(p)));
        }
        return t;
    case con::schematype: {
        // Example: the first reference to t with opened at 5 normalises its signature; if opened
        // is still 5 afterwards, t→n and n→n are stored and later references return n at once. If
        // a variable was met, opened has grown, nothing is stored, and the next reference works it
        // out again, since the variable may be bound by then.
        auto &normal = closed.now();
        auto known = normal.find(t);
        if (known != normal.end()) return known->second;
        unsigned long before = opened;
        celltype n = mkschematype(expandsig(normsig(schematype_sig(t))));
        if (opened == before) {
            normal.emplace(t, n);
            normal.emplace(n, n);
        }
        return n;
    }
    case con::gentype:
        // Counted so that an enclosing schema type is not cached as closed.
        opened++;
        generifiedopen(gentype_dec(t));
        return t;
    case con::vartype: {
        // prune follows bindings; when the result is no longer an unbound variable, its normal
        // form is returned in place of the variable.
        celltype p = prune(t);
        if (!is(p, con::vartype)) return normtype(p);
        opened++;
        openvariable(governedtype(vartype_id(p)));
        // The unbound variable is counted, classed as governed or not, and marked fsh.
        setvartypefsh(p, TRUEBOOLE);
        return p;
    }
    default: badcons(t, "normtype");
    }
}

celltype normsig(celltype s) {
    switch (s == bottom ? 0 : kindof(s)) {
    case con::varsig: {
        // The same steps as for type variables, using the signature variables' own id set.
        celltype p = prunesig(s);
        if (!is(p, con::varsig)) return normsig(p);
        opened++;
        openvariable(governedsig(varsig_id(p)));
        setvarsigfsh(p, TRUEBOOLE);
        return p;
    }
    case con::schemasig:
        // Each component's type is normalised in place; a component with no tyte counts as open,
        // so the schema type holding it is never cached.
        for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) {
            celltype tyte = componenttyte(conslist_head(l));
            if (tyte != bottom) settytetype(tyte, normtype(tyte_type(tyte)));
            else opened++;   // a type may be given to it later
        }
        return s;
    case con::mergesig: {
        // A new merge is built only when a part's normal form is a different cell; otherwise the
        // original is returned.
        celltype a = normsig(mergesig_sig1(s)), b = normsig(mergesig_sig2(s));
        return a == mergesig_sig1(s) && b == mergesig_sig2(s) ? s : mkmergesig(a, b);
    }
    case con::oversig: {
        celltype a = normsig(oversig_sig1(s)), b = normsig(oversig_sig2(s));
        return a == oversig_sig1(s) && b == oversig_sig2(s) ? s : mkoversig(a, b);
    }
    case con::gensig:
        // Counted like a generic type, so an enclosing schema type stays uncached.
        opened++;
        generifiedopen(gensig_dec(s));
        return s;
    default: badcons(s, "normsig");
    }
}

celltype nrtype(celltype type) {
    // Clearing first makes the flags afterwards describe this one type only.
    pass.clearflags();
    return normtype(type);
}

// ---------------------------------------------------------------- governed variables

void varsintype(celltype t) {
    // A variable's id is added and then its binding is followed in the loop, so every variable
    // along a chain of bindings is collected whether bound or not.
    while (t != bottom) {
        switch (kindof(t)) {
        case con::vartype:
            pass.gtcvartypes.insert(vartype_id(t));
            t = vartype_type(t);
            continue;
        case con::pstype: t = pstype_type(t); continue;
        case con::prodtype:
            // Products and abbreviations recurse on each part, while the chain cases loop on the
            // same frame.
            for (listtype l = prodtype_types(t); l != nil; l = conslist_tail(l)) varsintype(conslist_head(l));
            return;
        case con::abbrtype:
            for (listtype l = abbrtype_env(t); l != nil; l = conslist_tail(l)) varsintype(pair_right(conslist_head(l)));
            return;
        case con::schematype: varsinsig(schematype_sig(t)); return;
        default: return;
        }
    }
}

void varsinsig(celltype s) {
    while (s != bottom) {
        switch (kindof(s)) {
        // Signature variables are collected the same way, along their own chain of bindings.
        case con::varsig:
            pass.gtcvarsigs.insert(varsig_id(s));
            s = varsig_sig(s);
            continue;
        case con::schemasig:
            for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) {
                celltype dec = conslist_head(l);
                unsigned k = deckind(dec);
                // Only variable, instance and local components are searched; included ones are
                // skipped here even though componenttyte gives them a tyte.
                if (k == con::vardec || k == con::instdec || k == con::localdec) varsintype(tyte_type(componenttyte(dec)));
            }
            return;
        case con::mergesig:
            varsinsig(mergesig_sig1(s));
            // The first signature recurses and the second continues the loop.
            s = mergesig_sig2(s);
            continue;
        case con::oversig:
            varsinsig(oversig_sig1(s));
            s = oversig_sig2(s);
            continue;
        default: return;
        }
    }
}

void constraints2vars(listtype cs) {
    // Bottom means no constraints were stored; nil gives an empty loop.
    if (cs == bottom) return;
    for (; cs != nil; cs = conslist_tail(cs)) {
        celltype c = conslist_head(cs);
        celltype zed = constraint_zed(c);
        // The type of a constraint's term location is searched first, then the parts that depend
        // on the constraint's kind.
        if (is(zed, con::termzed)) varsintype(term_type(termzed_term(zed)));
        switch (kindof(c)) {
        case con::unifyconstraint:
            varsintype(unifyconstraint_type1(c));
            varsintype(unifyconstraint_type2(c));
            break;
        case con::compatconstraint:
            for (listtype l = compatconstraint_sigs(c); l != nil; l = conslist_tail(l)) varsinsig(conslist_head(l));
            break;
        case con::thetaconstraint: varsinsig(thetaconstraint_env(c)); break;
        case con::refconstraint: varsinsig(refconstraint_env(c)); break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------- the walk of the syntax

namespace {

// The T_NORM rule: the term's type normalised and, when it stays open and
// no governed variable explains it, reported on the term.  The flags are
// read before the report, whose own normalisation of the types it prints
// clears them.
void normreported(celltype term) {
    // The normalised type is written back before the flags are inspected.
    celltype type = nrtype(term_type(term));
    settermtype(term, type);
    normflags f = pass.flags;
    // Example: a type with one governed and one ungoverned variable sets all three flags; it is
    // not reported, and all its variables become governed, so later terms sharing them are not
    // reported either. A type whose only open parts are governed leaves moaned false and is passed
    // over.
    if (!f.moaned) return;
    if (!f.anygtcvars) tcerror("Expression", type, "", bottom, "T_NORM", bottom, mktermzed(currentdef(), term));
    else if (f.anynongtcvars) varsintype(type);
}

// The actual parameters of a reference to a generic declaration written
// without them, worked out by matching the declared type against the
// reference's own; parameters the match leaves unbound get none.
void writeactuals(celltype t) {
    celltype dec = refterm_dec(t);
    // No actuals are written inside patterns, for references without a declaration, or for the
    // equality declaration.
    if (dec == bottom || pass.inpattern || dec == equalsdec) return;
    listtype gens = decallgens(dec), gtcs = decallgtcs(dec);
    if (gens == bottom) gens = nil;
    if (gtcs == bottom) gtcs = nil;
    if (gens == nil && gtcs == nil) return;
    // Only a reference written with no actual parameters at all is filled in.
    if (!is(refterm_terms(t), con::nilterms)) return;
    celltype declared = decstype(dec);
    if (isinsttype(declared) || isinsttype(term_type(t))) return;
    // Bottom means the declared type does not match the reference's type, and nothing is written.
    listtype env = instances(declared, term_type(t), nil);
    if (env == bottom) return;
    std::vector<celltype> actuals;
    // Generic parameters come first and constrainable ones after, each in declaration order.
    // Example: with parameters X and Y where only X is bound, one actual is made, for X.
    for (listtype l = gens; l != nil; l = conslist_tail(l)) {
        celltype bound = assoc(conslist_head(l), env);
        if (bound != bottom) actuals.push_back(gdterm(typetoterm(fullyexpand(bound)), nil));
    }
    for (listtype l = gtcs; l != nil; l = conslist_tail(l)) {
        celltype bound = assoc(conslist_head(l), env);
        if (bound != bottom) actuals.push_back(gdterm(sigtoterm(bound), nil));
    }
    if (actuals.empty()) return;
    celltype terms = refterm_terms(t);
    // Prepending from the last actual keeps them in the order collected, ahead of the existing
    // empty list.
    for (auto a = actuals.rbegin(); a != actuals.rend(); ++a) terms = mkconsterms(*a, terms);
    setreftermterms(t, terms);
}

// Each job names what its cell is; termtype and tytetype are the deferred normalisation of a
// term's or tyte's own type, run after its parts.
enum class job : uint8_t { term, terms, pred, preds, sch, schs, dec, decls, termtype, tytetype };

class walker {
public:
    // Each step may push more work; the loop ends when the stack is empty, with no native
    // recursion over the syntax.
    void run(job j, celltype c) {
        push(j, c);
        while (!work_.empty()) {
            auto [k, x] = work_.back();
            work_.pop_back();
            step(k, x);
        }
    }

private:
    std::vector<std::pair<job, celltype>> work_;

    void push(job j, celltype c) { work_.push_back({j, c}); }
    // Parts to be visited in the order given: pushed last first.
    void then(std::initializer_list<std::pair<job, celltype>> parts) {
        // Pushed in reverse so the first part is popped first. Example: then({A, B}) pushes B and
        // then A, so A and everything A pushes are done before B.
        for (auto p = parts.end(); p != parts.begin();) {
            --p;
            push(p->first, p->second);
        }
    }

    void step(job j, celltype x) {
        switch (j) {
        case job::term: term(x); break;
        case job::terms:
            // A list takes one stack entry per element: its head, then the rest as one more job.
            if (is(x, con::consterms)) then({{job::term, consterms_fore(x)}, {job::terms, consterms_rear(x)}});
            break;
        case job::pred: pred(x); break;
        case job::preds:
            if (x != bottom && x != nil) then({{job::pred, conslist_head(x)}, {job::preds, conslist_tail(x)}});
            break;
        case job::sch: sch(x); break;
        case job::schs:
            if (x != bottom && x != nil) then({{job::sch, conslist_head(x)}, {job::schs, conslist_tail(x)}});
            break;
        case job::dec: dec(x); break;
        case job::decls:
            if (is(x, con::consdecls)) then({{job::dec, consdecls_fore(x)}, {job::decls, consdecls_rear(x)}});
            break;
        // A term's or tyte's type is normalised without a report; only normreported reports.
        case job::termtype: settermtype(x, nrtype(term_type(x))); break;
        case job::tytetype: settytetype(x, nrtype(tyte_type(x))); break;
        }
    }

    void term(celltype t) {
        switch (t == bottom ? 0 : kindof(t)) {
        case con::refterm:
            // The type is checked and reported before actuals are written; the terms job pushed
            // afterwards reads the updated list, so any written actuals are walked too.
            normreported(t);
            writeactuals(t);
            push(job::terms, refterm_terms(t));
            return;
        case con::setterm:
            // An empty display's type is checked and reported; a display with elements has its
            // elements walked first and its own type normalised after, without a report.
            if (!is(setterm_terms(t), con::consterms)) {
                normreported(t);
                return;
            }
            then({{job::terms, setterm_terms(t)}, {job::termtype, t}});
            return;
        default: break;
        }
        // Pushed before the parts, so it is popped after all of them: a term's own type is
        // normalised last.
        push(job::termtype, t);
        switch (kindof(t)) {
        case con::thetaterm: push(job::term, thetaterm_term(t)); break;
        case con::selterm: push(job::term, selterm_term(t)); break;
        case con::psterm: push(job::term, psterm_term(t)); break;
        case con::tuselterm: push(job::term, tuselterm_term(t)); break;
        case con::decorterm: push(job::term, decorterm_term(t)); break;
        case con::srenmterm: push(job::term, srenmterm_term(t)); break;
        case con::negterm: push(job::term, negterm_term(t)); break;
        case con::preterm: push(job::term, preterm_term(t)); break;
        case con::postterm: push(job::term, postterm_term(t)); break;
        case con::hideterm: push(job::term, hideterm_term(t)); break;
        case con::undecorterm: push(job::term, undecorterm_term(t)); break;
        case con::asterm: push(job::term, asterm_term(t)); break;
        // The schema text comes before the body, so declared types are normal before the body's
        // terms are reported.
        case con::compterm: then({{job::sch, compterm_sch(t)}, {job::term, compterm_term(t)}}); break;
        case con::lambdaterm: then({{job::sch, lambdaterm_sch(t)}, {job::term, lambdaterm_term(t)}}); break;
        case con::choiceterm: then({{job::sch, choiceterm_sch(t)}, {job::term, choiceterm_term(t)}}); break;
        case con::letterm: then({{job::sch, letterm_sch(t)}, {job::term, letterm_term(t)}}); break;
        case con::qntterm: then({{job::sch, qntterm_sch(t)}, {job::term, qntterm_term(t)}}); break;
        case con::schterm: push(job::sch, schterm_sch(t)); break;
        case con::tupleterm: push(job::terms, tupleterm_terms(t)); break;
        case con::prodterm: push(job::terms, prodterm_terms(t)); break;
        // Here the argument is visited before the function.
        case con::appterm: then({{job::term, appterm_arg(t)}, {job::term, appterm_fun(t)}}); break;
        case con::frcterm: then({{job::term, frcterm_term1(t)}, {job::term, frcterm_term2(t)}}); break;
        case con::pipeterm: then({{job::term, pipeterm_term1(t)}, {job::term, pipeterm_term2(t)}}); break;
        case con::projterm: then({{job::term, projterm_term1(t)}, {job::term, projterm_term2(t)}}); break;
        case con::zovterm: then({{job::term, zovterm_term1(t)}, {job::term, zovterm_term2(t)}}); break;
        case con::logterm: then({{job::term, logterm_term1(t)}, {job::term, logterm_term2(t)}}); break;
        case con::ifterm:
            then({{job::pred, ifterm_pred(t)}, {job::term, ifterm_term1(t)}, {job::term, ifterm_term2(t)}});
            break;
        case con::bindterm: push(job::decls, bindterm_decls(t)); break;
        // Leaf terms get only their own type normalised.
        case con::numbterm:
        case con::strterm:
        case con::jokterm:
        case con::decjokterm:
        case con::wildterm: break;
        default: badcons(t, "nrterm");
        }
    }

    void pred(celltype p) {
        switch (p == bottom ? 0 : kindof(p)) {
        case con::termpred: push(job::term, termpred_term(p)); break;
        case con::negpred: push(job::pred, negpred_pred(p)); break;
        case con::logpred: then({{job::pred, logpred_pred1(p)}, {job::pred, logpred_pred2(p)}}); break;
        case con::qntpred: then({{job::sch, qntpred_sch(p)}, {job::pred, qntpred_pred(p)}}); break;
        case con::relpred: then({{job::term, relpred_term(p)}, {job::term, relpred_rel(p)}}); break;
        case con::aspred: push(job::pred, aspred_pred(p)); break;
        case con::cmstmpred: {
            celltype c = cmstmpred_cmstm(p);
            then({{job::pred, cmstm_pre(c)}, {job::pred, cmstm_inv(c)}, {job::pred, cmstm_post(c)}});
            break;
        }
        case con::falsepred:
        case con::truepred:
        case con::nlpred:
        case con::jokpred:
        case con::wildpred: break;
        default: badcons(p, "nrpred");
        }
    }

    void sch(celltype s) {
        // Every schema is localised to the current document before its parts are walked.
        localisesch(s, currentdoc());
        switch (s == bottom ? 0 : kindof(s)) {
        case con::textsch:
            // The predicate, which may be absent, is pushed first, so the declarations are walked
            // before it.
            if (textsch_pred(s) != bottom) push(job::pred, textsch_pred(s));
            push(job::decls, textsch_decls(s));
            break;
        case con::assch: push(job::sch, assch_sch(s)); break;
        case con::joksch:
        case con::wildsch: break;
        default: badcons(s, "nrsch");
        }
    }

    void dec(celltype d) {
        switch (deckind(d)) {
        case con::vardec: {
            listtype gtcs = vardec_gtcs(d);
            // The governed variables of the declaration's paragraph are collected before its
            // constrainable parameters' types are normalised; both happen at once, not through the
            // stack, before the tyte's term.
            if (gtcs != bottom && gtcs != nil) {
                celltype def = vardec_def(d);
                if (def != bottom) constraints2vars(defconstraints(def));
                nrgtcs(gtcs);
            }
            celltype tyte = vardec_tyte(d);
            // The tyte's term is walked first, then the tyte's own type is normalised.
            then({{job::term, tyte_term(tyte)}, {job::tytetype, tyte}});
            break;
        }
        case con::incldec: {
            celltype tyte = incldec_tyte(d);
            then({{job::term, tyte_term(tyte)}, {job::tytetype, tyte}});
            break;
        }
        case con::asdec: push(job::dec, asdec_dec(d)); break;
        case con::jokdec:
        case con::wilddec: break;
        default: badcons(d, "nrdec");
        }
    }
};

void walk(job j, celltype c) {
    // A fresh walker each call, so each entry gets its own stack.
    walker w;
    w.run(j, c);
}

// The governed variables of a paragraph with constrainable parameters, then
// the parameters' types.
void governedgtcs(listtype gtcs, celltype def) {
    if (gtcs == bottom || gtcs == nil) return;
    // Constraints are read first, so that normalising the parameter types already counts their
    // variables as governed.
    constraints2vars(defconstraints(def));
    nrgtcs(gtcs);
}

}  // namespace

// These entries keep the governed sets as they are; the start entries below clear them first.
void nrterm(celltype term) { walk(job::term, term); }
void nrterms(celltype terms) { walk(job::terms, terms); }
void nrpred(celltype pred) { walk(job::pred, pred); }
void nrpreds(listtype preds) { walk(job::preds, preds); }
void nrsch(celltype sch) { walk(job::sch, sch); }
void nrschs(listtype schs) { walk(job::schs, schs); }
void nrdec(celltype dec) { walk(job::dec, dec); }
void nrdecls(celltype decls) { walk(job::decls, decls); }

void nrgtcs(listtype gtcs) {
    if (gtcs == bottom) return;
    // Each parameter's type goes through nrtype, so the flags are cleared per parameter, but no
    // report is made here.
    for (listtype l = gtcs; l != nil; l = conslist_tail(l)) {
        celltype g = conslist_head(l);
        setgendectype(g, nrtype(gendec_type(g)));
    }
}

// ---------------------------------------------------------------- entries

void nrdef(celltype def) {
    // Governed ids from an earlier paragraph would otherwise suppress reports in this one.
    pass.cleargoverned();
    switch (kindof(doordefval(def))) {
    case con::axidef:
        governedgtcs(axidef_gtcs(def), def);
        nrsch(axidef_sch(def));
        break;
    case con::datdef:
        // Each branch's term is walked when present; its type then goes through normtype directly,
        // without clearing the flags.
        for (listtype f = datdef_frets(def); f != nil; f = conslist_tail(f))
            for (listtype b = fret_bras(conslist_head(f)); b != nil; b = conslist_tail(b)) {
                celltype tyte = dectyte(bra_dec(conslist_head(b)));
                if (tyte_term(tyte) != bottom) nrterm(tyte_term(tyte));
                settytetype(tyte, normtype(tyte_type(tyte)));
            }
        break;
    case con::thmdef: {
        // Parameters first, then hypothesis schemas, hypothesis predicates and the conclusions,
        // which sets the order of reports.
        governedgtcs(thmdef_gtcs(def), def);
        celltype hyp = thmdef_hyp(def);
        if (hyp != bottom) {
            nrschs(hyp_schs(hyp));
            nrpreds(hyp_preds(hyp));
        }
        nrpreds(thmdef_preds(def));
        break;
    }
    default: badcons(def, "nrdef");
    }
}

celltype nrtypestart(celltype type) {
    // Each start entry empties the governed sets and then runs the matching walk.
    pass.cleargoverned();
    return nrtype(type);
}

void nrschstart(celltype sch) {
    pass.cleargoverned();
    nrsch(sch);
}

void nrtermstart(celltype term) {
    pass.cleargoverned();
    nrterm(term);
}

void nrpredstart(celltype pred) {
    pass.cleargoverned();
    nrpred(pred);
}

void nrdecstart(celltype dec) {
    pass.cleargoverned();
    nrdec(dec);
}

void nrdeclsstart(celltype decls) {
    pass.cleargoverned();
    nrdecls(decls);
}

namespace {

void nrpattern(celltype pat) {
    switch (kindof(pat)) {
    case con::termpat:
        // Each pattern kind runs the matching walk over every element of its list.
        for (listtype l = termpat_terms(pat); l != nil; l = conslist_tail(l)) nrterm(conslist_head(l));
        break;
    case con::predpat: nrpreds(predpat_preds(pat)); break;
    case con::termspat:
        for (listtype l = termspat_termss(pat); l != nil; l = conslist_tail(l)) nrterms(conslist_head(l));
        break;
    case con::declspat:
        for (listtype l = declspat_declss(pat); l != nil; l = conslist_tail(l)) nrdecls(conslist_head(l));
        break;
    case con::schpat: nrschs(schpat_schs(pat)); break;
    case con::decpat:
        for (listtype l = decpat_decs(pat); l != nil; l = conslist_tail(l)) nrdec(conslist_head(l));
        break;
    case con::typepat:
        // Types in a type pattern are replaced in the list by their normal forms.
        for (listtype l = typepat_types(pat); l != nil; l = conslist_tail(l)) setconslisthead(l, nrtype(conslist_head(l)));
        break;
    default: break;   // names and renamings carry no types
    }
}

}  // namespace

void nrpatsonly(celltype tac) {
    pass.cleargoverned();
    // inpattern stays true for the whole tactic, so no reference inside a pattern gains written
    // actuals; it is reset at the end.
    pass.inpattern = true;
    switch (kindof(tac)) {
    case con::pattac: {
        celltype hyp = pattac_hyp(tac);
        if (hyp != bottom) {
            nrschs(hyp_schs(hyp));
            nrpreds(hyp_preds(hyp));
        }
        nrpreds(pattac_preds(tac));
        break;
    }
    case con::matchtac:
        for (listtype l = matchtac_pats(tac); l != nil; l = conslist_tail(l)) nrpattern(conslist_head(l));
        break;
    // Tactics of other kinds carry no patterns to normalise.
    default: break;
    }
    pass.inpattern = false;
}

}  // namespace tarno

