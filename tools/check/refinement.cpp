// Checking the paragraphs of program text: a unit paragraph gives a program
// unit, a refine paragraph refines the specification statement of a slot
// into statements, and an expand paragraph fills a web declaration's slot
// with declarations.  Every program declaration is translated into a Z
// paragraph and checked; the frames of specification statements are
// resolved and their postconditions restated about the state after them;
// the structural rules of exits, returns and loops are checked; and a
// refinement's verification conditions are checked, named and kept as the
// open goals of one completed step of the paragraph's proof.
#include <cstdio>
#include <cstring>
#include <string>

#include "checkdocs.h"
#include "eject.h"
#include "refinement.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

celltype ctxtadec = 0, untilpred = 0;

void fwcheckroots(rootops op) {
    if (op == INIT) {
        ctxtadec = bottom;
        untilpred = bottom;
        return;
    }
    rootop(op, &ctxtadec);
    rootop(op, &untilpred);
}

namespace {

// 1 while the statements of a refine paragraph are checked.
int formaldef = 0;

celltype zedof(celltype astm) { return mkastmzed(checker->def, astm); }

// The unit a declaration stands in, for the kinds that record one.
celltype mumof(celltype adec) {
    switch (kindof(adec)) {
    case con::webadec: case con::varadec: case con::bodyadec: case con::pkgadec: case con::paradec:
        return adecmum(adec);
    default: return bottom;
    }
}

// The decoration of an initial value x0.
listtype initialdecor() { return mkconslist(mknatdecor(0), nil); }

void putfirst(celltype word, celltype adec) { setwordadecs(word, mkconslist(adec, word_adecs(word))); }

// ---------------------------------------------------------------- environments

celltype overdecs(celltype env, listtype decs) {
    return decs == nil ? env : mkoversig(env, mkschemasig(sortdecs(decs)));
}

celltype fwinscope(celltype def, celltype env) {
    if (def == bottom) return env;
    if (deopt) fprintf(stderr, "In fwinscope, %s\n", hp_constext(defkind(def)));
    celltype sig = sch_sig(axidef_sch(def));
    return overdecs(env, sig == bottom ? nil : sigdecs(sig));
}

celltype fwinscopes(const std::vector<celltype> &defs, celltype env) {
    for (celltype def : defs) env = fwinscope(def, env);
    return env;
}

celltype intoscope(const std::vector<celltype> &defs, celltype env) {
    for (celltype def : defs) {
        celltype sig = def == bottom ? bottom : sch_sig(axidef_sch(def));
        if (sig != bottom) env = mkoversig(env, sig);
    }
    return env;
}

// ---------------------------------------------------------------- declarations

// The declarations of a translated paragraph take the program
// declaration's site and are checked in turn, each seeing those before it
// (an enumeration's type is the range of its literals); the predicate sees
// them all.
celltype ckadecdef(celltype def, celltype env, nattype site) {
    celltype sch = axidef_sch(def);
    celltype inner = env;
    for (celltype d = textsch_decls(sch); kindof(d) == con::consdecls; d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        if (deckindof(dec) == con::vardec) setvardecsite(dec, site);
        else if (deckindof(dec) == con::gendec) setgendecsite(dec, site);
        vadec(dec);
        typecheck(mkdecsequent(inner, dec));
        nrdecstart(dec);
        inner = overdecs(inner, mkconslist(dec, nil));
    }
    localisesch(sch, currentdoc());
    celltype outer = sch_sig(sch) == bottom ? env : mkoversig(env, sch_sig(sch));
    celltype pred = textsch_pred(sch);
    vapred(pred);
    typecheck(mkpredsequent(outer, pred));
    nrpredstart(pred);
    return outer;
}

celltype ckadec(celltype adec, celltype env);
void ckbody(celltype body, celltype env);
void ckastms(listtype astms, celltype env);

// Each declaration sees the declarations before it; the environment after
// the last is the result.
celltype ckadecs(listtype adecs, celltype env) {
    for (celltype l = adecs; l != nil; l = conslist_tail(l)) env = ckadec(conslist_head(l), env);
    return env;
}

// Variables and parameters: a name declared twice in one unit is reported
// at its earlier declaration.
void objects(celltype adec, listtype names, const char *key) {
    if (kindof(adec) == con::varadec) setvaradecmum(adec, ctxtadec);
    else setparadecmum(adec, ctxtadec);
    for (celltype l = names; l != nil; l = conslist_tail(l)) {
        celltype name = conslist_head(l), word = litname_word(name);
        for (celltype e = word_adecs(word); e != nil; e = conslist_tail(e))
            if (mumof(conslist_head(e)) == ctxtadec) {
                srerror(mkadeczed(checker->def, conslist_head(e)), name, key);
                break;
            }
        putfirst(word, adec);
    }
}

celltype typename_(celltype adec) {
    switch (kindof(adec)) {
    case con::etypadec: return etypadec_name(adec);
    case con::itypadec: return itypadec_name(adec);
    case con::rtypadec: return rtypadec_name(adec);
    case con::atypadec: return atypadec_name(adec);
    case con::rctypadec: return rctypadec_name(adec);
    default: badcons(adec, "ckadec");
    }
}

celltype ckadec(celltype adec, celltype env) {
    unsigned mark = untranslatedmark();
    celltype def = transadec(adec);
    if (untranslated(mark, mkadeczed(checker->def, adec))) def = bottom;
    celltype after = env;
    if (def != bottom) {
        setadecdef(adec, def);
        after = ckadecdef(def, env, adec_site(adec));
    }
    switch (caseof<consof::adec>(adec, "ckadec")) {
    case consof::adec::webadec: setwebadecmum(adec, ctxtadec); break;
    case consof::adec::varadec: objects(adec, varadec_names(adec), "R_MULTIVARDECS"); break;
    case consof::adec::paradec: objects(adec, paradec_names(adec), "R_MULTIPARAMDECS"); break;
    case consof::adec::etypadec: case consof::adec::itypadec: case consof::adec::rtypadec: case consof::adec::atypadec:
    case consof::adec::rctypadec:
        putfirst(litname_word(typename_(adec)), adec);
        break;
    case consof::adec::pkgadec: {
        celltype mum = ctxtadec;
        setpkgadecmum(adec, mum);
        ctxtadec = adec;
        celltype inner = ckadecs(pkgadec_vdecs(adec), after);
        ckadecs(pkgadec_pdecs(adec), inner);
        ctxtadec = mum;
        break;
    }
    case consof::adec::bodyadec: {
        // A subprogram is found by its calls through its name's word.
        celltype mum = ctxtadec;
        putfirst(litname_word(body_name(bodyadec_body(adec))), adec);
        setbodyadecmum(adec, mum);
        ctxtadec = adec;
        ckbody(bodyadec_body(adec), after);
        ctxtadec = mum;
        break;
    }
    case consof::adec::subadec:
        ctxtadec = adec;
        ckbody(subadec_body(adec), after);
        break;
    case consof::adec::conadec: case consof::adec::sprnadec: case consof::adec::oprnadec: case consof::adec::ptypadec:
    case consof::adec::stypadec: case consof::adec::adrepadec: case consof::adec::lnrepadec:
    case consof::adec::enrepadec: case consof::adec::rcrepadec:
        break;
    }
    return after;
}

listtype bodypars(celltype body) {
    switch (kindof(body)) {
    case con::funbody: return funbody_pars(body);
    case con::prcbody: return prcbody_pars(body);
    default: return nil;
    }
}

celltype bodyspec(celltype body) {
    switch (kindof(body)) {
    case con::funbody: return funbody_spec(body);
    case con::prcbody: return prcbody_spec(body);
    default: return bottom;
    }
}

void ckspecastm(celltype spec, celltype env);

// The parameters, then the specification statement, the declarations and
// the statements, each part seeing the parts before it.
void ckbody(celltype body, celltype env) {
    env = ckadecs(bodypars(body), env);
    if (celltype spec = bodyspec(body); spec != bottom) ckspecastm(spec, env);
    env = ckadecs(body_adecs(body), env);
    ckastms(body_astms(body), env);
}

// ---------------------------------------------------------------- statements

// A frame name's program declaration stands in the statement's unit or in
// one around it.
bool adecinscope(celltype word, celltype unit) {
    for (celltype u = unit; u != bottom; u = mumof(u))
        for (celltype l = word_adecs(word); l != nil; l = conslist_tail(l))
            if (mumof(conslist_head(l)) == u) return true;
    return false;
}

void ckframe(celltype spec, celltype env) {
    listbuilder w, w0;
    for (celltype l = specastm_names(spec); l != nil; l = conslist_tail(l)) {
        celltype x = conslist_head(l), word = litname_word(x);
        // A name repeated was reported at its first place and is in w once.
        bool repeated = false;
        for (celltype e = specastm_names(spec); e != l && !repeated; e = conslist_tail(e))
            repeated = litname_word(conslist_head(e)) == word;
        if (!repeated && adecinscope(word, specastm_mum(spec))) {
            celltype dec = decinenv(x, env);
            if (dec != bottom) {
                w.add(dec);
                celltype x0 = mkvardec(mklitname(word, initialdecor()), FALSEBOOLE, dectyte(dec));
                setvardecdoc(x0, currentdoc());
                w0.add(x0);
            }
        } else if (!repeated) {
            srerror(zedof(spec), x, "R_FRAMEUNDEC");
        }
        for (celltype m = conslist_tail(l); m != nil; m = conslist_tail(m))
            if (litname_word(conslist_head(m)) == word) {
                srerror(zedof(spec), conslist_head(m), "R_FRAMEMULTI");
                break;
            }
    }
    setspecastmw(spec, w.finish(nil));
    setspecastmw0(spec, w0.finish(nil));
}

void ckpred(celltype pred, celltype env) {
    vapred(pred);
    typecheck(mkpredsequent(env, pred));
    nrpredstart(pred);
}

// The postcondition restated about the state after the statement: each
// frame variable x is x0 and x' is x, so its primed names are the current
// values and its plain names the initial ones.
void ckspecastm(celltype spec, celltype env) {
    setspecastmmum(spec, ctxtadec);
    setspecastmuntil(spec, untilpred);
    ckframe(spec, env);
    ckpred(specastm_pre(spec), env);
    celltype inner = overdecs(env, specastm_w0(spec));
    std::vector<celltype> w;
    for (celltype l = specastm_w(spec); l != nil; l = conslist_tail(l)) w.push_back(conslist_head(l));
    celltype subpost = specastm_post(spec);
    if (!w.empty()) {
        std::vector<celltype> decs;
        for (size_t k = w.size(); k-- > 0;) {
            celltype word = litname_word(decname(w[k]));
            decs.push_back(definition(mklitname(word, nil), mkrefterm(mkrefname(word, initialdecor()), mknilterms())));
            decs.push_back(definition(mklitname(word, mkconslist(mknextdecor(), nil)), refto(word)));
        }
        subpost = mkqntpred(con::existsqnt, mktextsch(declsof(decs), mktruepred()), subpost);
    }
    setspecastmsubpost(spec, subpost);
    ckpred(subpost, inner);
}

void ckloopbody(celltype loop, listtype astms, celltype until, celltype env) {
    celltype saved = untilpred;
    if (until != bottom) {
        ckpred(until, env);
        untilpred = until;
    }
    if (formaldef == 1 && (astms == nil || conslist_tail(astms) != nil || kindof(conslist_head(astms)) != con::specastm))
        srerror(zedof(loop), bottom, "R_LOOPSPECSTMT");
    ckastms(astms, env);
    untilpred = saved;
}

bool isaexp(celltype c) { return c != bottom && kindof(c) >= con::dnumaexp && kindof(c) <= con::intypaexp; }

void ckastm(celltype astm, celltype env) {
    switch (caseof<consof::astm>(astm, "ckastm")) {
    case consof::astm::specastm: ckspecastm(astm, env); break;
    case consof::astm::nullastm: case consof::astm::callastm: break;
    case consof::astm::assastm:
        if (kindof(assastm_lval(astm)) != con::anam || !isaexp(assastm_rval(astm))) badcons(astm, "ckastm");
        break;
    case consof::astm::exitastm:
        if (formaldef == 1 && untilpred == bottom) srerror(zedof(astm), bottom, "R_EXITNOUNTIL");
        break;
    case consof::astm::retastm:
        if (celltype body = enclosingbody(ctxtadec); body != bottom) {
            unsigned k = kindof(bodyadec_body(body));
            if (k == con::pkgbody) srerror(zedof(astm), bottom, "R_RETURNPKGBODY");
            else if (k == con::prcbody) srerror(zedof(astm), bottom, "R_RETURNPROCBODY");
        }
        break;
    case consof::astm::ifastm:
        ckastms(ifastm_then(astm), env);
        for (celltype l = ifastm_elsif(astm); l != nil; l = conslist_tail(l)) ckastms(pair_right(conslist_head(l)), env);
        ckastms(ifastm_els(astm), env);
        break;
    case consof::astm::caseastm:
        for (celltype l = caseastm_alts(astm); l != nil; l = conslist_tail(l)) ckastms(pair_right(conslist_head(l)), env);
        ckastms(caseastm_dflt(astm), env);
        break;
    case consof::astm::forastm: {
        celltype ctl = forastm_ctl(astm);
        celltype inner = ckadecs(mkconslist(ctl, nil), env);
        celltype saved = ctxtadec;
        ctxtadec = ctl;
        ckloopbody(astm, forastm_astms(astm), forastm_until(astm), inner);
        ctxtadec = saved;
        break;
    }
    case consof::astm::whileastm: {
        celltype c = whileastm_aexp(astm);
        if (c != bottom && !isaexp(c)) badcons(astm, "ckastm");
        ckloopbody(astm, whileastm_astms(astm), whileastm_until(astm), env);
        break;
    }
    }
}

// A subprogram declared without its body has no statements (bottom).
void ckastms(listtype astms, celltype env) {
    if (astms == bottom) return;
    for (celltype l = astms; l != nil; l = conslist_tail(l)) ckastm(conslist_head(l), env);
}

// ---------------------------------------------------------------- the context of a slot

// The paragraphs of program declarations visible at a slot, and the
// paragraph of the innermost function body around it.
struct slotctx {
    std::vector<celltype> visible, results;
};

// The paragraphs of a declaration, up to the declaration stop: a web's are
// those of the declarations that filled its slot, oldest expansion first.
// True when the stop was met.
bool collect(celltype adec, celltype stop, std::vector<celltype> &out);

bool collectall(listtype adecs, celltype stop, std::vector<celltype> &out) {
    for (celltype l = adecs; l != nil; l = conslist_tail(l))
        if (collect(conslist_head(l), stop, out)) return true;
    return false;
}

bool collect(celltype adec, celltype stop, std::vector<celltype> &out) {
    if (adec == stop) return true;
    if (kindof(adec) == con::webadec) {
        for (celltype l = reverse(slot_defs(webadec_slot(adec))); l != nil; l = conslist_tail(l))
            if (defkind(conslist_head(l)) == con::xpandef && collectall(xpandef_adecs(conslist_head(l)), stop, out))
                return true;
        return false;
    }
    if (adec_def(adec) != bottom) out.push_back(adec_def(adec));
    return false;
}

// The units around first, then the unit's own declarations in the order
// written.
slotctx context(celltype stop, celltype unit) {
    if (unit == bottom) return {};
    switch (kindof(unit)) {
    case con::varadec: {
        slotctx c = context(unit, varadec_mum(unit));
        if (adec_def(unit) != bottom) c.visible.push_back(adec_def(unit));
        return c;
    }
    case con::pkgadec: {
        slotctx c = context(unit, pkgadec_mum(unit));
        if (!collectall(pkgadec_vdecs(unit), stop, c.visible)) collectall(pkgadec_pdecs(unit), stop, c.visible);
        return c;
    }
    case con::bodyadec: {
        slotctx c = context(unit, bodyadec_mum(unit));
        celltype body = bodyadec_body(unit);
        if (!collectall(bodypars(body), stop, c.visible)) collectall(body_adecs(body), stop, c.visible);
        if (adec_def(unit) != bottom) c.results = {adec_def(unit)};
        return c;
    }
    case con::subadec: {
        slotctx c;
        celltype body = subadec_body(unit);
        if (!collectall(bodypars(body), stop, c.visible)) collectall(body_adecs(body), stop, c.visible);
        return c;
    }
    default: badcons(unit, "context");
    }
}

slotctx slotcontext(celltype slot) {
    if (celltype astm = slot_astm(slot); astm != bottom) return context(bottom, specastm_mum(astm));
    if (celltype web = slot_adec(slot); web != bottom) return context(web, webadec_mum(web));
    return {};
}

// ---------------------------------------------------------------- the paragraphs

celltype ckrefine(celltype def, celltype env) {
    celltype slot = rfinedef_slot(def);
    celltype spec = slot_astm(slot);
    if (spec == bottom) return env;
    setslotdefs(slot, mkconslist(def, nil));
    formaldef = 1;
    ctxtadec = specastm_mum(spec);
    untilpred = specastm_until(spec);
    slotctx c = slotcontext(slot);
    env = overdecs(fwinscopes(c.visible, env), specastm_w0(spec));
    listtype astms = rfinedef_astms(def);
    ckastms(astms, env);
    listtype vcs = rfinevcs(spec, astms);
    env = intoscope(c.results, intoscope(c.visible, fwinscopes(c.results, env)));
    int n = 1;
    for (celltype l = vcs; l != nil; l = conslist_tail(l), n++) {
        celltype vc = conslist_head(l);
        setthmdefdoc(vc, currentdoc());
        setthmdefenv(vc, env);
        ckdef(vc, env);
        char name[32];
        snprintf(name, sizeof name, "vc%u.%d", natbox_val(slot_num(slot)), n);
        std::u32string z(name, name + strlen(name));
        setthmdefword(vc, yylookup(zstring(z.c_str())));
    }
    listtype goals = gddefs(vcs, FALSE);
    setrfinedeftac(def, mklisttac(mksucctac(nil, goals, goals, bottom), mkfailtac()));
    return env;
}

celltype ckexpand(celltype def, celltype env) {
    celltype slot = xpandef_slot(def);
    celltype web = slot_adec(slot);
    if (web == bottom) return env;
    celltype mum = webadec_mum(web);
    if (mum != bottom) setadectoks(mum, append(adectoks(mum), xpandef_toks(def)));
    setslotdefs(slot, mkconslist(def, slot_defs(slot)));
    formaldef = 0;
    untilpred = bottom;
    env = fwinscopes(slotcontext(slot).visible, env);
    ctxtadec = mum;
    ckadecs(xpandef_adecs(def), env);
    return env;
}

}  // namespace

celltype enclosingbody(celltype unit) {
    celltype u = unit;
    while (u != bottom && kindof(u) == con::varadec) u = varadec_mum(u);
    return u != bottom && kindof(u) == con::bodyadec ? u : bottom;
}

void ckfwdef(celltype def) {
    celltype env = doc_env(currentdoc());
    checker->def = def;
    switch (defkind(def)) {
    case con::unitdef:
        formaldef = 0;
        untilpred = bottom;
        ctxtadec = bottom;
        ckadecs(mkconslist(unit_adec(unitdef_unit(def)), nil), env);
        break;
    case con::rfinedef: env = ckrefine(def, env); break;
    case con::xpandef: env = ckexpand(def, env); break;
    default: badcons(def, "ckfwdef");
    }
    setdefenv(def, env);
    pitchdef(def);
}

}  // namespace tarno
