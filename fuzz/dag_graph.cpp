// Fuzz target for the graph layout program's reader of pictures: the input
// is the lines of one picture (a ".GS" line is put in front when it lacks
// one, a ".GE" line after it), read, laid out and drawn.  A malformed
// picture must be refused with a fault naming one of its lines; a picture
// that is read must give every node exactly once in the drawing order and
// one label in the drawing for each, holding no double quote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph.h"

namespace {

size_t occurrences(const std::string &s, const std::string &text) {
    size_t n = 0;
    for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) n++;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    if (lines.empty() || lines[0].compare(0, 3, ".GS") != 0) lines.insert(lines.begin(), ".GS");
    if (lines.back().compare(0, 3, ".GE") != 0) lines.push_back(".GE");

    const long first = 7;
    dag::picture p;
    dag::fault f;
    if (!dag::readpicture(lines, first, p, f) || !dag::layout(p, f)) {
        if (f.line < first || f.line >= first + long(lines.size()) || f.what.empty()) abort();
        return 0;
    }
    std::vector<size_t> order = dag::drawingorder(p);
    std::vector<bool> seen(p.nodes.size());
    if (order.size() != p.nodes.size()) abort();
    for (size_t v : order) {
        if (v >= seen.size() || seen[v]) abort();
        seen[v] = true;
    }
    for (const dag::node &n : p.nodes)
        for (size_t c : n.children)
            if (p.nodes[c].layer <= n.layer) abort();
    std::string troff = dag::drawing(p);
    if (occurrences(troff, ".ds dL \"") != p.nodes.size()) abort();
    for (size_t at = troff.find(".ds dL \""); at != std::string::npos; at = troff.find(".ds dL \"", at + 1)) {
        size_t end = troff.find('\n', at);
        if (troff.substr(at + 8, end - at - 8).find('"') != std::string::npos) abort();
    }
    return 0;
}
