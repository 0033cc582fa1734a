// One level of the multilevel layout: a weighted undirected graph in compressed
// adjacency form (no self-loops, parallel edges merged into weights), and the
// coarsening that builds the next, smaller level from it.
#ifndef VEKRA_DRAW_LEVELGRAPH_H
#define VEKRA_DRAW_LEVELGRAPH_H

#include <cstdint>
#include <utility>
#include <vector>

namespace vkr::draw {

struct LevelGraph {
  // Neighbours of node v: adjacency[offsets[v] .. offsets[v + 1]), with the
  // weight of each link beside it; mass[v] counts the original nodes v stands for.
  std::vector<std::uint32_t> offsets{0};
  std::vector<std::uint32_t> adjacency;
  std::vector<float> weight;
  std::vector<float> mass;

  std::uint32_t size() const { return static_cast<std::uint32_t>(mass.size()); }
  std::uint32_t degree(std::uint32_t v) const { return offsets[v + 1] - offsets[v]; }
};

// The level of n nodes of unit mass joined by edges (ends below n; loops and
// repeats are dropped or merged). Memory: about 24 bytes per edge.
LevelGraph levelFromEdges(std::uint32_t n,
                          const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges);

// Merges pairs of neighbours (a matching visited in an order drawn from seed,
// light nodes first) and then pairs of leftover nodes hanging on a common
// neighbour, so that stars shrink too. parent receives, for every node of
// fine, its node in the result. Deterministic for a given seed.
LevelGraph coarsen(const LevelGraph& fine, std::uint32_t seed, std::vector<std::uint32_t>& parent);

}  // namespace vkr::draw

#endif
