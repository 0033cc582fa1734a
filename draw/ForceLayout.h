// The layout of graphs without positions: multilevel force-directed placement
// (a spring-electrical model whose repulsion is summed by a Barnes-Hut
// quadtree, so each iteration is O(n log n)), run on every connected component,
// the components then packed side by side. Seeded and deterministic: the same
// input and seed give the same positions whatever the number of threads.
// Neighbours end up about one unit apart.
#ifndef VEKRA_DRAW_FORCELAYOUT_H
#define VEKRA_DRAW_FORCELAYOUT_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Point.h"
#include "vekra/draw/Draw.h"  // LayoutSettings

namespace vkr::draw {

// Positions for nodes 0 .. n-1 joined by edges (ends below n; loops, repeats
// and out-of-range ends do not count). Memory: about layoutBytes(n, edges).
std::vector<Point> forceLayout(std::uint32_t n,
                               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                               const LayoutSettings& settings = LayoutSettings());

// An upper estimate of the memory forceLayout needs for n nodes and m edges, in
// bytes (the edge list passed in not counted).
std::uint64_t layoutBytes(std::uint64_t n, std::uint64_t m);

}  // namespace vkr::draw

#endif
