#include "Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "Channels.h"
#include "Elements.h"
#include "Encodings.h"
#include "GraphvizLayout.h"
#include "Labels.h"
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

// The side of the box a picture of its own size gets, in pixels: neighbours
// NATURAL_EDGE pixels apart on average (more for long labels, up to
// NATURAL_LABEL_MAX), within [NATURAL_MIN, maxSize].
constexpr double NATURAL_EDGE = 90, NATURAL_MIN = 160, NATURAL_LABEL_MAX = 200;
// Nodes compared with each point when edges give no spacing.
constexpr std::size_t NEAREST_SCAN = 64;

// The extent (min x, min y, max x, max y) of the positions with their radii.
std::array<double, 4> extent(const std::vector<Point>& pos, const std::vector<double>& radii) {
  std::array<double, 4> box = {0, 0, 0, 0};
  for (std::size_t i = 0; i < pos.size(); ++i) {
    const double r = radii[i];
    if (i == 0 || pos[i].x - r < box[0]) box[0] = pos[i].x - r;
    if (i == 0 || pos[i].y - r < box[1]) box[1] = pos[i].y - r;
    if (i == 0 || pos[i].x + r > box[2]) box[2] = pos[i].x + r;
    if (i == 0 || pos[i].y + r > box[3]) box[3] = pos[i].y + r;
  }
  return box;
}

// The mean distance from each node to its nearest other one, about: each
// looks at the NEAREST_SCAN nodes on either side in the order along x.
double meanNearest(const std::vector<Point>& pos) {
  std::vector<Point> sorted = pos;
  std::sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    double best = HUGE_VAL;
    const std::size_t from = i > NEAREST_SCAN ? i - NEAREST_SCAN : 0;
    const std::size_t to = std::min(sorted.size(), i + NEAREST_SCAN + 1);
    for (std::size_t j = from; j < to; ++j) {
      const double d = length(sorted[i] - sorted[j]);
      if (j != i && d > 0) best = std::min(best, d);
    }
    if (std::isfinite(best)) sum += best, ++count;
  }
  return count ? sum / count : 0;
}

double naturalBox(const std::vector<Point>& pos, const std::vector<double>& radii,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ends, double labelWidth,
                  double maxSize) {
  const std::array<double, 4> box = extent(pos, radii);
  const double span = std::max(box[2] - box[0], box[3] - box[1]);
  double sum = 0;
  std::size_t count = 0;
  for (const auto& [s, t] : ends)
    if (s != t) sum += length(pos[s] - pos[t]), ++count;
  const double unit = count && sum > 0 ? sum / count : meanNearest(pos);
  const double low = std::min(NATURAL_MIN, maxSize);
  if (!(unit > 0) || !std::isfinite(unit) || !(span > 0)) return low;
  const double spacing = std::max(NATURAL_EDGE, std::min(NATURAL_LABEL_MAX, labelWidth + 16));
  return std::clamp(span * spacing / unit, low, maxSize);
}

// The nodes' labels (cut to MAX_TEXT_BYTES) and their ranks, as the options
// ask; returns the mean label width in pixels, about (0.6 em a byte).
double addLabels(const Channels& ch, const DrawOptions& options, const NodeList& nodes, Scene& scene) {
  const std::size_t n = nodes.ids.size();
  scene.allLabels = options.labels == DrawOptions::Labels::All;
  scene.ranked = ch.labelRank != nullptr;
  if (ch.labelRank)
    for (std::size_t i = 0; i < n; ++i) {
      const double v = nodeNumber(ch.labelRank, nodes.ids[i]);
      scene.nodes[i].rank = std::isfinite(v) ? v : -HUGE_VAL;
    }
  double bytes = 0;
  if (ch.label && (!scene.thin || scene.allLabels) && options.labels != DrawOptions::Labels::None)
    for (std::size_t i = 0; i < n; ++i) {
      scene.nodes[i].label = shortText(nodeText(ch.label, nodes.ids[i]));
      bytes += double(scene.nodes[i].label.size());
    }
  return n ? 0.6 * LABEL_FONT_SIZE * bytes / double(n) : 0;
}

// The subgraphs as clusters for a Graphviz layout: their nodes' indices, each
// with its parent's place in the list (-1: the root); the first MAX_OUTLINES.
std::vector<std::pair<int, std::vector<std::uint32_t>>> clustersOf(const vkr::Graph& g,
                                                                   const NodeList& nodes) {
  std::vector<std::pair<int, std::vector<std::uint32_t>>> out;
  std::vector<std::pair<const vkr::Graph*, int>> placed;  // graph, its place in out
  for (const auto& [sub, depth] : subgraphTree(g)) {
    if (out.size() >= MAX_OUTLINES) break;
    int parent = -1;
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
      if (it->first == sub->getSuperGraph()) {
        parent = it->second;
        break;
      }
    std::vector<std::uint32_t> members;
    std::unique_ptr<vkr::Iterator<vkr::node>> it(sub->getNodes());
    while (it->hasNext()) {
      const std::uint32_t i = nodes(it->next());
      if (i != NO_INDEX) members.push_back(i);
    }
    placed.emplace_back(sub, int(out.size()));
    out.emplace_back(parent, std::move(members));
  }
  return out;
}

