// Tactic and pattern checks, run before the tactic interpreter runs a
// tactic: references to recursive tactics are bound, jokers get their
// declarations, the arguments of let bindings are checked against the kind
// of their jokers, tactic positions are recorded, and the syntax inside
// patterns is annotated and type-checked in the environment of the jokers
// visible there.  Reports are not recorded while a tactic is checked; the
// result is always the tactic paragraph.  Tactics nest as deep as their
// text (a long sequence is a chain of seqtacs), so the walks keep their
// own stacks.
#include <vector>

#include "check.h"
#include "checkdocs.h"
#include "eject.h"
#include "list.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

// Running total of the command-space bytes that ckpatsonly2 and nrpatsonly allocate over every
// call of ckpatsonly, taken as differences of cmdsbytes; traceck prints it and the shown code
// never resets it.
uint32_t ckspaceused = 0;
// Running total of the command-space bytes that staticwalk allocates inside ckpatsonly, measured
// the same way.
uint32_t swspaceused = 0;

namespace {

// The deferred tactic inside a binding form: the recursion environment
// goes in front of its bindings.
void deferrec(celltype inner, listtype rec) {
    // Only a defertac is accepted here; bottom or any other kind goes to badcons. With an empty
    // rec the deferred environment is left as it is, and otherwise the pairs of rec come before
    // the bindings it already holds.
    if (inner == bottom || kindof(inner) != con::defertac) badcons(inner, "ckreftacs");
    if (rec != nil) setdefertacenv(inner, append(rec, defertac_env(inner)));
}

// A schema signature of the jokers' declarations over env, or env itself
// when there are none.
celltype overjokers(celltype env, listtype joks) {
    // An empty joker list adds no layer at all, so env comes back unchanged rather than wrapped in
    // an empty schema signature.
    return joks == nil ? env : mkoversig(env, mkschemasig(joks2decs(joks)));
}

// The jokers of a let tactic's bindings, one per tab and in the tabs' order.
listtype letjokers(celltype lettac) {
    listbuilder joks;
    for (celltype l = lettac_tabs(lettac); l != nil; l = conslist_tail(l)) joks.add(tab_jok(conslist_head(l)));
    return joks.finish(nil);
}

// Each of these three helpers annotates its phrase before type-checking it as a sequent over env.
void checkterm(celltype term, celltype env) {
    vaterm(term);
    typecheck(mktermsequent(env, term));
}

void checkpred(celltype pred, celltype env) {
    vapred(pred);
    typecheck(mkpredsequent(env, pred));
}

void checksch(celltype sch, celltype env) {
    vasch(sch);
    typecheck(mkschsequent(env, sch));
}

}  // namespace

