// The pictures of the graph layout program: reading one picture of the
// graph language, laying it out in layers, and the troff text that draws it.
//
// A picture is the lines from ".GS [width [height]]" (inches, 6.5 by 9 when
// not given) to ".GE".  Between them each line is blank or one statement
// ending in ";":
//
//   draw nodes as SHAPE;          the shape of every node (Plaintext, Ellipse)
//   draw NAME label "TEXT";       the node's label, troff text
//   draw NAME as SHAPE;           the shape of one node
//   ordered NAME NAME ...;        edges from the first node to the others,
//                                 which are its children in this order
//   NAME;                         a node (the root of the picture)
//
// A name is letters, digits and underscores.  In a label a backslash and the
// character after it stand together, so "\"" does not end it; the label ends
// at the first other double quote.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace dag {

enum class shape { plaintext, ellipse };

struct node {
    std::string name;
    std::string label;        // troff text; the name when no label was drawn
    bool labelled = false;
    bool shaped = false;      // its own shape was drawn
    shape form = shape::plaintext;
    std::vector<size_t> children;   // in "ordered" order
    std::vector<size_t> parents;
    std::vector<long> edgelines;    // the line of each child's edge
    size_t layer = 0;
};

struct picture {
    double width = 6.5, height = 9;   // inches
    shape form = shape::plaintext;    // of nodes without a shape of their own
    std::vector<node> nodes;          // in the order first named
    std::unordered_map<std::string, size_t> index;
    std::vector<size_t> roots;        // named alone, in that order
    // The layers after layout: each holds its nodes from left to right.
    std::vector<std::vector<size_t>> layers;
};

// A fault of a picture: the line it names and what is wrong.
struct fault {
    long line = 0;
    std::string what;
};

// Reads the picture whose ".GS" line is lines[0] (numbered firstline) and
// whose last line is its ".GE"; false with the fault when it is malformed.
bool readpicture(const std::vector<std::string> &lines, long firstline, picture &p, fault &f);

// Lays the picture out: each node in the layer of its longest path from a
// node without parents, the layers ordered by a depth-first walk from the
// roots that visits children in their "ordered" order.  False with the
// fault of an edge on a cycle, which no layering can draw.
bool layout(picture &p, fault &f);

// The nodes in the order the drawing shows their labels: layer by layer,
// each from left to right.
std::vector<size_t> drawingorder(const picture &p);

// The troff input that draws the laid-out picture in no-fill mode: one
// output line per layer with its labels and the edges to the next layers.
std::string drawing(const picture &p);

// A line of troff text holding a label with every "\"" (troff's comment
// escape) written as the double quote character "\(dq".
std::string safelabel(const std::string &label);

}  // namespace dag
