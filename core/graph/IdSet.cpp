// IdSet: the out-of-line parts (lookups, conversion, traversal).
#include "IdSet.h"

namespace vkr {
namespace core {

// Answers membership questions and walks the ids in two forms: sorted intervals searched by
// bisection, and a bitmap where id / 64 picks the word. The bitmap flag selects the form in each
// method. Insertion may switch it through toBitmap, and nothing here switches it back. A Cursor
// keeps a position that has meaning only in the form it started with.
size_t IdSet::firstTouching(uint32_t id) const {
  // The sum is taken in 64 bits because last + 1 would wrap to 0 for an interval ending at
  // 0xFFFFFFFF. With {2,4} and {8,9}, id 5 gives index 0 since it touches 4, and id 6 gives index
  // 1.
  auto it = std::lower_bound(intervals.begin(), intervals.end(), id,
                             [](const Interval& iv, uint32_t v) { return uint64_t(iv.last) + 1 < v; });
  return static_cast<size_t>(it - intervals.begin());
}

bool IdSet::contains(uint32_t id) const {
  if (bitmap) {
    size_t w = id >> 6;
    // The words reach only as far as past insertions needed, so an id beyond them is simply not a
    // member.
    return w < words.size() && ((words[w] >> (id & 63)) & 1);
  }
  // This finds the first interval starting after id, so only the one before it can hold id.
  auto it = std::upper_bound(intervals.begin(), intervals.end(), id,
                             [](uint32_t v, const Interval& iv) { return v < iv.first; });
  if (it == intervals.begin()) return false;
  --it;
  return id <= it->last;
}

bool IdSet::runContaining(uint32_t id, uint32_t& first, uint32_t& last) const {
  if (bitmap) {
    if (!contains(id)) return false;
    first = last = id;
    return true;
  }
  auto it = std::upper_bound(intervals.begin(), intervals.end(), id,
                             [](uint32_t v, const Interval& iv) { return v < iv.first; });
  if (it == intervals.begin() || id > (--it)->last) return false;
  first = it->first;
  last = it->last;
  return true;
}

bool IdSet::insert(uint32_t id) {
  if (bitmap) {
    // Growing comes before the reference below is taken, since a resize may move the words.
    growWords(id);
    uint64_t bit = uint64_t(1) << (id & 63);
    uint64_t& w = words[id >> 6];
    if (w & bit) return false;
    w |= bit;
    ++size;
    return true;
  }
  bool added = false;
  auto onNew = [&added](uint32_t, uint32_t) { added = true; };
  insertRunIntervals(id, id, onNew);
  return added;
}

void IdSet::growWords(uint32_t id) {
  size_t need = (size_t(id) >> 6) + 1;
  if (need > words.size()) words.resize(need, 0);
}

void IdSet::maybeBitmapAfterAppend() {
  size_t k = intervals.size();
  if (k <= kMinBitmapIntervals) return;
  size_t bitmapWords = (size_t(intervals.back().last) >> 6) + 1;
  // An interval and a word both take 8 bytes, so the counts compare directly: 65 intervals ending
  // at id 4095 exceed 64 words and convert.
  if (k > bitmapWords) toBitmap();
}

void IdSet::toBitmap() {
  if (bitmap) return;
  words.assign(intervals.empty() ? 0 : (size_t(intervals.back().last) >> 6) + 1, 0);
  for (const Interval& iv : intervals) {
    uint64_t w0 = iv.first >> 6, w1 = iv.last >> 6;
    for (uint64_t w = w0; w <= w1; ++w) {
      uint64_t mask = ~uint64_t(0);
      // The two masks trim the end words and both apply when the run fits in one: {60,70} sets
      // bits 60..63 of word 0 and 0..6 of word 1.
      if (w == w0) mask &= ~uint64_t(0) << (iv.first & 63);
      if (w == w1) mask &= ~uint64_t(0) >> (63 - (iv.last & 63));
      words[w] |= mask;
    }
  }
  // Swapping with an empty temporary releases the capacity, which clear() would keep.
  std::vector<Interval>().swap(intervals);
  bitmap = true;
}

IdSet::Cursor::Cursor(const IdSet& s) : set(&s), index(0), wordBits(0), cur(0), hasCurrent(false) {
  if (s.bitmap) {
    seekBitmap(0, s.words.empty() ? 0 : s.words[0]);
  } else if (!s.intervals.empty()) {
    cur = s.intervals[0].first;
    hasCurrent = true;
  }
}

void IdSet::Cursor::seekBitmap(uint64_t fromWord, uint64_t bits) {
  size_t n = set->words.size();
  size_t w = static_cast<size_t>(fromWord);
  while (!bits) {
    // The index moves before the read because bits already stands for what is left of word
    // fromWord.
    if (++w >= n) {
      hasCurrent = false;
      return;
    }
    bits = set->words[w];
  }
  index = w;
  unsigned b = static_cast<unsigned>(__builtin_ctzll(bits));
  wordBits = bits & (bits - 1);  // the bits still to visit after this one
  cur = static_cast<uint32_t>((uint64_t(w) << 6) + b);
  hasCurrent = true;
}

void IdSet::Cursor::advance() {
  if (!hasCurrent) return;
  if (set->bitmap) {
    seekBitmap(index, wordBits);
    return;
  }
  const Interval& iv = set->intervals[index];
  if (cur < iv.last) {
    ++cur;
    return;
  }
  if (++index < set->intervals.size()) {
    cur = set->intervals[index].first;
  } else {
    hasCurrent = false;
  }
}

}  // namespace core
}  // namespace vkr
