// Thin lines blended straight into a raster, for pictures of very many edges
// where a general path renderer would spend minutes: each line is drawn with
// antialiasing along its minor axis (two pixels per step, weighted by
// distance), one pixel wide, its alpha scaled by its width when that is below
// a pixel, and composited over what is there (premultiplied alpha). The rows
// are cut into bands drawn on a few threads; every pixel sees the lines in
// their given order, so the picture does not depend on the thread count.
#ifndef VEKRA_DRAW_LINERASTER_H
#define VEKRA_DRAW_LINERASTER_H

#include <cstdint>
#include <vector>

namespace vkr::draw {

struct ThinLine {
  float x0, y0, x1, y1;  // in pixels, y down
  std::uint8_t r, g, b;
  float alpha;  // 0 to 1: opacity times the share of a pixel the width covers
};

// A raster in cairo's ARGB32 layout: one native-endian 32-bit word per pixel,
// 0xAARRGGBB with premultiplied colour, rows stride bytes apart.
struct Raster {
  unsigned char* data;
  int width, height, stride;
};

// Draws lines over the raster in order, on up to threads threads.
void drawThinLines(const std::vector<ThinLine>& lines, const Raster& raster, unsigned int threads);

}  // namespace vkr::draw

#endif
