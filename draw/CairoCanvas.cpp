/*
 * Draws shapes and text with cairo, either into an image that is written as PNG or into a PDF
 * stream. begin() has to come first, since it creates the surface and context; each shape then
 * builds a path that finishPath() fills and strokes. Thin lines for a PNG are gathered in pending_
 * instead, and drawPending() puts them into the pixels before anything else is painted, which
 * keeps the stacking order. The first error stays in error_, stops further painting, and is
 * reported by end(), which also completes the output.
 */
#include "CairoCanvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "vekra/Utf8.h"
#include "Parallel.h"

namespace vkr::draw {
namespace {

// cairo gets the stream as the closure, so the stream must live as long as the surface. A failed
// write becomes a cairo status, which end() turns into a message.
cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::ostream*>(closure);
  out->write(reinterpret_cast<const char*>(data), length);
  return *out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// cairo wants components from 0 to 1. Opacity multiplies the colour's own alpha: alpha 128 at
// opacity 0.5 gives about 0.25.
void setColor(cairo_t* cr, const vkr::Color& c, double opacity) {
  cairo_set_source_rgba(cr, c.getR() / 255.0, c.getG() / 255.0, c.getB() / 255.0, opacity * c.getA() / 255.0);
}

void selectFont(cairo_t* cr, double size) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Text as cairo takes it: well-formed UTF-8 without control characters.
std::string printable(std::string_view text) {
  std::string clean;
  vkr::appendSanitizedUtf8(clean, text);
  // Each control character becomes a space; a null left in would end the text early at c_str().
  // Bytes of multi-byte characters are 0x80 or above and stay untouched.
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return clean;
}

}  // namespace

// Drawing units are 1/96 inch: a PNG at 192 dpi gets scale 2, and a PDF, measured in points of
// 1/72 inch, gets 72 / 96 = 0.75. The one-pixel scratch surface lets textWidth() measure before
// begin().
CairoCanvas::CairoCanvas(std::ostream& out, Kind kind, double dpi)
    : out_(out), kind_(kind), scale_(kind == Png ? dpi / 96.0 : 0.75) {
  scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  measure_ = cairo_create(scratch_);
}

CairoCanvas::~CairoCanvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cairo_destroy(measure_);
  cairo_surface_destroy(scratch_);
}

void CairoCanvas::begin(double width, double height, const vkr::Color& background, const std::string&) {
  const double w = std::ceil(width * scale_), h = std::ceil(height * scale_);
  // Compared as doubles, before any conversion to int could overflow. cairo's image surfaces allow
  // no side above 32767.
  if (kind_ == Png && (w * h > MAX_RASTER_PIXELS || w > 32767 || h > 32767)) {
    error_ = "a raster of " + std::to_string(long(w)) + " x " + std::to_string(long(h)) +
             " pixels is too large: lower --width, --height or --dpi, or write .svg or .pdf";
  }
  if (error_.empty())
    surface_ = kind_ == Png ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h))
                            : cairo_pdf_surface_create_for_stream(writeTo, &out_, w, h);
  else
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);  // draws nowhere
  cr_ = cairo_create(surface_);
  if (!error_.empty()) return;
  cairo_scale(cr_, scale_, scale_);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  if (background.getA() != 0) {
    setColor(cr_, background, 1);
    cairo_paint(cr_);
  }
}

// Only line() fills pending_, and only for a PNG, so the surface is an image here. The pixels are
// changed behind cairo's back, hence the flush before and the dirty mark after. After an error the
// lines are just dropped.
void CairoCanvas::drawPending() {
  if (pending_.empty()) return;
  if (error_.empty()) {
    cairo_surface_flush(surface_);
    const Raster raster{cairo_image_surface_get_data(surface_), cairo_image_surface_get_width(surface_),
                        cairo_image_surface_get_height(surface_), cairo_image_surface_get_stride(surface_)};
    drawThinLines(pending_, raster, defaultThreads());
    cairo_surface_mark_dirty(surface_);
  }
  pending_.clear();
  pending_.shrink_to_fit();
}

void CairoCanvas::finishPath(const Paint& p) {
  drawPending();
  if (!error_.empty()) {
    cairo_new_path(cr_);
    return;
  }
  if (p.fill.getA() != 0) {
    setColor(cr_, p.fill, p.opacity);
    // The stroke needs the same path, and cairo_fill() would discard it. Stroking second puts the
    // outline above the fill.
    if (p.stroke.getA() != 0 && p.strokeWidth > 0)
      cairo_fill_preserve(cr_);
    else
      cairo_fill(cr_);
  }
  if (p.stroke.getA() != 0 && p.strokeWidth > 0) {
    setColor(cr_, p.stroke, p.opacity);
    cairo_set_line_width(cr_, p.strokeWidth);
    cairo_stroke(cr_);
  }
  cairo_new_path(cr_);
}

