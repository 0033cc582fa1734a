// StoredType<TYPE>: how a MutableContainer holds values of TYPE. Small values
// are held inline and returned by copy; strings, vectors and any other class
// type are held through an object that the container owns (built in the
// container's object pool, vekra/detail/ObjectPool.h) and returned by reference to
// that object. clone and destroy here make and release such an object on the
// heap, for holders without a pool.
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

#include "vekra/Bends.h"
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

// The one equality of numbers behind every "is this the default" decision of
// a container (set, count, enumeration, export): exact, except that a NaN
// equals a NaN. Otherwise a NaN default would never match itself, and every
// default slot would count, and be enumerated, as a value of its own.
template <typename NUMBER>
inline bool sameNumber(NUMBER a, NUMBER b) {
  return a == b || (a != a && b != b);
}

// Points: component by component with sameNumber.
inline bool samePoint(const Coord& a, const Coord& b) {
  for (unsigned int i = 0; i < 3; ++i)
    if (!sameNumber(a[i], b[i])) return false;
  return true;
}

// Lists of numbers or points: same length, elements equal by `same`.
template <typename ELEMENT, typename SAME>
inline bool sameElements(const std::vector<ELEMENT>& a, const std::vector<ELEMENT>& b,
                         SAME same) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

template <>
struct StoredType<double> : public StoredInline<double> {
  static constexpr double ratio = 0.4;  // 8 / (12 + 8)
  static bool equal(double a, double b) { return sameNumber(a, b); }
};

template <>
struct StoredType<Coord> : public StoredInline<Coord> {
  static constexpr double ratio = 0.5;  // 12 / (12 + 12)
  static bool equal(const Coord& a, const Coord& b) { return samePoint(a, b); }
};

// Pointer storage whose objects compare with SAME rather than operator==.
template <typename TYPE, bool (*SAME)(const TYPE&, const TYPE&)>
struct StoredBySameness : public StoredByPointer<TYPE> {
  typedef TYPE* Value;
  static bool equal(Value a, const TYPE& b) { return SAME(*a, b); }
  static bool equal(const TYPE& a, Value b) { return SAME(a, *b); }
};

// Vectors of doubles: same length, elements by sameNumber.
inline bool sameDoubles(const std::vector<double>& a, const std::vector<double>& b) {
  return sameElements(a, b, sameNumber<double>);
}
template <>
struct StoredType<std::vector<double> >
    : public StoredBySameness<std::vector<double>, sameDoubles> {};

// Bends: same length, points by samePoint.
inline bool sameBends(const Bends& a, const Bends& b) { return sameElements(a, b, samePoint); }
template <>
struct StoredType<Bends> : public StoredBySameness<Bends, sameBends> {};

// Vectors of points compare with a tolerance: two vectors are equal when they
// have the same length and every pair of components is within +-POINT_TOLERANCE
// (the square root of the single-precision epsilon) of each other, the
// difference taken in double precision and the bounds included, or both NaN.
constexpr double POINT_TOLERANCE = 0.00034526698300124393;
inline bool closePoints(const Coord& a, const Coord& b) {
  for (unsigned int c = 0; c < 3; ++c)
    if (!(std::fabs(static_cast<double>(a[c]) - static_cast<double>(b[c])) <= POINT_TOLERANCE) &&
        !sameNumber(a[c], b[c]))
      return false;
  return true;
}
inline bool closePointLists(const std::vector<Coord>& a, const std::vector<Coord>& b) {
  return sameElements(a, b, closePoints);
}
template <>
struct StoredType<std::vector<Coord> >
    : public StoredBySameness<std::vector<Coord>, closePointLists> {
  static constexpr double POINT_TOLERANCE = vkr::POINT_TOLERANCE;
};

}  // namespace vkr

#endif
