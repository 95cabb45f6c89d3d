// The search by site, the inverse of the numbering: it walks the same
// written-order schedule (sitesched.cpp), compares the sites stored there
// with the one wanted, and enters only the parts whose range can hold it: a
// part is passed over when the part after it already begins at or before the
// site wanted.  The first site found ends the search, which returns from its
// loop at once (the walk keeps its own stack, so nothing is unwound).  A
// tracing search records the terms, predicates and schema texts it enters;
// the search of a document links them into the found zed's chain.
#include <cstring>
#include <vector>

#include "sitesched.h"

namespace tarno {

celltype actrace = 0;
const char *rootpath = "";

namespace {

// The search in progress.
nattype wanted = 0;
celltype wanteddef = 0;
celltype foundzed = 0;
bool actracing = false;
uint32_t acspaceused = 0;

inline bool isset(celltype x) { return x != 0 && x != bottom; }

// The trace marks of a site compared, by the family of its holder.
void sitemark(const step &s, nattype site) {
    unsigned k = kindof(contentcell(s.holder));
    switch (familyof[k]) {
    case fam::dec: fptrace(k == con::gendec ? "G%u" : "D%u", site); break;
    case fam::decls: fptrace("Ds%u", site); break;
    case fam::name: fptrace("N%u", site); break;
    case fam::names: fptrace("n%u", site); break;
    case fam::pred: fptrace("P%u", site); break;
    case fam::renms: fptrace("Rs%u", site); break;
    case fam::renm: fptrace("R"); break;
    case fam::sch: fptrace("X%u", site); break;
    case fam::term: fptrace("T%u", site); break;
    case fam::terms: fptrace("Ts%u", site); break;
    case fam::str:
    case fam::numb: fptrace("Q"); break;
    default: break;
    }
}

void paramark(celltype def) {
    unsigned k = kindof(doordefval(def));
    fptrace("\nacdef: %s", hp_constext(k));
    switch (k) {
    case con::axidef: fptrace("A"); break;
    case con::datdef: fptrace("F"); break;
    case con::givdef: fptrace("C"); break;
    case con::linkdef: fptrace("K"); break;
    case con::errordef: fptrace("Y"); break;
    default: break;
    }
}

struct searching {
    schedctx &ctx;
    celltype pending = 0;   // a construct entered, traced unless its own site is wanted

    void entering(const step &p) {
        celltype x = p.node;
        unsigned k = kindof(contentcell(x));
        if (familyof[k] == fam::def) {
            wanteddef = x;
            if (dzopt) paramark(x);
        }
        unsigned f = familyof[k];
        if (actracing && p.role != PM_SEQUENCE && (f == fam::term || f == fam::pred || f == fam::sch)) pending = x;
    }

    int visit(std::vector<step> &steps, size_t, size_t j) {
        const step &s = steps[j];
        if (pending != 0) {
            bool own = s.kind == SK_SITE && s.node == pending && sitevalue(s) == wanted;
            if (!own) {
                unsigned f = familyof[kindof(pending)];
                unsigned zk = f == fam::term ? con::termzed : f == fam::pred ? con::predzed : con::schzed;
                actrace = mkconslist(mkzedof(zk, wanteddef, pending), actrace);
            }
            pending = 0;
        }
        switch (s.kind) {
        case SK_SITE:
        case SK_ALIAS: {
            nattype site = sitevalue(s);
            if (dzopt) sitemark(s, site);
            if (site != 0 && site == wanted) {
                foundzed = mkzedof(s.zedk, wanteddef, s.node);
                return WALK_STOP;
            }
            return WALK_ON;
        }
        case SK_PART:
        case SK_NEST:
            // Passed over when the next part that holds a site begins at or
            // before the site wanted.
            for (size_t i = j + 1; i < steps.size(); i++) {
                nattype next = firstsite(steps[i], ctx);
                if (next == 0) continue;
                return next <= wanted ? WALK_SKIP : WALK_ON;
            }
            return WALK_ON;
        default: return WALK_ON;
        }
    }
};

// Searches the paragraph for the site wanted: the zed found, or bottom.
celltype searchdef(celltype def) {
    defkind(def, "acdef");
    foundzed = bottom;
    schedctx ctx{"ac", nullptr};
    searching walk{ctx};
    traverse(def, PM_NODE, walk, ctx);
    return foundzed;
}

}  // namespace

celltype acdef2(celltype def, nattype site, Boolean tracing) {
    nattype before = cmdsbytes();
    actracing = tracing != 0;
    actrace = nil;
    wanted = site;
    celltype found = searchdef(def);
    acspaceused += cmdsbytes() - before;
    return found;
}

celltype acdoc(celltype doc, nattype absolute) {
    if (doc == bottom) return bottom;
    checksection(doc, "acdoc");
    actracing = true;
    actrace = nil;
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        nattype base = def_base(def);
        if (base == 0 || defquiet(def) != FALSEBOOLE) continue;
        if (dzopt) fptrace("F");
        if (absolute < base || absolute > base + def_max(def) - 1) continue;
        // Each paragraph's search starts a trace of its own, so that what a
        // search that found nothing entered joins no other's chain.
        actrace = nil;
        wanted = absolute - base + 1;
        celltype found = searchdef(def);
        if (found == bottom) continue;
        for (celltype z = found; actrace != nil; actrace = conslist_tail(actrace)) {
            setzedzed(z, conslist_head(actrace));
            z = conslist_head(actrace);
        }
        return found;
    }
    return bottom;
}

celltype acspec(const char *path, nattype absolute) {
    if (strcmp(path, "/dev/stdin") == 0) path = rootpath;
    celltype best = bottom;
    for (celltype l = finddocbypath(path); l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        nattype sitec = doc_sitec(doc);
        if (sitec >= absolute && (best == bottom || sitec < doc_sitec(best))) best = doc;
    }
    return best == bottom ? bottom : acdoc(best, absolute);
}

void traceac() { fptrace("allocated %ld bytes in acdef2\n", static_cast<long>(acspaceused)); }

}  // namespace tarno
