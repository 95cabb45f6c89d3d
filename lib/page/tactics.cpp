// Tactics and patterns: the shapes of the tactic language's cells (the
// tactics users write and the internal forms the interpreter builds while
// it runs: lists of attempts, deferred tactics, goal lists, the list
// combinators), of argument forms, let bindings and match patterns; the
// precedence table that brackets operand tactics; the quoted texts and the
// selection lists that scripts share; and the one-line plain text of a
// tactic that the tactic log writes.
#include <cstdio>
#include <vector>

#include "pagesession.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

// One row of the precedence table: the precedence, associativity and fixity that pushrand passes
// to parens for an outer tactic and its operand.
struct tacrow {
    prectype prec;
    assoctype assoc;
    fixitytype fixity;
};

// The row of a tactic; a deferred tactic takes its inner tactic's
// precedence and associativity but is never an operator itself.
tacrow tacinfo(celltype tac, const char *caller) {
    // Every tactic constructor has a case. A cell of any other kind falls out of the switch and is
    // reported to badcons under the caller's name.
    switch (caseof<consof::tac>(tac, caller)) {
    case consof::tac::seqtac: return {20, LeftAssoc, InFix};
    case consof::tac::alttac: return {10, RightAssoc, InFix};
    case consof::tac::curtailtac: return {30, RightAssoc, PreFix};
    case consof::tac::rectac:
    case consof::tac::pattac:
    case consof::tac::antetac:
    case consof::tac::constac:
    case consof::tac::lettac: return {10, RightAssoc, PreFix};
    case consof::tac::apptac: return {40, LeftAssoc, InFix};
    case consof::tac::scromptac:
    case consof::tac::scrrestac:
    case consof::tac::cattac:
    case consof::tac::appendtac:
    case consof::tac::strapptac: return {50, RightAssoc, InFix};
    case consof::tac::maptac:
    case consof::tac::pamtac:
    case consof::tac::pretac:
    case consof::tac::resumetac:
    case consof::tac::umaptac:
    case consof::tac::busttac: return {50, RightAssoc, PreFix};
    case consof::tac::matchtac:
    case consof::tac::skiptac:
    case consof::tac::failtac:
    case consof::tac::strtac:
    case consof::tac::nattac:
    case consof::tac::joktac:
    case consof::tac::reftac:
    case consof::tac::outtac:
    case consof::tac::partac:
    case consof::tac::goalstac:
    case consof::tac::succtac:
    case consof::tac::listtac:
    case consof::tac::cptac:
    case consof::tac::exttac: return {50, RightAssoc, NoFix};
    case consof::tac::defertac: {
        // The recursion runs through any number of nested deferrals down to the first tactic that
        // is not deferred. The fixity is forced to NoFix even when that inner tactic is an
        // operator.
        tacrow inner = tacinfo(defertac_tac(tac), caller);
        return {inner.prec, inner.assoc, NoFix};
    }
    }
    // Reached only for a cell the switch does not cover.
    badcons(tac, caller);
}

// The operand x of the tactic outer, bracketed by precedence as its left
// (leftrand) or right operand; the outer fixity is the row's.
void pushrand(std::vector<celltype> &v, bool leftrand, celltype outer, fixitytype outf, celltype x) {
    // Both rows are looked up with the caller name "pptactic", so an unknown operand is reported
    // under that name. The outer fixity is the one passed in as outf, not out.fixity. The operand
    // is always laid out by pptactic before parens decides on brackets.
    tacrow out = tacinfo(outer, "pptactic"), in = tacinfo(x, "pptactic");
    pushshapes(v, parens(leftrand ? TRUE : FALSE, out.prec, out.assoc, outf, in.prec, in.assoc, in.fixity, pptactic(x)));
}

// The identity of a cell as written after " @ ".
celltype ppidentity(celltype x) {
    char text[32];
    // The cell's own value is written in hex, so a cell whose value is 0x1a2b is written " @
    // 1a2b".
    snprintf(text, sizeof text, " @ %lx", static_cast<unsigned long>(x));
    return texttoshape(text);
}

