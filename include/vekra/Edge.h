// edge: the handle of a graph edge, exactly one unsigned 32-bit id in memory.
#ifndef VEKRA_EDGE_H
#define VEKRA_EDGE_H

#include <climits>
#include <cstddef>
#include <functional>

namespace vkr {

struct edge {
  unsigned int id;
  // The invalid handle: id 0xFFFFFFFF, also the containers' no-index marker.
  edge() : id(UINT_MAX) {}
  explicit edge(unsigned int j) : id(j) {}
  bool isValid() const { return id != UINT_MAX; }
  bool operator==(const edge n) const { return id == n.id; }
  bool operator!=(const edge n) const { return id != n.id; }
  bool operator<(const edge n) const { return id < n.id; }
};

static_assert(sizeof(edge) == 4, "an edge handle must be one u32 in memory");

}  // namespace vkr

namespace std {
template <>
struct hash<vkr::edge> {
  size_t operator()(const vkr::edge n) const { return n.id; }
};
}  // namespace std

#endif
