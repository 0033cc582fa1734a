#include "Hulls.h"

#include <algorithm>
#include <cmath>

namespace vkr::draw {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr unsigned int POINTS_PER_CORNER = 12;

}  // namespace

std::vector<Point> convexHull(std::vector<Point>& points) {
  std::sort(points.begin(), points.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  auto cross = [](const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Point> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

std::vector<Point> outline(const Scene& scene, const std::vector<std::uint32_t>& members, double pad) {
  if (members.empty()) return {};
  // Each member's circle, grown by pad, as a ring of points; the hull of all the
  // rings hugs small and large members alike. The rings' points lie outside
  // the circles (the ring's radius is the polygon's inradius), so no node pokes out.
  const double grow = 1 / std::cos(PI / POINTS_PER_CORNER);
  std::vector<Point> around;
  around.reserve(members.size() * POINTS_PER_CORNER);
  for (std::uint32_t i : members) {
    const SceneNode& n = scene.nodes[i];
    const double r = (n.radius + pad) * grow;
    for (unsigned int k = 0; k < POINTS_PER_CORNER; ++k) {
      const double a = 2 * PI * k / POINTS_PER_CORNER;
      around.push_back({n.at.x + r * std::cos(a), n.at.y + r * std::sin(a)});
    }
  }
  return convexHull(around);
}

}  // namespace vkr::draw
