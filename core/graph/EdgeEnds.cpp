// EdgeEnds: growth, zone bounds and the vector loops over end ids.
#include "EdgeEnds.h"

#include "vekra/EndIds.h"

#include <algorithm>
#include <cstdint>

namespace vkr {
namespace core {

// Builds with ThreadSanitizer keep the baseline code only: the resolver of
// the clones runs while the library is relocated, before the sanitizer's
// runtime is up, and its instrumented entry crashes there.
#if defined(__SANITIZE_THREAD__)
#define VEKRA_AVX2_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEKRA_AVX2_CLONES
#endif
#endif
#ifndef VEKRA_AVX2_CLONES
#define VEKRA_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// The pairs are read as 2n consecutive u32 (the layout of a pair of
// handles), so the loops are plain vector minima and maxima with no
// separation of sources and targets. AVX2 has an unsigned minimum and maximum
// for eight ids per instruction; baseline x86-64 (SSE2) has none and spends
// five instructions on four ids.
static_assert(sizeof(std::pair<node, node>) == 2 * sizeof(uint32_t), "a pair is two u32 ids");

VEKRA_AVX2_CLONES void endBounds(const std::pair<node, node>* ends, size_t n, uint32_t& low,
                                 uint32_t& high) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(ends);
  uint32_t lo = 0xFFFFFFFFu, hi = 0;
  for (size_t i = 0; i < 2 * n; ++i) {
    uint32_t id;
    std::memcpy(&id, bytes + 4 * i, 4);
    lo = std::min(lo, id);
    hi = std::max(hi, id);
  }
  low = lo;
  high = hi;
}

void EdgeEnds::reserveFor(size_t wanted) {
  if (wanted <= capacity) return;
  // 1.5x: with remapping the factor costs no copies, only the number of
  // system calls; a smaller factor keeps the untouched tail small.
  size_t next = capacity + capacity / 2;
  if (next < wanted) next = wanted;
  if (next < 64) next = 64;
  reserve(next);
}

void EdgeEnds::reserve(size_t n) {
  if (n <= capacity) return;
  if (n > SIZE_MAX / sizeof(Ends)) throw std::bad_alloc();
  const size_t zoneCount = (n + ZONE - 1) / ZONE;
  if (zones.capacity() < zoneCount) zones.reserve(zoneCount);  // may throw: nothing changed yet
  block.reserve(n * sizeof(Ends));
  items = static_cast<Ends*>(block.data());
  capacity = block.capacity() / sizeof(Ends);
}

void EdgeEnds::widenZone(size_t zone, uint32_t low, uint32_t high) {
  if (zone == zones.size()) {
    zones.emplace_back(low, high);  // capacity reserved with the block
    return;
  }
  zones[zone].first = std::min(zones[zone].first, low);
  zones[zone].second = std::max(zones[zone].second, high);
}

bool EdgeEnds::appendIfBelow(const Ends* ends, size_t n, uint32_t limit) {
  if (n == 0) return true;
  // Bounds of the pieces of the block that fall into each zone (a block of
  // 1000 pairs touches at most two).
  struct Piece {
    size_t zone;
    uint32_t low, high;
  };
  Piece local[4];
  std::vector<Piece> many;
  Piece* pieces = local;
  const size_t zoneCount = (used + n - 1) / ZONE - used / ZONE + 1;
  if (zoneCount > 4) {
    many.resize(zoneCount);
    pieces = many.data();
  }
  uint32_t highest = 0;
  size_t k = 0;
  for (size_t at = 0; at < n; ++k) {
    const size_t id = used + at;
    const size_t take = std::min(n - at, ZONE - id % ZONE);
    endBounds(ends + at, take, pieces[k].low, pieces[k].high);
    pieces[k].zone = id / ZONE;
    highest = std::max(highest, pieces[k].high);
    at += take;
  }
  if (highest >= limit) return false;
  reserveFor(used + n);
  if (ends != items + used)
    std::memcpy(static_cast<void*>(items + used), static_cast<const void*>(ends), n * sizeof(Ends));
  used += n;
  for (size_t i = 0; i < k; ++i) widenZone(pieces[i].zone, pieces[i].low, pieces[i].high);
  return true;
}

void EdgeEnds::push_back(const Ends& ends) {
  reserveFor(used + 1);
  items[used] = ends;
  const uint32_t a = ends.first.id, b = ends.second.id;
  widenZone(used / ZONE, std::min(a, b), std::max(a, b));
  ++used;
}

}  // namespace core

VEKRA_AVX2_CLONES uint32_t highestEnd(const std::pair<node, node>* ends, size_t n) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(ends);
  uint32_t hi = 0;
  for (size_t i = 0; i < 2 * n; ++i) {
    uint32_t id;
    std::memcpy(&id, bytes + 4 * i, 4);
    hi = std::max(hi, id);
  }
  return hi;
}

}  // namespace vkr
