// The lists the grammar builds.  While a list grows it is kept newest first
// (a conslist, or a consdecls chain for declarations), so that each step is
// one cell; when it is complete it becomes the syntax chain in text order,
// made from the newest end in one pass.  Declarations, name lists, formula
// lists and renamings are made here.
#include "actions.h"
#include "parseinternal.h"
#include "univ.h"

namespace tarno {

listtype lstof(std::initializer_list<celltype> cells) {
    listtype l = nil;
    for (auto c = cells.end(); c != cells.begin();) l = mkconslist(*--c, l);
    return l;
}

listtype catof(std::initializer_list<listtype> lists) {
    listtype l = nil;
    for (auto c = lists.end(); c != lists.begin();) l = append(*--c, l);
    return l;
}

// ---------------------------------------------------------------- declarations

celltype declsof(celltype rev, celltype tail) {
    celltype out = tail;
    for (celltype d = rev; kindof(d) == con::consdecls; d = consdecls_rear(d))
        out = mkconsdecls(consdecls_fore(d), out);
    return out;
}

celltype declspush(celltype rev, celltype decls) {
    for (celltype d = decls; kindof(d) == con::consdecls; d = consdecls_rear(d))
        rev = mkconsdecls(consdecls_fore(d), rev);
    return rev;
}

celltype namedecls(listtype names, ordtype syn, celltype term) {
    celltype type = mktyte(term);
    celltype out = mknildecls();
    for (celltype l = names; l != nil; l = conslist_tail(l)) out = mkconsdecls(mkvardec(conslist_head(l), syn, type), out);
    return out;
}

celltype inclusion(celltype term) {
    if (term == bottom) return mknildecls();
    return mkconsdecls(mkincldec(mktyte(term)), mknildecls());
}

celltype asdecl(celltype jokname, celltype decls) {
    celltype jok = mkjokdec(jokname);
    if (kindof(decls) == con::consdecls) {
        if (kindof(consdecls_rear(decls)) == con::nildecls)
            return mkconsdecls(mkasdec(jok, consdecls_fore(decls)), mknildecls());
        report("S_ASDECL");
    }
    return mkconsdecls(jok, mknildecls());
}

celltype decsof(listtype decs, celltype tail) {
    celltype out = tail;
    for (celltype l = decs; l != nil; l = conslist_tail(l)) out = mkconsdecls(conslist_head(l), out);
    return out;
}

// ---------------------------------------------------------------- names

celltype refnameof(celltype name) {
    if (name == bottom || kindof(name) != con::litname) return name;
    return mkrefname(litname_word(name), litname_decors(name));
}

celltype namesof(listtype names, celltype tail) {
    celltype out = tail;
    for (celltype l = names; l != nil; l = conslist_tail(l)) out = mkconsnames(refnameof(conslist_head(l)), out);
    return out;
}

celltype onejoknames(celltype name) {
    celltype names = mkjoknames(name);
    setjoknamesone(names, TRUEBOOLE);
    return names;
}

celltype selopname(listtype names) {
    celltype name = mkopname(names);
    if (litname_word(name) == equalsword) report("S_REFEQ");
    return name;
}

celltype numeralbox(celltype univ) {
    celltype box = univ == bottom ? bottom : univtonatbox(univ);
    if (box == bottom) report("S_NUMNAT");
    return box;
}

// ---------------------------------------------------------------- formula lists and renamings

celltype frmsof(listtype frms, celltype tail) {
    celltype out = tail;
    for (celltype l = frms; l != nil; l = conslist_tail(l)) out = mkconsfrm(conslist_head(l), out);
    return out;
}

celltype renmsof(listtype renms, celltype tail) {
    celltype out = tail;
    for (celltype l = renms; l != nil; l = conslist_tail(l)) out = mkconsrenms(conslist_head(l), out);
    return out;
}

}  // namespace tarno
