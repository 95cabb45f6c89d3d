// The builder of checked syntax for tests.
#include "zbuild.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "univ.h"

namespace zsupport {

using namespace tarno;

namespace {

// Z character strings are read as UTF-32 literals, with zchartype taken to have char32_t's layout.
const zchartype *zcs(const char32_t *t) { return reinterpret_cast<const zchartype *>(t); }
// A chain of the elements, ended by end, made with cons(element, rest).
template <typename Cons>
celltype chainof(const std::vector<celltype> &xs, celltype end, Cons cons) {
    // Walking from the back lets each cons put its element in front of what is built so far, so
    // the chain keeps the order of xs: for {a, b} and end e the result is cons(a, cons(b, e)).
    for (auto x = xs.rbegin(); x != xs.rend(); ++x) end = cons(*x, end);
    return end;
}
// Only these four declaration kinds are looked at by name, by ref and by the signatures that text
// builds; inclusions and other declarations are passed over.
bool named(celltype dec) {
    unsigned k = kindof(doorval(dec));
    return k == con::vardec || k == con::gendec || k == con::instdec || k == con::localdec;
}

}  // namespace

celltype list(const std::vector<celltype> &xs) { return chainof(xs, nil, mkconslist); }
celltype prod2(celltype a, celltype b) { return mkprodtype(list({a, b})); }

// The steps keep this order: nil is made first and then held through a door, later cells end their
// lists with it, and the error document's word is found only once the symbol table is initialised.
void startzheap() {
    nil = mknillist();   // the first allocation also initialises the store
    nil = mkdoor(nil);
    n_0 = mknatbox(0);
    p_symtable(INIT);
    documents = nil;
    errordoc = mkdoc(findword(zcs(U"errors")), mksym(""), 0);
    initcoreroots();
    initkitsroots();
}

// The section is put at the head of documents and becomes the one later paragraphs and
// declarations go into; the scope is left as it is.
celltype builder::section(const char32_t *text, const char *path, nattype pos, std::vector<celltype> parents) {
    doc = mkdoc(word(text), mksym(path), pos);
    // Imports are put in front as they come, so the last written is first.
    for (celltype p : parents) setdocdocs(doc, mkconslist(p, doc_docs(doc)));
    documents = mkconslist(doc, documents);
    return doc;
}

void builder::prelude() {
    section(U"prelude", "/orv/lib/prelude.z");
    // 𝔸 is kept in arithmos so that given() can make the type 𝔸 for every later term.
    celltype a = generic(U"\U0001d538");
    givdef({a});
    arithmos = a;
    celltype A = given();
    nat = var(U"\u2115", power(ref(a)));
    ints = var(U"\u2124", power(ref(a)));
    // The operators have no type term, only a type: + is ℙ((𝔸 × 𝔸) × 𝔸).
    celltype t = mktyte(bottom);
    settytetype(t, mkpstype(prod2(prod2(A, A), A)));
    plus = mkvardec(name(U" _ + _ "), FALSEBOOLE, t);
    // Each fix gets a two-pair template whose second pair has no word, and one token for the
    // symbol, of kind IP for relations and NAME otherwise.
    auto op = [&](const char32_t *w, const char32_t *sym, unsigned cat, nattype prec) {
        celltype symword = word(sym);
        celltype temp = list({mkpair(mknatbox(NORMRAND), symword), mkpair(mknatbox(NORMRAND), bottom)});
        celltype fix = mkfix(static_cast<ordtype>(cat), prec, TRUEBOOLE, temp);
        setfixtoks(fix, list({mktoken(symword, cat == RELCAT ? IP : NAME)}));
        setfixword(fix, word(w));
        return fix;
    };
    setvardecfix(plus, op(U" _ + _ ", U"+", FUNCAT, 3));
    auto relation = [&](const char32_t *w, const char32_t *sym) {
        celltype ty = mktyte(bottom);
        settytetype(ty, mkpstype(prod2(A, A)));
        celltype d = mkvardec(name(w), FALSEBOOLE, ty);
        setvardecfix(d, op(w, sym, RELCAT, 0));
        return d;
    };
    lt = relation(U" _ < _ ", U"<");
    geq = relation(U" _ \u2265 _ ", U"\u2265");
    // Since the section is named prelude, inscope here records natdec; enter then lets ref(U"ℕ")
    // and the like find these declarations.
    axdef(text({nat, ints, plus, lt, geq}, bottom));
    enter({nat, ints, plus, lt, geq});
}

celltype builder::word(const char32_t *text) { return yylookup(zcs(text)); }

celltype builder::name(const char32_t *text, celltype decors) { return mklitname(word(text), decors == 0 ? nil : decors); }

celltype builder::given() const { return mkgiventype(arithmos); }

// The generic stays in scope until the caller leaves it.
celltype builder::generic(const char32_t *text) {
    celltype g = mkgendec(name(text));
    setgendecdoc(g, doc);
    scope.push_back(g);
    return g;
}

celltype builder::var(const char32_t *text, celltype typeterm) { return vars({text}, typeterm)[0]; }

// All the names share one tyte. A type term of type ℙ t gives each name the type t, so ref(nat),
// typed ℙ 𝔸, declares x : 𝔸; a term of any other type leaves the type bottom.
std::vector<celltype> builder::vars(std::initializer_list<const char32_t *> texts, celltype typeterm) {
    celltype tyte = mktyte(typeterm);
    celltype type = prune(term_type(typeterm));
    settytetype(tyte, kindof(type) == con::pstype ? pstype_type(type) : bottom);
    std::vector<celltype> decs;
    for (const char32_t *t : texts) {
        celltype d = mkvardec(name(t), FALSEBOOLE, tyte);
        setvardecdoc(d, doc);
        decs.push_back(d);
    }
    return decs;
}

// Unlike vars, the tyte takes the term's own type without unwrapping ℙ.
celltype builder::syn(const char32_t *text, celltype term) {
    celltype tyte = mktyte(term);
    settytetype(tyte, term_type(term));
    celltype d = mkvardec(name(text), TRUEBOOLE, tyte);
    setvardecdoc(d, doc);
    return d;
}

celltype builder::decls(const std::vector<celltype> &decs) { return chainof(decs, mknildecls(), mkconsdecls); }

void builder::enter(const std::vector<celltype> &decs) {
    for (celltype d : decs) scope.push_back(d);
}

// The n most recently entered declarations and generics are dropped, whatever their kind.
void builder::leave(size_t n) { scope.resize(scope.size() - n); }

// The scope is searched from innermost outward and the first named declaration with an equal name
// wins, so an inner x hides an outer one; with no match the test records a failure and gets
// bottom.
celltype builder::ref(const char32_t *text) {
    celltype n = name(text);
    for (auto d = scope.rbegin(); d != scope.rend(); ++d)
        if (named(*d) && equalnames(decname(*d), n)) return ref(*d);
    ADD_FAILURE_AT(__FILE__, __LINE__);
    return bottom;
}

// The reference gets a new name cell made from the declaration's spelling; type 0 takes the
// declaration's type and actuals 0 gives an empty term list.
celltype builder::ref(celltype dec, celltype type, celltype actuals) {
    celltype word, decors;
    namespelling(decname(dec), &word, &decors);
    celltype r = mkrefterm(mklitname(word, decors), actuals == 0 ? mknilterms() : actuals);
    setreftermdec(r, dec);
    settermtype(r, type == 0 ? decstype(dec) : type);
    return r;
}

celltype builder::num(int n) const {
    // The number n is the rational n/1, typed 𝔸.
    celltype t = mknumbterm(mkunivnumb(uurat(n, 1)));
    settermtype(t, given());
    return t;
}

celltype builder::power(celltype term) {
    celltype t = mkpsterm(term);
    settermtype(t, mkpstype(term_type(term)));
    return t;
}

celltype builder::terms(const std::vector<celltype> &ts) { return chainof(ts, mknilterms(), mkconsterms); }

celltype builder::tuple(const std::vector<celltype> &ts) {
    celltype t = mktupleterm(terms(ts));
    std::vector<celltype> types;
    for (celltype x : ts) types.push_back(term_type(x));
    // The product type lists the members' types in order: (x, 10) with x : 𝔸 gives 𝔸 × 𝔸.
    settermtype(t, mkprodtype(list(types)));
    return t;
}

celltype builder::rel(celltype opdec, celltype a, celltype b) {
    celltype arg = tuple({a, b});
    // The reference is typed ℙ of the argument's product type, so x < y refers to < as ℙ(𝔸 × 𝔸).
    celltype r = ref(opdec, mkpstype(term_type(arg)));
    return mkrelpred(r, arg, decfix(opdec));
}

celltype builder::chain(celltype a, celltype op1, celltype b, celltype op2, celltype c) {
    // The same b cell appears in both relations, so a dump labels it as shared.
    return mklogpred(mkandlog(ANDAND), rel(op1, a, b), rel(op2, b, c));
}

celltype builder::app(celltype opdec, celltype a, celltype b) {
    celltype f = ref(opdec);
    celltype t = mkappterm(f, tuple({a, b}), decfix(opdec));
    // ℙ(args × result): the result is the product's last part.
    celltype parts = prodtype_types(pstype_type(decstype(opdec)));
    // For + of type ℙ((𝔸 × 𝔸) × 𝔸), parts is [𝔸 × 𝔸, 𝔸] and the application gets 𝔸.
    settermtype(t, foot(parts));
    return t;
}

celltype builder::conj(celltype p, celltype q) { return mklogpred(mkandlog(ANDAND), p, q); }

celltype builder::text(const std::vector<celltype> &decs, celltype pred) {
    // A text without a predicate gets a true predicate and no bar.
    celltype sch = mktextsch(decls(decs), pred == bottom ? mktruepred() : pred);
    if (pred == bottom) settextschbar(sch, FALSEBOOLE);
    std::vector<celltype> namedecs;
    for (celltype d : decs)
        if (named(d)) namedecs.push_back(d);
    // The stable sort keeps declarations with equal names in the order they were written.
    std::stable_sort(namedecs.begin(), namedecs.end(),
                     [](celltype a, celltype b) { return namecmp(decname(a), decname(b)) < 0; });
    setschsig(sch, mkschemasig(list(namedecs)));
    return sch;
}

celltype builder::exists(celltype sch, celltype pred) { return mkqntpred(EXISTSQNT, sch, pred); }
celltype builder::forall(celltype sch, celltype pred) { return mkqntpred(FORALLQNT, sch, pred); }

celltype builder::thm(const std::vector<celltype> &gens, const std::vector<celltype> &hypschs,
                      const std::vector<celltype> &hyppreds, const std::vector<celltype> &concl) {
    celltype def = mkthmdef(list(gens), nil, mkhyp(list(hypschs), list(hyppreds)), list(concl));
    // Each generic records the theorem as its defining paragraph; theorems are pitched but not put
    // into scope.
    for (celltype g : gens) setgendecdef(g, def);
    pitch(def);
    return def;
}

celltype builder::axdef(celltype sch, const std::vector<celltype> &gens) {
    celltype def = mkaxidef(con::namebox, list(gens), nil, sch);
    pitch(def);
    inscope(def);
    return def;
}

celltype builder::givdef(const std::vector<celltype> &gens) {
    celltype def = mkgivdef(list(gens));
    pitch(def);
    inscope(def);
    return def;
}

void builder::pitch(celltype def) {
    setdefdoc(def, doc);
    // The newest paragraph is first in the section's list, and its base is one past the section's
    // current count.
    setdocdefs(doc, mkconslist(def, doc_defs(doc)));
    setdefbase(def, doc_sitec(doc) + 1);
}

// Given sets contribute their generics and axiomatic paragraphs their declarations in written
// order, gathered by prepending and then reversed; other kinds add nothing. Each is appended to
// the section's declarations, and in the prelude an undecorated given named by arithmosword or an
// axiomatic one named by natword is also recorded.
void builder::inscope(celltype def) {
    celltype decs = nil;
    unsigned k = kindof(doorval(def));
    if (k == con::givdef) {
        decs = givdef_gens(def);
    } else if (k == con::axidef) {
        for (celltype d = textsch_decls(axidef_sch(def)); kindof(d) == con::consdecls; d = consdecls_rear(d))
            decs = mkconslist(consdecls_fore(d), decs);
        decs = reverse(decs);
    }
    bool prelude = zzstrcmp(wsymtext(word_wsym(doc_word(doc))), zcs(U"prelude")) == 0;
    for (celltype l = decs; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        setdocdecs(doc, append(doc_decs(doc), mkconslist(d, nil)));
        if (!prelude || !named(d)) continue;
        celltype w, decors;
        namespelling(decname(d), &w, &decors);
        if (decors != nil) continue;
        if (k == con::givdef && w == arithmosword) arithmosdec = d;
        if (k == con::axidef && w == natword) natdec = d;
    }
}

}  // namespace zsupport
