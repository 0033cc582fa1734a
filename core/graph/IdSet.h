// IdSet: the membership of a subgraph, a set of u32 ids that adapts its form.
// It starts as a sorted array of disjoint, non-touching closed intervals (8
// bytes per run of consecutive ids, so a subgraph given as a few ranges costs a
// few words) and turns, once and for good, into a bitmap over 0..max id when
// the intervals would take more room than the bitmap, or when a change in the
// middle of more than kMaxMiddleIntervals intervals would have to shift them.
// Membership tests cost O(log k) as intervals and O(1) as a bitmap; adding a run
// costs O(log k + runs it touches) or O(width / 64). Internal to the core.
#ifndef VEKRA_CORE_IDSET_H
#define VEKRA_CORE_IDSET_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vkr {
namespace core {

class IdSet {
 public:
  struct Interval {
    uint32_t first;
    uint32_t last;
  };

  // Above this many intervals a change that would shift the array turns the set
  // into a bitmap: it bounds every shift to a few KiB, so no order of insertions
  // can make building a set quadratic.
  static constexpr size_t kMaxMiddleIntervals = 1024;
  // Below this many intervals the set never becomes a bitmap.
  static constexpr size_t kMinBitmapIntervals = 64;

  uint64_t count() const { return size; }
  bool empty() const { return size == 0; }
  bool isBitmap() const { return bitmap; }
  bool contains(uint32_t id) const;
  // A run of members around id: first..last holds id and only members (as
  // intervals, the whole interval; as a bitmap, id alone). False when id is
  // not a member. Callers may remember the run: adding ids never removes one.
  bool runContaining(uint32_t id, uint32_t& first, uint32_t& last) const;

  // Adds id; true when it was not a member.
  bool insert(uint32_t id);

  // Adds every id of first..last (nothing when first > last) and calls
  // onNew(a, b) for runs a..b of ids that were not members, ascending. The cost
  // is bounded by the runs touched (intervals) or width / 64 words (bitmap):
  // callers clip the run to ids that can exist.
  template <class F>
  void insertRun(uint32_t first, uint32_t last, F&& onNew);

  // Adds the ids of first..last that are members of other and not of this set,
  // with onNew as in insertRun. Costs O(log k + runs of other in the range) or
  // O(width / 64) when both sets are bitmaps.
  template <class F>
  void insertRunWithin(const IdSet& other, uint32_t first, uint32_t last, F&& onNew);

  // Ascending traversal; valid while the set does not change.
  class Cursor {
   public:
    explicit Cursor(const IdSet& s);
    bool valid() const { return hasCurrent; }
    uint32_t current() const { return cur; }
    void advance();

   private:
    void seekBitmap(uint64_t fromWord, uint64_t bits);
    const IdSet* set;
    size_t index;        // interval index, or word index for a bitmap
    uint64_t wordBits;   // remaining bits of the current word (bitmap)
    uint32_t cur;
    bool hasCurrent;
  };

  // Bytes of heap storage in use (for tests and diagnostics).
  size_t storageBytes() const {
    return intervals.capacity() * sizeof(Interval) + words.capacity() * sizeof(uint64_t);
  }
  size_t intervalCount() const { return intervals.size(); }

 private:
  template <class F>
  void insertRunIntervals(uint32_t first, uint32_t last, F& onNew);
  template <class F>
  void insertRunBitmap(uint32_t first, uint32_t last, F& onNew);
  template <class F>
  static void emitRunsOfWord(uint64_t base, uint64_t bits, F& onNew);
  void toBitmap();
  void growWords(uint32_t id);
  void maybeBitmapAfterAppend();
  // Index of the first interval whose last + 1 >= id (touching or after id).
  size_t firstTouching(uint32_t id) const;

