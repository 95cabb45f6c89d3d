// The capture check of typesetting: a bound variable that would print with
// the same name as a free variable it would then seem to bind gets a new
// printing name, its name with subscript 0 decorations added, and the
// renamings are shown where bound names are released or captured.
//
// The capture tests ask whether an item refers to a declaration that
// prints as a given name and is not one of the declarations bound around
// the reference.  They walk the item with a task stack of their own, so
// that long conjunctions and deeply nested terms take no stack.  Before a
// schema text's declarations are tested one by one, one walk collects what
// the parts refer to: a declaration whose name only it is referred to by
// cannot capture, and its test is skipped.
#include <unordered_map>
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

enum class what { term, terms, pred, preds, dec, decs, decls, sch, schs, name, names, refdec, refdecs };

struct task {
    what kind;
    celltype item;
    celltype decs;   // the declarations bound around the item
};

bool memberdec(celltype dec, celltype decs) {
    for (celltype l = decs; l != nil; l = conslist_tail(l))
        if (conslist_head(l) == dec) return true;
    return false;
}

class capturewalk {
public:
    // With a name, the walk tests for a capture of it; with bottom, it
    // collects every declaration the item refers to, bound or not.
    explicit capturewalk(celltype name, std::vector<celltype> *seen = nullptr) : name(name), seen(seen) {}

    Boolean run(what kind, celltype item, celltype decs) {
        push(kind, item, decs);
        while (!tasks.empty()) {
            task t = tasks.back();
            tasks.pop_back();
            if (step(t)) return TRUE;
        }
        return FALSE;
    }

    // A schema text: its declarations see the outer declarations, its
    // predicate and the continuation (a term or predicate, or bottom) also
    // its own declaration of the name.
    void schema(celltype sch, celltype decs, what contkind, celltype cont) {
        switch (kindof(sch)) {
        case con::textsch: {
            celltype sig = sch_sig(sch);
            celltype inner = sig == bottom || name == bottom ? bottom : finddec(name, sigdecs(sig));
            celltype decs2 = inner == bottom ? decs : mkconslist(inner, decs);
            if (cont != bottom) push(contkind, cont, decs2);
            push(what::pred, textsch_pred(sch), decs2);
            push(what::decls, textsch_decls(sch), decs);
            return;
        }
        case con::assch: schema(assch_sch(sch), decs, contkind, cont); return;
        default:
            // A joker or wild schema text refers to nothing.
            if (cont != bottom) push(contkind, cont, decs);
            return;
        }
    }

private:
    celltype name;
    std::vector<celltype> *seen;
    std::vector<task> tasks;

    void push(what kind, celltype item, celltype decs) {
        if (item != bottom) tasks.push_back({kind, item, decs});
    }
    // Pushes in reverse, so that the parts are tested in their order.
    void pushparts(std::initializer_list<std::pair<what, celltype>> parts, celltype decs) {
        for (auto it = parts.end(); it != parts.begin();) {
            --it;
            push(it->first, it->second, decs);
        }
    }

    bool refersto(celltype dec, celltype decs) {
        if (dec == bottom) return false;
        if (seen != nullptr) {
            seen->push_back(dec);
            return false;
        }
        return equalnames(decpname(dec), name) && !memberdec(dec, decs);
    }

    bool step(const task &t) {
        celltype x = t.item, decs = t.decs;
        switch (t.kind) {
        case what::refdec: return refersto(x, decs);
        case what::refdecs:
            for (celltype l = x; l != nil; l = conslist_tail(l))
                if (refersto(conslist_head(l), decs)) return true;
            return false;
        case what::term: term(x, decs); return false;
        case what::pred: pred(x, decs); return false;
        case what::terms:
        case what::decls:
        case what::names: chain(t.kind, x, decs); return false;
        case what::preds:
        case what::decs:
        case what::schs: {
            what each = t.kind == what::preds ? what::pred : t.kind == what::decs ? what::dec : what::sch;
            std::vector<celltype> items;
            for (celltype l = x; l != nil; l = conslist_tail(l)) items.push_back(conslist_head(l));
            for (size_t i = items.size(); i-- > 0;) push(each, items[i], decs);
            return false;
        }
        case what::dec: dec(x, decs); return false;
        case what::sch: schema(x, decs, what::term, bottom); return false;
        case what::name:
            switch (kindof(x)) {
            case con::litname: return false;
            case con::refname: return refersto(refname_dec(x), decs);
            default: badcons(x, "ctname");
            }
        }
        return false;
    }

