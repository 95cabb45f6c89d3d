// Delta and Xi schemas: the conventional ΔS and ΞS paragraphs generated for
// names that nothing declares while S is a schema the checker knows.
#include <vector>

#include "actions.h"
#include "parseinternal.h"
#include "types.h"

namespace tarno {

namespace {

constexpr zchartype DELTACHAR = 0x0394, XICHAR = 0x039E;

// The first declaration of an axiomatic paragraph's schema text, or bottom.
celltype firstdec(celltype def) {
    if (kindof(doordefval(def)) != con::axidef) return bottom;
    celltype sch = axidef_sch(def);
    if (kindof(sch) != con::textsch) return bottom;
    celltype decls = textsch_decls(sch);
    return kindof(decls) == con::consdecls ? consdecls_fore(decls) : bottom;
}

bool declares(celltype def, celltype name) {
    celltype dec = firstdec(def);
    return dec != bottom && kindof(doorval(dec)) == con::vardec && equalnames(vardec_name(dec), name);
}

bool waiting(celltype list, celltype name) {
    for (celltype l = list; l != nil; l = conslist_tail(l))
        if (declares(conslist_head(l), name)) return true;
    return false;
}

// A reference to the schema with the parameters as explicit generic
// actuals (none: no actuals).
celltype schemaref(celltype baseword, listtype gens) {
    celltype actuals = mknilterms();
    std::vector<celltype> refs;
    for (celltype l = gens; l != nil; l = conslist_tail(l))
        refs.push_back(mkrefterm(mklitname(litname_word(gendec_name(conslist_head(l))), nil), mknilterms()));
    for (size_t i = refs.size(); i-- > 0;) actuals = mkconsterms(refs[i], actuals);
    celltype ref = mkrefterm(mklitname(baseword, nil), actuals);
    if (gens != nil) setrefterminst(ref, TRUEBOOLE);
    return ref;
}

// S and S′ included.
celltype bothstates(celltype baseword, listtype gens) {
    celltype before = mkincldec(mktyte(schemaref(baseword, gens)));
    celltype after = mkincldec(mktyte(mkdecorterm(schemaref(baseword, gens), mknextdecor())));
    return mkconsdecls(before, mkconsdecls(after, mknildecls()));
}

// The base schema's generic parameters (second: its constraints): a box's
// are its paragraph's, an abbreviation's its declaration's own.
listtype basegenerics(celltype base, bool second) {
    listtype own = second ? axidef_gtcs(base) : axidef_gens(base);
    celltype dec = firstdec(base);
    if (own != nil || dec == bottom || kindof(doorval(dec)) != con::vardec) return own;
    return second ? vardec_gtcs(dec) : vardec_gens(dec);
}

// The quiet schema paragraph declaring the word with the decorations as the
// schema text, over the copied parameters and the base's constraints.
celltype generated(celltype word, celltype decors, listtype gens, celltype base, celltype sch) {
    celltype def = schboxdef(mklitname(word, decors), mkpair(gens, basegenerics(base, true)), sch);
    setaxidefquiet(def, TRUEBOOLE);
    return def;
}

}  // namespace

celltype deltaschema(celltype deltaword, celltype baseword, celltype decors, celltype base) {
    listtype gens = cpgens(basegenerics(base, false));
    return generated(deltaword, decors, gens, base, mkdeclssch(bothstates(baseword, gens)));
}

celltype xischema(celltype xiword, celltype baseword, celltype decors, celltype base) {
    listtype gens = cpgens(basegenerics(base, false));
    celltype thetas = mkconsterms(mkthetaterm(schemaref(baseword, gens), nil),
                                  mkconsterms(mkthetaterm(schemaref(baseword, gens), mkconslist(mknextdecor(), nil)),
                                              mknilterms()));
    celltype equality = mkrelpred(mkrefterm(mklitname(equalsword, nil), mknilterms()), mktupleterm(thetas),
                                  vardec_fix(equalsdec));
    return generated(xiword, decors, gens, base, mktextsch(bothstates(baseword, gens), equality));
}

celltype (*ck2findschema)(celltype name) = [](celltype) -> celltype { return bottom; };

void genxidelta(celltype refterm) {
    celltype name = refterm_name(refterm);
    celltype word = nameword(name);
    const zchartype *text = wsymtext(word_wsym(word));
    if ((text[0] != DELTACHAR && text[0] != XICHAR) || text[1] == 0) return;
    if (ck2findschema(name) != bottom) return;
    if (waiting(parsedefs, name) || waiting(phrasedefs, name)) return;
    celltype baseword = yylookup(text + 1);
    celltype decors = namedecors(name);
    celltype base = ck2findschema(mklitname(baseword, decors));
    if (base == bottom) return;
    celltype def = text[0] == DELTACHAR ? deltaschema(word, baseword, decors, base)
                                        : xischema(word, baseword, decors, base);
    if (inphrase) phrasedefs = mkconslist(def, phrasedefs);
    else parsedefs = mkconslist(def, parsedefs);
}

}  // namespace tarno
