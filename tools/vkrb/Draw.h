// vkrb draw: a picture of an imported graph as an SVG document. Nodes are
// circles at the positions of a layout property, filled by a color property,
// sized by a size property and labelled by a string property, all properties
// of the root graph; edges are lines (polylines through their bends), drawn
// under the nodes; subgraphs may be outlined by their convex hulls.
#ifndef VKRB_DRAW_H
#define VKRB_DRAW_H

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vekra/Vector.h"

namespace vkr {
class Graph;
}

namespace vkrb {

// What to draw with. A property named on the command line must exist with the
// right class; a default one that is missing is simply done without.
struct DrawOptions {
  std::string layout = "viewLayout";  // layout: node positions, edge bends; "": our own layout
  std::string color = "viewColor";    // color: node fill, edge stroke
  std::string size = "viewSize";      // size: node diameter (the larger of width and height)
  std::string label = "viewLabel";    // string: node labels
  bool layoutNamed = false, colorNamed = false, sizeNamed = false, labelNamed = false;
  bool subgraphs = false;  // outline every subgraph, with a legend
  // Beyond this many nodes the edges are drawn thin and the labels left out.
  unsigned int maxLabels = 500;
};

// Graphs up to this many nodes get a force-directed layout of our own when they
// have none (its cost grows with the square of the node count); larger ones a circle.
constexpr unsigned int FORCE_LAYOUT_MAX_NODES = 2000;

// Handles the draw option at argv[i] ("--layout NAME" or "--layout=NAME", and
// --color, --size, --label, --max-labels N, --subgraphs). Returns 1 when it was
// one (i then indexes its last word), 0 when argv[i] is no draw option, -1 when
// its value is missing or bad (error says why).
int parseDrawOption(int argc, char** argv, int& i, DrawOptions& options, std::string& error);

// Positions for the nodes of graph (in the order of graph.getNodes()) when it
// has no layout: a force-directed layout with a fixed seed and iteration count,
// so one graph always gets the same picture, with about one unit between
// neighbours; a circle beyond FORCE_LAYOUT_MAX_NODES nodes.
std::vector<vkr::Coord> ownLayout(const vkr::Graph& graph);

// Appends bytes to out as XML character data or attribute text: & < > " '
// escaped, bytes that are not well-formed UTF-8 and characters XML does not
// allow (control characters other than tab and line ends, U+FFFE, U+FFFF)
// replaced by U+FFFD.
void appendXmlText(std::string& out, std::string_view bytes);

// Writes the picture of graph (a root graph) to out as a complete SVG document.
// notes receives one line (without "vkrb: " and line end) for each thing left
// out or replaced: a missing layout, a property of another class, labels
// dropped for size. Returns false with error set, before writing anything,
// when a property named explicitly is missing or of another class; true
// otherwise (out's state tells whether the writing worked).
bool writeSvg(const vkr::Graph& graph, const DrawOptions& options, std::ostream& out,
              std::vector<std::string>& notes, std::string& error);

// The command: draws graph into the file outPath ("-": standard output),
// printing the notes and errors on standard error. Returns the exit status:
// 0 written, 1 a named property is wrong or the file could not be written.
int runDraw(const vkr::Graph& graph, const std::string& outPath, const DrawOptions& options);

}  // namespace vkrb

#endif
