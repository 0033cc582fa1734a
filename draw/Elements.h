// A root graph's nodes and edges as dense indices 0 .. n-1, the form the layout
// and the scene work on: node i is the i-th node of getNodes(), an edge is the
// pair of its ends' indices. Owns copies; the graph is not kept.
#ifndef VEKRA_DRAW_ELEMENTS_H
#define VEKRA_DRAW_ELEMENTS_H

#include <cstdint>
#include <utility>
#include <vector>

#include "vekra/Edge.h"
#include "vekra/Node.h"

namespace vkr {
class Graph;
}

namespace vkr::draw {

// ids[i]: the node id (or edge id) of the i-th node (edge).
using Ids = std::vector<std::uint32_t>;

constexpr std::uint32_t NO_INDEX = 0xffffffffu;

// Ids of the graph's nodes in order, and each id's index in that list.
struct NodeList {
  Ids ids;
  std::vector<std::uint32_t> indexOf;  // by id; NO_INDEX: not a node
  std::uint32_t operator()(vkr::node n) const { return n.id < indexOf.size() ? indexOf[n.id] : NO_INDEX; }
};

// The graph's edges whose ends are both in nodes, in order: their ends as node
// indices, and their ids.
struct EdgeList {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
  Ids ids;
};

NodeList listNodes(const vkr::Graph& g);
EdgeList listEdges(const vkr::Graph& g, const NodeList& nodes);

}  // namespace vkr::draw

#endif
