// Array: a fixed-size array of SIZE values, the storage of Vector. Trivially
// copyable when Obj is, so its binary image is SIZE packed values.
#ifndef VEKRA_ARRAY_H
#define VEKRA_ARRAY_H

#include <cassert>
#include <iostream>

namespace vkr {

template <typename Obj, unsigned int SIZE>
struct Array {
  Obj array[SIZE];

  Obj& operator[](unsigned int i) {
    assert(i < SIZE);
    return array[i];
  }
  const Obj& operator[](unsigned int i) const {
    assert(i < SIZE);
    return array[i];
  }
};

// Text form "(a,b,c)", components written with the stream's settings.
template <typename Obj, unsigned int SIZE>
std::ostream& operator<<(std::ostream& os, const Array<Obj, SIZE>& a);

}  // namespace vkr

#include "vekra/cxx/Array-inl.h"

#endif
