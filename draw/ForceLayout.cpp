#include "ForceLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "LevelGraph.h"
#include "Parallel.h"
#include "QuadTree.h"

namespace vkr::draw {
namespace {

constexpr std::uint32_t NONE = 0xffffffffu;
// Coarsening stops at this many nodes, or when a level shrinks by less than
// COARSEN_MIN_GAIN (a graph that no longer contracts).
constexpr std::uint32_t COARSEST_SIZE = 24;
constexpr double COARSEN_MIN_GAIN = 0.1;
// The model: repulsion C * K^2 / d between all pairs, attraction d^2 / K along edges.
constexpr double K = 1.0;
constexpr double REPULSION = 0.2;
// First step on a level placed from the coarser one: large enough to let the
// finer level spread out to its own scale (smaller steps leave it folded), at
// least FINE_FIRST_STEP and FINE_STEP_PER_EDGE times the level's mean link
// length as placed (levels far from the finest keep the coarse scale).
constexpr double FINE_FIRST_STEP = 5 * K, FINE_STEP_PER_EDGE = 0.5;
// Barnes-Hut opening angles: finer on small levels, coarser on the largest ones
// (from LARGE_LEVEL nodes), where the placement from below is already good.
constexpr double THETA = 0.9, THETA_LARGE = 1.2;
constexpr std::uint32_t LARGE_LEVEL = 100000;
// Node sweeps are cut into this many fixed chunks (see Parallel.h), so that
// sums do not depend on the thread count.
constexpr unsigned int CHUNKS = 64;

// Iteration budget of a level: small levels are cheap and set the global shape,
// the large ones start from a good placement and only need smoothing, so the
// budget falls with the work of a sweep (LEVEL_WORK node moves per level at
// most; a link costs about a quarter of a node's repulsion, which counts on
// the dense middle levels of random graphs, where links outnumber nodes).
constexpr std::uint64_t LEVEL_WORK = 16000000;
unsigned int iterationsFor(const LevelGraph& g, bool coarsest) {
  if (coarsest) return 300;
  const std::uint64_t work = g.size() + g.adjacency.size() / 4;
  if (work < 2000) return 150;
  return static_cast<unsigned int>(std::clamp<std::uint64_t>(LEVEL_WORK / work, 8, 80));
}

// Force-directed iterations on one level, positions updated in place, with
// adaptive cooling: the step grows while the energy keeps falling, shrinks otherwise.
void refine(const LevelGraph& g, std::vector<Point>& pos, double step, unsigned int iterations,
            unsigned int threads) {
  const std::uint32_t n = g.size();
  QuadTree tree;
  std::vector<Point> next(n), push;
  const double theta = n >= LARGE_LEVEL ? THETA_LARGE : THETA;
  double energyBefore = HUGE_VAL;
  unsigned int progress = 0;
  for (unsigned int it = 0; it < iterations; ++it) {
    tree.build(pos, g.mass);
    tree.repulsion(theta, threads, push);
    double energyOf[CHUNKS] = {}, movedOf[CHUNKS] = {};
    parallelChunks(n, CHUNKS, threads, [&](unsigned int c, std::uint32_t first, std::uint32_t last) {
      double energy = 0, moved = 0;  // summed here: chunks side by side would share cache lines
      for (std::uint32_t v = first; v < last; ++v) {
        Point f = push[v] * (REPULSION * K * K * g.mass[v]);
        for (std::uint32_t k = g.offsets[v]; k < g.offsets[v + 1]; ++k) {
          const Point d = pos[g.adjacency[k]] - pos[v];
          f = f + d * (length(d) * g.weight[k] / K);
        }
        const double len = length(f);
        energy += len * len;
        next[v] = len > 0 ? pos[v] + f * (step / len) : pos[v];
        moved += len > 0 ? step : 0;
      }
      energyOf[c] = energy, movedOf[c] = moved;
    });
    pos.swap(next);
    double energy = 0, moved = 0;
    for (unsigned int c = 0; c < CHUNKS; ++c) energy += energyOf[c], moved += movedOf[c];
    if (energy < energyBefore) {
      if (++progress >= 5) progress = 0, step /= 0.9;
    } else {
      progress = 0, step *= 0.9;
    }
    energyBefore = energy;
    if (moved < 0.01 * K * n) break;
  }
}

// The mean length of the level's links at positions pos (K when it has none).
double meanLinkLength(const LevelGraph& g, const std::vector<Point>& pos) {
  double sum = 0;
  for (std::uint32_t v = 0; v < g.size(); ++v)
    for (std::uint32_t k = g.offsets[v]; k < g.offsets[v + 1]; ++k) sum += length(pos[g.adjacency[k]] - pos[v]);
  return g.adjacency.empty() ? K : sum / double(g.adjacency.size());
}

// The multilevel layout of one connected component (given as its level graph).
std::vector<Point> multilevel(LevelGraph finest, const LayoutSettings& settings,
                              unsigned int threads, double& done, double total) {
  std::vector<LevelGraph> levels;
  std::vector<std::vector<std::uint32_t>> parents;
  levels.push_back(std::move(finest));
  while (levels.back().size() > COARSEST_SIZE && levels.size() < 64) {
    std::vector<std::uint32_t> parent;
    LevelGraph coarse = coarsen(levels.back(), settings.seed + std::uint32_t(levels.size()), parent);
    if (coarse.size() > levels.back().size() * (1 - COARSEN_MIN_GAIN)) break;
    parents.push_back(std::move(parent));
    levels.push_back(std::move(coarse));
  }
  std::mt19937 random(settings.seed);
  std::uniform_real_distribution<double> unit(-0.5, 0.5);
  const LevelGraph& top = levels.back();
  const double side = std::sqrt(double(top.size())) * K;
  std::vector<Point> pos(top.size());
  for (Point& p : pos) p = {unit(random) * side, unit(random) * side};
  for (std::size_t l = levels.size(); l-- > 0;) {
    const LevelGraph& g = levels[l];
    if (l + 1 < levels.size()) {  // place each node at its coarse node, shaken a little
      std::vector<Point> fine(g.size());
      for (std::uint32_t v = 0; v < g.size(); ++v)
        fine[v] = pos[parents[l][v]] + Point{unit(random) * 0.1 * K, unit(random) * 0.1 * K};
      pos.swap(fine);
      levels[l + 1] = LevelGraph();
    }
    const bool coarsest = l + 1 == levels.size();
    // Small levels on one thread: waking others would cost more than their share.
    const bool shared = g.size() + g.adjacency.size() / 4 >= settings.parallelFrom;
    const double first = coarsest ? side * 0.1 : std::max(FINE_FIRST_STEP, FINE_STEP_PER_EDGE * meanLinkLength(g, pos));
    refine(g, pos, first, iterationsFor(g, coarsest), shared ? threads : 1);
    done += g.size();
    if (settings.progress) settings.progress(std::min(1.0, done / total));
  }
  return pos;
}

// Component of each node (numbered by first node), by union-find without recursion.
std::vector<std::uint32_t> components(std::uint32_t n,
                                      const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) {
  std::vector<std::uint32_t> up(n);
  std::iota(up.begin(), up.end(), 0u);
  auto find = [&up](std::uint32_t v) {
    while (up[v] != v) v = up[v] = up[up[v]];
    return v;
  };
  for (const auto& [s, t] : edges)
    if (s < n && t < n) {
      const std::uint32_t a = find(s), b = find(t);
      if (a != b) up[std::max(a, b)] = std::min(a, b);
    }
  for (std::uint32_t v = 0; v < n; ++v) up[v] = find(v);
  return up;
}

// Moves each component's placement (given by member lists) next to the others
// in rows, largest first, about as wide as high overall.
void pack(std::vector<Point>& pos, const std::vector<std::vector<std::uint32_t>>& members) {
  struct Box {
    double minX, minY, maxX, maxY;
  };
  std::vector<Box> boxes;
  double area = 0;
  for (const auto& list : members) {
    Box b{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (std::uint32_t v : list)
      b = {std::min(b.minX, pos[v].x), std::min(b.minY, pos[v].y), std::max(b.maxX, pos[v].x),
           std::max(b.maxY, pos[v].y)};
    boxes.push_back(b);
    area += (b.maxX - b.minX + 2 * K) * (b.maxY - b.minY + 2 * K);
  }
  const double rowWidth = std::sqrt(area) * 1.1;
  double x = 0, y = 0, rowHeight = 0;
  for (std::size_t c = 0; c < members.size(); ++c) {
    const Box& b = boxes[c];
    const double w = b.maxX - b.minX + 2 * K, h = b.maxY - b.minY + 2 * K;
    if (x > 0 && x + w > rowWidth) x = 0, y -= rowHeight, rowHeight = 0;
    for (std::uint32_t v : members[c]) pos[v] = {pos[v].x - b.minX + x, pos[v].y - b.maxY + y};
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
}

}  // namespace

std::uint64_t layoutBytes(std::uint64_t n, std::uint64_t m) { return 200 * n + 64 * m + 4096; }

std::vector<Point> forceLayout(std::uint32_t n,
                               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                               const LayoutSettings& settings) {
  unsigned int threads = settings.threads;
  if (threads == 0) threads = defaultThreads();
  const std::vector<std::uint32_t> comp = components(n, edges);
  // Members of each component, largest first (ties: by first node).
  std::vector<std::uint32_t> sizes(n, 0), local(n, NONE);
  for (std::uint32_t v = 0; v < n; ++v) local[v] = sizes[comp[v]]++;
  std::vector<std::uint32_t> roots;
  for (std::uint32_t v = 0; v < n; ++v)
    if (comp[v] == v) roots.push_back(v);
  std::stable_sort(roots.begin(), roots.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return sizes[a] > sizes[b]; });
  std::vector<std::uint32_t> slot(n, NONE);
  std::vector<std::vector<std::uint32_t>> members(roots.size());
  for (std::size_t c = 0; c < roots.size(); ++c) slot[roots[c]] = std::uint32_t(c);
  for (std::uint32_t v = 0; v < n; ++v) members[slot[comp[v]]].push_back(v);
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> parts(roots.size());
  for (const auto& [s, t] : edges)
    if (s < n && t < n && s != t) parts[slot[comp[s]]].emplace_back(local[s], local[t]);
  std::vector<Point> pos(n);
  double done = 0;
  for (std::size_t c = 0; c < members.size(); ++c) {
    const std::vector<std::uint32_t>& list = members[c];
    if (list.size() == 1) continue;  // a lone node sits at the origin of its box
    LevelGraph level = levelFromEdges(std::uint32_t(list.size()), parts[c]);
    parts[c] = {};
    const std::vector<Point> placed = multilevel(std::move(level), settings, threads, done, 2.0 * n);
    for (std::size_t i = 0; i < list.size(); ++i) pos[list[i]] = placed[i];
  }
  pack(pos, members);
  if (settings.progress) settings.progress(1.0);
  return pos;
}

}  // namespace vkr::draw
