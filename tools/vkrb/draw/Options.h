// What `vkrb draw` draws with: the properties behind each visual channel and
// the canvas. A property named on the command line must exist with a usable
// class; a default one that is missing is simply done without.
#ifndef VKRB_DRAW_OPTIONS_H
#define VKRB_DRAW_OPTIONS_H

#include <cstdint>
#include <functional>
#include <string>

#include "Colors.h"
#include "vekra/Color.h"

namespace vkrb::draw {

struct DrawOptions {
  std::string layout = "viewLayout";  // layout: node positions, edge bends; "": our own layout
  std::string color = "viewColor";    // color as is; int, double, bool mapped; string as categories
  std::string size = "viewSize";      // size (larger of width and height) or a number mapped to a radius
  std::string label = "viewLabel";    // any property, in its text form
  std::string shape = "viewShape";    // int: 0 circle, 1 square, 2 triangle, 3 diamond, 4 pentagon, 5 hexagon, 6 star
  std::string edgeColor;              // edge colours; "": the edge values of the colour property
  std::string edgeWidth;              // edge widths; "": edge values of the size property, if any set
  bool layoutNamed = false, colorNamed = false, sizeNamed = false, labelNamed = false;
  bool relayout = false;   // our own layout even when the graph has one
  bool subgraphs = false;  // outline every subgraph, with a legend
  ColorMap colorMap = ColorMap::Viridis;
  // Beyond this many nodes the edges are drawn thin, without arrows, and the labels left out.
  unsigned int maxLabels = 500;
  // The drawing fits a box of width x height pixels (height 0: width); the canvas
  // grows beyond it for labels and legends. dpi scales raster output (96: one to one).
  double width = 1000, height = 0, dpi = 96;
  vkr::Color background = vkr::Color(255, 255, 255);
  // Memory the scene and the layout may take, in bytes; 0: the process's budget (vekra/MemoryBudget.h).
  std::uint64_t memoryBudget = 0;
  // Called with a stage name and the fraction of it done, on long runs only.
  std::function<void(const char*, double)> progress;
};

}  // namespace vkrb::draw

#endif
