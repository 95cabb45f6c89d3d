// Phrase checks: a phrase typed by the user (a declaration, declarations,
// a decoration, a name, a predicate, a schema text, an expression or a
// list of them), a term or tactic file, or a paragraph built by a command,
// parsed through the mark-up command and checked in the environment of an
// existing paragraph without disturbing its document.  Each runs on a
// context level of its own: its reports are attached to the wrapper
// paragraph the parser made and queued on that level, and the result is
// settled from the queue before the level is popped.  The document's
// flawed flag is the same afterwards as before.  Also the token lookup
// the program grammar asks for at a slot of an expansion or refinement.
#include <cstring>

#include "check.h"
#include "checkdocs.h"
#include "eject.h"
#include "list.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

// ---------------------------------------------------------------- settling

bool iswarning(celltype def) {
    if (defkind(def) != con::reportdef) return false;
    celltype what = reportdef_what(def);
    return what != bottom && strncmp(symtext(what), "Warning", 7) == 0;
}

// The result of a check from the reports queued on its level (newest
// first): the wrapper when there are none, the oldest report that is not a
// warning, or else the last warning, with the wrapper queued on the level
// below, which cknextdef then delivers without reading input.
celltype settle(celltype wrapper) {
    listtype queued = checker->specdefs;
    if (queued == nil) return wrapper;
    celltype last = conslist_head(queued);
    celltype oldest = bottom;
    for (celltype l = queued; l != nil; l = conslist_tail(l))
        if (!iswarning(conslist_head(l))) oldest = conslist_head(l);
    if (oldest != bottom) return oldest;
    checker->next->specdefs = mkconslist(wrapper, checker->next->specdefs);
    return last;
}

// ---------------------------------------------------------------- the frame of every phrase

// The Delta and Xi schemas generated while the phrase was read, checked
// on the phrase's level (the document is not told of them), with env
// extended by what they declare.
celltype withgenerated(celltype env) {
    listtype generated = reverse(phrasedefs);
    phrasedefs = nil;
    for (celltype l = generated; l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        ckdef(def, env);
        celltype sig = sch_sig(axidef_sch(def));
        if (sig != bottom) env = mkoversig(env, mkschemasig(sortdecs(sigdecs(sig))));
    }
    return env;
}

// A phrase of the document: its flawed flag saved and cleared, the symbol
// table cleared, the phrase parsed on a level of its own (so that the
// parser's schema lookup reads the phrase's document, and the templates
// of the level below are in force again afterwards, whatever the parse
// gave), and, when the parser made the expected wrapper, the check run and
// the result settled.  Any other result of the parser is returned as it
// stands.
template <class Parse, class Check>
celltype phrase(celltype doc, unsigned wrapperkind, Parse parse, Check check) {
    ordtype saved = doc_flawed(doc);
    setdocflawed(doc, FALSEBOOLE);
    clearsymtable();
    docstkpush(doc, bottom);
    celltype result = parse();
    if (result != bottom && wrapperkind != 0 && defkind(result) == wrapperkind) {
        checker->def = result;
        check(result);
        result = settle(result);
    }
    phrasedefs = nil;
    docstkpop();
    setdocflawed(doc, saved);
    return result;
}

void nocheck(celltype) {}

// The schema text of a wrapper that must have one.
celltype wrappertext(celltype def) {
    celltype sch = axidef_sch(def);
    if (kindof(sch) != con::textsch) badcons(def, "cknextdec");
    return sch;
}

void checkdec(celltype dec, celltype env) {
    vadec(dec);
    typecheck(mkdecsequent(env, dec));
}

// The expression of a term wrapper annotated and type-checked in env.
celltype checkterm(celltype def, celltype env) {
    celltype term = termdef_term(def);
    vaterm(term);
    typecheck(mktermsequent(withgenerated(env), term));
    return term;
}

}  // namespace

celltype cknextdec(const char *text, celltype env, celltype doc) {
    return phrase(doc, con::axidef, [&] { return yyparsedec(text, doc); }, [&](celltype def) {
        celltype decls = textsch_decls(wrappertext(def));
        if (kindof(decls) != con::consdecls || kindof(consdecls_rear(decls)) == con::consdecls) {
            srerror(bottom, bottom, "R_ONENAMEDEC");
            return;
        }
        celltype dec = consdecls_fore(decls);
        checkdec(dec, withgenerated(env));
        nrdecstart(dec);
    });
}

