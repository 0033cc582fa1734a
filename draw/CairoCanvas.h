// The cairo backend: PNG (an image in memory, written when the picture ends)
// and PDF (written as it is drawn) to a stream. Built only when cairo is found.
#ifndef VEKRA_DRAW_CAIROCANVAS_H
#define VEKRA_DRAW_CAIROCANVAS_H

#include <ostream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "LineRaster.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vkr::draw {

// Largest raster accepted, in pixels (4 bytes each in memory).
constexpr double MAX_RASTER_PIXELS = 120e6;

class CairoCanvas : public Canvas {
 public:
  enum Kind { Png, Pdf };
  // out must outlive the canvas. dpi scales the picture: 96 draws one pixel per unit.
  CairoCanvas(std::ostream& out, Kind kind, double dpi);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void begin(double width, double height, const vkr::Color& background, const std::string& title) override;
  void beginGroup(const char*) override {}
  void endGroup() override {}
  void line(Point a, Point b, const Paint& paint) override;
  void polyline(const std::vector<Point>& points, const Paint& paint) override;
  void curve(Point a, Point c1, Point c2, Point b, const Paint& paint) override;
  void polygon(const std::vector<Point>& points, const Paint& paint, const std::string& title) override;
  void circle(Point centre, double radius, const Paint& paint) override;
  void text(const TextMark& mark) override;
  double textWidth(std::string_view text, double size) const override;
  bool end(std::string& error) override;

 private:
  void finishPath(const Paint& paint);
  // Draws the thin lines kept so far (see LineRaster.h); every other mark comes after them.
  void drawPending();

  std::ostream& out_;
  Kind kind_;
  double scale_;
  std::string error_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_surface_t* scratch_ = nullptr;  // for measuring text before begin
  cairo_t* measure_ = nullptr;
  std::vector<ThinLine> pending_;  // lines of many, not drawn yet
};

}  // namespace vkr::draw

#endif