// "(" the items ")".
celltype bracketed(const std::vector<celltype> &items) {
    return blockof({text2shape("("), blockof(items), text2shape(")")});
}

// The tactics of the list, in order, the separator's items between
// neighbours, bracketed.
celltype bracketedlist(listtype tacs, const std::vector<celltype> &sep) {
    std::vector<celltype> items;
    for (listtype l = tacs; l != nil; l = conslist_tail(l)) {
        // The separator goes before every tactic but the first, tested by comparing with the
        // list's head. An empty list gives just "(" and ")".
        if (l != tacs) items.insert(items.end(), sep.begin(), sep.end());
        items.push_back(pptactic(conslist_head(l)));
    }
    return bracketed(items);
}

// A half-em space and the spot, then the given break.
void pushspotbreak(std::vector<celltype> &v, celltype brk) {
    v.push_back(texts2shape("%c%c", HALFEM, SPOT));
    v.push_back(brk);
}

// A joker or a reference: its name, and the identity of what it is bound
// to once it is bound.
celltype ppbound(celltype name, celltype bound) {
    // An unbound joker or reference (bottom) shows only its name. A bound one adds the identity of
    // its binding.
    if (bound == bottom) return ppname(name);
    return blockof({ppname(name), ppidentity(bound)});
}

// patante and patcons: the keyword, the joker, "|", the number, the spot
// and the tactic in scope.
celltype ppnumbered(const char *keyword, celltype tac, celltype jok, nattype n, celltype body) {
    // keyword is a format text whose %c becomes a half-em space, so "patante%c" is written as the
    // word and a space. The joker is laid out as a one-item joker list.
    std::vector<celltype> v{texts2shape(keyword, HALFEM), ppjoks(mkconslist(jok, nil)), pphalfems('|'), SH_BREAK0,
                            ppnat(n)};
    pushspotbreak(v, SH_IBREAK16);
    // The body is laid out as the right operand of a prefix tactic, bracketed against tac's own
    // row (precedence 10, right associative).
    pushrand(v, false, tac, PreFix, body);
    return blockof(v);
}

// Lays out a goal list as, for each definition, its term environment, then its tactic environment,
// then the definition itself, each on its own lines.
celltype ppgoalstac(celltype tac) {
    std::vector<celltype> v;
    listtype defs = goalstac_defs(tac), zenvs = goalstac_zenvs(tac), senvs = goalstac_senvs(tac);
    // defs, zenvs and senvs are walked in step, but only defs is tested for its end. The other two
    // lists must be at least as long.
    for (; defs != nil; defs = conslist_tail(defs), zenvs = conslist_tail(zenvs), senvs = conslist_tail(senvs)) {
        std::vector<celltype> pairs;
        for (listtype l = conslist_head(zenvs); l != nil; l = conslist_tail(l)) pairs.push_back(conslist_head(l));
        // Each environment list is copied into a vector and written from its last pair to its
        // first.
        for (size_t i = pairs.size(); i-- > 0;) {
            celltype dec = pair_left(pairs[i]), zed = pair_right(pairs[i]);
            // A defzed gives its own constructor's name. Any other selection gives the name of the
            // constructor of its zedcell.
            unsigned kind = kindof(zed) == con::defzed ? kindof(zed) : kindof(zedcell(zed));
            v.insert(v.end(), {ppdecname(dec), ppidentity(dec), texts2shape("%c==%c", HALFEM, HALFEM),
                               ppnat(zedsite(zed)), texttoshape(" "), texttoshape(hp_constext(kind)), SH_NEWLINE});
        }
        pairs.clear();
        for (listtype l = conslist_head(senvs); l != nil; l = conslist_tail(l)) pairs.push_back(conslist_head(l));
        for (size_t i = pairs.size(); i-- > 0;) {
            celltype dec = pair_left(pairs[i]);
            v.insert(v.end(), {ppdecname(dec), ppidentity(dec), texts2shape("%c==%c", HALFEM, HALFEM),
                               pptaf(pair_right(pairs[i])), SH_NEWLINE});
        }
        celltype def = conslist_head(defs);
        // curdefn is set to each definition before ppdef lays it out. It is not restored, so after
        // the call it holds the last definition in the list.
        curdefn = def;
        v.push_back(ppdef(def));
        v.push_back(SH_NEWLINE);
    }
    return blockof(v);
}

