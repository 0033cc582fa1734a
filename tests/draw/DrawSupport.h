// Small graphs and pictures for the draw tests: a root graph from an edge
// list, node positions, and a picture drawn in memory in any format.
#ifndef VEKRA_TESTS_DRAW_DRAWSUPPORT_H
#define VEKRA_TESTS_DRAW_DRAWSUPPORT_H

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vekra/GraphAbstract.h"
#include "vekra/LayoutProperty.h"
#include "vekra/draw/Draw.h"

namespace drawtest {

using Edges = std::vector<std::pair<unsigned int, unsigned int>>;

// Builds a graph from plain numbers, gives it positions and draws it into a string. The nodes are
// created before the edges, because edges are added as pairs of existing nodes. place then fills
// "viewLayout", and drawIn runs drawGraph without asserting anything, so refusals can be examined
// just like pictures.
inline std::unique_ptr<vkr::GraphAbstract> graphWith(unsigned int nodeCount, const Edges& edges) {
  std::unique_ptr<vkr::GraphAbstract> g(new vkr::GraphAbstract());
  std::vector<vkr::node> nodes;
  g->addNodes(nodeCount, nodes);
  std::vector<std::pair<vkr::node, vkr::node>> ends;
  for (const auto& [s, t] : edges) ends.emplace_back(vkr::node(s), vkr::node(t));
  std::vector<vkr::edge> added;
  g->addEdges(ends, added);
  return g;
}

// The index of a position is the node's id; nodes beyond the list are left alone.
inline void place(vkr::Graph& g, const std::vector<std::pair<float, float>>& positions) {
  vkr::LayoutProperty* layout = g.getLocalProperty<vkr::LayoutProperty>("viewLayout");
  for (unsigned int i = 0; i < positions.size(); ++i) {
    vkr::Coord c;
    c[0] = positions[i].first, c[1] = positions[i].second, c[2] = 0;
    layout->setNodeValue(vkr::node(i), c);
  }
}

// The outcome of one drawing; on a refusal ok is false and error says why.
struct Drawn {
  bool ok = false;
  std::string bytes;
  std::vector<std::string> notes;
  std::string error;

  bool noted(const std::string& part) const {
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::string& n) { return n.find(part) != std::string::npos; });
  }
};

// Notes and error are filled by drawGraph itself, and bytes takes whatever was written, even on
// failure.
inline Drawn drawIn(const vkr::Graph& g, const vkr::draw::DrawOptions& options = vkr::draw::DrawOptions(),
                    vkr::draw::Format format = vkr::draw::Format::Svg) {
  Drawn d;
  std::ostringstream out;
  d.ok = vkr::draw::drawGraph(g, options, format, out, d.notes, d.error);
  d.bytes = out.str();
  return d;
}

}  // namespace drawtest

#endif
