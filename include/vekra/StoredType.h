// StoredType<TYPE>: how a MutableContainer holds values of TYPE. Small values
// are held inline and returned by copy; strings, vectors and any other class
// type are held through a heap object that the container owns and returned by
// reference to that object.
//
// Members: Value (what a slot holds), ReturnedConstValue / ReturnedValue (the
// results of the container's plain and flagged get), get(Value), equal (both
// argument orders for pointer-stored types; objects are compared, never
// pointers), clone (a new stored form of a value; a heap copy for
// pointer-stored types), destroy (releases a stored form), defaultValue() (the
// stored form of a default-constructed TYPE), isPointer (whether slots hold
// owned heap objects) and ratio, the density threshold of the container's
// dense/sparse switch: s / (12 + s) for a Value of s bytes in a 32-bit layout
// (a pointer counting 4 bytes there).
#ifndef VEKRA_STOREDTYPE_H
#define VEKRA_STOREDTYPE_H

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Vector.h"

namespace vkr {

// Inline storage: the slot is the value.
template <typename TYPE>
struct StoredInline {
  typedef TYPE Value;
  typedef TYPE ReturnedConstValue;
  typedef TYPE ReturnedValue;
  static constexpr bool isPointer = false;

  static ReturnedValue get(Value v) { return v; }
  static bool equal(const TYPE& a, const TYPE& b) { return a == b; }
  static Value clone(const TYPE& v) { return v; }
  static void destroy(Value) {}
  static Value defaultValue() { return TYPE(); }
};

// Pointer storage: the slot is a pointer to a heap object owned by the
// container (the container's default slots share its one default object).
template <typename TYPE>
struct StoredByPointer {
  typedef TYPE* Value;
  typedef const TYPE& ReturnedConstValue;
  typedef TYPE& ReturnedValue;
  static constexpr bool isPointer = true;
  static constexpr double ratio = 0.25;  // 4 / (12 + 4)

  static ReturnedValue get(Value v) { return *v; }
  static bool equal(Value a, const TYPE& b) { return *a == b; }
  static bool equal(const TYPE& a, Value b) { return a == *b; }
  // May throw std::bad_alloc; nothing is allocated then.
  static Value clone(const TYPE& v) { return new TYPE(v); }
  static void destroy(Value v) { delete v; }
  static Value defaultValue() { return new TYPE(); }
};

// Every class type not listed below (strings, vectors, sets) is held through a
// pointer.
template <typename TYPE>
struct StoredType : public StoredByPointer<TYPE> {};

// A pointer value (a graph handle, say) is held inline like any other word.
template <typename TYPE>
struct StoredType<TYPE*> : public StoredInline<TYPE*> {
  static constexpr double ratio = 0.25;  // 4 / (12 + 4)
};

template <>
struct StoredType<bool> : public StoredInline<bool> {
  static constexpr double ratio = 1.0 / 13.0;  // 1 / (12 + 1)
};

template <>
struct StoredType<Color> : public StoredInline<Color> {
  static constexpr double ratio = 0.25;  // 4 / (12 + 4)
  // All four components at once: one 32-bit comparison.
  static bool equal(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof(Color)) == 0;
  }
};

template <>
struct StoredType<int> : public StoredInline<int> {
  static constexpr double ratio = 0.25;  // 4 / (12 + 4)
};

// Doubles compare exactly, and a NaN equals a NaN: otherwise a NaN default
// would never match itself, and every default slot would count as a value.
template <>
struct StoredType<double> : public StoredInline<double> {
  static constexpr double ratio = 0.4;  // 8 / (12 + 8)
  static bool equal(double a, double b) { return a == b || (a != a && b != b); }
};

// Vectors of doubles: same length, elements equal as above (NaN equals NaN).
template <>
struct StoredType<std::vector<double> > : public StoredByPointer<std::vector<double> > {
  static bool equal(Value a, const std::vector<double>& b) { return sameVectors(*a, b); }
  static bool equal(const std::vector<double>& a, Value b) { return sameVectors(a, *b); }

 private:
  static bool sameVectors(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!StoredType<double>::equal(a[i], b[i])) return false;
    return true;
  }
};

// Points compare exactly, component by component, and a NaN component equals
// a NaN, for the reason given at double: a default with a NaN must match the
// slots that hold it.
template <>
struct StoredType<Coord> : public StoredInline<Coord> {
  static constexpr double ratio = 0.5;  // 12 / (12 + 12)
  static bool equal(const Coord& a, const Coord& b) {
    for (unsigned int i = 0; i < 3; ++i)
      if (!(a[i] == b[i] || (a[i] != a[i] && b[i] != b[i]))) return false;
    return true;
  }
};

// Vectors of points compare with a tolerance: two vectors are equal when they
// have the same length and every component difference, taken in double
// precision, lies within +-POINT_TOLERANCE (the square root of the
// single-precision epsilon), bounds included. A NaN component equals nothing.
template <>
struct StoredType<std::vector<Coord> > : public StoredByPointer<std::vector<Coord> > {
  static constexpr double POINT_TOLERANCE = 0.00034526698300124393;

  static bool equal(Value a, const std::vector<Coord>& b) { return sameVectors(*a, b); }
  static bool equal(const std::vector<Coord>& a, Value b) { return sameVectors(a, *b); }

 private:
  static bool sameVectors(const std::vector<Coord>& a, const std::vector<Coord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      for (unsigned int c = 0; c < 3; ++c)
        if (!(std::fabs(static_cast<double>(a[i][c]) - static_cast<double>(b[i][c])) <=
              POINT_TOLERANCE))
          return false;
    return true;
  }
};

}  // namespace vkr

#endif
