// Program text as Z: each program declaration becomes an axiomatic
// paragraph (types become sets with their attributes as suffixed names,
// variables and parameters declarations of those sets, function bodies
// functions), each program expression a Z term, and each condition the
// equation of its value with TRUE.  The translation only builds syntax
// that names Z declarations by word; checking resolves it.  The operators
// of the program become the Z operators of the standard toolkit and of
// section spark_toolkit through two maps.  A construct without a rule is
// noted, and the callers refuse what it stands in.
#include <string>

#include "checkdocs.h"
#include "eject.h"
#include "refinement.h"
#include "types.h"
#include "univ.h"
#include "zlib.h"

namespace tarno {

// ---------------------------------------------------------------- Z made here

celltype refto(celltype word) { return mkrefterm(mkrefname(word, nil), mknilterms()); }

celltype termsof(const std::vector<celltype> &terms) {
    celltype list = mknilterms();
    for (size_t i = terms.size(); i-- > 0;) list = mkconsterms(terms[i], list);
    return list;
}

celltype tupleof(const std::vector<celltype> &terms) { return mktupleterm(termsof(terms)); }

celltype applied(celltype fun, const std::vector<celltype> &args, celltype fix) {
    if (args.empty()) return fun;
    return mkappterm(fun, args.size() == 1 ? args[0] : tupleof(args), fix);
}

celltype kitfix(celltype word) { return findfix(word, doc_fixs(currentdoc())); }

celltype equation(celltype a, celltype b) {
    return mkrelpred(refto(equalsword), tupleof({a, b}), decfix(equalsdec));
}

celltype membership(celltype e, celltype set) { return mkrelpred(set, e, bottom); }

celltype relation(celltype word, celltype a, celltype b) {
    return mkrelpred(refto(word), tupleof({a, b}), kitfix(word));
}

celltype conjunction(celltype p, celltype q) { return mklogpred(mkandlog(ANDAND), p, q); }

celltype definition(celltype name, celltype term) { return mkvardec(name, TRUEBOOLE, mktyte(term)); }
celltype declaration(celltype name, celltype term) { return mkvardec(name, FALSEBOOLE, mktyte(term)); }

celltype declsof(const std::vector<celltype> &decs) {
    celltype decls = mknildecls();
    for (size_t i = decs.size(); i-- > 0;) decls = mkconsdecls(decs[i], decls);
    return decls;
}

// ---------------------------------------------------------------- constructs without a rule

namespace {

// The constructs noted and not yet reported, oldest first.
std::vector<const char *> unruled;

// The stand-in term of a construct without a rule.
celltype notranslation(const char *construct) {
    unruled.push_back(construct);
    return refto(falseword);
}

}  // namespace

unsigned untranslatedmark() { return static_cast<unsigned>(unruled.size()); }

bool untranslated(unsigned mark, celltype zed) {
    if (unruled.size() <= mark) return false;
    for (size_t i = mark; i < unruled.size(); i++) srerror(zed, bottom, "R_UNTRANSLATED", {unruled[i]});
    unruled.resize(mark);
    return true;
}

// ---------------------------------------------------------------- names and operators

namespace {

enum kittype { TOOLKIT = 0, SPARKKIT = 1 };

// A row of an operator map: the program's spelling, the Z operator's
// word (a root of the toolkit, or else its text), and the toolkit that
// declares it.  Section spark_toolkit spells exclusive or and the power
// as words both mark-ups can write: troff reads lxor as the schema
// operator, and LaTeX cannot write ** as one word.
struct map {
    const char *spark;
    celltype *zeta;
    kittype kit;
    const char32_t *text = nullptr;
};

const map inopmap[] = {
    {"and", &landword, SPARKKIT},     {"or", &lorword, SPARKKIT},      {"xor", nullptr, SPARKKIT, U" _ xor _ "},
    {"=", &eqword, SPARKKIT},         {"/=", &noteqword, SPARKKIT},    {"<", &lessword, SPARKKIT},
    {"<=", &lesseqword, SPARKKIT},    {">", &gtrword, SPARKKIT},       {">=", &gtreqword, SPARKKIT},
    {"**", nullptr, SPARKKIT, U" _ expo _ "},      {"/", &intdivword, SPARKKIT},    {"+", &plusword, TOOLKIT},
    {"-", &minusword, TOOLKIT},       {"*", &timesword, TOOLKIT},      {nullptr, nullptr, TOOLKIT},
};

const map preopmap[] = {
    {"-", &uminusword, TOOLKIT},
    {nullptr, nullptr, TOOLKIT},
};

celltype nameword(celltype name) {
    switch (kindof(name)) {
    case con::litname: return litname_word(name);
    case con::refname: return refname_word(name);
    default: badcons(name, "transanam");
    }
}

celltype mapped(const map *rows, celltype name) {
    celltype word = nameword(name);
    for (const map *r = rows; r->spark != nullptr; r++)
        if (wordis(word, r->spark)) return refto(r->zeta != nullptr ? *r->zeta : yylookup(zstring(r->text)));
    return refto(word);
}

// The toolkit's words that the declarations use beyond the roots, spelt as
// the toolkit declares them.
celltype kitword(const char32_t *text) { return yylookup(zstring(text)); }
celltype setminusword() { return kitword(U" _ \u2216 _ "); }
celltype inverseword() { return kitword(U" _ \u223c"); }
celltype identityword() { return kitword(U"id"); }
celltype sizeword() { return kitword(U"#"); }

celltype lit(celltype name) { return mklitname(nameword(name), nil); }
celltype refof(celltype name) { return refto(nameword(name)); }
celltype suffixref(celltype name, const char *suffix) { return refto(litname_word(suffixname(name, suffix))); }

}  // namespace

celltype suffixname(celltype name, const char *suffix) {
    std::u32string text;
    for (const zchartype *z = wsymtext(word_wsym(nameword(name))); *z != 0; z++) text.push_back(*z);
    for (const char *s = suffix; *s != 0; s++) text.push_back(static_cast<unsigned char>(*s));
    return mklitname(yylookup(zstring(text.c_str())), nil);
}

celltype transnameref(celltype name) { return refof(name); }

celltype transtnam(celltype tnam) {
    if (wordis(nameword(tnam), "INTEGER")) return refto(arithmosword);
    return refof(tnam);
}

celltype transinop(celltype name) { return mapped(inopmap, name); }
celltype transpreop(celltype name) { return mapped(preopmap, name); }

// ---------------------------------------------------------------- expressions

namespace {

std::vector<celltype> transaexps(listtype aexps) {
    std::vector<celltype> terms;
    for (celltype l = aexps; l != nil; l = conslist_tail(l)) terms.push_back(transaexp(conslist_head(l)));
    return terms;
}

// A decimal numeral whole: its digits, its fraction with the digits it was
// written with, and its exponent; only an integer has a rule.
celltype decimal(celltype aexp) {
    std::string text = std::to_string(dnumaexp_nat(aexp));
    if (celltype frac = dnumaexp_frac(aexp); frac != bottom) {
        std::string digits = std::to_string(natbox_val(frac));
        nattype written = dnumaexp_digits(aexp);
        if (digits.size() < written) digits.insert(0, written - digits.size(), '0');
        text += "." + digits;
    }
    if (celltype expo = dnumaexp_expo(aexp); expo != bottom) text += "E" + std::to_string(intbox_val(expo));
    std::u32string z(text.begin(), text.end());
    univtype value = zstrtouniv(zstring(z.c_str()));
    if (value == bottom || !uuisint(value)) return notranslation("a number that is not an integer");
    return mknumbterm(mkunivnumb(value));
}

celltype nameexp(celltype anam) {
    celltype term = refof(anam_name(anam));
    for (celltype l = anam_sels(anam); l != nil; l = conslist_tail(l)) {
        celltype sel = conslist_head(l);
        if (kindof(sel) == con::fieldsel) term = mkselterm(term, mkrefname(nameword(fieldsel_name(sel)), nil));
        else if (kindof(sel) == con::elemsel) term = applied(term, transaexps(elemsel_aexps(sel)), bottom);
        else badcons(sel, "transaexp");
    }
    return term;
}

}  // namespace

bool transactuals(celltype pass, std::vector<celltype> *actuals) {
    if (pass == bottom) return true;
    if (kindof(pass) == con::keypass) return false;
    if (kindof(pass) != con::pospass) badcons(pass, "transaexp");
    *actuals = transaexps(pospass_ass(pass));
    return true;
}

celltype transaexp(celltype aexp) {
    switch (caseof<consof::aexp>(aexp, "transaexp")) {
    case consof::aexp::dnumaexp: return decimal(aexp);
    case consof::aexp::nameaexp: return nameexp(nameaexp_anam(aexp));
    case consof::aexp::callaexp: {
        std::vector<celltype> actuals;
        if (!transactuals(callaexp_pass(aexp), &actuals)) return notranslation("a call with named parameters");
        return applied(refof(callaexp_name(aexp)), actuals, bottom);
    }
    case consof::aexp::appaexp: {
        celltype op = appaexp_fun(aexp);
        celltype rhs = transaexp(appaexp_rhs(aexp));
        if (appaexp_lhs(aexp) != bottom) return mkappterm(transinop(op), tupleof({transaexp(appaexp_lhs(aexp)), rhs}), bottom);
        // A plus sign leaves its operand as it is.
        if (wordis(nameword(op), "+")) return rhs;
        return mkappterm(transpreop(op), rhs, bottom);
    }
    case consof::aexp::bnumaexp: return notranslation("a based number");
    case consof::aexp::charaexp: return notranslation("a character literal");
    case consof::aexp::straexp: return notranslation("a string literal");
    case consof::aexp::convaexp: return notranslation("a type conversion");
    case consof::aexp::qualaexp: return notranslation("a qualified expression");
    case consof::aexp::attraexp: return notranslation("an attribute");
    case consof::aexp::inranaexp: case consof::aexp::intypaexp: return notranslation("a membership test");
    }
    badcons(aexp, "transaexp");
}

celltype transcond(celltype aexp) { return equation(transaexp(aexp), refto(trueword)); }
celltype transnegcond(celltype aexp) { return equation(transaexp(aexp), refto(falseword)); }

// ---------------------------------------------------------------- declarations

namespace {

celltype paragraph(ordtype box, const std::vector<celltype> &decs, celltype pred) {
    return mkaxidef(box, nil, nil, mktextsch(declsof(decs), pred));
}

// An operator of the toolkit applied as the declarations apply it.
celltype kitapp(celltype word, celltype arg) { return mkappterm(refto(word), arg, kitfix(word)); }
celltype kitapp(celltype word, celltype a, celltype b) { return kitapp(word, tupleof({a, b})); }

// The reference to the generic word instantiated with the actuals.
celltype instance(celltype word, const std::vector<celltype> &actuals) {
    celltype ref = mkrefterm(mkrefname(word, nil), termsof(actuals));
    setrefterminst(ref, TRUEBOOLE);
    setreftermfix(ref, kitfix(word));
    return ref;
}

celltype enumeration(celltype adec) {
    celltype t = etypadec_name(adec);
    listtype literals = etypadec_names(adec);
    std::vector<celltype> decs;
    int32_t i = 0;
    for (celltype l = literals; l != nil; l = conslist_tail(l))
        decs.push_back(definition(lit(conslist_head(l)), mknumbterm(mkunivnumb(uurat(i++, 1)))));
    celltype first = conslist_head(literals), last = foot(literals);
    auto range = [&] { return kitapp(dotdotword, refof(first), refof(last)); };
    celltype succs = kitapp(dresword, kitapp(setminusword(), refof(t), mksetterm(termsof({suffixref(t, "__LAST")}))),
                            refto(succword));
    decs.push_back(definition(lit(t), range()));
    decs.push_back(definition(suffixname(t, "__FIRST"), refof(first)));
    decs.push_back(definition(suffixname(t, "__LAST"), refof(last)));
    decs.push_back(definition(suffixname(t, "__RANGE"), range()));
    decs.push_back(definition(suffixname(t, "__SUCC"), succs));
    decs.push_back(definition(suffixname(t, "__PRED"), kitapp(inverseword(), suffixref(t, "__SUCC"))));
    decs.push_back(definition(suffixname(t, "__POS"), kitapp(identityword(), refof(t))));
    decs.push_back(definition(suffixname(t, "__VAL"), kitapp(inverseword(), suffixref(t, "__POS"))));
    return paragraph(con::omitbox, decs, mktruepred());
}

celltype integertype(celltype adec) {
    celltype t = itypadec_name(adec), ran = itypadec_ran(adec);
    if (ran_upr(ran) == bottom) {
        notranslation("a range without an upper bound");
        return bottom;
    }
    auto lo = [&] { return transaexp(ran_lwr(ran)); };
    auto hi = [&] { return transaexp(ran_upr(ran)); };
    return paragraph(con::omitbox,
                     {definition(lit(t), kitapp(dotdotword, lo(), hi())), definition(suffixname(t, "__FIRST"), lo()),
                      definition(suffixname(t, "__LAST"), hi()), definition(suffixname(t, "__RANGE"), refof(t))},
                     mktruepred());
}

celltype constants(celltype adec) {
    std::vector<celltype> decs;
    celltype e = conadec_aexp(adec);
    for (celltype l = conadec_names(adec); l != nil; l = conslist_tail(l)) {
        celltype name = lit(conslist_head(l));
        // A deferred constant has no value yet: only its type is known.
        decs.push_back(e == bottom ? declaration(name, transtnam(conadec_tnam(adec))) : definition(name, transaexp(e)));
    }
    return paragraph(con::omitbox, decs, mktruepred());
}

// The set of a variable's or parameter's type: a record type's name refers
// to the record's own declaration at once.
celltype objectset(celltype tnam) {
    celltype word = nameword(tnam);
    listtype adecs = word_adecs(word);
    if (adecs != nil && kindof(conslist_head(adecs)) == con::rctypadec) {
        celltype def = adec_def(conslist_head(adecs));
        if (def != bottom) {
            celltype ref = refto(word);
            setreftermdec(ref, consdecls_fore(textsch_decls(axidef_sch(def))));
            return ref;
        }
    }
    return transtnam(tnam);
}

celltype objects(listtype names, celltype tnam) {
    std::vector<celltype> decs;
    for (celltype l = names; l != nil; l = conslist_tail(l)) decs.push_back(declaration(lit(conslist_head(l)), objectset(tnam)));
    return paragraph(con::anonbox, decs, mktruepred());
}

celltype arraytype(celltype adec) {
    if (atypadec_con(adec) != TRUEBOOLE) return bottom;
    celltype a = atypadec_name(adec), acon = atypadec_acon(adec);
    if (kindof(acon) != con::ixacon) badcons(acon, "transadec");
    listtype indices = ixacon_tnams(acon);
    if (length(indices) != 1) {
        notranslation("an array type with more than one index");
        return bottom;
    }
    celltype i = conslist_head(indices);
    return paragraph(con::omitbox,
                     {definition(lit(a), instance(fxword, {transtnam(i), transtnam(atypadec_tnam(adec))})),
                      definition(suffixname(a, "__FIRST"), suffixref(i, "__FIRST")),
                      definition(suffixname(a, "__LAST"), suffixref(i, "__LAST")),
                      definition(suffixname(a, "__LENGTH"), kitapp(sizeword(), transtnam(i))),
                      definition(suffixname(a, "__RANGE"), suffixref(i, "__RANGE"))},
                     mktruepred());
}

celltype recordtype(celltype adec) {
    std::vector<celltype> fields;
    for (celltype l = rctypadec_flds(adec); l != nil; l = conslist_tail(l)) {
        celltype component = conslist_head(l);
        for (celltype n = pair_left(component); n != nil; n = conslist_tail(n))
            fields.push_back(declaration(lit(conslist_head(n)), transtnam(pair_right(component))));
    }
    celltype schema = mkschterm(mktextsch(declsof(fields), mktruepred()));
    return paragraph(con::namebox, {definition(lit(rctypadec_name(adec)), schema)}, mktruepred());
}

// A function: the product of its parameters' types to its result type,
// with pre implying post for all parameters when it has a specification.
celltype function(celltype body) {
    std::vector<celltype> types, pardecs;
    for (celltype l = funbody_pars(body); l != nil; l = conslist_tail(l)) {
        celltype par = conslist_head(l);
        for (celltype n = paradec_names(par); n != nil; n = conslist_tail(n)) {
            types.push_back(transtnam(paradec_tnam(par)));
            pardecs.push_back(declaration(lit(conslist_head(n)), transtnam(paradec_tnam(par))));
        }
    }
    celltype result = transtnam(funbody_tnam(body));
    celltype type = result;
    if (!types.empty()) type = instance(fxword, {types.size() == 1 ? types[0] : mkprodterm(termsof(types)), result});
    celltype pred = mktruepred();
    if (celltype spec = funbody_spec(body); spec != bottom) {
        pred = mklogpred(mkimplog(), cppred(specastm_pre(spec)), cppred(specastm_post(spec)));
        if (!pardecs.empty()) pred = mkqntpred(con::forallqnt, mktextsch(declsof(pardecs), mktruepred()), pred);
    }
    return paragraph(con::anonbox, {declaration(lit(body_name(body)), type)}, pred);
}

}  // namespace

celltype transadec(celltype adec) {
    switch (caseof<consof::adec>(adec, "transadec")) {
    case consof::adec::etypadec: return enumeration(adec);
    case consof::adec::itypadec: return integertype(adec);
    case consof::adec::conadec: return constants(adec);
    case consof::adec::varadec: return objects(varadec_names(adec), varadec_tnam(adec));
    case consof::adec::paradec: return objects(paradec_names(adec), paradec_tnam(adec));
    case consof::adec::atypadec: return arraytype(adec);
    case consof::adec::rctypadec: return recordtype(adec);
    case consof::adec::bodyadec: {
        celltype body = bodyadec_body(adec);
        return kindof(body) == con::funbody ? function(body) : bottom;
    }
    case consof::adec::pkgadec: case consof::adec::webadec: case consof::adec::sprnadec: case consof::adec::oprnadec:
    case consof::adec::ptypadec: case consof::adec::rtypadec: case consof::adec::stypadec: case consof::adec::subadec:
    case consof::adec::adrepadec: case consof::adec::lnrepadec: case consof::adec::enrepadec:
    case consof::adec::rcrepadec:
        return bottom;
    }
    badcons(adec, "transadec");
}

}  // namespace tarno
