// Checking the arrays that bulk property writes take.
#include "ElementValues.h"

#include <cstring>
#include <string>

namespace vekra_py {

namespace {

// Follows Python's tuple notation: one dimension gives "(3,)", two give "(3, 4)" and none gives
// "()".
std::string shapeText(const py::array& a) {
  std::string s = "(";
  for (py::ssize_t i = 0; i < a.ndim(); ++i) s += (i ? ", " : "") + std::to_string(a.shape(i));
  return s + (a.ndim() == 1 ? ",)" : ")");
}

// Names the full width only, although checkedArray also accepts rows one column shorter.
std::string wantedShape(const ArrayRule& rule, std::size_t rows) {
  if (rule.width == 0) return "(" + std::to_string(rows) + ",)";
  return "(" + std::to_string(rows) + ", " + std::to_string(rule.width) + ")";
}

}  // namespace

py::array checkedArray(py::handle values, const ArrayRule& rule, std::size_t rows, const char* what) {
  py::module_ np = py::module_::import("numpy");
  if (isText(values)) throw py::type_error(std::string(what) + " must be an array, not a " + typeNameOf(values));
  py::array a = np.attr("asarray")(values);
  const std::size_t width = rule.width == 0 ? 1 : rule.width;
  // NumPy makes an empty list a float64 array of shape (0,), which would fail the later shape or
  // dtype tests of some rules, so empty input is answered here.
  if (a.size() == 0 && rows == 0) {  // any empty input, whatever its dtype
    if (rule.width == 0) return np.attr("zeros")(0);
    return np.attr("zeros")(py::make_tuple(0, width));
  }
  // For width 3 this accepts 2 or 3 columns; adding 1 to the shape avoids subtracting from an
  // unsigned width.
  const bool shapeOk = rule.width == 0
      ? a.ndim() == 1 && std::size_t(a.shape(0)) == rows
      : a.ndim() == 2 && std::size_t(a.shape(0)) == rows &&
            (std::size_t(a.shape(1)) == rule.width || std::size_t(a.shape(1)) + 1 == rule.width);
  if (!shapeOk)
    throw py::value_error(std::string(what) + ": an array of shape " + wantedShape(rule, rows) + " is needed, not " +
                          shapeText(a));
  const char kind = a.dtype().kind();
  if (std::strchr(rule.kinds, kind) == nullptr)
    throw py::type_error(std::string(what) + ": values of dtype " + std::string(py::str(a.dtype())) +
                         " do not fit this property");
  // Must precede the forced cast in valuesFromPy, where a color component of 300 would wrap to 44
  // as uint8. Booleans are only 0 or 1 and skip the test.
  if (rule.ranged && (kind == 'i' || kind == 'u')) {
    const bool out = py::bool_(np.attr("any")(a.attr("__lt__")(rule.low))) ||
                     py::bool_(np.attr("any")(a.attr("__gt__")(rule.high)));
    if (out)
      throw py::value_error(std::string(what) + ": values out of the range " + std::to_string(rule.low) + " to " +
                            std::to_string(rule.high));
  }
  // Colors given as (N, 3) gain a column of 255, points given as (N, 2) a column of 0. The pad is
  // a double, so hstack may widen the dtype; valuesFromPy casts the result back to the element
  // type.
  if (rule.width != 0 && std::size_t(a.shape(1)) + 1 == rule.width) {
    py::object column = np.attr("full")(py::make_tuple(rows, 1), rule.pad);
    a = np.attr("hstack")(py::make_tuple(a, column));
  }
  return a;
}

}  // namespace vekra_py
