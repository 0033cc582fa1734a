// Property values between the host's types and Python objects, one value at a
// time. Callers hold the GIL and not a hierarchy's mutex.
//
//   bool, int, double        bool, int, float
//   std::string              str (see Text.h)
//   Color                    (r, g, b, a) of ints; (r, g, b) is read with a = 255
//   Coord (points, sizes)    (x, y, z) of floats; (x, y) is read with z = 0
//   std::vector<T>, Bends    list of the elements
//   std::set<edge>           sorted list of edge ids
//   Graph*                   vekra.Graph of the hierarchy, or None (see GraphValues)
//
// Readers throw TypeError for a value of the wrong kind and ValueError for one
// out of range; what names the value in the message.
#ifndef VEKRA_PYTHON_VALUES_H
#define VEKRA_PYTHON_VALUES_H

#include <pybind11/pybind11.h>

#include <set>
#include <string>
#include <vector>

#include "Text.h"
#include "vekra/Color.h"
#include "vekra/Edge.h"
#include "vekra/PropertyTypes.h"
#include "vekra/Vector.h"

namespace vekra_py {

namespace py = pybind11;

inline py::object toPy(bool v) { return py::bool_(v); }
inline py::object toPy(int v) { return py::int_(v); }
inline py::object toPy(double v) { return py::float_(v); }
inline py::object toPy(const std::string& v) { return toPyStr(v); }
inline py::object toPy(const vkr::Color& c) {
  return py::make_tuple(int(c.getR()), int(c.getG()), int(c.getB()), int(c.getA()));
}
inline py::object toPy(const vkr::Coord& p) {
  return py::make_tuple(double(p.x()), double(p.y()), double(p.z()));
}
inline py::object toPy(const std::set<vkr::edge>& edges) {
  py::list out;
  for (const vkr::edge e : edges) out.append(py::int_(e.id));
  return std::move(out);
}
template <typename T>
py::object toPy(const std::vector<T>& values) {
  py::list out(values.size());
  std::size_t i = 0;
  for (const auto& v : values) out[i++] = toPy(static_cast<const T&>(v));  // by value for vector<bool>
  return std::move(out);
}
inline py::object toPy(const vkr::Bends& bends) { return toPy(static_cast<const std::vector<vkr::Coord>&>(bends)); }

inline void fromPy(py::handle h, bool& v, const char* what) {
  if (!isBool(h) && !isInteger(h))
    throw py::type_error(std::string(what) + " must be a bool, not " +
                         typeNameOf(h));
  v = PyObject_IsTrue(h.ptr()) == 1;
}
inline void fromPy(py::handle h, int& v, const char* what) {
  v = static_cast<int>(toInteger(h, INT32_MIN, INT32_MAX, what));
}
inline void fromPy(py::handle h, double& v, const char* what) { v = toReal(h, what); }
inline void fromPy(py::handle h, std::string& v, const char* what) { v = fromPyStr(h, what); }

// The items of a list-like value (no str, bytes or mapping); TypeError else.
py::list sequenceItems(py::handle h, const char* what);

void fromPy(py::handle h, vkr::Color& v, const char* what);
void fromPy(py::handle h, vkr::Coord& v, const char* what);
void fromPy(py::handle h, std::set<vkr::edge>& v, const char* what);

template <typename T>
void fromPy(py::handle h, std::vector<T>& v, const char* what) {
  py::list items = sequenceItems(h, what);
  std::vector<T> out;
  out.reserve(items.size());
  for (py::handle item : items) {
    T element;
    fromPy(item, element, what);
    out.push_back(element);
  }
  v.swap(out);
}
inline void fromPy(py::handle h, vkr::Bends& v, const char* what) {
  fromPy(h, static_cast<std::vector<vkr::Coord>&>(v), what);
}

}  // namespace vekra_py

#endif
