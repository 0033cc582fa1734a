// The SVG backend: writes the picture as an SVG 1.1 document to a stream,
// buffered in blocks of 64 KiB, so memory stays flat however many marks come.
// Every text that reaches the document goes through appendXmlText.
#ifndef VEKRA_DRAW_SVGCANVAS_H
#define VEKRA_DRAW_SVGCANVAS_H

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace vkr::draw {

// Appends bytes to out as XML character data or attribute text: & < > " '
// escaped, tab and line ends as character references, bytes that are not
// well-formed UTF-8 and characters XML does not allow (other control
// characters, U+FFFE, U+FFFF) replaced by U+FFFD.
void appendXmlText(std::string& out, std::string_view bytes);

class SvgCanvas : public Canvas {
 public:
  // out must outlive the canvas; nothing is written before begin.
  explicit SvgCanvas(std::ostream& out) : out_(out) {}

  void begin(double width, double height, const vkr::Color& background, const std::string& title) override;
  void beginGroup(const char* id) override;
  void endGroup() override;
  void line(Point a, Point b, const Paint& paint) override;
  void polyline(const std::vector<Point>& points, const Paint& paint) override;
  void curve(Point a, Point c1, Point c2, Point b, const Paint& paint) override;
  void polygon(const std::vector<Point>& points, const Paint& paint, const std::string& title) override;
  void circle(Point centre, double radius, const Paint& paint) override;
  void text(const TextMark& mark) override;
  bool end(std::string& error) override;

 private:
  void number(double v);
  void point(Point p);
  void paint(const Paint& p);
  // `<tag name="number" ...` with the given attributes, the element left open.
  void open(const char* tag, std::initializer_list<std::pair<const char*, double>> attributes);
  // ` points="x,y x,y ..."`.
  void pointsAttribute(const std::vector<Point>& points);
  // The paint of an empty element, its end, and a flush when the buffer is full.
  void close(const Paint& p);
  void flushIfFull();

  std::ostream& out_;
  std::string text_;
};

}  // namespace vkr::draw

#endif
