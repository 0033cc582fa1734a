// Drawing and layout of a graph: a picture of a root graph in SVG, PNG or PDF
// (scene -> geometry -> backend), and node positions from our own force layout.
// The one entry point of the drawing library (libvekra-draw, CMake target
// vekra::draw); the vkrb command and the Python package are thin callers of it. Everything here works on a
// graph the caller owns and does not keep it; no call is thread-safe against
// changes of that graph, but distinct graphs may be drawn on distinct threads.
#ifndef VEKRA_DRAW_DRAW_H
#define VEKRA_DRAW_DRAW_H

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Export.h"

namespace vkr {
class Graph;
}

namespace vkr::draw {

// A sequential colour map, dark to light, perceptually uniform.
enum class ColorMap { Viridis, Magma, Plasma, Inferno, Cividis };

// The map called name ("viridis", "magma", "plasma", "inferno", "cividis");
// false when there is none of that name.
VEKRA_API bool colorMapByName(const std::string& name, ColorMap& map);
// The names colorMapByName knows, for messages and help.
VEKRA_API const char* colorMapNames();

// "#rrggbb" or a few colour names ("white", "black", "none"/"transparent":
// alpha 0); false when text is neither.
VEKRA_API bool parseColor(const std::string& text, vkr::Color& c);

// The force layout's settings. The same graph, seed and settings give the same
// positions whatever the number of threads.
struct LayoutSettings {
  std::uint32_t seed = 1977;
  // Threads used for the forces; 0: as many as the machine has, at most 6.
  unsigned int threads = 0;
  // Levels whose sweep costs less than this (nodes plus a quarter of the
  // links) run on the calling thread alone.
  std::uint64_t parallelFrom = 65536;
  // Called now and then from the calling thread with the fraction done (0 to 1).
  std::function<void(double)> progress;
};

// What a picture draws with: the properties behind each visual channel and the
// canvas. A property named explicitly (the *Named flags) must exist with a
// usable class; a default one that is missing is simply done without.
struct DrawOptions {
  std::string layout = "viewLayout";  // layout: node positions, edge bends; "": our own layout
  std::string color = "viewColor";    // color as is; int, double, bool mapped; string as categories
  std::string size = "viewSize";      // size (larger of width and height) or a number mapped to a radius
  std::string label =
      "viewLabel";  // any property, in its text form; missing and not named: label, name or id
  std::string shape =
      "viewShape";        // int: 0 circle, 1 square, 2 triangle, 3 diamond, 4 pentagon, 5 hexagon, 6 star
  std::string edgeColor;  // edge colours; "": the edge values of the colour property
  std::string edgeWidth;  // edge widths; "": edge values of the size property, if any set
  bool layoutNamed = false, colorNamed = false, sizeNamed = false, labelNamed = false;
  std::string labelRank;  // numeric: labels placed by descending value; "": by degree
  // "": nodes at the layout property, else placed by our force layout; dot, neato,
  // fdp, sfdp, circo or twopi: placed by that Graphviz engine (subgraphs as
  // clusters), for diagrams of at most 20000 nodes.
  std::string engine;
  bool relayout = false;  // our own layout even when the graph has one
  // Which labels are drawn: Auto those that do not overlap (none beyond
  // maxLabels nodes), All every one, overlapping or not, None no label.
  enum class Labels { Auto, All, None } labels = Labels::Auto;
  bool verbose = false;    // notes also tell what was done by default (the nodes placed by our layout)
  bool subgraphs = false;  // outline every subgraph, with a legend
  ColorMap colorMap = ColorMap::Viridis;
  // Beyond this many nodes the edges are drawn thin, without arrows, and the labels left out
  // (but with Labels::All).
  unsigned int maxLabels = 500;
  // The picture's size in pixels, legend and margins included: everything is
  // scaled to fit width x height. 0: as large as the drawing needs, which is
  // sized to the graph (neighbours a few node sizes apart, a small graph a
  // small picture) but at most maxSize wide and high. Width alone: the drawing
  // fits a square of that width and the height follows. dpi scales raster
  // output (96: one to one).
  double width = 0, height = 0, maxSize = 1000, dpi = 96;
  vkr::Color background = vkr::Color(255, 255, 255);
  // Memory the scene and the layout may take, in bytes; 0: the process's budget (vekra/MemoryBudget.h).
  std::uint64_t memoryBudget = 0;
  // How our own layout places the nodes when the graph has none (its progress
  // is reported through progress below).
  LayoutSettings placement;
  // Called with a stage name and the fraction of it done, on long runs only.
  std::function<void(const char*, double)> progress;
};

// The largest width or height in pixels, and the largest resolution, a caller
// should accept for DrawOptions.
constexpr double MAX_PIXELS = 1e6;
constexpr double MAX_DPI = 2400;

enum class Format { Svg, Png, Pdf };

// The format for an output path by its extension (.svg, .png, .pdf, any
// case; "-" is SVG); false with error set for anything else, or for PNG and
// PDF when this build has no cairo.
VEKRA_API bool formatForPath(const std::string& path, Format& format, std::string& error);
// The format called name ("svg", "png", "pdf", any case); false with error set
// as formatForPath does.
VEKRA_API bool formatByName(const std::string& name, Format& format, std::string& error);

// Whether PNG and PDF output were built in.
VEKRA_API bool haveRaster();

// Frees what the raster backend keeps for the life of the process (font
// configuration and caches), so that leak checkers see a clean exit. Call it
// once, when the process draws no more pictures.
VEKRA_API void releaseDrawingCaches();

// Checks the options against graph (named properties, the memory budget)
// without drawing: a caller runs it before it opens its output.
VEKRA_API bool checkPicture(const vkr::Graph& graph, const DrawOptions& options, std::string& error);

// Draws graph (a root graph) into out in format. notes receives one line
// (without a program name and line end) for each thing left out or replaced.
// Returns false with error set when an option cannot be honoured (before
// anything is written) or the writing failed.
VEKRA_API bool drawGraph(const vkr::Graph& graph, const DrawOptions& options, Format format,
                         std::ostream& out, std::vector<std::string>& notes, std::string& error);

// Positions from our own layout for graph's nodes, one row per node in the
// order graph.getNodes() gives them; neighbours end up about one unit apart.
// Returns false with error set when the layout would need more than
// memoryBudget bytes (0: the process's budget). O(n log n) per iteration.
VEKRA_API bool layoutNodes(const vkr::Graph& graph, const LayoutSettings& settings,
                           std::vector<std::array<double, 2>>& positions, std::string& error,
                           std::uint64_t memoryBudget = 0);

// The same positions stored in graph's layout property name (created as a
// local property when missing; z = 0, edge bends cleared). False with error
// set when name is a property of another class, or as layoutNodes.
VEKRA_API bool storeLayout(vkr::Graph& graph, const LayoutSettings& settings, const std::string& name,
                           std::string& error, std::uint64_t memoryBudget = 0);

}  // namespace vkr::draw

#endif
