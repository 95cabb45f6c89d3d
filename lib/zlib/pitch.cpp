// Site numbering: ptdef gives every selectable node of a paragraph the next
// site in the order in which the paragraph is written (the written-order
// schedule of sitesched.cpp), stores the count in the paragraph's max, and in
// the same walk records on each declaration a use for every node that refers
// to it, in descending order of position within the document.
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "sitesched.h"

namespace tarno {

namespace {

// The walk in progress: the document numbered for, the last site given, the
// paragraph, and the zed of the innermost hiding construct (or bottom).
struct pitchstate {
    celltype doc;
    nattype sitec;
    celltype superdef;
    celltype superzed;
} pitcher;

inline bool isset(celltype x) { return x != 0 && x != bottom; }

// The position of a use of the zed: the paragraph's base when the paragraph
// is quiet, else base + the zed's site - 1, one higher for all alike.
nattype useposition(celltype zed) {
    celltype def = zed_def(zed);
    if (defquiet(def) == TRUEBOOLE) return def_base(def);
    return def_base(def) + zedsite(zed);
}

// The last use put into each declaration's list: its list cell, position
// and document, and the list's head then.  A use of the same position and
// document put next goes right after it, so that the uses of one
// declaration in a quiet section (which all have its base as their
// position) are recorded in constant time each.  Kept while the heap's
// epoch lasts.
struct lastuse {
    celltype cell, head, doc;
    nattype pos;
};
std::unordered_map<celltype, lastuse> lastuses;
uint32_t lastuseepoch = 0;

// Puts the use u (of the zed position pos) into the list of declaration d:
// after every use of this document at a position at least as high, so that
// the list stays in descending order and equal positions keep the order in
// which they were recorded.  The use is linked into the list where it goes.
void makeuse(celltype d, celltype u, nattype pos) {
    if (lastuseepoch != heapepoch) {
        lastuses.clear();
        lastuseepoch = heapepoch;
    }
    celltype uses = decuses(d);
    lastuse &last = lastuses[d];
    celltype after = 0;   // the last use passed, 0 for none
    if (last.cell != 0 && last.head == uses && last.doc == pitcher.doc && last.pos == pos) {
        after = last.cell;
    } else {
        for (celltype l = uses; l != nil; l = conslist_tail(l)) {
            celltype z = use_zed(conslist_head(l));
            if (defdoc(zed_def(z)) != pitcher.doc || pos > useposition(z)) break;
            after = l;
        }
    }
    celltype cell;
    if (after == 0) {
        cell = mkconslist(u, uses);
        setdecuses(d, cell);
    } else {
        cell = mkconslist(u, conslist_tail(after));
        setconslisttail(after, cell);
    }
    last = {cell, decuses(d), pitcher.doc, pos};
}

// The paragraph of a declaration is neither unknown nor the one numbered.
bool elsewhere(celltype dec) {
    celltype def = decdef(dec);
    return def != bottom && def != pitcher.superdef;
}

// A use of dec at node: a hiduse of the hiding construct in force, else a
// setuse; when numbering for the error document, only uses of the error
// document's own declarations of this paragraph are kept.
void noteuse(celltype dec, celltype node, unsigned rule) {
    celltype base = basedec(dec);
    bool errors = pitcher.doc == errordoc;
    celltype zed;
    switch (rule) {
    case UR_REF:
        if (errors && (decdoc(dec) != errordoc || elsewhere(dec))) return;
        zed = mktermzed(pitcher.superdef, node);
        break;
    case UR_NAME:
        if (errors && elsewhere(base)) return;
        zed = mknamezed(pitcher.superdef, node);
        break;
    default:
        if (errors && (decdoc(base) != errordoc || elsewhere(base))) return;
        zed = mkrenmzed(pitcher.superdef, node);
        break;
    }
    celltype u = pitcher.superzed != bottom ? mkhiduse(pitcher.superzed) : mksetuse(zed);
    makeuse(base, u, useposition(zed));
}

// The declarations of the signatures of schema texts by name, for the
// paragraph being numbered: a paragraph refers to the components of its
// schema texts once per reference, and a long text is searched through an
// index made once.  Emptied by every ptdef (nothing moves during one).
std::unordered_map<listtype, std::unique_ptr<decsbyname>> componentsbyname;

// The declaration of the name among the schema text's components, as
// finddec finds it.
celltype component(celltype name, celltype sch) {
    listtype decs = sigdecs(sch_sig(sch));
    auto made = componentsbyname.find(decs);
    if (made != componentsbyname.end()) return made->second->find(name);
    int n = 0;
    for (listtype l = decs; l != nil && n < 16; l = conslist_tail(l)) n++;
    if (n < 16) return finddec(name, decs);
    return componentsbyname.emplace(decs, std::make_unique<decsbyname>(decs)).first->second->find(name);
}

// The implicit components of a theta term or schema predicate: each taken
// from its schema text's signature when one is given, each recorded as a
// conuse of the construct (unless it belongs to another paragraph), and the
// list of them stored back on the node.
void components(celltype node) {
    bool theta = kindof(node) == con::thetaterm;
    listtype decs = theta ? thetaterm_decs(node) : termpred_decs(node);
    listtype schs = theta ? thetaterm_schs(node) : termpred_schs(node);
    listbuilder out;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype given = conslist_head(l), dec = given;
        if (schs != bottom && schs != nil) {
            celltype sch = conslist_head(schs);
            schs = conslist_tail(schs);
            if (sch != bottom) {
                celltype found = component(decname(given), sch);
                if (found != bottom) dec = found;
            }
        }
        out.add(dec);
        if (elsewhere(basedec(given))) continue;
        makeuse(basedec(dec), mkconuse(pitcher.superzed), useposition(pitcher.superzed));
    }
    listtype renewed = out.finish(nil);
    if (theta) setthetatermdecs(node, renewed);
    else settermpreddecs(node, renewed);
}

// The -dz mark of a site given.
const char *paramark(unsigned k) {
    switch (k) {
    case con::axidef: return "A";
    case con::datdef: return "F";
    case con::sectdef: return "H";
    case con::thmdef: return "|-";
    case con::givdef: return "C";
    case con::linkdef: return "K";
    case con::errordef: return "Y";
    case con::enddef: return "E";
    case con::fixdef: return "f";
    case con::tacdef: return "t";
    default: return nullptr;
    }
}

const char *sitemark(const step &s) {
    switch (s.role) {
    case SR_OPERATOR: return "O";
    case SR_OPEREND:
    case SR_NEWEND: return "n";
    case SR_SELECTOR: return "B";
    case SR_PARA: return paramark(kindof(contentcell(s.node)));
    default: break;
    }
    unsigned k = kindof(contentcell(s.holder));
    switch (familyof[k]) {
    case fam::dec: return k == con::gendec ? "G" : "D";
    case fam::decls: return "Ds";
    case fam::name: return "N";
    case fam::names: return "n";
    case fam::terms: return "S";
    case fam::parent: return "p";
    case fam::pred: return "P";
    case fam::term: return "T";
    case fam::renms: return "Rs";
    case fam::renm: return "R";
    case fam::sch: return "X";
    case fam::str:
    case fam::numb: return "Q";
    default: return nullptr;
    }
}

struct numbering {
    schedctx &ctx;
    std::vector<celltype> hidden;   // the zeds in force outside each hiding construct
    celltype aliasholder = 0;       // a site that is the next one given
    uint16_t aliasat = 0;

