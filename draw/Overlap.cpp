#include "Overlap.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vkr::draw {
namespace {

constexpr double GAP = 2;  // pixels kept between neighbouring marks

}  // namespace

std::size_t separateNodes(Scene& scene, unsigned int rounds) {
  std::vector<SceneNode>& nodes = scene.nodes;
  if (nodes.size() < 2) return 0;
  double maxR = 0;
  for (const SceneNode& n : nodes) maxR = std::max(maxR, n.radius);
  const double cell = std::max(1.0, 2 * maxR + GAP);
  std::vector<bool> moved(nodes.size(), false);
  for (unsigned int round = 0; round < rounds; ++round) {
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid;
    auto key = [cell](double x, double y) {
      return (std::uint64_t(std::uint32_t(std::int64_t(std::floor(x / cell)))) << 32) |
             std::uint32_t(std::int64_t(std::floor(y / cell)));
    };
    for (std::uint32_t i = 0; i < nodes.size(); ++i) grid[key(nodes[i].at.x, nodes[i].at.y)].push_back(i);
    bool any = false;
    std::vector<Point> push(nodes.size());
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      const Point p = nodes[i].at;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          auto it = grid.find(key(p.x + dx * cell, p.y + dy * cell));
          if (it == grid.end()) continue;
          for (std::uint32_t j : it->second) {
            if (j == i) continue;
            const Point d = p - nodes[j].at;
            const double dist = length(d), want = nodes[i].radius + nodes[j].radius + GAP;
            if (dist >= want - 1) continue;
            const Point dir = dist > 1e-9 ? d * (1 / dist) : Point{i < j ? -1.0 : 1.0, 0};
            push[i] = push[i] + dir * ((want - dist) / 2);
            any = true;
          }
        }
    }
    if (!any) break;
    for (std::uint32_t i = 0; i < nodes.size(); ++i)
      if (push[i].x != 0 || push[i].y != 0) nodes[i].at = nodes[i].at + push[i] * 0.8, moved[i] = true;
  }
  return static_cast<std::size_t>(std::count(moved.begin(), moved.end(), true));
}

}  // namespace vkr::draw
