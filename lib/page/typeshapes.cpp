// Types, signatures and typing constraints as shapes, for type paragraphs,
// type error reports, selected types and the proof display.  Unresolved
// type variables are named alpha, beta, ... and signature variables sigma 1,
// sigma 2, ... in the order they are first printed, for the whole run: the
// two naming environments are lists of identities kept as heap roots, with
// a hash of the identities beside each (and its last cell and length), so
// that naming a variable never walks the list.
#include <unordered_map>
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zconsts.h"
#include "zlib.h"

namespace tarno {

namespace {

constexpr prectype TOPPREC = 10000;

// One naming environment: the nlist of identities (the root), and what
// finds a position and appends without a walk.  After a collection the
// last cell is found again by the root procedure; after a heap image is
// read the hash is built again from the list.
struct namingenv {
    // Head of the nlist of variable identities in first-printed order; it is the cell given to
    // rootop, so it stays live across collections.
    celltype list = 0;
    // Last cell of the list, kept so that extend appends without walking the list.
    celltype last = 0;
    nattype length = 0;
    // Maps each identity to its 1-based position, so 0 can mean "not named yet".
    std::unordered_map<nattype, nattype> positions;

    // Used for INIT, so naming starts again at alpha and sigma 1.
    void clear() {
        list = last = bottom;
        length = 0;
        positions.clear();
    }
    // Numbers the cells 1, 2, 3... in list order and leaves last on the final cell. For ids 7 then
    // 4 it gives 7→1, 4→2 and length 2.
    void rebuild() {
        positions.clear();
        length = 0;
        last = bottom;
        for (celltype c = list; c != bottom; c = nlist_tail(c)) {
            positions.emplace(nlist_nat(c), ++length);
            last = c;
        }
    }
    // Gives 0 when the identity has not been printed yet.
    nattype position(nattype id) const {
        auto it = positions.find(id);
        return it == positions.end() ? 0 : it->second;
    }
    // Appends the identity and returns length + 1 as its position. Callers look the identity up
    // first, so each identity is appended once.
    nattype extend(nattype id) {
        celltype cell = mknlist(id, bottom);
        // list is 0 before the first INIT and bottom after a clear. Either way, the new cell
        // becomes the whole list.
        if (list == bottom || list == 0) {
            list = cell;
        } else {
            // Only an nlist cell may have its tail set; any other kind of cell goes to badcons.
            if (kindof(last) != con::nlist) badcons(last, "setnlisttail");
            setnlisttail(last, cell);
        }
        last = cell;
        positions.emplace(id, ++length);
        return length;
    }
    // INIT clears without touching the heap. Every other operation registers list, GC also
    // registers last so that it follows its cell, and GRAB rebuilds the hash from the list just
    // read.
    void roots(rootops op) {
        if (op == INIT) {
            clear();
            return;
        }
        rootop(op, &list);
        if (op == GC) rootop(op, &last);
        if (op == GRAB) rebuild();
    }
};

namingenv greekenv, sigmaenv;

// The 22 letters act as the digits of a base-22 number in greekname, each written after troff's
// Greek escape.
const char GREEK[] = "abcdefghiknopqrstuwxyz";

// Puts the shapes between a start mark and an end mark as one block. v is a by-value copy, so the
// caller's vector is left as it was.
celltype item(std::vector<celltype> v) {
    v.insert(v.begin(), startmark());
    v.push_back(zchar2shape(ENDMARK));
    return blockof(v);
}

// A type bracketed as an operand of an outer operator, where anything
// follows it there (follows) as the reader binds a prefix operator: it
// reads ℙ A × A as ℙ (A × A).
listtype btype(Boolean left, prectype p, assoctype a, fixitytype f, celltype type, bool follows = false) {
    // The type is pruned first, so that the precedence, associativity, fixity and weakness used
    // are those of what a variable stands for.
    type = prune(type);
    return operandparens(weaktype(type), follows, left, p, a, f, typeprec(type), typeassoc(type), typefixity(type),
                         pptype(type));
}

// The signature is pruned as well, and its printed list is boxed as one block inside any brackets.
listtype bsig(Boolean left, prectype p, assoctype a, fixitytype f, celltype sig) {
    sig = prunesig(sig);
    return parens(left, p, a, f, sigprec(sig), sigassoc(sig), sigfixity(sig), mkblockshape(ppsig(sig)));
}

celltype abbrfix(celltype type) { return decfix(abbrtype_dec(type)); }

// An abbreviation in its generic's operator form.
celltype ppabbr(celltype type) {
    // Each template entry is a pair: a set left marks an operand slot and a set right marks a
    // word.
    celltype fix = abbrfix(type);
    prectype p = typeprec(type);
    assoctype a = typeassoc(type);
    fixitytype f = typefixity(type);
    listtype names = nameshapes(decname(abbrtype_dec(type)));
    listtype params = abbrtype_env(type);
    std::vector<celltype> entries;
    for (listtype l = fix_temp(fix); l != nil; l = conslist_tail(l)) entries.push_back(conslist_head(l));
    // lastword is one past the last entry with a word. For entries (slot, word), (slot, none) it
    // is 1, so the first operand is a left operand that is followed, and the second is a right
    // operand with nothing after it.
    size_t lastword = 0;
    for (size_t i = 0; i < entries.size(); i++)
        if (pair_right(entries[i]) != bottom) lastword = i + 1;
    std::vector<celltype> v;
    for (size_t i = 0; i < entries.size(); i++) {
        // Operands come from the abbreviation's parameters in order; once those run out, slots
        // print nothing.
        if (pair_left(entries[i]) != bottom && params != nil) {
            // The slot after the last word is the right operand.
            Boolean left = i >= lastword ? FALSE : TRUE;
            // Only an operand with no word of its own and no later entry has nothing following it.
            bool follows = pair_right(entries[i]) != bottom || i + 1 < entries.size();
            pushshapes(v, btype(left, p, a, f, pair_right(conslist_head(params)), follows));
            params = conslist_tail(params);
            if (pair_right(entries[i]) != bottom) v.push_back(zchar2shape(THIRDEM));
        }
        // Words take the name shapes in order. A thin space comes before any later entry, and a
        // break point follows every word.
        if (pair_right(entries[i]) != bottom) {
            if (names != nil) {
                v.push_back(conslist_head(names));
                names = conslist_tail(names);
            }
            if (i + 1 < entries.size()) v.push_back(zchar2shape(THIRDEM));
            v.push_back(SH_BREAK0);
        }
    }
    return item(v);
}

// A variable's first printing appends its identity, so it keeps the same name for the rest of the
// run.
celltype varname(celltype type) {
    nattype id = vartype_id(type);
    nattype n = greekenv.position(id);
    if (n == 0) n = extendgreekenv(type);
    return texttoshape(greekname(n).c_str());
}

}  // namespace

// Writes n − 1 in base 22, least significant digit first. For n = 1 there are no digits, so the
// result falls back to alpha. For n = 2, k = 1 gives \(*b. For n = 23, k = 22 gives digits 0 then
// 1, which is \(*a\(*b.
std::string greekname(nattype n) {
    std::string s;
    for (nattype k = n - 1; k != 0; k /= 22) (s += "\\(*") += GREEK[k % 22];
    return s.empty() ? "\\(*a" : s;
}

nattype greekposition(nattype id) { return greekenv.position(id); }
nattype sigmaposition(nattype id) { return sigmaenv.position(id); }
nattype extendgreekenv(celltype vartype) { return greekenv.extend(vartype_id(vartype)); }
nattype extendsigmaenv(celltype varsig) { return sigmaenv.extend(varsig_id(varsig)); }

// Both environments get the same root operation, so both lists survive collections and both hashes
// are rebuilt after a heap image is read.
void puttyperoots(rootops op) {
    greekenv.roots(op);
    sigmaenv.roots(op);
}

// Atomic types rank highest, the power set at 80 binds tighter than the product at 8, and an
// abbreviation takes the precedence of its generic.
prectype typeprec(celltype type) {
    switch (kindof(type)) {
    case con::giventype:
    case con::schematype:
    case con::gentype:
    case con::vartype:
    case con::joktype:
    case con::wildtype: return TOPPREC;
    case con::pstype: return 80;
    case con::prodtype: return 8;
    case con::abbrtype: return fix_prec(abbrfix(type));
    default: badcons(type, "typeprec");
    }
}

assoctype typeassoc(celltype type) {
    switch (kindof(type)) {
    case con::giventype:
    case con::schematype:
    case con::gentype:
    case con::vartype:
    case con::joktype:
    case con::wildtype:
    case con::prodtype: return NonAssoc;
    case con::pstype: return LeftAssoc;
    // An associativity flag of TRUEBOOLE means left; anything else means right.
    case con::abbrtype: return fix_assoc(abbrfix(type)) == TRUEBOOLE ? LeftAssoc : RightAssoc;
    default: badcons(type, "typeassoc");
    }
}

fixitytype typefixity(celltype type) {
    switch (kindof(type)) {
    case con::pstype: return PreFix;
    case con::prodtype: return InFix;
    case con::abbrtype: {
        listtype temp = fix_temp(abbrfix(type));
        if (temp == nil) return NoFix;
        // The template decides the fixity. If the first entry has an operand and the last entry
        // has no word, it is InFix; with only the first condition it is PostFix, with only the
        // second PreFix, and with neither NoFix.
        bool first = pair_left(conslist_head(temp)) != bottom;
        celltype lastentry = conslist_head(temp);
        for (listtype l = temp; l != nil; l = conslist_tail(l)) lastentry = conslist_head(l);
        bool last = pair_right(lastentry) == bottom;
        return first ? (last ? InFix : PostFix) : (last ? PreFix : NoFix);
    }
    case con::giventype:
    case con::schematype:
    case con::gentype:
    case con::vartype:
    case con::joktype:
    case con::wildtype:
    case con::parentype:
    case con::nametype: return NoFix;
    default: badcons(type, "typefixity");
    }
}

// Marks types that open with a prefix operator: power sets and prefix abbreviations. btype hands
// this mark to operandparens along with follows.
Boolean weaktype(celltype type) {
    unsigned k = kindof(type);
    return k == con::pstype || (k == con::abbrtype && typefixity(type) == PreFix) ? TRUE : FALSE;
}

// These values must agree with the precedences that ppsig passes for the operands of merge and
// override.
prectype sigprec(celltype sig) {
    switch (kindof(sig)) {
    case con::varsig:
    case con::gensig: return TOPPREC;
    case con::schemasig: return 9900;
    case con::mergesig: return 9950;
    case con::oversig: return 9930;
    default: badcons(sig, "sigprec");
    }
}

assoctype sigassoc(celltype sig) {
    switch (kindof(sig)) {
    case con::varsig:
    case con::gensig:
    case con::schemasig: return NonAssoc;
    case con::mergesig:
    case con::oversig: return LeftAssoc;
    default: badcons(sig, "sigassoc");
    }
}

fixitytype sigfixity(celltype sig) {
    switch (kindof(sig)) {
    case con::varsig:
    case con::gensig:
    case con::schemasig: return NoFix;
    case con::mergesig:
    case con::oversig: return InFix;
    default: badcons(sig, "sigfixity");
    }
}

celltype pptype(celltype type) {
    // A solved variable therefore prints as its solution, not as a Greek name.
    type = prune(type);
    std::vector<celltype> v;
    switch (kindof(type)) {
    case con::giventype: pushshapes(v, ppgendecors(giventype_dec(type))); return item(v);
    case con::pstype:
        // The power sign and a thin space, then the operand as the right operand of a prefix
        // operator at 80.
        v.push_back(texts2shape("%c%c", POWER, THIRDEM));
        pushshapes(v, btype(FALSE, 80, LeftAssoc, PreFix, pstype_type(type)));
        return item(v);
    case con::prodtype:
        // Components are joined by a cross and a break point. Every component but the last is
        // flagged as followed, so operandparens can bracket a weak one.
        for (listtype l = prodtype_types(type); l != nil; l = conslist_tail(l)) {
            if (l != prodtype_types(type)) {
                v.push_back(pphalfems(CROSS));
                v.push_back(SH_BREAK0);
            }
            pushshapes(v, btype(FALSE, 8, NonAssoc, InFix, conslist_head(l), conslist_tail(l) != nil));
        }
        return item(v);
    case con::schematype: {
        v.push_back(text2shape("["));
        listtype sig = ppsig(schematype_sig(type));
        // An empty signature leaves only the two brackets.
        if (sig != nil) v.push_back(mkblockshape(sig));
        v.push_back(text2shape("]"));
        return item(v);
    }
    case con::gentype: return ppdectype(gentype_dec(type));
    case con::vartype: v.push_back(varname(type)); return item(v);
    case con::abbrtype: return ppabbr(type);
    case con::joktype: v.push_back(ppname(joktype_name(type))); return item(v);
    case con::nametype: v.push_back(ppname(nametype_name(type))); return item(v);
    case con::wildtype: v.push_back(text2shape("_type")); return item(v);
    default: badcons(type, "pptype");
    }
}

listtype ppsig(celltype sig) {
    std::vector<celltype> v;
    switch (caseof<consof::sig>(sig, "ppsig")) {
    case consof::sig::varsig: {
        // A bound signature variable prints as what it is bound to. An unbound one becomes sigma
        // followed by its number in first-printed order, so the third new one prints as sigma 3.
        if (varsig_sig(sig) != bottom) return ppsig(varsig_sig(sig));
        nattype n = sigmaenv.position(varsig_id(sig));
        if (n == 0) n = extendsigmaenv(sig);
        return mkconslist(texttoshape(("\\(*s" + std::to_string(n)).c_str()), nil);
    }
    case consof::sig::schemasig:
        // Declarations are separated by a semicolon, a half em and a newline. Each one is its
        // name, a colon and its type in one block.
        for (listtype l = schemasig_decs(sig); l != nil; l = conslist_tail(l)) {
            if (l != schemasig_decs(sig)) {
                v.push_back(texts2shape(";%c", HALFEM));
                v.push_back(SH_NEWLINE);
            }
            celltype dec = conslist_head(l);
            v.push_back(blockof({pppodname(dec), pphalfems(':'), pptype(decstype(dec))}));
        }
        return listof(v);
    case consof::sig::mergesig:
    case consof::sig::oversig: {
        bool merge = kindof(sig) == con::mergesig;
        // Both operands are printed at the operator's own precedence, and only the first is
        // flagged as left, so left association decides the brackets.
        prectype p = merge ? 9950 : 9930;
        pushshapes(v, bsig(TRUE, p, LeftAssoc, InFix, merge ? mergesig_sig1(sig) : oversig_sig1(sig)));
        v.push_back(pphalfems(merge ? UNION : OPLUS));
        v.push_back(SH_BREAK0);
        pushshapes(v, bsig(FALSE, p, LeftAssoc, InFix, merge ? mergesig_sig2(sig) : oversig_sig2(sig)));
        return listof(v);
    }
    case consof::sig::gensig: return mkconslist(ppdectype(gensig_dec(sig)), nil);
    }
    // Reached only if no case above returned.
    badcons(sig, "ppsig");
}

celltype ppdectype(celltype dec) {
    tracez("G");
    std::vector<celltype> v;
    listtype names = nameshapes(decname(dec));
    // Only the first name shape is shown; a declaration with no names gives an empty item.
    if (names != nil) v.push_back(conslist_head(names));
    return item(v);
}

celltype ppconstraint(celltype constraint) {
    // The two tables are parallel: entry i of omitted is the short name for entry i of
    // omittedcons.
    static const char *const omitted[] = {
        "tusel", "sel",  "lambda", "gen",  "rel",  "app",   "decor",   "log",     "frc",      "bind",   "srenm", "pre",
        "post",  "pipe", "proj",   "zov",  "qnt",  "undecor", "jokterm", "jokterms", "jokdec", "jokpred", "jokdecls", "joksch"};
    static const unsigned omittedcons[] = {
        con::tuselconstraint,   con::selconstraint,       con::lambdaconstraint,  con::genconstraint,
        con::relconstraint,     con::appconstraint,       con::decorconstraint,   con::logconstraint,
        con::frcconstraint,     con::bindconstraint,      con::srenmconstraint,   con::preconstraint,
        con::postconstraint,    con::pipeconstraint,      con::projconstraint,    con::zovconstraint,
        con::qntconstraint,     con::undecorconstraint,   con::joktermconstraint, con::joktermsconstraint,
        con::jokdecconstraint,  con::jokpredconstraint,   con::jokdeclsconstraint, con::jokschconstraint};
    // Keeps both tables at 24 entries, which is the bound the default case searches up to.
    static_assert(sizeof omitted / sizeof *omitted == 24 && sizeof omittedcons / sizeof *omittedcons == 24);
    std::vector<celltype> v;
    unsigned k = kindof(constraint);
    switch (k) {
    case con::unifyconstraint:
        v = {pptype(unifyconstraint_type1(constraint)), pphalfems('='), pptype(unifyconstraint_type2(constraint))};
        break;
    case con::compatconstraint: {
        v.push_back(texttoshape("compatible"));
        std::vector<celltype> sigs;
        for (listtype l = compatconstraint_sigs(constraint); l != nil; l = conslist_tail(l))
            sigs.push_back(conslist_head(l));
        // The signatures are printed from last to first, each after a space and shown as a schema
        // type.
        for (size_t i = sigs.size(); i-- > 0;) {
            v.push_back(texttoshape(" "));
            v.push_back(pptype(mkschematype(sigs[i])));
        }
        break;
    }
    case con::thetaconstraint:
    case con::refconstraint:
    case con::hideconstraint: {
        // Theta, ref and hide constraints share one form: a label, then the environment shown as a
        // schema type.
        const char *t = k == con::thetaconstraint ? "theta " : k == con::refconstraint ? "ref " : "hide ";
        celltype env = k == con::thetaconstraint ? thetaconstraint_env(constraint)
                       : k == con::refconstraint ? refconstraint_env(constraint)
                                                 : hideconstraint_env(constraint);
        v = {texttoshape(t), pptype(mkschematype(env))};
        break;
    }
    case con::schtermconstraint: {
        // The term comes from the constraint's zed. The line equates the power set of its schema's
        // signature with the term's type.
        celltype term = zedcell(constraint_zed(constraint));
        v = {texttoshape("schterm "), pptype(mkpstype(mkschematype(sch_sig(schterm_sch(term))))), pphalfems('='),
             pptype(term_type(term))};
        break;
    }
    default: {
        size_t i = 0;
        while (i < 24 && omittedcons[i] != k) i++;
        if (i == 24) badcons(constraint, "ppconstraint");
        v.push_back(texttoshape((std::string(omitted[i]) + "... (details omitted)").c_str()));
    }
    }
    return withoutsels(blockof(v));
}

celltype ppconstraints(listtype constraints) {
    // Prints each constraint on its own line.
    return pplist(constraints, nil, mkconslist(SH_NEWLINE, nil), ppconstraint, nil);
}

}  // namespace tarno
