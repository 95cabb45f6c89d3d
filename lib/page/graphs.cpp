// The graph window's pictures: the dependency graph of a declaration and
// the proof tree of a goal, written in the graph language for the layout
// program that the window's troff connection feeds, and the ring of ten
// typeset files that the pictures (and the window's other pages) go to in
// turn, each announced to the window's relay by a line with its name.
//
// Every node is named "d" and the identity of its declaration's or goal's
// door, so that the laid-out picture maps back to syntax.  The walks over
// the graphs keep their own stacks and remember what they wrote in hash
// sets: a picture costs time in proportion to its size, at any depth.
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "eject.h"
#include "page.h"
#include "pagesession.h"
#include "zlib.h"

namespace tarno {

// ---------------------------------------------------------------- the ring of typeset files

namespace {

constexpr int RINGSIZE = 10;
// The ring's file names (null until a slot is first used) and the slot of
// the current one.
char *dagwintypeset[RINGSIZE];
int dagwinindex = 0;

}  // namespace

void dwnewtmpfile() {
    dagwinindex = (dagwinindex + 1) % RINGSIZE;
    char *&name = dagwintypeset[dagwinindex];
    if (name == nullptr) {
        // A new name with its file made at once, so that nobody can put
        // anything in its place; readable by the relay and the previewer.
        if (tmpdir == nullptr) inittmpdir();
        std::string path = std::string(tmpdir) + "/tarnoXXXXXX";
        int fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) eject("creat failed");
        if (fchmod(fd, 0644) != 0) eject("creat failed");
        myclose(fd);
        name = mystrdup(path.c_str());
        return;
    }
    // The file is emptied through a descriptor that a symbolic link put in
    // its place cannot redirect.
    int fd = open(name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0) eject("truncate failed in dwnewtmpfile");
    myclose(fd);
}

void dwshowfile() {
    if (pacecatoutfp == nullptr) return;
    if (fprintf(pacecatoutfp, "%s\n", dwtmpfile()) >= 0 && fflush(pacecatoutfp) == 0) return;
    // The relay has gone (the write found no reader): no more is sent.
    fclose(pacecatoutfp);
    pacecatoutfp = nullptr;
}

const char *dwtmpfile() { return dagwintypeset[dagwinindex] != nullptr ? dagwintypeset[dagwinindex] : ""; }

void dwrmtmpfiles() {
    for (char *&name : dagwintypeset) {
        if (name == nullptr) continue;
        unlink(name);
        myfree(name);
        name = nullptr;
    }
    dagwinindex = 0;
}

// ---------------------------------------------------------------- the graph language

