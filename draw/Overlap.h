// Overlap removal: nudges nodes whose marks overlap apart, a little each
// round, so that a layout keeps its shape while every node stays visible.
#ifndef VEKRA_DRAW_OVERLAP_H
#define VEKRA_DRAW_OVERLAP_H

#include "Scene.h"

namespace vkr::draw {

// Moves the scene's nodes (pixels) until no two overlap by more than a pixel,
// or rounds run out; returns how many nodes moved. O(n) per round on a grid.
std::size_t separateNodes(Scene& scene, unsigned int rounds = 200);

}  // namespace vkr::draw

#endif
