// IdHashTable<V>: an open-addressing hash table from element id (unsigned
// 32-bit) to a trivially copyable V, the sparse storage of MutableContainer.
// Entries live in one flat array of (id, value) pairs with linear probing; the
// id 0xFFFFFFFF (the no-index marker) marks a free entry and is never a key.
// Costs: about sizeof(Entry) / load bytes per entry (load between 3/8 and 3/4),
// no allocation per entry. Inserting may rehash and then invalidates every
// iterator and value pointer; erasing moves later entries of the same probe run
// back by one and also invalidates them. Iteration order is unspecified.
#ifndef VEKRA_IDHASHTABLE_H
#define VEKRA_IDHASHTABLE_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vkr {

// One entry of the table: the id (NO_KEY in a free entry) and the value. Plain
// values are packed after the id, so that a pointer costs 12 bytes rather than
// 16 and a bool 5 rather than 8; fields are read and written through the
// entry, never bound to references. Class values (colours, points) keep their
// own alignment, which wastes nothing for them.
template <typename V, bool PACKED>
struct IdHashEntry {
  unsigned int first;
  V second;
};
template <typename V>
struct __attribute__((packed)) IdHashEntry<V, true> {
  unsigned int first;
  V second;
};

template <typename V>
class IdHashTable {
  static_assert(std::is_trivially_copyable<V>::value,
                "IdHashTable moves values with plain copies");

 public:
  // The marker of a free entry; never a valid key.
  static constexpr unsigned int NO_KEY = 0xFFFFFFFFu;

  typedef IdHashEntry<V, std::is_trivial<V>::value && std::is_standard_layout<V>::value> Entry;

  // Forward read cursor over the occupied entries, in array order.
  class const_iterator {
   public:
    const_iterator() : cur(nullptr), last(nullptr) {}
    const Entry& operator*() const { return *cur; }
    const Entry* operator->() const { return cur; }
    const_iterator& operator++() {
      ++cur;
      skipFree();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return cur == o.cur; }
    bool operator!=(const const_iterator& o) const { return cur != o.cur; }

   private:
    friend class IdHashTable;
    const_iterator(const Entry* c, const Entry* l) : cur(c), last(l) { skipFree(); }
    void skipFree() {
      while (cur != last && cur->first == NO_KEY) ++cur;
    }
    const Entry* cur;
    const Entry* last;
  };

  // An empty table sized so that `expected` entries fit without a rehash.
  explicit IdHashTable(size_t expected = 0) : mask(0), shift(64), count(0) { reserve(expected); }

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  // Number of entries of the array (a power of two, or 0 before the first insert).
  size_t bucket_count() const { return slots.size(); }

  // Grows the array so that n entries fit without a rehash; never shrinks.
  void reserve(size_t n) {
    size_t need = MIN_CAPACITY;
    while (need * MAX_LOAD_NUM < n * MAX_LOAD_DEN) need *= 2;
    if (n > 0 && need > slots.size()) rehash(need);
  }

  // The entry of key, or null (always for NO_KEY, which marks free entries).
  // The pointer stays valid until the next insert or erase.
  const Entry* find(unsigned int key) const {
    if (count == 0 || key == NO_KEY) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & mask) {
      const unsigned int k = slots[i].first;
      if (k == key) return &slots[i];
      if (k == NO_KEY) return nullptr;
    }
  }
  Entry* find(unsigned int key) {
    return const_cast<Entry*>(static_cast<const IdHashTable*>(this)->find(key));
  }

  // The entry of key, created (value uninitialised, inserted set to true) when
  // key was absent. key must not be NO_KEY.
  Entry& findOrInsert(unsigned int key, bool& inserted) {
    if ((count + 1) * MAX_LOAD_DEN > slots.size() * MAX_LOAD_NUM) grow();
    size_t i = home(key);
    for (;; i = (i + 1) & mask) {
      const unsigned int k = slots[i].first;
      if (k == key) {
        inserted = false;
        return slots[i];
      }
      if (k == NO_KEY) break;
    }
    slots[i].first = key;
    ++count;
    inserted = true;
    return slots[i];
  }

  // Removes key's entry; false when there was none (always for NO_KEY). The
  // value is not touched: releasing what it owns is the caller's business.
  bool erase(unsigned int key) {
    if (count == 0 || key == NO_KEY) return false;
    size_t i = home(key);
    for (;; i = (i + 1) & mask) {
      const unsigned int k = slots[i].first;
      if (k == key) break;
      if (k == NO_KEY) return false;
    }
    // Backward-shift deletion: pull later entries of the run into the hole
    // whenever their home position does not lie cyclically in (hole, j].
    for (size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
      const unsigned int k = slots[j].first;
      if (k == NO_KEY) break;
      const size_t h = home(k);
      const bool stays = (i <= j) ? (i < h && h <= j) : (i < h || h <= j);
      if (!stays) {
        slots[i] = slots[j];
        i = j;
      }
    }
    slots[i].first = NO_KEY;
    --count;
    return true;
  }

  const_iterator begin() const {
    return const_iterator(slots.data(), slots.data() + slots.size());
  }
  const_iterator end() const {
    const Entry* last = slots.data() + slots.size();
    return const_iterator(last, last);
  }

 private:
  // Grow before the load passes 3/4; linear probing stays short below that.
  static constexpr size_t MAX_LOAD_NUM = 3;
  static constexpr size_t MAX_LOAD_DEN = 4;
  static constexpr size_t MIN_CAPACITY = 16;

  // Fibonacci hashing: the top bits of id times 2^64/phi, so that ids in runs
  // or with power-of-two strides spread over the whole array.
  size_t home(unsigned int key) const {
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift);
  }

  // Doubles the array; kept out of line so that the probe loops inline.
  __attribute__((noinline)) void grow() { rehash(slots.empty() ? MIN_CAPACITY : slots.size() * 2); }

  void rehash(size_t capacity) {
    std::vector<Entry> old;
    old.swap(slots);
    Entry freeEntry;
    freeEntry.first = NO_KEY;
    freeEntry.second = V();
    slots.assign(capacity, freeEntry);
    mask = capacity - 1;
    shift = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift;
    for (const Entry& e : old) {
      if (e.first == NO_KEY) continue;
      size_t i = home(e.first);
      while (slots[i].first != NO_KEY) i = (i + 1) & mask;
      slots[i] = e;
    }
  }

  std::vector<Entry> slots;
  size_t mask;
  unsigned int shift;
  size_t count;
};

}  // namespace vkr

#endif
