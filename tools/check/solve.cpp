// Constraint solving: the phase loop that works the constraints one
// paragraph or phrase left, and the solver of each constraint kind.  A
// solver decides its constraint (binding variables through unification,
// writing resolved declarations into the syntax, reporting errors, and
// handing back new constraints) or answers "not yet" and changes nothing.
//
// Names are resolved first (phase 1), then signatures are checked for
// compatibility (phase 2), then everything else (phase 3); any progress
// starts again at phase 1.  Each pass keeps its constraints in the reverse
// of the order it met them, relinking the list cells in place.
//
// A constraint that answered "not yet" is remembered with the epoch of the
// checker's state at that moment; while the epoch stays the same its answer
// cannot change, so the pass moves it (and traces it) without running it.
#include <cstdio>
#include <vector>

#include "check.h"
#include "eject.h"
#include "normalise.h"
#include "schemacalc.h"
#include "scopeindex.h"
#include "solve.h"
#include "zlib.h"

namespace tarno {

namespace {

// True only for a non-bottom cell of kind k; bottom is tested first, so callers can pass lookup
// results that may be bottom.
inline bool is(celltype x, unsigned k) { return x != bottom && kindof(x) == k; }
// Kind of the value reached through doordecval, which is what the solvers switch on rather than
// the declaration cell itself.
inline unsigned deckind(celltype dec) { return kindof(doordecval(dec)); }

// Starts at 1 so that 0 in the waiting table can mean "never said not yet". Every change that
// might alter a solver's answer raises it.
uint64_t epoch = 1;
// When false, every waiting constraint is run again even if the epoch has not moved; set through
// setsolveskip.
bool skipping = true;
// Totals kept across all calls of solve: constraints given, passes, solver calls in phase and
// skips; read through solvestatistics.
solvecounts counts;

// A type seen through bindings and top-level abbreviations.
celltype shape(celltype type) { return expandtype(prune(type)); }

// The element type when the type is a power set, else bottom.
celltype elementof(celltype type) {
    // prune first, so that a type variable already bound to a power set is seen as that power set.
    celltype t = shape(type);
    return is(t, con::pstype) ? pstype_type(t) : bottom;
}

}  // namespace

// The tests of Part-0 services answer 1 for the unfinished case; these say
// what the solvers wait for.
bool normalised(celltype type) { return isnormalised(type) == 0; }
// Same inversion as normalised: true when the signature test answers 0, meaning the signature is
// ready.
bool normalsig(celltype sig) { return isnormalsig(sig) == 0; }
bool knownsig(celltype sig) { return isknownsig(sig) == 0; }

// Signature S when the type shapes to ℙ of a type that itself shapes to a schema type; bottom for
// anything else, including a power set of a non-schema.
celltype schemaelement(celltype type) {
    celltype e = elementof(type);
    if (e == bottom) return bottom;
    e = shape(e);
    return is(e, con::schematype) ? schematype_sig(e) : bottom;
}

namespace {

// The paragraph now being checked, used as the definition part of the zeds built for reports;
// bottom when no checker is set.
celltype currentdef() { return checker == nullptr ? bottom : checker->def; }
// True while checking a paragraph whose definition is a jumpdef; scref accepts link declarations
// only then, and scsel then rejects selection from a link-declared reference but accepts a set of
// schemas.
bool injump() {
    celltype def = currentdef();
    return def != bottom && kindof(doordefval(def)) == con::jumpdef;
}
// True only for a declaration whose defining paragraph is a linkdef; bottom and paragraph-less
// declarations answer false.
bool bylink(celltype dec) {
    if (dec == bottom) return false;
    celltype def = decdef(dec);
    return def != bottom && kindof(doordefval(def)) == con::linkdef;
}

// The answer of a lookup: known false when an unbound signature variable
// lay on the way.
struct lookup {
    // When known is false the answer must wait and dec and sch are not to be used; when known, a
    // bottom dec means the name is undeclared.
    bool known;
    celltype dec, sch;
};
lookup find(celltype name, celltype env) {
    scopeanswer r = envlookup(name, env);
    return {r.known, r.dec, r.sch};
}

// Any write into the syntax may let a waiting constraint decide, so the epoch is raised after it.
void setdec(void (*set)(celltype, celltype), celltype cell, celltype dec) {
    set(cell, dec);
    raisesolveepoch();
}

}  // namespace

// Unsolved with no new constraints; solve keeps the constraint's own list cell for the next pass.
outcome notyet() { return {false, {}}; }

// Unifies a and b now: a clash is reported at once; an undecided answer becomes a unify constraint
// carrying the same labels, so scunify later reports with the same words. An empty sym2 leaves b
// out of the report.
void equation(celltype a, const char *sym1, celltype b, const char *sym2, const char *key, celltype who, celltype zed,
              std::vector<celltype> &news) {
    switch (unify(a, b)) {
    case YES: return;
    case NO: tcerror(sym1, a, sym2, *sym2 == '\0' ? bottom : b, key, who, zed); return;
    case MAYBE: news.push_back(mkunifyconstraint(zed, mksym(sym1), a, mksym(sym2), b, mksym(key), who)); return;
    default: eject("Bad tertiary in equation");
    }
}

// Assumes the constraint's zed is a termzed.
celltype termof(celltype c) { return termzed_term(constraint_zed(c)); }

namespace {

// ---------------------------------------------------------------- the solvers

outcome scunify(celltype c) {
    const char *sym2 = symtext(unifyconstraint_sym2(c));
    celltype t1 = unifyconstraint_type1(c), t2 = unifyconstraint_type2(c);
    // A NO answer is reported and the constraint counts as solved, so it leaves the list and the
    // error is given only once.
    switch (unify(t1, t2)) {
    case YES: return {true, {}};
    case NO:
        tcerror(symtext(unifyconstraint_sym1(c)), t1, sym2, *sym2 == '\0' ? bottom : t2,
                symtext(unifyconstraint_what(c)), unifyconstraint_who(c), constraint_zed(c));
        return {true, {}};
    case MAYBE:
        // An undecided unification may still have bound some variables on
        // the way; the epoch moves so that no waiting constraint is skipped.
        raisesolveepoch();
        return notyet();
    default: eject("Bad tertiary in scunify");
    }
}

// Namesakes seen so far: the first declaration of each name.
struct seendecs {
    // Holds the first declaration met for each name; add is only called when earlier has found
    // nothing.
    namemap<celltype> byname;
    celltype earlier(celltype name) {
        celltype *d = byname.find(name);
        return d == nullptr ? bottom : *d;
    }
    void add(celltype dec) {
        bool added;
        byname.insert(decname(dec), dec, &added);
    }
};

// Only variable, instance and local declarations are compared; any other kind of declaration in a
// signature is passed over.
bool hasname(celltype dec) {
    unsigned k = deckind(dec);
    return k == con::vardec || k == con::instdec || k == con::localdec;
}

// Waits until every signature is normal, then compares each named declaration with the first
// namesake met across all signatures. For [x:ℤ] and [x:ℙ ℤ] the second x differs from the first
// and T_INCOMPAT is reported with both types; each later mismatch reports separately.
outcome sccompat(celltype c) {
    listtype sigs = compatconstraint_sigs(c);
    // All signatures are checked before any report, so a constraint that waits has reported
    // nothing.
    for (listtype l = sigs; l != nil; l = conslist_tail(l))
        if (!normalsig(conslist_head(l))) return notyet();
    seendecs seen;
    for (listtype l = sigs; l != nil; l = conslist_tail(l))
        for (listtype d = sigdecs(conslist_head(l)); d != nil; d = conslist_tail(d)) {
            celltype dec = conslist_head(d);
            if (!hasname(dec)) continue;
            celltype before = seen.earlier(decname(dec));
            if (before == bottom) {
                seen.add(dec);
                continue;
            }
            if (!equaltypes(decstype(before), decstype(dec)))
                tcerror("One", decstype(before), "Other", decstype(dec), "T_INCOMPAT", decname(dec), constraint_zed(c));
        }
    return {true, {}};
}

// The component's name with its decorations followed by the extra ones.
celltype decoratedname(celltype component, listtype decors) {
    // namespelling splits the name into its word and its own decorations, and the extra ones go
    // after the own ones: x′ with extra ! gives x′!.
    celltype word, own;
    namespelling(decname(component), &word, &own);
    return mklitname(word, decors == nil ? own : append(own, decors));
}

// Serves both θ terms (termzed) and a schema term used as a predicate (predzed); the zed's kind
// chooses which, and only θ has decorations to add to the component names.
outcome sctheta(celltype c) {
    celltype zed = constraint_zed(c);
    bool theta = is(zed, con::termzed);
    celltype x = theta ? termzed_term(zed) : predzed_pred(zed);
    celltype e = theta ? thetaterm_term(x) : termpred_term(x);
    listtype decors = theta ? thetaterm_decors(x) : nil;
    celltype env = thetaconstraint_env(c);
    if (!normalised(term_type(e))) return notyet();
    celltype sig = schemaelement(term_type(e));
    // The operand is not a set of schemas: nothing to look up, and the constraint is solved
    // without a report from here.
    if (sig == bottom) return {true, {}};
    listtype components = sigdecs(sig);
    // Every lookup must be decidable before anything is changed.
    std::vector<std::pair<celltype, lookup>> found;
    for (listtype l = components; l != nil; l = conslist_tail(l)) {
        celltype n = decoratedname(conslist_head(l), decors);
        lookup r = find(n, env);
        if (!r.known) return notyet();
        found.push_back({n, r});
    }
    outcome out{true, {}};
    listbuilder decs, schs;
    size_t i = 0;
    for (listtype l = components; l != nil; l = conslist_tail(l), i++) {
        celltype comp = conslist_head(l);
        // found lines up with components because both loops walk the same list in the same order.
        auto [n, r] = found[i];
        if (r.dec == bottom) {
            srerror(zed, n, theta ? "R_THETAUNDEC" : "R_SCHPREDUNDEC");
        } else if (bylink(r.dec)) {
            srerror(mkmultized(currentdef(), zed, mkdeczed(decdef(r.dec), r.dec)), n,
                    theta ? "R_THETALINK" : "R_SCHPREDLINK");
        } else {
            // decs and schs grow together and only for accepted components, so they may be shorter
            // than the signature.
            decs.add(r.dec);
            schs.add(r.sch);
            equation(decstype(comp), "Component", decstype(r.dec), "Environment", theta ? "T_THETADIFF" : "T_TERMPREDDIFF",
                     n, zed, out.news);
        }
    }
    // The resolved declarations are written into the term itself, where later phases read them.
    if (theta) {
        setthetatermdecs(x, decs.finish(nil));
        setthetatermschs(x, schs.finish(nil));
    } else {
        settermpreddecs(x, decs.finish(nil));
        settermpredschs(x, schs.finish(nil));
    }
    // The syntax changed, so waiting constraints may now decide.
    raisesolveepoch();
    // θ yields the schema type of the operand's components; the predicate form instead requires
    // the operand's type to be ℙ of it.
    celltype r = mkschematype(mkschemasig(components));
    if (theta) equation(r, "Expression", term_type(x), "Context", "T_THETATYPE", bottom, zed, out.news);
    else equation(mkpstype(r), "Expression", term_type(e), "Context", "T_TERMPREDTYPE", bottom, zed, out.news);
    return out;
}

outcome sctusel(celltype c) {
    celltype t = termof(c);
    celltype e = tuselterm_term(t);
    if (!normalised(term_type(e))) return notyet();
    celltype p = shape(term_type(e));
    // Only a product type can be selected from; anything else is reported once and dropped.
    if (!is(p, con::prodtype)) {
        tcerror("Expression", term_type(e), "", bottom, "T_TUPLESELTUPLE", bottom, constraint_zed(c));
        return {true, {}};
    }
    // m counts the product's components and k is the written selector.
    nattype m = length(prodtype_types(p)), k = tuselterm_nat(t);
    outcome out{true, {}};
    // Selectors are 1-based: for a triple, .2 takes the second type; .0 or .4 report R_TUPLESELNAT
    // with k and m.
    if (k >= 1 && k <= m)
        equation(term_type(t), "Expression", item(k, prodtype_types(p)), "Component", "T_TUPLESELTYPE", bottom,
                 constraint_zed(c), out.news);
    else
        srerror(constraint_zed(c), bottom, "R_TUPLESELNAT", {long(k), long(m)});
    return out;
}

outcome scsel(celltype c) {
    celltype t = termof(c);
    celltype e = selterm_term(t), x = selterm_name(t);
    bool jump = injump();
    // In a jump paragraph a selection from a link-declared reference is refused before its type is
    // even needed.
    if (jump && is(e, con::refterm) && bylink(refterm_dec(e))) {
        srerror(mktermzed(currentdef(), e), refterm_name(e), "R_SELLINK");
        return {true, {}};
    }
    if (!normalised(term_type(e))) return notyet();
    celltype s = shape(term_type(e));
    // In a jump paragraph a set of schemas is accepted too, selecting from its element's schema
    // type.
    if (jump && is(s, con::pstype)) s = shape(pstype_type(s));
    if (!is(s, con::schematype)) {
        tcerror("Expression", term_type(e), "", bottom, "T_SELBIND", bottom, constraint_zed(c));
        return {true, {}};
    }
    // The selected name is looked up among the schema's components; undeclared names are reported
    // on a namezed of that name.
    celltype comp = finddec(x, sigdecs(schematype_sig(s)));
    outcome out{true, {}};
    if (comp == bottom) srerror(mknamezed(currentdef(), x), x, "R_SELUNDEC");
    else equation(decstype(comp), "Component", term_type(t), "Context", "T_SELTYPE", bottom, constraint_zed(c), out.news);
    return out;
}

// The type of a schema text's characteristic tuple, as the parser writes
// the tuple: a declared name's type; for S′ included, that of θ S′, a
// binding of S's own names; a fresh variable for a joker.  Several are a
// product; none, the type of the empty binding.
celltype tupletype(celltype sch) {
    // n counts the declarations walked; types collects one type per declaration in order.
    listbuilder types;
    nattype n = 0;
    for (celltype d = textsch_decls(sch); is(d, con::consdecls); d = consdecls_rear(d), n++) {
        celltype dec = consdecls_fore(d);
        switch (deckind(dec)) {
        case con::vardec:
        case con::instdec: types.add(decstype(dec)); break;
        case con::incldec: {
            celltype included = decterm(dec);
            while (is(included, con::decorterm)) included = decorterm_term(included);
            celltype sig = schemaelement(term_type(included));
            // An include whose type is not yet a set of schemas gets a fresh variable.
            types.add(sig == bottom ? mkvartype() : mkschematype(sig));
            break;
        }
        case con::jokdec: types.add(mkvartype()); break;
        default: badcons(dec, "tupletype");
        }
    }
    listtype all = types.finish(nil);
    // No declarations at all gives the type of the empty binding.
    if (n == 0 && is(textsch_decls(sch), con::nildecls)) return mkschematype(mkschemasig(nil));
    // A single declaration is not wrapped: [x:ℤ] gives ℤ, while [x:ℤ; y:ℤ] gives ℤ × ℤ.
    return n == 1 ? conslist_head(all) : mkprodtype(all);
}

// Waits until the schema text's signature is known, then λ S • e has type ℙ(tuple × type of e): λ
// x:ℤ • x+1 is ℙ(ℤ × ℤ).
outcome sclambda(celltype c) {
    celltype t = termof(c);
    celltype sch = lambdaterm_sch(t);
    if (!knownsig(sch_sig(sch))) return notyet();
    celltype f = mkpstype(mkprodtype(mkconslist(tupletype(sch), mkconslist(term_type(lambdaterm_term(t)), nil))));
    outcome out{true, {}};
    equation(f, "Expression", term_type(t), "Context", "T_LAMBDATYPE", bottom, constraint_zed(c), out.news);
    return out;
}

// Membership requires the relation to be ℙ of the operand's type. Written out rather than through
// equation because the clash report shows the operand's own type while the deferred constraint
// compares with its power set.
outcome screl(celltype c) {
    celltype zed = constraint_zed(c);
    celltype p = predzed_pred(zed);
    celltype rt = term_type(relpred_rel(p)), et = term_type(relpred_term(p));
    celltype set = mkpstype(et);
    outcome out{true, {}};
    switch (unify(rt, set)) {
    case YES: break;
    case NO: tcerror("Relation", rt, "Operand", et, "T_RELSETTYPE", bottom, zed); break;
    case MAYBE:
        out.news.push_back(mkunifyconstraint(zed, mksym("Relation"), rt, mksym("Set of operand"), set, mksym("T_RELSETTYPE"), bottom));
        break;
    default: eject("Bad tertiary in screl");
    }
    return out;
}

// Application f a requires f to be ℙ(arg × result); f:ℙ(ℤ×ℤ) with a:ℤ gives the result ℤ. A clash
// is reported on the function's own termzed, a deferral on the constraint's zed.
outcome scapp(celltype c) {
    celltype t = termof(c);
    celltype f = appterm_fun(t), a = appterm_arg(t);
    celltype want = mkpstype(mkprodtype(mkconslist(term_type(a), mkconslist(term_type(t), nil))));
    outcome out{true, {}};
    switch (unify(term_type(f), want)) {
    case YES: break;
    case NO: tcerror("Function", term_type(f), "Context", want, "T_FUNAPPTYPE", bottom, mktermzed(currentdef(), f)); break;
    case MAYBE:
        out.news.push_back(mkunifyconstraint(constraint_zed(c), mksym("Function"), term_type(f), mksym("Context"), want,
                                             mksym("T_FUNAPPTYPE"), bottom));
        break;
    default: eject("Bad tertiary in scapp");
    }
    return out;
}

// Stops at nil or bottom, so an absent list adds nothing.
void appendall(std::vector<celltype> &news, listtype cs) {
    for (; cs != nil && cs != bottom; cs = conslist_tail(cs)) news.push_back(conslist_head(cs));
}

listtype orempty(listtype l) { return l == bottom ? nil : l; }

// Resolves a reference and gives it a fresh instance of its declared type together with fresh
// copies of its paragraph's stored constraints.
outcome scref(celltype c) {
    celltype t = termof(c);
    celltype env = refconstraint_env(c);
    celltype name = refterm_name(t);
    celltype dec = bottom, sch = bottom, type = bottom;
    listtype gens = nil, gtcs = nil, stored = nil;
    switch (kindof(name)) {
    // The parser writes the characteristic term of a schema text with
    // refnames: they are looked up as the names they spell.
    case con::refname:
    case con::litname: {
        lookup r = find(name, env);
        if (!r.known) return notyet();
        // Only litnames are checked with ckname; refnames written by the parser are looked up as
        // the names they spell.
        if (kindof(name) == con::litname) ckname(name, env);
        bool link = bylink(r.dec);
        // A link declaration is used only inside a jump paragraph; elsewhere the name is treated
        // as undefined, with the link flag set in the report.
        if (r.dec != bottom && (!link || injump())) {
            dec = r.dec;
            sch = r.sch;
            // Only refnames have a slot for the declaration.
            if (kindof(name) == con::refname) setrefnamedec(name, dec);
            // Generic and constrainable parameters come from the base declaration, so all
            // instantiation uses the same parameter cells.
            celltype base = basedec(dec);
            gens = orempty(decallgens(base));
            gtcs = orempty(decallgtcs(base));
            switch (deckind(dec)) {
            case con::vardec:
            case con::instdec:
            case con::localdec: {
                celltype def = decdef(dec);
                // A link gets a fresh variable and no stored constraints: nothing of the linked
                // paragraph is copied in.
                if (link) type = mkvartype();
                else type = decstype(dec);
                if (def != bottom && !link) stored = orempty(defconstraints(def));
                break;
            }
            case con::gendec: type = decstype(dec); break;
            default: badcons(dec, "scref dec");
            }
        } else {
            // Undefined: reported, then a dummy declaration and a fresh variable let checking go
            // on.
            undefref(mktermzed(currentdef(), t), name, link ? 1 : 0);
            dec = dummydec(name);
            type = mkvartype();
        }
        break;
    }
    // Jokers and as-names take their declaration from the joker itself and a fresh type.
    case con::jokname:
        ckname(name, env);
        dec = jokname_dec(name);
        type = mkvartype();
        break;
    case con::asname:
        ckname(name, env);
        dec = jokname_dec(asname_jok(name));
        type = mkvartype();
        break;
    case con::wildname: type = mkvartype(); break;
    default: badcons(name, "scref");
    }
    // Written back even on the undefined path, then the epoch is raised since the syntax changed.
    setreftermdec(t, dec);
    setreftermsch(t, sch);
    raisesolveepoch();
    // Constrainable parameters are paired through gtcsenv, generic ones with dummies; freshstart
    // uses this to copy the type and constraints.
    listtype inst = append(gtcsenv(gtcs), dummyenv(gens));
    outcome out{true, {}};
    // Without explicit instances the fresh copy of the type is unified with the context here and
    // the copied constraints are handed back.
    if (is(refterm_terms(t), con::nilterms)) {
        celltype copy = freshstart(type, stored, inst);
        equation(pair_left(copy), "Reference", term_type(t), "Context", "T_REFTYPE", bottom, constraint_zed(c), out.news);
        appendall(out.news, pair_right(copy));
    } else if (stored != nil) {
        // The instantiation is the explicit-instance constraint's; the
        // paragraph's own constraints are handed back as a fresh copy, so
        // that solving them never binds that paragraph's variables.
        appendall(out.news, pair_right(freshstart(type, stored, inst)));
    }
    return out;
}

// Waits until scref has written the declaration and every actual's type is normal.
outcome scgen(celltype c) {
    celltype t = termof(c);
    celltype dec = refterm_dec(t);
    if (dec == bottom) return notyet();
    std::vector<celltype> actuals;
    for (celltype a = refterm_terms(t); is(a, con::consterms); a = consterms_rear(a)) {
        if (!normalised(term_type(consterms_fore(a)))) return notyet();
        actuals.push_back(consterms_fore(a));
    }
    // Parameters in order generics then constrainable ones, matched position by position with the
    // actuals.
    listtype params = append(orempty(decallgens(dec)), orempty(decallgtcs(dec)));
    listtype env;
    // A count mismatch is reported with both counts; dummies stand in so the type can still be
    // instantiated.
    if (actuals.size() != length(params)) {
        tcerror("Reference", decstype(dec), "", bottom, "T_INSTLEN", refterm_name(t), constraint_zed(c),
                {static_cast<int>(actuals.size()), static_cast<int>(length(params))});
        env = dummyenv(params);
    } else {
        listbuilder pairs;
        size_t i = 0;
        for (listtype l = params; l != nil; l = conslist_tail(l), i++) {
            celltype element = elementof(term_type(actuals[i]));
            // An actual that is not a set: solved here without a report.
            if (element == bottom) return {true, {}};
            // A constrainable parameter stands for a signature.
            celltype s = shape(element);
            // A constrainable parameter given a set of schemas takes that schema's signature;
            // otherwise the element type. For [x:ℤ] the signature goes in; for ℤ, ℤ.
            bool gtc = gendec_type(conslist_head(l)) != bottom && is(s, con::schematype);
            pairs.add(mkpair(conslist_head(l), gtc ? schematype_sig(s) : element));
        }
        env = pairs.finish(nil);
    }
    // Fresh copy of the declared type with parameters replaced by the actuals, then unified with
    // the context.
    celltype copy = pair_left(freshstart(decstype(dec), nil, env));
    outcome out{true, {}};
    equation(copy, "Expression", term_type(t), "Context", "T_GENINSTTYPE", bottom, constraint_zed(c), out.news);
    return out;
}

// Resolves a bare name in a names zed and writes its declaration through setdec, which raises the
// epoch; undeclared names are reported.
outcome screfname(celltype c) {
    celltype zed = constraint_zed(c);
    celltype name = namezed_name(zed);
    lookup r = find(name, refnameconstraint_env(c));
    if (!r.known) return notyet();
    if (r.dec != bottom) setdec(setrefnamedec, name, r.dec);
    else undefref(zed, name, 0);
    return {true, {}};
}

outcome scbind(celltype c) {
    celltype t = termof(c);
    celltype decls = bindterm_decls(t);
    celltype type = term_type(t);
    // The term's type counts as known only when it is normal and shapes to a schema type.
    celltype s = normalised(type) ? shape(type) : bottom;
    bool known = is(s, con::schematype);
    // Otherwise it waits until every declaration's type is normal.
    if (!known)
        for (celltype d = decls; is(d, con::consdecls); d = consdecls_rear(d))
            if (!normalised(decstype(consdecls_fore(d)))) return notyet();
    outcome out{true, {}};
    if (known) {
        // Each schema component with a matching binding declaration is unified with it, reported
        // on that declaration's zed; components without a match are passed over.
        for (listtype l = sigdecs(schematype_sig(s)); l != nil; l = conslist_tail(l)) {
            celltype comp = conslist_head(l);
            celltype d = finddecl(decname(comp), decls);
            if (d != bottom)
                equation(decstype(d), "Declaration", decstype(comp), "Context", "T_BINDDECTYPE", bottom,
                         mkdeczed(currentdef(), d), out.news);
        }
    } else {
        // From the declarations themselves: sorted and merged, the first of the merge result forms
        // the signature the term's type must equal.
        celltype kept = trip_first(mergedecs(sortdecs(decls2decs(decls)), FALSE));
        equation(mkschematype(mkschemasig(kept)), "Expression", type, "Context", "T_BINDEXTNTYPE", bottom, constraint_zed(c),
                 out.news);
    }
    return out;
}

// A schema used as a term has type ℙ of its signature's schema type.
outcome scschterm(celltype c) {
    celltype t = termof(c);
    outcome out{true, {}};
    equation(mkpstype(mkschematype(sch_sig(schterm_sch(t)))), "Expression", term_type(t), "Context", "T_SCHCONTYPE", bottom,
             constraint_zed(c), out.news);
    return out;
}

// ---------------------------------------------------------------- jokers

// The cell of a joker constraint's zed, with its name and the setter of
// its declaration.
struct jokerfields {
    // The joker-bearing cell, its joker name, the setter that writes its declaration, and the
    // solver name used in the eject message.
    celltype cell, name;
    void (*set)(celltype, celltype);
    const char *solver;
};

// One case per joker constraint kind, each reaching the cell through the accessor of that kind's
// zed.
jokerfields jokerof(celltype c) {
    celltype zed = constraint_zed(c);
    switch (kindof(c)) {
    case con::joktermconstraint: {
        celltype t = termzed_term(zed);
        return {t, jokterm_name(t), setjoktermdec, "scjokterm"};
    }
    case con::decjoktermconstraint: {
        celltype t = termzed_term(zed);
        return {t, decjokterm_name(t), setdecjoktermdec, "scdecjokterm"};
    }
    case con::joktermsconstraint: {
        celltype t = termszed_terms(zed);
        return {t, jokterms_name(t), setjoktermsdec, "scjokterms"};
    }
    case con::jokdecconstraint: {
        celltype d = deczed_dec(zed);
        return {d, jokdec_name(d), setjokdecdec, "scjokdec"};
    }
    case con::jokpredconstraint: {
        celltype p = predzed_pred(zed);
        return {p, jokpred_name(p), setjokpreddec, "scjokpred"};
    }
    case con::jokdeclsconstraint: {
        celltype d = declszed_decls(zed);
        return {d, jokdecls_name(d), setjokdeclsdec, "scjokdecls"};
    }
    case con::jokschconstraint: {
        celltype s = schzed_sch(zed);
        return {s, joksch_name(s), setjokschdec, "scjoksch"};
    }
    case con::joknamesconstraint: {
        celltype n = nameszed_names(zed);
        return {n, joknames_name(n), setjoknamesdec, "scjoknames"};
    }
    case con::joknameconstraint: {
        celltype n = namezed_name(zed);
        return {n, jokname_name(n), setjoknamedec, "scjokname"};
    }
    case con::jokrenmsconstraint: {
        celltype r = renmszed_renms(zed);
        return {r, jokrenms_name(r), setjokrenmsdec, "scjokrenms"};
    }
    case con::jokstrconstraint: {
        celltype s = strzed_str(zed);
        return {s, jokstr_name(s), setjokstrdec, "scjokstr"};
    }
    case con::joknumbconstraint: {
        celltype n = numbzed_numb(zed);
        return {n, joknumb_name(n), setjoknumbdec, "scjoknumb"};
    }
    default: badcons(c, "solve");
    }
}

outcome scjoker(celltype c) {
    jokerfields j = jokerof(c);
    // The environment is read by position, as word 4 of the constraint.
    lookup r = find(j.name, cellword(c, 4));   // every joker constraint has env after its zed
    if (!r.known) return notyet();
    // Unlike other names, an undeclared joker stops the checker.
    if (r.dec == bottom) eject((std::string("Undeclared joker in ") + j.solver).c_str());
    setdec(j.set, j.cell, r.dec);
    return {true, {}};
}

// ---------------------------------------------------------------- dispatch

int phaseof(unsigned k) {
    switch (k) {
    case con::refconstraint:
    case con::refnameconstraint: return 1;
    case con::compatconstraint: return 2;
    default: return k >= con::joktermconstraint && k <= con::joknumbconstraint ? 1 : 3;
    }
}

// The default sends every remaining kind to scjoker, whose jokerof rejects any that is not a joker
// kind.
outcome runsolver(celltype c) {
    switch (kindof(c)) {
    case con::unifyconstraint: return scunify(c);
    case con::compatconstraint: return sccompat(c);
    case con::thetaconstraint: return sctheta(c);
    case con::tuselconstraint: return sctusel(c);
    case con::selconstraint: return scsel(c);
    case con::lambdaconstraint: return sclambda(c);
    case con::refconstraint: return scref(c);
    case con::genconstraint: return scgen(c);
    case con::relconstraint: return screl(c);
    case con::appconstraint: return scapp(c);
    case con::bindconstraint: return scbind(c);
    case con::schtermconstraint: return scschterm(c);
    case con::refnameconstraint: return screfname(c);
    case con::decorconstraint: return scdecor(c);
    case con::logconstraint: return sclog(c);
    case con::frcconstraint: return scfrc(c);
    case con::srenmconstraint: return scsrenm(c);
    case con::preconstraint: return scpre(c);
    case con::postconstraint: return scpost(c);
    case con::pipeconstraint: return scpipe(c);
    case con::projconstraint: return scproj(c);
    case con::zovconstraint: return sczov(c);
    case con::qntconstraint: return scqnt(c);
    case con::hideconstraint: return schide(c);
    case con::undecorconstraint: return scundecor(c);
    default: return scjoker(c);
    }
}

}  // namespace

uint64_t solveepoch() { return epoch; }
// Raising makes every recorded "not yet" stale, since a skip needs the recorded epoch to equal the
// current one.
void raisesolveepoch() { epoch++; }
void setsolveskip(bool on) { skipping = on; }
solvecounts &solvestatistics() { return counts; }

// Pairs each constrainable parameter with a fresh signature variable when its fsh flag is
// TRUEBOOLE, else with a gensig of itself; built by prepending, so the order is reversed.
listtype gtcsenv(listtype gtcs) {
    listtype env = nil;
    for (listtype l = orempty(gtcs); l != nil; l = conslist_tail(l)) {
        celltype p = conslist_head(l);
        env = mkconslist(mkpair(p, gendec_fsh(p) == TRUEBOOLE ? mkvarsig() : mkgensig(p)), env);
    }
    return env;
}

namespace {

// The epoch at which each waiting constraint last said "not yet", 0 for
// none: a flat table by cell, open addressing, that one pass after another
// reads for every constraint of the list.
class waitingtable {
public:
    // Grows first whenever used+1 would pass half the slots, even if c is present; a new cell
    // starts at epoch 0.
    uint64_t &operator[](celltype c) {
        if (2 * (used + 1) > slots.size()) grow();
        slot &x = at(c);
        if (x.cell == 0) {
            x = {c, 0};
            used++;
        }
        return x.epoch;
    }
    // An empty table has no mask to probe with, so it answers 0 directly.
    uint64_t get(celltype c) const { return slots.empty() ? 0 : at(c).epoch; }

private:
    struct slot {
        celltype cell;   // 0: empty (no constraint is at offset 0)
        uint64_t epoch;
    };
    std::vector<slot> slots;
    size_t used = 0;

