// Reading a picture of the graph language and laying it out in layers.
// Everything here is linear in the size of the picture (walks keep their
// own stacks), so that no picture, however deep or malformed, costs more.
#include "graph.h"

#include <cmath>
#include <cstdlib>

namespace dag {

namespace {

// Only ASCII letters, digits and the underscore make up a name, so any other character ends a
// word.
bool namechar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A statement's words, read from left to right.
struct cursor {
    // The cursor holds a reference, so the line it reads must outlive it; statement builds one on
    // its own line argument.
    const std::string &s;
    size_t i = 0;

    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
    }
    // Blanks are skipped first, so trailing spaces and tabs count as the end of the statement.
    bool atend() {
        blanks();
        return i == s.size();
    }
    // A name, or a key word such as "draw".
    bool word(std::string &w) {
        // With no name character at the cursor, w is left empty and only the blanks are consumed,
        // so the caller can still try another kind of word there.
        blanks();
        size_t from = i;
        while (i < s.size() && namechar(s[i])) i++;
        w = s.substr(from, i - from);
        return i > from;
    }
    bool literal(char c) {
        blanks();
        if (i == s.size() || s[i] != c) return false;
        i++;
        return true;
    }
    // A quoted label: from the opening double quote to the first one that
    // no backslash takes.
    bool quoted(std::string &text) {
        if (!literal('"')) return false;
        size_t from = i;
        while (i < s.size() && s[i] != '"') i += s[i] == '\\' ? 2 : 1;
        if (i >= s.size()) return false;
        text = s.substr(from, i - from);
        i++;
        return true;
    }
    // The ";" that ends the statement, and nothing after it.
    bool end() { return literal(';') && atend(); }
};

// Only the exact spellings Plaintext and Ellipse are accepted; form is untouched when false is
// returned.
bool readshape(cursor &c, shape &form) {
    std::string w;
    if (!c.word(w)) return false;
    if (w == "Plaintext") form = shape::plaintext;
    else if (w == "Ellipse") form = shape::ellipse;
    else return false;
    return true;
}

size_t nodenamed(picture &p, const std::string &name) {
    // A name not yet indexed is given the current node count as its index, and the node pushed
    // next lands at that index, so index and nodes stay in step; its label starts as its name.
    auto [it, fresh] = p.index.try_emplace(name, p.nodes.size());
    if (fresh) {
        node n;
        n.name = name;
        n.label = name;
        p.nodes.push_back(std::move(n));
    }
    return it->second;
}

// The picture's size from the words after ".GS".
bool readsize(const std::string &line, picture &p) {
    // Skips the three characters of ".GS". Each size is optional: ".GS 4" sets width 4 and leaves
    // height at 9. Each size given must be finite and in (0, 100].
    const char *at = line.c_str() + 3;
    double *sizes[] = {&p.width, &p.height};
    for (double *size : sizes) {
        char *end = nullptr;
        double v = strtod(at, &end);
        if (end == at) break;
        if (!std::isfinite(v) || v <= 0 || v > 100) return false;
        *size = v;
        at = end;
    }
    // Anything but blanks after the numbers, as in ".GS 4x", makes the size line malformed.
    for (; *at != '\0'; at++)
        if (*at != ' ' && *at != '\t') return false;
    return true;
}

// One statement; false with what is wrong.
bool statement(const std::string &line, long number, picture &p, std::string &what) {
    cursor c{line};
    // A blank line is no statement and is accepted.
    if (c.atend()) return true;
    std::string w, name;
    if (!c.word(w)) {
        what = "not a statement";
        return false;
    }
    if (w == "draw") {
        if (!c.word(name)) {
            what = "draw without a node";
            return false;
        }
        std::string kind;
        shape form;
        std::string text;
        // The word "nodes" after draw always means every node, so a node called nodes can never be
        // given its own label or shape.
        if (name == "nodes") {
            if (!c.word(kind) || kind != "as" || !readshape(c, form) || !c.end()) {
                what = "draw nodes without a shape";
                return false;
            }
            p.form = form;
            return true;
        }
        if (!c.word(kind)) {
            what = "draw " + name + " without label or shape";
            return false;
        }
        if (kind == "label") {
            if (!c.quoted(text) || !c.end()) {
                what = "a label that is not one quoted text";
                return false;
            }
            // Labelling or shaping a name not seen before creates that node.
            node &n = p.nodes[nodenamed(p, name)];
            n.label = text;
            n.labelled = true;
            return true;
        }
        if (kind == "as") {
            if (!readshape(c, form) || !c.end()) {
                what = "an unknown shape";
                return false;
            }
            node &n = p.nodes[nodenamed(p, name)];
            n.form = form;
            n.shaped = true;
            return true;
        }
        what = "draw " + name + " " + kind;
        return false;
    }
    if (w == "ordered") {
        if (!c.word(name)) {
            what = "ordered without nodes";
            return false;
        }
        size_t parent = nodenamed(p, name);
        // "ordered a b c;" adds the edges a to b and a to c, each remembering this line so a cycle
        // can be reported there. Naming a child twice adds two edges, and "ordered a a;" makes a
        // cycle.
        while (c.word(name)) {
            size_t child = nodenamed(p, name);
            p.nodes[parent].children.push_back(child);
            p.nodes[parent].edgelines.push_back(number);
            p.nodes[child].parents.push_back(parent);
        }
        if (!c.end()) {
            what = "ordered nodes not ended by ;";
            return false;
        }
        return true;
    }
    if (!c.end()) {
        what = "not a statement";
        return false;
    }
    // A lone name is a root; naming it again adds it to roots again.
    size_t root = nodenamed(p, w);
    p.roots.push_back(root);
    return true;
}

bool endline(const std::string &line) {
    // compare returns nonzero for a line shorter than three characters, so such a line is simply
    // not an end line.
    if (line.compare(0, 3, ".GE") != 0) return false;
    for (size_t i = 3; i < line.size(); i++)
        if (line[i] != ' ' && line[i] != '\t') return false;
    return true;
}

}  // namespace

