// Iterators over the ids of one MutableContainer<TYPE> whose value equals (or
// differs from) a reference value, optionally copying each delivered id's value
// into a DataMem holder. They read the container's storage in place and do not
// own it: any set() or setAll() on the container, or its destruction,
// invalidates them. MutableContainer::findAll creates them; the caller deletes.
#ifndef VEKRA_ITERATORVALUE_H
#define VEKRA_ITERATORVALUE_H

#include "vekra/DataMem.h"
#include "vekra/detail/DenseSlots.h"
#include "vekra/Export.h"
#include "vekra/detail/IdHashTable.h"
#include "vekra/Iterator.h"
#include "vekra/StoredType.h"

namespace vkr {

// An iterator of ids that can also hand out the value of each id.
class VEKRA_API IteratorValue : public Iterator<unsigned int> {
 public:
  ~IteratorValue() override {}
  // Delivers the next id and copies its value into val, which must be a
  // TypedValueContainer of the container's own TYPE (not checked).
  virtual unsigned int nextValue(DataMem& val) = 0;
};

// Walks the dense slots of a container in ascending id order; default slots
// inside the bounds are visited (and skipped unless they match). Each step
// costs one comparison per visited slot and allocates nothing.
template <typename TYPE>
class VEKRA_API IteratorVect : public IteratorValue {
 public:
  typedef typename StoredType<TYPE>::Value Value;
  typedef DenseSlots<Value> VectData;

  // value is copied; vData's slot k holds id minIndex + k (minIndex 0xFFFFFFFF
  // for an empty container).
  IteratorVect(const TYPE& value, bool equal, const VectData* vData, unsigned int minIndex)
      : _value(value), _equal(equal), _pos(minIndex), vData(vData), it(vData->begin()) {
    skipUnmatched();
  }
  ~IteratorVect() override {}

  bool hasNext() override { return _pos != 0xFFFFFFFFu && it != vData->end(); }

  unsigned int next() override {
    const unsigned int tmp = _pos;
    ++it;
    ++_pos;
    skipUnmatched();
    return tmp;
  }

  unsigned int nextValue(DataMem& val) override {
    static_cast<TypedValueContainer<TYPE>&>(val).value = StoredType<TYPE>::get(*it);
    return next();
  }

 private:
  IteratorVect(const IteratorVect&);
  IteratorVect& operator=(const IteratorVect&);

  void skipUnmatched() {
    const typename VectData::const_iterator end = vData->end();
    while (it != end && StoredType<TYPE>::equal(*it, _value) != _equal) {
      ++it;
      ++_pos;
    }
  }

  const TYPE _value;
  bool _equal;
  unsigned int _pos;
  const VectData* vData;
  typename VectData::const_iterator it;
};

// Walks the entries of a container's hash table in the table's order, which is
// not the order of the ids. Each step allocates nothing.
template <typename TYPE>
class VEKRA_API IteratorHash : public IteratorValue {
 public:
  typedef typename StoredType<TYPE>::Value Value;
  typedef IdHashTable<Value> HashData;

  IteratorHash(const TYPE& value, bool equal, const HashData* hData)
      : _value(value), _equal(equal), hData(hData), it(hData->begin()) {
    skipUnmatched();
  }
  ~IteratorHash() override {}

  bool hasNext() override { return it != hData->end(); }

  unsigned int next() override {
    const unsigned int tmp = it->first;
    ++it;
    skipUnmatched();
    return tmp;
  }

  unsigned int nextValue(DataMem& val) override {
    const Value v = it->second;
    static_cast<TypedValueContainer<TYPE>&>(val).value = StoredType<TYPE>::get(v);
    return next();
  }

 private:
  IteratorHash(const IteratorHash&);
  IteratorHash& operator=(const IteratorHash&);

  void skipUnmatched() {
    const typename HashData::const_iterator end = hData->end();
    while (it != end) {
      const Value v = it->second;
      if (StoredType<TYPE>::equal(v, _value) == _equal) break;
      ++it;
    }
  }

  const TYPE _value;
  bool _equal;
  const HashData* hData;
  typename HashData::const_iterator it;
};

}  // namespace vkr

#endif
