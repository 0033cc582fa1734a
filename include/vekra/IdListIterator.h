// IdListIterator<ELT>: delivers the entries of a vector of ids (or of handles)
// as handles ELT (node or edge), in vector order; what addNodes/addEdges read
// from a list built in memory. It reads the vector in place: the vector must
// outlive the iterator and stay unchanged while it is walked. No allocation,
// one step per id.
#ifndef VEKRA_IDLISTITERATOR_H
#define VEKRA_IDLISTITERATOR_H

#include <cstddef>
#include <vector>

#include "vekra/Export.h"
#include "vekra/Iterator.h"

namespace vkr {

template <class ELT, class ID = unsigned int>
class VEKRA_API IdListIterator : public Iterator<ELT> {
 public:
  explicit IdListIterator(const std::vector<ID>& ids) : ids(ids) {}
  ELT next() override { return ELT(ids[pos++]); }
  bool hasNext() override { return pos < ids.size(); }

 private:
  const std::vector<ID>& ids;
  std::size_t pos = 0;
};

}  // namespace vkr

#endif
