// Subgraph outlines: the convex hull around a set of nodes, padded.
#ifndef VEKRA_DRAW_HULLS_H
#define VEKRA_DRAW_HULLS_H

#include <cstdint>
#include <vector>

#include "Point.h"
#include "Scene.h"

namespace vkr::draw {

// The convex hull of points, counter-clockwise (monotone chain); points is
// reordered. O(n log n).
std::vector<Point> convexHull(std::vector<Point>& points);

// The outline around the members' circles, each grown by pad pixels: the
// convex hull of a few points around every circle, which contains every
// member's circle whole. Empty for no members. O(k log k) for k members.
std::vector<Point> outline(const Scene& scene, const std::vector<std::uint32_t>& members, double pad);

}  // namespace vkr::draw

#endif