// Walks tac with an explicit stack, each item carrying the recursion environment in force there: a
// list of (name, body) pairs, innermost first. Pushing the second operand before the first pops
// the first one first, so the walk goes left to right. The binding forms are not entered: their
// recursion environment is stored in their defertac, which cktaconly unwraps when that body is
// checked.
void ckreftacs(celltype tac, listtype rec) {
    struct item {
        celltype tac;
        listtype rec;
    };
    std::vector<item> stack{{tac, rec}};
    auto each = [&](listtype tacs, listtype r) {
        for (celltype l = tacs; l != nil; l = conslist_tail(l)) stack.push_back({conslist_head(l), r});
    };
    while (!stack.empty()) {
        item it = stack.back();
        stack.pop_back();
        celltype t = it.tac;
        listtype r = it.rec;
        // Bottom is given kind 0 so that kindof is never called on it.
        switch (t == bottom ? 0 : kindof(t)) {
        case con::seqtac: stack.push_back({seqtac_tac2(t), r}); stack.push_back({seqtac_tac1(t), r}); break;
        case con::alttac: stack.push_back({alttac_tac2(t), r}); stack.push_back({alttac_tac1(t), r}); break;
        case con::apptac: stack.push_back({apptac_tac2(t), r}); stack.push_back({apptac_tac1(t), r}); break;
        case con::listtac: stack.push_back({listtac_rear(t), r}); stack.push_back({listtac_fore(t), r}); break;
        case con::curtailtac: stack.push_back({curtailtac_tac(t), r}); break;
        case con::rectac: {
            celltype body = rectac_tac(t);
            // The rectac's name is paired with its body in front of r, so references inside the
            // body find it before any outer binding.
            stack.push_back({body, mkconslist(mkpair(decname(rectac_dec(t)), body), r)});
            break;
        }
        case con::pattac: deferrec(pattac_tac(t), r); break;
        case con::antetac: deferrec(antetac_tac(t), r); break;
        case con::constac: deferrec(constac_tac(t), r); break;
        case con::lettac: deferrec(lettac_tac(t), r); break;
        case con::matchtac:
            for (celltype l = matchtac_pats(t); l != nil; l = conslist_tail(l)) deferrec(pat_tac(conslist_head(l)), r);
            break;
        // A name bound nowhere in r leaves the reference as it was.
        case con::reftac:
            // Every binding of the name is met, the outermost last.
            for (celltype l = r; l != nil; l = conslist_tail(l))
                if (equalnames(pair_left(conslist_head(l)), reftac_name(t)) == TRUE)
                    setreftactac(t, pair_right(conslist_head(l)));
            break;
        // These lists are pushed in list order, so their elements are popped last first.
        case con::partac: each(partac_tacs(t), r); break;
        case con::scromptac: each(scromptac_tacs(t), r); break;
        case con::pamtac: each(pamtac_tacs(t), r); break;
        // Leaf tactics with nothing to bind; a joktac's declaration is set later, by cktaconly2.
        case con::skiptac: case con::failtac: case con::strtac: case con::nattac: case con::joktac:
        case con::outtac: case con::goalstac: case con::succtac: case con::maptac: case con::cattac:
        case con::appendtac: case con::cptac: case con::exttac: case con::pretac: case con::resumetac:
        case con::strapptac: case con::umaptac:
            break;
        default: badcons(t, "ckreftacs");
        }
    }
}

// Follows the positions outward from zed to its defzed, collecting the joker list of each binding
// form passed, then layers them over env from the outermost in. For a zed inside a pattac inside a
// lettac of a tactic definition, found is [pattac jokers, let jokers, definition jokers] and the
// result is over(over(over(env, definition), let), pat), with the innermost jokers on top.
celltype staticwalk(celltype zed, celltype env) {
    // The joker lists met walking outward, the innermost first.
    std::vector<listtype> found;
    for (celltype z = zed;;) {
        unsigned kind = z == bottom ? 0 : kindof(z);
        if (kind == con::defzed) {
            celltype def = zed_def(z);
            // Only a tactic definition contributes jokers; any other definition, or none, pushes
            // nil, which overjokers ignores.
            found.push_back(def != bottom && defkind(def) == con::tacdef ? tacdef_joks(def) : nil);
            break;
        }
        if (kind == con::patzed) {
            celltype pat = patzed_pat(z);
            found.push_back(pat_joks(pat));
            // A pattern's own jokers are taken here; pat_zed is the position ckpatsonly2 gave it,
            // the taczed of its matchtac.
            z = pat_zed(pat);
            continue;
        }
        // A position of any other kind goes to badcons, as does a taczed whose tactic is not one
        // of the binding forms below.
        if (kind != con::taczed) badcons(z, "staticwalk");
        celltype t = taczed_tac(z);
        switch (kindof(t)) {
        case con::pattac: found.push_back(pattac_joks(t)); z = pattac_zed(t); break;
        // A matchtac adds no jokers itself; its patterns' jokers enter only through a patzed.
        case con::matchtac: z = matchtac_zed(t); break;
        // Antetac and constac each bind one joker, wrapped as a one-element list.
        case con::antetac: found.push_back(mkconslist(antetac_jok(t), nil)); z = antetac_zed(t); break;
        case con::constac: found.push_back(mkconslist(constac_jok(t), nil)); z = constac_zed(t); break;
        case con::lettac: found.push_back(letjokers(t)); z = lettac_zed(t); break;
        default: badcons(z, "staticwalk");
        }
    }
    // Applied from the end of found, so the definition's jokers go on first and the innermost
    // form's last.
    for (size_t i = found.size(); i-- > 0;) env = overjokers(env, found[i]);
    return env;
}

