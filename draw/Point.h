// A point or a vector of the plane, in whatever unit its user works in.
#ifndef VEKRA_DRAW_POINT_H
#define VEKRA_DRAW_POINT_H

#include <cmath>

namespace vkr::draw {

struct Point {
  double x = 0, y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double f) { return {a.x * f, a.y * f}; }
inline double length(Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }  // not hypot: hot, and no overflow here

}  // namespace vkr::draw

#endif
