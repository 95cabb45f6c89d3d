// The paragraphs of a Z document as the grammar's actions make them: the
// hand-over to the paragraph queue, the marking of quiet paragraphs, schema
// boxes, the items of a zed box (free-type branches written as expressions,
// abbreviations with generic parameters), conjectures and operator
// templates.
#include "actions.h"
#include "parseinternal.h"

namespace tarno {

// Each paragraph is pushed in list order through pushparsedef; bottom entries, left by items that
// failed, are skipped.
void pushparagraphs(listtype defs) {
    for (celltype l = defs; l != nil; l = conslist_tail(l))
        if (conslist_head(l) != bottom) pushparsedef(conslist_head(l));
}

celltype quietdef(celltype def) {
    // Marking happens only while the lexer's quiet mode is on, which quietdirective sets. A bottom
    // paragraph, or no lexer, is returned unchanged.
    if (def == bottom || lexer == nullptr || !lexer->quiet) return def;
    switch (kindof(doordefval(def))) {
    case con::axidef: setaxidefquiet(def, TRUEBOOLE); break;
    case con::givdef: setgivdefquiet(def, TRUEBOOLE); break;
    case con::datdef: setdatdefquiet(def, TRUEBOOLE); break;
    case con::thmdef: setthmdefquiet(def, TRUEBOOLE); break;
    case con::sectdef: setsectdefquiet(def, TRUEBOOLE); break;
    case con::fixdef: setfixdefquiet(def, TRUEBOOLE); break;
    case con::tacdef: settacdefquiet(def, TRUEBOOLE); break;
    case con::jumpdef: setjumpdefquiet(def, TRUEBOOLE); break;
    case con::linkdef: setlinkdefquiet(def, TRUEBOOLE); break;
    case con::indexdef: setindexdefquiet(def, TRUEBOOLE); break;
    // Any paragraph kind not listed here is passed to badcons.
    default: badcons(def, "quietdef");
    }
    return def;
}

celltype undecorated(celltype name, const char *key) {
    // Decorations are reported under the given key but dropped, so the bare word is still returned
    // and parsing goes on.
    if (litname_decors(name) != nil) report(key);
    return litname_word(name);
}

namespace {

// The parameters come as a pair, generic names on the left and their constraints on the right;
// bottom means neither, giving nil for both.
celltype gensof(celltype pars) { return pars == bottom ? nil : pair_left(pars); }
celltype gtcsof(celltype pars) { return pars == bottom ? nil : pair_right(pars); }

// The declaration alone as a zed item's paragraph.
celltype declaxidef(ordtype box, celltype pars, celltype dec) {
    return mkaxidef(box, gensof(pars), gtcsof(pars), mkdeclssch(mkconsdecls(dec, mknildecls())));
}

}  // namespace

celltype schboxdef(celltype name, celltype pars, celltype sch) {
    // The schema becomes a namebox paragraph with one declaration that names it, with TRUEBOOLE as
    // syn and the schema as a term for its type; deltaxi's generated builds its paragraphs through
    // this.
    return quietdef(declaxidef(con::namebox, pars, mkvardec(name, TRUEBOOLE, mktyte(mkschterm(sch)))));
}

// ---------------------------------------------------------------- zed items

namespace {

bool constantref(celltype term) {
    // The term is a reference with no explicit actuals, such as a bare name.
    return term != bottom && kindof(term) == con::refterm && kindof(refterm_terms(term)) == con::nilterms;
}

}  // namespace

celltype exprbranch(celltype term) {
    // A bare name is a constant branch with no domain type.
    if (constantref(term)) return mkbra(mkvardec(refterm_name(term), FALSEBOOLE, mktyte(bottom)), bottom);
    if (term != bottom && kindof(term) == con::appterm && appterm_fix(term) != bottom &&
        constantref(appterm_fun(term))) {
        celltype fix = appterm_fix(term), domain = appterm_arg(term);
        // When fixvalc of the fix exceeds 1 and the argument is a tuple, the tuple's terms become
        // a product term, used as the branch's domain.
        if (fixvalc(fix) > 1 && kindof(domain) == con::tupleterm) domain = mkprodterm(tupleterm_terms(domain));
        return mkbra(mkvardec(refterm_name(appterm_fun(term)), FALSEBOOLE, mktyte(domain)), fix);
    }
    // Any other form is reported, and a branch with bottom name and type is still returned so that
    // the item's list keeps its length.
    report("S_BRANCH");
    return mkbra(mkvardec(bottom, FALSEBOOLE, mktyte(bottom)), bottom);
}

celltype templateabbrev(celltype gentemplate, celltype term) {
    celltype dec = mkvardec(mkopname(pair_left(gentemplate)), TRUEBOOLE, mktyte(term));
    listtype gens = nil;
    // Reversing first and then prepending restores the order of pair_right, with each parameter
    // wrapped as a generic declaration.
    for (celltype l = reverse(pair_right(gentemplate)); l != nil; l = conslist_tail(l))
        gens = mkconslist(mkgendec(conslist_head(l)), gens);
    setvardecgens(dec, gens);
    // The generics sit on the declaration, not the paragraph, which is where basegenerics looks
    // for an abbreviation's parameters.
    return quietdef(declaxidef(con::omitbox, bottom, dec));
}

celltype genericabbrev(celltype name, celltype pars, celltype term) {
    celltype dec = mkvardec(name, TRUEBOOLE, mktyte(term));
    setvardecgens(dec, gensof(pars));
    setvardecgtcs(dec, gtcsof(pars));
    return quietdef(declaxidef(con::omitbox, bottom, dec));
}

// ---------------------------------------------------------------- conjectures

celltype conjdef(celltype word, celltype pars, celltype hyp, listtype preds, bool complete) {
    celltype def = mkthmdef(gensof(pars), gtcsof(pars), hyp, preds);
    if (word != bottom) setthmdefword(def, word);
    // A conjecture that is not complete is returned without quiet marking.
    return complete ? quietdef(def) : def;
}

listtype hypschema(listtype schs, celltype decls) {
    // Empty declarations add no hypothesis schema.
    if (kindof(decls) == con::nildecls) return schs;
    return mkconslist(mkdeclssch(decls), schs);
}

// ---------------------------------------------------------------- operator templates

celltype maketemplate(ordtype cat, nattype prec, ordtype assoc, listtype names) {
    listtype temp = names2temp(names);
    celltype fix = mkfix(cat, prec, assoc, temp);
    // Relation templates get FALSEBOOLE here, all other categories TRUEBOOLE.
    setfixtoks(fix, temp2toks(temp, cat == RELCAT ? FALSEBOOLE : TRUEBOOLE));
    setfixword(fix, temp2word(temp));
    return fix;
}

nattype precedenceof(celltype box) {
    if (box != bottom) return natbox_val(box);
    // A missing precedence is reported and taken as 0.
    report("S_PRECMAX");
    return 0;
}

}  // namespace tarno