// The word of a combinator without operands.
const char *combinator(celltype tac) {
    // The combinators laid out as a bare word; nullptr for every other tactic. pptactic asks this
    // first, so these constructors never reach its switch. Note that maptac is written "mapcomb"
    // and umaptac "map".
    switch (kindof(tac)) {
    case con::skiptac: return "skip";
    case con::failtac: return "fail";
    case con::outtac: return "out";
    case con::maptac: return "mapcomb";
    case con::cattac: return "concat";
    case con::appendtac: return "append";
    case con::cptac: return "cartprod";
    case con::exttac: return "extend";
    case con::pretac: return "prefix";
    case con::umaptac: return "map";
    case con::busttac: return "bust";
    default: return nullptr;
    }
}

// kind is the constructor of the whole pattern and x one of its alternatives. Term and declaration
// lists are separated by ", " and "; " with a zero break. A schema text is laid out with no
// argument and no capture test.
celltype pattern(celltype x, unsigned kind) {
    switch (kind) {
    case con::termpat: return ppterm(x);
    case con::predpat: return pppred(x, FALSE);
    case con::termspat:
        return mkblockshape(ppterms(x, mkconslist(texts2shape(",%c", HALFEM), mkconslist(SH_BREAK0, nil))));
    case con::declspat: return ppdecls(x, mkconslist(texts2shape(";%c", HALFEM), mkconslist(SH_BREAK0, nil)));
    case con::schpat: return ppsch(x, bottom, nullptr);
    case con::decpat: return ppdec(x);
    case con::namespat: return mkblockshape(ppnames(x));
    case con::typepat: return pptype(x);
    case con::renmspat: return mkblockshape(pprenms(x));
    default: badcons(x, "pppat");
    }
}

// The text of a parse form.
wsymtype parseform(celltype taf) {
    // The word symbol holding the source text of each of the seven parse forms.
    switch (kindof(taf)) {
    case con::parseexprtaf: return parseexprtaf_wsym(taf);
    case con::parseexprstaf: return parseexprstaf_wsym(taf);
    case con::parsepredtaf: return parsepredtaf_wsym(taf);
    case con::parsedecltaf: return parsedecltaf_wsym(taf);
    case con::parsedeclstaf: return parsedeclstaf_wsym(taf);
    case con::parsenametaf: return parsenametaf_wsym(taf);
    case con::parsestxttaf: return parsestxttaf_wsym(taf);
    default: badcons(taf, "pptaf");
    }
}

// The list of alternatives of a pattern.
listtype alternatives(celltype pat) {
    // Each pattern constructor keeps its alternatives in its own field. pppat walks them and
    // pattern lays out each one by the same constructor.
    switch (caseof<consof::pat>(pat, "pppat")) {
    case consof::pat::termpat: return termpat_terms(pat);
    case consof::pat::predpat: return predpat_preds(pat);
    case consof::pat::termspat: return termspat_termss(pat);
    case consof::pat::declspat: return declspat_declss(pat);
    case consof::pat::schpat: return schpat_schs(pat);
    case consof::pat::decpat: return decpat_decs(pat);
    case consof::pat::namespat: return namespat_namess(pat);
    case consof::pat::typepat: return typepat_types(pat);
    case consof::pat::renmspat: return renmspat_renmss(pat);
    }
    badcons(pat, "pppat");
}

}  // namespace

// The three public lookups each pass their own name as the caller reported on an unknown cell.
prectype tacprec(celltype tac) { return tacinfo(tac, "tacprec").prec; }
assoctype tacassoc(celltype tac) { return tacinfo(tac, "tacassoc").assoc; }
fixitytype tacfixity(celltype tac) { return tacinfo(tac, "tacfixity").fixity; }