// Walks tac with an explicit stack under one fixed environment, normally the result of staticwalk,
// and records zed on every binding form it meets. Of the binding forms only a matchtac's own
// tactic and a lettac's binding tactics are walked further. Patterns are left to ckpatsonly2.
void cktaconly2(celltype tac, celltype env, celltype zed) {
    std::vector<celltype> stack{tac};
    auto each = [&](listtype tacs) {
        for (celltype l = tacs; l != nil; l = conslist_tail(l)) stack.push_back(conslist_head(l));
    };
    // A let binding whose form needs a joker of another kind.
    auto needs = [&](celltype let, celltype jok, unsigned kind, const char *key) {
        // A mismatch is reported against the let tactic in checker->def, named by the joker's
        // declared name; the walk carries on and the binding's inner tactics are still pushed.
        if (kindof(jok) != kind) srerror(mktaczed(checker->def, let), gendec_name(jok_dec(jok)), key);
    };
    while (!stack.empty()) {
        celltype t = stack.back();
        stack.pop_back();
        switch (t == bottom ? 0 : kindof(t)) {
        case con::seqtac: stack.push_back(seqtac_tac2(t)); stack.push_back(seqtac_tac1(t)); break;
        case con::alttac: stack.push_back(alttac_tac2(t)); stack.push_back(alttac_tac1(t)); break;
        case con::apptac: stack.push_back(apptac_tac2(t)); stack.push_back(apptac_tac1(t)); break;
        case con::listtac: stack.push_back(listtac_rear(t)); stack.push_back(listtac_fore(t)); break;
        case con::curtailtac: stack.push_back(curtailtac_tac(t)); break;
        case con::rectac: stack.push_back(rectac_tac(t)); break;
        // The bodies of the binding forms are checked when they run.
        case con::pattac: setpattaczed(t, zed); break;
        case con::matchtac:
            setmatchtaczed(t, zed);
            stack.push_back(matchtac_tac(t));
            break;
        case con::antetac: setantetaczed(t, zed); break;
        case con::constac: setconstaczed(t, zed); break;
        case con::joktac: {
            // An undeclared joker aborts the check through eject instead of being reported.
            celltype dec = decinenv(joktac_name(t), env);
            if (dec == bottom) eject("Undeclared joker in cktaconly2");
            setjoktacdec(t, dec);
            break;
        }
        case con::partac: each(partac_tacs(t)); break;
        case con::scromptac: each(scromptac_tacs(t)); break;
        case con::pamtac: each(pamtac_tacs(t)); break;
        case con::strapptac:
            // The terms of a strapptac are annotated and type-checked directly in env.
            for (celltype l = strapptac_terms(t); l != nil; l = conslist_tail(l)) checkterm(conslist_head(l), env);
            break;
        case con::lettac: {
            // Only these five binding forms are checked for the joker's kind and contribute inner
            // tactics; a form of any other kind adds nothing. The let body itself is not walked.
            setlettaczed(t, zed);
            std::vector<celltype> inner;
            for (celltype l = lettac_tabs(t); l != nil; l = conslist_tail(l)) {
                celltype jok = tab_jok(conslist_head(l)), taf = tab_taf(conslist_head(l));
                switch (kindof(taf)) {
                case con::declsbeforetaf:
                    needs(t, jok, con::declsjok, "R_DECLSBEFOREDECLS");
                    inner.push_back(declsbeforetaf_tac1(taf));
                    inner.push_back(declsbeforetaf_tac2(taf));
                    break;
                case con::declsaftertaf:
                    needs(t, jok, con::declsjok, "R_DECLSAFTERDECLS");
                    inner.push_back(declsaftertaf_tac1(taf));
                    inner.push_back(declsaftertaf_tac2(taf));
                    break;
                case con::typeoftaf:
                    needs(t, jok, con::typejok, "R_TYPEOFTYPE");
                    inner.push_back(typeoftaf_tac(taf));
                    break;
                case con::decloftaf:
                    needs(t, jok, con::decjok, "R_DECLOFDECL");
                    inner.push_back(decloftaf_tac(taf));
                    break;
                case con::decnoftaf:
                    needs(t, jok, con::decnjok, "R_DECNOFDECN");
                    inner.push_back(decnoftaf_tac(taf));
                    break;
                default: break;
                }
            }
            // In the bindings' order once popped.
            for (size_t i = inner.size(); i-- > 0;) stack.push_back(inner[i]);
            break;
        }
        // A reftac is a leaf here; ckreftacs has already bound it.
        case con::skiptac: case con::failtac: case con::strtac: case con::nattac: case con::reftac:
        case con::outtac: case con::goalstac: case con::succtac: case con::maptac: case con::cattac:
        case con::appendtac: case con::cptac: case con::exttac: case con::pretac: case con::umaptac:
            break;
        default: badcons(t, "cktaconly2");
        }
    }
}

