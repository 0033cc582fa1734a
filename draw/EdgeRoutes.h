// Edge geometry: how one edge of a scene runs on the canvas. Straight lines
// between distinct nodes, polylines through layout bends, separated curves for
// parallel edges, loops for self-loops; the end pulled back to the target's
// outline and an arrowhead placed there for directed graphs.
#ifndef VEKRA_DRAW_EDGEROUTES_H
#define VEKRA_DRAW_EDGEROUTES_H

#include <cstdint>
#include <vector>

#include "Point.h"
#include "Scene.h"

namespace vkr::draw {

struct Route {
  enum Kind { Line, Polyline, Curve } kind = Line;
  std::vector<Point> points;  // Line: 2; Polyline: 2 or more; Curve: 4 (cubic Bezier)
  bool arrow = false;
  Point head[3];  // the arrowhead's tip and base corners, when arrow
};

// For every edge of the scene, its rank among the edges joining the same two
// nodes (either direction) and their count; loops are grouped per node.
struct Parallels {
  std::vector<std::uint32_t> rank, count;
};
Parallels findParallels(const Scene& scene);

// The route of edge i (rank and count from findParallels; 0 and 1 without).
Route routeEdge(const Scene& scene, std::size_t i, std::uint32_t rank, std::uint32_t count, bool arrow);

// Extends box (min x, min y, max x, max y) to hold the route.
void extend(double box[4], const Route& route);

}  // namespace vkr::draw

#endif
