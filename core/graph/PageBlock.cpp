// PageBlock: mapping, huge-page advice and growth by remapping.
#include "PageBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vkr {
namespace core {
namespace {

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// size bytes (a multiple of HUGE_PAGE) of fresh anonymous memory starting at
// a HUGE_PAGE boundary, huge pages requested; null when none can be mapped.
void* mapAligned(std::size_t size) {
  const std::size_t slack = PageBlock::HUGE_PAGE;
  void* raw = mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = roundUp(start, slack);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = start + size + slack;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, size, MADV_HUGEPAGE);  // advice only: refused where huge pages are off
  return block;
}

}  // namespace

PageBlock::~PageBlock() {
  if (mapped)
    munmap(bytes, size);
  else
    std::free(bytes);
}

void PageBlock::reserve(std::size_t wanted) {
  if (wanted <= size) return;
  if (wanted < HUGE_PAGE) {
    void* p = std::realloc(bytes, wanted);
    if (p == nullptr) throw std::bad_alloc();
    bytes = p;
    size = wanted;
    return;
  }
  if (wanted > SIZE_MAX - 2 * HUGE_PAGE) throw std::bad_alloc();
  const std::size_t next = roundUp(wanted, HUGE_PAGE);
  if (!mapped) {
    void* block = mapAligned(next);
    if (block == nullptr) throw std::bad_alloc();
    if (size != 0) std::memcpy(block, bytes, size);
    std::free(bytes);
    bytes = block;
    size = next;
    mapped = true;
    return;
  }
  // In place when the address space after the block is free, else moved to
  // a fresh aligned range (its page tables move; no byte is copied).
  void* grown = mremap(bytes, size, next, 0);
  if (grown == MAP_FAILED) {
    void* target = mapAligned(next);
    if (target == nullptr) throw std::bad_alloc();
    grown = mremap(bytes, size, next, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (grown == MAP_FAILED) {
      munmap(target, next);
      throw std::bad_alloc();
    }
  }
  madvise(grown, next, MADV_HUGEPAGE);
  bytes = grown;
  size = next;
}

}  // namespace core
}  // namespace vkr
