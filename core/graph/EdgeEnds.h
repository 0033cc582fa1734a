// EdgeEnds: the (source, target) pairs of a root graph's edges, indexed by edge
// id, in one contiguous PageBlock: sized once when the count is known
// (reserve), else grown by remapping, so growing neither copies the edges nor
// holds an old and a new block at the same time. Peak memory stays at the
// edges' own 8 bytes each (plus the unused tail of the last growth, never
// touched and so never resident), in huge pages where the system has them.
//
// It also keeps, for every zone of ZONE consecutive edge ids, the lowest and
// the highest end id in the zone (8 bytes per 1024 edges), computed while an
// appended block is still in the cache. A subgraph that takes a run of edges
// checks their ends against its nodes zone by zone from these bounds instead
// of reading the ends again from memory. Internal to the core.
#ifndef VEKRA_CORE_EDGEENDS_H
#define VEKRA_CORE_EDGEENDS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "PageBlock.h"
#include "vekra/Node.h"

namespace vkr {
namespace core {

// The lowest and the highest end id of n pairs (n > 0): a vector loop, cloned
// for AVX2 where the CPU has it (the highest alone: vekra/EndIds.h).
void endBounds(const std::pair<node, node>* ends, size_t n, uint32_t& low, uint32_t& high);

class EdgeEnds {
 public:
  typedef std::pair<node, node> Ends;
  static constexpr size_t ZONE = 1024;
  // Pairs are moved as bytes by realloc, which needs nothing more than this.
  static_assert(std::is_trivially_copy_constructible<Ends>::value &&
                    std::is_trivially_destructible<Ends>::value && sizeof(Ends) == 8,
                "edge ends are relocated as raw bytes");

  EdgeEnds() = default;
  EdgeEnds(const EdgeEnds&) = delete;
  EdgeEnds& operator=(const EdgeEnds&) = delete;

  size_t size() const { return used; }
  const Ends& operator[](size_t i) const { return items[i]; }

  // Appends the n pairs when every end id is below limit and returns true;
  // otherwise appends nothing and returns false. One pass over the pairs
  // (their bounds, which also feed the zones), one copy (none when ends is
  // spare(n)). Throws
  // std::bad_alloc, appending nothing, when the block cannot grow.
  bool appendIfBelow(const Ends* ends, size_t n, uint32_t limit);
  // Room for n more pairs after the last (reserved as growth reserves it):
  // the pairs written there are appended by appendIfBelow(spare(n), n, ...),
  // or one by one with push_back. Valid until the next growth.
  Ends* spare(size_t n) {
    reserveFor(used + n);
    return items + used;
  }
  // Appends one pair, unchecked.
  void push_back(const Ends& ends);
  // Room for n pairs in all, made at once. Throws std::bad_alloc.
  void reserve(size_t n);

  // The lowest and highest end of the zone holding edge e (its bounds cover
  // only edges that exist).
  void zoneBounds(size_t e, uint32_t& low, uint32_t& high) const {
    low = zones[e / ZONE].first;
    high = zones[e / ZONE].second;
  }

 private:
  void reserveFor(size_t wanted);
  void widenZone(size_t zone, uint32_t low, uint32_t high);

  PageBlock block;
  Ends* items = nullptr;  // block's bytes
  size_t used = 0;
  size_t capacity = 0;  // pairs the block holds
  std::vector<std::pair<uint32_t, uint32_t>> zones;  // (lowest, highest) per zone
};

}  // namespace core
}  // namespace vkr

#endif
