// Property values of every element of a graph at once, in the order of the
// graph's ids (ascending). Values of the fixed-size types travel as NumPy
// arrays: bool (N,), int (N,) int32, double (N,) float64, colours (N, 4)
// uint8, points and sizes (N, 3) float32; the others as lists of Python
// values (Values.h). Copies out of the graph are made under the hierarchy's
// mutex without the GIL; Python objects are made after it.
#ifndef VEKRA_PYTHON_ELEMENTVALUES_H
#define VEKRA_PYTHON_ELEMENTVALUES_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Arrays.h"
#include "Hierarchy.h"
#include "Values.h"
#include "vekra/Color.h"
#include "vekra/Graph.h"
#include "vekra/Vector.h"

namespace vekra_py {

namespace py = pybind11;

// What an input array must be: its dtype kinds ("biuf"), the row width (0:
// one value per row, the array is one-dimensional), for integer input the
// range of the values, and the value that fills a missing last column (rows
// of width - 1 are taken: points (x, y), colours (r, g, b)).
struct ArrayRule {
  const char* kinds;
  std::size_t width;
  bool ranged;
  long long low, high;
  double pad;
};

// How values of type T lie in a NumPy array: Elem is the array's dtype,
// Stored the element of the buffer filled in C++ (bytes for booleans, since
// std::vector<bool> packs bits), width the elements per value, arrayRule() what
// input is taken. exists is false for
// types kept in lists.
template <typename T>
struct ArrayForm {
  static constexpr bool exists = false;
};
template <>
struct ArrayForm<bool> {
  static constexpr bool exists = true;
  typedef bool Elem;
  typedef uint8_t Stored;
  static constexpr std::size_t width = 0;
  static ArrayRule arrayRule() { return {"biu", 0, false, 0, 0, 0}; }
  static void write(bool v, Stored* out) { *out = v; }
  static bool read(const Elem* in) { return *in; }
};
template <>
struct ArrayForm<int> {
  static constexpr bool exists = true;
  typedef int32_t Elem;
  typedef Elem Stored;
  static constexpr std::size_t width = 0;
  static ArrayRule arrayRule() { return {"biu", 0, true, INT32_MIN, INT32_MAX, 0}; }
  static void write(int v, Elem* out) { *out = v; }
  static int read(const Elem* in) { return *in; }
};
template <>
struct ArrayForm<double> {
  static constexpr bool exists = true;
  typedef double Elem;
  typedef Elem Stored;
  static constexpr std::size_t width = 0;
  static ArrayRule arrayRule() { return {"biuf", 0, false, 0, 0, 0}; }
  static void write(double v, Elem* out) { *out = v; }
  static double read(const Elem* in) { return *in; }
};
template <>
struct ArrayForm<vkr::Color> {
  static constexpr bool exists = true;
  typedef uint8_t Elem;
  typedef Elem Stored;
  static constexpr std::size_t width = 4;
  static ArrayRule arrayRule() { return {"iu", 4, true, 0, 255, 255}; }
  static void write(const vkr::Color& c, Elem* out) {
    out[0] = c.getR();
    out[1] = c.getG();
    out[2] = c.getB();
    out[3] = c.getA();
  }
  static vkr::Color read(const Elem* in) { return vkr::Color(in[0], in[1], in[2], in[3]); }
};
template <>
struct ArrayForm<vkr::Coord> {
  static constexpr bool exists = true;
  typedef float Elem;
  typedef Elem Stored;
  static constexpr std::size_t width = 3;
  static ArrayRule arrayRule() { return {"biuf", 3, false, 0, 0, 0}; }
  static void write(const vkr::Coord& p, Elem* out) {
    out[0] = p.x();
    out[1] = p.y();
    out[2] = p.z();
  }
  static vkr::Coord read(const Elem* in) {
    vkr::Coord p;
    p[0] = in[0];
    p[1] = in[1];
    p[2] = in[2];
    return p;
  }
};

// Calls f(handle) for each element of g, ascending ids: a root's are 0 to
// count - 1, a subgraph's come from its iterator.
template <typename Handle, typename F>
void forEachElement(const vkr::Graph& g, F&& f) {
  const bool root = g.getSuperGraph() == nullptr;
  const unsigned int count = std::is_same<Handle, vkr::node>::value ? g.numberOfNodes() : g.numberOfEdges();
  if (root) {
    for (unsigned int id = 0; id < count; ++id) f(Handle(id));
    return;
  }
  std::unique_ptr<vkr::Iterator<Handle>> it;
  if constexpr (std::is_same<Handle, vkr::node>::value)
    it.reset(g.getNodes());
  else
    it.reset(g.getEdges());
  while (it->hasNext()) f(it->next());
}

template <typename Handle>
unsigned int elementCount(const vkr::Graph& g) {
  return std::is_same<Handle, vkr::node>::value ? g.numberOfNodes() : g.numberOfEdges();
}

// A Python value of a property value; graph values need their hierarchy.
template <typename T>
py::object valueToPy(const T& v, const HierarchyPtr&) {
  return toPy(v);
}
inline py::object valueToPy(vkr::Graph* g, const HierarchyPtr& h) {
  if (g == nullptr) return py::none();
  return py::cast(GraphRef{h, g});
}

// A property value from a Python value; a graph value must be None or a
// subgraph of the property's hierarchy (the root is no value: 0 means none).
template <typename T>
T valueFromPy(py::handle h, const HierarchyPtr&, const char* what) {
  T v;
  fromPy(h, v, what);
  return v;
}
template <>
inline vkr::Graph* valueFromPy<vkr::Graph*>(py::handle h, const HierarchyPtr& hierarchy, const char* what) {
  if (h.is_none()) return nullptr;
  if (!py::isinstance<GraphRef>(h))
    throw py::type_error(std::string(what) + " must be a vekra.Graph or None, not " + typeNameOf(h));
  const GraphRef& g = h.cast<const GraphRef&>();
  if (g.hierarchy != hierarchy) throw py::value_error(std::string(what) + " must be a subgraph of the same root graph");
  if (g.graph == hierarchy->root.get()) throw py::value_error(std::string(what) + " cannot be the root graph");
  return g.graph;
}

// The values of every element of g, got with get(handle) (returning T), as an
// array or a list. Reads g under the hierarchy's mutex.
template <typename Handle, typename T, typename Get>
py::object elementValues(const HierarchyPtr& h, const vkr::Graph& g, Get get) {
  if constexpr (ArrayForm<T>::exists) {
    // Written straight into the array's own (uninitialised) buffer.
    typedef ArrayForm<T> Form;
    const std::size_t w = Form::width == 0 ? 1 : Form::width;
    for (;;) {  // again when another thread changed the element count meanwhile
      const std::size_t rows = locked(*h, [&] { return std::size_t(elementCount<Handle>(g)); });
      py::array_t<typename Form::Elem> out =
          Form::width == 0 ? py::array_t<typename Form::Elem>({py::ssize_t(rows)})
                           : py::array_t<typename Form::Elem>({py::ssize_t(rows), py::ssize_t(Form::width)});
      auto* data = reinterpret_cast<typename Form::Stored*>(out.mutable_data());
      const bool filled = lockedWithoutGil(*h, [&] {
        if (elementCount<Handle>(g) != rows) return false;
        std::size_t i = 0;
        forEachElement<Handle>(g, [&](Handle e) { Form::write(get(e), data + w * i++); });
        return true;
      });
      if (filled) return std::move(out);
    }
  } else {
    std::vector<T> values = lockedWithoutGil(*h, [&] {
      std::vector<T> out;
      out.reserve(elementCount<Handle>(g));
      forEachElement<Handle>(g, [&](Handle e) { out.push_back(get(e)); });
      return out;
    });
    py::list out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = valueToPy(static_cast<const T&>(values[i]), h);
    return std::move(out);
  }
}

// values as an array that meets rule, with rows rows (a missing last column
// filled in); TypeError or ValueError naming what otherwise.
py::array checkedArray(py::handle values, const ArrayRule& rule, std::size_t rows, const char* what);

// Typed values from an array-like or a list (see the header comment), one per
// row, rows of them.
template <typename T>
std::vector<T> valuesFromPy(py::handle values, const HierarchyPtr& h, std::size_t rows, const char* what) {
  std::vector<T> out;
  out.reserve(rows);
  if constexpr (ArrayForm<T>::exists) {
    typedef ArrayForm<T> Form;
    py::array checked = checkedArray(values, Form::arrayRule(), rows, what);
    py::array_t<typename Form::Elem, py::array::c_style | py::array::forcecast> typed(checked);
    const typename Form::Elem* data = typed.data();
    const std::size_t w = Form::width == 0 ? 1 : Form::width;
    for (std::size_t i = 0; i < rows; ++i) out.push_back(Form::read(data + w * i));
  } else {
    py::list items = sequenceItems(values, what);
    if (items.size() != rows)
      throw py::value_error(std::string(what) + ": " + std::to_string(items.size()) + " values for " +
                            std::to_string(rows) + " elements");
    for (py::handle item : items) out.push_back(valueFromPy<T>(item, h, what));
  }
  return out;
}

// Sets the value of every element of g, ascending ids, from values (one per
// element) with set(handle, value), under the hierarchy's mutex; ValueError
// when the graph's element count is no longer values.size().
template <typename Handle, typename T, typename Set>
void setElementValues(const HierarchyPtr& h, const vkr::Graph& g, const std::vector<T>& values, Set set,
                      const char* what) {
  lockedWithoutGil(*h, [&] {
    if (elementCount<Handle>(g) != values.size())
      throw py::value_error(std::string(what) + ": the graph changed while the values were read");
    std::size_t i = 0;
    forEachElement<Handle>(g, [&](Handle e) { set(e, values[i++]); });
  });
}

}  // namespace vekra_py

#endif
