// Reading the composite property values from Python objects.
#include "Values.h"

#include <Python.h>

#include <string>

namespace vekra_py {

py::list sequenceItems(py::handle h, const char* what) {
  // Strings and bytes are sequences to Python as well, so without the first test "abc" would be
  // read as three items. A set is refused because it has no order.
  if (isText(h) || PyDict_Check(h.ptr()) || !PySequence_Check(h.ptr()))
    throw py::type_error(std::string(what) + " must be a list or a tuple, not " + typeNameOf(h));
  // A new list, so the count that callers check and the items they read belong to one fixed
  // snapshot.
  PyObject* list = PySequence_List(h.ptr());
  if (list == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::list>(list);
}

void fromPy(py::handle h, vkr::Color& v, const char* what) {
  py::list items = sequenceItems(h, what);
  if (items.size() != 3 && items.size() != 4)
    throw py::value_error(std::string(what) + " must be a colour (r, g, b) or (r, g, b, a), not " +
                          std::to_string(items.size()) + " numbers");
  // Alpha starts at 255 and is overwritten only by a fourth number: (10, 20, 30) gives 10, 20, 30,
  // 255.
  unsigned char c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < items.size(); ++i)
    c[i] = static_cast<unsigned char>(toInteger(items[i], 0, 255, what));
  v = vkr::Color(c[0], c[1], c[2], c[3]);
}

void fromPy(py::handle h, vkr::Coord& v, const char* what) {
  py::list items = sequenceItems(h, what);
  if (items.size() != 2 && items.size() != 3)
    throw py::value_error(std::string(what) + " must be a point (x, y) or (x, y, z), not " +
                          std::to_string(items.size()) + " numbers");
  // Filled apart from v, so a bad number in the last place leaves the caller's point unchanged.
  vkr::Coord p;
  for (std::size_t i = 0; i < items.size(); ++i) p[i] = static_cast<float>(toReal(items[i], what));
  v = p;
}

void fromPy(py::handle h, std::set<vkr::edge>& v, const char* what) {
  py::list items = sequenceItems(h, what);
  // Duplicates collapse and order is lost: [3, 1, 3] gives {1, 3}. The swap at the end keeps v
  // unchanged if an item fails.
  std::set<vkr::edge> out;
  for (py::handle item : items)
    out.insert(vkr::edge(static_cast<unsigned int>(toInteger(item, 0, UINT32_MAX - 1, what))));
  v.swap(out);
}

}  // namespace vekra_py
