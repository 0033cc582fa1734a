// Iterator: the forward iterator interface of the whole framework.
// next() may only be called while hasNext() is true. Who owns an iterator is
// stated by the operation that returns it.
#ifndef VEKRA_ITERATOR_H
#define VEKRA_ITERATOR_H

#include "vekra/Export.h"

namespace vkr {

template <class itType>
struct VEKRA_API Iterator {
  virtual ~Iterator() {}
  virtual itType next() = 0;
  virtual bool hasNext() = 0;
};

// Optional second interface of an iterator whose remaining elements are one run
// of consecutive ids. A consumer that finds it with dynamic_cast may take the
// whole run in one step (cost independent of the run's width) instead of
// calling next() for every id; skipRun() then leaves the iterator at its end.
class VEKRA_API ConsecutiveIdRun {
 public:
  virtual ~ConsecutiveIdRun() {}
  // The ids still to come are first..last (both included). False when none remain.
  virtual bool remainingRun(unsigned int& first, unsigned int& last) const = 0;
  // Consumes every remaining id: hasNext() is false afterwards.
  virtual void skipRun() = 0;
};

}  // namespace vkr

#endif
