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
  std::vector<Point> centres;
  centres.reserve(members.size());
  double radius = 0;
  for (std::uint32_t i : members) {
    centres.push_back(scene.nodes[i].at);
    radius = std::max(radius, scene.nodes[i].radius);
  }
  const std::vector<Point> corners = convexHull(centres);
  std::vector<Point> around;
  around.reserve(corners.size() * POINTS_PER_CORNER);
  for (const Point& c : corners)
    for (unsigned int k = 0; k < POINTS_PER_CORNER; ++k) {
      const double a = 2 * PI * k / POINTS_PER_CORNER;
      around.push_back({c.x + (radius + pad) * std::cos(a), c.y + (radius + pad) * std::sin(a)});
    }
  return convexHull(around);
}

}  // namespace vkr::draw
