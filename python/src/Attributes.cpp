// Attribute sets to and from Python values.
#include "Attributes.h"

#include <Python.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Text.h"
#include "Values.h"

namespace py = pybind11;

namespace vekra_py {
namespace {

typedef vkr::DataSet D;

// A null pointer from value<T>() is reported as false, and f is then not called.
template <typename T, typename F>
bool visitHeld(const D::Entry& e, F& f) {
  const T* v = e.value<T>();
  if (v == nullptr) return false;
  f(*v);
  return true;
}

// Calls f(value) with the entry's value as its C++ type; false for OTHER.
template <typename F>
bool visitEntry(const D::Entry& e, F&& f) {
  // Turns the runtime kind into a static type. f is instantiated for each type listed here, so
  // callers pass generic lambdas, and a new kind needs a case here as well as in setAt.
  switch (e.kind()) {
    case D::BOOL: return visitHeld<bool>(e, f);
    case D::INT: return visitHeld<int>(e, f);
    case D::UINT: return visitHeld<unsigned int>(e, f);
    case D::LONG: return visitHeld<long>(e, f);
    case D::DOUBLE: return visitHeld<double>(e, f);
    case D::FLOAT: return visitHeld<float>(e, f);
    case D::STRING: return visitHeld<std::string>(e, f);
    case D::COLOR: return visitHeld<vkr::Color>(e, f);
    // Both kinds reach f as a vkr::Coord, so f cannot tell a size from a point; a caller that
    // cares must look at kind() first.
    case D::COORD:
    case D::SIZE: return visitHeld<vkr::Coord>(e, f);
    case D::DATASET: return visitHeld<D>(e, f);
    case D::INT_VECTOR: return visitHeld<std::vector<int>>(e, f);
    case D::DOUBLE_VECTOR: return visitHeld<std::vector<double>>(e, f);
    case D::STRING_VECTOR: return visitHeld<std::vector<std::string>>(e, f);
    case D::BOOL_VECTOR: return visitHeld<std::vector<bool>>(e, f);
    case D::COLOR_VECTOR: return visitHeld<std::vector<vkr::Color>>(e, f);
    case D::COORD_VECTOR: return visitHeld<std::vector<vkr::Coord>>(e, f);
    case D::OTHER: break;
  }
  return false;
}

// Python values of the attribute types that are no property value types.
py::object attributeToPy(unsigned int v) { return py::int_(v); }
py::object attributeToPy(long v) { return py::int_(v); }
py::object attributeToPy(float v) { return py::float_(static_cast<double>(v)); }
// Takes the types without an overload of their own; for unsigned int, long and float the
// non-template overloads above win.
template <typename T>
py::object attributeToPy(const T& v) {
  return toPy(v);
}
// Declared ahead because entryToPyAt and attributesToPyAt call each other.
py::dict attributesToPyAt(const D& set, unsigned int depth);

// The value of an entry of a set at that depth (the outermost set is at 1);
// None for an entry without a text form.
py::object entryToPyAt(const D::Entry& e, unsigned int depth) {
  // This None is what remains when visitEntry finds nothing to pass on.
  py::object value = py::none();
  visitEntry(e, [&](const auto& v) {
    if constexpr (std::is_same<std::decay_t<decltype(v)>, D>::value)
      value = attributesToPyAt(v, depth + 1);
    else
      value = attributeToPy(v);
  });
  return value;
}

// Nested sets are converted by recursion: its depth is bounded by
// MAX_DEPTH, which the writers below enforce and the file reader too.
py::dict attributesToPyAt(const D& set, unsigned int depth) {
  // The limit itself is allowed: a set at level MAX_DEPTH is converted, and one a level deeper
  // raises ValueError.
  if (depth > D::MAX_DEPTH)
    throw py::value_error("attribute sets nest deeper than " + std::to_string(D::MAX_DEPTH));
  py::dict out;
  for (const D::Entry& e : set)
    if (e.kind() != D::OTHER) out[toPyStr(e.key())] = entryToPyAt(e, depth);
  return out;
}

// Finds the kind by trying the name of each one, which relies on the kinds being consecutive from
// BOOL with OTHER after the last named one. The second loop runs only on failure, to list the
// names in the message.
D::Kind kindOfName(const std::string& type) {
  for (int k = D::BOOL; k < D::OTHER; ++k)
    if (D::typeName(static_cast<D::Kind>(k)) == type) return static_cast<D::Kind>(k);
  std::string known;
  for (int k = D::BOOL; k < D::OTHER; ++k) known += (k == D::BOOL ? "" : ", ") + D::typeName(static_cast<D::Kind>(k));
  throw py::value_error("unknown attribute type \"" + type + "\" (known: " + known + ")");
}

// Each flag starts true and falls at the first item that does not fit, so one pass tests all four
// candidates. The order of the tests below matters: ints come before reals so that whole numbers
// keep an integer type, and an empty list, which satisfies every flag, becomes an int vector.
D::Kind inferVectorKind(py::handle value) {
  py::list items = sequenceItems(value, "an attribute value");
  bool bools = true, ints = true, reals = true, texts = true;
  for (py::handle item : items) {
    bools = bools && isBool(item);
    ints = ints && isInteger(item);
    reals = reals && isReal(item);
    texts = texts && isText(item);
  }
  if (items.size() == 0 || ints) return D::INT_VECTOR;
  if (bools) return D::BOOL_VECTOR;
  if (reals) return D::DOUBLE_VECTOR;
  if (texts) return D::STRING_VECTOR;
  throw py::type_error("an attribute list must hold only bools, only numbers or only strings");
}

// The bool test comes first because Python's bool is a subclass of int, so True could otherwise
// pass for the number 1.
D::Kind inferKind(py::handle value) {
  if (isBool(value)) return D::BOOL;
  if (isInteger(value)) {
    const long long v = toInteger(value, INT64_MIN, INT64_MAX, "an integer attribute");
    // 2147483647 still becomes INT, while 2147483648 becomes LONG.
    return v >= INT32_MIN && v <= INT32_MAX ? D::INT : D::LONG;
  }
  if (isReal(value)) return D::DOUBLE;
  if (isText(value)) return D::STRING;
  if (PyDict_Check(value.ptr())) return D::DATASET;
  if (PyList_Check(value.ptr()) || PyTuple_Check(value.ptr())) return inferVectorKind(value);
  throw py::type_error("no attribute type for a value of type " + typeNameOf(value) +
                       " (bool, int, float, str, dict or a list of them)");
}

template <typename T>
T converted(py::handle value) {
  T v;
  fromPy(value, v, "an attribute value");
  return v;
}

// Declared ahead because nestedSet and setAt recurse into each other.
void setAt(D& set, const std::string& key, py::handle value, D::Kind kind, unsigned int depth);

// Builds the set that will sit at level depth. Its entries cannot name a type, so each is
// inferred: a tuple (255, 0, 0, 255) inside a dict becomes an int vector, not a color.
D nestedSet(py::handle value, unsigned int depth) {
  if (!PyDict_Check(value.ptr())) throw py::type_error("a DataSet attribute must be a dict, not " + typeNameOf(value));
  // Checked before the entries are walked, which also stops a dict that contains itself: it ends
  // in this ValueError instead of endless recursion.
  if (depth > D::MAX_DEPTH)
    throw py::value_error("attribute sets nest deeper than " + std::to_string(D::MAX_DEPTH));
  D nested;
  for (auto item : py::reinterpret_borrow<py::dict>(value))
    setAt(nested, fromPyStr(item.first, "an attribute key"), item.second, inferKind(item.second), depth);
  return nested;
}

// Here depth is the level of set itself, so a nested dict is built at depth + 1. The kind is
// already settled; the value must convert to it, and a conversion that throws does so before set
// is touched.
void setAt(D& set, const std::string& key, py::handle value, D::Kind kind, unsigned int depth) {
  switch (kind) {
    case D::BOOL: return set.set(key, converted<bool>(value));
    case D::INT: return set.set(key, converted<int>(value));
    case D::UINT:
      return set.set(key, static_cast<unsigned int>(toInteger(value, 0, UINT32_MAX, "a uint attribute")));
    case D::LONG: return set.set(key, static_cast<long>(toInteger(value, INT64_MIN, INT64_MAX, "a long attribute")));
    case D::DOUBLE: return set.set(key, converted<double>(value));
    // The value is read as a double and then rounded to float, so 0.1 comes back to Python
    // slightly changed.
    case D::FLOAT: return set.set(key, static_cast<float>(toReal(value, "a float attribute")));
    case D::STRING: return set.set(key, converted<std::string>(value));
    case D::COLOR: return set.set(key, converted<vkr::Color>(value));
    case D::COORD: return set.set(key, converted<vkr::Coord>(value));
    // Sizes and points share one C++ type, so setSize is what records the kind as SIZE.
    case D::SIZE: return set.setSize(key, converted<vkr::Coord>(value));
    case D::DATASET: return set.set(key, nestedSet(value, depth + 1));
    case D::INT_VECTOR: return set.set(key, converted<std::vector<int>>(value));
    case D::DOUBLE_VECTOR: return set.set(key, converted<std::vector<double>>(value));
    case D::STRING_VECTOR: return set.set(key, converted<std::vector<std::string>>(value));
    case D::BOOL_VECTOR: return set.set(key, converted<std::vector<bool>>(value));
    case D::COLOR_VECTOR: return set.set(key, converted<std::vector<vkr::Color>>(value));
    case D::COORD_VECTOR: return set.set(key, converted<std::vector<vkr::Coord>>(value));
    case D::OTHER: break;
  }
  throw py::value_error("attributes of this type cannot be written");
}

}  // namespace

py::dict attributesToPy(const D& set) { return attributesToPyAt(set, 1); }

// Starting at level 1 treats the entry as part of an outermost set, so a nested set it holds is
// converted at level 2.
py::object entryToPy(const D::Entry& e) { return entryToPyAt(e, 1); }

void setAttribute(D& set, const std::string& key, py::handle value, const std::string& type) {
  D::Kind kind = type.empty() ? inferKind(value) : kindOfName(type);
  D converted;  // set stays unchanged when the conversion fails
  // An exception from here leaves while only the temporary set has been written; copyAttribute
  // then moves the finished entry over with its kind.
  setAt(converted, key, value, kind, 1);
  copyAttribute(converted, key, set);
}

bool copyAttribute(const D& from, const std::string& key, D& to) {
  D::const_iterator it = from.find(key);
  if (it == from.end()) return false;
  const D::Entry e = *it;
  // Must come before visitEntry, which would hand over a plain Coord and lose the difference
  // between a size and a point.
  if (e.kind() == D::SIZE) {
    to.setSize(key, *e.value<vkr::Coord>());
    return true;
  }
  // For OTHER the lambda does not run, so to keeps whatever it held under key.
  return visitEntry(e, [&](const auto& v) { to.set(key, v); });
}

}  // namespace vekra_py
