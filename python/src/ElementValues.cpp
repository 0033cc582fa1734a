// Checking the arrays that bulk property writes take.
#include "ElementValues.h"

#include <cstring>
#include <string>

namespace vekra_py {

namespace {

std::string shapeText(const py::array& a) {
  std::string s = "(";
  for (py::ssize_t i = 0; i < a.ndim(); ++i) s += (i ? ", " : "") + std::to_string(a.shape(i));
  return s + (a.ndim() == 1 ? ",)" : ")");
}

std::string wantedShape(const ArraySpec& spec, std::size_t rows) {
  if (spec.width == 0) return "(" + std::to_string(rows) + ",)";
  return "(" + std::to_string(rows) + ", " + std::to_string(spec.width) + ")";
}

}  // namespace

py::array checkedArray(py::handle values, const ArraySpec& spec, std::size_t rows, const char* what) {
  py::module_ np = py::module_::import("numpy");
  if (isText(values)) throw py::type_error(std::string(what) + " must be an array, not a " + typeNameOf(values));
  py::array a = np.attr("asarray")(values);
  const std::size_t width = spec.width == 0 ? 1 : spec.width;
  if (a.size() == 0 && rows == 0) {  // any empty input, whatever its dtype
    if (spec.width == 0) return np.attr("zeros")(0);
    return np.attr("zeros")(py::make_tuple(0, width));
  }
  const bool shapeOk = spec.width == 0
      ? a.ndim() == 1 && std::size_t(a.shape(0)) == rows
      : a.ndim() == 2 && std::size_t(a.shape(0)) == rows &&
            (std::size_t(a.shape(1)) == spec.width || std::size_t(a.shape(1)) + 1 == spec.width);
  if (!shapeOk)
    throw py::value_error(std::string(what) + ": an array of shape " + wantedShape(spec, rows) + " is needed, not " +
                          shapeText(a));
  const char kind = a.dtype().kind();
  if (std::strchr(spec.kinds, kind) == nullptr)
    throw py::type_error(std::string(what) + ": values of dtype " + std::string(py::str(a.dtype())) +
                         " do not fit this property");
  if (spec.ranged && (kind == 'i' || kind == 'u')) {
    const bool out = py::bool_(np.attr("any")(a.attr("__lt__")(spec.low))) ||
                     py::bool_(np.attr("any")(a.attr("__gt__")(spec.high)));
    if (out)
      throw py::value_error(std::string(what) + ": values out of the range " + std::to_string(spec.low) + " to " +
                            std::to_string(spec.high));
  }
  if (spec.width != 0 && std::size_t(a.shape(1)) + 1 == spec.width) {
    py::object column = np.attr("full")(py::make_tuple(rows, 1), spec.pad);
    a = np.attr("hstack")(py::make_tuple(a, column));
  }
  return a;
}

}  // namespace vekra_py