    void entering(const step &p) {
        celltype x = p.node;
        if (!isset(x)) return;
        unsigned k = kindof(contentcell(x));
        if (k == con::refterm && refterm_sch(x) != bottom) {
            // A component of a schema: the declaration of its name there.
            setreftermdec(x, component(refterm_name(x), refterm_sch(x)));
        } else if (k == con::vardec && pitcher.doc == errordoc && vardec_doc(x) != bottom) {
            setvardecdoc(x, errordoc);
        }
    }

    int visit(std::vector<step> &steps, size_t, size_t j) {
        const step s = steps[j];
        switch (s.kind) {
        case SK_SITE: {
            nattype n = ++pitcher.sitec;
            cellword(contentcell(s.holder), s.at) = n;
            if (aliasholder != 0) cellword(contentcell(aliasholder), aliasat) = n;
            aliasholder = 0;
            if (dzopt) {
                const char *mark = sitemark(s);
                if (mark != nullptr) fptrace("%s", mark);
            }
            break;
        }
        case SK_ALIAS:
            aliasholder = s.holder;
            aliasat = s.at;
            break;
        case SK_NEST:
            // A report's paragraph is numbered anew, from its own start.
            ptdef(s.node, pitcher.doc);
            return WALK_SKIP;
        case SK_USE: noteuse(s.holder, s.node, s.zedk); break;
        case SK_HIDE:
            hidden.push_back(pitcher.superzed);
            if (pitcher.superzed == bottom) pitcher.superzed = mkzedof(s.zedk, pitcher.superdef, s.node);
            break;
        case SK_UNHIDE:
            pitcher.superzed = hidden.back();
            hidden.pop_back();
            break;
        case SK_THETA: components(s.node); break;
        default: break;
        }
        return WALK_ON;
    }
};

// After a theorem or axiomatic paragraph is numbered for the error document,
// its generic parameters belong to it.
void adoptgenerics(celltype def) {
    unsigned k = kindof(doordefval(def));
    if (k != con::axidef && k != con::thmdef) return;
    for (int second = 0; second < 2; second++) {
        listtype gens = k == con::axidef ? (second ? axidef_gtcs(def) : axidef_gens(def))
                                         : (second ? thmdef_gtcs(def) : thmdef_gens(def));
        for (listtype l = gens; l != nil; l = conslist_tail(l))
            if (gendec_doc(conslist_head(l)) != bottom) setgendecdoc(conslist_head(l), errordoc);
    }
}

}  // namespace

void ptdef(celltype def, celltype doc) {
    defkind(def, "ptdef");
    pitcher = {doc, 0, def, bottom};
    componentsbyname.clear();
    std::unordered_set<celltype> chained;
    schedctx ctx{"pt", &chained};
    numbering walk{ctx, {}, 0, 0};
    traverse(def, PM_NODE, walk, ctx);
    setdefmax(def, pitcher.sitec);
    if (dzopt) fptrace(" defmax=%u", pitcher.sitec);
    if (doc == errordoc) adoptgenerics(def);
}

}  // namespace tarno
