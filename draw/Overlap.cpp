#include "Overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vkr::draw {
namespace {

constexpr double GAP = 2;  // pixels kept between neighbouring marks
// Nodes compared with each node per round: enough for any packing of marks
// that can be separated (a cell holds a few), a bound where they pile up.
constexpr std::size_t MAX_NEIGHBOURS = 48;
// Mark area (with the gap) per unit of drawing area beyond which separating is
// hopeless, for scenes of at least DENSE_MIN_NODES (a few marks on top of each
// other are always moved apart).
constexpr double MAX_DENSITY = 0.9;
constexpr std::size_t DENSE_MIN_NODES = 1000;

struct Cell {
  std::int64_t x, y;
  bool operator<(const Cell& o) const { return x < o.x || (x == o.x && y < o.y); }
  bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

// The nodes sorted by grid cell, and a lookup of a cell's run.
class Grid {
 public:
  Grid(const std::vector<SceneNode>& nodes, double cell) : cell_(cell) {
    order_.resize(nodes.size());
    for (std::uint32_t i = 0; i < nodes.size(); ++i) order_[i] = {cellOf(nodes[i].at), i};
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
      return a.cell < b.cell || (a.cell == b.cell && a.node < b.node);
    });
  }
  Cell cellOf(Point p) const {
    return {std::int64_t(std::floor(p.x / cell_)), std::int64_t(std::floor(p.y / cell_))};
  }
  // Calls f(node) for the nodes of cell c, in id order.
  template <class F>
  void forEachIn(Cell c, F f) const {
    auto it = std::lower_bound(order_.begin(), order_.end(), c,
                               [](const Entry& e, const Cell& k) { return e.cell < k; });
    for (; it != order_.end() && it->cell == c; ++it)
      if (!f(it->node)) return;
  }

 private:
  struct Entry {
    Cell cell;
    std::uint32_t node;
  };
  double cell_;
  std::vector<Entry> order_;
};

bool hopelesslyDense(const std::vector<SceneNode>& nodes) {
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL, area = 0;
  for (const SceneNode& n : nodes) {
    const double r = n.radius + GAP / 2;
    minX = std::min(minX, n.at.x - r), maxX = std::max(maxX, n.at.x + r);
    minY = std::min(minY, n.at.y - r), maxY = std::max(maxY, n.at.y + r);
    area += 4 * r * r;
  }
  return area > MAX_DENSITY * (maxX - minX) * (maxY - minY);
}

}  // namespace

std::size_t separateNodes(Scene& scene, unsigned int rounds, bool* tooDense) {
  std::vector<SceneNode>& nodes = scene.nodes;
  if (tooDense) *tooDense = false;
  if (nodes.size() < 2) return 0;
  if (nodes.size() >= DENSE_MIN_NODES && hopelesslyDense(nodes)) {
    if (tooDense) *tooDense = true;
    return 0;
  }
  double maxR = 0;
  for (const SceneNode& n : nodes) maxR = std::max(maxR, n.radius);
  const double cell = std::max(1.0, 2 * maxR + GAP);
  const std::uint64_t perRound = std::uint64_t(nodes.size()) * MAX_NEIGHBOURS;
  rounds = static_cast<unsigned int>(
      std::min<std::uint64_t>(rounds, std::max<std::uint64_t>(4, OVERLAP_WORK / perRound)));
  std::vector<bool> moved(nodes.size(), false);
  std::vector<Point> push(nodes.size());
  for (unsigned int round = 0; round < rounds; ++round) {
    const Grid grid(nodes, cell);
    bool any = false;
    std::fill(push.begin(), push.end(), Point{});
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      const Point p = nodes[i].at;
      const Cell home = grid.cellOf(p);
      std::size_t seen = 0;
      for (int dx = -1; dx <= 1 && seen < MAX_NEIGHBOURS; ++dx)
        for (int dy = -1; dy <= 1 && seen < MAX_NEIGHBOURS; ++dy)
          grid.forEachIn({home.x + dx, home.y + dy}, [&](std::uint32_t j) {
            if (j == i) return true;
            const Point d = p - nodes[j].at;
            const double dist = length(d), want = nodes[i].radius + nodes[j].radius + GAP;
            if (dist < want - 1) {
              const Point dir = dist > 1e-9 ? d * (1 / dist) : Point{i < j ? -1.0 : 1.0, 0};
              push[i] = push[i] + dir * ((want - dist) / 2);
              any = true;
            }
            return ++seen < MAX_NEIGHBOURS;
          });
    }
    if (!any) break;
    for (std::uint32_t i = 0; i < nodes.size(); ++i)
      if (push[i].x != 0 || push[i].y != 0) nodes[i].at = nodes[i].at + push[i] * 0.8, moved[i] = true;
  }
  return static_cast<std::size_t>(std::count(moved.begin(), moved.end(), true));
}

}  // namespace vkr::draw