namespace {

// Checks every element of a pattern in env by its kind: phrases are annotated and then
// type-checked as sequents, names go to cknames and types to cktype, and renamings are
// type-checked only. An unknown pattern kind goes to badcons under the name ckpatsonly2.
void checkpattern(celltype pat, celltype env) {
    switch (kindof(pat)) {
    case con::termpat:
        for (celltype t : elements(termpat_terms(pat))) checkterm(t, env);
        return;
    case con::predpat:
        for (celltype p : elements(predpat_preds(pat))) checkpred(p, env);
        return;
    case con::termspat:
        for (celltype ts : elements(termspat_termss(pat))) {
            vaterms(ts);
            typecheck(mktermssequent(env, ts));
        }
        return;
    case con::declspat:
        for (celltype ds : elements(declspat_declss(pat))) {
            vadecls(ds);
            typecheck(mkdeclssequent(env, ds));
        }
        return;
    case con::schpat:
        for (celltype sch : elements(schpat_schs(pat))) checksch(sch, env);
        return;
    case con::decpat:
        for (celltype dec : elements(decpat_decs(pat))) {
            vadec(dec);
            typecheck(mkdecsequent(env, dec));
            // An included schema's carrier is declared as what its
            // expression turned out to be.
            if (deckindof(dec) == con::incldec) {
                celltype tyte = incldec_tyte(dec);
                settytetype(tyte, term_type(tyte_term(tyte)));
            }
        }
        return;
    case con::namespat:
        for (celltype names : elements(namespat_namess(pat))) cknames(names, env);
        return;
    case con::typepat:
        for (celltype type : elements(typepat_types(pat))) cktype(type, env);
        return;
    case con::renmspat:
        for (celltype renms : elements(renmspat_renmss(pat))) typecheck(mkrenmssequent(env, renms));
        return;
    default: badcons(pat, "ckpatsonly2");
    }
}

}  // namespace

