// Type annotation: before the constraints of a paragraph or phrase are made,
// every expression gets a fresh type variable, every schema text and
// declaration a fresh signature variable, every declared carrier a fresh
// type variable and every constrainable generic parameter the schema type
// of its generic signature.  Whatever the slots held is overwritten, so the
// same syntax can be annotated and checked again.
//
// The walk is preorder, a node's own variables made before its parts'; the
// ids of the variables follow that order.  Deep syntax is normal (a
// conjunction of thousands of conjuncts nests to the left, a long set
// display is a long chain), so the parts still to visit wait on an explicit
// stack instead of the C++ call stack.
#include <initializer_list>
#include <vector>

#include "check.h"
#include "list.h"
#include "types.h"
#include "zconsts.h"

namespace tarno {

namespace {

// What an entry of the stack stands for.
enum class part : uint8_t {
    term,
    terms,      // a terms chain
    pred,
    preds,      // a plain list of predicates
    sch,
    schs,       // a plain list of schema texts
    dec,
    decls,      // a decls chain
    cmstm,
    sigofpart,  // an assch or onesch, its parts done: it takes its part's signature
};

class annotator {
public:
    explicit annotator(part what, celltype cell) { todo_.push_back({what, cell}); }

    void run() {
        while (!todo_.empty()) {
            entry e = todo_.back();
            todo_.pop_back();
            visit(e.what, e.cell);
        }
    }

private:
    struct entry {
        part what;
        celltype cell;
    };
    std::vector<entry> todo_;

    // The parts of a node, in the order they are to be annotated.
    void then(std::initializer_list<entry> parts) {
        for (auto p = parts.end(); p != parts.begin();) todo_.push_back(*--p);
    }

    void visit(part what, celltype x) {
        switch (what) {
        case part::term: term(x); break;
        case part::terms:
            if (kindof(x) == con::consterms) then({{part::term, consterms_fore(x)}, {part::terms, consterms_rear(x)}});
            break;
        case part::pred: pred(x); break;
        case part::preds:
            if (x != nil) then({{part::pred, conslist_head(x)}, {part::preds, conslist_tail(x)}});
            break;
        case part::sch: sch(x); break;
        case part::schs:
            if (x != nil) then({{part::sch, conslist_head(x)}, {part::schs, conslist_tail(x)}});
            break;
        case part::dec: dec(x); break;
        case part::decls:
            if (kindof(x) == con::consdecls) then({{part::dec, consdecls_fore(x)}, {part::decls, consdecls_rear(x)}});
            break;
        case part::cmstm:
            then({{part::pred, cmstm_pre(x)}, {part::pred, cmstm_inv(x)}, {part::pred, cmstm_post(x)}});
            break;
        case part::sigofpart:
            setschsig(x, sch_sig(kindof(x) == con::assch ? assch_sch(x) : onesch_sch(x)));
            break;
        }
    }

    void term(celltype t) {
        settermtype(t, mkvartype());
        switch (kindof(t)) {
        case con::refterm: then({{part::terms, refterm_terms(t)}}); break;
        case con::thetaterm: then({{part::term, thetaterm_term(t)}}); break;
        case con::selterm: then({{part::term, selterm_term(t)}}); break;
        case con::psterm: then({{part::term, psterm_term(t)}}); break;
        case con::tuselterm: then({{part::term, tuselterm_term(t)}}); break;
        case con::decorterm: then({{part::term, decorterm_term(t)}}); break;
        case con::srenmterm: then({{part::term, srenmterm_term(t)}}); break;
        case con::negterm: then({{part::term, negterm_term(t)}}); break;
        case con::preterm: then({{part::term, preterm_term(t)}}); break;
        case con::postterm: then({{part::term, postterm_term(t)}}); break;
        case con::hideterm: then({{part::term, hideterm_term(t)}}); break;
        case con::undecorterm: then({{part::term, undecorterm_term(t)}}); break;
        case con::asterm: then({{part::term, asterm_term(t)}}); break;
        case con::compterm: then({{part::sch, compterm_sch(t)}, {part::term, compterm_term(t)}}); break;
        case con::lambdaterm: then({{part::sch, lambdaterm_sch(t)}, {part::term, lambdaterm_term(t)}}); break;
        case con::choiceterm: then({{part::sch, choiceterm_sch(t)}, {part::term, choiceterm_term(t)}}); break;
        case con::letterm: then({{part::sch, letterm_sch(t)}, {part::term, letterm_term(t)}}); break;
        case con::qntterm: then({{part::sch, qntterm_sch(t)}, {part::term, qntterm_term(t)}}); break;
        case con::setterm: then({{part::terms, setterm_terms(t)}}); break;
        case con::tupleterm: then({{part::terms, tupleterm_terms(t)}}); break;
        case con::prodterm: then({{part::terms, prodterm_terms(t)}}); break;
        case con::appterm: then({{part::term, appterm_fun(t)}, {part::term, appterm_arg(t)}}); break;
        case con::frcterm: then({{part::term, frcterm_term1(t)}, {part::term, frcterm_term2(t)}}); break;
        case con::pipeterm: then({{part::term, pipeterm_term1(t)}, {part::term, pipeterm_term2(t)}}); break;
        case con::projterm: then({{part::term, projterm_term1(t)}, {part::term, projterm_term2(t)}}); break;
        case con::zovterm: then({{part::term, zovterm_term1(t)}, {part::term, zovterm_term2(t)}}); break;
        case con::logterm: then({{part::term, logterm_term1(t)}, {part::term, logterm_term2(t)}}); break;
        case con::ifterm:
            then({{part::pred, ifterm_pred(t)}, {part::term, ifterm_term1(t)}, {part::term, ifterm_term2(t)}});
            break;
        case con::bindterm: then({{part::decls, bindterm_decls(t)}}); break;
        case con::schterm: then({{part::sch, schterm_sch(t)}}); break;
        case con::numbterm:
        case con::strterm:
        case con::jokterm:
        case con::decjokterm:
        case con::wildterm:
        case con::oneterm: break;
        default: badcons(t, "vaterm");
        }
    }

