#include "LineRaster.h"

#include <algorithm>
#include <cmath>

#include "Parallel.h"

namespace vkr::draw {
namespace {

// Rows are drawn in this many bands (a fixed number: see Parallel.h).
constexpr unsigned int BANDS = 64;

// The part of a raster one thread draws: rows [top, bottom).
struct Band {
  const Raster& raster;
  int top, bottom;

  // Blends colour c with alpha a (0 to 256) over pixel (x, y), if it is in the band.
  void blend(int x, int y, const ThinLine& c, std::uint32_t a) const {
    if (y < top || y >= bottom || x < 0 || x >= raster.width || a == 0) return;
    auto* px = reinterpret_cast<std::uint32_t*>(raster.data + std::size_t(y) * raster.stride) + x;
    const std::uint32_t p = *px, keep = 256 - a;
    const std::uint32_t outA = (255 * a + ((p >> 24) & 0xff) * keep + 128) >> 8;
    const std::uint32_t outR = (c.r * a + ((p >> 16) & 0xff) * keep + 128) >> 8;
    const std::uint32_t outG = (c.g * a + ((p >> 8) & 0xff) * keep + 128) >> 8;
    const std::uint32_t outB = (c.b * a + (p & 0xff) * keep + 128) >> 8;
    *px = (outA << 24) | (outR << 16) | (outG << 8) | outB;
  }

  // One line: a step per pixel along the longer axis, the two pixels nearest
  // the line across it sharing the alpha by distance.
  void draw(const ThinLine& l) const {
    const float dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    const bool steep = std::fabs(dy) > std::fabs(dx);
    float a0 = steep ? l.y0 : l.x0, a1 = steep ? l.y1 : l.x1;  // along the major axis
    float b0 = steep ? l.x0 : l.y0, b1 = steep ? l.x1 : l.y1;
    if (a1 < a0) std::swap(a0, a1), std::swap(b0, b1);
    const float slope = a1 > a0 ? (b1 - b0) / (a1 - a0) : 0;
    // The major-axis range to visit: inside the raster (or the band) along both
    // axes, with a pixel to spare for the antialiasing.
    const float rowsLo = float(top) - 1, rowsHi = float(bottom), colsLo = -1, colsHi = float(raster.width);
    float lo = std::max(a0, steep ? rowsLo : colsLo), hi = std::min(a1, steep ? rowsHi : colsHi);
    const float minorLo = steep ? colsLo : rowsLo, minorHi = steep ? colsHi : rowsHi;
    if (slope == 0) {
      if (b0 < minorLo || b0 > minorHi) return;
    } else {
      const float t0 = a0 + (minorLo - b0) / slope, t1 = a0 + (minorHi - b0) / slope;
      lo = std::max(lo, std::min(t0, t1)), hi = std::min(hi, std::max(t0, t1));
    }
    if (!(lo <= hi)) return;
    const float alpha = std::min(1.0f, l.alpha) * 256;
    const int first = int(std::ceil(lo - 0.5f)), last = int(std::floor(hi - 0.5f));
    for (int i = first; i <= last; ++i) {
      const float b = b0 + slope * (float(i) + 0.5f - a0) - 0.5f;  // across, in pixel-centre units
      const float fb = std::floor(b), f = b - fb;
      const int j = int(fb);
      const auto near = std::uint32_t(alpha * (1 - f) + 0.5f), far = std::uint32_t(alpha * f + 0.5f);
      if (steep)
        blend(j, i, l, near), blend(j + 1, i, l, far);
      else
        blend(i, j, l, near), blend(i, j + 1, l, far);
    }
  }
};

}  // namespace

void drawThinLines(const std::vector<ThinLine>& lines, const Raster& raster, unsigned int threads) {
  if (raster.height <= 0 || raster.width <= 0) return;
  const auto height = std::uint32_t(raster.height);
  parallelChunks(height, std::min<unsigned int>(BANDS, height), threads,
                 [&](unsigned int, std::uint32_t top, std::uint32_t bottom) {
                   const Band band{raster, int(top), int(bottom)};
                   for (const ThinLine& l : lines)
                     if (std::max(l.y0, l.y1) >= float(top) - 1 && std::min(l.y0, l.y1) <= float(bottom)) band.draw(l);
                 });
}

}  // namespace vkr::draw