    // The elements of a term list, a declaration list or a name list.
    void chain(what kind, celltype l, celltype decs) {
        std::vector<celltype> items;
        for (;; ) {
            unsigned k = kindof(l);
            if (kind == what::terms && k == con::consterms) {
                items.push_back(consterms_fore(l));
                l = consterms_rear(l);
            } else if (kind == what::decls && k == con::consdecls) {
                items.push_back(consdecls_fore(l));
                l = consdecls_rear(l);
            } else if (kind == what::names && k == con::consnames) {
                items.push_back(consnames_fore(l));
                l = consnames_rear(l);
            } else {
                break;
            }
        }
        unsigned k = kindof(l);
        if (kind == what::decls && k != con::nildecls) badcons(l, "ctdecls");
        if (kind == what::names && k != con::nilnames) badcons(l, "ctnames");
        what each = kind == what::terms ? what::term : kind == what::decls ? what::dec : what::name;
        for (size_t i = items.size(); i-- > 0;) push(each, items[i], decs);
    }

    // A declaration of a list is tested by its type term.
    void dec(celltype d, celltype decs) {
        switch (kindof(doorval(d))) {
        case con::vardec:
        case con::incldec:
        case con::instdec:
        case con::localdec: push(what::term, tyte_term(dectyte(d)), decs); return;
        case con::asdec: push(what::dec, asdec_dec(d), decs); return;
        default: return;   // jokers and generic parameters hold no term
        }
    }

    void term(celltype t, celltype decs) {
        switch (kindof(t)) {
        case con::refterm: pushparts({{what::terms, refterm_terms(t)}, {what::refdec, refterm_dec(t)}}, decs); return;
        case con::thetaterm:
            pushparts({{what::term, thetaterm_term(t)}, {what::refdecs, thetaterm_decs(t)}}, decs);
            return;
        case con::compterm: schema(compterm_sch(t), decs, what::term, compterm_term(t)); return;
        case con::lambdaterm: schema(lambdaterm_sch(t), decs, what::term, lambdaterm_term(t)); return;
        case con::choiceterm: schema(choiceterm_sch(t), decs, what::term, choiceterm_term(t)); return;
        case con::letterm: schema(letterm_sch(t), decs, what::term, letterm_term(t)); return;
        case con::qntterm: schema(qntterm_sch(t), decs, what::term, qntterm_term(t)); return;
        case con::setterm: push(what::terms, setterm_terms(t), decs); return;
        case con::tupleterm: push(what::terms, tupleterm_terms(t), decs); return;
        case con::prodterm: push(what::terms, prodterm_terms(t), decs); return;
        case con::selterm: push(what::term, selterm_term(t), decs); return;
        case con::hideterm: push(what::term, hideterm_term(t), decs); return;
        case con::psterm: push(what::term, psterm_term(t), decs); return;
        case con::tuselterm: push(what::term, tuselterm_term(t), decs); return;
        case con::decorterm: push(what::term, decorterm_term(t), decs); return;
        case con::srenmterm: push(what::term, srenmterm_term(t), decs); return;
        case con::negterm: push(what::term, negterm_term(t), decs); return;
        case con::preterm: push(what::term, preterm_term(t), decs); return;
        case con::postterm: push(what::term, postterm_term(t), decs); return;
        case con::hushterm: push(what::term, hushterm_term(t), decs); return;
        case con::undecorterm: push(what::term, undecorterm_term(t), decs); return;
        case con::appterm: pushparts({{what::term, appterm_fun(t)}, {what::term, appterm_arg(t)}}, decs); return;
        case con::frcterm: pushparts({{what::term, frcterm_term1(t)}, {what::term, frcterm_term2(t)}}, decs); return;
        case con::pipeterm: pushparts({{what::term, pipeterm_term1(t)}, {what::term, pipeterm_term2(t)}}, decs); return;
        case con::projterm: pushparts({{what::term, projterm_term1(t)}, {what::term, projterm_term2(t)}}, decs); return;
        case con::zovterm: pushparts({{what::term, zovterm_term1(t)}, {what::term, zovterm_term2(t)}}, decs); return;
        case con::logterm: pushparts({{what::term, logterm_term1(t)}, {what::term, logterm_term2(t)}}, decs); return;
        case con::ifterm:
            pushparts({{what::pred, ifterm_pred(t)}, {what::term, ifterm_term1(t)}, {what::term, ifterm_term2(t)}},
                      decs);
            return;
        case con::bindterm: push(what::decls, bindterm_decls(t), decs); return;
        case con::schterm: schema(schterm_sch(t), decs, what::term, bottom); return;
        case con::numbterm:
        case con::strterm: return;
        default: badcons(t, "ctterm");
        }
    }

