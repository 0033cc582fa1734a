// The layout entry points of vekra/draw/Draw.h: our force layout over a
// graph's nodes, returned or stored in a layout property.
#include <string>

#include "Elements.h"
#include "ForceLayout.h"
#include "vekra/Graph.h"
#include "vekra/LayoutProperty.h"
#include "vekra/MemoryBudget.h"
#include "vekra/draw/Draw.h"

namespace vkr::draw {
namespace {

// The node and edge lists beside the layout's own memory.
std::uint64_t layoutNeed(std::uint64_t n, std::uint64_t m) { return layoutBytes(n, m) + n * 12 + m * 12; }

// Shared by both entry points. The budget is checked from the counts alone, before any list is
// built, so a refused request allocates none of them and leaves nodes and pos untouched. On
// success pos[i] belongs to nodes.ids[i].
bool layOut(const vkr::Graph& graph, const LayoutSettings& settings, NodeList& nodes, std::vector<Point>& pos,
            std::string& error, std::uint64_t memoryBudget) {
  const std::uint64_t n = graph.numberOfNodes(), m = graph.numberOfEdges();
  // A budget of 0 means no limit of the caller's own: the library's configured one applies.
  const std::uint64_t limit = memoryBudget ? memoryBudget : vkr::memoryBudget().limit;
  error = vkr::checkBudget(layoutNeed(n, m), limit,
                           "a layout of " + std::to_string(n) + " nodes and " + std::to_string(m) + " edges");
  if (!error.empty()) return false;
  nodes = listNodes(graph);
  const EdgeList edges = listEdges(graph, nodes);
  pos = forceLayout(static_cast<std::uint32_t>(nodes.ids.size()), edges.ends, settings);
  return true;
}

}  // namespace

bool layoutNodes(const vkr::Graph& graph, const LayoutSettings& settings,
                 std::vector<std::array<double, 2>>& positions, std::string& error,
                 std::uint64_t memoryBudget) {
  NodeList nodes;
  std::vector<Point> pos;
  if (!layOut(graph, settings, nodes, pos, error, memoryBudget)) return false;
  // Written only after the layout succeeded, so on failure the caller's positions stay as they
  // were.
  positions.resize(pos.size());
  for (std::size_t i = 0; i < pos.size(); ++i) positions[i] = {pos[i].x, pos[i].y};
  return true;
}

bool storeLayout(vkr::Graph& graph, const LayoutSettings& settings, const std::string& name,
                 std::string& error, std::uint64_t memoryBudget) {
  // Checked before the layout runs, so that a name already taken by another kind of property fails
  // at once and not after the expensive part.
  const vkr::PropertyInterface* existing = graph.findProperty(name);
  if (existing && !dynamic_cast<const vkr::LayoutProperty*>(existing)) {
    error = "property \"" + name + "\" holds " + existing->getTypename() + " values, not a layout";
    return false;
  }
  NodeList nodes;
  std::vector<Point> pos;
  if (!layOut(graph, settings, nodes, pos, error, memoryBudget)) return false;
  vkr::LayoutProperty* layout = graph.getLocalProperty<vkr::LayoutProperty>(name);
  if (!layout) {  // an ancestor's property of another class
    error = "property \"" + name + "\" cannot hold a layout here";
    return false;
  }
  // Edge values are reset to empty lists, because points kept from an earlier layout would not
  // match the new node positions.
  layout->setAllEdgeValue(std::vector<vkr::Coord>());
  for (std::size_t i = 0; i < pos.size(); ++i) {
    vkr::Coord c;
    // Coordinates are narrowed from double to float here; the layout is flat, so z is 0.
    c[0] = float(pos[i].x), c[1] = float(pos[i].y), c[2] = 0;
    layout->setNodeValue(vkr::node(nodes.ids[i]), c);
  }
  return true;
}

}  // namespace vkr::draw
