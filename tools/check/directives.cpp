// Performing formal paragraphs and directives: checking a paragraph and
// bringing its global declarations into scope, the reports of generic
// parameters never used, operator templates with their clashes, and the
// abbreviation, tame and reckless directives.
#include "checkdocs.h"
#include "eject.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

// The flag is set by performreckless and cleared by finishdoc at each section header, so a
// reckless directive lasts to the end of its section. While it is set, paragraphs are still
// checked, but their declarations are neither inserted nor inherited.
bool reckless() { return checker->reckless != 0; }

// In the section "prelude", the declaration of the decs whose name is the
// word without decorations becomes the built-in one (ℕ₁ shares ℕ's word).
void builtin(listtype decs, celltype word, celltype *root) {
    // This does something only in the section named "prelude". For given sets it is called with
    // arithmosword and arithmosdec, and for axiomatic declarations with natword and natdec.
    if (!wordis(doc_word(checker->doc), "prelude")) return;
    for (celltype l = decs; l != nil; l = conslist_tail(l)) {
        celltype name = decname(conslist_head(l));
        // The loop does not stop at a match, so the last undecorated declaration of the word in
        // the list becomes the root.
        if (kindof(name) == con::litname && litname_word(name) == word && litname_decors(name) == nil)
            *root = conslist_head(l);
    }
}

// The declarations inserted with scope warnings dropped, whatever -w says.
void insertquietly(listtype decs) {
    // The option is restored right after the insert, so the -w setting is overridden only for
    // these declarations.
    Boolean saved = wopt;
    wopt = TRUE;
    globalinsdecs(decs);
    wopt = saved;
}

// The declarations go at the front of the document's inherited list, which is what importnames
// later takes from a parent. Under reckless the list is left unchanged.
void inherit(listtype decs) {
    if (reckless()) return;
    celltype doc = checker->doc;
    setdocdecs(doc, append(decs, doc_decs(doc)));
}

// A schema whose signature is bottom contributes no declarations.
listtype axidecs(celltype def) {
    celltype sig = sch_sig(axidef_sch(def));
    return sig == bottom ? nil : sigdecs(sig);
}

// This runs before pitchdef adds def to the document's paragraphs, so def cannot find itself. Only
// an earlier tactic paragraph with the same word is reported.
void multitac(celltype def) {
    celltype word = tacdef_word(def);
    for (celltype l = doc_defs(checker->doc); l != nil; l = conslist_tail(l)) {
        celltype other = conslist_head(l);
        if (defkind(other) == con::tacdef && tacdef_word(other) == word) {
            srerror(mkdefzed(def), mklitname(word, nil), "R_MULTITAC");
            return;
        }
    }
}

}  // namespace

// checker->def is set first because the reports made while checking (moanmultiglobal, unusedgens)
// build their zeds from it.
void performdef(celltype def) {
    checker->def = def;
    celltype doc = currentdoc();
    switch (defkind(def)) {
    case con::datdef:
        // Each free type's declaration is tied to the document before checking: a generic
        // declaration through the gendec setter, any other through the vardec one.
        for (celltype l = datdef_frets(def); l != nil; l = conslist_tail(l)) {
            celltype dec = fret_dec(conslist_head(l));
            if (deckindof(dec) == con::gendec) setgendecdoc(dec, doc);
            else setvardecdoc(dec, doc);
        }
        // A free type is also checked and brought into scope, just like axiomatic paragraphs and
        // theorems.
        [[fallthrough]];
    case con::axidef: case con::thmdef:
        ckdef(def, doc_env(doc));
        if (!reckless()) inscope(def);
        break;
    case con::givdef:
        initgensdoc(givdef_gens(def));
        if (!reckless()) inscope(def);
        break;
    case con::linkdef:
        initvardec(linkdef_dec(def));
        // This is not guarded by reckless here, but under reckless insertdecs inserts nothing.
        inscope(def);
        break;
    case con::jumpdef:
        // The term is checked against the document's environment, and nothing is declared.
        vaterm(jumpdef_term(def));
        typecheck(mktermsequent(doc_env(doc), jumpdef_term(def)));
        break;
    case con::tacdef: multitac(def); break;
    default: badcons(def, "performdef");
    }
    // Unused generics are reported only after the checking above, because that is what records the
    // uses.
    pitchdef(def);
    unusedmoans(def);
}

void inscope(celltype def) {
    switch (defkind(def)) {
    case con::axidef: {
        listtype decs = axidecs(def);
        insertquietly(decs);
        builtin(decs, natword, &natdec);
        inherit(decs);
        break;
    }
    case con::datdef: {
        listbuilder inserted;
        for (celltype l = datdef_frets(def); l != nil; l = conslist_tail(l)) {
            celltype fret = conslist_head(l);
            // Each free type's own declaration goes in quietly, before its branches. The branches
            // are inserted with scope warnings, and everything inserted is inherited together at
            // the end.
            insertquietly(mkconslist(fret_dec(fret), nil));
            inserted.add(fret_dec(fret));
            listbuilder branches;
            for (celltype b = fret_bras(fret); b != nil; b = conslist_tail(b)) branches.add(bra_dec(conslist_head(b)));
            listtype decs = branches.finish(nil);
            globalinsdecs(decs);
            for (celltype d = decs; d != nil; d = conslist_tail(d)) inserted.add(conslist_head(d));
        }
        inherit(inserted.finish(nil));
        break;
    }
    case con::thmdef: break;
    case con::givdef: {
        listtype gens = givdef_gens(def);
        globalinsdecs(gens);
        builtin(gens, arithmosword, &arithmosdec);
        inherit(gens);
        break;
    }
    case con::linkdef:
        // Importing sections do not inherit a link.
        globalinsdecs(mkconslist(linkdef_dec(def), nil));
        break;
    default: badcons(def, "inscope");
    }
}

