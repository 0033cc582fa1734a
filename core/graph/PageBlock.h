// PageBlock: the storage of one large, growable array of trivially copyable
// records. From 2 MiB on it is anonymous memory mapped at a 2 MiB boundary
// with transparent huge pages requested (where the system refuses them, it
// quietly gets ordinary pages), and it grows by moving its page tables
// (mremap), so growing copies nothing and never holds an old and a new block
// at once; a huge page fault fills 2 MiB where a small one fills 4 KiB.
// Smaller blocks live in the C library's heap. Internal to the core.
#ifndef VEKRA_CORE_PAGEBLOCK_H
#define VEKRA_CORE_PAGEBLOCK_H

#include <cstddef>

namespace vkr {
namespace core {

class PageBlock {
 public:
  PageBlock() = default;
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;
  ~PageBlock();

  // The bytes; null before the first reserve(). Invalidated by reserve().
  void* data() const { return bytes; }
  std::size_t capacity() const { return size; }

  // Room for at least wanted bytes, the first capacity() bytes kept (new
  // bytes are zero in mapped blocks, unspecified in heap ones). Throws
  // std::bad_alloc, changing nothing, when the memory cannot be had.
  void reserve(std::size_t wanted);

  // The size from which a block is mapped, and its alignment.
  static constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;

 private:
  void* bytes = nullptr;
  std::size_t size = 0;
  bool mapped = false;
};

}  // namespace core
}  // namespace vkr

#endif
