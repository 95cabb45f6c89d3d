// Zeds: the shape of the one syntax node a zed refers to, by the zed's
// kind, for selections shown in menus and dialogues, tactic arguments, the
// source-text paragraph and the expression of a type error.
#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

celltype ppzeddec(celltype dec) {
    unsigned k = kindof(doorval(dec));
    if (k == con::incldec) return ppselectshape(ppterm(decterm(dec)), decsite(dec));
    if (kindof(doorval(basedec(dec))) == con::gendec) return ppgen(dec);
    if (k == con::jokdec) return ppname(jokdec_name(dec));
    return ppdec(dec);
}

listtype separator(char c) { return mkconslist(texts2shape("%c%c", zchartype(c), HALFEM), mkconslist(SH_BREAK0, nil)); }

}  // namespace

celltype ppzed(celltype zed) {
    switch (kindof(zed)) {
    case con::termzed: return ppterm(termzed_term(zed));
    case con::predzed: return pppred(predzed_pred(zed), TRUE);
    case con::schzed: return ppsch(schzed_sch(zed), bottom, nullptr);
    case con::deczed: return ppzeddec(deczed_dec(zed));
    case con::defzed: return ppdef(zed_def(zed));
    case con::renmzed: return ppname(renm_name(renmzed_renm(zed)));
    case con::multized: return ppzed(multized_zed1(zed));
    case con::typezed: return pptype(typezed_type(zed));
    case con::sigzed: return mkblockshape(ppsig(sigzed_sig(zed)));
    case con::tuselzed: return ppnat(tuselterm_nat(tuselzed_term(zed)));
    case con::parentzed: return zchars2shape(wsymtext(word_wsym(parent_word(parentzed_parent(zed)))));
    case con::astmzed: return ppastm(astmzed_astm(zed));
    case con::adeczed: return ppadec(adeczed_adec(zed));
    case con::termszed: return mkblockshape(ppterms(termszed_terms(zed), separator(',')));
    case con::declszed: return ppdecls(declszed_decls(zed), separator(';'));
    case con::namezed: return ppname(namezed_name(zed));
    case con::nameszed: return mkblockshape(ppnames(nameszed_names(zed)));
    case con::strzed: return mkblockshape(ppstr(strzed_str(zed)));
    case con::symzed: return texttoshape(symtext(symzed_sym(zed)));
    default: badcons(zed, "ppzed");
    }
}

}  // namespace tarno