void unusedmoans(celltype def) {
    switch (defkind(def)) {
    case con::axidef:
    {
        unusedgens(axidef_gens(def));
        celltype sch = axidef_sch(def);
        if (kindof(sch) != con::textsch) break;
        // The walk follows the rear links while they are consdecls cells. Only variable
        // declarations carry generics to report.
        for (celltype l = textsch_decls(sch); kindof(l) == con::consdecls; l = consdecls_rear(l)) {
            celltype d = consdecls_fore(l);
            if (deckindof(d) == con::vardec) unusedgens(vardec_gens(d));
        }
        break;
    }
    case con::thmdef: unusedgens(thmdef_gens(def)); break;
    case con::datdef: case con::givdef: case con::linkdef: case con::jumpdef: case con::tacdef: break;
    default: badcons(def, "unusedmoans");
    }
}

void unusedgens(listtype gens) {
    for (celltype l = gens; l != nil; l = conslist_tail(l)) {
        celltype g = conslist_head(l);
        // A generic with no recorded use is reported against the current paragraph.
        if (decuses(g) == nil) srerror(mkdeczed(checker->def, g), decname(g), "R_UNUSEDGEN");
    }
}

void initgensdoc(listtype gens) {
    for (celltype l = gens; l != nil; l = conslist_tail(l))
        if (deckindof(conslist_head(l)) == con::gendec) setgendecdoc(conslist_head(l), checker->doc);
}

// With def bottom, as for equality when a document opens, the reports carry a bottom zed.
void performfixs(listtype fixs, celltype def) {
    celltype doc = checker->doc;
    celltype zed = def == bottom ? bottom : mkdefzed(def);
    for (celltype l = fixs; l != nil; l = conslist_tail(l)) {
        celltype word = fix_word(conslist_head(l));
        // Each word is compared only with templates already in force. A duplicate is reported but
        // is still added below.
        if (findfix(word, doc_fixs(doc)) != bottom) srerror(zed, mklitname(word, nil), "R_MULTIFIX");
    }
    setdocfixs(doc, append(fixs, doc_fixs(doc)));
    // Each conflict: the new word, the precedence, the word of the template
    // of that precedence with the other associativity.
    for (celltype l = yynewfixs(fixs); l != nil; l = conslist_tail(l)) {
        celltype conflict = conslist_head(l);
        celltype word = trip_first(conflict);
        srerror(zed, mklitname(word, nil), "R_PRECASSOCS",
                {static_cast<long>(natbox_val(trip_second(conflict))), wordtext(trip_third(conflict))});
    }
}

namespace {

// The directive's declaration in the environment, with its generic
// parameters; bottom after the report of a name unknown or not generic.
celltype directivedec(celltype name, const char *unknown, const char *nongen, listtype *gens) {
    // Directives find their name in the current document's environment, which may be the stand-by
    // one.
    celltype dec = decinenv(name, doc_env(currentdoc()));
    if (dec == bottom) {
        srerror(bottom, name, unknown);
        return bottom;
    }
    *gens = decallgens(dec);
    // Both bottom and an empty list count as not generic.
    if (*gens == bottom || *gens == nil) {
        srerror(bottom, name, nongen);
        return bottom;
    }
    return dec;
}

// The type is pruned and then expanded before its kind is tested, so a power-set type reached
// through either of these steps also counts.
bool ispowertype(celltype type) { return type != bottom && kindof(expandtype(prune(type))) == con::pstype; }

}  // namespace

void performabbr(celltype abbrdef) {
    if (reckless()) return;
    celltype name = abbrdef_name(abbrdef);
    listtype gens = nil;
    celltype dec = directivedec(name, "R_ABBREVUNKNOWN", "R_ABBREVNONGEN", &gens);
    if (dec == bottom) return;
    if (!ispowertype(decstype(dec))) {
        srerror(bottom, name, "R_ABBREVNONSET");
        return;
    }
    for (celltype l = gens; l != nil; l = conslist_tail(l)) {
        celltype g = conslist_head(l);
        // An unused generic ends the directive with a report that has no name. A tame generic is
        // reported, but the loop goes on.
        if (decuses(g) == nil) {
            srerror(bottom, bottom, "R_ABBREVGENUNUSED");
            return;
        }
        if (deckindof(g) == con::gendec && gendec_tame(g) == TRUEBOOLE) srerror(bottom, name, "R_ABBREVTAME");
    }
    // Only variable declarations are marked. For a generic declaration the checks above run, but
    // nothing is recorded.
    if (deckindof(dec) == con::vardec) setvardecabbr(dec, TRUEBOOLE);
}

void performtame(celltype tamedef) {
    if (reckless()) return;
    celltype name = tamedef_name(tamedef);
    listtype gens = nil;
    celltype dec = directivedec(name, "R_TAMEUNKNOWN", "R_TAMENONGEN", &gens);
    if (dec == bottom) return;
    // An abbreviated name refuses tame, and performabbr reports tame generics. Whichever directive
    // comes second is the one reported.
    if (deckindof(dec) == con::vardec && vardec_abbr(dec) == TRUEBOOLE) {
        srerror(bottom, name, "R_TAMEABBREV");
        return;
    }
    for (celltype l = gens; l != nil; l = conslist_tail(l))
        if (deckindof(conslist_head(l)) == con::gendec) setgendectame(conslist_head(l), TRUEBOOLE);
}

// Any value other than TRUEBOOLE turns reckless off for the rest of the section.
void performreckless(celltype reckdef) { checker->reckless = reckdef_boole(reckdef) == TRUEBOOLE ? 1 : 0; }

}  // namespace tarno
