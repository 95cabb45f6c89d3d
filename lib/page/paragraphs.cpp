// Whole paragraphs: the boxes, free types, given sets, section headers,
// conjectures, operator templates, type paragraphs, source-text paragraphs
// and trace paragraphs, each between the frame characters that open and
// close a paragraph of its kind.  The body of a paragraph is one selectable
// item; what stands on the opening line (a schema's name and formals, a
// conjecture's name in LaTeX) are the arguments of the opening mark-up.
// The report paragraphs are laid out in reports.cpp.
#include <deque>
#include <vector>

#include "page.h"
#include "programs.h"
#include "shapelists.h"
#include "zconsts.h"
#include "zlib.h"

namespace tarno {

namespace {

bool set() { return outputstyle == con::setstyle; }
bool latexplain() { return !set() && latexmarkup(); }

const zchartype *wordtext(celltype word) { return wsymtext(word_wsym(word)); }

void push(std::vector<celltype> &v, zchartype c) { v.push_back(zchar2shape(c)); }

// The brace that opens (U+E037 before it in the key) or closes (U+E038) a
// LaTeX schema box's name: written as it is in both renderings, under a key
// of its own, since the brace's own key holds the shape of a set display's
// brace, which LaTeX mark-up writes "\{".
celltype namebrace(zchartype box, const char *brace) {
    zchartype key[] = {box, static_cast<zchartype>(brace[0]), 0};
    fmthashstruct *r = findfhp(key, brace, brace);
    return set() ? r->troff : r->ascii;
}
void nl(std::vector<celltype> &v) { v.push_back(SH_NEWLINE); }

// The empty item of a declared name's site.
void pushnamesite(std::vector<celltype> &v, celltype dec) {
    tracez("N");
    v.push_back(ppselectlist(nil, name_site(decname(dec))));
}

void ppaxidef(std::vector<celltype> &v, celltype def) {
    celltype sch = axidef_sch(def);
    listtype gens = axidef_gens(def), gtcs = axidef_gtcs(def);
    bool formals = gens != nil || gtcs != nil;
    ordtype box = axidef_box(def);
    if (box == con::namebox) {
        // The schema's name and formals are the opening line's arguments;
        // the box's body is the schema text of the declared schema term.
        celltype dec = consdecls_fore(textsch_decls(sch));
        push(v, SCHOPEN);
        // LaTeX takes the name as the opening's braced argument directly.
        if (!latexplain()) v.push_back(texttoshape(" "));
        v.push_back(startmark());
        if (latexplain()) v.push_back(namebrace(SCHOPEN, "{"));
        v.push_back(ppdecname(dec));
        if (latexplain()) v.push_back(namebrace(SCHCLOSE, "}"));
        pushnamesite(v, dec);
        pushshapes(v, ppdefgens(gens, gtcs, nil, FALSE));
        nl(v);
        v.push_back(ppvsch(schterm_sch(decterm(dec))));
        push(v, ENDMARK);
        nl(v);
        push(v, SCHCLOSE);
        nl(v);
        return;
    }
    zchartype open, close;
    if (box == con::omitbox) open = PLAINOPEN, close = PLAINCLOSE;
    else if (box == con::anonbox && !formals) open = AXOPEN, close = AXCLOSE;
    else if (box == con::anonbox) open = GENOPEN, close = GENCLOSE;
    else badord(box, "ppdef");
    push(v, open);
    if (!formals) {
        nl(v);
        v.push_back(startmark());
    } else {
        pushshapes(v, ppdefgens(gens, gtcs, nil, TRUE));
        if (set()) v.push_back(texttoshape(" []"));
        nl(v);
    }
    v.push_back(ppvsch(sch));
    push(v, ENDMARK);
    nl(v);
    push(v, close);
    nl(v);
}

void ppdatdef(std::vector<celltype> &v, celltype def) {
    push(v, PLAINOPEN);
    nl(v);
    v.push_back(startmark());
    for (listtype l = datdef_frets(def); l != nil; l = conslist_tail(l)) {
        celltype fret = conslist_head(l), dec = fret_dec(fret);
        v.push_back(ppdecname(dec));
        v.push_back(texts2shape("%c::=", HALFEM));
        pushnamesite(v, dec);
        v.push_back(SH_IBREAK16);
        listtype sep = mkconslist(pphalfems('|'), mkconslist(SH_BREAK0, nil));
        v.push_back(pplist(fret_bras(fret), nil, sep, ppbra, nil));
        if (conslist_tail(l) != nil) {
            v.push_back(texttoshape(" &"));
            nl(v);
        }
    }
    push(v, ENDMARK);
    nl(v);
    push(v, PLAINCLOSE);
    nl(v);
}

void ppgivdef(std::vector<celltype> &v, celltype def) {
    push(v, PLAINOPEN);
    nl(v);
    v.push_back(startmark());
    v.push_back(ppgens(givdef_gens(def), nil, TRUE));
    push(v, ENDMARK);
    nl(v);
    push(v, PLAINCLOSE);
    nl(v);
}

void ppsectdef(std::vector<celltype> &v, celltype def) {
    push(v, SECTOPEN);
    nl(v);
    v.push_back(startmark());
    v.push_back(texts2shape("section%c%s", HALFEM, wordtext(sectdef_word(def))));
    listtype parents = sectdef_parents(def);
    if (parents != nil) {
        v.push_back(SH_IBREAK16);
        v.push_back(texts2shape("parents%c", HALFEM));
        for (listtype l = parents; l != nil; l = conslist_tail(l)) {
            v.push_back(startmark());
            v.push_back(zchars2shape(wordtext(parent_word(conslist_head(l)))));
            push(v, ENDMARK);
            if (conslist_tail(l) != nil) {
                v.push_back(texts2shape(",%c", HALFEM));
                v.push_back(SH_BREAK0);
            }
        }
    }
    push(v, ENDMARK);
    nl(v);
    push(v, SECTCLOSE);
    nl(v);
}

void ppthm(std::vector<celltype> &v, celltype def) {
    celltype word = thmdef_word(def);
    bool named = word != bottom;
    push(v, THMOPEN);
    if (latexplain()) {
        push(v, THMNAMEOPEN);
        v.push_back(named ? zchars2shape(wordtext(word)) : texttoshape(" "));
        push(v, THMNAMECLOSE);
    }
    nl(v);
    v.push_back(startmark());
    pushshapes(v, ppthmdef(def));
    push(v, ENDMARK);
    nl(v);
    push(v, THMCLOSE);
    if (named && !latexplain()) {
        v.push_back(texttoshape(" "));
        if (set()) push(v, THMNAMEOPEN);
        v.push_back(zchars2shape(wordtext(word)));
        if (set()) push(v, THMNAMECLOSE);
    }
    nl(v);
    tracez("|-");
}

void ppfixdef(std::vector<celltype> &v, celltype def) {
    push(v, PLAINOPEN);
    nl(v);
    v.push_back(startmark());
    v.push_back(pplist(fixdef_fixs(def), nil, mkconslist(SH_NEWLINE, nil), ppfix, nil));
    v.push_back(zeorzm(defsite(def)));
    nl(v);
    push(v, PLAINCLOSE);
}

void pptacdef(std::vector<celltype> &v, celltype def) {
    push(v, set() ? PLAINOPEN : TACOPEN);
    nl(v);
    v.push_back(startmark());
    if (tacdef_word(def) != bottom) v.push_back(texts2shape("%s%c", wordtext(tacdef_word(def)), zchartype(' ')));
    v.push_back(ppjoks(tacdef_joks(def)));
    v.push_back(pphalfems('|'));
    v.push_back(SH_IBREAK06);
    v.push_back(pptactic(tacdef_tac(def)));
    push(v, ENDMARK);
    nl(v);
    push(v, TACCLOSE);
}

void pptypdef(std::vector<celltype> &v, celltype def) {
    if (set()) {
        push(v, PLAINOPEN);
        nl(v);
    }
    v.push_back(pptype(typdef_type(def)));
    listtype constraints = typdef_constraints(def);
    if (constraints != bottom && constraints != nil) {
        nl(v);
        v.push_back(ppconstraints(constraints));
    }
    nl(v);
    if (set()) {
        push(v, PLAINCLOSE);
        nl(v);
    }
}

// A source-text paragraph has one site: one item around the zed it shows.
// The marks inside the zed's shape, left out, are those of the zed's own
// paragraph, whose sites they number (the source-text paragraph has no
// reports of its own to look their sites up in).
void ppasciidef(std::vector<celltype> &v, celltype def) {
    celltype zed = conslist_head(cmd_zeds(asciidef_cmd(def)));
    v.push_back(startmark());
    celltype saved = curdefn;
    curdefn = zed_def(zed);
    v.push_back(withoutsels(ppzed(zed)));
    curdefn = saved;
    v.push_back(zeorzm(defsite(def)));
    nl(v);
}

// A trace paragraph: the declaration's name, ":" and its type, as one item.
void pptracedef(std::vector<celltype> &v, celltype def) {
    if (set()) {
        push(v, PLAINOPEN);
        nl(v);
    }
    v.push_back(startmark());
    pushshapes(v, pprefname(tracedef_dec(def), 0));
    v.push_back(pphalfems(':'));
    v.push_back(pptype(tracedef_type(def)));
    v.push_back(zeorzm(defsite(def)));
    nl(v);
    if (set()) {
        push(v, PLAINCLOSE);
        nl(v);
    }
}

// The prefixes of a list: prefixes[i] holds its first i elements.
std::vector<listtype> prefixes(listtype l) {
    std::vector<celltype> items;
    for (; l != nil; l = conslist_tail(l)) items.push_back(conslist_head(l));
    std::vector<listtype> out(items.size() + 1, nil);
    std::vector<celltype> first;
    for (size_t i = 1; i <= items.size(); i++) {
        first.push_back(items[i - 1]);
        out[i] = listof(first);
    }
    return out;
}

}  // namespace

celltype ppdef(celltype def) {
    if (dzopt) fptrace("\nppdef: ");
    std::vector<celltype> v;
    switch (kindof(doordefval(def))) {
    case con::axidef:
        ppaxidef(v, def);
        tracez("A");
        break;
    case con::datdef:
        ppdatdef(v, def);
        tracez("F");
        break;
    case con::givdef:
        ppgivdef(v, def);
        tracez("C");
        break;
    case con::sectdef: ppsectdef(v, def); break;
    case con::thmdef: ppthm(v, def); break;
    case con::fixdef: ppfixdef(v, def); break;
    case con::tacdef: pptacdef(v, def); break;
    case con::typdef: pptypdef(v, def); break;
    case con::asciidef: ppasciidef(v, def); break;
    case con::tracedef: pptracedef(v, def); break;
    case con::unitdef: ppunitdef(v, def); break;
    case con::rfinedef: pprfinedef(v, def); break;
    case con::xpandef: ppxpandef(v, def); break;
    case con::linkdef:
    case con::jumpdef:
    case con::errordef:
    case con::reportdef:
    case con::enddef:
    case con::tcdef:
    case con::yydef: ppreport(v, def); break;
    default: badcons(def, "ppdef");
    }
    return blockof(v);
}

listtype ppthmdef(celltype def) {
    celltype hyp = thmdef_hyp(def);
    listtype schs = hyp_schs(hyp), hpreds = hyp_preds(hyp), concls = thmdef_preds(def);
    listtype gens = thmdef_gens(def), gtcs = thmdef_gtcs(def);
    // Every renaming before anything is built: each schema text against
    // those before it, the hypothesis predicates and the conclusions.
    std::vector<listtype> before = prefixes(schs);
    std::vector<celltype> sch;
    for (listtype l = schs; l != nil; l = conslist_tail(l)) sch.push_back(conslist_head(l));
    for (size_t i = sch.size(); i-- > 0;) renamecaptures(sch[i], before[i], ctschs, hpreds, ctpreds, concls, ctpreds);

    std::vector<celltype> v;
    listtype sep = mkconslist(pphalfems(';'), mkconslist(SH_BREAK0, nil));
    for (size_t i = 0; i < sch.size(); i++) {
        if (i > 0) {
            v.push_back(texts2shape("%c%c", HALFEM, DAGGER));
            v.push_back(SH_BREAK1);
        }
        celltype s = sch[i];
        if (kindof(s) != con::textsch) {
            v.push_back(ppsch(s, bottom, nullptr));
            continue;
        }
        tracez("X");
        v.push_back(ppselectshape(ppdecls(textsch_decls(s), sep), sch_site(s)));
        pushshapes(v, emptysels(pppred(textsch_pred(s), FALSE)));
    }
    if (hpreds != nil) {
        v.push_back(pphalfems('|'));
        if (schs != nil) v.push_back(SH_IBREAK16);
        v.push_back(mkblockshape(pppreds(hpreds)));
    }
    bool formals = gens != nil || gtcs != nil;
    if (formals) {
        bool follows = !v.empty();
        if (follows) v.insert(v.begin(), SH_BREAK1);
        v.insert(v.begin(), ppgens(gens, gtcs, TRUE));
    }
    std::vector<celltype> conclusion{texts2shape("%c%c?%c", HALFEM, TURNSTILE, HALFEM), SH_IBREAK16};
    if (concls != nil) conclusion.push_back(mkblockshape(pppreds(concls)));
    if (v.empty()) return listof(conclusion);
    v.push_back(schs != nil || hpreds != nil ? SH_NEWLINE : SH_BREAK1);
    v.insert(v.end(), conclusion.begin(), conclusion.end());
    return listof(v);
}

celltype ppfix(celltype fix) {
    bool rel = fix_cat(fix) == RELCAT;
    celltype space = zchar2shape(rel ? HALFEM : THIRDEM);
    std::vector<celltype> pairs;
    for (listtype l = fix_temp(fix); l != nil; l = conslist_tail(l)) pairs.push_back(conslist_head(l));
    std::deque<celltype> d{text2shape(")")};
    bool opseen = false, randseen = false;
    for (size_t i = pairs.size(); i-- > 0;) {
        celltype slot = pair_left(pairs[i]), word = pair_right(pairs[i]);
        if (word != bottom) {
            if (randseen) d.push_front(space);
            d.push_front(zchars2shape(wordtext(word)));
            opseen = true;
        }
        if (slot != bottom) {
            ordtype rand = natbox_val(slot);
            if (rand != con::normrand && rand != con::seqrand) badord(rand, "ppfix");
            if (opseen) d.push_front(space);
            d.push_front(rand == con::normrand ? text2shape("_") : ppseqplace());
            randseen = true;
        }
    }
    d.push_front(text2shape("("));
    bool infix = !pairs.empty() && pair_left(pairs.front()) != bottom && pair_right(pairs.back()) == bottom;
    if (!rel && infix) {
        d.push_front(texts2shape(fix_assoc(fix) == TRUEBOOLE ? "%cleftassoc%c" : "%crightassoc%c", HALFEM, HALFEM));
        d.push_front(ppnat(fix_prec(fix)));
    }
    const char *category = rel ? "relation%c" : fix_cat(fix) == GENCAT ? "generic%c" : "function%c";
    d.push_front(texts2shape(category, HALFEM));
    return blockof(std::vector<celltype>(d.begin(), d.end()));
}

}  // namespace tarno
