// The rules rebinding and grounding share (bindwalk.h): the map through
// the scopes of schema texts, references, the types of new terms, joker
// lists, the flags of comprehensions and schema texts, and chains.
#include "bindwalk.h"

#include <cstring>

namespace tarno {

// ---------------------------------------------------------------- the map
decmap::decmap(listtype pairs) : pairs_(pairs) {
    std::vector<celltype> ps = elements(pairs);
    for (size_t i = ps.size(); i-- > 0;) push(pair_left(ps[i]), pair_right(ps[i]));
}

celltype decmap::find(celltype dec) const {
    auto it = partner_.find(dec);
    return it == partner_.end() ? bottom : it->second;
}

void decmap::push(celltype old, celltype made) {
    auto it = partner_.find(old);
    undo_.push_back({old, it == partner_.end() ? 0 : it->second});
    partner_[old] = made;
}

void decmap::extend(listtype pairs) {
    pairs_ = append(pairs, pairs_);
    std::vector<celltype> ps = elements(pairs);
    for (size_t i = ps.size(); i-- > 0;) push(pair_left(ps[i]), pair_right(ps[i]));
}

void decmap::add(celltype old, celltype made) {
    pairs_ = mkconslist(mkpair(old, made), pairs_);
    push(old, made);
}

void decmap::restore(const mark &m) {
    while (undo_.size() > m.undo) {
        auto [old, before] = undo_.back();
        undo_.pop_back();
        if (before == 0) partner_.erase(old);
        else partner_[old] = before;
    }
    pairs_ = m.pairs;
}

// ---------------------------------------------------------------- the walk
celltype declaredtype(celltype type, bool element) {
    if (!element) return type;
    type = expandtype(type);
    return is(type, con::pstype) ? pstype_type(type) : type;
}

celltype relationtemplate(celltype rel) {
    if (!is(rel, con::refterm) || refterm_dec(rel) == bottom) return bottom;
    celltype f = decfix(refterm_dec(rel));
    return f != bottom && fix_cat(f) == RELCAT ? f : bottom;
}

unsigned fieldindex(unsigned k, const char *name) {
    const consdesc &c = constable[k];
    for (unsigned i = 0; i < c.nfields; i++)
        if (std::strcmp(c.fields[i].name, name) == 0) return i;
    badcons(bottom, name);
}

namespace {

// The comparisons of the decision procedures, which neither walk takes.
bool comparison(unsigned k) { return k >= con::eqpred && k <= con::geqpred; }

// The binder terms whose body may be left unwritten (the dot flag).
bool binderterm(unsigned k) {
    return k == con::compterm || k == con::choiceterm || k == con::letterm;
}

// The rebound declarations of a text with every inclusion that rebinding
// kept (the source's own cell at the same place) replaced by a new one of
// the same term: localisation writes the type of each inclusion's type
// term, and the kept one belongs to the source text.
celltype ownedinclusions(celltype decls, celltype source) {
    std::vector<celltype> cells;   // the rebound chain's cells, one for each of the source's
    std::vector<bool> kept;        // whether its element is a kept inclusion
    bool any = false;
    celltype end = decls;
    for (; is(end, con::consdecls); end = consdecls_rear(end), source = consdecls_rear(source)) {
        celltype d = consdecls_fore(end);
        cells.push_back(end);
        kept.push_back(isinclusion(d) && d == consdecls_fore(source));
        any = any || kept.back();
    }
    if (!any) return decls;
    for (size_t i = cells.size(); i-- > 0;) {
        celltype d = consdecls_fore(cells[i]);
        if (kept[i]) {
            celltype own = mkincldec(mktyte(tyte_term(incldec_tyte(d))));
            setincldecjoks(own, incldec_joks(d));
            setincldecdoc(own, incldec_doc(d));
            d = own;
        }
        end = mkconsdecls(d, end);
        setdeclsjoks(end, decls_joks(cells[i]));
    }
    return end;
}

}  // namespace

const char *bindwalk::stray(unsigned k) const {
    bool gd = mode == GROUNDING;
    switch (familyof[k]) {
    case fam::term:
        if (k == con::decjokterm || k == con::oneterm) return gd ? "gdterm" : "rbterm";
        if (gd && (k == con::jokterm || k == con::asterm || k == con::wildterm)) return "gdterm";
        return nullptr;
    case fam::terms: return gd && k == con::wildterms ? "gdterms" : nullptr;
    case fam::pred:
        if (k == con::onepred || comparison(k)) return gd ? "gdpred" : "rbpred";
        if (gd && (k == con::jokpred || k == con::aspred || k == con::wildpred)) return "gdpred";
        if (!gd && k == con::specpred) return "rbpred";
        return nullptr;
    case fam::sch:
        if (k == con::onesch) return gd ? "gdsch" : "rbsch";
        return gd && k == con::wildsch ? "gdsch" : nullptr;
    case fam::name: return gd && k == con::wildname ? "gdname" : nullptr;
    case fam::names:
        if (k == con::onenames) return gd ? "gdnames" : "rbnames";
        return gd && k == con::wildnames ? "gdnames" : nullptr;
    case fam::tyte:
    case fam::cmstm:
    case fam::hyp:
    case fam::dec:
    case fam::decls:
    case fam::renms:
    case fam::type:
    case fam::sig: return nullptr;
    case fam::astm:
    case fam::body:
    case fam::adec: return gd ? nullptr : "rbpred";
    default: return gd ? "gdterm" : "rbterm";
    }
}

bool bindwalk::carriesjoks(unsigned k) const {
    if (mode == GROUNDING) return true;
    unsigned f = familyof[k];
    return f != fam::names && f != fam::renms && k != con::schterm;
}

celltype bindwalk::before(celltype x, unsigned k) {
    if (const char *name = stray(k)) badcons(x, name);
    switch (familyof[k]) {
    case fam::decls: return mode == GROUNDING ? gddecls(x) : rbdecls(x);
    case fam::renms: return mode == GROUNDING ? gdrenms(x) : rbrenms(x);
    case fam::tyte:
        if (mode == REBINDING) return rbtyte(x);
        break;
    case fam::dec:
        if (mode == REBINDING) return rbdec(x);
        badcons(x, "gddecls");
    case fam::type: return groundtype(x, map);
    case fam::sig: return groundsig(x, map);
    default: break;
    }
    switch (k) {
    case con::nlpred:
        if (mode == GROUNDING && gdreasoning) {
            celltype t = mktruepred();
            setpredjoks(t, pred_joks(x));
            return t;
        }
        break;
    case con::numbterm:
    case con::strterm:
    case con::jokterm:
    case con::wildterm:
        if (mode == REBINDING) return x;
        break;
    default: break;
    }
    entry.push_back(map.here());
    return 0;
}

fieldaction bindwalk::field(celltype src, unsigned k, unsigned i, uint32_t &v, const uint32_t *done) {
    const consdesc &c = constable[k];
    const fielddesc &d = c.fields[i];
    const char *n = d.name;
    auto is_ = [n](const char *m) { return std::strcmp(n, m) == 0; };
    unsigned family = familyof[k];
    if (family == fam::astm || family == fam::body || family == fam::adec) return programfield(*this, k, i, v);
    if (is_("joks")) return carriesjoks(k) ? FA_CARRY : FA_DEFAULT;
    if (d.family == fam::decor && (d.holds == FH_FAMILY || d.holds == FH_LISTOF)) return FA_CARRY;
    switch (k) {
    case con::refterm:
        if (is_("dec")) {
            v = map.mapped(v);
            return FA_SET;
        }
        if (is_("name")) {
            if (mode == REBINDING) return FA_CARRY;
            celltype dec = map.mapped(refterm_dec(src));
            bindwalk names(GROUNDING, map);
            v = names.run(dec == bottom ? refterm_name(src) : decname(dec));
            return FA_SET;
        }
        if (is_("fix")) return FA_CARRY;
        break;
    case con::refname:
        if (is_("dec")) {
            v = map.mapped(v);
            return FA_SET;
        }
        break;
    case con::thetaterm:
    case con::termpred:
        if (is_("decs")) {
            if (v == bottom) return FA_DEFAULT;
            v = groundthetadecs(v, map);
            return FA_SET;
        }
        break;
    case con::textsch:
        if (is_("pred")) {
            // The text is made of the new declarations and localised, and
            // the predicate is decided under the map extended by the
            // components of the two signatures, position by position.
            celltype decls = done[fieldindex(k, "decls")];
            if (mode == REBINDING) decls = ownedinclusions(decls, textsch_decls(src));
            celltype text = mktextsch(decls, bottom);
            localisesch(text, errordoc);
            map.extend(zip(sigdecs(sch_sig(src)), sigdecs(sch_sig(text))));
            texts.push_back(text);
        }
        break;
    case con::relpred:
        if (is_("fix")) return FA_CARRY;
        break;
    case con::assch:
        // Rebinding takes both parts of a joker text under the map it was
        // given.
        if (is_("sch") && mode == REBINDING) map.restore(entry.back());
        break;
    case con::logpred:
        if (is_("log") && mode == GROUNDING && gdreasoning && kindof(v) == con::andlog &&
            (andlog_and(v) == NLAND || andlog_and(v) == SEMIAND)) {
            v = mkandlog(ANDAND);
            return FA_SET;
        }
        break;
    case con::numbterm:
        if (is_("numb")) {
            v = cpnumb(v);
            return FA_SET;
        }
        break;
    case con::strterm:
        if (is_("str")) {
            v = cpstr(v);
            return FA_SET;
        }
        break;
    case con::jokname:
    case con::jokterms:
    case con::jokdecls:
    case con::joknames:
    case con::joksch:
        // A joker form keeps its name; whether it matches exactly one
        // element is not carried.
        if (is_("name")) return FA_CARRY;
        if (is_("one")) return FA_DEFAULT;
        break;
    default: break;
    }
    return roleaction(c, i);
}

bool bindwalk::renew(celltype, unsigned k) { return k == con::thetaterm || k == con::termpred; }

celltype bindwalk::termtype(celltype src, celltype made) {
    bool gd = mode == GROUNDING;
    switch (kindof(made)) {
    case con::thetaterm: {
        celltype t = term_type(thetaterm_term(made));
        celltype e = expandtype(prune(t));
        if (is(e, con::pstype)) t = pstype_type(e);
        return gd ? t : groundtype(t, map);
    }
    case con::ifterm: return gd ? term_type(ifterm_term2(made)) : groundtype(term_type(ifterm_term2(src)), map);
    case con::bindterm: {
        listtype decs = trip_first(mergedecs(sortdecs(decls2decs(bindterm_decls(made))), FALSE));
        celltype t = mkschematype(mkschemasig(decs));
        return gd ? t : groundtype(t, map);
    }
    case con::schterm: return mkpstype(mkschematype(sch_sig(schterm_sch(made))));
    default: return groundtype(term_type(src), map);
    }
}

celltype bindwalk::make(celltype src, unsigned k, const uint32_t *given, uint32_t carried) {
    const consdesc &c = constable[k];
    if (k == con::textsch) {
        celltype text = texts.back();
        settextschpred(text, given[fieldindex(k, "pred")]);
        if (textsch_bar(src) == FALSEBOOLE) settextschbar(text, FALSEBOOLE);
        setschjoks(text, sch_joks(src));
        return text;
    }
    uint32_t vals[32];
    std::memcpy(vals, given, c.nfields * sizeof(uint32_t));
    if (binderterm(k)) {
        // A dot left out stays out, but a comprehension over a text made of a
        // single term shows its term again.
        unsigned dot = fieldindex(k, "dot");
        bool out = cellhalf(contentcell(src), c.fields[dot].offset) == FALSEBOOLE &&
                   (k != con::compterm || !istermsch(vals[fieldindex(k, "sch")]));
        vals[dot] = out ? FALSEBOOLE : TRUEBOOLE;
        carried |= 1u << dot;
    } else if (k == con::refterm && mode == REBINDING) {
        celltype dec = vals[fieldindex(k, "dec")];
        if (dec != bottom) vals[fieldindex(k, "name")] = decname(dec);
    } else if (k == con::relpred && mode == REBINDING) {
        vals[fieldindex(k, "fix")] = relationtemplate(vals[fieldindex(k, "rel")]);
    }
    celltype made = makenode(k, vals, carried, contentcell(src));
    if (familyof[k] == fam::term) {
        settermtype(made, termtype(src, made));
    } else if (k == con::logpred && kindof(logpred_log(src)) == con::andlog && chains(src)) {
        chainlatter(logpred_pred1(made), logpred_pred2(made));
    }
    return made;
}

bool bindwalk::isand(celltype p) { return is(p, con::logpred) && kindof(logpred_log(p)) == con::andlog; }

// The walk makes conjunctions after their parts, so the memory knows p's
// own answer when p ∧ q is made.
bool bindwalk::chains(celltype conj) { return chained.chains(conj); }

celltype bindwalk::after(celltype src, unsigned k, celltype result) {
    decmap::mark saved = entry.back();
    entry.pop_back();
    // A schema text hands its scope to the construct around it (rebinding
    // only when the text was remade); in grounding so do the schema part of
    // a joker text and a list of hypotheses.
    bool exports = k == con::textsch ? mode == GROUNDING || result != src
                                     : mode == GROUNDING && (k == con::assch || k == con::hyp);
    if (!exports) map.restore(saved);
    if (k == con::textsch) texts.pop_back();
    return result;
}

celltype bindrun(bindmode m, celltype x, listtype pairs) {
    decmap map(pairs);
    bindwalk w(m, map);
    return w.run(x);
}

pairtype bindrunscope(bindmode m, celltype x, listtype pairs) {
    decmap map(pairs);
    bindwalk w(m, map);
    celltype made = w.run(x);
    return mkpair(made, map.list());
}

}  // namespace tarno