    slot &at(celltype c) const {
        size_t mask = slots.size() - 1;
        // Multiplicative hash, shifted and masked to the power-of-two size, with linear probing
        // that wraps; the load of at most half keeps an empty slot to stop on.
        for (size_t i = (static_cast<uint64_t>(c) * 0x9E3779B97F4A7C15ull) >> 20 & mask;; i = (i + 1) & mask)
            if (slots[i].cell == c || slots[i].cell == 0) return const_cast<slot &>(slots[i]);
    }
    void grow() {
        // 64 slots at first, then doubling, so the size stays a power of two; live entries are
        // reinserted into the new slots.
        std::vector<slot> old(slots.empty() ? 64 : 2 * slots.size());
        old.swap(slots);
        for (const slot &x : old)
            if (x.cell != 0) at(x.cell) = x;
    }
};

}  // namespace

// Runs passes until a pass at phase 3 makes no progress, and returns the constraints still
// unsolved.
listtype solve(listtype constraints) {
    waitingtable waiting;
    counts.constraints += length(constraints);
    long phase = 1;
    listtype l = constraints;
    for (;;) {
        counts.passes++;
        // Survivors and new constraints of this pass, newest first.
        listtype kept = nil;
        bool progress = false;
        while (l != nil) {
            listtype cell = l;
            l = conslist_tail(l);
            celltype c = conslist_head(cell);
            unsigned k = kindof(c);
            // Every cell on the list must be a constraint.
            if (familyof[k] != fam::constraint) badcons(c, "solve");
            // The line is written in two parts around the solver, with the
            // program's name in front as the other trace lines have it.
            if (dcopt) fprintf(stderr, "%s: In solve phase %ld, %s", programname, phase, hp_constext(k));
            outcome out{false, {}};
            // Only constraints of the current phase run; the rest count as unsolved and are
            // carried over unchanged.
            if (phaseof(k) == phase) {
                counts.calls++;
                // Waited at this very epoch: nothing has changed since, so the answer would be the
                // same.
                if (skipping && waiting.get(c) == epoch) {
                    counts.skipped++;
                } else {
                    out = runsolver(c);
                    if (out.solved) {
                        progress = true;
                        // Progress may unblock any waiting constraint, so the epoch moves.
                        raisesolveepoch();
                        // Cleared only if recorded, so no new slot is made for a constraint that
                        // never waited.
                        if (waiting.get(c) != 0) waiting[c] = 0;
                    } else {
                        // Even after the solver raised the epoch itself, the mark holds the epoch
                        // at return.
                        waiting[c] = epoch;
                    }
                }
            }
            if (dcopt) {
                fprintf(stderr, " %ssolved\n", out.solved ? "" : "not ");
                fflush(stderr);
            }
            if (out.solved) {
                // Pushed from the back, so the new constraints lie at the front of kept in their
                // own order.
                for (auto n = out.news.rbegin(); n != out.news.rend(); ++n) kept = mkconslist(*n, kept);
            } else {
                // The unsolved constraint's own cell is relinked onto kept, so each pass reverses
                // the order: a, b, c all waiting come back as c, b, a.
                setconslisttail(cell, kept);
                kept = cell;
            }
        }
        l = kept;
        // Progress restarts at phase 1; otherwise phases 1 and 2 advance, and a barren phase 3
        // ends solving.
        if (progress) phase = 1;
        else if (phase <= 2) phase++;
        else return l;
    }
}

}  // namespace tarno