celltype pptactic(celltype tac) {
    // Operandless combinators are handled first, so none of them is ever bracketed or given
    // operands here.
    if (const char *word = combinator(tac)) return texttoshape(word);
    std::vector<celltype> v;
    switch (kindof(tac)) {
    case con::seqtac:
    case con::alttac:
        // Sequence and alternation share one layout: left operand, the operator ";" or OR inside
        // half-em spaces, a zero break, then the right operand. Each operand is bracketed by
        // precedence against its side.
        pushrand(v, true, tac, InFix, kindof(tac) == con::seqtac ? seqtac_tac1(tac) : alttac_tac1(tac));
        v.push_back(pphalfems(kindof(tac) == con::seqtac ? ';' : OR));
        v.push_back(SH_BREAK0);
        pushrand(v, false, tac, InFix, kindof(tac) == con::seqtac ? seqtac_tac2(tac) : alttac_tac2(tac));
        return blockof(v);
    case con::curtailtac:
        v.push_back(text2shape("!"));
        pushrand(v, false, tac, PreFix, curtailtac_tac(tac));
        return blockof(v);
    case con::rectac: {
        celltype dec = rectac_dec(tac);
        // The recursion's name is followed by an empty selection list at the site of the declared
        // name.
        v.insert(v.end(), {texts2shape("rec%c", HALFEM), ppdecname(dec), ppselectlist(nil, name_site(decname(dec)))});
        pushspotbreak(v, SH_BREAK1);
        pushrand(v, false, tac, PreFix, rectac_tac(tac));
        return blockof(v);
    }
    case con::pattac: {
        v.insert(v.end(), {texts2shape("patgoal%c", HALFEM), ppjoks(pattac_joks(tac)), pphalfems('|'), SH_BREAK0});
        // The pattern's generics, hypothesis and predicates are wrapped in a new theorem
        // definition, with nil in its second place, so that it is laid out the way ppthmdef lays
        // out a theorem.
        celltype thm = mkthmdef(pattac_gens(tac), nil, pattac_hyp(tac), pattac_preds(tac));
        pushshapes(v, ppthmdef(thm));
        pushspotbreak(v, SH_IBREAK16);
        pushrand(v, false, tac, PreFix, pattac_tac(tac));
        return blockof(v);
    }
    case con::matchtac:
        // The matched tactic, a forced newline, then every pattern, closed by ":: .".
        return blockof({texts2shape("match%c", HALFEM), pptactic(matchtac_tac(tac)), SH_NEWLINE,
                        pppats(matchtac_pats(tac)), text2shape(":: .")});
    case con::antetac: return ppnumbered("patante%c", tac, antetac_jok(tac), antetac_nat(tac), antetac_tac(tac));
    case con::constac: return ppnumbered("patcons%c", tac, constac_jok(tac), constac_nat(tac), constac_tac(tac));
    // The second operand may be bottom; then only the first is written, with no break after it.
    case con::apptac:
        pushrand(v, true, tac, InFix, apptac_tac1(tac));
        if (apptac_tac2(tac) != bottom) {
            v.push_back(SH_BREAK1);
            pushrand(v, false, tac, InFix, apptac_tac2(tac));
        }
        return blockof(v);
    case con::strtac: {
        // The raw characters of the word symbol, with their length, go through sputstr. The string
        // it returns is freed once it has been turned into a shape.
        char *text = sputstr(zchars2rawstr(wsymtext(strtac_wsym(tac))), zstrlen(wsymtext(strtac_wsym(tac))));
        celltype shape = texttoshape(text);
        myfree(text);
        return shape;
    }
    case con::nattac: return ppnat(nattac_nat(tac));
    case con::joktac: return ppbound(joktac_name(tac), joktac_dec(tac));
    case con::reftac: return ppbound(reftac_name(tac), reftac_tac(tac));
    // A deferred tactic is written as its inner tactic, with nothing to mark the deferral.
    case con::defertac: return pptactic(defertac_tac(tac));
    // Parallel composition and both script combinators are bracketed lists, "||" or "!!" before a
    // one-space break between neighbours.
    case con::partac: return bracketedlist(partac_tacs(tac), {texts2shape("%c||", HALFEM), SH_BREAK1});
    case con::scromptac: return bracketedlist(scromptac_tacs(tac), {texts2shape("%c!!", HALFEM), SH_BREAK1});
    case con::scrrestac: return bracketedlist(scrrestac_tacs(tac), {texts2shape("%c!!", HALFEM), SH_BREAK1});
    case con::goalstac: return ppgoalstac(tac);
    case con::listtac:
        // A list of attempts is written as "(fore : rear)", the rear being a further list or its
        // end.
        return bracketed({pptactic(listtac_fore(tac)), pphalfems(':'), SH_BREAK0, pptactic(listtac_rear(tac))});
    // "pam", a break, then the tactics in square brackets separated by ", " with no breaks, all of
    // it in parentheses.
    case con::pamtac: {
        v.insert(v.end(), {texttoshape("pam"), SH_BREAK1, text2shape("[")});
        listtype tacs = pamtac_tacs(tac);
        for (listtype l = tacs; l != nil; l = conslist_tail(l)) {
            if (l != tacs) v.push_back(texts2shape(",%c", HALFEM));
            v.push_back(pptactic(conslist_head(l)));
        }
        v.push_back(text2shape("]"));
        return bracketed(v);
    }
    case con::resumetac: return blockof({texts2shape("resume%c", HALFEM), pptactic(resumetac_tac(tac))});
    case con::strapptac:
        // The terms are joined by "++" between third-em spaces, each joint followed by a zero
        // break, and the whole is bracketed.
        return bracketed(
            {mkblockshape(pptermlist(strapptac_terms(tac),
                                     mkconslist(texts2shape("%c++%c", THIRDEM, THIRDEM), mkconslist(SH_BREAK0, nil))))});
    case con::lettac:
        // The body follows the bindings and the spot without pushrand, so it is never bracketed.
        v.insert(v.end(), {texts2shape("let%c", HALFEM), pptabs(lettac_tabs(tac))});
        pushspotbreak(v, SH_IBREAK16);
        v.push_back(pptactic(lettac_tac(tac)));
        return blockof(v);
    default: badcons(tac, "pptactic");
    }
}

