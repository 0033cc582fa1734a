// The layout of graphs without positions: multilevel force-directed placement
// (a spring-electrical model whose repulsion is summed by a Barnes-Hut
// quadtree, so each iteration is O(n log n)), run on every connected component,
// the components then packed side by side. Seeded and deterministic: the same
// input and seed give the same positions whatever the number of threads.
// Neighbours end up about one unit apart.
#ifndef VKRB_DRAW_FORCELAYOUT_H
#define VKRB_DRAW_FORCELAYOUT_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Point.h"

namespace vkrb::draw {

struct LayoutSettings {
  std::uint32_t seed = 1977;
  // Threads used for the forces; 0: as many as the machine has, at most 6.
  unsigned int threads = 0;
  // Levels whose sweep costs less than this (nodes plus a quarter of the
  // links) run on the calling thread alone.
  std::uint64_t parallelFrom = 65536;
  // Called now and then from the calling thread with the fraction done (0 to 1).
  std::function<void(double)> progress;
};

// Positions for nodes 0 .. n-1 joined by edges (ends below n; loops, repeats
// and out-of-range ends do not count). Memory: about layoutBytes(n, edges).
std::vector<Point> forceLayout(std::uint32_t n,
                               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                               const LayoutSettings& settings = LayoutSettings());

// An upper estimate of the memory forceLayout needs for n nodes and m edges, in
// bytes (the edge list passed in not counted).
std::uint64_t layoutBytes(std::uint64_t n, std::uint64_t m);

}  // namespace vkrb::draw

#endif
