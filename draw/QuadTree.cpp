#include "QuadTree.h"

#include <algorithm>
#include <cmath>

#include "Parallel.h"

namespace vkr::draw {
namespace {

// Cells with at most this many points are leaves, summed exactly.
constexpr std::uint32_t LEAF_SIZE = 16;
// Bits of each coordinate in the Morton code: cells below this depth are leaves
// whatever their size (points nearly on top of each other).
constexpr unsigned int DEPTH = 16;
// Leaves are handed to threads in this many chunks (a fixed number: see Parallel.h).
constexpr unsigned int CHUNKS = 256;
// Width of the summing loop: that many partial sums side by side, which the
// compiler turns into vector instructions.
constexpr unsigned int LANES = 8;

// The bits of v (below 2^16) spread to the even bit positions.
std::uint32_t spread(std::uint32_t v) {
  v = (v | (v << 8)) & 0x00ff00ffu;
  v = (v | (v << 4)) & 0x0f0f0f0fu;
  v = (v | (v << 2)) & 0x33333333u;
  v = (v | (v << 1)) & 0x55555555u;
  return v;
}

// Sorts keys by their upper 32 bits, keeping the order of equal ones (a radix
// sort, four passes of a byte), with scratch the size of keys.
void sortByCode(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
  scratch.resize(keys.size());
  for (unsigned int shift = 32; shift < 64; shift += 8) {
    std::uint32_t count[257] = {};
    for (std::uint64_t k : keys) ++count[((k >> shift) & 0xff) + 1];
    for (unsigned int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (std::uint64_t k : keys) scratch[count[(k >> shift) & 0xff]++] = k;
    keys.swap(scratch);
  }
}

// Sum over j of m[j] * (p - q[j]) / |p - q[j]|^2, added to (fx, fy).
void sumBodies(float px, float py, const float* qx, const float* qy, const float* m, std::size_t count,
               double& fx, double& fy) {
  float ax[LANES] = {}, ay[LANES] = {};
  std::size_t j = 0;
  for (; j + LANES <= count; j += LANES)
    for (unsigned int l = 0; l < LANES; ++l) {
      const float dx = px - qx[j + l], dy = py - qy[j + l];
      const float w = m[j + l] / (dx * dx + dy * dy + 1e-12f);
      ax[l] += dx * w, ay[l] += dy * w;
    }
  for (; j < count; ++j) {
    const float dx = px - qx[j], dy = py - qy[j];
    const float w = m[j] / (dx * dx + dy * dy + 1e-12f);
    ax[0] += dx * w, ay[0] += dy * w;
  }
  for (unsigned int l = 0; l < LANES; ++l) fx += ax[l], fy += ay[l];
}

}  // namespace

void QuadTree::build(const std::vector<Point>& positions, const std::vector<float>& masses) {
  const std::size_t n = positions.size();
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point& p = positions[i];
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  const double side = std::max({maxX - minX, maxY - minY, 1e-9}) * 1.0001;
  const double scale = double(1u << DEPTH) / side, midX = minX + side / 2, midY = minY + side / 2;
  keys_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto cx = std::min<std::uint32_t>((1u << DEPTH) - 1, std::uint32_t((positions[i].x - minX) * scale));
    const auto cy = std::min<std::uint32_t>((1u << DEPTH) - 1, std::uint32_t((positions[i].y - minY) * scale));
    keys_[i] = (std::uint64_t(spread(cx) | (spread(cy) << 1)) << 32) | i;
  }
  std::vector<std::uint64_t> scratch;
  sortByCode(keys_, scratch);
  x_.resize(n), y_.resize(n), mass_.resize(n), id_.resize(n), rank_.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto i = std::uint32_t(keys_[k]);
    id_[k] = i, rank_[i] = std::uint32_t(k);
    x_[k] = float(positions[i].x - midX), y_[k] = float(positions[i].y - midY);
    mass_[k] = masses[i];
  }
  cells_.clear();
  leaves_.clear();
  if (n > 0) addCell(0, std::uint32_t(n), 0, float(side));
}

