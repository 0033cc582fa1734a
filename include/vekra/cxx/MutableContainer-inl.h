// Out-of-line bodies of MutableContainer.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <utility>

#include "vekra/Messages.h"

namespace vkr {

template <typename TYPE>
MutableContainer<TYPE>::MutableContainer()
    : vData(new VectData()),
      hData(nullptr),
      minIndex(NO_INDEX),
      maxIndex(NO_INDEX),
      defaultValue(),
      state(VECT),
      elementInserted(0),
      ratio(StoredType<TYPE>::ratio),
      compressing(false) {
  // The pool is the last member: the default is made once it exists.
  try {
    defaultValue = makeStored(TYPE());
  } catch (...) {
    delete vData;
    throw;
  }
}

template <typename TYPE>
template <typename V>
inline typename MutableContainer<TYPE>::Value MutableContainer<TYPE>::makeStored(V&& value) {
  if constexpr (StoredType<TYPE>::isPointer)
    return pool.make(std::forward<V>(value));
  else
    return StoredType<TYPE>::clone(value);
}

template <typename TYPE>
inline void MutableContainer<TYPE>::releaseStored(Value v) {
  if constexpr (StoredType<TYPE>::isPointer) pool.release(v);
}

template <typename TYPE>
MutableContainer<TYPE>::~MutableContainer() {
  switch (state) {
    case VECT:
      releaseDense();
      delete vData;
      break;
    case HASH:
      releaseSparse();
      delete hData;
      break;
    default:
      reportBadState(__PRETTY_FUNCTION__);
      // Release whatever storage exists, so that even a corrupted state leaks
      // nothing.
      if (vData) releaseDense();
      if (hData) releaseSparse();
      delete vData;
      delete hData;
      break;
  }
  releaseStored(defaultValue);
}

template <typename TYPE>
bool MutableContainer<TYPE>::isDefaultSlot(const Value& v) const {
  if constexpr (StoredType<TYPE>::isPointer)
    return v == defaultValue;
  else
    return StoredType<TYPE>::equal(v, defaultValue);
}

template <typename TYPE>
void MutableContainer<TYPE>::releaseDense() {
  if constexpr (StoredType<TYPE>::isPointer) {
    for (typename VectData::iterator it = vData->begin(); it != vData->end(); ++it)
      if (*it != defaultValue) releaseStored(*it);
  }
}

template <typename TYPE>
void MutableContainer<TYPE>::releaseSparse() {
  if constexpr (StoredType<TYPE>::isPointer) {
    for (typename HashData::const_iterator it = hData->begin(); it != hData->end(); ++it)
      releaseStored(it->second);
  }
}

template <typename TYPE>
__attribute__((noinline, cold)) void MutableContainer<TYPE>::reportBadState(
    const char* function) const {
  error() << function << "unexpected state value (serious bug)" << std::endl;
}

template <typename TYPE>
void MutableContainer<TYPE>::setAll(const TYPE& value) {
  // The new default first, in a pool of its own: value may live in this
  // container, and the old pool goes away with every value it held.
  ObjectPool<TYPE> fresh;
  Value newDefault;
  if constexpr (StoredType<TYPE>::isPointer)
    newDefault = fresh.make(value);
  else
    newDefault = StoredType<TYPE>::clone(value);
  try {
    resetStorage(__PRETTY_FUNCTION__);
  } catch (...) {
    if constexpr (StoredType<TYPE>::isPointer) fresh.release(newDefault);
    throw;
  }
  releaseStored(defaultValue);
  pool.swap(fresh);  // fresh now holds the old, emptied chunks
  defaultValue = newDefault;
  state = VECT;
  maxIndex = NO_INDEX;
  minIndex = NO_INDEX;
  elementInserted = 0;
}

template <typename TYPE>
void MutableContainer<TYPE>::resetStorage(const char* function) {
  switch (state) {
    case VECT:
      releaseDense();
      vData->clear();
      break;
    case HASH: {
      VectData* empty = new VectData();
      releaseSparse();
      delete hData;
      hData = nullptr;
      vData = empty;
      break;
    }
    default:
      reportBadState(function);
      if (!vData) vData = new VectData();
      releaseDense();
      vData->clear();
      if (hData) {
        releaseSparse();
        delete hData;
        hData = nullptr;
      }
      break;
  }
}

template <typename TYPE>
inline void MutableContainer<TYPE>::set(unsigned int i, const TYPE& value) {
  store(i, value, __PRETTY_FUNCTION__);
}

template <typename TYPE>
inline void MutableContainer<TYPE>::setMoved(unsigned int i, TYPE&& value) {
  store(i, std::move(value), __PRETTY_FUNCTION__);
}

template <typename TYPE>
template <class Record>
void MutableContainer<TYPE>::setRecords(unsigned int n, Record record) {
  unsigned int k = 0;
  while (k < n) {
    if constexpr (!StoredType<TYPE>::isPointer) {
      if (state == VECT && minIndex != NO_INDEX) k = appendRun(k, n, record);
      if (k == n) return;
    }
    unsigned int id = NO_INDEX;
    TYPE value = TYPE();
    record(k, id, value);
    store(id, value, __PRETTY_FUNCTION__);
    ++k;
  }
}

template <typename TYPE>
template <class Record>
unsigned int MutableContainer<TYPE>::appendRun(unsigned int k, unsigned int n, Record& source) {
  // The tests are store()'s fast path, record by record, on locals (the
  // record reader and the ratio copied too: a slot store may alias any
  // field, a bool's or a colour's bytes anything); the fields are written
  // back before each growth (which may throw) and at the end. A default
  // value after the last slot is a reset of an id holding nothing: set()
  // does nothing with it either.
  //
  // Density: with K = floor(1 / ratio), count * K > span implies
  // count >= ratio * span with a margin far beyond any rounding of the
  // product, so only runs near the threshold pay for the exact rule.
  constexpr uint64_t K = uint64_t(1.0 / StoredType<TYPE>::ratio);
  static_assert(K >= 2, "the integer screen needs a ratio of at most 1/2");
  // Gaps up to this many slots are filled by a fixed number of stores.
  constexpr std::size_t SHORT_GAP = 4;
  Record record = source;
  VectData* const dense = vData;
  const unsigned int low = minIndex;
  const double limitRatio = ratio;
  const Value def = defaultValue;
  unsigned int last = maxIndex;
  unsigned int count = elementInserted;
  Value* at = dense->end();
  std::size_t room = dense->spareAtBack();
  std::size_t used = 0;
  for (; k < n; ++k) {
    unsigned int id;
    TYPE value;
    record(k, id, value);
    if (id <= last || id == NO_INDEX) break;
    if (StoredType<TYPE>::equal(def, value)) continue;
    const uint64_t span = uint64_t(id) - low + 1;
    if (!(uint64_t(count) * K > span || id - low < 10 ||
          !(count < limitRatio * (double(id) - double(low) + 1.0))))
      break;
    const std::size_t need = std::size_t(id) - last;
    if (need > room) {
      dense->extendBack(used);
      maxIndex = last;
      elementInserted = count;
      used = 0;
      at = dense->spareBack(need + (n - k - 1));
      room = dense->spareAtBack();
    }
    if (need <= SHORT_GAP && room >= SHORT_GAP) {
      // Spare slots past the new one are not in use: writing them is free.
      for (std::size_t g = 0; g < SHORT_GAP; ++g) at[g] = def;
    } else {
      for (std::size_t g = 0; g + 1 < need; ++g) at[g] = def;
    }
    at[need - 1] = makeStored(value);
    at += need;
    room -= need;
    used += need;
    last = id;
    ++count;
  }
  dense->extendBack(used);
  maxIndex = last;
  elementInserted = count;
  return k;
}

template <typename TYPE>
void MutableContainer<TYPE>::reserveAfterLast(unsigned int n) {
  if (state != VECT || n == 0) return;
  // Only a hint that cannot cost more than the span already does.
  if (minIndex != NO_INDEX && n > maxIndex - minIndex + 1) return;
  if (minIndex == NO_INDEX && n > (1u << 20)) return;
  vData->reserveBack(n);
}

template <typename TYPE>
template <typename V>
inline void MutableContainer<TYPE>::store(unsigned int i, V&& value, const char* function) {
  // Fast path of dense stores, the import's common case: an append after the
  // last slot of a dense container where the density rule cannot switch.
  // Right after the last slot, a container holding at least half of its span
  // cannot (every ratio is at most 1/2); past a gap (ascending values with
  // defaults in between, such as a bool that is true on some ids), the rule
  // itself is evaluated, exactly as compress() would with the span up to i.
  // Members are read once into locals: the slot store may alias them (a
  // colour is bytes), and rereading them would cost more than the test.
  const unsigned int count = elementInserted;
  if (state == VECT && maxIndex < NO_INDEX - 1 && i > maxIndex && i != NO_INDEX &&
      !StoredType<TYPE>::equal(defaultValue, value)) {
    const unsigned int low = minIndex;
    if ((i == maxIndex + 1 && uint64_t(count) * 2 >= uint64_t(i) - low + 1) ||
        i - low < 10 || !(count < ratio * (double(i) - double(low) + 1.0))) {
      VectData* const dense = vData;
      const Value newVal = makeStored(std::forward<V>(value));
      try {
        if (i == maxIndex + 1)
          dense->push_back(newVal);
        else  // the gap and the new slot in one growth: all or nothing
          dense->append(size_t(i - maxIndex), defaultValue);
      } catch (...) {
        releaseStored(newVal);
        throw;
      }
      dense->back() = newVal;
      maxIndex = i;
      elementInserted = count + 1;
      return;
    }
  }
  if (state == HASH && storeSparse(i, std::forward<V>(value))) return;
  setAny(i, std::forward<V>(value), function);
}

// Fast path of sparse stores: a table holding at most a ninth of the span
// cannot turn dense (every ratio is at least 1/13, and 1.5 / 13 > 1 / 9).
template <typename TYPE>
template <typename V>
bool MutableContainer<TYPE>::storeSparse(unsigned int i, V&& value) {
  const unsigned int count = elementInserted;
  const unsigned int lo = std::min(minIndex, i);
  const unsigned int hi = std::max(maxIndex, i);
  if (i == NO_INDEX || uint64_t(count) * 9 > uint64_t(hi) - lo + 1 ||
      StoredType<TYPE>::equal(defaultValue, value))
    return false;
  HashData* const table = hData;
  const Value newVal = makeStored(std::forward<V>(value));
  bool inserted;
  typename HashData::Entry* e;
  try {
    e = &table->findOrInsert(i, inserted);
  } catch (...) {
    releaseStored(newVal);
    throw;
  }
  if (inserted)
    elementInserted = count + 1;
  else
    releaseStored(e->second);
  e->second = newVal;
  minIndex = lo;
  maxIndex = hi;
  return true;
}

template <typename TYPE>
template <typename V>
void MutableContainer<TYPE>::setAny(unsigned int i, V&& value, const char* function) {
  if (i == NO_INDEX) return;  // the no-index marker is never a key

  if (StoredType<TYPE>::equal(defaultValue, value)) {
    // A reset: it never runs the density check and never switches.
    switch (state) {
      case VECT:
        if (minIndex <= i && i <= maxIndex) {
          Value& slot = (*vData)[i - minIndex];
          if (!isDefaultSlot(slot)) {
            const Value old = slot;
            slot = defaultValue;
            releaseStored(old);
            --elementInserted;
          }
        }
        break;
      case HASH: {
        typename HashData::Entry* e = hData->find(i);
        if (e) {
          const Value old = e->second;
          hData->erase(i);
          releaseStored(old);
          --elementInserted;
        }
        break;
      }
      default:
        reportBadState(function);
        break;
    }
    return;
  }

  if (!compressing) {
    const unsigned int lo = std::min(minIndex, i);
    const unsigned int hi = std::max(maxIndex, i);
    // Cheap integer bounds first: with every ratio in [1/13, 1/2], a dense
    // container holding at least half of its span cannot be below the limit,
    // and a sparse one holding at most a ninth cannot be above 1.5 times it.
    // Only the remaining cases pay for the exact rule in compress().
    bool check = hi != NO_INDEX && hi - lo >= 10;
    if (check) {
      const uint64_t span = uint64_t(hi) - lo + 1;
      if (state == VECT)
        check = uint64_t(elementInserted) * 2 < span;
      else if (state == HASH)
        check = uint64_t(elementInserted) * 9 > span;
    }
    if (check) {
      compressing = true;
      try {
        compress(lo, hi, elementInserted);
      } catch (...) {
        compressing = false;
        throw;
      }
      compressing = false;
    }
  }

  const Value newVal = makeStored(std::forward<V>(value));
  switch (state) {
    case VECT:
      try {
        vectset(i, newVal);
      } catch (...) {
        releaseStored(newVal);
        throw;
      }
      break;
    case HASH: {
      bool inserted;
      typename HashData::Entry* e;
      try {
        e = &hData->findOrInsert(i, inserted);
      } catch (...) {
        releaseStored(newVal);
        throw;
      }
      if (inserted)
        ++elementInserted;
      else
        releaseStored(e->second);
      e->second = newVal;
      maxIndex = std::max(maxIndex, i);
      minIndex = std::min(minIndex, i);
      break;
    }
    default:
      reportBadState(function);
      releaseStored(newVal);
      break;
  }
}

template <typename TYPE>
void MutableContainer<TYPE>::vectset(unsigned int i, Value value) {
  if (minIndex == NO_INDEX) {
    vData->push_back(value);
    minIndex = i;
    maxIndex = i;
    ++elementInserted;
    return;
  }
  // Growth happens before anything is replaced, so an allocation failure
  // leaves the container as it was.
  if (i > maxIndex) {
    if (i - maxIndex == 1) {  // ascending fills append in one step
      vData->push_back(value);
      maxIndex = i;
      ++elementInserted;
      return;
    }
    vData->append(i - maxIndex, defaultValue);
    maxIndex = i;
  } else if (i < minIndex) {
    vData->prepend(minIndex - i, defaultValue);
    minIndex = i;
  }
  Value& slot = (*vData)[i - minIndex];
  const Value old = slot;
  slot = value;
  if (isDefaultSlot(old))
    ++elementInserted;
  else
    releaseStored(old);
}

template <typename TYPE>
void MutableContainer<TYPE>::compress(unsigned int min, unsigned int max,
                                      unsigned int nbElements) {
  // Spans of fewer than 11 ids never switch: too small for the switch to pay.
  if (max == NO_INDEX || (max - min) < 10) return;
  const double limitValue = ratio * (double(max) - double(min) + 1.0);
  switch (state) {
    case VECT:
      if (nbElements < limitValue) vecttohash();
      break;
    case HASH:
      // Hysteresis: back to dense only above 1.5 times the limit, so a
      // workload near one density cannot switch back and forth.
      if (nbElements > limitValue * 1.5) hashtovect();
      break;
    default:
      reportBadState(__PRETTY_FUNCTION__);
      break;
  }
}

template <typename TYPE>
void MutableContainer<TYPE>::vecttohash() {
  // Sized for the current count; the reserve means no insert below rehashes,
  // so nothing can throw once pointers start to move.
  HashData* table = new HashData(elementInserted);
  unsigned int newMinIndex = NO_INDEX;
  unsigned int newMaxIndex = 0;
  unsigned int count = 0;
  unsigned int id = minIndex;
  for (typename VectData::const_iterator it = vData->begin(); it != vData->end(); ++it, ++id) {
    if (isDefaultSlot(*it)) continue;
    bool inserted;
    table->findOrInsert(id, inserted).second = *it;
    newMinIndex = std::min(newMinIndex, id);
    newMaxIndex = std::max(newMaxIndex, id);
    ++count;
  }
  minIndex = newMinIndex;
  maxIndex = newMaxIndex;
  elementInserted = count;
  delete vData;  // its default slots only referenced the shared default
  vData = nullptr;
  hData = table;
  state = HASH;
}

template <typename TYPE>
void MutableContainer<TYPE>::hashtovect() {
  // One pass for the bounds, then the deque is built at its final size and the
  // values are moved in: the result is the one of vectset() per entry.
  unsigned int lo = NO_INDEX;
  unsigned int hi = 0;
  for (typename HashData::const_iterator it = hData->begin(); it != hData->end(); ++it) {
    // Copies: the fields of packed entries must not be bound to references.
    const Value v = it->second;
    const unsigned int id = it->first;
    if (isDefaultSlot(v)) continue;
    lo = std::min(lo, id);
    hi = std::max(hi, id);
  }
  VectData* dense =
      lo == NO_INDEX ? new VectData() : new VectData(size_t(hi - lo) + 1, defaultValue);
  unsigned int count = 0;
  for (typename HashData::const_iterator it = hData->begin(); it != hData->end(); ++it) {
    const Value v = it->second;
    if (isDefaultSlot(v)) continue;
    (*dense)[it->first - lo] = v;
    ++count;
  }
  delete hData;  // entries only: their values now belong to the deque
  hData = nullptr;
  vData = dense;
  minIndex = lo;
  maxIndex = lo == NO_INDEX ? NO_INDEX : hi;
  elementInserted = count;
  state = VECT;
}

// An empty container answers the default before its state is looked at: in
// state VECT it has minIndex = maxIndex = NO_INDEX, so the one unsigned range
// test below fails for every id but NO_INDEX, which is tested apart.
template <typename TYPE>
inline typename MutableContainer<TYPE>::ReturnedConstValue MutableContainer<TYPE>::get(
    unsigned int i) const {
  if (state == VECT) {
    const unsigned int k = i - minIndex;
    if (k <= maxIndex - minIndex && i != NO_INDEX) return StoredType<TYPE>::get((*vData)[k]);
    return StoredType<TYPE>::get(defaultValue);
  }
  if (state == HASH) {
    const typename HashData::Entry* e = hData->find(i);
    if (!e) return StoredType<TYPE>::get(defaultValue);
    const Value v = e->second;
    return StoredType<TYPE>::get(v);
  }
  if (maxIndex != NO_INDEX) reportBadState(__PRETTY_FUNCTION__);
  return StoredType<TYPE>::get(defaultValue);
}

template <typename TYPE>
inline typename MutableContainer<TYPE>::ReturnedValue MutableContainer<TYPE>::get(
    unsigned int i, bool& notDefault) const {
  if (state == VECT) {
    const unsigned int k = i - minIndex;
    if (k <= maxIndex - minIndex && i != NO_INDEX) {
      const Value v = (*vData)[k];
      notDefault = !isDefaultSlot(v);
      return StoredType<TYPE>::get(v);
    }
    notDefault = false;
    return StoredType<TYPE>::get(defaultValue);
  }
  if (state == HASH) {
    const typename HashData::Entry* e = hData->find(i);
    notDefault = e != nullptr;
    if (!e) return StoredType<TYPE>::get(defaultValue);
    const Value v = e->second;
    return StoredType<TYPE>::get(v);
  }
  if (maxIndex != NO_INDEX) reportBadState(__PRETTY_FUNCTION__);
  notDefault = false;
  return StoredType<TYPE>::get(defaultValue);
}

template <typename TYPE>
typename MutableContainer<TYPE>::ReturnedConstValue MutableContainer<TYPE>::getDefault() const {
  return StoredType<TYPE>::get(defaultValue);
}

template <typename TYPE>
bool MutableContainer<TYPE>::hasNonDefaultValue(unsigned int i) const {
  bool notDefault;
  get(i, notDefault);
  return notDefault;
}

template <typename TYPE>
Iterator<unsigned int>* MutableContainer<TYPE>::findAll(const TYPE& value, bool equal) const {
  return findAllValues(value, equal);
}

template <typename TYPE>
IteratorValue* MutableContainer<TYPE>::findAllValues(const TYPE& value, bool equal) const {
  switch (state) {
    case VECT:
      return new IteratorVect<TYPE>(value, equal, vData, minIndex);
    case HASH:
      return new IteratorHash<TYPE>(value, equal, hData);
    default:
      reportBadState(__PRETTY_FUNCTION__);
      return nullptr;
  }
}

}  // namespace vkr
