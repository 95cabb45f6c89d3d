// The tactic paragraphs as the grammar's actions make them: the head and
// its jokers, the paragraph's end and the recovery from a malformed one,
// joker declarations of each kind, the antecedent and consequent patterns,
// let bindings, match arms and their pieces, and type patterns.
#include "actions.h"
#include "parseinternal.h"
#include "univ.h"

namespace tarno {

// ---------------------------------------------------------------- paragraphs

celltype tactichead(celltype word, listtype joks) {
    // The jokers are scoped, and recorded so that unscopesince can take them back if the paragraph
    // never reaches tacticdef; the pair's right holds the same list, which tacticdef later takes
    // back.
    scopejoks(joks);
    return mkpair(word, joks);
}

celltype tacticdef(celltype head, celltype tac) {
    // Takes back the jokers that tactichead scoped, then returns the lexer to the Z language for
    // whatever follows the paragraph.
    unscopejoks(pair_right(head));
    setlanguage(ZEDLEX);
    return quietdef(mktacdef(pair_left(head), pair_right(head), tac));
}

void tacticerror(int lookahead) {
    report("S_TACTIC");
    // The rest of the paragraph is tactic text, whatever part of it the
    // error was found in.
    if (lookahead != static_cast<int>(tok::END) && lookahead != static_cast<int>(tok::ENDINPUT)) {
        setlanguage(TACLEX);
        skipparagraph(tok::END);
    }
    setlanguage(ZEDLEX);
}

// ---------------------------------------------------------------- jokers

listtype jokers(nattype kind, listtype decs) {
    // Makes one joker of the given kind for each declaration, in the list's order; a kind not in
    // the switch goes to badcons with the first declaration.
    std::vector<celltype> joks;
    for (celltype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        switch (kind) {
        case con::termjok: joks.push_back(mktermjok(dec)); break;
        case con::predjok: joks.push_back(mkpredjok(dec)); break;
        case con::decjok: joks.push_back(mkdecjok(dec)); break;
        case con::defjok: joks.push_back(mkdefjok(dec)); break;
        case con::termsjok: joks.push_back(mktermsjok(dec)); break;
        case con::declsjok: joks.push_back(mkdeclsjok(dec)); break;
        case con::schjok: joks.push_back(mkschjok(dec)); break;
        case con::namejok: joks.push_back(mknamejok(dec)); break;
        case con::namesjok: joks.push_back(mknamesjok(dec)); break;
        case con::strjok: joks.push_back(mkstrjok(dec)); break;
        case con::numbjok: joks.push_back(mknumbjok(dec)); break;
        case con::typejok: joks.push_back(mktypejok(dec)); break;
        case con::decnjok: joks.push_back(mkdecnjok(dec)); break;
        case con::renmsjok: joks.push_back(mkrenmsjok(dec)); break;
        default: badcons(dec, "jokers");
        }
    }
    return cells2list(joks);
}

// The report key for a joker kind; renmsjok and any kind not listed share the last key.
const char *jokkindkey(nattype kind) {
    switch (kind) {
    case con::termjok: return "S_EXPRNAME";
    case con::predjok: return "S_PREDNAME";
    case con::decjok: return "S_DECLNAME";
    case con::defjok: return "S_GOALNAME";
    case con::termsjok: return "S_EXPRSNAME";
    case con::declsjok: return "S_DECLSNAME";
    case con::schjok: return "S_STXTNAME";
    case con::namejok: return "S_NAMENAME";
    case con::namesjok: return "S_NAMESNAME";
    case con::strjok: return "S_STRINGNAME";
    case con::numbjok: return "S_NUMNAME";
    case con::typejok: return "S_TYPENAME";
    case con::decnjok: return "S_DECNNAME";
    default: return "S_RENMSNAME";
    }
}

// Every joker is scoped even when there are several, so whoever later takes them back gets the
// whole list; for example two jokers give one report, and both stay in scope.
listtype onejoker(listtype joks, const char *key) {
    setlanguage(TACLEX);
    scopejoks(joks);
    if (length(joks) > 1) report(key);
    return joks;
}

celltype hyptac(nattype kind, listtype joks, celltype box, celltype tac) {
    // The jokers are taken back first, so every return path below leaves them unscoped.
    unscopejoks(joks);
    // With no number, the report is chosen by kind and the body tactic is returned without a
    // wrapper.
    if (box == bottom) {
        report(kind == con::antetac ? "S_PATANTENAT" : "S_PATCONSNAT");
        return tac;
    }
    // Only the first joker is used; an empty list yields a skip tactic.
    if (joks == nil) return mkskiptac();
    celltype jok = conslist_head(joks);
    nattype n = natbox_val(box);
    return kind == con::antetac ? mkantetac(jok, n, tac) : mkconstac(jok, n, tac);
}

// ---------------------------------------------------------------- let bindings

celltype letbind(listtype joks, celltype taf) {
    // An empty joker list yields bottom; with more than one joker the extra ones are reported and
    // only the first is bound.
    if (joks == nil) return bottom;
    if (conslist_tail(joks) != nil) report("S_EQEQ1JOK");
    return mktab(conslist_head(joks), taf);
}

namespace {

// The joker of each binding, in the bindings' order.
listtype tabjoks(listtype tabs) {
    std::vector<celltype> joks;
    for (celltype l = tabs; l != nil; l = conslist_tail(l)) joks.push_back(tab_jok(conslist_head(l)));
    return cells2list(joks);
}

}  // namespace

listtype letbindings(listtype binds) {
    // The same reversed list is returned, and lettac scopes out tabjoks of it, so the jokers taken
    // back are the ones scoped here.
    listtype tabs = reverse(binds);
    scopejoks(tabjoks(tabs));
    return tabs;
}

celltype lettac(listtype tabs, celltype tac) {
    unscopejoks(tabjoks(tabs));
    return mklettac(tabs, tac);
}

// ---------------------------------------------------------------- numbers

celltype selecttac(celltype box) {
    // A missing number is reported and replaced by a failing tactic.
    if (box != bottom) return mknattac(natbox_val(box));
    report("S_SELECTNAT");
    return mkfailtac();
}

int32_t machineint(celltype univ, bool negated) {
    // Negation comes before the range check, so -2147483648 is accepted although 2147483648 is
    // not; a non-integer, a missing value or an out-of-range value is reported and gives 0.
    if (univ != bottom && uuisint(univ)) {
        celltype u = negated ? uuneg(univ) : univ;
        if (uurel(u, uurat(INT32_MIN, 1)) >= 0 && uurel(u, uurat(INT32_MAX, 1)) <= 0) return univtoi(u);
    }
    report("S_NUMINT");
    return 0;
}

// ---------------------------------------------------------------- match arms

listtype armmore(listtype arms, celltype arm) { return arm == bottom ? arms : mkconslist(arm, arms); }

// The arm's jokers are taken back, and its pieces are reversed; any kind not listed builds a
// renaming pattern.
celltype arm(nattype kind, listtype joks, celltype tac, listtype pieces) {
    unscopejoks(joks);
    listtype p = reverse(pieces);
    switch (kind) {
    case con::termpat: return mktermpat(joks, tac, p);
    case con::predpat: return mkpredpat(joks, tac, p);
    case con::termspat: return mktermspat(joks, tac, p);
    case con::declspat: return mkdeclspat(joks, tac, p);
    case con::schpat: return mkschpat(joks, tac, p);
    case con::decpat: return mkdecpat(joks, tac, p);
    case con::namespat: return mknamespat(joks, tac, p);
    case con::typepat: return mktypepat(joks, tac, p);
    default: return mkrenmspat(joks, tac, p);
    }
}

// armmore prepends each arm, so reversing restores the order the arms were added in.
celltype matchtac(celltype name, listtype arms) { return mkmatchtac(mkjoktac(name), reverse(arms)); }

celltype piece(celltype value) {
    // Switches the lexer to the tactic language and passes the value through unchanged.
    setlanguage(TACLEX);
    return value;
}

celltype pieceerror(const char *key, celltype value) {
    report(key);
    return piece(value);
}

celltype onedecl(celltype decls) {
    // Anything other than a consdecls gives bottom with no report; two or more declarations are
    // reported and give bottom; exactly one gives that declaration.
    if (kindof(decls) != con::consdecls) return bottom;
    if (kindof(consdecls_rear(decls)) == con::consdecls) {
        report("S_MULTIDECLS");
        return bottom;
    }
    return consdecls_fore(decls);
}

// ---------------------------------------------------------------- type patterns

celltype typeop(celltype opname, char32_t expected, listtype types) {
    const zchartype *text = wsymtext(word_wsym(litname_word(opname)));
    // The operator's spelling must be exactly the one expected character; otherwise it is reported
    // and the first type stands alone. One type gives a pstype, two or more a prodtype of the
    // whole list, so types must not be empty.
    if (text[0] != expected || text[1] != 0) {
        report("S_TYPE");
        return conslist_head(types);
    }
    return conslist_tail(types) == nil ? mkpstype(conslist_head(types)) : mkprodtype(types);
}

celltype typefield(celltype namefrm, celltype type) {
    // The tyte is made empty and its type set afterwards.
    celltype tyte = mktyte(bottom);
    settytetype(tyte, type);
    return mkvardec(namefrm_name(namefrm), FALSEBOOLE, tyte);
}

}  // namespace tarno
