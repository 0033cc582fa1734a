// Global operator new/delete of test_robustness, counting live heap bytes.
#include "MemoryProbe.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes(0);
std::atomic<std::size_t> peakBytes(0);
// The most live bytes a HeapLimit admits; no limit by default.
std::atomic<std::size_t> limitBytes(SIZE_MAX);

void* allocate(std::size_t size) {
  const std::size_t limit = limitBytes.load(std::memory_order_relaxed);
  if (size > limit || liveBytes.load(std::memory_order_relaxed) > limit - size) throw std::bad_alloc();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t live = liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = peakBytes.load(std::memory_order_relaxed);
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

void release(void* p) {
  if (p == nullptr) return;
  liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
// The nothrow forms too, so that every block of the plain forms is counted
// and freed the same way (a sanitizer's own nothrow new would not pair with
// the delete above).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

MemoryProbe::MemoryProbe() : base(liveBytes.load()) { peakBytes.store(base); }

std::size_t MemoryProbe::peak() const {
  const std::size_t p = peakBytes.load();
  return p > base ? p - base : 0;
}

HeapLimit::HeapLimit(std::size_t bytes) {
  const std::size_t live = liveBytes.load();
  limitBytes.store(bytes > SIZE_MAX - live ? SIZE_MAX : live + bytes);
}

HeapLimit::~HeapLimit() { limitBytes.store(SIZE_MAX); }
