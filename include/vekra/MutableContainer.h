// MutableContainer<TYPE>: the store behind a typed property. It maps element
// ids (0 to 0xFFFFFFFE) to values of TYPE and answers its default value for
// every id holding none of its own. It switches by itself, on stores, between
// a dense array indexed by id (VECT: one contiguous slot per id of the span,
// growing at either end, O(1) access) and a sparse hash table holding only
// non-default values (HASH), following the density of non-default values
// (StoredType<TYPE>::ratio).
//
// Ownership: for pointer-stored types (StoredType<TYPE>::isPointer) the
// container owns one object per non-default value plus its default object,
// all built in the container's own object pool (no heap allocation per value
// beyond what the value itself holds); every default dense slot shares that
// default object. A reference returned by get() stays valid, across switches
// of representation and growth of the dense array (slots hold pointers; the
// objects never move), until its id is set again, setAll() runs or the
// container is destroyed.
// No locks: callers serialise all access. Not copyable.
#ifndef VEKRA_MUTABLECONTAINER_H
#define VEKRA_MUTABLECONTAINER_H

#include "vekra/detail/DenseSlots.h"
#include "vekra/detail/IdHashTable.h"
#include "vekra/Iterator.h"
#include "vekra/detail/IteratorValue.h"
#include "vekra/detail/ObjectPool.h"
#include "vekra/StoredType.h"

namespace vkr {

struct MutableContainerInspector;  // white-box access for the container's tests

template <typename TYPE>
class MutableContainer {
  friend struct MutableContainerInspector;
  // set() screens the density rule with integer bounds valid in this range.
  static_assert(StoredType<TYPE>::ratio >= 1.0 / 13.0 && StoredType<TYPE>::ratio <= 0.5,
                "density threshold outside the range the container supports");

 public:
  typedef typename StoredType<TYPE>::Value Value;
  typedef typename StoredType<TYPE>::ReturnedConstValue ReturnedConstValue;
  typedef typename StoredType<TYPE>::ReturnedValue ReturnedValue;

  // An empty dense container whose default is a default-constructed TYPE.
  MutableContainer();
  // Releases the storage, every owned value and the default.
  ~MutableContainer();

  // Forgets every stored value and makes value the default of all ids; value
  // may be an object of this container (a reference returned by get()).
  // Afterwards the container is dense and empty. Invalidates every reference
  // and iterator obtained from it.
  void setAll(const TYPE& value);

  // Gives id i the value; a value equal to the default resets the id (it then
  // holds nothing of its own). A non-default store may first switch the
  // representation (cost: one pass over the span or the table). Storing at the
  // no-index marker 0xFFFFFFFF does nothing. Invalidates iterators, and the
  // reference get() returned for id i.
  void set(unsigned int i, const TYPE& value);
  // The same, moving value into the container instead of copying it (a
  // decoded temporary, say); value is left valid but unspecified.
  void setMoved(unsigned int i, TYPE&& value);

  // Stores n records as n calls of set() in their order would, where
  // record(k, id, value) gives record k (0 to n - 1) as an unsigned int id
  // and a TYPE value, and may be asked for a record more than once. Runs of
  // ascending dense stores after the last slot that the density rule cannot
  // switch (defaults in the gaps, as set() leaves them) are stored by one
  // loop that keeps the container's fields in registers; every other record
  // goes through set(). Same guarantees as set(), record by record.
  template <class Record>
  void setRecords(unsigned int n, Record record);

  // A size hint: room for n more dense slots after the last one, so that n
  // ascending stores (the records of a list about to be read) grow the dense
  // array once. Does nothing in the sparse state or when n would more than
  // double the span; changes no value.
  void reserveAfterLast(unsigned int n);

  // The value of id i: a copy for inline types, else a reference to the stored
  // (or the default) object.
  ReturnedConstValue get(unsigned int i) const;
  // The same; notDefault tells whether id i holds a value of its own. When it
  // is false the result designates the default, which callers must not change.
  ReturnedValue get(unsigned int i, bool& notDefault) const;

  // The default value (a reference to the default object for pointer-stored
  // types).
  ReturnedConstValue getDefault() const;
  // Whether id i holds a value of its own.
  bool hasNonDefaultValue(unsigned int i) const;

  // Number of ids holding a value different from the default.
  unsigned int numberOfNonDefaultValues() const { return elementInserted; }

  // A new iterator, owned by the caller, over the ids whose value equals
  // (equal true) or differs from (equal false) value: ascending in the dense
  // state, in table order in the sparse one. Dense iteration only visits the
  // ids of the span. Null only on an internal error.
  Iterator<unsigned int>* findAll(const TYPE& value, bool equal) const;

 private:
  MutableContainer(const MutableContainer&);
  MutableContainer& operator=(const MutableContainer&);

  typedef DenseSlots<Value> VectData;
  typedef IdHashTable<Value> HashData;
  // Fixed underlying type: a corrupted state is still a value, which every
  // operation reports as an internal error.
  enum State : int { VECT = 0, HASH = 1 };
  static constexpr unsigned int NO_INDEX = 0xFFFFFFFFu;

  IteratorValue* findAllValues(const TYPE& value, bool equal) const;
  // set() and setMoved(): value is a const TYPE& or a TYPE&&; function is
  // the caller's signature text for the internal-error line.
  template <typename V>
  void store(unsigned int i, V&& value, const char* function);
  // setRecords()'s loop from record k on, for inline types in state VECT
  // with at least one slot: stores records while they append and the
  // density rule cannot switch; returns the first record it left for set().
  template <class Record>
  unsigned int appendRun(unsigned int k, unsigned int n, Record& record);
  // Everything store() does outside its inline append path.
  template <typename V>
  void setAny(unsigned int i, V&& value, const char* function);
  // The common sparse store, when it provably leaves the state as it is
  // (false, and nothing done, otherwise). State HASH only.
  template <typename V>
  bool storeSparse(unsigned int i, V&& value);
  // A new stored form of a value (for pointer-stored types an object of the
  // pool, copied or moved from value), and its release.
  template <typename V>
  Value makeStored(V&& value);
  void releaseStored(Value v);
  // Dense store of a stored form (never the default) at id i, growing the
  // deque at either end as needed.
  void vectset(unsigned int i, Value value);
  // The density rule: switches representation when nbElements values over the
  // span min..max are too few (VECT) or too many (HASH).
  void compress(unsigned int min, unsigned int max, unsigned int nbElements);
  void vecttohash();
  void hashtovect();

  // Whether a stored slot holds the default: the shared default pointer for
  // pointer-stored types, a value equal to the default for inline ones.
  bool isDefaultSlot(const Value& v) const;
  // Destroy the owned values of the dense slots / of the table entries.
  void releaseDense();
  void releaseSparse();
  // setAll()'s release of every value and of the storage, leaving an empty
  // dense array; the default stays. function is setAll()'s signature text.
  void resetStorage(const char* function);
  void reportBadState(const char* function) const;

  VectData* vData;
  HashData* hData;
  unsigned int minIndex;
  unsigned int maxIndex;
  Value defaultValue;
  State state;
  unsigned int elementInserted;
  double ratio;
  bool compressing;
  // The objects of pointer-stored types (unused for inline ones).
  ObjectPool<TYPE> pool;
};

}  // namespace vkr

#include "vekra/cxx/MutableContainer-inl.h"

#endif