    void pred(celltype p) {
        switch (p == bottom ? 0 : kindof(p)) {
        case con::termpred: then({{part::term, termpred_term(p)}}); break;
        case con::negpred: then({{part::pred, negpred_pred(p)}}); break;
        case con::logpred: then({{part::pred, logpred_pred1(p)}, {part::pred, logpred_pred2(p)}}); break;
        case con::qntpred: then({{part::sch, qntpred_sch(p)}, {part::pred, qntpred_pred(p)}}); break;
        case con::relpred: then({{part::term, relpred_rel(p)}, {part::term, relpred_term(p)}}); break;
        case con::aspred: then({{part::pred, aspred_pred(p)}}); break;
        case con::cmstmpred: then({{part::cmstm, cmstmpred_cmstm(p)}}); break;
        case con::falsepred:
        case con::truepred:
        case con::nlpred:
        case con::jokpred:
        case con::wildpred:
        case con::onepred: break;
        default: badcons(p, "vapred");
        }
    }

    void sch(celltype s) {
        switch (s == bottom ? 0 : kindof(s)) {
        case con::textsch: {
            celltype sig = mkvarsig();
            setvarsigsch(sig, s);
            setschsig(s, sig);
            then({{part::decls, textsch_decls(s)}, {part::pred, textsch_pred(s)}});
            break;
        }
        case con::joksch:
        case con::wildsch: setschsig(s, mkschemasig(nil)); break;
        case con::assch: then({{part::sch, assch_jok(s)}, {part::sch, assch_sch(s)}, {part::sigofpart, s}}); break;
        case con::onesch: then({{part::sch, onesch_sch(s)}, {part::sigofpart, s}}); break;
        default: badcons(s, "vasch");
        }
    }

    // A declared carrier: a fresh variable for its type, then its term.
    void carrier(celltype tyte) {
        settytetype(tyte, mkvartype());
        then({{part::term, tyte_term(tyte)}});
    }

    void dec(celltype d) {
        switch (kindof(doordecval(d))) {
        case con::vardec:
            setvardecsig(d, mkvarsig());
            vagtcs(vardec_gtcs(d));
            carrier(vardec_tyte(d));
            break;
        case con::incldec:
            setincldecsig(d, mkvarsig());
            carrier(incldec_tyte(d));
            break;
        case con::instdec:
            setinstdecsig(d, mkvarsig());
            carrier(instdec_tyte(d));
            break;
        case con::localdec: carrier(localdec_tyte(d)); break;
        case con::asdec: then({{part::dec, asdec_dec(d)}}); break;
        case con::gendec:
        case con::jokdec:
        case con::wilddec:
        case con::onedec: break;
        default: badcons(d, "vadec");
        }
    }
};

void annotate(part what, celltype cell) { annotator(what, cell).run(); }

}  // namespace

void vaterm(celltype term) { annotate(part::term, term); }
void vaterms(celltype terms) { annotate(part::terms, terms); }
void vapred(celltype pred) { annotate(part::pred, pred); }
void vapreds(listtype preds) { annotate(part::preds, preds); }
void vasch(celltype sch) { annotate(part::sch, sch); }
void vaschs(listtype schs) { annotate(part::schs, schs); }
void vadec(celltype dec) { annotate(part::dec, dec); }
void vadecls(celltype decls) { annotate(part::decls, decls); }
void vacmstm(celltype cmstm) { annotate(part::cmstm, cmstm); }

void vagtcs(listtype gtcs) {
    for (listtype l = gtcs; l != nil; l = conslist_tail(l)) {
        celltype param = conslist_head(l);
        setgendectype(param, mkschematype(mkgensig(param)));
    }
}

void vadef(celltype def) {
    celltype d = doordefval(def);
    switch (kindof(d)) {
    case con::axidef:
        vagtcs(axidef_gtcs(def));
        vasch(axidef_sch(def));
        break;
    case con::datdef:
        // Each branch's carrier, then its domain's term; a constant branch
        // has no term.
        for (listtype frets = datdef_frets(def); frets != nil; frets = conslist_tail(frets)) {
            for (listtype bras = fret_bras(conslist_head(frets)); bras != nil; bras = conslist_tail(bras)) {
                celltype tyte = dectyte(bra_dec(conslist_head(bras)));
                settytetype(tyte, mkvartype());
                if (tyte_term(tyte) != bottom) vaterm(tyte_term(tyte));
            }
        }
        break;
    case con::thmdef:
        vagtcs(thmdef_gtcs(def));
        vaschs(hyp_schs(thmdef_hyp(def)));
        vapreds(hyp_preds(thmdef_hyp(def)));
        vapreds(thmdef_preds(def));
        break;
    default: badcons(def, "vadef");
    }
}

}  // namespace tarno
