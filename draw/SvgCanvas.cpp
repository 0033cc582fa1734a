/*
 * Turns drawing calls into SVG elements, built as text in text_ and passed to out_ in blocks. A
 * shape starts with open, may append more attributes, and ends with close, which adds the paint
 * and checks the buffer; text and a titled polygon have content and write their own end. begin has
 * to come first and end last, as they write the two halves of the svg element, with groups closed
 * in between.
 */
#include "SvgCanvas.h"

#include <cmath>
#include <cstdio>

#include "vekra/XmlText.h"

namespace vkr::draw {

void appendXmlText(std::string& out, std::string_view bytes) { vkr::appendXmlEscaped(out, bytes); }

// A number for an attribute: two decimals at most, no trailing zeros.
void SvgCanvas::number(double v) {
  // printf would write "nan" or "inf" here, which is no SVG number.
  if (!std::isfinite(v)) v = 0;
  char buf[320];  // the longest "%.2f" of a double: 309 digits, a sign, a point and two decimals
  // Two decimals are printed even for whole numbers, so the loop below stops at the point at the
  // latest: 100.00 becomes "100." and then "100", not "1".
  int len = std::snprintf(buf, sizeof buf, "%.2f", v);
  if (len < 0 || len >= static_cast<int>(sizeof buf)) len = 0;
  while (len > 0 && buf[len - 1] == '0') --len;
  if (len > 0 && buf[len - 1] == '.') --len;
  // A tiny negative such as -0.001 prints as "-0.00" and is down to "-0" here.
  if (len == 2 && buf[0] == '-' && buf[1] == '0') buf[0] = '0', len = 1;
  text_.append(buf, static_cast<std::size_t>(len));
}

void SvgCanvas::point(Point p) {
  number(p.x);
  text_ += ',';
  number(p.y);
}

// fill="rgb(..)" stroke="rgb(..)" with opacities where they are not 1.
void SvgCanvas::paint(const Paint& p) {
  auto colour = [this, &p](const char* what, const vkr::Color& c) {
    text_ += ' ';
    text_ += what;
    // "none" has to be written out for a fill, because SVG fills with black when the attribute is
    // absent.
    if (c.getA() == 0) {
      text_ += "=\"none\"";
      return;
    }
    text_ += "=\"rgb(" + std::to_string(c.getR()) + "," + std::to_string(c.getG()) + "," +
             std::to_string(c.getB()) + ")\"";
    // The mark's opacity and the colour's alpha multiply: 0.5 with alpha 128 gives 0.251, written
    // as "0.25".
    const double opacity = p.opacity * c.getA() / 255.0;
    if (opacity < 1) {
      text_ += ' ';
      text_ += what;
      text_ += "-opacity=\"";
      number(opacity);
      text_ += '"';
    }
  };
  colour("fill", p.fill);
  // SVG draws no stroke by default, so an invisible one can be left out altogether.
  if (p.stroke.getA() != 0 && p.strokeWidth > 0) {
    colour("stroke", p.stroke);
    text_ += " stroke-width=\"";
    number(p.strokeWidth);
    text_ += '"';
  }
}

void SvgCanvas::open(const char* tag, std::initializer_list<std::pair<const char*, double>> attributes) {
  text_ += '<';
  text_ += tag;
  for (const auto& [name, value] : attributes) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    number(value);
    text_ += '"';
  }
}

void SvgCanvas::pointsAttribute(const std::vector<Point>& points) {
  text_ += " points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) text_ += ' ';
    point(points[i]);
  }
  text_ += '"';
}

void SvgCanvas::close(const Paint& p) {
  paint(p);
  text_ += "/>\n";
  flushIfFull();
}

void SvgCanvas::flushIfFull() {
  // Called after whole elements, so the buffer may pass 65536 bytes by the length of the last one.
  if (text_.size() < (1u << 16)) return;
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

void SvgCanvas::begin(double width, double height, const vkr::Color& background, const std::string& title) {
  text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  open("svg", {{"width", width}, {"height", height}});
  text_ += " xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 ";
  number(width);
  text_ += ' ';
  number(height);
  text_ += "\">\n";
  if (!title.empty()) {
    text_ += "<title>";
    appendXmlText(text_, title);
    text_ += "</title>\n";
  }
  // The background is the first mark written, so that everything later is painted over it.
  if (background.getA() != 0) {
    open("rect", {});
    text_ += " width=\"100%\" height=\"100%\"";
    Paint p;
    p.fill = background;
    close(p);
  }
}

void SvgCanvas::beginGroup(const char* id) {
  text_ += "<g id=\"";
  appendXmlText(text_, id);
  text_ += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
}

void SvgCanvas::endGroup() { text_ += "</g>\n"; }

void SvgCanvas::line(Point a, Point b, const Paint& p) {
  open("line", {{"x1", a.x}, {"y1", a.y}, {"x2", b.x}, {"y2", b.y}});
  close(p);
}

void SvgCanvas::polyline(const std::vector<Point>& points, const Paint& p) {
  open("polyline", {});
  pointsAttribute(points);
  close(p);
}

void SvgCanvas::curve(Point a, Point c1, Point c2, Point b, const Paint& p) {
  open("path", {});
  const Point points[4] = {a, c1, c2, b};
  for (int i = 0; i < 4; ++i) {
    text_ += i == 0 ? " d=\"M" : i == 1 ? " C" : " ";
    point(points[i]);
  }
  text_ += '"';
  close(p);
}

void SvgCanvas::polygon(const std::vector<Point>& points, const Paint& p, const std::string& title) {
  open("polygon", {});
  pointsAttribute(points);
  // A title is a child element, so the polygon cannot end with the "/>" that close writes.
  if (title.empty()) return close(p);
  paint(p);
  text_ += "><title>";
  appendXmlText(text_, title);
  text_ += "</title></polygon>\n";
  flushIfFull();
}

void SvgCanvas::circle(Point c, double r, const Paint& p) {
  open("circle", {{"cx", c.x}, {"cy", c.y}, {"r", r}});
  close(p);
}

void SvgCanvas::text(const TextMark& m) {
  open("text", {{"x", m.at.x}, {"y", m.at.y}, {"font-size", m.size}});
  text_ += " font-family=\"sans-serif\"";
  if (m.centred) text_ += " text-anchor=\"middle\"";
  Paint p;
  p.fill = m.fill;
  p.stroke = m.halo;
  p.strokeWidth = m.haloWidth;
  paint(p);
  // Paints the halo before the fill; otherwise the stroke would cover part of the letters.
  if (m.haloWidth > 0) text_ += " paint-order=\"stroke\"";
  text_ += '>';
  appendXmlText(text_, m.text);
  text_ += "</text>\n";
  flushIfFull();
}

bool SvgCanvas::end(std::string& error) {
  text_ += "</svg>\n";
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
  out_.flush();
  // Tested after the flush to catch late failures; the stream's error state persists, so a failed
  // block written earlier shows here too.
  if (!out_) {
    error = "the picture could not be written";
    return false;
  }
  return true;
}

}  // namespace vkr::draw
