// NumPy arrays that take over a buffer filled in C++: the array owns the
// buffer (through a capsule) and frees it when NumPy drops the array, so a
// bulk copy out of the graph is made once, into memory the array then keeps.
// Callers hold the GIL.
#ifndef VEKRA_PYTHON_ARRAYS_H
#define VEKRA_PYTHON_ARRAYS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace vekra_py {

// An array of shape (rows,) when width is 0, else (rows, width), of dtype T,
// over the bytes of data, which it adopts: data holds rows (or rows * width)
// values of T, each Stored element being one or more of them.
template <typename T, typename Stored = T>
pybind11::array_t<T> adoptArray(std::vector<Stored>&& data, std::size_t rows, std::size_t width = 0) {
  static_assert(sizeof(Stored) % sizeof(T) == 0, "a stored element is a whole number of array elements");
  const pybind11::ssize_t n = static_cast<pybind11::ssize_t>(rows), w = static_cast<pybind11::ssize_t>(width);
  if (data.empty()) {  // no buffer to adopt
    if (width == 0) return pybind11::array_t<T>({n});
    return pybind11::array_t<T>({n, w});
  }
  std::vector<Stored>* owned = new std::vector<Stored>(std::move(data));
  pybind11::capsule free(owned, [](void* p) { delete static_cast<std::vector<Stored>*>(p); });
  const T* first = reinterpret_cast<const T*>(owned->data());
  if (width == 0) return pybind11::array_t<T>({n}, first, free);
  return pybind11::array_t<T>({n, w}, first, free);
}

}  // namespace vekra_py

#endif
