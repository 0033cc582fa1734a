// The scene: what a picture shows, before any drawing decisions. Nodes with
// pixel positions (y pointing down), radii, fills, shapes and labels; edges
// with their ends, bends, colours and widths; what the legend explains; the
// subgraphs to outline. Built from a graph and the options; owns all its data.
#ifndef VEKRA_DRAW_SCENE_H
#define VEKRA_DRAW_SCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "Colors.h"
#include "vekra/draw/Draw.h"
#include "Point.h"
#include "vekra/Color.h"

namespace vkr {
class Graph;
}

namespace vkr::draw {

enum class Shape : std::uint8_t { Circle, Square, Triangle, Diamond, Pentagon, Hexagon, Star };
constexpr int SHAPE_COUNT = 7;

struct SceneNode {
  Point at;
  double radius = 0;
  vkr::Color fill;
  Shape shape = Shape::Circle;
  std::uint32_t degree = 0;
  double rank = 0;    // labels are placed by descending rank (Scene::ranked), else degree
  std::string label;  // empty: none
};

struct SceneEdge {
  std::uint32_t source = 0, target = 0;  // indices into Scene::nodes
  std::vector<Point> bends;
  vkr::Color color;
  double width = 1;
};

// A numeric channel's legend: a colour bar from min to max of the named property.
struct ColorBar {
  std::string name;
  ColorMap map = ColorMap::Viridis;
  double min = 0, max = 0;
};

// A numeric size channel's legend: marks of the smallest, middle and largest
// value (node radii growing with the root of the value, edge widths linearly).
struct SizeKey {
  std::string name;
  bool edges = false;      // widths of edges, else radii of nodes
  double min = 0, max = 0;  // the values
  double small = 0, large = 0;  // their marks in pixels
};

// A categorical channel's legend: one swatch per category.
struct Swatch {
  std::string text;
  vkr::Color color;
};

struct SceneSubgraph {
  const vkr::Graph* graph = nullptr;
  unsigned int depth = 1;  // 1: a subgraph of the root
  std::string caption;
  std::vector<std::uint32_t> members;  // node indices; a sample of them for large subgraphs
};

struct Scene {
  std::string title;
  vkr::Color background;
  bool directed = true;
  bool thin = false;  // many nodes: thin edges, no arrows, no labels
  bool ranked = false;     // labels placed by SceneNode::rank
  bool allLabels = false;  // every label drawn, overlapping or not
  std::vector<SceneNode> nodes;
  std::vector<SceneEdge> edges;
  std::vector<ColorBar> colorBars;
  std::vector<SizeKey> sizeKeys;
  std::string swatchTitle;
  std::vector<Swatch> swatches;
  std::vector<SceneSubgraph> subgraphs;
  std::size_t subgraphsLeftOut = 0;  // beyond the outline limit
  double scale = 1;                  // pixels per layout unit
  // The picture's size asked for (DrawOptions::width, height); 0: as the drawing
  // needs, within maxSize where it can.
  double canvasWidth = 0, canvasHeight = 0, maxSize = 0;
};

// Room around the drawing, in pixels, on every side of the picture.
constexpr double PICTURE_MARGIN = 20;
// The size of the labels' text, in pixels.
constexpr double LABEL_FONT_SIZE = 12;

// Node ids of the root are positions in this list and in Scene::nodes. The
// list of subgraphs below g, depth first in creation order, with depths, walked
// without recursion (any nesting depth).
std::vector<std::pair<const vkr::Graph*, unsigned int>> subgraphTree(const vkr::Graph& g);

// Builds the scene of graph. notes receives one line for each thing left out
// or replaced. Returns false with error set, before any expensive work, when a
// property named explicitly is missing or of an unusable class, or when the
// layout would need more memory than options.memoryBudget.
bool buildScene(const vkr::Graph& graph, const DrawOptions& options, Scene& scene,
                std::vector<std::string>& notes, std::string& error);

// Checks the options against graph as buildScene does, without building anything.
bool checkScene(const vkr::Graph& graph, const DrawOptions& options, std::string& error);

// Most subgraphs outlined, and most members sampled per outline.
constexpr std::size_t MAX_OUTLINES = 1000;
constexpr std::size_t MAX_OUTLINE_MEMBERS = 2000;

}  // namespace vkr::draw

#endif
