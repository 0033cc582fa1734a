// node: the handle of a graph node, exactly one unsigned 32-bit id in memory
// (the import reads edge records straight into pairs of handles).
#ifndef VEKRA_NODE_H
#define VEKRA_NODE_H

#include <climits>
#include <cstddef>
#include <functional>

namespace vkr {

struct node {
  unsigned int id;
  // The invalid handle: id 0xFFFFFFFF, also the containers' no-index marker.
  node() : id(UINT_MAX) {}
  explicit node(unsigned int j) : id(j) {}
  bool isValid() const { return id != UINT_MAX; }
  bool operator==(const node n) const { return id == n.id; }
  bool operator!=(const node n) const { return id != n.id; }
  bool operator<(const node n) const { return id < n.id; }
};

static_assert(sizeof(node) == 4, "a node handle must be one u32 in memory");

}  // namespace vkr

namespace std {
template <>
struct hash<vkr::node> {
  size_t operator()(const vkr::node n) const { return n.id; }
};
}  // namespace std

#endif
