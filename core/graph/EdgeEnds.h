// EdgeEnds: the (source, target) pairs of a root graph's edges, indexed by edge
// id, in one contiguous block that grows by realloc. Once the block is large
// the C library moves it by remapping its pages, so growing neither copies the
// edges nor holds an old and a new block at the same time: peak memory stays
// at the edges' own 8 bytes each (plus the unused tail of the last growth,
// never touched and so never resident). Internal to the core.
#ifndef VEKRA_CORE_EDGEENDS_H
#define VEKRA_CORE_EDGEENDS_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "vekra/Node.h"

namespace vkr {
namespace core {

class EdgeEnds {
 public:
  typedef std::pair<node, node> Ends;
  // Pairs are moved as bytes by realloc, which needs nothing more than this.
  static_assert(std::is_trivially_copy_constructible<Ends>::value &&
                    std::is_trivially_destructible<Ends>::value && sizeof(Ends) == 8,
                "edge ends are relocated as raw bytes");

  EdgeEnds() = default;
  EdgeEnds(const EdgeEnds&) = delete;
  EdgeEnds& operator=(const EdgeEnds&) = delete;
  ~EdgeEnds() { std::free(static_cast<void*>(items)); }

  size_t size() const { return used; }
  const Ends& operator[](size_t i) const { return items[i]; }

  // Appends n pairs; throws std::bad_alloc (nothing appended) when the block
  // cannot grow.
  void append(const Ends* ends, size_t n) {
    if (n == 0) return;
    if (n > capacity - used) grow(used + n);
    std::memcpy(static_cast<void*>(items + used), static_cast<const void*>(ends), n * sizeof(Ends));
    used += n;
  }
  void push_back(const Ends& ends) { append(&ends, 1); }

 private:
  void grow(size_t wanted) {
    // 1.5x: with remapping the factor costs no copies, only the number of
    // system calls; a smaller factor keeps the untouched tail small.
    size_t next = capacity + capacity / 2;
    if (next < wanted) next = wanted;
    if (next < 64) next = 64;
    void* p = std::realloc(static_cast<void*>(items), next * sizeof(Ends));
    if (p == nullptr) throw std::bad_alloc();
    items = static_cast<Ends*>(p);
    capacity = next;
  }

  Ends* items = nullptr;
  size_t used = 0;
  size_t capacity = 0;
};

}  // namespace core
}  // namespace vkr

#endif