  std::vector<Interval> intervals;  // as intervals: sorted, disjoint, gaps >= 1
  std::vector<uint64_t> words;      // as a bitmap: bit i of word w is id 64w+i
  uint64_t size = 0;
  bool bitmap = false;
};

// ---------------------------------------------------------------------------

template <class F>
void IdSet::emitRunsOfWord(uint64_t base, uint64_t bits, F& onNew) {
  while (bits) {
    unsigned s = static_cast<unsigned>(__builtin_ctzll(bits));
    uint64_t shifted = bits >> s;
    unsigned len = (~shifted == 0) ? 64u - s : static_cast<unsigned>(__builtin_ctzll(~shifted));
    onNew(static_cast<uint32_t>(base + s), static_cast<uint32_t>(base + s + len - 1));
    if (s + len >= 64) break;
    bits &= ~(((uint64_t(1) << len) - 1) << s);
  }
}

template <class F>
void IdSet::insertRun(uint32_t first, uint32_t last, F&& onNew) {
  if (first > last) return;
  if (bitmap)
    insertRunBitmap(first, last, onNew);
  else
    insertRunIntervals(first, last, onNew);
}

template <class F>
void IdSet::insertRunBitmap(uint32_t first, uint32_t last, F& onNew) {
  growWords(last);
  uint64_t w0 = first >> 6, w1 = last >> 6;
  for (uint64_t w = w0; w <= w1; ++w) {
    uint64_t mask = ~uint64_t(0);
    if (w == w0) mask &= ~uint64_t(0) << (first & 63);
    if (w == w1) mask &= ~uint64_t(0) >> (63 - (last & 63));
    uint64_t fresh = mask & ~words[w];
    if (!fresh) continue;
    words[w] |= fresh;
    size += static_cast<uint64_t>(__builtin_popcountll(fresh));
    emitRunsOfWord(w << 6, fresh, onNew);
  }
}

template <class F>
void IdSet::insertRunIntervals(uint32_t first, uint32_t last, F& onNew) {
  // Fast path: strictly after everything (the common case of ascending input).
  if (intervals.empty() || uint64_t(first) > uint64_t(intervals.back().last) + 1) {
    intervals.push_back({first, last});
    size += uint64_t(last) - first + 1;
    onNew(first, last);
    maybeBitmapAfterAppend();
    return;
  }
  size_t lo = firstTouching(first);
  // hi: first interval that starts after last + 1 (neither overlaps nor touches).
  size_t hi = lo;
  while (hi < intervals.size() && uint64_t(intervals[hi].first) <= uint64_t(last) + 1) ++hi;
  bool shifts = (hi == lo) || (hi > lo + 1);
  if (shifts && hi < intervals.size() && intervals.size() > kMaxMiddleIntervals) {
    toBitmap();
    insertRunBitmap(first, last, onNew);
    return;
  }
  if (hi == lo) {
    intervals.insert(intervals.begin() + static_cast<std::ptrdiff_t>(lo), Interval{first, last});
    size += uint64_t(last) - first + 1;
    onNew(first, last);
    maybeBitmapAfterAppend();
    return;
  }
  // Emit the gaps of [first, last] not covered by intervals lo..hi-1.
  uint64_t pos = first;
  for (size_t i = lo; i < hi && pos <= last; ++i) {
    const Interval& iv = intervals[i];
    if (pos < iv.first) {
      uint64_t end = std::min<uint64_t>(uint64_t(iv.first) - 1, last);
      size += end - pos + 1;
      onNew(static_cast<uint32_t>(pos), static_cast<uint32_t>(end));
    }
    if (uint64_t(iv.last) + 1 > pos) pos = uint64_t(iv.last) + 1;
  }
  if (pos <= last) {
    size += uint64_t(last) - pos + 1;
    onNew(static_cast<uint32_t>(pos), last);
  }
  Interval merged{std::min(first, intervals[lo].first), std::max(last, intervals[hi - 1].last)};
  intervals[lo] = merged;
  intervals.erase(intervals.begin() + static_cast<std::ptrdiff_t>(lo + 1),
                  intervals.begin() + static_cast<std::ptrdiff_t>(hi));
}

template <class F>
void IdSet::insertRunWithin(const IdSet& other, uint32_t first, uint32_t last, F&& onNew) {
  if (first > last || other.empty()) return;
  if (other.bitmap) {
    uint64_t limit = (uint64_t(other.words.size()) << 6) - 1;
    if (first > limit) return;
    if (last > limit) last = static_cast<uint32_t>(limit);
    uint64_t w0 = first >> 6, w1 = last >> 6;
    if (bitmap) {
      // Word by word: ids of other in the range, minus ours.
      growWords(last);
      for (uint64_t w = w0; w <= w1; ++w) {
        uint64_t mask = ~uint64_t(0);
        if (w == w0) mask &= ~uint64_t(0) << (first & 63);
        if (w == w1) mask &= ~uint64_t(0) >> (63 - (last & 63));
        uint64_t fresh = other.words[w] & mask & ~words[w];
        if (!fresh) continue;
        words[w] |= fresh;
        size += static_cast<uint64_t>(__builtin_popcountll(fresh));
        emitRunsOfWord(w << 6, fresh, onNew);
      }
      return;
    }
    // Runs of other's bits, each added as a run (this set may turn into a bitmap
    // on the way; insertRun follows it).
    for (uint64_t w = w0; w <= w1; ++w) {
      uint64_t mask = ~uint64_t(0);
      if (w == w0) mask &= ~uint64_t(0) << (first & 63);
      if (w == w1) mask &= ~uint64_t(0) >> (63 - (last & 63));
      uint64_t bits = other.words[w] & mask;
      if (!bits) continue;
      auto add = [&](uint32_t a, uint32_t b) { insertRun(a, b, onNew); };
      emitRunsOfWord(w << 6, bits, add);
    }
    return;
  }
  for (size_t i = other.firstTouching(first); i < other.intervals.size(); ++i) {
    const Interval& iv = other.intervals[i];
    if (iv.first > last) break;
    uint32_t a = std::max(iv.first, first), b = std::min(iv.last, last);
    if (a <= b) insertRun(a, b, onNew);
  }
}

}  // namespace core
}  // namespace vkr

#endif
