// Out-of-line bodies of Vector.
namespace vkr {

template <typename Obj, unsigned int SIZE>
Vector<Obj, SIZE>::Vector(Obj x, Obj y, Obj z, Obj w) {
  // Arguments beyond SIZE are dropped and components past the fourth become Obj(): SIZE 2 uses x
  // and y, SIZE 6 ends in two default values.
  const Obj init[4] = {x, y, z, w};
  for (unsigned int i = 0; i < SIZE; ++i) this->array[i] = i < 4 ? init[i] : Obj();
}

template <typename Obj, unsigned int SIZE>
Vector<Obj, SIZE>& Vector<Obj, SIZE>::operator+=(const Vector& v) {
  // Each component depends only on its own index, so adding a vector to itself doubles it
  // correctly.
  for (unsigned int i = 0; i < SIZE; ++i) this->array[i] += v.array[i];
  return *this;
}

template <typename Obj, unsigned int SIZE>
Vector<Obj, SIZE>& Vector<Obj, SIZE>::operator-=(const Vector& v) {
  for (unsigned int i = 0; i < SIZE; ++i) this->array[i] -= v.array[i];
  return *this;
}

// scale is a copy, so passing a component of this same vector is fine.
template <typename Obj, unsigned int SIZE>
Vector<Obj, SIZE>& Vector<Obj, SIZE>::operator*=(Obj scale) {
  for (unsigned int i = 0; i < SIZE; ++i) this->array[i] *= scale;
  return *this;
}

template <typename Obj, unsigned int SIZE>
bool Vector<Obj, SIZE>::operator==(const Vector& v) const {
  for (unsigned int i = 0; i < SIZE; ++i)
    if (!(this->array[i] == v.array[i])) return false;
  return true;
}

// Lexicographic order: the first differing component decides, and equal vectors give false.
template <typename Obj, unsigned int SIZE>
bool Vector<Obj, SIZE>::operator<(const Vector& v) const {
  for (unsigned int i = 0; i < SIZE; ++i) {
    if (this->array[i] < v.array[i]) return true;
    // Without this exit (2, 0) < (1, 5) would go on to compare 0 with 5 and return true.
    if (v.array[i] < this->array[i]) return false;
  }
  return false;
}

}  // namespace vkr
