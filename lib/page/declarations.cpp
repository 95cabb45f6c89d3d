// Declarations and declaration lists.  A declaration is its name as the
// declaration's selectable item, the empty item of the name's site, ":" or
// "==" and its term; declarations written together (x, y : T, one type term
// shared by identity) come back together, the type once after the last
// name.  Every node of a list takes an empty place just before its
// declaration, and the list's end one of its own.  A list of any length is
// built by one loop from its last declaration to its first.
#include <deque>
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

unsigned deckind(celltype dec) { return kindof(doorval(dec)); }

// The empty item of a declared name's site, shown nowhere in an index.
void pushnamesite(std::vector<celltype> &v, celltype dec) {
    if (indexing) return;
    tracez("N");
    v.push_back(ppselectlist(nil, name_site(decname(dec))));
}

// The declaration d is the first of two declared together with the next.
bool together(celltype d, celltype next) {
    return deckind(d) == con::vardec && deckind(next) == con::vardec && dectyte(d) == dectyte(next);
}

// The inclusion of a schema, with the renamings its capture check forced.
celltype ppinclusion(celltype dec) {
    celltype tyte = incldec_tyte(dec), term = tyte_term(tyte);
    celltype shape = ppterm(term);
    celltype termtype = term_type(term) == bottom ? bottom : expandtype(term_type(term));
    celltype declared = tyte_type(tyte) == bottom ? bottom : expandtype(tyte_type(tyte));
    auto schemaset = [](celltype t) {
        return t != bottom && kindof(t) == con::pstype && kindof(pstype_type(t)) == con::schematype;
    };
    if (schemaset(termtype) && schemaset(declared)) {
        listtype renamings = renamecaptured(sigdecs(schematype_sig(pstype_type(termtype))),
                                            sigdecs(schematype_sig(pstype_type(declared))));
        shape = mkblockshape(mkconslist(shape, renamings));
    }
    return shape;
}

// The plain text of a declaration ends with a character that joins a
// symbol written right after it: its term's, or a joker's name.
Boolean decjoins(celltype dec) {
    switch (deckind(dec)) {
    case con::vardec:
    case con::instdec: return termjoins(decterm(dec));
    case con::incldec: return termjoins(tyte_term(incldec_tyte(dec)));
    case con::asdec: return decjoins(asdec_dec(dec));
    default: return FALSE;
    }
}

// The group a list ends in: a joker, a named pattern, a wild list.
listtype tailgroup(celltype tail, listtype sep) {
    std::vector<celltype> v;
    switch (kindof(tail)) {
    case con::nildecls: break;
    case con::jokdecls: pushparened(v, ppname(jokdecls_name(tail)), jokdecls_one(tail) == TRUEBOOLE); break;
    case con::asdecls:
        pushasjoker(v, jokdecls_name(asdecls_jok(tail)));
        pushshapes(v, blockshape_shapes(ppdecls(asdecls_decls(tail), sep)));
        break;
    case con::wilddecls: v.push_back(text2shape("_decls")); break;
    default: badcons(tail, "ppdecls");
    }
    return listof(v);
}

}  // namespace

celltype ppdec(celltype dec) {
    std::vector<celltype> v;
    switch (deckind(dec)) {
    case con::vardec:
    case con::instdec:
        v.push_back(ppdecname(dec));
        pushnamesite(v, dec);
        v.push_back(decsyn(dec) == TRUEBOOLE ? texts2shape("%c==%c", HALFEM, HALFEM) : pphalfems(':'));
        v.push_back(SH_IBREAK06);
        v.push_back(ppterm(decterm(dec)));
        return blockof(v);
    case con::incldec:
        tracez("D");
        return ppselectshape(ppinclusion(dec), incldec_site(dec));
    case con::jokdec:
        tracez("D");
        pushparened(v, ppname(jokdec_name(dec)), jokdec_one(dec) == TRUEBOOLE);
        return ppselectlist(listof(v), jokdec_site(dec));
    case con::asdec:
        tracez("D");
        v.push_back(ppname(decname(asdec_jok(dec))));
        v.push_back(texts2shape("%cas%c", HALFEM, HALFEM));
        v.push_back(ppdec(asdec_dec(dec)));
        return ppselectlist(listof(v), asdec_site(dec));
    case con::wilddec: return ppselectshape(text2shape("_decl"), wilddec_site(dec));
    default: badcons(dec, "ppdec");
    }
}

celltype ppdecls(celltype decls, listtype sep) {
    std::vector<celltype> decs;
    celltype tail = decls;
    for (; kindof(tail) == con::consdecls; tail = consdecls_rear(tail)) decs.push_back(consdecls_fore(tail));
    // g is the current group, built from its end; r the shapes of the
    // groups after it: each group a block that holds the groups after it,
    // the separator in front of the block, so that a separator's line break
    // keeps the margin of the whole list.
    std::deque<celltype> g;
    std::vector<celltype> r;
    auto prepend = [&](listtype shapes) {
        std::vector<celltype> v;
        pushshapes(v, shapes);
        g.insert(g.begin(), v.begin(), v.end());
    };
    prepend(tailgroup(tail, sep));
    tracez("Ds");
    prepend(emptyitem());
    // The current group is complete: it becomes a block in front of r,
    // after the separator that follows the declaration before it.
    auto close = [&](bool withsep, celltype before) {
        std::vector<celltype> block(g.begin(), g.end());
        block.insert(block.end(), r.begin(), r.end());
        r.clear();
        if (withsep) pushshapes(r, sepafter(decjoins(before), sep));
        r.push_back(blockof(block));
        g.clear();
    };
    bool tailopen = true;
    for (size_t i = decs.size(); i-- > 0;) {
        celltype d = decs[i];
        if (i + 1 < decs.size() && together(d, decs[i + 1])) {
            std::vector<celltype> names{ppdecname(d)};
            pushnamesite(names, d);
            pushshapes(names, sepafter(decnamejoins(d), mkconslist(texts2shape(",%c", HALFEM), nil)));
            names.push_back(SH_BREAK0);
            prepend(listof(names));
        } else {
            close(tailopen ? kindof(tail) != con::nildecls : true, d);
            tailopen = false;
            g.push_back(ppdec(d));
        }
        tracez("Ds");
        prepend(emptyitem());
    }
    std::vector<celltype> result(g.begin(), g.end());
    result.insert(result.end(), r.begin(), r.end());
    return blockof(result);
}

}  // namespace tarno
