// Formulas converted into expressions: every formula kind's term, the
// descriptive texts reports give of formulas, and the operator applications
// (power sets, products, generic instances, applications with sequence
// operands as numbered sets).  Chains of applications, of function
// applications and of connectives are converted with explicit stacks, so
// that their length costs no C++ frames.
#include "parseinternal.h"
#include "univ.h"

namespace tarno {

// Gives the phrase that reports use for a formula by switching on its constructor. For
// quantifications, connectives, applications and references, a field of the formula refines the
// phrase. Formula lists and names leave the switch and end in badcons.
const char *frm2text(celltype frm) {
    switch (caseof<consof::frm>(frm, "frm2text")) {
    case consof::frm::choicefrm: return "definite description expression";
    case consof::frm::lambdafrm: return "lambda expression";
    case consof::frm::qntfrm:
        // Any quantifier other than EXISTSQNT and EXISTS1QNT reads as universal.
        switch (qntfrm_qnt(frm)) {
        case EXISTSQNT: return "existential quantification";
        case EXISTS1QNT: return "unique existential quantification";
        default: return "universal quantification";
        }
    case consof::frm::letfrm: return "let expression";
    case consof::frm::logfrm: {
        celltype log = logfrm_log(frm);
        switch (kindof(log)) {
        case con::andlog:
            // The and-marker separates the three conjunctions: NLAND, SEMIAND, or any other marker
            // for the plain one.
            return andlog_and(log) == NLAND ? "newline conjunction"
                   : andlog_and(log) == SEMIAND ? "semicolon conjunction"
                                                : "conjunction";
        case con::orlog: return "disjunction";
        case con::xorlog: return "exclusive or";
        case con::implog: return "implication";
        default: return "equivalence";
        }
    }
    case consof::frm::conjfrm:
        return andlog_and(conjfrm_log(frm)) == NLAND ? "newline conjunction" : "semicolon conjunction";
    case consof::frm::negfrm: return "negation";
    case consof::frm::zovfrm: return "overriding schema";
    case consof::frm::frcfrm: return "composition schema";
    case consof::frm::pipefrm: return "piping schema";
    case consof::frm::hidefrm: return "hiding schema";
    case consof::frm::projfrm: return "projection schema";
    case consof::frm::zprefrm: return "precondition schema";
    case consof::frm::zpostfrm: return "postcondition schema";
    case consof::frm::relfrm: return "relational predicate";
    case consof::frm::appfrm: {
        // The operator's word decides the phrase. The power-set and product words have their own
        // phrases, and every other operator application reads as function application.
        celltype word = nameword(refterm_name(appfrm_term(frm)));
        return word == psword ? "powerset expression"
               : word == prodword ? "cartesian product expression"
                                  : "function application expression";
    }
    case consof::frm::fappfrm: return "function application expression";
    case consof::frm::decorfrm: return "decoration schema";
    case consof::frm::undecorfrm: return "undecoration schema";
    case consof::frm::selfrm: return "binding selection expression";
    case consof::frm::tuselfrm: return "tuple selection expression";
    case consof::frm::thetafrm: return "theta expression";
    case consof::frm::compfrm: return "set comprehension expression";
    case consof::frm::tuplefrm: return "tuple expression";
    case consof::frm::setfrm: return "set extension expression";
    case consof::frm::bindfrm: return "binding extension expression";
    case consof::frm::schfrm: return "construction schema";
    case consof::frm::iffrm: return "conditional expression";
    case consof::frm::univfrm: return "number literal expression";
    case consof::frm::strfrm: return "string literal expression";
    case consof::frm::srenmfrm: return "schema renaming";
    case consof::frm::parenfrm: return "parenthesized formula";
    case consof::frm::reffrm: {
        celltype actuals = reffrm_frm(frm);
        // Actuals that are absent (bottom) and an empty formula list both count as a plain name;
        // ref2term makes the same test.
        bool none = actuals == bottom || kindof(actuals) == con::nilfrm;
        return none ? "name expression" : "generic instantiation expression";
    }
    case consof::frm::falsefrm: return "false predicate";
    case consof::frm::truefrm: return "true predicate";
    // An nlfrm is a comment predicate only when a comment is attached to it.
    case consof::frm::nlfrm: return nlfrm_com(frm) != bottom ? "comment predicate" : "newline conjunction";
    case consof::frm::termjokfrm: return "joker for an expression";
    case consof::frm::predjokfrm: return "joker for a predicate";
    case consof::frm::termsjokfrm: return "joker for an expression list";
    case consof::frm::decjokfrm: return "joker for a declaration and its name";
    case consof::frm::strjokfrm: return "joker for a string literal";
    case consof::frm::numbjokfrm: return "joker for a number literal";
    case consof::frm::asfrm: case consof::frm::assfrm: return "as pattern";
    case consof::frm::cmstmfrm: return "specification statement predicate";
    case consof::frm::wildpredfrm: return "wildcard predicate";
    case consof::frm::wildtermfrm: return "wildcard expression";
    case consof::frm::wildtermsfrm: return "wildcard expression-list";
    case consof::frm::wildstrfrm: return "wildcard string literal";
    case consof::frm::wildnumbfrm: return "wildcard number literal";
    case consof::frm::nilfrm: case consof::frm::consfrm: case consof::frm::namefrm:
        break;   // formula lists and names have no text
    }
    // Reached only from the list and name constructors, which break out of the switch instead of
    // returning.
    badcons(frm, "frm2text");
}

namespace {

// Reports S_EXPRBUT with the formula's phrase and yields bottom, the failure value that every
// converter here hands upward unchanged.
celltype notanexpression(celltype frm) {
    yyerror("S_EXPRBUT", frm2text(frm));
    return bottom;
}

// The characteristic term of a schema text: the reference to its one
// declared name or the tuple of them, an included schema standing as its
// theta term (θ S′ for S′ included: a binding of S's own names), and the
// empty binding for a text that declares nothing.
celltype charterm(celltype sch) {
    // A schema that is not a schema text becomes θ of that schema, with no decorations.
    if (kindof(sch) != con::textsch) return mkthetaterm(mkschterm(sch), nil);
    std::vector<celltype> parts;
    celltype d = textsch_decls(sch);
    // Walks the declarations in order. The loop stops at the first cell that is not consdecls, and
    // the empty-text test below inspects that cell.
    for (; kindof(d) == con::consdecls; d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        // A joker "as" a declaration stands for that declaration.
        if (kindof(doorval(dec)) == con::asdec) dec = asdec_dec(dec);
        if (kindof(doorval(dec)) == con::incldec) {
            celltype included = tyte_term(incldec_tyte(dec));
            listtype decors = nil;   // in written order, taken off from the last
            // For an inclusion written S′″, the strokes come off as ″ and then ′, which leaves the
            // list (′, ″) and the base S for the theta term.
            for (; kindof(included) == con::decorterm; included = decorterm_term(included))
                decors = mkconslist(decorterm_decor(included), decors);
            parts.push_back(mkthetaterm(included, decors));
        } else {
            // A plain declaration contributes a reference to its name, with that name's
            // decorations and no generic actuals.
            celltype name = decname(dec);
            parts.push_back(mkrefterm(mkrefname(nameword(name), namedecors(name)), mknilterms()));
        }
    }
    // The empty binding is chosen only when nothing was declared and the list ends in nildecls.
    if (parts.empty() && kindof(d) == con::nildecls) return mkbindterm(mknildecls());
    // A single part stands alone rather than as a one-tuple. Two or more parts become a tuple in
    // declaration order.
    if (parts.size() == 1) return parts[0];
    celltype terms = mknilterms();
    for (size_t i = parts.size(); i-- > 0;) terms = mkconsterms(parts[i], terms);
    return mktupleterm(terms);
}

// A binder's term, or its schema text's characteristic term when the term
// part was not written.
template <class Make, class Setdot>
celltype binder(celltype sch, celltype term, Make make, Setdot setdot) {
    // A written term is used as it is and keeps whatever dot flag make gives it.
    if (term != bottom) return make(sch, term);
    celltype t = make(sch, charterm(sch));
    // Only a characteristic term that this code made up has its dot flag set to FALSEBOOLE.
    setdot(t, FALSEBOOLE);
    return t;
}

// Conses from the back so that the list keeps the vector's order. The list ends in end, which may
// be a list joker rather than nil.
celltype termsof(const std::vector<celltype> &ts, celltype end) {
    celltype terms = end;
    for (size_t i = ts.size(); i-- > 0;) terms = mkconsterms(ts[i], terms);
    return terms;
}

bool anybottom(const std::vector<celltype> &ts) {
    for (celltype t : ts)
        if (t == bottom) return true;
    return false;
}

// The sequence display of a sequence operand: {(1, e1), (2, e2), ...}.
celltype seqdisplay(celltype frms) {
    // Any element that fails to convert makes the whole display bottom. For example, operands a, b
    // give {(1, a), (2, b)}, and no operands give an empty set extension.
    celltype elems = frm2terms(frms);
    if (elems == bottom) return bottom;
    std::vector<celltype> pairs;
    int n = 1;
    // Numbering starts at 1 and goes up by one for each consterms cell.
    for (celltype l = elems; kindof(l) == con::consterms; l = consterms_rear(l), n++) {
        celltype number = mknumbterm(mkunivnumb(uurat(n, 1)));
        pairs.push_back(mktupleterm(termsof({number, consterms_fore(l)}, mknilterms())));
    }
    return mksetterm(termsof(pairs, mknilterms()));
}

// An operator application on the conversion stack: what it is, the operand
// formulas still to convert (in order, each with its slot) and the terms
// made of those already converted.
enum appkind { POWERAPP, PRODAPP, GENAPP, FUNAPP };
// A frame is finished when done is as long as operands. Each operand is converted in turn, and its
// term is pushed onto done at the same index.
struct appframe {
    celltype frm;
    // The operator's template from opfix, which is never bottom once a frame has been begun.
    celltype fix;
    appkind kind;
    std::vector<celltype> operands;
    // One slot per operand, filled only for generic and function applications. It is empty for
    // power sets and products, so no operand of theirs is a sequence operand.
    std::vector<nattype> slots;
    std::vector<celltype> done;
    celltype listjoker = bottom;   // a product's last factor, an expression-list joker
};

// An application's operator is the name inside its reference term.
celltype opname(celltype frm) { return refterm_name(appfrm_term(frm)); }

// True for an application of the product word, whether decorated or not.
bool isprodapp(celltype frm) {
    return isapp(frm) && nameword(opname(frm)) == prodword;
}

// Begins the conversion of an application: true with the frame to fill, or
// false with the result already made (after a report).
bool beginapp(celltype frm, appframe &f, celltype &result) {
    // opfix gives bottom when the operator has no template. The operator is then reported, and its
    // reference term itself stands as the result.
    celltype fix = opfix(frm);
    celltype name = opname(frm);
    if (fix == bottom) {
        reportword("S_UNKNOWNOP", nameword(name));
        result = appfrm_term(frm);
        return false;
    }
    // Every field is reset, so the caller's frame keeps nothing from an earlier use.
    f = appframe{frm, fix, FUNAPP, {}, {}, {}, bottom};
    celltype word = nameword(name);
    std::vector<celltype> ops = elements(appfrm_frms(frm));
    // Only an undecorated power-set word is a power set; a decorated one falls to the generic or
    // function branch below.
    if (word == psword && namedecors(name) == nil) {
        // A power set needs exactly one operand; any other count is reported with S_PSUNARY and
        // gives bottom.
        if (ops.size() != 1) {
            yyerror("S_PSUNARY");
            result = bottom;
            return false;
        }
        f.kind = POWERAPP;
        f.operands = ops;
    } else if (word == prodword) {
        // The factors along the second operands: a × b × c is a × (b × c).
        f.kind = PRODAPP;
        bool decorated = false;
        celltype x = frm;
        // Follows the second operand while it is itself a binary product application. For a × (b ×
        // c), a and then b are pushed and x is left as c, which is pushed last, giving three
        // factors. A parenthesised product is a parenfrm, so it stays one factor.
        while (isprodapp(x) && length(appfrm_frms(x)) == 2) {
            // A single decorated × anywhere in the chain rejects the whole chain.
            decorated = decorated || namedecors(opname(x)) != nil;
            f.operands.push_back(conslist_head(appfrm_frms(x)));
            x = conslist_head(conslist_tail(appfrm_frms(x)));
        }
        if (decorated) {
            yyerror("S_CPNODECOR");
            result = bottom;
            return false;
        }
        // An expression-list joker in the last position becomes the product's list tail rather
        // than an operand.
        if (x != bottom && kindof(x) == con::termsjokfrm) f.listjoker = mkjokterms(termsjokfrm_name(x));
        else f.operands.push_back(x);
    } else {
        // Templates of the generic category make generic instances, and every other template makes
        // a function application.
        f.kind = fix_cat(fix) == GENCAT ? GENAPP : FUNAPP;
        f.operands = ops;
        f.slots = fixslots(fix);
    }
    return true;
}

celltype finishapp(appframe &f) {
    // A failed operand fails the whole application; no partial term is built.
    if (anybottom(f.done)) return bottom;
    celltype op = appfrm_term(f.frm);
    switch (f.kind) {
    case POWERAPP: return mkpsterm(f.done[0]);
    case PRODAPP: return mkprodterm(termsof(f.done, f.listjoker != bottom ? f.listjoker : mknilterms()));
    case GENAPP: {
        // The operands become the actuals of a reference to the operator's name. The reference is
        // marked as an instantiation and carries the template.
        celltype ref = mkrefterm(refterm_name(op), termsof(f.done, mknilterms()));
        setrefterminst(ref, TRUEBOOLE);
        setreftermfix(ref, f.fix);
        return ref;
    }
    case FUNAPP: break;
    }
    // A single operand is the argument itself, while several become a tuple; x + y, for example,
    // applies the operator to (x, y).
    celltype arg = f.done.size() == 1 ? f.done[0] : mktupleterm(termsof(f.done, mknilterms()));
    return mkappterm(op, arg, f.fix);
}

// Nested applications are converted on a vector of frames instead of through recursion. Each pass
// either finishes the top frame and gives its result to the frame beneath, or converts the top
// frame's next operand. A nested application pushes a new frame, a sequence slot goes through
// seqdisplay, and anything else goes through frm2term.
celltype app2term(celltype top) {
    std::vector<appframe> stack;
    appframe first;
    celltype result;
    if (!beginapp(top, first, result)) return result;
    stack.push_back(std::move(first));
    for (;;) {
        // The reference is taken afresh on every pass, because push_back may reallocate the stack.
        appframe &f = stack.back();
        // True at once for a frame with no operands.
        if (f.done.size() == f.operands.size()) {
            result = finishapp(f);
            stack.pop_back();
            if (stack.empty()) return result;
            stack.back().done.push_back(result);
            continue;
        }
        size_t i = f.done.size();
        celltype op = f.operands[i];
        // The index is checked against slots, which may be shorter than operands.
        if (i < f.slots.size() && f.slots[i] == SEQRAND) {
            f.done.push_back(seqdisplay(op));
        } else if (isapp(op)) {
            appframe inner;
            // A nested application that is rejected at its start hands its result (bottom or its
            // operator term) straight to this frame.
            if (beginapp(op, inner, result)) stack.push_back(std::move(inner));
            else f.done.push_back(result);
        } else {
            f.done.push_back(frm2term(op));
        }
    }
}

// f a b nests to the left as fappfrm(fappfrm(f, a), b). The loop collects [b, a], converts f, then
// applies from the back: first f a, then (f a) b. Every argument is still converted after a
// failure, so each one is reported, but the result stays bottom.
celltype fapp2term(celltype frm) {
    std::vector<celltype> args;
    celltype f = frm;
    for (; kindof(f) == con::fappfrm; f = fappfrm_frm1(f)) args.push_back(fappfrm_frm2(f));
    celltype result = frm2term(f);
    for (size_t i = args.size(); i-- > 0;) {
        celltype arg = frm2term(args[i]);
        result = result == bottom || arg == bottom ? bottom : mkappterm(result, arg, bottom);
    }
    return result;
}

celltype decor2term(celltype frm) {
    celltype inner = decorfrm_frm(frm);
    celltype t = frm2term(inner);
    if (t == bottom) return bottom;
    // When a theta, or a decoration that converted to a theta term, is decorated, the stroke goes
    // to the theta's decorations through tsil rather than wrapping the term in a decoration.
    unsigned k = kindof(inner);
    if ((k == con::thetafrm || k == con::decorfrm) && kindof(t) == con::thetaterm)
        return mkthetaterm(thetaterm_term(t), tsil(thetaterm_decors(t), decorfrm_decor(frm)));
    return mkdecorterm(t, decorfrm_decor(frm));
}

celltype paren2term(celltype frm) {
    celltype inner = parenfrm_frm(frm);
    // bottom is not passed to kindof; its case is 0.
    switch (inner == bottom ? 0 : kindof(inner)) {
    // A parenthesised expression-list joker, list "as" or list wildcard makes a tuple of the whole
    // list.
    case con::termsjokfrm: case con::assfrm: case con::wildtermsfrm: {
        celltype terms = frm2terms(inner);
        return terms == bottom ? bottom : mktupleterm(terms);
    }
    // A parenthesised joker has its one flag set to TRUEBOOLE; the bare jokers made in frm2term
    // are not flagged.
    case con::termjokfrm: {
        celltype t = mkjokterm(termjokfrm_name(inner));
        setjoktermone(t, TRUEBOOLE);
        return t;
    }
    case con::decjokfrm: {
        celltype t = mkdecjokterm(decjokfrm_name(inner));
        setdecjoktermone(t, TRUEBOOLE);
        return t;
    }
    default: return frm2term(inner);
    }
}

celltype ref2term(celltype frm) {
    celltype actuals = reffrm_frm(frm);
    // Without actuals, the reference gets empty actuals and no instance flag. With actuals, a
    // failed actual gives bottom, and otherwise the reference is flagged as an instance but
    // carries no template.
    if (actuals == bottom || kindof(actuals) == con::nilfrm) return mkrefterm(reffrm_name(frm), mknilterms());
    celltype terms = frm2terms(actuals);
    if (terms == bottom) return bottom;
    celltype t = mkrefterm(reffrm_name(frm), terms);
    setrefterminst(t, TRUEBOOLE);
    return t;
}

celltype as2term(celltype frm) {
    celltype jok = asfrm_frm1(frm);
    // The left side of "as" must be an expression joker; anything else is reported with
    // S_ASEXPRJOK.
    if (jok == bottom || kindof(jok) != con::termjokfrm) {
        yyerror("S_ASEXPRJOK");
        return bottom;
    }
    celltype t = frm2term(asfrm_frm2(frm));
    return t == bottom ? bottom : mkasterm(mkjokterm(termjokfrm_name(jok)), t);
}

// Two converted parts made one term, bottom when either is.
template <class Make>
celltype both(celltype a, celltype b, Make make) {
    return a == bottom || b == bottom ? bottom : make(a, b);
}
template <class Make>
celltype one(celltype a, Make make) {
    return a == bottom ? bottom : make(a);
}

}  // namespace

// bottom in gives bottom out. Parts that are subformulas are converted first, and one and both
// turn any failed part into bottom.
celltype frm2term(celltype frm) {
    if (frm == bottom) return bottom;
    switch (kindof(frm)) {
    case con::choicefrm:
        return binder(choicefrm_sch(frm), choicefrm_term(frm), mkchoiceterm, setchoicetermdot);
    // The lambda's schema text and term are kept as written and are not converted here; the same
    // holds for the parts of conditional, set extension, binding and construction formulas.
    case con::lambdafrm: return mklambdaterm(lambdafrm_sch(frm), lambdafrm_term(frm));
    case con::qntfrm:
        // Only the body is converted; the quantifier and schema text are carried over unchanged.
        return one(frm2term(qntfrm_frm(frm)), [&](celltype t) { return mkqntterm(qntfrm_qnt(frm), qntfrm_sch(frm), t); });
    case con::letfrm: return binder(letfrm_sch(frm), letfrm_term(frm), mkletterm, setlettermdot);
    case con::compfrm: return binder(compfrm_sch(frm), compfrm_term(frm), mkcompterm, setcomptermdot);
    case con::logfrm:
        // Each connective node gives the logterm its own connective over its two converted sides.
        return foldconnectives(frm, frm2term, [](celltype node, celltype a, celltype b) {
            return mklogterm(logfrm_log(node), a, b);
        });
    case con::negfrm: return one(frm2term(negfrm_frm(frm)), mknegterm);
    case con::zovfrm:
        return foldbinary(frm, con::zovfrm, zovfrm_frm1, zovfrm_frm2, frm2term,
                          [](celltype, celltype a, celltype b) { return mkzovterm(a, b); });
    case con::frcfrm:
        return foldbinary(frm, con::frcfrm, frcfrm_frm1, frcfrm_frm2, frm2term,
                          [](celltype, celltype a, celltype b) { return mkfrcterm(a, b); });
    case con::pipefrm:
        return foldbinary(frm, con::pipefrm, pipefrm_frm1, pipefrm_frm2, frm2term,
                          [](celltype, celltype a, celltype b) { return mkpipeterm(a, b); });
    case con::projfrm:
        return foldbinary(frm, con::projfrm, projfrm_frm1, projfrm_frm2, frm2term,
                          [](celltype, celltype a, celltype b) { return mkprojterm(a, b); });
    case con::hidefrm:
        return one(frm2term(hidefrm_frm(frm)), [&](celltype t) { return mkhideterm(t, hidefrm_names(frm)); });
    case con::zprefrm: return one(frm2term(zprefrm_frm(frm)), mkpreterm);
    case con::zpostfrm: return one(frm2term(zpostfrm_frm(frm)), mkpostterm);
    case con::appfrm: return app2term(frm);
    case con::fappfrm: return fapp2term(frm);
    case con::decorfrm: return decor2term(frm);
    case con::undecorfrm:
        return one(frm2term(undecorfrm_frm(frm)), [&](celltype t) { return mkundecorterm(undecorfrm_decor(frm), t); });
    case con::selfrm:
        return one(frm2term(selfrm_frm(frm)), [&](celltype t) { return mkselterm(t, selfrm_name(frm)); });
    case con::tuselfrm:
        return one(frm2term(tuselfrm_frm(frm)), [&](celltype t) { return mktuselterm(t, tuselfrm_nat(frm)); });
    case con::thetafrm: {
        // θ St′, where St′ is the schema St decorated (a reference the
        // parser made so), is θ St ′: the strokes are the theta's.
        celltype operand = thetafrm_frm(frm);
        listtype decors = thetafrm_decors(frm);
        // θ S′″ is seen as decorfrm(decorfrm(S, ′), ″). ″ is put in front of the theta's own
        // decorations first, then ′, giving (′, ″, …) over S.
        while (operand != bottom && kindof(operand) == con::decorfrm) {
            decors = mkconslist(decorfrm_decor(operand), decors);
            operand = decorfrm_frm(operand);
        }
        return one(frm2term(operand), [&](celltype t) { return mkthetaterm(t, decors); });
    }
    case con::tuplefrm: return one(frm2terms(tuplefrm_frm(frm)), mktupleterm);
    case con::setfrm: return mksetterm(setfrm_terms(frm));
    case con::bindfrm: return mkbindterm(bindfrm_decls(frm));
    case con::schfrm: return mkschterm(schfrm_sch(frm));
    case con::iffrm: return mkifterm(iffrm_pred(frm), iffrm_term1(frm), iffrm_term2(frm));
    // A number literal formula already holds its term.
    case con::univfrm: return univfrm_term(frm);
    case con::strfrm: return mkstrterm(mkwsymstr(strfrm_wsym(frm)));
    case con::srenmfrm:
        return one(frm2term(srenmfrm_frm(frm)), [&](celltype t) { return mksrenmterm(t, srenmfrm_renms(frm)); });
    case con::parenfrm: return paren2term(frm);
    case con::reffrm: return ref2term(frm);
    case con::termjokfrm: return mkjokterm(termjokfrm_name(frm));
    case con::decjokfrm: return mkdecjokterm(decjokfrm_name(frm));
    case con::strjokfrm: return mkstrterm(mkjokstr(strjokfrm_name(frm)));
    case con::numbjokfrm: return mknumbterm(mkjoknumb(numbjokfrm_name(frm)));
    case con::asfrm: return as2term(frm);
    case con::wildtermfrm: return mkwildterm();
    case con::wildstrfrm: return mkstrterm(mkwildstr());
    case con::wildnumbfrm: return mknumbterm(mkwildnumb());
    // Predicates and every other kind that is not an expression are reported and give bottom.
    default: return notanexpression(frm);
    }
}

// Every element is converted, even after one fails, so each failure is reported. The end of the
// list decides its tail: nil, a list joker, a list wildcard, or an "as" of two lists. Any failure
// gives bottom.
celltype frm2terms(celltype frms) {
    if (frms == bottom) return bottom;
    std::vector<celltype> fores;
    celltype l = frms;
    for (; kindof(l) == con::consfrm; l = consfrm_rear(l)) fores.push_back(frm2term(consfrm_fore(l)));
    celltype end;
    switch (kindof(l)) {
    case con::nilfrm: end = mknilterms(); break;
    case con::termsjokfrm: end = mkjokterms(termsjokfrm_name(l)); break;
    case con::wildtermsfrm: end = mkwildterms(); break;
    case con::assfrm: end = both(frm2terms(assfrm_frm1(l)), frm2terms(assfrm_frm2(l)), mkasterms); break;
    // Any other end is a constructor fault, and badcons raises it.
    default: badcons(l, "frm2terms");
    }
    if (end == bottom || anybottom(fores)) return bottom;
    return termsof(fores, end);
}

celltype frms2terms(listtype frms) {
    std::vector<celltype> ts;
    // Walks a plain cons list to nil and converts every element before checking for failures.
    for (celltype l = frms; l != nil; l = conslist_tail(l)) ts.push_back(frm2term(conslist_head(l)));
    return anybottom(ts) ? bottom : termsof(ts, mknilterms());
}

// A predicate standing as an expression: one that is just a term gives that term, and any other
// becomes a construction schema with no declarations and that predicate as its property.
celltype predfrm2term(celltype frm) {
    celltype p = frm2pred(frm);
    if (p == bottom) return bottom;
    if (kindof(p) == con::termpred) return termpred_term(p);
    return mkschterm(mktextsch(mknildecls(), p));
}

}  // namespace tarno
