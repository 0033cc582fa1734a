// The legend under the drawing: a colour bar for each numeric colour channel,
// sample marks for numeric node sizes and edge widths, swatches for categories, and the list of outlined subgraphs (the first
// LEGEND_MAX of them, the rest summed up in one line).
#ifndef VEKRA_DRAW_LEGEND_H
#define VEKRA_DRAW_LEGEND_H

#include "Canvas.h"
#include "Scene.h"

namespace vkr::draw {

constexpr std::size_t LEGEND_MAX = 20;

// Lays out the legend with its top left corner at origin and returns its
// height; width receives its width. Draws it on out when out is not null;
// metrics measures the text either way. 0 for a scene with nothing to explain.
double legend(const Scene& scene, const Canvas& metrics, Canvas* out, Point origin, double& width);

// The colour of subgraph outline i.
vkr::Color outlineColor(std::size_t i);

}  // namespace vkr::draw

#endif
