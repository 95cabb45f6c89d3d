// The paragraphs of the program language as the grammar's actions make
// them: declarative parts and the tokens their declarations give, slots and
// the web statements and specification statements that number them,
// subprogram and package bodies with the checks of their closing names,
// loops, and the logical operators that nest to the right.
#include "actions.h"
#include "eject.h"
#include "parseinternal.h"

namespace tarno {

namespace {

// True only while a lexer exists and the current paragraph has had a syntax error; callers then
// skip the definitions and slot tokens they would otherwise record.
bool flawed() { return lexer != nullptr && lexer->syntaxerrs; }

// The substitute numbers of slots written with a malformed number, counted
// down from the first (the lexer keeps its own counter).
nattype substituteslot = 8388152;

// A slot scope is the pair slotscope makes: the slot on the left, the tokens it brought into scope
// on the right.
celltype slotof(celltype slotscope) { return pair_left(slotscope); }
listtype slottoks(celltype slotscope) { return pair_right(slotscope); }

// A decimal numeral without fraction and exponent.
bool plaindecimal(celltype numeral) {
    return kindof(numeral) == con::dnumaexp && dnumaexp_frac(numeral) == bottom && dnumaexp_expo(numeral) == bottom;
}

// A numeral read where a slot number goes is always one the lexer makes: a
// decimal or based numeral, or a character literal, which is reported as a
// malformed number as a based numeral is.
void checkslotnumeral(celltype numeral) {
    unsigned k = kindof(numeral);
    if (k != con::dnumaexp && k != con::bnumaexp && k != con::charaexp) eject("parser:slot_num");
}

// A slot that has its token already: "S_SLOTUSED" with its number.
void checkunused(celltype slot) {
    if (slot_tok(slot) != bottom) reportnumber("S_SLOTUSED", natbox_val(slot_num(slot)));
}

}  // namespace

// ---------------------------------------------------------------- declarative parts

celltype partmore(celltype part, celltype item) {
    // A part keeps its declarations and tokens newest first, so each item costs one cons per
    // token; partdecls and parttoks reverse them once. Example: items (d1,[a,b]) then (d2,[c])
    // give decls [d2,d1] and toks [c,b,a], which parttoks returns as [a,b,c]. A bottom part counts
    // as empty.
    listtype decls = part == bottom ? nil : pair_left(part);
    listtype toks = part == bottom ? nil : pair_right(part);
    for (celltype l = pair_right(item); l != nil; l = conslist_tail(l)) toks = mkconslist(conslist_head(l), toks);
    return mkpair(mkconslist(pair_left(item), decls), toks);
}

listtype partdecls(celltype part) { return part == bottom ? nil : reverse(pair_left(part)); }
listtype parttoks(celltype part) { return part == bottom ? nil : reverse(pair_right(part)); }

// ---------------------------------------------------------------- slots

celltype slotscope(celltype slot) {
    // The tokens are kept in the pair so that refinedef or expanddef can take them out of scope
    // again at the paragraph's end.
    listtype toks = ck2toks(slot);
    scopetoks(toks, false);
    return mkpair(slot, toks);
}

// A bottom slot with no tokens, so the later unscopetoks has nothing to undo and the definition
// carries no slot.
celltype undeclaredslot() {
    report("S_SLOTUNDEC");
    return mkpair(bottom, nil);
}

// Statements arrive newest first. The slot's tokens leave scope even when the paragraph is flawed,
// so every slotscope is balanced.
celltype refinedef(celltype scope, listtype stmts) {
    celltype def = flawed() ? bottom : mkrfinedef(slotof(scope), reverse(stmts));
    unscopetoks(slottoks(scope));
    return def;
}

celltype expanddef(celltype scope, celltype part) {
    listtype toks = parttoks(part);
    // Both the part's tokens and the slot's tokens are taken out of scope whether or not a
    // definition is made.
    celltype def = flawed() ? bottom : mkxpandef(slotof(scope), partdecls(part), toks);
    unscopetoks(toks);
    unscopetoks(slottoks(scope));
    return def;
}

celltype webdecl(celltype numeral, celltype string) {
    checkslotnumeral(numeral);
    celltype slot;
    // A malformed numeral still declares a slot, under a number counted down from substituteslot,
    // so each malformed numeral gets a slot of its own: the first takes the initial value, the
    // next one less.
    if (plaindecimal(numeral)) {
        slot = findslot(mknatbox(dnumaexp_nat(numeral)));
    } else {
        report("S_BADSLOTFMT");
        slot = findslot(mknatbox(substituteslot--));
    }
    // Checked before the declaration is stored, so a repeated number is reported but the later
    // declaration replaces the earlier one.
    checkunused(slot);
    celltype adec = mkwebadec(slot, rawsym(string));
    setslotadec(slot, adec);
    return adec;
}

celltype webitem(celltype adec, nattype slottok) {
    // The item carries no tokens of its own; the slot's token is recorded only for a paragraph
    // without errors.
    if (!flawed()) setslottok(webadec_slot(adec), mknatbox(slottok));
    return mkpair(adec, nil);
}

// ---------------------------------------------------------------- specification statements

celltype slotnumber(celltype numeral) {
    checkslotnumeral(numeral);
    if (plaindecimal(numeral)) return mknatbox(dnumaexp_nat(numeral));
    // A malformed number is reported and slot 0 is used in its place.
    report("S_BADSLOT");
    return n_0;
}

celltype specstmthead(celltype numbox, listtype names) {
    celltype slot = bottom;
    // With no number the head has a bottom slot, which slottedstmt later reports. The unused check
    // must come before setslottok, or every slot would already look used.
    if (numbox != bottom) {
        slot = findslot(numbox);
        if (!flawed()) checkunused(slot);
        setslottok(slot, mknatbox(tok::SLOTSTMTS));
    }
    return mkpair(slot, names);
}

celltype specmake(celltype head, celltype pre) {
    // The postcondition stays bottom until specend fills it in.
    celltype astm = mkspecastm(pair_left(head), pair_right(head), pre, bottom);
    if (pair_left(head) != bottom) setslotastm(pair_left(head), astm);
    return astm;
}

celltype specend(celltype astm, celltype post) {
    setspecastmpost(astm, post);
    return astm;
}

celltype slottedstmt(celltype astm) {
    // Reported but still returned, so parsing goes on.
    if (astm != bottom && specastm_slot(astm) == bottom) report("S_SLOTMISSING");
    return astm;
}

celltype bodyspec(celltype body, celltype astm, const char *key) {
    // A slot written on a subprogram's own specification is reported under the caller's key and
    // dropped; subprogbody gives that specification a fresh slot of its own.
    if (astm != bottom && specastm_slot(astm) != bottom) {
        report(key);
        setspecastmslot(astm, bottom);
    }
    if (kindof(body) == con::prcbody) setprcbodyspec(body, astm);
    else setfunbodyspec(body, astm);
    return body;
}

listtype firststmt(celltype astm) {
    // Only a specification statement heading the list gets its ivars flag set.
    if (astm != bottom && kindof(astm) == con::specastm) setspecastmivars(astm, TRUEBOOLE);
    return mkconslist(astm, nil);
}

// ---------------------------------------------------------------- packages

celltype pkgspec(celltype name, celltype visible, celltype priv) {
    // Visible tokens come before private ones, in declaration order.
    listtype toks = cat(parttoks(visible), parttoks(priv));
    celltype adec = mkpkgadec(name, partdecls(visible), partdecls(priv), toks);
    unscopetoks(toks);
    return adec;
}

celltype bodypart(celltype part, listtype stmts) { return mktrip(partdecls(part), reverse(stmts), parttoks(part)); }

celltype pkgbody(celltype name, celltype part, celltype endname) {
    // A mismatched closing name is reported but the body is still built; its tokens ride along on
    // the right for bodydecl to take out of scope.
    if (!equalnames(name, endname)) report("S_UNMATCHEDEND");
    return mkpair(mkpkgbody(name, trip_first(part), trip_second(part)), trip_third(part));
}

celltype bodydecl(celltype pkgbody) {
    unscopetoks(pair_right(pkgbody));
    return mkbodyadec(pair_left(pkgbody), pair_right(pkgbody));
}

// ---------------------------------------------------------------- subprograms

namespace {

// The token the subprogram's name takes once its body is complete.
listtype nametoken(celltype body) {
    // Procedures and functions get different name tokens; the word is the body's literal name.
    nattype t = kindof(body) == con::prcbody ? tok::PROCNAME : tok::FUNCNAME;
    return lst(mktoken(litname_word(body_name(body)), t));
}

celltype bodyspecof(celltype body) {
    return kindof(body) == con::prcbody ? prcbody_spec(body) : funbody_spec(body);
}

}  // namespace

celltype subprogbody(celltype body, celltype part, listtype stmts, celltype endname) {
    // The statements are reversed once, and the same list serves both the body and the refinement
    // definition below.
    listtype astms = reverse(stmts);
    setbodyadecs(body, partdecls(part));
    setbodyastms(body, astms);
    if (!equalnames(endname, body_name(body))) report(kindof(body) == con::prcbody ? "S_PROCEND" : "S_FUNCEND");
    listtype toks = parttoks(part);
    celltype adec = mkbodyadec(body, toks);
    // The slot's refinement definition uses the body's own statements, and the specification
    // points back to that slot.
    if (celltype spec = bodyspecof(body); spec != bottom) {
        // The body refines its own specification statement at a slot of
        // its own.
        celltype slot = mkslot(bottom);
        setslotastm(slot, spec);
        setslotdefs(slot, lst(mkrfinedef(slot, astms)));
        setspecastmslot(spec, slot);
    }
    unscopetoks(toks);
    // The name token is returned rather than scoped here; properbody scopes it, and subunit later
    // unscopes it.
    return mkpair(adec, nametoken(body));
}

celltype subprogerror(const char *key, celltype body, celltype part) {
    report(key);
    listtype toks = parttoks(part);
    unscopetoks(toks);
    return mkpair(mkbodyadec(body, toks), nametoken(body));
}

celltype properbody(celltype pair) {
    scopetoks(pair_right(pair), true);
    return pair;
}

celltype subunit(celltype pname, celltype pair) {
    unscopetoks(pair_right(pair));
    return mksubadec(pname, bodyadec_body(pair_left(pair)), pair_right(pair));
}

celltype bodystub(celltype body) {
    setbodyastms(body, nil);
    return mkbodyadec(body, nil);
}

// ---------------------------------------------------------------- types

celltype redeclared(const char *key, celltype name) {
    // The name is returned unchanged so the declaration still goes through after the report.
    reportword(key, litname_word(name));
    return name;
}

celltype typenamed(celltype name, celltype adec) {
    switch (kindof(adec)) {
    case con::etypadec: setetypadecname(adec, name); break;
    case con::itypadec: setitypadecname(adec, name); break;
    case con::rtypadec: setrtypadecname(adec, name); break;
    case con::atypadec: setatypadecname(adec, name); break;
    case con::rctypadec: setrctypadecname(adec, name); break;
    case con::stypadec: setstypadecname(adec, name); break;
    // Any other kind of declaration goes to badcons.
    default: badcons(adec, "typenamed");
    }
    // Returns the TYPEMARK token for the new type's name, for declaredtype to bring into scope.
    return mkpair(adec, lst(mktoken(litname_word(name), tok::TYPEMARK)));
}

celltype declaredtype(celltype pair) {
    scopetoks(pair_right(pair), true);
    return pair;
}

// ---------------------------------------------------------------- loops

celltype loopparam(celltype name, ordtype rev, celltype tnam, celltype range) {
    // With no explicit range, the loop ranges over the whole named type.
    if (range == bottom) range = mkran(tnam, bottom, bottom);
    else setrantnam(range, tnam);
    return mkforastm(bottom, mkvaradec(lst(name), tnam), rev, range, bottom, nil);
}

celltype forloop(celltype astm, celltype until, listtype stmts) {
    setforastmuntil(astm, until);
    setforastmastms(astm, reverse(stmts));
    return astm;
}

celltype labelledloop(celltype label, celltype astm, celltype endname) {
    // The names are compared only when both the label and the closing name are present. Any
    // statement that is not a for loop is named as a while loop.
    if (label != bottom && endname != bottom && !equalnames(label, endname)) report("S_UNMATCHEDLOOP");
    if (kindof(astm) == con::forastm) setforastmname(astm, label);
    else setwhileastmname(astm, label);
    return astm;
}

// ---------------------------------------------------------------- logical operators

celltype progop(const char *text) {
    zchartype z[16];
    size_t i = 0;
    // At most 15 characters are copied and anything longer is cut off; each byte is widened
    // through unsigned char so bytes above 127 do not turn negative.
    for (; text[i] != 0 && i + 1 < sizeof z / sizeof z[0]; i++) z[i] = static_cast<unsigned char>(text[i]);
    z[i] = 0;
    return mklitname(yylookup(z), nil);
}

celltype tailmore(const char *text, celltype operand, celltype tail) {
    // The tail pairs a pending operator with its right side. Example: tail (and, c) with operand b
    // and text "and" gives (and, b and c); adding operand a then gives (and, a and (b and c)),
    // nesting to the right.
    return mkpair(progop(text), mkappaexp(pair_left(tail), operand, pair_right(tail)));
}

}  // namespace tarno
