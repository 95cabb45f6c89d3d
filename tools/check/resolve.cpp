// Resolving references against an environment: names and name lists get
// the declarations they refer to, name types become given or generic types
// in place, and signatures have the types of their components resolved.
// Also the check for repeated generic parameters, and the stand-ins made
// when checking goes on without a real declaration: a dummy declaration of
// an unresolved name and an instantiation environment of fresh variables.
#include <unordered_map>

#include "check.h"
#include "eject.h"
#include "generation.h"
#include "zlib.h"

namespace tarno {

namespace {

// A declaration made by an informal link paragraph.
bool islinkdec(celltype dec) {
    if (deckindof(dec) != con::vardec) return false;
    celltype def = vardec_def(dec);
    return def != bottom && defkind(def) == con::linkdef;
}

// The declaration of a joker, which the parser always declares.
celltype jokerdec(celltype name, celltype env, const char *fatal) {
    celltype dec = decinenv(name, env);
    if (dec == bottom) eject(fatal);
    return dec;
}

}  // namespace

void ckname(celltype name, celltype env) {
    switch (kindof(name)) {
    case con::litname:
    case con::wildname: return;
    case con::refname: {
        celltype dec = decinenv(name, env);
        int link = 0;
        if (dec != bottom && islinkdec(dec)) {
            // A link's declaration stands only for the jump paragraphs.
            if (checker->def == bottom || defkind(checker->def) != con::jumpdef) {
                dec = bottom;
                link = 1;
            }
        }
        if (dec == bottom) undefref(mknamezed(currentdef(), name), name, link);
        else setrefnamedec(name, dec);
        return;
    }
    case con::jokname:
        setjoknamedec(name, jokerdec(jokname_name(name), env, "Undeclared joker in ckname"));
        return;
    case con::asname:
        ckname(asname_jok(name), env);
        ckname(asname_name(name), env);
        return;
    default: badcons(name, "ckname");
    }
}

void cknames(celltype names, celltype env) {
    for (;;) {
        switch (kindof(names)) {
        case con::consnames:
            ckname(consnames_fore(names), env);
            names = consnames_rear(names);
            break;
        case con::nilnames:
        case con::wildnames: return;
        case con::joknames:
            setjoknamesdec(names, jokerdec(joknames_name(names), env, "Undeclared joker in cknames"));
            return;
        case con::asnames:
            cknames(asnames_jok(names), env);
            names = asnames_names(names);
            break;
        default: badcons(names, "cknames");
        }
    }
}

void cktype(celltype type, celltype env) {
    switch (kindof(type)) {
    case con::giventype:
    case con::gentype:
    case con::wildtype: return;
    case con::pstype: cktype(pstype_type(type), env); return;
    case con::prodtype:
        for (listtype l = prodtype_types(type); l != nil; l = conslist_tail(l)) cktype(conslist_head(l), env);
        return;
    case con::schematype: cksig(schematype_sig(type), env); return;
    case con::joktype:
        setjoktypedec(type, jokerdec(joktype_name(type), env, "Undeclared joker in cktype"));
        return;
    case con::nametype: {
        celltype name = nametype_name(type);
        celltype dec = decinenv(name, env);
        if (dec == bottom) {
            srerror(bottom, name, "R_UNDECNAME");
        } else if (deckindof(dec) != con::gendec) {
            srerror(bottom, name, "R_DECNOTTYPE");
        } else {
            celltype def = gendec_def(dec);
            bool given = def != bottom && (defkind(def) == con::givdef || defkind(def) == con::datdef);
            retypenametype(type, given ? con::giventype : con::gentype, dec);
        }
        return;
    }
    default: badcons(type, "cktype");
    }
}

void cksig(celltype sig, celltype env) {
    // Merges nest to any depth: the parts still to do wait on a stack.
    std::vector<celltype> todo{sig};
    while (!todo.empty()) {
        celltype s = todo.back();
        todo.pop_back();
        switch (kindof(s)) {
        case con::schemasig:
            for (listtype l = schemasig_decs(s); l != nil; l = conslist_tail(l)) cktype(decstype(conslist_head(l)), env);
            break;
        case con::varsig: break;
        case con::mergesig:
            todo.push_back(mergesig_sig2(s));
            todo.push_back(mergesig_sig1(s));
            break;
        default: badcons(s, "cksig");
        }
    }
}

std::vector<long> laternamesakes(const std::vector<celltype> &decs) {
    // Walking from the end, the last declaration seen of each word is the
    // nearest later one; namesakes by word are then told apart by their
    // decorations.
    std::vector<long> later(decs.size(), -1);
    std::unordered_map<celltype, std::vector<size_t>> byword;  // positions, nearest first at the back
    for (size_t i = decs.size(); i-- > 0;) {
        celltype dec = decs[i];
        unsigned k = deckindof(dec);
        if (k == con::incldec || k == con::wilddec || k == con::asdec) continue;
        celltype name = decname(dec), word, decors;
        if (!namespelling(name, &word, &decors)) continue;
        std::vector<size_t> &seen = byword[word];
        for (size_t j = seen.size(); j-- > 0;)
            if (equalnames(name, decname(decs[seen[j]]))) {
                later[i] = static_cast<long>(seen[j]);
                break;
            }
        seen.push_back(i);
    }
    return later;
}

void multigens(listtype gens) {
    std::vector<celltype> decs = elements(gens);
    std::vector<long> later = laternamesakes(decs);
    celltype def = currentdef();
    for (size_t i = 0; i < decs.size(); i++)
        if (later[i] >= 0)
            srerror(mkmultized(def, mkdeczed(def, decs[i]), mkdeczed(def, decs[static_cast<size_t>(later[i])])),
                    decname(decs[i]), "R_MULTIGENS");
}

celltype dummydec(celltype name) {
    celltype tyte = mktyte(bottom);
    settytetype(tyte, mkvartype());
    celltype dec = mkvardec(name, FALSEBOOLE, tyte);
    initvardec(dec);
    return dec;
}

listtype dummyenv(listtype gens) {
    listtype env = nil;
    for (listtype l = gens; l != nil; l = conslist_tail(l)) {
        celltype gen = conslist_head(l);
        celltype type;
        if (gendec_fsh(gen) == TRUEBOOLE) {
            type = mkvartype();
            setvartypetame(type, gendec_tame(gen));
        } else {
            type = mkgentype(gen);
        }
        env = mkconslist(mkpair(gen, type), env);
    }
    return env;
}

}  // namespace tarno
