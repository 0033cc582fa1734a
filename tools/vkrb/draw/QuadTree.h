// A Barnes-Hut quadtree over weighted points: the repulsion every point feels
// from all others, far groups approximated by their centre of mass.
// Building is O(n log n) and takes about 40 bytes per point; a query visits
// O(log n) cells for an opening angle theta around 1. A built tree is
// read-only, so queries may run from several threads at once.
#ifndef VKRB_DRAW_QUADTREE_H
#define VKRB_DRAW_QUADTREE_H

#include <cstdint>
#include <vector>

#include "Point.h"

namespace vkrb::draw {

class QuadTree {
 public:
  // Rebuilds the tree over positions (with masses beside them).
  void build(const std::vector<Point>& positions, const std::vector<float>& masses);

  // The sum over all other points q of mass(q) * (p - q) / |p - q|^2, i.e.
  // a repulsion falling with 1/distance, for the point self at p (self's own
  // contribution left out). Points on top of p push along a direction drawn from self.
  Point repulsion(std::uint32_t self, Point p, double theta) const;

 private:
  struct Body {
    double x, y;
    float mass;
    std::uint32_t id;
  };
  struct Cell {
    double cx, cy;  // centre of mass
    double mass;
    double size;  // side of the square cell
    std::uint32_t first, count;  // bodies of a leaf
    std::uint32_t child[4];      // 0: none
  };
  void split(std::uint32_t cell, double x0, double y0, double side, unsigned int depth);

  std::vector<Body> bodies_;
  std::vector<Cell> cells_;
};

}  // namespace vkrb::draw

#endif
