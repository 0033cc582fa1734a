#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Channels.h"
#include "Elements.h"
#include "Encodings.h"
#include "ForceLayout.h"
#include "Overlap.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/IntegerProperty.h"
#include "vekra/LayoutProperty.h"
#include "vekra/MemoryBudget.h"

namespace vkr::draw {
namespace {

// Graphs with more nodes than this report the layout's progress.
constexpr std::uint32_t PROGRESS_MIN_NODES = 100000;

bool finite(const vkr::Coord& c) { return std::isfinite(c[0]) && std::isfinite(c[1]); }

// "subgraph ID" and the graph's name, or else its first string attribute.
std::string subgraphCaption(const vkr::Graph& g) {
  std::string caption = "subgraph " + std::to_string(g.getId());
  std::string name;
  if (g.attributes().get("name", name)) return caption + ": " + name;
  for (const vkr::DataSet::Entry entry : g.attributes())
    if (entry.get(name)) return caption + ": " + entry.key() + " " + name;
  return caption;
}

// Node positions in layout units (y up): the layout property's, or ours scaled
// so that neighbours sit about three node diameters apart.
std::vector<Point> positions(const Channels& ch, const NodeList& nodes,
                             const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ends,
                             const DrawOptions& options, std::vector<std::string>& notes) {
  const std::size_t n = nodes.ids.size();
  std::vector<Point> pos(n);
  if (ch.layout) {
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const vkr::Coord& c = ch.layout->getNodeValue(vkr::node(nodes.ids[i]));
      if (finite(c))
        pos[i] = {c[0], c[1]};
      else
        ++replaced;
    }
    if (replaced)
      notes.push_back(std::to_string(replaced) + " node positions of \"" + options.layout +
                      "\" are not finite: drawn at (0, 0)");
    return pos;
  }
  LayoutSettings settings = options.placement;
  if (options.progress && n >= PROGRESS_MIN_NODES)
    settings.progress = [&options](double f) { options.progress("layout", f); };
  pos = forceLayout(static_cast<std::uint32_t>(n), ends, settings);
  double sum = 0;
  std::size_t count = 0;
  for (const auto& [s, t] : ends)
    if (s != t) sum += length(pos[s] - pos[t]), ++count;
  const std::vector<double> radii = layoutRadii(ch.size, nodes.ids);
  double radiusSum = 0;
  for (double r : radii) radiusSum += r;
  const double unit = count && sum > 0 ? sum / count : 1;
  const double want = radiusSum > 0 ? 6 * radiusSum / n : 1;
  for (Point& p : pos) p = p * (want / unit);
  return pos;
}

// Layout units (y up) to pixels (y down).
struct Transform {
  double minX = 0, maxY = 0, scale = 1;
  Point operator()(double x, double y) const { return {(x - minX) * scale, (maxY - y) * scale}; }
};

// Scales positions (y up) into the box (y down); sets scene.scale.
Transform toPixels(const std::vector<Point>& pos, const std::vector<double>& radii, double boxW, double boxH,
              Scene& scene) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < pos.size(); ++i) {
    const double r = radii[i];
    if (i == 0 || pos[i].x - r < minX) minX = pos[i].x - r;
    if (i == 0 || pos[i].x + r > maxX) maxX = pos[i].x + r;
    if (i == 0 || pos[i].y - r < minY) minY = pos[i].y - r;
    if (i == 0 || pos[i].y + r > maxY) maxY = pos[i].y + r;
  }
  const double spanX = maxX - minX, spanY = maxY - minY;
  double scale = std::min(spanX > 0 ? boxW / spanX : HUGE_VAL, spanY > 0 ? boxH / spanY : HUGE_VAL);
  if (!std::isfinite(scale) || !(scale > 0)) scale = 1;
  scene.scale = scale;
  const Transform t{minX, maxY, scale};
  for (std::size_t i = 0; i < pos.size(); ++i) scene.nodes[i].at = t(pos[i].x, pos[i].y);
  return t;
}

// The edges with their ends, degrees, colours, widths and (from a layout) bends.
void addEdges(const Channels& ch, const DrawOptions& options,
              const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ends, const Ids& edgeIds,
              const Transform& toPixel, Scene& scene) {
  scene.edges.resize(ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) {
    SceneEdge& e = scene.edges[i];
    e.source = ends[i].first, e.target = ends[i].second;
    ++scene.nodes[e.source].degree;
    if (e.target != e.source) ++scene.nodes[e.target].degree;
    if (!ch.layout) continue;
    for (const vkr::Coord& b : ch.layout->getEdgeValue(vkr::edge(edgeIds[i])))
      if (finite(b)) e.bends.push_back(toPixel(b[0], b[1]));
  }
  encodeEdgeColors(ch.edgeColor, options.colorMap, edgeIds, scene);
  encodeEdgeWidths(ch.edgeWidth, edgeIds, scene);
}

