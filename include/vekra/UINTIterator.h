// UINTIterator<TYPE>: turns an iterator of element ids into an iterator of
// handles (node or edge) built from those ids. It owns the wrapped iterator and
// deletes it when it is deleted itself.
#ifndef VEKRA_UINTITERATOR_H
#define VEKRA_UINTITERATOR_H

#include "vekra/Export.h"
#include "vekra/Iterator.h"

namespace vkr {

template <typename TYPE>
class VEKRA_API UINTIterator : public Iterator<TYPE> {
 public:
  // Takes ownership of it (which may be null only if next() and hasNext() are
  // never called).
  explicit UINTIterator(Iterator<unsigned int>* it) : it(it) {}
  ~UINTIterator() override { delete it; }
  TYPE next() override { return TYPE(it->next()); }
  bool hasNext() override { return it->hasNext(); }

 private:
  UINTIterator(const UINTIterator&);
  UINTIterator& operator=(const UINTIterator&);

  Iterator<unsigned int>* it;
};

}  // namespace vkr

#endif