bool readpicture(const std::vector<std::string> &lines, long firstline, picture &p, fault &f) {
    // The picture is reset first, so nothing from an earlier picture survives a failure. Size and
    // end faults name the ".GS" line; a bad statement names its own line.
    p = picture();
    if (lines.empty() || !readsize(lines[0], p)) {
        f = {firstline, "a picture size that is not two inches"};
        return false;
    }
    if (lines.size() < 2 || !endline(lines.back())) {
        f = {firstline, "a picture not ended by .GE"};
        return false;
    }
    for (size_t i = 1; i + 1 < lines.size(); i++) {
        std::string what;
        if (!statement(lines[i], firstline + long(i), p, what)) {
            f = {firstline + long(i), what};
            return false;
        }
    }
    return true;
}

bool layout(picture &p, fault &f) {
    const size_t n = p.nodes.size();
    // Kahn's order: a node after all its parents.
    std::vector<size_t> waiting(n), order;
    order.reserve(n);
    // waiting counts edges, not distinct parents, so a doubled edge must be seen twice before its
    // child is ready.
    for (size_t v = 0; v < n; v++)
        if ((waiting[v] = p.nodes[v].parents.size()) == 0) order.push_back(v);
    // order grows while it is walked, acting as Kahn's queue.
    for (size_t at = 0; at < order.size(); at++)
        for (size_t c : p.nodes[order[at]].children)
            if (--waiting[c] == 0) order.push_back(c);
    if (order.size() < n) {
        // Every node left over has a parent left over: walking up from one
        // meets a node twice, and the edge that closes the walk is on a
        // cycle.
        std::vector<bool> met(n);
        // Some node is still waiting, because order came out short.
        size_t v = 0;
        while (waiting[v] == 0) v++;
        for (;;) {
            met[v] = true;
            // The first parent still waiting is followed; one exists because each leftover edge
            // count comes from a parent never put in order.
            size_t u = 0;
            for (size_t q : p.nodes[v].parents)
                if (waiting[q] != 0) {
                    u = q;
                    break;
                }
            if (met[u]) {
                const node &from = p.nodes[u];
                for (size_t i = 0; i < from.children.size(); i++)
                    if (from.children[i] == v) f.line = from.edgelines[i];
                f.what = "the ordered nodes make a cycle through " + from.name;
                return false;
            }
            v = u;
        }
    }
    // Topological order makes each layer the longest path: with a to b, a to c and b to c, c gets
    // layer 2, not 1.
    for (size_t v : order) {
        node &from = p.nodes[v];
        for (size_t c : from.children)
            if (p.nodes[c].layer < from.layer + 1) p.nodes[c].layer = from.layer + 1;
    }

    // First visits of a depth-first walk from the roots, then from the other
    // nodes without parents, children in their order.
    std::vector<bool> seen(n);
    std::vector<size_t> visits;
    visits.reserve(n);
    std::vector<std::pair<size_t, size_t>> stack;
    auto walk = [&](size_t start) {
        if (seen[start]) return;
        seen[start] = true;
        visits.push_back(start);
        stack.push_back({start, 0});
        while (!stack.empty()) {
            // next is advanced before the push below, since a push can move the stack and with it
            // this reference.
            auto &[v, next] = stack.back();
            if (next == p.nodes[v].children.size()) {
                stack.pop_back();
                continue;
            }
            size_t c = p.nodes[v].children[next++];
            if (seen[c]) continue;
            seen[c] = true;
            visits.push_back(c);
            stack.push_back({c, 0});
        }
    };
    // Roots come first, then parentless nodes in the order first named; every node of an acyclic
    // graph descends from some parentless node, so visits holds each node exactly once.
    for (size_t r : p.roots) walk(r);
    for (size_t v = 0; v < n; v++)
        if (p.nodes[v].parents.empty()) walk(v);

    size_t depth = 0;
    for (const node &x : p.nodes) depth = std::max(depth, x.layer + 1);
    p.layers.assign(n == 0 ? 0 : depth, {});
    // Within a layer, nodes keep the order of their first visit, which is their left-to-right
    // place.
    for (size_t v : visits) p.layers[p.nodes[v].layer].push_back(v);
    return true;
}

std::vector<size_t> drawingorder(const picture &p) {
    std::vector<size_t> out;
    for (const auto &layer : p.layers) out.insert(out.end(), layer.begin(), layer.end());
    return out;
}

}  // namespace dag