celltype pptaf(celltype taf) {
    switch (caseof<consof::taf>(taf, "pptaf")) {
    case consof::taf::consequenttaf:
        return blockof({texts2shape("consequent%c", HALFEM), ppint(consequenttaf_num(taf))});
    case consof::taf::antecedenttaf:
        return blockof({texts2shape("antecedent%c", HALFEM), ppint(antecedenttaf_num(taf))});
    case consof::taf::parseexprtaf:
    case consof::taf::parseexprstaf:
    case consof::taf::parsepredtaf:
    case consof::taf::parsedecltaf:
    case consof::taf::parsedeclstaf:
    case consof::taf::parsenametaf:
    case consof::taf::parsestxttaf: {
        static const char *const words[] = {"parseexpr",  "parseexprs", "parsepred", "parsedecl",
                                            "parsedecls", "parsename",  "parsestxt"};
        // The word is picked by the constructor's offset from parseexprtaf. This holds only while
        // the seven parse constructors are numbered consecutively in the order of this table.
        const char *word = words[kindof(taf) - con::parseexprtaf];
        // pptacsym puts a space before the quoted text, so a parsepred form over p is written as
        // parsepred "p".
        return mkblockshape(mkconslist(text2shape(word), pptacsym(zchars2str(wsymtext(parseform(taf))), nil)));
    }
    case consof::taf::declsbeforetaf:
        return blockof({texts2shape("declsbefore%c", HALFEM), pptactic(declsbeforetaf_tac1(taf)), text2shape(" "),
                        pptactic(declsbeforetaf_tac2(taf))});
    case consof::taf::declsaftertaf:
        return blockof({texts2shape("declsafter%c", HALFEM), pptactic(declsaftertaf_tac1(taf)), text2shape(" "),
                        pptactic(declsaftertaf_tac2(taf))});
    case consof::taf::stringtaf: return mkblockshape(pptacsym(symtext(stringtaf_sym(taf)), nil));
    case consof::taf::typeoftaf: return blockof({texts2shape("typeof%c", HALFEM), pptactic(typeoftaf_tac(taf))});
    case consof::taf::decloftaf: return blockof({texts2shape("declof%c", HALFEM), pptactic(decloftaf_tac(taf))});
    case consof::taf::decnoftaf: return blockof({texts2shape("decnof%c", HALFEM), pptactic(decnoftaf_tac(taf))});
    // An identity form is its selection laid out by ppzed, in a block of its own.
    case consof::taf::idtaf: return blockof({ppzed(idtaf_zed(taf))});
    }
    badcons(taf, "pptaf");
}

