// The interactive page of a graph: one self-contained HTML file (the bundled
// WebGL renderer, its styles and the graph's data inline; nothing fetched when
// it is viewed) that pans, zooms, shows every property's values on hover,
// searches nodes and switches the colour property. Same scene as the static
// picture (positions, fills, radii, labels, edge colours and widths, subgraph
// outlines), written as compressed typed arrays (PageData.h).
#ifndef VKRB_DRAW_WEBPAGE_H
#define VKRB_DRAW_WEBPAGE_H

#include <ostream>
#include <string>
#include <vector>

#include "vekra/draw/Draw.h"

namespace vkr {
class Graph;
}

namespace vkr::draw {

// Whether this build has the page's template (it needs Node.js and npm at
// build time); false with error set to one line saying what to install.
bool haveWebPage(std::string& error);

// Writes the page of graph (a root graph) to out. notes receives one line for
// each thing left out. False with error set when an option cannot be honoured
// (before anything is written) or writing failed.
bool writeWebPage(const vkr::Graph& graph, const DrawOptions& options, std::ostream& out,
                  std::vector<std::string>& notes, std::string& error);

// Edges beyond this count get no hover of their own (nor their values in the page).
constexpr std::size_t PAGE_EDGE_HOVER_MAX = 50000;
// Text properties with more distinct values than this are left out of the colour switch.
constexpr std::size_t PAGE_CATEGORY_MAX = 1000;

}  // namespace vkr::draw

#endif
