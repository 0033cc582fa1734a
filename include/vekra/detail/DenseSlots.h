// DenseSlots<T>: the dense storage of a MutableContainer. One contiguous
// block of slots of a trivially copyable T that grows at either end: appends
// go into spare room at the back, prepends into spare room kept at the front.
// Slot k is reached by one offset computation. Blocks below LARGE_BYTES come
// from operator new like every other object of the container; larger ones
// from malloc and grow by realloc, which the C library serves by remapping
// the pages of a large block instead of copying them (no second copy alive
// while it grows, no pages touched twice).
//
// Every operation that grows the block either succeeds or throws
// std::bad_alloc leaving the slots as they were. Growing may move the block,
// so pointers and iterators into it are invalidated by every growth; the
// container only keeps pointer values in slots (the objects they designate do
// not move). Not copyable.
#ifndef VEKRA_DENSESLOTS_H
#define VEKRA_DENSESLOTS_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace vkr {

template <typename T>
class DenseSlots {
  static_assert(std::is_trivially_copyable<T>::value, "slots are moved as bytes");

 public:
  typedef T* iterator;
  typedef const T* const_iterator;

  DenseSlots() : block(nullptr), front(0), count(0), capacity(0) {}
  // n slots holding value, in a block of exactly n slots.
  DenseSlots(std::size_t n, const T& value) : DenseSlots() { append(n, value); }
  ~DenseSlots() { release(block, capacity); }

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }

  T& operator[](std::size_t k) { return block[front + k]; }
  const T& operator[](std::size_t k) const { return block[front + k]; }
  T& back() { return block[front + count - 1]; }

  iterator begin() { return block + front; }
  iterator end() { return block + front + count; }
  const_iterator begin() const { return block + front; }
  const_iterator end() const { return block + front + count; }

  // One slot at the back; amortised constant time.
  void push_back(const T& value) {
    const T v = value;  // value may be a slot of this block
    if (front + count == capacity) growBack(1);
    block[front + count] = v;
    ++count;
  }

  // n slots holding value at the back / at the front.
  void append(std::size_t n, const T& value) {
    if (n == 0) return;
    const T v = value;
    if (capacity - front - count < n) growBack(n);
    T* at = block + front + count;
    for (std::size_t k = 0; k < n; ++k) at[k] = v;
    count += n;
  }
  void prepend(std::size_t n, const T& value) {
    if (n == 0) return;
    const T v = value;
    if (front < n) growFront(n);
    front -= n;
    for (std::size_t k = 0; k < n; ++k) block[front + k] = v;
    count += n;
  }

  // Room for n more slots at the back without a further growth: a size hint
  // (the number of records about to be stored, say). Never shrinks.
  void reserveBack(std::size_t n) {
    if (capacity - front - count >= n) return;
    if (n > std::size_t(-1) - front - count) throw std::bad_alloc();
    resizeBlock(front + count + n);
  }

  // Room for n more slots at the back, grown geometrically as push_back
  // grows it, and the first of those spare slots. A run of appends fills
  // slots there and then counts them with extendBack(); a later growth or
  // prepend invalidates the pointer.
  T* spareBack(std::size_t n) {
    if (capacity - front - count < n) growBack(n);
    return block + front + count;
  }
  // Counts n spare slots, filled by the caller, as slots in use; n must not
  // exceed the spare room.
  void extendBack(std::size_t n) { count += n; }
  // The number of spare slots at the back.
  std::size_t spareAtBack() const { return capacity - front - count; }

  // Releases every slot and the block.
  void clear() {
    release(block, capacity);
    block = nullptr;
    front = count = capacity = 0;
  }

 private:
  DenseSlots(const DenseSlots&);
  DenseSlots& operator=(const DenseSlots&);

  // Geometric growth (1.5x, at least 16 slots, at least the need).
  void growBack(std::size_t need) {
    std::size_t wanted = capacity + capacity / 2;
    if (wanted < 16) wanted = 16;
    if (wanted < front + count + need) wanted = front + count + need;
    resizeBlock(wanted);
  }

  static constexpr std::size_t LARGE_BYTES = std::size_t(1) << 20;
  static bool isLarge(std::size_t slots) { return slots * sizeof(T) >= LARGE_BYTES; }

  static T* allocate(std::size_t slots) {
    if (slots > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    if (!isLarge(slots)) return static_cast<T*>(::operator new(slots * sizeof(T)));
    void* p = std::malloc(slots * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  static void release(T* p, std::size_t slots) {
    if (p == nullptr) return;
    if (isLarge(slots))
      std::free(p);
    else
      ::operator delete(p);
  }

  // The block becomes one of slots slots (never fewer than front + count),
  // the slots in use staying at their offsets.
  void resizeBlock(std::size_t slots) {
    if (slots > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    if (block != nullptr && isLarge(capacity) && isLarge(slots)) {
      void* moved = std::realloc(block, slots * sizeof(T));
      if (moved == nullptr) throw std::bad_alloc();
      block = static_cast<T*>(moved);
    } else {
      T* fresh = allocate(slots);
      if (count != 0) std::memcpy(fresh + front, block + front, count * sizeof(T));
      release(block, capacity);
      block = fresh;
    }
    capacity = slots;
  }

  // A new block with room for need slots at the front, and as much again as
  // the slots held (so repeated prepends stay amortised constant), the back's
  // spare room kept.
  void growFront(std::size_t need) {
    const std::size_t room = need + count;
    const std::size_t back = capacity - front - count;
    const std::size_t slots = room + count + back;
    if (slots < room) throw std::bad_alloc();
    T* fresh = allocate(slots);
    if (count != 0) std::memcpy(fresh + room, block + front, count * sizeof(T));
    release(block, capacity);
    block = fresh;
    front = room;
    capacity = slots;
  }

  T* block;
  std::size_t front;     // slots of spare room before the first slot
  std::size_t count;     // slots in use
  std::size_t capacity;  // slots of the block
};

}  // namespace vkr

#endif
