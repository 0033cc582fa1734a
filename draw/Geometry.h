// The geometry stage: turns a scene into marks on a canvas. Routes the edges
// (curves, loops, arrowheads), places the labels, outlines the subgraphs, lays
// out the legend, and sizes the canvas so that nothing is clipped.
#ifndef VEKRA_DRAW_GEOMETRY_H
#define VEKRA_DRAW_GEOMETRY_H

#include <string>
#include <vector>

#include "Canvas.h"
#include "Scene.h"

namespace vkr::draw {

// Draws scene on canvas, layer by layer: subgraphs, edges, arrows, nodes,
// labels, legend. The scene's positions are moved so that everything lies
// inside the margins. notes receives a line for labels left out. Returns
// canvas.end's result.
bool drawScene(Scene& scene, Canvas& canvas, std::vector<std::string>& notes, std::string& error);

// Beyond this many edges arrowheads are left out: at that density they are noise.
constexpr std::size_t MAX_ARROWS = 20000;

}  // namespace vkr::draw

#endif