// Layout units (y up) to pixels (y down).
struct Transform {
  double minX = 0, maxY = 0, scale = 1;
  Point operator()(double x, double y) const { return {(x - minX) * scale, (maxY - y) * scale}; }
};

// Scales positions (y up) into the box (y down); sets scene.scale.
Transform toPixels(const std::vector<Point>& pos, const std::vector<double>& radii, double boxW, double boxH,
              Scene& scene) {
  const std::array<double, 4> box = extent(pos, radii);
  const double minX = box[0], minY = box[1], maxX = box[2], maxY = box[3];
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
  encodeEdgeWidths(ch.edgeWidth, options.edgeWidth.empty() ? options.size : options.edgeWidth, edgeIds,
                   scene);
}

void addSubgraphs(const vkr::Graph& g, const NodeList& nodes, Scene& scene) {
  for (const auto& [sub, depth] : subgraphTree(g)) {
    SceneSubgraph s;
    s.graph = sub, s.depth = depth, s.caption = shortText(subgraphCaption(*sub));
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
  if (!options.engine.empty()) {
    if (!checkEngine(options.engine, error)) return false;
    if (n > GRAPHVIZ_MAX_NODES) {
      error = "Graphviz's layouts are for diagrams: " + std::to_string(n) + " nodes, more than " +
              std::to_string(GRAPHVIZ_MAX_NODES) + " (leave out the engine)";
      return false;
    }
  }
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
  scene.title = shortText(std::move(scene.title));
  bool directed = true;
  scene.directed = graph.attributes().get("directed", directed) ? directed : true;
  scene.thin = n > options.maxLabels;
  if (scene.thin)
    notes.push_back(std::to_string(n) + " nodes, more than " + std::to_string(options.maxLabels) +
                    ": edges drawn thin and labels left out (--max-labels N changes the limit)");
  const EdgeList edges = listEdges(graph, nodes);
  const auto& ends = edges.ends;
  const Ids& edgeIds = edges.ids;
  std::vector<Point> pos;
  if (options.engine.empty())
    pos = positions(ch, nodes, ends, options, notes);
  else if (!graphvizLayout(options.engine, std::uint32_t(n), ends, clustersOf(graph, nodes), pos, error))
    return false;
  scene.nodes.resize(n);
  const std::vector<double> radii = layoutRadii(ch.size, nodes.ids);
  // A first fit of the nodes in the picture asked for; the geometry stage
  // then makes room for what lies around them.
  scene.canvasWidth = options.width, scene.canvasHeight = options.height, scene.maxSize = options.maxSize;
  const double labelWidth = addLabels(ch, options, nodes, scene);
  const double natural = options.width > 0 ? 0
                                           : naturalBox(pos, radii, ends, labelWidth,
                                                        std::max(1.0, options.maxSize - 2 * PICTURE_MARGIN));
  const double boxW = options.width > 0 ? std::max(1.0, options.width - 2 * PICTURE_MARGIN) : natural;
  const double boxH = options.height > 0 ? std::max(1.0, options.height - 2 * PICTURE_MARGIN) : boxW;
  const Transform toPixel = toPixels(pos, radii, boxW, boxH, scene);
  encodeNodeRadii(ch.size, options.size, nodes.ids, std::max(boxW, boxH), scene);
  bool tooDense = false;
  if (!scene.thin) separateNodes(scene, 200, &tooDense);
  if (tooDense) notes.push_back("nodes overlap: too many to move apart in a picture of this size");
  encodeNodeFills(ch.color, options.color, options.colorMap, nodes.ids, scene);
  for (std::size_t i = 0; i < n; ++i) {
    if (ch.shape) {
      const int v = static_cast<const vkr::IntegerProperty*>(ch.shape)->getNodeValue(vkr::node(nodes.ids[i]));
      scene.nodes[i].shape = v >= 0 && v < SHAPE_COUNT ? static_cast<Shape>(v) : Shape::Circle;
    }
  }
  addEdges(ch, options, ends, edgeIds, toPixel, scene);
  if (options.subgraphs) addSubgraphs(graph, nodes, scene);
  return true;
}

}  // namespace vkr::draw
