/*
 * Flattens a graph into vectors: listNodes numbers nodes in iteration order, and listEdges
 * translates edge ends through that numbering, so the NodeList must be built first.
 */
#include "Elements.h"

#include <algorithm>
#include <memory>

#include "vekra/Graph.h"

namespace vkr::draw {

NodeList listNodes(const vkr::Graph& g) {
  NodeList list;
  list.ids.reserve(g.numberOfNodes());
  std::unique_ptr<vkr::Iterator<vkr::node>> it(g.getNodes());
  std::uint32_t maxId = 0;
  while (it->hasNext()) {
    const vkr::node n = it->next();
    list.ids.push_back(n.id);
    maxId = std::max(maxId, n.id);
  }
  // Sized by the largest id, not the node count: ids 2 and 5 need six slots, four of them
  // NO_INDEX.
  list.indexOf.assign(list.ids.empty() ? 0 : std::size_t(maxId) + 1, NO_INDEX);
  for (std::size_t i = 0; i < list.ids.size(); ++i) list.indexOf[list.ids[i]] = std::uint32_t(i);
  return list;
}

EdgeList listEdges(const vkr::Graph& g, const NodeList& nodes) {
  EdgeList list;
  list.ends.reserve(g.numberOfEdges());
  list.ids.reserve(g.numberOfEdges());
  std::unique_ptr<vkr::Iterator<vkr::edge>> it(g.getEdges());
  while (it->hasNext()) {
    const vkr::edge e = it->next();
    const std::uint32_t s = nodes(g.source(e)), t = nodes(g.target(e));
    // Skipping before either vector grows keeps ends and ids parallel.
    if (s == NO_INDEX || t == NO_INDEX) continue;
    list.ends.emplace_back(s, t);
    list.ids.push_back(e.id);
  }
  return list;
}

}  // namespace vkr::draw
