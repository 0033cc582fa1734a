/*
 * Measures and draws the legend with the same code, so the two cannot disagree. Writer keeps a
 * cursor that moves down as rows, colour bars and size keys are added, and a running maximum of
 * the width used. Its primitives update that width first and then stop if there is no output
 * canvas. Calling legend with a null canvas therefore yields the size alone, and a second call
 * with a canvas draws exactly that layout.
 */
#include "Legend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Colors.h"

namespace vkr::draw {
namespace {

constexpr double LINE = 18, FONT = 13, SWATCH = 12;
constexpr double BAR_WIDTH = 200, BAR_HEIGHT = 12;
constexpr int BAR_STEPS = 50;
constexpr double KEY_LINE = 24;  // length of an edge width's sample line
const vkr::Color MARK_FILL(170, 170, 170), MARK_STROKE(90, 90, 90);

std::string shortNumber(double v) {
  char buf[32];
  // Four significant digits: 0.123456 becomes 0.1235 and 12345.6 becomes 1.235e+04.
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// Writes the legend's lines one after the other, measuring them as it goes.
class Writer {
 public:
  Writer(const Scene& scene, const Canvas& metrics, Canvas* out, Point origin)
      : metrics_(metrics), out_(out), x0_(origin.x), y_(origin.y),
        ink_(textColorOn(over(scene.background, vkr::Color(255, 255, 255)))) {}

  void text(double x, double baseline, const std::string& s) {
    width_ = std::max(width_, x - x0_ + metrics_.textWidth(s, FONT));
    if (!out_) return;
    TextMark m;
    m.at = {x, baseline};
    m.size = FONT;
    m.centred = false;
    m.fill = ink_;
    m.text = s;
    out_->text(m);
  }
  void box(double x, double y, double w, double h, const vkr::Color& fill, const vkr::Color& stroke) {
    width_ = std::max(width_, x + w - x0_);
    if (!out_) return;
    Paint p;
    p.fill = fill;
    p.stroke = stroke;
    p.strokeWidth = stroke.getA() ? 1 : 0;
    out_->polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, p, "");
  }
  // A line of the legend: a swatch (when given) and a text, indented by level.
  void row(const std::string& s, const vkr::Color* swatch, unsigned int level = 0, double swatchAlpha = 1) {
    const double x = x0_ + 14 * level;
    if (swatch) {
      vkr::Color fill = *swatch;
      // Replaces the swatch's own alpha in the fill only; the outline keeps the given colour. An
      // alpha of 0.3 gives 76 of 255.
      fill.setA(static_cast<unsigned char>(255 * swatchAlpha));
      box(x, y_, SWATCH, SWATCH, fill, *swatch);
    }
    text(x + (swatch ? SWATCH + 6 : 0), y_ + 11, s);
    y_ += LINE;
  }
  void colorBar(const ColorBar& bar) {
    row(bar.name, nullptr);
    const double step = BAR_WIDTH / BAR_STEPS;
    // Each of the 50 steps is 4 pixels wide and takes the colour at its middle, from 0.01 to 0.99.
    // The extra 0.3 pixel overlaps the next step, so no background shows through at the seams.
    for (int k = 0; k < BAR_STEPS; ++k)
      box(x0_ + k * step, y_, step + 0.3, BAR_HEIGHT, mapColor(bar.map, (k + 0.5) / BAR_STEPS), vkr::Color(0, 0, 0, 0));
    y_ += BAR_HEIGHT + 2;
    text(x0_, y_ + 11, shortNumber(bar.min));
    const std::string max = shortNumber(bar.max);
    // Right-aligned, so that the text ends where the bar does.
    text(x0_ + BAR_WIDTH - metrics_.textWidth(max, FONT), y_ + 11, max);
    y_ += LINE + 4;
  }
  // The title, then a mark for the smallest, middle and largest value with the value beside it.
  void sizeKey(const SizeKey& key) {
    row(key.name, nullptr);
    // With equal bounds one mark is enough; t is then 0 and the mark has the small size.
    const int marks = key.max > key.min ? 3 : 1;
    // The row must hold the largest circle's diameter: a radius of 20 needs 40 pixels.
    const double tall = key.edges ? LINE : std::max(LINE, 2 * key.large);
    const double mid = y_ + tall / 2;
    double x = x0_;
    for (int k = 0; k < marks; ++k) {
      const double t = marks == 1 ? 0 : k / 2.0;
      const double value = key.min + (key.max - key.min) * t;
      // The square root makes a circle's area, not its radius, follow the value (exactly so when
      // small is 0). From 4 to 20 the middle circle gets a radius of about 15.3, while a middle
      // line gets a width of 12.
      const double size = key.small + (key.large - key.small) * (key.edges ? t : std::sqrt(t));
      Paint p;
      p.stroke = MARK_STROKE;
      if (key.edges) {
        p.strokeWidth = size;
        if (out_) out_->line({x, mid}, {x + KEY_LINE, mid}, p);
        x += KEY_LINE + 4;
      } else {
        p.fill = MARK_FILL, p.strokeWidth = 1;
        if (out_) out_->circle({x + size, mid}, size, p);
        x += 2 * size + 4;
      }
      const std::string text = shortNumber(value);
      this->text(x, mid + 4, text);
      x += metrics_.textWidth(text, FONT) + 12;
    }
    width_ = std::max(width_, x - x0_);
    y_ += tall + 6;
  }
  double y() const { return y_; }
  double width() const { return width_; }
  void gap() { y_ += 6; }

 private:
  const Canvas& metrics_;
  Canvas* out_;
  double x0_, y_, width_ = 0;
  vkr::Color ink_;
};

}  // namespace

// Colours repeat after QUALITATIVE_COUNT outlines, so distant entries can share one.
vkr::Color outlineColor(std::size_t i) { return qualitativeColor(static_cast<unsigned int>(i % QUALITATIVE_COUNT)); }

double legend(const Scene& scene, const Canvas& metrics, Canvas* out, Point origin, double& width) {
  Writer w(scene, metrics, out, origin);
  for (const ColorBar& bar : scene.colorBars) w.colorBar(bar);
  for (const SizeKey& key : scene.sizeKeys) w.sizeKey(key);
  if (!scene.swatches.empty()) {
    w.row(scene.swatchTitle, nullptr);
    for (const Swatch& s : scene.swatches) w.row(s.text, &s.color);
    w.gap();
  }
  const std::size_t total = scene.subgraphs.size() + scene.subgraphsLeftOut;
  for (std::size_t s = 0; s < std::min(scene.subgraphs.size(), LEGEND_MAX); ++s) {
    const vkr::Color c = outlineColor(s);
    // Depth 1 starts at the left edge; the indent stops growing at ten levels, 140 pixels, so deep
    // nesting cannot push captions ever further right.
    const unsigned int level = std::min(scene.subgraphs[s].depth - 1, 10u);
    w.row(scene.subgraphs[s].caption, &c, level, 0.3);
  }
  // The total includes subgraphs the scene already dropped: 25 listed and 5 left out give 20 rows
  // and "and 10 more subgraphs".
  if (total > LEGEND_MAX) w.row("and " + std::to_string(total - LEGEND_MAX) + " more subgraphs", nullptr);
  width = w.width();
  return w.y() - origin.y;
}

}  // namespace vkr::draw
