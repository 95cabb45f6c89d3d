// Declared and referenced names: a declaration's name as its declaring
// occurrence (one selectable item, with its generic parameters) or as a
// reference, operator names written with their argument places, the
// pieces of an operator's name, renamings and instantiations.
//
// Typesetting prints a declaration's printing name, which the capture
// check may have changed, except inside scripts, where the name is printed.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "ucs.h"
#include "zlib.h"

namespace tarno {

namespace {


celltype txt(const char *text) { return text2shape(text); }

unsigned deckind(celltype dec) { return kindof(doorval(dec)); }

celltype shownname(celltype dec) { return inscript ? decname(dec) : decpname(dec); }

celltype namedecors(celltype name) {
    celltype word, decors;
    return namespelling(name, &word, &decors) ? decors : nil;
}

// The reference's own empty item (its name's site) in front of shapes.
listtype referenced(listtype shapes, nattype site) {
    if (site == 0) return shapes;
    tracez("N");
    return mkconslist(startmark(), mkconslist(zchar2shape(ENDMARK), shapes));
}

// The start mark, the shapes and the end mark, as a list of items.
listtype selectitems(listtype shapes, nattype site) { return blockshape_shapes(ppselectlist(shapes, site)); }

bool hasgenerics(celltype dec) { return decgens(dec) != nil || decgtcs(dec) != nil; }

// The shapes of a name that has no operator template.
listtype plainname(celltype dec, nattype site, Boolean decp) {
    celltype pn = shownname(dec);
    listtype pieces = nameshapes(pn);
    celltype word = pieces == nil ? texttoshape("") : conslist_head(pieces);
    celltype decors = namedecors(pn);
    if (decors != nil) word = mkblockshape(mkconslist(word, ppdecors(decors)));
    // The index and bare names show no generic parameters.
    listtype gens = nil;
    if (decp && !indexing && hasgenerics(dec))
        gens = mkconslist(zchar2shape(THIRDEM), mkconslist(ppgens(decgens(dec), decgtcs(dec), TRUE), nil));
    if (indexing) return mkconslist(word, nil);
    if (decp) return mkconslist(ppselectshape(word, site), gens);
    return referenced(mkconslist(word, nil), site);
}

}  // namespace

listtype nameshapes(celltype name) {
    celltype word, decors;
    if (!namespelling(name, &word, &decors)) badcons(name, "nameshapes");
    const zchartype *z = wsymtext(word_wsym(word));
    std::vector<celltype> pieces;
    std::vector<zchartype> piece;
    while (*z != 0) {
        if (*z == ' ') {
            z++;
            if (*z == '_') {
                z++;
            } else if (*z == ',') {
                z++;
                if (*z == ',') z++;
            }
            if (*z == ' ') z++;
            continue;
        }
        piece.clear();
        while (*z != 0 && *z != ' ') piece.push_back(*z++);
        piece.push_back(0);
        pieces.push_back(zchars2shape(piece.data()));
    }
    return listof(pieces);
}

celltype ppseqplace() { return textstoshape(",,", ",,", "\\listarg "); }

listtype ppopname(celltype dec, Boolean decp, celltype fix) {
    celltype pn = shownname(dec);
    listtype pieces = nameshapes(pn);
    listtype gens = decgens(dec), gtcs = decgtcs(dec);
    celltype def = decdef(dec);
    ordtype cat = fix_cat(fix);
    std::vector<celltype> after;
    if (decp && cat != GENCAT && hasgenerics(dec) && (def == bottom || defgens(def) == nil)) {
        after.push_back(zchar2shape(HALFEM));
        after.push_back(ppgens(gens, gtcs, TRUE));
        gens = nil;
    }
    bool fillgens = decp && cat == GENCAT && def != bottom;
    celltype decors = namedecors(pn);
    celltype spacer = zchar2shape(cat == RELCAT ? HALFEM : THIRDEM);
    // The template's places and words in order, each marked as one or the
    // other; the spacers go in once it is known what comes after each.
    struct item {
        bool word;
        std::vector<celltype> shapes;
    };
    std::vector<item> items;
    for (celltype l = fix_temp(fix); l != nil; l = conslist_tail(l)) {
        celltype entry = conslist_head(l);
        if (pair_left(entry) != bottom) {
            celltype place;
            if (fillgens && gens != nil) {
                place = ppgen(conslist_head(gens));
                gens = conslist_tail(gens);
            } else {
                place = natbox_val(pair_left(entry)) == SEQRAND ? ppseqplace() : txt("_");
            }
            items.push_back({false, {place}});
        }
        if (pair_right(entry) != bottom) {
            item w{true, {}};
            if (pieces != nil) {
                w.shapes.push_back(conslist_head(pieces));
                pieces = conslist_tail(pieces);
            }
            if (decors != nil) w.shapes.push_back(ppdecorsinst(decors));
            items.push_back(w);
        }
    }
    // The last word and the last place, counted from 1 (0: none).
    size_t lastword = 0, lastplace = 0;
    for (size_t i = 0; i < items.size(); i++) (items[i].word ? lastword : lastplace) = i + 1;
    std::vector<celltype> v;
    for (size_t i = 0; i < items.size(); i++) {
        v.insert(v.end(), items[i].shapes.begin(), items[i].shapes.end());
        if ((items[i].word ? lastplace : lastword) > i + 1) v.push_back(spacer);
    }
    v.insert(v.end(), after.begin(), after.end());
    return listof(v);
}

listtype ppnameetc(celltype dec, nattype site, Boolean decp) {
    celltype name = decname(dec);
    unsigned k = kindof(name);
    if (k == con::jokname || k == con::wildname) {
        celltype shape = k == con::jokname ? ppnameword(jokname_name(name)) : txt("_name");
        listtype that = mkconslist(shape, nil);
        if (indexing) return that;
        if (decp) tracez("D");
        return decp ? mkconslist(ppselectlist(that, site), nil) : referenced(that, site);
    }
    celltype fix = decfix(dec);
    if (decp && !indexing) tracez("D");
    if (fix == bottom) return plainname(dec, site, decp);
    listtype shapes = ppopname(dec, decp, fix);
    if (indexing) return shapes;
    return decp ? selectitems(shapes, site) : referenced(shapes, site);
}

listtype pprefname(celltype dec, nattype site) { return ppnameetc(dec, site, FALSE); }

listtype pprefnameparens(celltype dec, nattype site) {
    listtype shapes = pprefname(dec, site);
    if (decfix(dec) == bottom) return shapes;
    std::vector<celltype> v{txt("(")};
    pushshapes(v, shapes);
    v.push_back(txt(")"));
    return listof(v);
}

Boolean namejoins(celltype name) {

    celltype word, decors;
    // A stroke ends a name apart from what follows it.
    if (!namespelling(name, &word, &decors) || decors != nil) return FALSE;
    const zchartype *z = wsymtext(word_wsym(word));
    zchartype last = 0;
    for (; *z != 0; z++)
        if (*z != ' ') last = *z;
    return last != 0 && (last == '_' || iszsymbol(last) == TRUE) ? TRUE : FALSE;
}

Boolean decnamejoins(celltype dec) { return namejoins(shownname(dec)); }

celltype ppdecname(celltype dec) { return mkblockshape(ppnameetc(dec, decsite(dec), TRUE)); }

celltype pppodname(celltype dec) {
    Boolean saved = indexing;
    indexing = TRUE;
    celltype shape = ppdecname(dec);
    indexing = saved;
    return shape;
}

celltype pprenm(celltype renm) {
    tracez("R");
    celltype dec2 = renm_dec2(renm), dec = renm_dec(renm);
    nattype site = renm_site(renm);
    std::vector<celltype> v{ppdecname(dec2), ppselectlist(nil, name_site(decname(dec2))), ppsixthems('/')};
    if (dec == bottom) {
        v.push_back(startmark());
        v.push_back(ppname(renm_name(renm)));
        v.push_back(zeorzm(site));
    } else if (deckind(dec) == con::gendec) {
        listtype pieces = nameshapes(decname(dec));
        v.push_back(ppselectshape(pieces == nil ? texttoshape("") : conslist_head(pieces), site));
    } else {
        pushshapes(v, pprefname(dec, site));
    }
    return blockof(v);
}

celltype ppinst(celltype terms) {
    std::vector<celltype> v{txt("[")};
    pushshapes(v, ppterms(terms, mkconslist(texts2shape(",%c", HALFEM), mkconslist(SH_BREAK0, nil))));
    v.push_back(txt("]"));
    return blockof(v);
}

}  // namespace tarno
