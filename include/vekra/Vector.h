// Vector: a fixed-size vector of SIZE numeric components with component-wise
// arithmetic. Equality is exact; tolerant comparisons are the business of the
// code that needs them. Coord (three floats, 12 bytes) is the framework's point.
#ifndef VEKRA_VECTOR_H
#define VEKRA_VECTOR_H

#include "vekra/Array.h"

namespace vkr {

template <typename Obj, unsigned int SIZE>
class Vector : public Array<Obj, SIZE> {
 public:
  Vector() {
    for (unsigned int i = 0; i < SIZE; ++i) this->array[i] = Obj();
  }
  explicit Vector(Obj x, Obj y = Obj(), Obj z = Obj(), Obj w = Obj());

  Obj x() const { return (*this)[0]; }
  Obj y() const { return (*this)[1]; }
  Obj z() const { return (*this)[2]; }
  void setX(Obj v) { (*this)[0] = v; }
  void setY(Obj v) { (*this)[1] = v; }
  void setZ(Obj v) { (*this)[2] = v; }

  Vector& operator+=(const Vector& v);
  Vector& operator-=(const Vector& v);
  Vector& operator*=(Obj scale);
  Vector operator+(const Vector& v) const { return Vector(*this) += v; }
  Vector operator-(const Vector& v) const { return Vector(*this) -= v; }
  Vector operator*(Obj scale) const { return Vector(*this) *= scale; }

  bool operator==(const Vector& v) const;
  bool operator!=(const Vector& v) const { return !(*this == v); }
  // Lexicographic order over the components.
  bool operator<(const Vector& v) const;
};

typedef Vector<float, 3> Coord;

static_assert(sizeof(Coord) == 12, "a Coord must be three packed floats");

}  // namespace vkr

#include "vekra/cxx/Vector-inl.h"

#endif