void addSubgraphs(const vkr::Graph& g, const NodeList& nodes, Scene& scene) {
  for (const auto& [sub, depth] : subgraphTree(g)) {
    SceneSubgraph s;
    s.graph = sub, s.depth = depth, s.caption = subgraphCaption(*sub);
    if (scene.subgraphs.size() >= MAX_OUTLINES) {
      ++scene.subgraphsLeftOut;
      continue;
    }
    // Every k-th member, so that a large subgraph costs no more than a small one to outline.
    const std::uint32_t count = sub->numberOfNodes();
    const std::uint32_t stride = std::max<std::uint32_t>(1, std::uint32_t((count + MAX_OUTLINE_MEMBERS - 1) / MAX_OUTLINE_MEMBERS));
    std::unique_ptr<vkr::Iterator<vkr::node>> it(sub->getNodes());
    for (std::uint32_t k = 0; it->hasNext(); ++k) {
      const vkr::node m = it->next();
      const std::uint32_t i = nodes(m);
      if (k % stride == 0 && i != NO_INDEX) s.members.push_back(i);
    }
    scene.subgraphs.push_back(std::move(s));
  }
}

}  // namespace

std::vector<std::pair<const vkr::Graph*, unsigned int>> subgraphTree(const vkr::Graph& g) {
  std::vector<std::pair<const vkr::Graph*, unsigned int>> out, stack;
  for (auto it = g.subGraphs().rbegin(); it != g.subGraphs().rend(); ++it) stack.emplace_back(*it, 1);
  while (!stack.empty()) {
    const auto [sub, depth] = stack.back();
    stack.pop_back();
    out.emplace_back(sub, depth);
    const std::vector<vkr::Graph*>& children = sub->subGraphs();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  return out;
}

bool checkScene(const vkr::Graph& graph, const DrawOptions& options, std::string& error) {
  Channels ch;
  std::vector<std::string> notes;
  if (!resolveChannels(graph, options, ch, notes, error)) return false;
  const std::uint64_t n = graph.numberOfNodes(), m = graph.numberOfEdges();
  // The scene and the layout, beyond the graph itself (an edge: 48 bytes in
  // the scene, 24 in a raster's list of thin lines): checked against the
  // caller's budget, else the process's.
  const std::uint64_t need = (ch.layout ? 0 : layoutBytes(n, m)) + n * 64 + m * 72;
  const std::uint64_t limit = options.memoryBudget ? options.memoryBudget : vkr::memoryBudget().limit;
  error = vkr::checkBudget(need, limit, "a picture of " + std::to_string(n) + " nodes and " + std::to_string(m) + " edges");
  if (!error.empty()) return false;
  return true;
}

bool buildScene(const vkr::Graph& graph, const DrawOptions& options, Scene& scene,
                std::vector<std::string>& notes, std::string& error) {
  Channels ch;
  if (!checkScene(graph, options, error) || !resolveChannels(graph, options, ch, notes, error)) return false;
  const NodeList nodes = listNodes(graph);
  const std::size_t n = nodes.ids.size();
  scene.background = options.background;
  graph.attributes().get("name", scene.title);
  bool directed = true;
  scene.directed = graph.attributes().get("directed", directed) ? directed : true;
  scene.thin = n > options.maxLabels;
  if (scene.thin)
    notes.push_back(std::to_string(n) + " nodes, more than " + std::to_string(options.maxLabels) +
                    ": edges drawn thin and labels left out (--max-labels N changes the limit)");
  const EdgeList edges = listEdges(graph, nodes);
  const auto& ends = edges.ends;
  const Ids& edgeIds = edges.ids;
  const std::vector<Point> pos = positions(ch, nodes, ends, options, notes);
  scene.nodes.resize(n);
  const double boxW = options.width, boxH = options.height > 0 ? options.height : options.width;
  const std::vector<double> radii = layoutRadii(ch.size, nodes.ids);
  const Transform toPixel = toPixels(pos, radii, boxW, boxH, scene);
  encodeNodeRadii(ch.size, nodes.ids, std::max(boxW, boxH), scene);
  if (!scene.thin) separateNodes(scene);
  encodeNodeFills(ch.color, options.color, options.colorMap, nodes.ids, scene);
  for (std::size_t i = 0; i < n; ++i) {
    if (ch.shape) {
      const int v = static_cast<const vkr::IntegerProperty*>(ch.shape)->getNodeValue(vkr::node(nodes.ids[i]));
      scene.nodes[i].shape = v >= 0 && v < SHAPE_COUNT ? static_cast<Shape>(v) : Shape::Circle;
    }
    if (ch.label && !scene.thin) scene.nodes[i].label = nodeText(ch.label, nodes.ids[i]);
  }
  addEdges(ch, options, ends, edgeIds, toPixel, scene);
  if (options.subgraphs) addSubgraphs(graph, nodes, scene);
  return true;
}

}  // namespace vkr::draw
