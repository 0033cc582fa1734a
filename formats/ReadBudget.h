// ReadBudget: the memory a format reader may hold, taken from the process's
// memory budget (vekra/MemoryBudget.h) when the read starts. The reader, its
// input and the builder charge what they buffer and build; the first charge
// past the limit exceeds the budget for good, and the reader stops at its
// next check with reason() as its one line. A charge is an addition and a
// comparison: cheap enough for every element.
#ifndef VEKRA_FORMATS_READBUDGET_H
#define VEKRA_FORMATS_READBUDGET_H

#include <cstdint>
#include <string>

#include "vekra/MemoryBudget.h"

namespace vkfmt {

class ReadBudget {
 public:
  ReadBudget() : ReadBudget(vkr::memoryBudget()) {}
  explicit ReadBudget(const vkr::MemoryBudget& b) : limit_(b.limit), perNode_(b.perNode), perEdge_(b.perEdge) {}

  // Adds bytes to what is held; false once the total has passed the limit.
  bool charge(std::uint64_t bytes) {
    used_ = bytes > ~std::uint64_t(0) - used_ ? ~std::uint64_t(0) : used_ + bytes;
    if (used_ > limit_) exceeded_ = true;
    return !exceeded_;
  }
  // Gives back bytes charged before (a buffer freed); never below zero.
  void release(std::uint64_t bytes) { used_ = bytes > used_ ? 0 : used_ - bytes; }
  // What the process spends on each element after the read (the budget's
  // perNode and perEdge), for the builder to charge with the element.
  std::uint64_t perNode() const { return perNode_; }
  std::uint64_t perEdge() const { return perEdge_; }

  bool exceeded() const { return exceeded_; }
  std::uint64_t limit() const { return limit_; }
  std::uint64_t used() const { return used_; }
  // "path: reading the file needs more than the budget of 1.00 GiB of memory".
  std::string reason(const std::string& path) const {
    return path + ": reading the file needs more than the budget of " + vkr::byteText(limit_) + " of memory";
  }

 private:
  std::uint64_t limit_;
  std::uint64_t perNode_, perEdge_;
  std::uint64_t used_ = 0;
  bool exceeded_ = false;
};

}  // namespace vkfmt

#endif
