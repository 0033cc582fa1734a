// RangeIterator: an iterator over the closed range of element ids first..last,
// the form in which a VKRB file stores subgraph membership and readers add
// runs of member ids.
#ifndef VEKRA_RANGEITERATOR_H
#define VEKRA_RANGEITERATOR_H

#include <climits>

#include "vekra/Iterator.h"

namespace vkr {

// Yields every id of first..last once, ascending, and ends after last, also
// when last is 0xFFFFFFFF; first > last is an empty range. It also offers its
// remaining ids as one run (ConsecutiveIdRun), so a host can add a range at a
// cost bounded by the elements that exist rather than by the range's width.
// Owns nothing; T is node or edge.
template <typename T>
class RangeIterator : public Iterator<T>, public ConsecutiveIdRun {
 public:
  RangeIterator(T first, T last) : first(first), last(last), current(first) {}

  bool hasNext() override { return current.id <= last.id; }

  T next() override {
    T result = current;
    // current cannot step past 0xFFFFFFFF: the end of a range reaching it is
    // marked by pulling last below current instead.
    if (current.id == UINT_MAX)
      last.id = UINT_MAX - 1;
    else
      ++current.id;
    return result;
  }

  bool remainingRun(unsigned int& runFirst, unsigned int& runLast) const override {
    if (current.id > last.id) return false;
    runFirst = current.id;
    runLast = last.id;
    return true;
  }

  void skipRun() override {
    if (current.id > last.id) return;
    if (last.id == UINT_MAX) {
      current.id = UINT_MAX;
      last.id = UINT_MAX - 1;
    } else {
      current.id = last.id + 1;
    }
  }

 private:
  T first;
  T last;
  T current;
};

}  // namespace vkr

#endif