namespace {

// A troff text made fit for the inside of a label: no double quote, which
// would end it, and no line end, which would end the statement.
std::string labeltext(const std::string &troff) {
    std::string out;
    out.reserve(troff.size());
    for (char c : troff) {
        if (c == '"') out += "\\(dq";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

unsigned long nodeid(celltype door) { return static_cast<unsigned long>(doorid(door)); }

void drawlabel(FILE *out, celltype door, const std::string &label) {
    fprintf(out, "draw d%lu label \"\\(ZS%s\";\n", nodeid(door), label.c_str());
}

// One "ordered" line: the node, then its children in order.
void drawordered(FILE *out, celltype door, listtype children) {
    fprintf(out, "ordered d%lu", nodeid(door));
    for (listtype l = children; l != nil; l = conslist_tail(l)) fprintf(out, " d%lu", nodeid(conslist_head(l)));
    fputs(";\n", out);
}

// A preorder walk from root: visit(x) is called once per door, in the order
// a recursive walk would reach them, and gives the list of x's children to
// go on with (nil for none).
template <typename Visit>
void preorder(celltype root, Visit visit) {
    std::unordered_set<didtype> done;
    std::vector<celltype> stack = {root};
    std::vector<celltype> children;
    while (!stack.empty()) {
        celltype x = stack.back();
        stack.pop_back();
        if (!done.insert(doorid(x)).second) continue;
        children.clear();
        for (listtype l = visit(x); l != nil; l = conslist_tail(l)) children.push_back(conslist_head(l));
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// The picture frame: the file, the picture's start, the nodes, the root,
// the orderings and the end; then the file is shown.
template <typename Nodes, typename Ordered>
void putpicture(troffconnection *troff, celltype root, Nodes nodes, Ordered ordered) {
    troffconnection *saved = pptroff;
    pptroff = troff;
    dwnewtmpfile();
    // The picture's lines go out whole, from the margin.
    cr(troff->outlp);
    FILE *out = troff->outfp;
    fprintf(out, ".GT >%s\n.GS 6.5 9\ndraw nodes as Plaintext;\n", dwtmpfile());
    preorder(root, [&](celltype x) { return nodes(out, x); });
    fprintf(out, "d%lu;\n", nodeid(root));
    preorder(root, [&](celltype x) { return ordered(out, x); });
    fputs(".GE\n", out);
    fflush(out);
    dwshowfile();
    pptroff = saved;
}

// ---------------------------------------------------------------- dependency graphs

// The declarations a declaration depends on, in name order.
listtype dependencies(celltype dec) { return sortdecs(fvdec(dec, nil, nil)); }

bool isvardec(celltype dec) { return kindof(doordecval(dec)) == con::vardec; }

listtype decnode(FILE *out, celltype dec) {
    char *name = sputdecname(dec, con::setstyle, TRUE);
    drawlabel(out, dec, labeltext(name) + "\\(ZE");
    myfree(name);
    return isvardec(dec) ? dependencies(dec) : nil;
}

// Only a variable declaration's dependencies are drawn (decnode), so only
// its orderings are written: an ordering of the dependencies of another
// declaration at the root would add nodes without labels, which the layout
// reports all the same, so that the numbers of the labelled ones shift.
listtype decordered(FILE *out, celltype dec) {
    if (!isvardec(dec)) return nil;
    listtype deps = dependencies(dec);
    if (deps == nil) return nil;
    drawordered(out, dec, deps);
    listtype onward = nil;
    for (listtype l = deps; l != nil; l = conslist_tail(l))
        if (isvardec(conslist_head(l))) onward = mkconslist(conslist_head(l), onward);
    return reverse(onward);
}

// ---------------------------------------------------------------- proof trees

// A goal's proof steps: its tactic when that is a list of attempts and the
// goal is drawn with its steps (the root, or an unnamed sub-goal); else
// bottom.  A named goal below the root (a lemma, another conjecture) is a
// leaf.
celltype attempts(celltype goal, celltype root) {
    celltype tac = deftac(goal);
    if (kindof(tac) != con::listtac) return bottom;
    if (goal != root && thmdef_word(goal) != bottom) return bottom;
    return tac;
}

listtype goalnode(FILE *out, celltype goal, celltype root) {
    celltype tac = attempts(goal, root);
    if (tac == bottom) {
        celltype word = thmdef_word(goal);
        if (word == bottom) drawlabel(out, goal, "\\h'+5n'\\(Zm");
        else drawlabel(out, goal, "\\*(fI" + labeltext(zchars2str(wsymtext(word_wsym(word)))) + "\\fP\\(ZE");
        return nil;
    }
    celltype first = listtac_fore(tac);
    celltype cmd;
    const char *ending;
    switch (kindof(first)) {
    case con::succtac:
        cmd = succtac_cmd(first);
        ending = "\\(ZE";
        break;
    case con::resumetac:
        cmd = resumetac_cmd(first);
        ending = "\\(Zm";
        break;
    default: badcons(first, "putnodenames");
    }
    if (kindof(listtac_rear(tac)) != con::failtac) fprintf(out, "draw d%lu as Ellipse;\n", nodeid(goal));
    std::string label = pagesession.cmdlabel(cmd);
    drawlabel(out, goal, labeltext(troffescape(label.data(), label.size())) + ending);
    return kindof(first) == con::succtac ? succtac_sons(first) : nil;
}

listtype goalordered(FILE *out, celltype goal, celltype root) {
    celltype tac = attempts(goal, root);
    if (tac == bottom || kindof(listtac_fore(tac)) != con::succtac) return nil;
    listtype sons = succtac_sons(listtac_fore(tac));
    if (sons != nil) drawordered(out, goal, sons);
    return sons;
}

}  // namespace

void putgraph(troffconnection *troff, celltype dec) { putpicture(troff, dec, decnode, decordered); }

void putprooftree(troffconnection *troff, celltype def) {
    putpicture(
        troff, def, [def](FILE *out, celltype goal) { return goalnode(out, goal, def); },
        [def](FILE *out, celltype goal) { return goalordered(out, goal, def); });
}

}  // namespace tarno