    void pred(celltype p, celltype decs) {
        switch (kindof(p)) {
        case con::termpred:
            pushparts({{what::term, termpred_term(p)}, {what::refdecs, termpred_decs(p)}}, decs);
            return;
        case con::negpred: push(what::pred, negpred_pred(p), decs); return;
        case con::hushpred: push(what::pred, hushpred_pred(p), decs); return;
        case con::logpred: pushparts({{what::pred, logpred_pred1(p)}, {what::pred, logpred_pred2(p)}}, decs); return;
        case con::qntpred: schema(qntpred_sch(p), decs, what::pred, qntpred_pred(p)); return;
        case con::relpred: pushparts({{what::term, relpred_rel(p)}, {what::term, relpred_term(p)}}, decs); return;
        case con::falsepred:
        case con::truepred:
        case con::nlpred: return;
        case con::cmstmpred: {
            celltype c = cmstmpred_cmstm(p);
            pushparts({{what::names, cmstm_names(c)},
                       {what::pred, cmstm_pre(c)},
                       {what::pred, cmstm_inv(c)},
                       {what::pred, cmstm_post(c)}},
                      decs);
            return;
        }
        default: badcons(p, "ctpred");
        }
    }
};

Boolean test(what kind, celltype item, celltype name, celltype decs) { return capturewalk(name).run(kind, item, decs); }

// The kind of item a capture test walks, for the tests of this file.
bool kindoftest(capturetest fn, what *kind);

// The declarations the parts refer to, by the word of their printing
// names.  A bound declaration can only capture a name that some other
// declaration of the same printing name is referred to by; where no such
// reference exists, the walk of the parts is not needed.
class referred {
public:
    bool known = true;   // every part's test is one of this file's

    void add(celltype part, capturetest fn) {
        what kind;
        if (part == bottom) return;
        if (!kindoftest(fn, &kind)) {
            known = false;
            return;
        }
        std::vector<celltype> decs;
        capturewalk(bottom, &decs).run(kind, part, nil);
        for (celltype d : decs) {
            celltype word, decors;
            if (namespelling(decpname(d), &word, &decors)) byword[word].push_back(d);
        }
    }

    // FALSE when no reference but to dec itself prints as its name.
    bool maycapture(celltype dec) const {
        if (!known) return true;
        celltype word, decors, name = decname(dec);
        if (!namespelling(name, &word, &decors)) return true;
        auto it = byword.find(word);
        if (it == byword.end()) return false;
        for (celltype d : it->second)
            if (d != dec && equalnames(decpname(d), name)) return true;
        return false;
    }

private:
    std::unordered_map<celltype, std::vector<celltype>> byword;
};

// The entries of a renaming display, last pair first, each but the first
// shown followed by ";" and a break.
void pushentries(std::vector<celltype> &v, const std::vector<std::vector<celltype>> &entries) {
    for (size_t i = entries.size(); i-- > 0;) {
        v.insert(v.end(), entries[i].begin(), entries[i].end());
        if (i > 0) {
            v.push_back(texts2shape(";%c", HALFEM));
            v.push_back(SH_BREAK0);
        }
    }
}

}  // namespace

// Each capture test is the walk started on one kind of item.
#define CAPTURETEST(fn, kind) \
    Boolean fn(celltype item, celltype name, celltype decs) { return test(what::kind, item, name, decs); }
CAPTURETEST(ctterm, term)
CAPTURETEST(ctterms, terms)
CAPTURETEST(ctpred, pred)
CAPTURETEST(ctpreds, preds)
CAPTURETEST(ctdec, dec)
CAPTURETEST(ctdecs, decs)
CAPTURETEST(ctdecls, decls)
CAPTURETEST(ctsch, sch)
CAPTURETEST(ctschs, schs)
CAPTURETEST(ctname, name)
CAPTURETEST(ctnames, names)
CAPTURETEST(ctrefdec, refdec)
CAPTURETEST(ctrefdecs, refdecs)
#undef CAPTURETEST