celltype cknextdecls(const char *text, celltype env, celltype doc) {
    return phrase(doc, con::axidef, [&] { return yyparsedecls(text, doc); }, [&](celltype def) {
        celltype decls = textsch_decls(wrappertext(def));
        celltype scope = withgenerated(env);
        for (celltype d = decls; kindof(d) == con::consdecls; d = consdecls_rear(d)) checkdec(consdecls_fore(d), scope);
        nrdeclsstart(decls);
    });
}

celltype cknextdecor(const char *text, celltype doc) {
    return phrase(doc, 0, [&] { return yyparsedecor(text, doc); }, nocheck);
}

celltype cknextname(const char *text, celltype doc) {
    return phrase(doc, 0, [&] { return yyparsename(text, doc); }, nocheck);
}

celltype cknexttac(const char *path, celltype doc) {
    return phrase(doc, 0, [&] { return yyparsetac(path, doc); }, nocheck);
}

celltype cknextpred(const char *text, celltype env, celltype doc) {
    return phrase(doc, con::axidef, [&] { return yyparsepred(text, doc); }, [&](celltype def) {
        celltype pred = textsch_pred(wrappertext(def));
        vapred(pred);
        typecheck(mkpredsequent(withgenerated(env), pred));
        nrpredstart(pred);
    });
}

celltype cknextsch(const char *text, celltype env, celltype doc) {
    return phrase(doc, con::axidef, [&] { return yyparsesch(text, doc); }, [&](celltype def) {
        celltype sch = axidef_sch(def);
        vasch(sch);
        typecheck(mkschsequent(withgenerated(env), sch));
        nrschstart(sch);
    });
}

celltype cknextterm(const char *text, celltype expect, celltype env, celltype doc, celltype name) {
    return phrase(doc, con::termdef, [&] { return yyparseterm(text, doc); }, [&](celltype def) {
        celltype term = checkterm(def, env);
        celltype infer = term_type(term);
        if (unify(expect, infer) != YES) {
            listtype before = checker->specdefs;
            tcerror("Declaration", expect, "Expression", infer, "T_SUBST", name, mktermzed(def, term));
            if (checker->specdefs != before) settcdefquiet(conslist_head(checker->specdefs), TRUEBOOLE);
        }
        nrtermstart(term);
    });
}

celltype cknextterms(const char *text, celltype expect, celltype env, celltype doc) {
    return phrase(doc, con::termdef, [&] { return yyparseterms(text, doc); }, [&](celltype def) {
        // The parser hands the list over as a set display; it is checked
        // as the tuple of its expressions, so that they may differ in type.
        celltype list = termdef_term(def);
        if (kindof(list) == con::setterm) settermdefterm(def, mktupleterm(setterm_terms(list)));
        celltype tuple = checkterm(def, env);
        celltype infer = term_type(tuple);
        if (unify(expect, infer) != YES)
            tcerror("Expected", expect, "Inferred", infer, "T_EXPRS", bottom, mktermszed(def, tupleterm_terms(tuple)));
        nrtermstart(tuple);
    });
}

celltype ckthatterm(const char *path, celltype env, celltype doc) {
    return phrase(doc, con::termdef, [&] { return yythatterm(path, doc); }, [&](celltype def) {
        nrtermstart(checkterm(def, env));
    });
}

celltype ckthisdef(celltype def, celltype env, celltype doc) {
    return phrase(doc, defkind(def), [&] { return def; }, [&](celltype d) { ckdef(d, env); });
}

// ---------------------------------------------------------------- tokens at a slot

namespace {

// The tokens of the unit and of every unit around it, the outermost's first.
listtype mumtoks(celltype unit) {
    listtype toks = nil;
    for (celltype u = unit; u != bottom; u = adecmum(u)) toks = append(adectoks(u), toks);
    return toks;
}

listtype slottoks(celltype slot) {
    celltype astm = slot_astm(slot), adec = slot_adec(slot);
    celltype unit;
    if (astm != bottom) {
        if (kindof(astm) != con::specastm) badcons(astm, "ck2toks");
        unit = specastm_mum(astm);
    } else if (adec != bottom) {
        unit = adecmum(adec);
    } else {
        srerror(bottom, bottom, "R_SLOTUNDEC");
        return nil;
    }
    return mumtoks(unit);
}

}  // namespace

void installslottokens() { ck2toks = slottoks; }

}  // namespace tarno
