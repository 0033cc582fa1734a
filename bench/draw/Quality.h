// Layout quality figures for the draw benchmark: normalised stress over a
// seeded sample of node pairs (graph distance by breadth-first search) and the
// number of nodes whose marks overlap another's.
#ifndef VEKRA_BENCH_DRAW_QUALITY_H
#define VEKRA_BENCH_DRAW_QUALITY_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Point.h"

namespace drawbench {

using Edges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using vkr::draw::Point;

// sum over pairs of ((s * |xi - xj| - dij) / dij)^2 / pairs, with s the scale
// that minimises it: 0 for a layout whose distances are the graph distances.
// Pairs: from `sources` seeded sources, up to `perSource` reachable targets each.
inline double normalisedStress(std::uint32_t n, const Edges& edges, const std::vector<Point>& pos,
                               unsigned int sources = 40, unsigned int perSource = 2000) {
  std::vector<std::uint32_t> offsets(n + 1, 0), adj(edges.size() * 2);
  for (const auto& [s, t] : edges) ++offsets[s + 1], ++offsets[t + 1];
  for (std::uint32_t v = 0; v < n; ++v) offsets[v + 1] += offsets[v];
  std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
  for (const auto& [s, t] : edges) adj[fill[s]++] = t, adj[fill[t]++] = s;
  std::mt19937 random(4242);
  std::vector<std::pair<double, double>> pairs;  // graph distance, layout distance
  std::vector<std::uint32_t> dist(n), queue(n);
  for (unsigned int k = 0; k < sources; ++k) {
    const std::uint32_t src = random() % n;
    std::fill(dist.begin(), dist.end(), UINT32_MAX);
    std::size_t head = 0, tail = 0;
    dist[src] = 0, queue[tail++] = src;
    while (head < tail) {
      const std::uint32_t v = queue[head++];
      for (std::uint32_t i = offsets[v]; i < offsets[v + 1]; ++i)
        if (dist[adj[i]] == UINT32_MAX) dist[adj[i]] = dist[v] + 1, queue[tail++] = adj[i];
    }
    for (unsigned int j = 0; j < perSource && tail > 1; ++j) {
      const std::uint32_t t = queue[1 + random() % (tail - 1)];
      pairs.emplace_back(dist[t], std::hypot(pos[src].x - pos[t].x, pos[src].y - pos[t].y));
    }
  }
  double num = 0, den = 0;
  for (const auto& [d, x] : pairs) num += x / d, den += x * x / (d * d);
  const double s = den > 0 ? num / den : 1;
  double stress = 0;
  for (const auto& [d, x] : pairs) stress += (s * x - d) * (s * x - d) / (d * d);
  return pairs.empty() ? 0 : stress / pairs.size();
}

// Nodes overlapping another when drawn as discs whose diameter is a quarter
// of the mean edge length.
inline std::size_t overlappingNodes(const Edges& edges, const std::vector<Point>& pos) {
  double sum = 0;
  for (const auto& [s, t] : edges) sum += std::hypot(pos[s].x - pos[t].x, pos[s].y - pos[t].y);
  const double d = edges.empty() ? 1 : 0.25 * sum / edges.size();
  if (!(d > 0)) return pos.size();
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid;
  auto cellOf = [d](double v) { return std::int64_t(std::floor(v / d)); };
  auto key = [](std::int64_t x, std::int64_t y) { return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y); };
  for (std::uint32_t i = 0; i < pos.size(); ++i) grid[key(cellOf(pos[i].x), cellOf(pos[i].y))].push_back(i);
  std::size_t count = 0;
  for (std::uint32_t i = 0; i < pos.size(); ++i) {
    bool hit = false;
    for (int dx = -1; dx <= 1 && !hit; ++dx)
      for (int dy = -1; dy <= 1 && !hit; ++dy) {
        auto it = grid.find(key(cellOf(pos[i].x) + dx, cellOf(pos[i].y) + dy));
        if (it == grid.end()) continue;
        for (std::uint32_t j : it->second)
          if (j != i && std::hypot(pos[i].x - pos[j].x, pos[i].y - pos[j].y) < d) hit = true;
      }
    count += hit;
  }
  return count;
}

}  // namespace drawbench

#endif