namespace {

bool kindoftest(capturetest fn, what *kind) {
    static const std::pair<capturetest, what> tests[] = {
        {ctterm, what::term},   {ctterms, what::terms}, {ctpred, what::pred},     {ctpreds, what::preds},
        {ctdec, what::dec},     {ctdecs, what::decs},   {ctdecls, what::decls},   {ctsch, what::sch},
        {ctschs, what::schs},   {ctname, what::name},   {ctnames, what::names},   {ctrefdec, what::refdec},
        {ctrefdecs, what::refdecs},
    };
    for (auto &[f, k] : tests)
        if (f == fn) {
            *kind = k;
            return true;
        }
    return false;
}

}  // namespace

Boolean captured(celltype part1, capturetest test1, celltype name, celltype dec, celltype part2, capturetest test2,
                 celltype part3, capturetest test3) {
    celltype decs = mkconslist(dec, nil);
    return (part1 != bottom && test1(part1, name, decs)) || (part2 != bottom && test2(part2, name, decs)) ||
                   (part3 != bottom && test3(part3, name, decs))
               ? TRUE
               : FALSE;
}

celltype breakfree(celltype dec, celltype part1, capturetest test1, celltype part2, capturetest test2,
                   celltype part3, capturetest test3) {
    celltype n = decname(dec);
    for (;;) {
        celltype word, decors;
        if (!namespelling(n, &word, &decors)) badcons(n, "breakfree");
        n = mklitname(word, append(decors, mkconslist(mknatdecor(0), nil)));
        celltype trial = mkvardec(n, decsyn(dec), dectyte(dec));
        setvardecdoc(trial, decdoc(dec));
        if (!captured(part1, test1, n, trial, part2, test2, part3, test3)) return n;
    }
}

void renamecaptures(celltype sch, celltype part1, capturetest test1, celltype part2, capturetest test2,
                    celltype part3, capturetest test3) {
    markstype marks = pptroff != nullptr ? pptroff->marks : NONE;
    if (marks == SCREEN || outputstyle != con::setstyle || sch_sig(sch) == bottom) return;
    referred refs;
    refs.add(part1, test1);
    refs.add(part2, test2);
    refs.add(part3, test3);
    for (listtype l = sigdecs(sch_sig(sch)); l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        if (decpname(d) != decname(d) || !refs.maycapture(d)) continue;
        if (captured(part1, test1, decname(d), d, part2, test2, part3, test3))
            setdecpname(d, breakfree(d, part1, test1, part2, test2, part3, test3));
    }
}

listtype renamereleased(listtype decs1, listtype decs2, listtype res, celltype quantshape) {
    std::vector<std::vector<celltype>> entries;
    for (listtype l1 = decs1, l2 = decs2; l1 != nil; l1 = conslist_tail(l1), l2 = conslist_tail(l2)) {
        celltype d1 = conslist_head(l1), d2 = conslist_head(l2);
        if (equalnames(decpname(d1), decname(d1)) && equalnames(decname(d1), decname(d2))) continue;
        // The released declaration is shown by its name, not a printing name.
        Boolean saved = inscript;
        inscript = TRUE;
        std::vector<celltype> entry;
        pushshapes(entry, pprefname(d2, 0));
        inscript = saved;
        entry.push_back(texts2shape("%c==%c", HALFEM, HALFEM));
        pushshapes(entry, pprefname(d1, 0));
        entries.push_back(entry);
    }
    if (entries.empty()) return res;
    std::vector<celltype> inner;
    pushentries(inner, entries);
    std::vector<celltype> v{text2shape("("), quantshape, blockof(inner), texts2shape("%c%c", HALFEM, SPOT),
                            SH_IBREAK16};
    pushshapes(v, res);
    v.push_back(text2shape(")"));
    return listof(v);
}

listtype renamecaptured(listtype decs1, listtype decs2) {
    std::vector<std::vector<celltype>> entries;
    for (listtype l1 = decs1, l2 = decs2; l1 != nil && l2 != nil; l1 = conslist_tail(l1), l2 = conslist_tail(l2)) {
        celltype d1 = conslist_head(l1), d2 = conslist_head(l2);
        if (equalnames(decpname(d1), decpname(d2))) continue;
        std::vector<celltype> entry;
        pushshapes(entry, pprefname(d2, 0));
        entry.push_back(ppsixthems('/'));
        pushshapes(entry, pprefname(d1, 0));
        entries.push_back(entry);
    }
    if (entries.empty()) return nil;
    std::vector<celltype> v{text2shape("[")};
    pushentries(v, entries);
    v.push_back(text2shape("]"));
    return listof(v);
}

}  // namespace tarno
