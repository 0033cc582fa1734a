#include "LevelGraph.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>

namespace vkr::draw {
namespace {

constexpr std::uint32_t NONE = 0xffffffffu;

// Builds a level of n nodes from the links that visit(emit) emits as
// emit(a, b, weight), each direction on its own; visit runs twice (count, then
// fill). Repeated links are merged into summed weights. O(links + n) plus the
// sort of each adjacency list.
template <class Visit>
LevelGraph buildLevel(std::uint32_t n, std::vector<float> mass, Visit visit) {
  LevelGraph g;
  g.mass = std::move(mass);
  std::vector<std::uint32_t> start(std::size_t(n) + 1, 0);
  visit([&](std::uint32_t a, std::uint32_t, float) { ++start[a + 1]; });
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::pair<std::uint32_t, float>> slots(start[n]);
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  visit([&](std::uint32_t a, std::uint32_t b, float w) { slots[fill[a]++] = {b, w}; });
  fill.clear();
  fill.shrink_to_fit();
  g.offsets.assign(std::size_t(n) + 1, 0);
  g.adjacency.reserve(slots.size());
  g.weight.reserve(slots.size());
  for (std::uint32_t v = 0; v < n; ++v) {
    auto first = slots.begin() + start[v], last = slots.begin() + start[v + 1];
    std::sort(first, last, [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto it = first; it != last; ++it) {
      if (it != first && std::prev(it)->first == it->first) {
        g.weight.back() += it->second;
        continue;
      }
      g.adjacency.push_back(it->first);
      g.weight.push_back(it->second);
    }
    g.offsets[v + 1] = static_cast<std::uint32_t>(g.adjacency.size());
  }
  return g;
}

// The matching part of coarsen: match[v] is v's partner, v itself when alone.
std::vector<std::uint32_t> matchNeighbours(const LevelGraph& g, std::uint32_t seed) {
  const std::uint32_t n = g.size();
  std::vector<std::uint32_t> order(n), match(n, NONE);
  std::iota(order.begin(), order.end(), 0u);
  std::mt19937 random(seed);
  std::shuffle(order.begin(), order.end(), random);
  for (std::uint32_t v : order) {
    if (match[v] != NONE) continue;
    std::uint32_t best = NONE;
    float bestMass = 0;
    for (std::uint32_t k = g.offsets[v]; k < g.offsets[v + 1]; ++k) {
      const std::uint32_t u = g.adjacency[k];
      if (match[u] != NONE) continue;
      if (best == NONE || g.mass[u] < bestMass) best = u, bestMass = g.mass[u];
    }
    match[v] = best == NONE ? v : best;
    if (best != NONE) match[best] = v;
  }
  // Leftovers that hang on a common neighbour pair up: a star's leaves merge.
  std::vector<std::uint32_t> waiting(n, NONE);  // per hub: a leftover leaf waiting for a partner
  for (std::uint32_t v : order) {
    if (match[v] != v || g.degree(v) == 0) continue;
    const std::uint32_t hub = g.adjacency[g.offsets[v]];
    const std::uint32_t other = waiting[hub];
    if (other == NONE) {
      waiting[hub] = v;
    } else {
      match[v] = other, match[other] = v;
      waiting[hub] = NONE;
    }
  }
  return match;
}

}  // namespace

LevelGraph levelFromEdges(std::uint32_t n,
                          const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) {
  return buildLevel(n, std::vector<float>(n, 1.0f), [&](auto emit) {
    for (const auto& [s, t] : edges) {
      if (s == t || s >= n || t >= n) continue;
      emit(s, t, 1.0f);
      emit(t, s, 1.0f);
    }
  });
}

LevelGraph coarsen(const LevelGraph& fine, std::uint32_t seed, std::vector<std::uint32_t>& parent) {
  const std::uint32_t n = fine.size();
  const std::vector<std::uint32_t> match = matchNeighbours(fine, seed);
  parent.assign(n, NONE);
  std::uint32_t next = 0;
  for (std::uint32_t v = 0; v < n; ++v) {
    if (parent[v] != NONE) continue;
    parent[v] = next;
    parent[match[v]] = next;
    ++next;
  }
  std::vector<float> mass(next, 0.0f);
  for (std::uint32_t v = 0; v < n; ++v) mass[parent[v]] += fine.mass[v];
  return buildLevel(next, std::move(mass), [&](auto emit) {
    for (std::uint32_t v = 0; v < n; ++v)
      for (std::uint32_t k = fine.offsets[v]; k < fine.offsets[v + 1]; ++k) {
        const std::uint32_t a = parent[v], b = parent[fine.adjacency[k]];
        if (a != b) emit(a, b, fine.weight[k]);
      }
  });
}

}  // namespace vkr::draw
