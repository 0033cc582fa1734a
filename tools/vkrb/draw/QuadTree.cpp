/*
 * Sums pairwise repulsion between weighted points in less than quadratic time by treating distant
 * groups as single masses. Building copies the points into one body array and splits a square root
 * cell into quadrants; each cell owns a contiguous range of that array, which splitting reorders
 * in place. A query then walks the cells from index 0, so a build has to come first and must not
 * overlap with queries.
 */
#include "QuadTree.h"

#include <algorithm>
#include <cmath>

namespace vkrb::draw {
namespace {

// Cells with at most this many bodies are leaves, summed exactly.
constexpr std::uint32_t LEAF_SIZE = 12;
// Deeper cells are leaves whatever their size (points nearly on top of each other).
constexpr unsigned int MAX_DEPTH = 48;

}  // namespace

void QuadTree::build(const std::vector<Point>& positions, const std::vector<float>& masses) {
  const std::size_t n = positions.size();
  bodies_.resize(n);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The id keeps the input index, since splitting reorders the bodies; masses must be at least
    // as long as positions.
    bodies_[i] = {positions[i].x, positions[i].y, masses[i], static_cast<std::uint32_t>(i)};
    if (i == 0 || positions[i].x < minX) minX = positions[i].x;
    if (i == 0 || positions[i].x > maxX) maxX = positions[i].x;
    if (i == 0 || positions[i].y < minY) minY = positions[i].y;
    if (i == 0 || positions[i].y > maxY) maxY = positions[i].y;
  }
  cells_.clear();
  cells_.reserve(n / 4 + 16);
  cells_.push_back(Cell{0, 0, 0, 0, 0, static_cast<std::uint32_t>(n), {0, 0, 0, 0}});
  // The 1e-9 floor keeps the side positive when all points coincide. A spread of 10 by 4 gives a
  // side of 10.001.
  const double side = std::max({maxX - minX, maxY - minY, 1e-9}) * 1.0001;
  // Cells to split, with their corner, side and depth: an explicit stack, no recursion.
  struct Work {
    std::uint32_t cell;
    double x0, y0, side;
    unsigned int depth;
  };
  std::vector<Work> stack{{0, minX, minY, side, 0}};
  while (!stack.empty()) {
    const Work w = stack.back();
    stack.pop_back();
    // Must run before the loop below, which reads the child indices it fills in.
    split(w.cell, w.x0, w.y0, w.side, w.depth);
    for (int q = 0; q < 4; ++q) {
      const std::uint32_t c = cells_[w.cell].child[q];
      if (c == 0) continue;
      const double half = w.side / 2;
      stack.push_back({c, w.x0 + (q & 1) * half, w.y0 + (q >> 1) * half, half, w.depth + 1});
    }
  }
}

// Computes the cell's centre of mass and, when it is no leaf, sorts its bodies
// into four quadrants and adds a child cell for each non-empty one.
void QuadTree::split(std::uint32_t index, double x0, double y0, double side, unsigned int depth) {
  const std::uint32_t first = cells_[index].first, count = cells_[index].count;
  double mass = 0, sx = 0, sy = 0;
  for (std::uint32_t i = first; i < first + count; ++i) {
    mass += bodies_[i].mass;
    sx += bodies_[i].x * bodies_[i].mass;
    sy += bodies_[i].y * bodies_[i].mass;
  }
  Cell& cell = cells_[index];
  cell.mass = mass;
  // A cell without mass takes its geometric centre, avoiding a division by zero.
  cell.cx = mass > 0 ? sx / mass : x0 + side / 2;
  cell.cy = mass > 0 ? sy / mass : y0 + side / 2;
  cell.size = side;
  if (count <= LEAF_SIZE || depth >= MAX_DEPTH) return;
  const double midX = x0 + side / 2, midY = y0 + side / 2;
  auto begin = bodies_.begin() + first, end = begin + count;
  auto lowY = std::partition(begin, end, [midY](const Body& b) { return b.y < midY; });
  auto split0 = std::partition(begin, lowY, [midX](const Body& b) { return b.x < midX; });
  auto split1 = std::partition(lowY, end, [midX](const Body& b) { return b.x < midX; });
  // Bit 0 of q means the right half and bit 1 the upper half in y, matching the corner offsets in
  // build: q = 2 is left in x, high in y.
  const decltype(begin) bounds[5] = {begin, split0, lowY, split1, end};
  for (int q = 0; q < 4; ++q) {
    const auto qCount = static_cast<std::uint32_t>(bounds[q + 1] - bounds[q]);
    if (qCount == 0) continue;
    const auto qFirst = static_cast<std::uint32_t>(bounds[q] - bodies_.begin());
    // Indexes afresh because push_back may reallocate cells_ and leave the reference cell
    // dangling.
    cells_[index].child[q] = static_cast<std::uint32_t>(cells_.size());
    cells_.push_back(Cell{0, 0, 0, 0, qFirst, qCount, {0, 0, 0, 0}});
  }
}

Point QuadTree::repulsion(std::uint32_t self, Point p, double theta) const {
  Point f;
  if (cells_.empty()) return f;
  auto push = [&f, &p, self](double qx, double qy, double mass, std::uint32_t salt) {
    double dx = p.x - qx, dy = p.y - qy;
    double d2 = dx * dx + dy * dy;
    if (d2 < 1e-18) {  // on top of each other: a fixed direction per pair
      const double a = double((self * 2654435761u) ^ (salt * 40503u)) * 1e-4;
      dx = std::cos(a) * 1e-6, dy = std::sin(a) * 1e-6;
      // Matches the squared length of the 1e-6 offset, so the push has a finite size of mass *
      // 1e6.
      d2 = 1e-12;
    }
    f.x += dx * mass / d2;
    f.y += dy * mass / d2;
  };
  const double theta2 = theta * theta;
  // Popping one cell and pushing up to four adds at most 3 entries per level, so 48 levels need 1
  // + 3 * 48 = 145 of the 200 slots.
  std::uint32_t stack[4 * MAX_DEPTH + 8];
  unsigned int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Cell& c = cells_[stack[--top]];
    const double dx = p.x - c.cx, dy = p.y - c.cy;
    const double d2 = dx * dx + dy * dy;
    const bool leaf = (c.child[0] | c.child[1] | c.child[2] | c.child[3]) == 0;
    // Tests size / distance < theta without a square root: with theta 1, a cell of side 2 is
    // lumped together only beyond distance 2. Theta 0 forces the exact sum.
    if (!leaf && c.size * c.size < theta2 * d2) {
      push(c.cx, c.cy, c.mass, 0);
    } else if (leaf) {
      for (std::uint32_t i = c.first; i < c.first + c.count; ++i)
        if (bodies_[i].id != self) push(bodies_[i].x, bodies_[i].y, bodies_[i].mass, bodies_[i].id);
    } else {
      for (int q = 0; q < 4; ++q)
        if (c.child[q]) stack[top++] = c.child[q];
    }
  }
  return f;
}

}  // namespace vkrb::draw
