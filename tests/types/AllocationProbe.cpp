// Global operator new/delete of the test program, reporting to AllocationProbe.
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Non-zero while a probe lives; only then does operator new record sizes, into one maximum shared
// by all threads and probes.
std::atomic<int> probes(0);
std::atomic<std::size_t> largestRequest(0);
}  // namespace

void* operator new(std::size_t size) {
  if (probes.load(std::memory_order_relaxed) > 0) {
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this or a larger size is stored.
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
  }
  // malloc(0) may return null, which would look like failure.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

AllocationProbe::AllocationProbe() {
  largestRequest = 0;
  ++probes;
}

AllocationProbe::~AllocationProbe() { --probes; }

std::size_t AllocationProbe::largest() const { return largestRequest.load(); }
