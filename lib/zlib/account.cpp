// The search by site, the inverse of the numbering: it walks the same
// written-order schedule (sitesched.cpp), compares the sites stored there
// with the one wanted, and enters only the parts whose range can hold it: a
// part is passed over when the part after it already begins at or before the
// site wanted.  The first site found ends the search, which returns from its
// loop at once (the walk keeps its own stack, so nothing is unwound).  A
// tracing search records the terms, predicates and schema texts it enters;
// the search of a document links them into the found zed's chain.
#include <algorithm>
#include <cstring>
#include <unordered_map>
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
            nattype site = stepsite(steps, j, ctx);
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

namespace {

// The placed, counted paragraphs of a document by the range of absolute
// sites they hold, so that a search of a document looks only at the
// paragraphs whose range holds the site.  An index stands while the heap's
// epoch, the document's paragraph list and its count of sites stay as they
// were when it was made.
struct docindex {
    struct entry {
        nattype base, last;   // the range of absolute sites
        size_t order;         // the place in the document's list
        celltype def;
    };
    celltype defs = 0;
    nattype sitec = 0;
    uint32_t epoch = 0;
    std::vector<entry> entries;   // by base
    std::vector<nattype> reach;   // the highest last of the entries up to each

    bool current(celltype doc) const {
        return defs == doc_defs(doc) && sitec == doc_sitec(doc) && epoch == heapepoch;
    }

    void make(celltype doc) {
        defs = doc_defs(doc);
        sitec = doc_sitec(doc);
        epoch = heapepoch;
        entries.clear();
        size_t order = 0;
        for (celltype l = defs; l != nil; l = conslist_tail(l), order++) {
            celltype def = conslist_head(l);
            nattype base = def_base(def), max = def_max(def);
            if (base == 0 || max == 0 || defquiet(def) != FALSEBOOLE) continue;
            entries.push_back({base, base + max - 1, order, def});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const entry &a, const entry &b) { return a.base < b.base; });
        reach.resize(entries.size());
        for (size_t i = 0; i < entries.size(); i++)
            reach[i] = i == 0 ? entries[i].last : std::max(reach[i - 1], entries[i].last);
    }

    // The paragraphs whose range holds the site, in the document's order.
    std::vector<entry> holding(nattype absolute) const {
        std::vector<entry> out;
        size_t end = std::upper_bound(entries.begin(), entries.end(), absolute,
                                      [](nattype a, const entry &e) { return a < e.base; }) -
                     entries.begin();
        for (size_t i = end; i-- > 0 && reach[i] >= absolute;)
            if (entries[i].last >= absolute) out.push_back(entries[i]);
        std::sort(out.begin(), out.end(), [](const entry &a, const entry &b) { return a.order < b.order; });
        return out;
    }
};

std::unordered_map<celltype, docindex> docindexes;

const docindex &indexof(celltype doc) {
    if (!docindexes.empty() && docindexes.begin()->second.epoch != heapepoch) docindexes.clear();
    docindex &x = docindexes[doc];
    if (!x.current(doc)) x.make(doc);
    return x;
}

}  // namespace

celltype acdoc(celltype doc, nattype absolute) {
    if (doc == bottom) return bottom;
    checksection(doc, "acdoc");
    actracing = true;
    actrace = nil;
    for (const docindex::entry &e : indexof(doc).holding(absolute)) {
        celltype def = e.def;
        if (dzopt) fptrace("F");
        // Each paragraph's search starts a trace of its own, so that what a
        // search that found nothing entered joins no other's chain.
        actrace = nil;
        wanted = absolute - e.base + 1;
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
