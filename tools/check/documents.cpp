// Documents and sections: opening a document at each section header and
// finishing the one before it, importing parents (their templates, tokens
// and inherited declarations), inserting global declarations into the
// environment with the check for clashes, adding paragraphs to the
// document with their sites numbered, and the end of the input.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "checkdocs.h"
#include "eject.h"
#include "types.h"
#include "ucs.h"
#include "zlib.h"

namespace tarno {

std::string wordtext(celltype word) {
    if (word == bottom) return "";
    char *text = sprintzchars(wsymtext(word_wsym(word)));
    std::string out = text;
    myfree(text);
    return out;
}

bool wordis(celltype word, const char *text) { return word != bottom && wordtext(word) == text; }

namespace {

std::string docname(celltype doc) { return doc == bottom ? "(none)" : wordtext(doc_word(doc)); }

bool samesym(celltype a, celltype b) {
    if (a == bottom || b == bottom) return a == b;
    return strcmp(symtext(a), symtext(b)) == 0;
}

// The section header among the document's paragraphs (the first of them
// once the document is finished), or bottom.
celltype header(celltype doc) {
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l))
        if (kindof(doordefval(conslist_head(l))) == con::sectdef) return conslist_head(l);
    return bottom;
}

// Two headers in one place of one file.
bool sameheader(celltype a, celltype b) {
    return a != bottom && samesym(sectdef_file(a), sectdef_file(b)) && sectdef_line(a) == sectdef_line(b) &&
           sectdef_pos(a) == sectdef_pos(b);
}

}  // namespace

celltype opendoc(celltype word, celltype path, nattype sitec, nattype pos, bool listed) {
    celltype doc = mkdoc(word, path, pos);
    if (listed) documents = mkconslist(doc, documents);
    checker->doc = doc;
    if (dpopt) fpdebug("newdoc(%s)\n", wordtext(word).c_str());
    // Equality is built in: every document has its template, its tokens and
    // its declaration.
    celltype fix = decfix(equalsdec);
    performfixs(mkconslist(fix, nil), bottom);
    yynewtokens(fix_toks(fix));
    globalinsdecs(mkconslist(equalsdec, nil));
    setdocsitec(doc, sitec);
    return doc;
}

celltype newdoc(celltype word, celltype path, nattype sitec, nattype pos) {
    return opendoc(word, path, sitec, pos, true);
}

celltype currentdoc() {
    if (checker->doc != bottom) return checker->doc;
    if (standbydoc == bottom) {
        standbydoc = opendoc(findword(zstring(U"dummy_section")), mksym("path_to_nowhere"), 0, 1, false);
    } else {
        checker->doc = standbydoc;
    }
    return standbydoc;
}

void performsect(celltype sectdef) {
    finishdoc();
    checker->def = sectdef;
    nattype sitec = checker->doc == bottom ? 0 : doc_sitec(checker->doc);
    celltype word = sectdef_word(sectdef);
    // A second section of a name already read is read too, and is the one
    // its name finds from now on.  The same header read again (its file and
    // place), as a gathering that takes a file twice gives it, declares
    // nothing twice.
    celltype earlier = finddoc(wsymtext(word_wsym(word)));
    bool again = earlier != bottom && !sameheader(header(earlier), sectdef);
    newdoc(word, sectdef_file(sectdef), sitec, sectdef_pos(sectdef));
    pitchdef(sectdef);
    if (again) srerror(mkdefzed(sectdef), mklitname(word, nil), "R_MULTISECTION");
    listtype parents = sectdef_parents(sectdef);
    if (parents == nil && !wordis(word, "prelude"))
        parents = mkconslist(mkparent(findword(zstring(U"prelude"))), nil);
    for (celltype l = parents; l != nil; l = conslist_tail(l)) performimport(sectdef, conslist_head(l));
}

void performimport(celltype sectdef, celltype parent) {
    celltype doc = checker->doc;
    celltype word = parent_word(parent);
    if (dpopt)
        fpdebug("performimport(parent=%s) when checker->doc=%s\n", wordtext(word).c_str(), docname(doc).c_str());
    celltype found = finddoc(wsymtext(word_wsym(word)));
    // A section naming itself finds itself, the document just opened: it
    // is no parent of its own.
    if (found == bottom || found == doc) srerror(mkdefzed(sectdef), mklitname(word, nil), "R_BADPARENT");
    else if (member(found, doc_docs(doc))) srerror(mkdefzed(sectdef), mklitname(doc_word(found), nil), "R_MULTISECTS");
    else pfmimport(found, sectdef);
}

namespace {

// The elements of xs not in present (by identity), in their order.  A
// section reaches an ancestor through every parent that inherits it; the
// ancestor's templates, tokens and declarations are taken once, so that
// the lists grow with the ancestors, not with the paths to them.
listtype newelements(listtype xs, listtype present) {
    std::unordered_set<celltype> seen;
    for (celltype l = present; l != nil; l = conslist_tail(l)) seen.insert(conslist_head(l));
    listbuilder out;
    for (celltype l = xs; l != nil; l = conslist_tail(l))
        if (seen.count(conslist_head(l)) == 0) out.add(conslist_head(l));
    return out.finish(nil);
}

// Inserts the declarations as globalinsdecs does and gives those kept.
listtype insertdecs(listtype decs) {
    if (checker->reckless != 0) return nil;
    listbuilder kept;
    for (celltype l = decs; l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        if (decdoc(dec) == bottom || multiplecheck(dec) != TRUE) kept.add(dec);
    }
    listtype inserted = kept.finish(nil);
    // Nothing kept leaves the environment as it is: an empty part would
    // change no lookup.
    if (inserted == nil) return nil;
    celltype doc = checker->doc, env = doc_env(doc), part = mkschemasig(inserted);
    setdocenv(doc, mkmergesig(env, part));
    envindexadded(doc, env, part);
    return inserted;
}

}  // namespace