// Only matchtac and pattac carry patterns; any other tactic comes back untouched.
void ckpatsonly2(celltype tac, celltype env, celltype zed) {
    switch (kindof(tac)) {
    case con::matchtac: {
        // Every pattern of the match gets this same position, the matchtac inside the definition
        // of zed, which is where staticwalk resumes after a patzed.
        celltype position = mktaczed(zed_def(zed), tac);
        for (celltype l = matchtac_pats(tac); l != nil; l = conslist_tail(l)) {
            celltype pat = conslist_head(l);
            setpatzed(pat, position);
            // Later patterns see the jokers of earlier ones.
            env = overjokers(env, pat_joks(pat));
            // A pattern is checked with its own jokers too, since env is extended first: with
            // patterns p1 (jokers A) and p2 (jokers B), p1 is checked over env+A and p2 over
            // env+A+B.
            checkpattern(pat, env);
        }
        return;
    }
    case con::pattac: {
        // The environment grows in steps: the pattern's jokers, then its generic parameters, then
        // the declarations of each hypothesis schema once that schema is checked, so later schemas
        // and all predicates see the earlier declarations.
        env = overjokers(env, pattac_joks(tac));
        listtype gens = pattac_gens(tac);
        // The generic parameters are set up before anything is checked against them, and generify
        // runs only after the last predicate.
        initgensdoc(gens);
        if (gens != nil) env = mkoversig(env, mkschemasig(gens));
        celltype hyp = pattac_hyp(tac);
        listtype schs = hyp != bottom ? hyp_schs(hyp) : nil;
        for (celltype l = schs; l != nil; l = conslist_tail(l)) {
            celltype sch = conslist_head(l);
            checksch(sch, env);
            // A schema without a signature adds no declarations.
            listtype decs = sch_sig(sch) != bottom ? sigdecs(sch_sig(sch)) : nil;
            if (decs != nil) env = mkoversig(env, mkschemasig(decs));
        }
        // The hypothesis predicates and then the pattern's own predicates are all checked in the
        // fully extended environment.
        if (hyp != bottom)
            for (celltype l = hyp_preds(hyp); l != nil; l = conslist_tail(l)) checkpred(conslist_head(l), env);
        for (celltype l = pattac_preds(tac); l != nil; l = conslist_tail(l)) checkpred(conslist_head(l), env);
        generify(gens);
        return;
    }
    default: return;
    }
}

namespace {

// While a tactic is checked its document's flag is held clear (and put
// back afterwards), and the symbol table is cleared as for a phrase.
ordtype holdflawed(celltype doc) {
    // Returns the flag it found, which every caller must put back with setdocflawed before
    // returning.
    ordtype saved = doc_flawed(doc);
    setdocflawed(doc, FALSEBOOLE);
    clearsymtable();
    return saved;
}

}  // namespace

// A defertac's stored bindings are split off and handed to cptaconly with its inner tactic.
// Binding, joker and let checks all work on the copy, which is wrapped in a fresh tactic
// definition and set as checker->def so that the let reports have a position. That definition is
// returned.
celltype cktaconly(celltype tac, celltype env, celltype doc, celltype zed) {
    ordtype saved = holdflawed(doc);
    checker->doc = doc;
    listtype bindings = nil;
    if (tac != bottom && kindof(tac) == con::defertac) {
        bindings = defertac_env(tac);
        tac = defertac_tac(tac);
    }
    celltype copy = cptaconly(tac, bindings);
    // The copy starts from an empty recursion environment.
    ckreftacs(copy, nil);
    celltype def = mktacdef(bottom, nil, copy);
    checker->def = def;
    checker->intactic = 1;
    // The static environment is computed from zed and env and used for the whole walk;
    // checker->intactic is raised only around it.
    cktaconly2(copy, staticwalk(zed, env), zed);
    checker->intactic = 0;
    // The top level stays with doc: its templates in force again, after
    // the clearing took their words' tokens.
    reinstatefixs(doc);
    setdocflawed(doc, saved);
    return def;
}

// Unlike cktaconly, works on tac itself, not a copy, with doc pushed on the document stack under a
// fresh definition until docstkpop. The allocation of staticwalk and of the pattern checks with
// nrpatsonly is counted into separate totals.
celltype ckpatsonly(celltype tac, celltype env, celltype doc, celltype zed) {
    ordtype saved = holdflawed(doc);
    celltype def = mktacdef(bottom, nil, tac);
    docstkpush(doc, def);
    checker->intactic = 1;
    nattype start = cmdsbytes();
    celltype scope = staticwalk(zed, env);
    swspaceused += cmdsbytes() - start;
    start = cmdsbytes();
    ckpatsonly2(tac, scope, zed);
    nrpatsonly(tac);
    ckspaceused += cmdsbytes() - start;
    checker->intactic = 0;
    docstkpop();
    setdocflawed(doc, saved);
    return def;
}

// Prints both totals; the casts match the %ld format.
void traceck() {
    fptrace("allocated %ld bytes in ckpatsonly2\n", static_cast<long>(ckspaceused));
    fptrace("allocated %ld bytes in staticwalk\n", static_cast<long>(swspaceused));
}

}  // namespace tarno
