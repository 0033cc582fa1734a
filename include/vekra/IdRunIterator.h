// IdRunIterator<ELT>: the ids first..last (both included) as handles ELT
// (node or edge), ascending; also offered as one run (ConsecutiveIdRun), so
// that addNodes/addEdges take the whole run in one step, at a cost bounded
// by the elements that exist rather than by the run's width. first > last is
// empty. Owns nothing, allocates nothing.
#ifndef VEKRA_IDRUNITERATOR_H
#define VEKRA_IDRUNITERATOR_H

#include <cstdint>

#include "vekra/Iterator.h"

namespace vkr {

template <class ELT>
class IdRunIterator : public Iterator<ELT>, public ConsecutiveIdRun {
 public:
  IdRunIterator(unsigned int first, unsigned int last) : cur(first), last(last) {}
  ELT next() override { return ELT(static_cast<unsigned int>(cur++)); }
  bool hasNext() override { return cur <= last; }
  bool remainingRun(unsigned int& first, unsigned int& end) const override {
    if (cur > last) return false;
    first = static_cast<unsigned int>(cur);
    end = last;
    return true;
  }
  void skipRun() override { cur = std::uint64_t(last) + 1; }

 private:
  std::uint64_t cur;  // 64 bits: a run may end at 0xFFFFFFFF
  unsigned int last;
};

}  // namespace vkr

#endif
