// Constraint generation: the worklist of sequents that typecheck works
// depth first, the dispatch of a sequent to its rule, and the rules of
// paragraphs, declarations, schema texts, predicates, names, renamings and
// the lists of the syntax (expressions have their own file).  A rule spawns
// the sequents of the parts it leaves to later and adds constraints; the
// equations it can decide at once are decided at once.  Also the check of
// a whole paragraph, ckdef.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "check.h"
#include "eject.h"
#include "generation.h"
#include "zlib.h"

namespace tarno {

Boolean reportedgtcs = 0, reportedmixfix = 0, reportedsequents = 0;

namespace {

// The texts of equations are the rules' own literals: one SYM cell serves
// every equation that names the same literal, until a collection moves the
// cells (the table is emptied when the heap's epoch moves on).  The table
// is direct-mapped by the literal's address; a clash only makes a new cell.
celltype label(const char *text) {
    struct entry {
        const char *text;
        celltype sym;
    };
    static entry made[256];
    static uint32_t epoch = 0;
    if (epoch != heapepoch) {
        for (entry &e : made) e = entry{nullptr, 0};
        epoch = heapepoch;
    }
    entry &e = made[(reinterpret_cast<uintptr_t>(text) >> 2) % 256];
    if (e.text != text) e = entry{text, mksym(text)};
    return e.sym;
}

}  // namespace

void generation::queue(celltype zed, const char *sym1, celltype type1, const char *sym2, celltype type2,
                       const char *key, celltype who) {
    add(mkunifyconstraint(zed, label(sym1), type1, label(sym2), type2, label(key), who));
}

void generation::settle(tertiary answer, celltype zed, const char *sym1, celltype type1, const char *sym2,
                        celltype type2, const char *key, celltype who) {
    switch (answer) {
    case YES: return;
    case NO: tcerror(sym1, type1, sym2, *sym2 == '\0' ? bottom : type2, key, who, zed); return;
    case MAYBE: queue(zed, sym1, type1, sym2, type2, key, who); return;
    }
}

void reportonce(Boolean &flag, celltype zed, const char *feature) {
    if (flag) return;
    nserror(zed, feature);
    flag = 1;
}

namespace {

unsigned deckind(celltype dec) { return kindof(doordecval(dec)); }

// Generic parameters enter a paragraph or a declaration: they belong to the
// current document, constrainable ones are reported once per run as
// non-standard, and both lists are brought into scope over env.
celltype entergenerics(celltype env, listtype gens, listtype gtcs, celltype zed) {
    initgensdoc(gens);
    initgensdoc(gtcs);
    if (gtcs != nil) reportonce(reportedgtcs, zed, "constrainable generic parameters");
    return overdecs(overdecs(env, gens), gtcs);
}

// ---------------------------------------------------------------- paragraphs

// The directory of a document's path: up to its last "/", or "." for a
// path that holds none (or no path at all).
std::string directory(celltype path) {
    const char *p = path == bottom ? "" : symtext(path);
    const char *slash = strrchr(p, '/');
    return slash == nullptr ? std::string(".") : std::string(p, static_cast<size_t>(slash - p));
}

// Conjectures of the same name in sections of the same directory.
void multiconjnames(celltype def, celltype word) {
    celltype doc = checker->doc;
    if (doc == bottom || word == bottom) return;
    std::string here = directory(doc_path(doc));
    celltype who = bottom;
    for (listtype ds = documents; ds != nil; ds = conslist_tail(ds)) {
        celltype other = conslist_head(ds);
        if (directory(doc_path(other)) != here) continue;
        for (listtype l = doc_defs(other); l != nil; l = conslist_tail(l)) {
            celltype d = conslist_head(l);
            if (d == def || kindof(doordefval(d)) != con::thmdef || thmdef_word(d) != word) continue;
            if (who == bottom) who = mklitname(word, nil);
            srerror(mkdefzed(currentdef()), who, "R_MULTICONJNAMES");
        }
    }
}

void lcaxidef(generation &g, celltype def) {
    celltype env = entergenerics(g.env, axidef_gens(def), axidef_gtcs(def), mkdefzed(currentdef()));
    multigens(axidef_gens(def));
    g.spawn(mkschsequent(env, axidef_sch(def)));
}

// A free-type paragraph: every branch's carrier is made here, ℙ(D × T) for
// a branch with domain D of the free type T, T itself for a constant.
void lcdatdef(generation &g, celltype def) {
    listtype frets = datdef_frets(def);
    listbuilder types;
    for (listtype l = frets; l != nil; l = conslist_tail(l)) types.add(fret_dec(conslist_head(l)));
    celltype env = overdecs(g.env, types.finish(nil));
    for (listtype l = frets; l != nil; l = conslist_tail(l)) {
        celltype fret = conslist_head(l);
        celltype tname = decname(fret_dec(fret)), word, decors;
        namespelling(tname, &word, &decors);
        for (listtype bs = fret_bras(fret); bs != nil; bs = conslist_tail(bs)) {
            celltype bra = conslist_head(bs);
            celltype dec = bra_dec(bra);
            initvardec(dec);
            celltype ref = mkrefterm(mkrefname(word, decors), mknilterms());
            settermtype(ref, mkvartype());
            celltype tyte = dectyte(dec);
            if (tyte == bottom) continue;  // a branch the parser could not read
            celltype carrier = ref;
            celltype domain = tyte_term(tyte);
            if (domain != bottom) {
                celltype product = mkprodterm(mkconsterms(domain, mkconsterms(ref, mknilterms())));
                settermtype(product, mkvartype());
                carrier = mkpsterm(product);
            }
            if (bra_fix(bra) != bottom)
                reportonce(reportedmixfix, mkdeczed(currentdef(), dec), "mixfix operators as injections");
            settyteterm(tyte, carrier);
            settermtype(carrier, power(tyte_type(tyte)));
            g.spawn(mktermsequent(env, carrier));
        }
    }
}

void lcthmdef(generation &g, celltype def) {
    listtype gens = thmdef_gens(def), gtcs = thmdef_gtcs(def);
    celltype hyp = thmdef_hyp(def);
    setdecsdef(gens, def);
    setdecsdef(gtcs, def);
    celltype defzed = mkdefzed(currentdef());
    celltype env = entergenerics(g.env, gens, gtcs, defzed);
    listtype preds = thmdef_preds(def);
    if (preds == bottom) preds = nil;  // a conjecture the parser could not finish
    bool plain = length(preds) == 1 && hyp_preds(hyp) == nil && hyp_schs(hyp) == nil;
    if (!plain) reportonce(reportedsequents, defzed, "non-conjecture sequents");
    multiconjnames(def, thmdef_word(def));
    multigens(gens);
    for (listtype l = hyp_schs(hyp); l != nil; l = conslist_tail(l)) {
        celltype sch = conslist_head(l);
        g.spawn(mkschsequent(env, sch));
        env = over(env, sch_sig(sch));
    }
    for (listtype l = hyp_preds(hyp); l != nil; l = conslist_tail(l)) g.spawn(mkpredsequent(env, conslist_head(l)));
    for (listtype l = preds; l != nil; l = conslist_tail(l)) g.spawn(mkpredsequent(env, conslist_head(l)));
}

void lcdef(generation &g, celltype def) {
    setdefenv(def, g.env);
    vadef(def);
    switch (kindof(doordefval(def))) {
    case con::axidef: lcaxidef(g, def); return;
    case con::datdef: lcdatdef(g, def); return;
    case con::thmdef: lcthmdef(g, def); return;
    default: badcons(def, "lcdef");
    }
}

// ---------------------------------------------------------------- declarations

void lcvardec(generation &g, celltype dec) {
    celltype def = currentdef();
    celltype env = entergenerics(g.env, decgens(dec), decgtcs(dec), mkdeczed(def, dec));
    // A generic abbreviation's parameters are its declaration's own: one
    // named twice among them is reported, as a box's are.
    if (deckind(dec) == con::vardec) multigens(vardec_gens(dec));
    ckname(decname(dec), env);
    initvardec(basedec(dec));
    celltype tyte = dectyte(dec);
    celltype term = tyte_term(tyte), declared = tyte_type(tyte);
    g.spawn(mktermsequent(env, term));
    if (decsyn(dec) != TRUEBOOLE) {
        g.equation(mktermzed(def, term), "Expression", term_type(term), "", power(declared), "T_COLONDECL");
    } else if (unify(declared, term_type(term)) != YES) {
        eject("unify failed unexpectedly in lcdec ==");
    }
    if (decfix(dec) != bottom)
        g.queue(mkdeczed(def, dec), "Declaration", declared, "", opdectype(dec), "T_OPDECTYPE");
    if (unifysigs(decsig(dec), mkschemasig(mkconslist(dec, nil))) != YES)
        eject("unifysigs failed unexpectedly in lcdec");
}

void lcdec(generation &g, celltype dec) {
    switch (deckind(dec)) {
    case con::vardec:
    case con::instdec: lcvardec(g, dec); return;
    case con::incldec: {
        celltype included = power(mkschematype(incldec_sig(dec)));
        setincldecdoc(dec, checker->doc);
        celltype term = tyte_term(incldec_tyte(dec));
        g.spawn(mktermsequent(g.env, term));
        g.equation(mkdeczed(currentdef(), dec), "Inclusion", term_type(term), "", included, "T_INCLDEC");
        return;
    }
    case con::jokdec: g.add(mkjokdecconstraint(mkdeczed(currentdef(), dec), g.env)); return;
    case con::asdec:
        g.spawn(mkdecsequent(g.env, asdec_jok(dec)));
        g.spawn(mkdecsequent(g.env, asdec_dec(dec)));
        return;
    case con::wilddec: return;
    default: badcons(dec, "lcdec");
    }
}

// ---------------------------------------------------------------- schema texts

void lcsch(generation &g, celltype sch) {
    celltype def = currentdef();
    switch (kindof(sch)) {
    case con::textsch: {
        celltype decls = textsch_decls(sch);
        g.spawn(mkdeclssequent(g.env, decls));
        g.spawn(mkpredsequent(over(g.env, sch_sig(sch)), textsch_pred(sch)));
        // The merge of the declarations' signatures, the first innermost.
        celltype merged = mkschemasig(nil);
        listtype sigs = nil;  // the last first
        nattype k = 0;
        for (celltype d = decls; kindof(d) == con::consdecls; d = consdecls_rear(d)) {
            celltype s = decsig(consdecls_fore(d));
            merged = mkmergesig(s, merged);
            sigs = mkconslist(s, sigs);
            k++;
        }
        if (k >= 2) g.add(mkcompatconstraint(mkschzed(def, sch), sigs));
        if (unifysigs(sch_sig(sch), merged) != YES) eject("unifysigs failed unexpectedly in lcsch");
        return;
    }
    case con::joksch: g.add(mkjokschconstraint(mkschzed(def, sch), g.env)); return;
    case con::assch:
        g.spawn(mkschsequent(g.env, assch_jok(sch)));
        g.spawn(mkschsequent(g.env, assch_sch(sch)));
        return;
    case con::wildsch: return;
    default: badcons(sch, "lcsch");
    }
}

// ---------------------------------------------------------------- predicates

void lcpred(generation &g, celltype pred) {
    celltype def = currentdef();
    celltype env = g.env;
    switch (kindof(pred)) {
    case con::termpred: {
        celltype term = termpred_term(pred);
        g.spawn(mktermsequent(env, term));
        celltype zed = mktermzed(def, term);
        tertiary answer = unify(term_type(term), freshschemaset());
        // A queued equation gets a signature variable of its own.
        g.settle(answer, zed, "Expression", term_type(term), "", freshschemaset(), "T_TERMPRED");
        g.add(mkthetaconstraint(mkpredzed(def, pred), env));
        return;
    }
    case con::negpred: g.spawn(mkpredsequent(env, negpred_pred(pred))); return;
    case con::logpred:
        g.spawn(mkpredsequent(env, logpred_pred1(pred)));
        g.spawn(mkpredsequent(env, logpred_pred2(pred)));
        return;
    case con::qntpred: {
        celltype sch = qntpred_sch(pred);
        g.spawn(mkschsequent(env, sch));
        g.spawn(mkpredsequent(over(env, sch_sig(sch)), qntpred_pred(pred)));
        return;
    }
    case con::relpred:
        g.spawn(mktermsequent(env, relpred_rel(pred)));
        g.spawn(mktermsequent(env, relpred_term(pred)));
        g.add(mkrelconstraint(mkpredzed(def, pred)));
        return;
    case con::falsepred:
    case con::truepred:
    case con::nlpred:
    case con::wildpred: return;
    case con::jokpred: g.add(mkjokpredconstraint(mkpredzed(def, pred), env)); return;
    case con::aspred:
        g.spawn(mkpredsequent(env, aspred_jok(pred)));
        g.spawn(mkpredsequent(env, aspred_pred(pred)));
        return;
    case con::cmstmpred: {
        celltype cmstm = cmstmpred_cmstm(pred);
        g.spawn(mknamessequent(env, cmstm_names(cmstm)));
        g.spawn(mkpredsequent(env, cmstm_pre(cmstm)));
        g.spawn(mkpredsequent(env, cmstm_inv(cmstm)));
        g.spawn(mkpredsequent(env, cmstm_post(cmstm)));
        return;
    }
    default: badcons(pred, "lcpred");
    }
}

// ---------------------------------------------------------------- lists, names and renamings

void lcterms(generation &g, celltype terms) {
    switch (kindof(terms)) {
    case con::consterms:
        g.spawn(mktermsequent(g.env, consterms_fore(terms)));
        g.spawn(mktermssequent(g.env, consterms_rear(terms)));
        return;
    case con::nilterms:
    case con::wildterms: return;
    case con::jokterms: g.add(mkjoktermsconstraint(mktermszed(currentdef(), terms), g.env)); return;
    case con::asterms:
        g.spawn(mktermssequent(g.env, asterms_jok(terms)));
        g.spawn(mktermssequent(g.env, asterms_terms(terms)));
        return;
    default: badcons(terms, "lcterms");
    }
}

void lcdecls(generation &g, celltype decls) {
    switch (kindof(decls)) {
    case con::consdecls:
        g.spawn(mkdecsequent(g.env, consdecls_fore(decls)));
        g.spawn(mkdeclssequent(g.env, consdecls_rear(decls)));
        return;
    case con::nildecls:
    case con::wilddecls: return;
    case con::jokdecls: g.add(mkjokdeclsconstraint(mkdeclszed(currentdef(), decls), g.env)); return;
    case con::asdecls:
        g.spawn(mkdeclssequent(g.env, asdecls_jok(decls)));
        g.spawn(mkdeclssequent(g.env, asdecls_decls(decls)));
        return;
    default: badcons(decls, "lcdecls");
    }
}

void lcnames(generation &g, celltype names) {
    switch (kindof(names)) {
    case con::consnames:
        g.spawn(mknamesequent(g.env, consnames_fore(names)));
        g.spawn(mknamessequent(g.env, consnames_rear(names)));
        return;
    case con::nilnames:
    case con::wildnames: return;
    case con::joknames: g.add(mkjoknamesconstraint(mknameszed(currentdef(), names), g.env)); return;
    case con::asnames:
        g.spawn(mknamessequent(g.env, asnames_jok(names)));
        g.spawn(mknamessequent(g.env, asnames_names(names)));
        return;
    default: badcons(names, "lcnames");
    }
}

void lcname(generation &g, celltype name) {
    switch (kindof(name)) {
    case con::litname:
    case con::wildname: return;
    case con::refname: g.add(mkrefnameconstraint(mknamezed(currentdef(), name), g.env)); return;
    case con::jokname: g.add(mkjoknameconstraint(mknamezed(currentdef(), name), g.env)); return;
    case con::asname:
        g.spawn(mknamesequent(g.env, asname_jok(name)));
        g.spawn(mknamesequent(g.env, asname_name(name)));
        return;
    default: badcons(name, "lcname");
    }
}

void lcrenms(generation &g, celltype renms) {
    switch (kindof(renms)) {
    case con::consrenms:
        initvardec(renm_dec2(consrenms_fore(renms)));
        g.spawn(mkrenmssequent(g.env, consrenms_rear(renms)));
        return;
    case con::nilrenms:
    case con::wildrenms: return;
    case con::jokrenms: g.add(mkjokrenmsconstraint(mkrenmszed(currentdef(), renms), g.env)); return;
    case con::asrenms:
        g.spawn(mkrenmssequent(g.env, asrenms_jok(renms)));
        g.spawn(mkrenmssequent(g.env, asrenms_renms(renms)));
        return;
    default: badcons(renms, "lcrenms");
    }
}

// The constraints a paragraph keeps, each cell once, in their order.  A
// reference hands back the kinds that carry no types of their own as the
// very cells of the referenced paragraph; kept again by every paragraph
// that refers to it, and again by those that refer to these, they would
// multiply along chains of references and be reported once per copy.
listtype distinctcells(listtype cs) {
    std::unordered_set<celltype> seen;
    bool repeated = false;
    for (listtype l = cs; l != nil && !repeated; l = conslist_tail(l)) repeated = !seen.insert(conslist_head(l)).second;
    if (!repeated) return cs;
    seen.clear();
    listbuilder kept;
    for (listtype l = cs; l != nil; l = conslist_tail(l))
        if (seen.insert(conslist_head(l)).second) kept.add(conslist_head(l));
    return kept.finish(nil);
}

}  // namespace

// ---------------------------------------------------------------- the worklist

namespace {

// The trace of a sequent about to be worked, and the check that it is one.
void begin(celltype sequent) {
    if (dcopt) fpdebug("In lcsequent, %s\n", hp_constext(kindof(sequent)));
    if (kindof(sequent) < con::defsequent || kindof(sequent) > con::renmssequent) badcons(sequent, "lcsequent");
}

// The rule of the sequent's kind applied to it.
void generate(generation &g, celltype sequent) {
    switch (kindof(sequent)) {
    case con::defsequent: lcdef(g, defsequent_def(sequent)); break;
    case con::schsequent: lcsch(g, schsequent_sch(sequent)); break;
    case con::decsequent: lcdec(g, decsequent_dec(sequent)); break;
    case con::predsequent: lcpred(g, predsequent_pred(sequent)); break;
    case con::termsequent: lcterm(g, termsequent_term(sequent)); break;
    case con::termssequent: lcterms(g, termssequent_terms(sequent)); break;
    case con::declssequent: lcdecls(g, declssequent_decls(sequent)); break;
    case con::namessequent: lcnames(g, namessequent_names(sequent)); break;
    case con::namesequent: lcname(g, namesequent_name(sequent)); break;
    case con::renmssequent: lcrenms(g, renmssequent_renms(sequent)); break;
    default: badcons(sequent, "lcsequent");
    }
}

}  // namespace

celltype lcsequent(celltype sequent, listtype constraints) {
    begin(sequent);
    generation g(sequent_env(sequent), constraints);
    generate(g, sequent);
    return mkpair(g.spawned, g.constraints);
}

listtype typecheck(celltype sequent) {
    // The waiting sequents, the next on top.  A rule's sequents are pushed
    // as it spawns them and then turned round, so the first one spawned is
    // worked next: the walk is a depth-first, left-to-right preorder of the
    // syntax, with no cell made per sequent for the worklist itself.
    std::vector<celltype> waiting{sequent};
    listtype constraints = nil;
    while (!waiting.empty()) {
        celltype next = waiting.back();
        waiting.pop_back();
        begin(next);
        size_t base = waiting.size();
        generation g(sequent_env(next), constraints, &waiting);
        generate(g, next);
        std::reverse(waiting.begin() + static_cast<std::ptrdiff_t>(base), waiting.end());
        constraints = g.constraints;
    }
    if (dcopt) fpdebug("In typecheck, returning %ld unsolved constraints\n", static_cast<long>(length(constraints)));
    return solve(constraints);
}

celltype opdectype(celltype dec) {
    celltype fix = decfix(dec);
    if (fix_cat(fix) == con::gencat) return power(mkvartype());
    listbuilder operands;
    nattype n = 0;
    for (listtype l = fix_temp(fix); l != nil; l = conslist_tail(l))
        if (pair_left(conslist_head(l)) != bottom) {
            operands.add(mkvartype());
            n++;
        }
    listtype types = operands.finish(nil);
    celltype args = n == 1 ? conslist_head(types) : mkprodtype(types);
    if (fix_cat(fix) == con::funcat) return power(mkprodtype(mkconslist(args, mkconslist(mkvartype(), nil))));
    return power(args);
}

// The check of a paragraph: the constraints left after solving are kept
// with the paragraph, the paragraph is normalised, and its generic
// parameters become instantiable by later paragraphs.
void ckdef(celltype def, celltype env) {
    setdefconstraints(def, distinctcells(typecheck(mkdefsequent(env, def))));
    nrdef(def);
    switch (kindof(doordefval(def))) {
    case con::axidef: {
        generify(axidef_gens(def));
        generify(axidef_gtcs(def));
        celltype sch = axidef_sch(def);
        if (kindof(sch) != con::textsch) return;
        for (celltype d = textsch_decls(sch); kindof(d) == con::consdecls; d = consdecls_rear(d)) {
            celltype dec = consdecls_fore(d);
            if (deckind(dec) == con::incldec) continue;
            generify(decgens(dec));
            generify(decgtcs(dec));
        }
        return;
    }
    case con::thmdef:
        generify(thmdef_gens(def));
        generify(thmdef_gtcs(def));
        return;
    case con::datdef: return;
    default: badcons(def, "ckdef");
    }
}

}  // namespace tarno
