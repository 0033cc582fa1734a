// A Barnes-Hut quadtree over weighted points: the repulsion every point feels
// from all others, far groups approximated by their centre of mass.
//
// The tree lives in flat arrays rebuilt on every call of build: the points
// sorted along a Z-order (Morton) curve, stored side by side as floats, and
// the cells in depth-first order, each knowing where its subtree ends, so a
// walk is a loop over an array (no per-cell allocation, no pointers). Forces
// are summed per leaf: one walk finds, for all the points of a leaf at once,
// the cells far enough from the leaf's box and the leaves near it; then every
// point of the leaf sums those lists. Building is O(n log n) and takes about
// 48 bytes per point; a query costs O(log n) cells per leaf for an opening
// angle theta around 1.
#ifndef VEKRA_DRAW_QUADTREE_H
#define VEKRA_DRAW_QUADTREE_H

#include <cstdint>
#include <vector>

#include "Point.h"

namespace vkr::draw {

class QuadTree {
 public:
  // Rebuilds the tree over positions (with masses beside them).
  void build(const std::vector<Point>& positions, const std::vector<float>& masses);

  // For every point v: out[v] (resized to the points) = the sum over all other points q of
  // mass(q) * (p - q) / |p - q|^2, i.e. a repulsion falling with 1/distance
  // (v's own contribution left out). A cell counts as one body when its side
  // is below theta times its distance from the box of the leaf that asks.
  // Points on top of each other push along a direction drawn from the pair.
  // Runs on up to `threads` threads; the result does not depend on their number.
  void repulsion(double theta, unsigned int threads, std::vector<Point>& out) const;

 private:
  struct Cell {
    float cx, cy, mass, side;    // centre of mass, total mass, side of the square
    std::uint32_t first, count;  // its points: [first, first + count) of the sorted arrays
    std::uint32_t end;           // the index after its subtree (cells are in depth-first order)
    std::uint32_t leaf;          // 1: a leaf, its points summed one by one
  };
  struct Leaf {
    std::uint32_t cell;
    float midX, midY, halfW, halfH;  // the box of its points
  };
  std::uint32_t addCell(std::uint32_t first, std::uint32_t last, unsigned int depth, float side);
  struct Scratch;  // lists of one leaf's walk, reused from leaf to leaf
  void sumLeaf(const Leaf& leaf, double theta2, std::vector<Point>& out, Scratch& s) const;

  // Points in Z-order: coordinates relative to the centre of their box, mass, id.
  std::vector<float> x_, y_, mass_;
  std::vector<std::uint32_t> id_, rank_;  // node of each point; place of each node
  std::vector<std::uint64_t> keys_;  // Morton code << 32 | id, sorted
  std::vector<Cell> cells_;
  std::vector<Leaf> leaves_;
};

}  // namespace vkr::draw

#endif
