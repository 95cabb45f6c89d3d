// The troff text of a laid-out picture.  Each layer is one output line:
// its nodes spread evenly over the picture's width, each label centred on
// its place (troff measures it), an ellipse around the label of an
// elliptic node, and from each node a line down to each of its children.
// A label is put in the string dL before it is measured or drawn, so that
// the quotes of its own escapes (such as "\h'+5n'") never meet the quotes
// of ours; the registers dX and dY hold a label's left edge and an edge's
// drop.  Layers are half an inch apart, closer when the picture would
// otherwise be taller than its height.
#include <cstdio>

#include "graph.h"

namespace dag {

namespace {

std::string inches(double v) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.4fi", v);
    return buf;
}

}  // namespace

std::string safelabel(const std::string &label) {
    std::string out;
    out.reserve(label.size());
    for (size_t i = 0; i < label.size(); i++) {
        if (label[i] == '\\' && i + 1 < label.size() && label[i + 1] == '"') {
            out += "\\(dq";
            i++;
        } else if (label[i] == '\\' && i + 1 < label.size()) {
            out += label[i];
            out += label[++i];
        } else if (label[i] == '\\') {
            out += "\\e";   // a lone backslash at the end would join the next line
        } else {
            out += label[i];
        }
    }
    return out;
}

std::string drawing(const picture &p) {
    const size_t depth = p.layers.size();
    double pitch = 0.5;
    if (depth * pitch > p.height) pitch = std::max(p.height / double(depth), 0.2);
    // Where each node is: its layer's row and its place in it.
    std::vector<double> x(p.nodes.size());
    for (const auto &layer : p.layers)
        for (size_t i = 0; i < layer.size(); i++) x[layer[i]] = p.width * double(2 * i + 1) / double(2 * layer.size());

    std::string out = ".nf\n";
    for (size_t k = 0; k < depth; k++) {
        for (size_t v : p.layers[k]) {
            const node &n = p.nodes[v];
            out += ".ds dL \"" + safelabel(n.label) + "\n";
            out += ".nr dX " + inches(x[v]) + "-(\\w'\\*(dL'u/2u)\n";
            if ((n.shaped ? n.form : p.form) == shape::ellipse)
                out += "\\h'|\\n(dXu-1n'\\v'-.3m'\\D'e \\w'\\*(dL'u+2n 1.5v'\\v'.3m'";
            out += "\\h'|\\n(dXu'\\*(dL\\c\n";
            for (size_t c : n.children) {
                size_t drop = p.nodes[c].layer - k;
                out += ".nr dY " + inches(pitch * double(drop)) + "-1.1v\n";
                out += "\\h'|" + inches(x[v]) + "'\\v'.3v'\\D'l " + inches(x[c] - x[v]) +
                       " \\n(dYu'\\v'-.3v-\\n(dYu'\\c\n";
            }
        }
        out += "\\&\n";
        if (k + 1 < depth) out += ".sp " + inches(pitch) + "-1v\n";
    }
    return out;
}

}  // namespace dag
