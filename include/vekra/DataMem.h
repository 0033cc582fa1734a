// DataMem: a type-erased value holder, deleted through a DataMem pointer by
// whoever received it. TypedValueContainer<TYPE> is its typed form; code that
// knows the type reads or writes `value` directly.
#ifndef VEKRA_DATAMEM_H
#define VEKRA_DATAMEM_H

#include "vekra/Export.h"

namespace vkr {

struct VEKRA_API DataMem {
  virtual ~DataMem() {}
};

// Holds its own copy of a value; the public field is the value itself.
template <typename TYPE>
struct VEKRA_API TypedValueContainer : public DataMem {
  TYPE value;

  TypedValueContainer() : value() {}
  TypedValueContainer(const TYPE& val) : value(val) {}
  ~TypedValueContainer() override {}
};

}  // namespace vkr

#endif