celltype pptab(celltype tab) {
    // A let binding: the joker as a one-item list, " == ", then the argument form.
    return blockof({ppjoks(mkconslist(tab_jok(tab), nil)), texts2shape("%c==%c", HALFEM, HALFEM), pptaf(tab_taf(tab))});
}

celltype pptabs(listtype tabs) {
    // Bindings are separated by ", " and a one-space break.
    return pplist(tabs, nil, mkconslist(texts2shape(",%c", HALFEM), mkconslist(SH_BREAK1, nil)), pptab, nil);
}

// ":: ", the jokers, then each alternative on its own line as "| pattern ⦁". The tactic follows
// after a break, and a newline ends the pattern.
celltype pppat(celltype pat) {
    unsigned kind = kindof(pat);
    std::vector<celltype> items;
    listtype alts = alternatives(pat);
    for (listtype l = alts; l != nil; l = conslist_tail(l)) {
        if (l != alts) items.push_back(SH_NEWLINE);
        items.push_back(blockof({pphalfems('|'), pattern(conslist_head(l), kind), texts2shape("%c%c", HALFEM, SPOT)}));
    }
    return blockof({text2shape(":: "), ppjoks(pat_joks(pat)), SH_IBREAK16, blockof(items), SH_IBREAK16,
                    pptactic(pat_tac(pat)), SH_NEWLINE});
}

// Patterns are listed with no separator, each already ending in its own newline.
celltype pppats(listtype pats) { return pplist(pats, nil, nil, pppat, nil); }

// Every quoted text is escaped here, so that a script reads back as written.
listtype pptacsym(const char *text, listtype res) {
    celltype quote = zchar2shape('"');
    char *escaped = escapestrs(text);
    celltype shape = texttoshape(escaped);
    myfree(escaped);
    return mkconslist(texttoshape(" "), mkconslist(quote, mkconslist(shape, mkconslist(quote, res))));
}

// A bottom list counts as empty. Since each selection is put in front of the result, the last
// selection comes first.
listtype ppzeds(listtype zeds) {
    if (zeds == bottom) return nil;
    listtype res = nil;
    for (listtype l = zeds; l != nil; l = conslist_tail(l)) {
        celltype zed = conslist_head(l);
        if (kindof(zed) == con::symzed) {
            res = pptacsym(symtext(symzed_sym(zed)), res);
        } else {
            char text[24];
            // A selection that is not a symbol is written as its site minus one after a space, so
            // site 5 is written " 4".
            snprintf(text, sizeof text, " %u", static_cast<unsigned>(zedsite(zed) - 1));
            res = mkconslist(texttoshape(text), res);
        }
    }
    return res;
}

// Lays out one tactic in the plain style on the connection and ends the line. pptroff, inscript
// and outputstyle are set for the layout and put back afterwards.
void puttactic(troffconnection *troff, celltype tac) {
    troffconnection *savedtroff = pptroff;
    Boolean savedinscript = inscript;
    ordtype savedstyle = outputstyle;
    pptroff = troff;
    inscript = TRUE;
    outputstyle = con::asciistyle;
    pretty(troff, pptactic(tac));
    cr(troff->outlp);
    pptroff = savedtroff;
    inscript = savedinscript;
    outputstyle = savedstyle;
}

}  // namespace tarno
