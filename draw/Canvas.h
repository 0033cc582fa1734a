// Canvas: what a backend (SVG text, a cairo surface) offers the geometry stage.
// Coordinates are pixels, y pointing down, origin at the top left corner.
// Calls come in the order begin, groups with marks, end; a mark's data is
// copied or written out before the call returns.
#ifndef VEKRA_DRAW_CANVAS_H
#define VEKRA_DRAW_CANVAS_H

#include <string>
#include <string_view>
#include <vector>

#include "Point.h"
#include "vekra/Color.h"

namespace vkr::draw {

// Fill and stroke of a mark; alpha 0 means none. opacity multiplies both alphas.
struct Paint {
  vkr::Color fill = vkr::Color(0, 0, 0, 0);
  vkr::Color stroke = vkr::Color(0, 0, 0, 0);
  double strokeWidth = 0;
  double opacity = 1;
  // One of very many plain marks (the edges of a huge graph): a raster backend
  // may draw it by a quicker, plainer method (thin lines without caps).
  bool many = false;
};

// A line of text, centred on at.x (or starting there), its baseline at at.y,
// outlined by a halo of haloWidth pixels (0: none) drawn under the glyphs.
struct TextMark {
  Point at;
  double size = 12;
  bool centred = true;
  vkr::Color fill;
  vkr::Color halo;
  double haloWidth = 0;
  std::string_view text;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void begin(double width, double height, const vkr::Color& background,
                     const std::string& title) = 0;
  // A named layer ("edges", "nodes", ...); groups do not nest.
  virtual void beginGroup(const char* id) = 0;
  virtual void endGroup() = 0;
  virtual void line(Point a, Point b, const Paint& paint) = 0;
  virtual void polyline(const std::vector<Point>& points, const Paint& paint) = 0;
  // A cubic Bezier curve from a to b.
  virtual void curve(Point a, Point c1, Point c2, Point b, const Paint& paint) = 0;
  // A closed polygon; title (may be empty) names it for viewers that show one.
  virtual void polygon(const std::vector<Point>& points, const Paint& paint, const std::string& title) = 0;
  virtual void circle(Point centre, double radius, const Paint& paint) = 0;
  virtual void text(const TextMark& mark) = 0;
  // The advance width of text at size pixels: an estimate by default (sans-serif
  // glyphs average about 0.6 em; wide ones are counted wider).
  virtual double textWidth(std::string_view text, double size) const;
  // Finishes the picture; false with error set when it could not be written.
  virtual bool end(std::string& error) = 0;
};

}  // namespace vkr::draw

#endif
