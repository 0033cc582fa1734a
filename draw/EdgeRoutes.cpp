#include "EdgeRoutes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vkr::draw {
namespace {

constexpr double PI = 3.14159265358979323846;
// Room between two parallel curves at their middle, in pixels.
constexpr double PARALLEL_GAP = 14;

Point at(const Point c[4], double t) {
  const double u = 1 - t;
  return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t);
}

// The arrowhead for an edge of width w arriving at tip from direction dir (unit).
void arrowHead(Route& r, Point tip, Point dir, double w) {
  const double len = std::max(7.0, 3.5 * w), half = len * 0.45;
  const Point base = tip - dir * len, normal{-dir.y, dir.x};
  r.arrow = true;
  r.head[0] = tip;
  r.head[1] = base + normal * half;
  r.head[2] = base - normal * half;
}

Point unit(Point d) {
  const double l = length(d);
  return l > 0 ? d * (1 / l) : Point{1, 0};
}

// Cuts the curve c at the last t whose point is still outside the circle
// (centre, radius) and keeps the part before it; returns that point's t.
double clipCurve(Point c[4], Point centre, double radius) {
  double lo = 0, hi = 1;  // at(lo) outside, at(hi) inside
  if (length(at(c, 0) - centre) <= radius) return 1;
  for (int k = 0; k < 30; ++k) {
    const double mid = (lo + hi) / 2;
    (length(at(c, mid) - centre) > radius ? lo : hi) = mid;
  }
  // de Casteljau: the first part of the curve up to lo.
  const double t = lo;
  const Point p01 = c[0] + (c[1] - c[0]) * t, p12 = c[1] + (c[2] - c[1]) * t, p23 = c[2] + (c[3] - c[2]) * t;
  const Point p012 = p01 + (p12 - p01) * t, p123 = p12 + (p23 - p12) * t;
  c[1] = p01, c[2] = p012, c[3] = p012 + (p123 - p012) * t;
  return t;
}

// The curve's end pulled back to the target's outline, with an arrowhead when asked.
void finishCurve(Route& r, const SceneNode& target, double width, bool arrow, bool clipToTarget) {
  Point c[4] = {r.points[0], r.points[1], r.points[2], r.points[3]};
  if (clipToTarget) clipCurve(c, target.at, target.radius);
  if (arrow) {
    const Point tip = c[3];
    const Point dir = unit(c[3] - c[2]);
    arrowHead(r, tip, dir, width);
    const double back = std::max(7.0, 3.5 * width) * 0.8;  // the stroke stops inside the head
    clipCurve(c, tip, back);
  }
  r.points.assign(c, c + 4);
}

}  // namespace

Parallels findParallels(const Scene& scene) {
  const std::size_t m = scene.edges.size();
  Parallels p;
  p.rank.assign(m, 0);
  p.count.assign(m, 1);
  std::vector<std::uint32_t> order(m);
  std::iota(order.begin(), order.end(), 0u);
  auto key = [&scene](std::uint32_t i) {
    const SceneEdge& e = scene.edges[i];
    return std::make_pair(std::min(e.source, e.target), std::max(e.source, e.target));
  };
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  for (std::size_t first = 0; first < m;) {
    std::size_t last = first + 1;
    while (last < m && key(order[last]) == key(order[first])) ++last;
    for (std::size_t k = first; k < last; ++k) {
      p.rank[order[k]] = static_cast<std::uint32_t>(k - first);
      p.count[order[k]] = static_cast<std::uint32_t>(last - first);
    }
    first = last;
  }
  return p;
}

Route routeEdge(const Scene& scene, std::size_t i, std::uint32_t rank, std::uint32_t count, bool arrow) {
  const SceneEdge& e = scene.edges[i];
  const SceneNode& s = scene.nodes[e.source];
  const SceneNode& t = scene.nodes[e.target];
  Route r;
  if (e.source == e.target) {  // a loop above the node, larger for each further loop
    const double size = s.radius * 1.2 + 16 + 10 * rank, spread = PI / 6;
    const Point left{-std::sin(spread), -std::cos(spread)}, right{std::sin(spread), -std::cos(spread)};
    r.kind = Route::Curve;
    r.points = {s.at + left * s.radius, s.at + left * (s.radius + size),
                s.at + right * (s.radius + size), s.at + right * s.radius};
    finishCurve(r, s, e.width, arrow, false);
    return r;
  }
  if (!e.bends.empty()) {
    r.kind = Route::Polyline;
    r.points.reserve(e.bends.size() + 2);
    r.points.push_back(s.at);
    r.points.insert(r.points.end(), e.bends.begin(), e.bends.end());
    const Point last = e.bends.back();
    const Point dir = unit(t.at - last);
    const Point tip = arrow ? t.at - dir * t.radius : t.at;
    r.points.push_back(tip);
    if (arrow) {
      arrowHead(r, tip, dir, e.width);
      r.points.back() = tip - dir * (std::max(7.0, 3.5 * e.width) * 0.8);
    }
    return r;
  }
  const Point dir = unit(t.at - s.at);
  if (count <= 1) {
    const bool head = arrow && length(t.at - s.at) > t.radius + s.radius;
    const Point tip = head ? t.at - dir * t.radius : t.at;
    r.points = {s.at, tip};
    if (head) {
      arrowHead(r, tip, dir, e.width);
      r.points[1] = tip - dir * (std::max(7.0, 3.5 * e.width) * 0.8);
    }
    return r;
  }
  // Parallel edges bow out on both sides, measured in one direction (lower index first).
  const Point base = e.source < e.target ? dir : dir * -1.0;
  const Point normal{-base.y, base.x};
  const double offset = (double(rank) - (count - 1) / 2.0) * PARALLEL_GAP * 4.0 / 3.0;
  r.kind = Route::Curve;
  const Point third = (t.at - s.at) * (1.0 / 3.0);
  r.points = {s.at, s.at + third + normal * offset, s.at + third * 2 + normal * offset, t.at};
  finishCurve(r, t, e.width, arrow, true);
  return r;
}

void extend(double box[4], const Route& route) {
  auto add = [box](Point p) {
    box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
  };
  for (const Point& p : route.points) add(p);
  if (route.arrow)
    for (const Point& p : route.head) add(p);
}

}  // namespace vkr::draw
