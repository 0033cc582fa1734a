// Overlap removal: nudges nodes whose marks overlap apart, a little each
// round, so that a layout keeps its shape while every node stays visible.
#ifndef VEKRA_DRAW_OVERLAP_H
#define VEKRA_DRAW_OVERLAP_H

#include "Scene.h"

namespace vkr::draw {

// Moves the scene's nodes (pixels) until no two overlap by more than a pixel,
// or rounds run out; returns how many nodes moved. A round sorts the nodes
// into a grid (O(n log n)) and compares each with at most a fixed number of
// nodes near it; the rounds are fewer for large scenes, so the whole costs
// O(n log n) and at most about OVERLAP_WORK comparisons. Marks too dense to
// fit side by side (in scenes of 1000 nodes or more, more mark area than the
// drawing has) are left as they are: *tooDense (when given) is set then.
std::size_t separateNodes(Scene& scene, unsigned int rounds = 200, bool* tooDense = nullptr);

// Comparisons of node pairs one separation may make, over all its rounds.
constexpr std::uint64_t OVERLAP_WORK = 40000000;

}  // namespace vkr::draw

#endif