void pfmimport(celltype parent, celltype sectdef) {
    celltype doc = checker->doc;
    if (dpopt) fpdebug("In pfmimport, importing %s into %s\n", docname(parent).c_str(), docname(doc).c_str());
    setdocdocs(doc, mkconslist(parent, doc_docs(doc)));
    performfixs(newelements(doc_fixs(parent), doc_fixs(doc)), sectdef);
    listtype tokens = newelements(doc_tokens(parent), doc_tokens(doc));
    yynewtokens(tokens);
    setdoctokens(doc, appendquick(tokens, doc_tokens(doc)));
    importnames(parent);
}

void importnames(celltype parent) {
    if (checker->reckless != 0) return;
    // Only the declarations not inherited already through another parent;
    // a copy of those inserted, which are the environment's new part.
    celltype doc = checker->doc;
    listtype decs = insertdecs(newelements(doc_decs(parent), doc_decs(doc)));
    setdocdecs(doc, append(decs, doc_decs(doc)));
}

void globalinsdecs(listtype decs) { insertdecs(decs); }

Boolean multiplecheck(celltype dec) { return multicheck(dec, doc_env(checker->doc)) == SAMEDEC ? TRUE : FALSE; }

namespace {

// The clash of a new declaration with an older one of its name: the zed of
// each (the header's when the new one comes from an import).
void moanmultiglobal(celltype dec, celltype old) {
    celltype def = checker->def;
    celltype newzed = def != bottom && defkind(def) == con::sectdef ? mkdefzed(def) : mkdeczed(def, dec);
    celltype olddef = decdef(old);
    celltype oldzed = mkdeczed(olddef != bottom ? olddef : def, old);
    srerror(mkmultized(def, newzed, oldzed), decname(dec), "R_MULTIGLOBALS");
}

// The answer of the schema signature sig, in which old is the first
// declaration of dec's name (or bottom).
multitype schemacheck(celltype dec, celltype sig, celltype old) {
    if (old == bottom) return SHRUG;
    if (old == dec) return SAMEDEC;
    celltype olddef = decdef(old);
    if (olddef != bottom && defkind(olddef) == con::linkdef) {
        // An informal link gives way silently.
        setschemasigdecs(sig, removeset(old, schemasig_decs(sig)));
        if (checker->doc != bottom) envindexremoved(checker->doc);
    } else {
        moanmultiglobal(dec, old);
    }
    return MOANED;
}

}  // namespace

multitype multicheck(celltype dec, celltype sig) {
    // A document's environment is searched through its index.
    celltype doc = checker->doc, part, old;
    if (doc != bottom && sig == doc_env(doc) && envindexfind(doc, decname(dec), &part, &old))
        return schemacheck(dec, part, old);
    // The newer part of a merge or override is asked first.  The parts wait
    // on a stack of their own: an environment is a chain of one merge per
    // insertion, too long to follow by recursion.
    std::vector<celltype> parts{sig};
    while (!parts.empty()) {
        celltype s = parts.back();
        parts.pop_back();
        switch (kindof(s)) {
        case con::varsig:
            if (varsig_sig(s) != bottom) parts.push_back(varsig_sig(s));
            break;
        case con::schemasig: {
            multitype m = schemacheck(dec, s, finddec(decname(dec), schemasig_decs(s)));
            if (m != SHRUG) return m;
            break;
        }
        case con::mergesig:
            parts.push_back(mergesig_sig1(s));
            parts.push_back(mergesig_sig2(s));
            break;
        case con::oversig:
            parts.push_back(oversig_sig1(s));
            parts.push_back(oversig_sig2(s));
            break;
        case con::gensig: break;
        default: eject("multicheck failed");
        }
    }
    return SHRUG;
}

listtype sortdefsbyline(listtype defs) {
    // Reading order first (the list is newest first), so that the stable
    // sort keeps paragraphs of one line in the order they were read.
    std::vector<celltype> v = elements(defs);
    std::reverse(v.begin(), v.end());
    std::stable_sort(v.begin(), v.end(), [](celltype a, celltype b) {
        return static_cast<int32_t>(defline(a)) < static_cast<int32_t>(defline(b));
    });
    listbuilder sorted;
    for (celltype d : v) sorted.add(d);
    return sorted.finish(nil);
}

void finishdoc() {
    checker->reckless = 0;
    celltype doc = checker->doc;
    if (doc == bottom) return;
    yyenddoc();
    setdocdefs(doc, sortdefsbyline(doc_defs(doc)));
    envindexforget(doc);
}

void performenddoc() {
    if (dpopt) fpdebug("In performenddoc(), ending %s\n", docname(checker->doc).c_str());
    finishdoc();
    docstkpop();
    endoferrors();
}

void pitchdef(celltype def) {
    celltype doc = currentdoc();
    setdefdoc(def, doc);
    setdocdefs(doc, mkconslist(def, doc_defs(doc)));
    setdefbase(def, doc_sitec(doc) + 1);
    ptdef(def, doc);
    if (defquiet(def) != TRUEBOOLE) setdocsitec(doc, doc_sitec(doc) + def_max(def));
}

}  // namespace tarno