// Adds the cell of points [first, last) (which share the Morton code's upper
// 2 * depth bits) and its subtree, depth first; returns its index. Recursion
// is at most DEPTH deep.
std::uint32_t QuadTree::addCell(std::uint32_t first, std::uint32_t last, unsigned int depth, float side) {
  const auto index = std::uint32_t(cells_.size());
  cells_.push_back(Cell{0, 0, 0, side, first, last - first, 0, 0});
  double mass = 0, sx = 0, sy = 0;
  if (last - first <= LEAF_SIZE || depth == DEPTH) {
    float x0 = x_[first], x1 = x0, y0 = y_[first], y1 = y0;
    for (std::uint32_t k = first; k < last; ++k) {
      mass += mass_[k], sx += double(x_[k]) * mass_[k], sy += double(y_[k]) * mass_[k];
      x0 = std::min(x0, x_[k]), x1 = std::max(x1, x_[k]), y0 = std::min(y0, y_[k]), y1 = std::max(y1, y_[k]);
    }
    cells_[index].leaf = 1;
    leaves_.push_back(Leaf{index, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2});
  } else {
    const unsigned int shift = 32 + 2 * (DEPTH - 1 - depth);
    std::uint32_t begin = first;
    for (std::uint64_t q = 0; q < 4 && begin < last; ++q) {
      const auto end = std::uint32_t(
          std::partition_point(keys_.begin() + begin, keys_.begin() + last,
                               [q, shift](std::uint64_t k) { return ((k >> shift) & 3) <= q; }) -
          keys_.begin());
      if (end == begin) continue;
      const Cell& child = cells_[addCell(begin, end, depth + 1, side / 2)];
      mass += child.mass, sx += double(child.cx) * child.mass, sy += double(child.cy) * child.mass;
      begin = end;
    }
  }
  Cell& cell = cells_[index];
  cell.mass = float(mass);
  cell.cx = mass > 0 ? float(sx / mass) : x_[first];
  cell.cy = mass > 0 ? float(sy / mass) : y_[first];
  cell.end = std::uint32_t(cells_.size());
  return index;
}

// The forces on the points of one leaf: one walk of the tree collects the
// cells far enough from the leaf's box (their centre of mass stands for them)
// and the points of the leaves near it; each point then sums both, and its
// own leaf's other points.
struct QuadTree::Scratch {
  std::vector<std::uint32_t> far, near;
  std::vector<float> x, y, mass;
};

void QuadTree::sumLeaf(const Leaf& leaf, double theta2, std::vector<Point>& out, Scratch& s) const {
  std::vector<std::uint32_t>& far = s.far;
  std::vector<std::uint32_t>& near = s.near;
  far.clear(), near.clear();
  for (std::uint32_t i = 0; i < cells_.size();) {
    const Cell& c = cells_[i];
    const double dx = std::max(0.0, double(std::fabs(c.cx - leaf.midX)) - leaf.halfW);
    const double dy = std::max(0.0, double(std::fabs(c.cy - leaf.midY)) - leaf.halfH);
    if (i != leaf.cell && double(c.side) * c.side < theta2 * (dx * dx + dy * dy)) {
      far.push_back(i);
      i = c.end;
    } else if (c.leaf) {
      if (i != leaf.cell)
        for (std::uint32_t k = c.first; k < c.first + c.count; ++k) near.push_back(k);
      i = c.end;
    } else {
      ++i;
    }
  }
  // One list of bodies: far cells, then near points, as arrays side by side.
  const std::size_t count = far.size() + near.size();
  s.x.resize(count), s.y.resize(count), s.mass.resize(count);
  float *bx = s.x.data(), *by = s.y.data(), *bm = s.mass.data();
  std::size_t j = 0;
  for (std::uint32_t i : far) bx[j] = cells_[i].cx, by[j] = cells_[i].cy, bm[j] = cells_[i].mass, ++j;
  for (std::uint32_t k : near) bx[j] = x_[k], by[j] = y_[k], bm[j] = mass_[k], ++j;
  const Cell& own = cells_[leaf.cell];
  for (std::uint32_t k = own.first; k < own.first + own.count; ++k) {
    double fx = 0, fy = 0;
    sumBodies(x_[k], y_[k], bx, by, bm, count, fx, fy);
    for (std::uint32_t o = own.first; o < own.first + own.count; ++o) {
      if (o == k) continue;
      double dx = double(x_[k]) - x_[o], dy = double(y_[k]) - y_[o], d2 = dx * dx + dy * dy;
      if (d2 < 1e-12) {  // on top of each other: a fixed direction per pair, opposite for the other one
        const std::uint32_t a = std::min(id_[k], id_[o]), b = std::max(id_[k], id_[o]);
        const double angle = double((a * 2654435761u) ^ (b * 40503u)) * 1e-4;
        const double sign = id_[k] < id_[o] ? 1 : -1;
        dx = sign * std::cos(angle) * 1e-6, dy = sign * std::sin(angle) * 1e-6, d2 = 1e-12;
      }
      fx += dx * mass_[o] / d2, fy += dy * mass_[o] / d2;
    }
    out[k] = {fx, fy};
  }
}

void QuadTree::repulsion(double theta, unsigned int threads, std::vector<Point>& out) const {
  // Summed in tree order, so that each thread writes a stretch of its own,
  // then gathered into node order.
  const auto n = std::uint32_t(id_.size());
  std::vector<Point> sorted(n);
  const double theta2 = theta * theta;
  parallelChunks(std::uint32_t(leaves_.size()), CHUNKS, threads, [&](unsigned int, std::uint32_t first, std::uint32_t last) {
    Scratch s;
    for (std::uint32_t l = first; l < last; ++l) sumLeaf(leaves_[l], theta2, sorted, s);
  });
  out.resize(n);
  parallelChunks(n, CHUNKS, threads, [&](unsigned int, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t v = first; v < last; ++v) out[v] = sorted[rank_[v]];
  });
}

}  // namespace vkr::draw