void CairoCanvas::line(Point a, Point b, const Paint& p) {
  const double width = p.strokeWidth * scale_;
  // Width is in pixels: a stroke of 1 is gathered at 96 dpi but goes through cairo at 192 dpi,
  // where it is 2 wide. Coordinates are scaled here because these lines bypass the transform of
  // cr_. One narrower than a pixel fades instead, so width 0.5 halves the alpha.
  if (p.many && kind_ == Png && width <= 1.5 && p.fill.getA() == 0) {
    const float x0 = float(a.x * scale_), y0 = float(a.y * scale_), x1 = float(b.x * scale_), y1 = float(b.y * scale_);
    // A single infinite or NaN coordinate makes the sum non-finite, and the line is skipped.
    if (p.stroke.getA() != 0 && width > 0 && std::isfinite(x0 + y0 + x1 + y1))
      pending_.push_back({x0, y0, x1, y1, p.stroke.getR(), p.stroke.getG(), p.stroke.getB(),
                          float(p.opacity * p.stroke.getA() / 255.0 * std::min(1.0, width))});
    return;
  }
  cairo_move_to(cr_, a.x, a.y);
  cairo_line_to(cr_, b.x, b.y);
  finishPath(p);
}

void CairoCanvas::polyline(const std::vector<Point>& points, const Paint& p) {
  for (std::size_t i = 0; i < points.size(); ++i)
    (i ? cairo_line_to : cairo_move_to)(cr_, points[i].x, points[i].y);
  finishPath(p);
}

void CairoCanvas::curve(Point a, Point c1, Point c2, Point b, const Paint& p) {
  cairo_move_to(cr_, a.x, a.y);
  cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
  finishPath(p);
}

void CairoCanvas::polygon(const std::vector<Point>& points, const Paint& p, const std::string&) {
  for (std::size_t i = 0; i < points.size(); ++i)
    (i ? cairo_line_to : cairo_move_to)(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  finishPath(p);
}

void CairoCanvas::circle(Point c, double r, const Paint& p) {
  // Without this, the arc would be joined by a line to any current point.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, c.x, c.y, r, 0, 2 * 3.14159265358979323846);
  finishPath(p);
}

void CairoCanvas::text(const TextMark& m) {
  drawPending();
  const std::string clean = printable(m.text);
  selectFont(cr_, m.size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, clean.c_str(), &ext);
  cairo_move_to(cr_, m.centred ? m.at.x - ext.x_advance / 2 : m.at.x, m.at.y);
  cairo_text_path(cr_, clean.c_str());
  Paint p;
  p.fill = m.fill;
  p.stroke = m.halo;
  p.strokeWidth = m.haloWidth;
  if (p.strokeWidth > 0 && error_.empty()) {  // the halo under the glyphs
    setColor(cr_, p.stroke, 1);
    cairo_set_line_width(cr_, p.strokeWidth);
    cairo_stroke_preserve(cr_);
  }
  // The halo is already drawn, so finishPath() must only fill; the glyphs then cover the inner
  // half of the halo.
  p.stroke = vkr::Color(0, 0, 0, 0);
  finishPath(p);
}

double CairoCanvas::textWidth(std::string_view text, double size) const {
  const std::string clean = printable(text);
  selectFont(measure_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(measure_, clean.c_str(), &ext);
  // Ink can reach past the advance: bearing 2 and width 30 with an advance of 31 give 32.
  return std::max(ext.x_advance, ext.width + std::max(0.0, ext.x_bearing));
}

bool CairoCanvas::end(std::string& error) {
  drawPending();
  if (error_.empty() && cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    error_ = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr_));
  if (error_.empty()) {
    cairo_surface_flush(surface_);
    // A PDF is complete only once its surface is finished, so its status is read after that.
    const cairo_status_t s = kind_ == Png ? cairo_surface_write_to_png_stream(surface_, writeTo, &out_)
                                          : (cairo_surface_finish(surface_), cairo_surface_status(surface_));
    if (s != CAIRO_STATUS_SUCCESS) error_ = std::string("the picture could not be written: ") + cairo_status_to_string(s);
  }
  // A buffered stream may report a failed write only when flushed, so it is tested afterwards.
  out_.flush();
  if (error_.empty() && !out_) error_ = "the picture could not be written";
  error = error_;
  return error_.empty();
}

}  // namespace vkr::draw
