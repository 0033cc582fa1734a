// vekra.Property: a graph's own typed property, its defaults and the values
// of its graph's elements, one at a time or all at once (ElementValues.h).
// The fifteen property classes are handled as their C++ types; a property of
// another class (from a plugin) is read and written through its text forms.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "Bindings.h"
#include "ElementValues.h"
#include "Hierarchy.h"
#include "Text.h"
#include "Values.h"
#include "vekra/Graph.h"
#include "vekra/Properties.h"
#include "vekra/PropertyClasses.h"

namespace py = pybind11;

namespace vekra_py {
namespace {

// The text-form stand-in for a class outside the list: its values are strings.
struct TextProperty {
  // The typedefs and method names match those the generic lambdas use on the real property
  // classes, so one lambda passed to withTyped compiles for both. A lambda that starts calling
  // another method on its property needs that method here too.
  typedef std::string NodeValue;
  typedef std::string EdgeValue;
  // Borrowed, not owned: withTyped builds the adapter on its stack for a single call of f, so
  // neither the adapter nor a reference to it may outlive that call.
  vkr::PropertyInterface& p;
  std::string getNodeValue(vkr::node n) const { return p.getNodeStringValue(n); }
  std::string getEdgeValue(vkr::edge e) const { return p.getEdgeStringValue(e); }
  std::string getNodeDefaultValue() const { return p.getNodeDefaultStringValue(); }
  std::string getEdgeDefaultValue() const { return p.getEdgeDefaultStringValue(); }
  // The string setters report a refused text by returning false. Each setter here passes that
  // result through check, which turns it into an exception; otherwise the assignment would look
  // successful in Python.
  void setNodeValue(vkr::node n, const std::string& v) { check(p.setNodeStringValue(n, v), v); }
  void setEdgeValue(vkr::edge e, const std::string& v) { check(p.setEdgeStringValue(e, v), v); }
  void setAllNodeValue(const std::string& v) { check(p.setAllNodeStringValue(v), v); }
  void setAllEdgeValue(const std::string& v) { check(p.setAllEdgeStringValue(v), v); }
  void check(bool ok, const std::string& v) const {
    // py::value_error is a plain C++ exception built from a std::string, so it can be thrown where
    // the GIL is released, as happens when setNodeDefault reaches setAllNodeValue. pybind11 turns
    // it into a Python ValueError once it leaves the bound function.
    if (!ok) throw py::value_error("\"" + v + "\" is no value of a " + p.getTypename() + " property");
  }
};

// Calls f(typed) with the property as its class (or as a TextProperty).
template <typename F>
decltype(auto) withTyped(vkr::PropertyInterface& p, F&& f) {
  // The TextProperty call fixes the return type for every class, so what f returns for the other
  // classes must convert to it. The lambdas that read values therefore spell out -> py::object.
  typedef decltype(f(std::declval<TextProperty&>())) R;
  if constexpr (std::is_void<R>::value) {
    // withPropertyOf returns false when the class of p is not one it handles; f is then run on the
    // text adapter instead.
    if (!vkr::withPropertyOf(p, [&](auto& typed) { f(typed); })) {
      TextProperty text{p};
      f(text);
    }
  } else {
    // withPropertyOf itself hands back only a bool, so the result of f leaves through this
    // variable. R must be default constructible and assignable; a py::object starts as a null
    // handle and is replaced by the branch that runs f.
    R result{};
    if (!vkr::withPropertyOf(p, [&](auto& typed) { result = f(typed); })) {
      TextProperty text{p};
      result = f(text);
    }
    return result;
  }
}

// Inside a generic lambda taking auto& p, decltype(p) is a reference type, which has no member
// typedefs. decay_t strips the reference (and const) first, here and in EdgeValueOf.
template <typename P>
using NodeValueOf = typename std::decay_t<P>::NodeValue;
template <typename P>
using EdgeValueOf = typename std::decay_t<P>::EdgeValue;

// The handle of an element given from Python: one of the property's graph.
template <typename Handle>
Handle elementOf(const PropertyRef& r, py::handle id) {
  const char* what = std::is_same<Handle, vkr::node>::value ? "a node" : "an edge";
  // Accepts 0 to 4294967294; with UINT32_MAX excluded and negatives refused, the cast to unsigned
  // int cannot change the number.
  const unsigned int v = static_cast<unsigned int>(toInteger(id, 0, UINT32_MAX - 1, what));
  // Membership is tested in the property's own graph, not in the root, so an id that exists
  // elsewhere in the hierarchy but not in this subgraph is refused.
  const bool member = locked(*r.hierarchy, [&] { return r.property->getGraph()->isElement(Handle(v)); });
  if (!member)
    throw py::index_error(std::string(what) + " " + std::to_string(v) + " is not an element of graph " +
                          std::to_string(r.property->getGraph()->getId()));
  return Handle(v);
}

// Reads in three steps: check the id, copy the value out under the lock, then build the Python
// object from the copy. On a graph with nodes 0 and 1, p[7] ends in an IndexError at the first
// step, before the property is touched.
template <typename Handle>
py::object valueOf(const PropertyRef& r, py::handle id) {
  const Handle e = elementOf<Handle>(r, id);
  return withTyped(*r.property, [&](auto& p) -> py::object {
    if constexpr (std::is_same<Handle, vkr::node>::value) {
      // The explicit NodeValueOf construction makes a copy inside the locked callback even if the
      // getter returns a reference. valueToPy then works on that copy and no longer depends on the
      // property's storage.
      NodeValueOf<decltype(p)> v = locked(*r.hierarchy, [&] { return NodeValueOf<decltype(p)>(p.getNodeValue(e)); });
      return valueToPy(v, r.hierarchy);
    } else {
      EdgeValueOf<decltype(p)> v = locked(*r.hierarchy, [&] { return EdgeValueOf<decltype(p)>(p.getEdgeValue(e)); });
      return valueToPy(v, r.hierarchy);
    }
  });
}

// The id is checked first and the Python value converted second, both before the write, so an
// exception from either leaves the property unchanged.
template <typename Handle>
void setValueOf(const PropertyRef& r, py::handle id, py::handle value) {
  const Handle e = elementOf<Handle>(r, id);
  withTyped(*r.property, [&](auto& p) {
    if constexpr (std::is_same<Handle, vkr::node>::value) {
      // Conversion works on Python objects and happens outside the lock; the locked callback below
      // sees only the finished C++ value.
      auto v = valueFromPy<NodeValueOf<decltype(p)>>(value, r.hierarchy, "a node value");
      locked(*r.hierarchy, [&] { p.setNodeValue(e, v); });
    } else {
      auto v = valueFromPy<EdgeValueOf<decltype(p)>>(value, r.hierarchy, "an edge value");
      locked(*r.hierarchy, [&] { p.setEdgeValue(e, v); });
    }
  });
}

py::object nodeDefault(const PropertyRef& r) {
  return withTyped(*r.property, [&](auto& p) -> py::object {
    // A lambda without a declared return type returns by value, so the default is copied before
    // the lock is released.
    auto v = locked(*r.hierarchy, [&] { return p.getNodeDefaultValue(); });
    return valueToPy(v, r.hierarchy);
  });
}

py::object edgeDefault(const PropertyRef& r) {
  return withTyped(*r.property, [&](auto& p) -> py::object {
    auto v = locked(*r.hierarchy, [&] { return p.getEdgeDefaultValue(); });
    return valueToPy(v, r.hierarchy);
  });
}

void setNodeDefault(const PropertyRef& r, py::handle value) {
  withTyped(*r.property, [&](auto& p) {
    auto v = valueFromPy<NodeValueOf<decltype(p)>>(value, r.hierarchy, "the node default");
    // The callback uses only C++ values, which it must, since it runs with the GIL released. The
    // conversion above needs the GIL and has to stay outside. The setAll call replaces the default
    // and the individual node values together; edge values are not involved.
    lockedWithoutGil(*r.hierarchy, [&] { p.setAllNodeValue(v); });
  });
}

void setEdgeDefault(const PropertyRef& r, py::handle value) {
  withTyped(*r.property, [&](auto& p) {
    auto v = valueFromPy<EdgeValueOf<decltype(p)>>(value, r.hierarchy, "the edge default");
    // The edge counterpart of setNodeDefault, under the same rule: no Python object may be used
    // inside this callback.
    lockedWithoutGil(*r.hierarchy, [&] { p.setAllEdgeValue(v); });
  });
}

// Every element's value, or all of them set; Handle picks nodes or edges.
template <typename Handle>
py::object allValues(const PropertyRef& r) {
  // The elements come from the graph that owns the property, so for a subgraph's property the
  // result has one entry per element of that subgraph and positions need not equal ids: with nodes
  // 2 and 5, entry 1 belongs to node 5.
  const vkr::Graph& g = *r.property->getGraph();
  return withTyped(*r.property, [&](auto& p) -> py::object {
    if constexpr (std::is_same<Handle, vkr::node>::value) {
      typedef NodeValueOf<decltype(p)> T;
      // T is the property's value type, and wrapping the getter in T(...) hands elementValues a
      // value rather than a reference into the property.
      return elementValues<Handle, T>(r.hierarchy, g, [&](Handle n) { return T(p.getNodeValue(n)); });
    } else {
      typedef EdgeValueOf<decltype(p)> T;
      return elementValues<Handle, T>(r.hierarchy, g, [&](Handle e) { return T(p.getEdgeValue(e)); });
    }
  });
}

template <typename Handle>
void setAllValues(const PropertyRef& r, py::handle values) {
  const bool nodes = std::is_same<Handle, vkr::node>::value;
  // The Python method name, passed on to the helpers for their error messages.
  const char* what = nodes ? "set_node_values" : "set_edge_values";
  const vkr::Graph& g = *r.property->getGraph();
  // Counted in a locked call of its own because the conversion below needs the number before the
  // writing starts. A graph with three nodes gives rows = 3.
  const std::size_t rows = locked(*r.hierarchy, [&] { return elementCount<Handle>(g); });
  withTyped(*r.property, [&](auto& p) {
    if constexpr (std::is_same<Handle, vkr::node>::value) {
      typedef NodeValueOf<decltype(p)> T;
      // The whole input becomes a typed vector before the first write, so an exception during
      // conversion leaves every value as it was. For a TextProperty this step yields only strings;
      // whether the property accepts a text is decided when setNodeValue runs.
      std::vector<T> typed = valuesFromPy<T>(values, r.hierarchy, rows, what);
      setElementValues<Handle>(r.hierarchy, g, typed, [&](Handle n, const T& v) { p.setNodeValue(n, v); }, what);
    } else {
      typedef EdgeValueOf<decltype(p)> T;
      std::vector<T> typed = valuesFromPy<T>(values, r.hierarchy, rows, what);
      setElementValues<Handle>(r.hierarchy, g, typed, [&](Handle e, const T& v) { p.setEdgeValue(e, v); }, what);
    }
  });
}

// The ids of the elements that hold a value of their own, ascending.
template <typename Handle>
py::array_t<uint32_t> nonDefault(const PropertyRef& r) {
  // The iterator is created, used up and destroyed within this one callback, so it never outlives
  // the locked section. Ids are gathered in a plain vector because no Python array can be made
  // without the GIL.
  std::vector<uint32_t> ids = lockedWithoutGil(*r.hierarchy, [&] {
    std::unique_ptr<vkr::Iterator<Handle>> it;
    if constexpr (std::is_same<Handle, vkr::node>::value)
      it.reset(r.property->getNonDefaultValuatedNodes(r.property->getGraph()));
    else
      it.reset(r.property->getNonDefaultValuatedEdges(r.property->getGraph()));
    std::vector<uint32_t> out;
    while (it->hasNext()) out.push_back(it->next().id);
    std::sort(out.begin(), out.end());  // a sparse store walks its ids in any order
    return out;
  });
  // The size is read before the move: argument evaluation order is unspecified, so ids.size()
  // written in the same call could see an already emptied vector.
  const std::size_t n = ids.size();
  return adoptArray<uint32_t>(std::move(ids), n);
}

// Joins the names with a comma before each one except the first, so classes named "bool" and "int"
// give "bool, int". It serves the error message of addProperty.
std::string knownTypeNames() {
  std::string names;
  vkr::forEachPropertyClass([&](auto tag) {
    names += (names.empty() ? "" : ", ") + decltype(tag)::type::propertyTypename;
  });
  return names;
}

// Asking again for the same name and type yields a reference to the same property: two calls with
// "w", "double" compare equal. A later call with "w", "int" gets a null pointer from
// getLocalProperty and raises ValueError.
PropertyRef addProperty(const GraphRef& g, py::handle nameObject, const std::string& type) {
  const std::string name = fromPyStr(nameObject, "a property name");
  if (name.empty()) throw py::value_error("a property name must not be empty");
  // Two results are needed because created stays null in both failures: known = false means the
  // type name matched no class, known = true with a null pointer means the name is taken by
  // another type. Hence known is tested first.
  vkr::PropertyInterface* created = nullptr;
  bool known = false;
  locked(*g.hierarchy, [&] {
    known = vkr::withPropertyClass(type, [&](auto tag) {
      created = g.graph->getLocalProperty<typename decltype(tag)::type>(name);
    });
  });
  if (!known) throw py::value_error("unknown property type \"" + type + "\" (known: " + knownTypeNames() + ")");
  if (created == nullptr)
    throw py::value_error("graph " + std::to_string(g.graph->getId()) + " has a property \"" + name +
                          "\" of another type");
  // The hierarchy travels with the pointer because later calls on the property lock through it.
  return PropertyRef{g.hierarchy, created};
}

// An absent property gives None rather than an exception, leaving the choice of error to the
// Python caller.
py::object findProperty(const GraphRef& g, py::handle nameObject) {
  const std::string name = fromPyStr(nameObject, "a property name");
  vkr::PropertyInterface* p = locked(*g.hierarchy, [&] { return g.graph->findProperty(name); });
  if (p == nullptr) return py::none();
  return py::cast(PropertyRef{g.hierarchy, p});
}

py::list propertyNames(const GraphRef& g) {
  // The names are copied out under the lock; the Python strings are made afterwards from the copy.
  std::vector<std::string> names = locked(*g.hierarchy, [&] { return g.graph->getLocalPropertyNames(); });
  py::list out;
  for (const std::string& n : names) out.append(toPyStr(n));
  return out;
}

}  // namespace

void bindProperties(py::module_& m) {
  py::class_<PropertyRef> prop(m, "Property", R"(A graph's own typed property: a value for every node and every edge.

Elements without a value of their own have the default. Bulk reads and writes
take the graph's elements in ascending id order: NumPy arrays for bool, int,
double, color ((N, 4) uint8), layout node values and size ((N, 3) float32),
lists otherwise. Setting a default drops every value of that kind.)");
  prop.def_property_readonly("name", [](const PropertyRef& r) { return toPyStr(r.property->getName()); })
      .def_property_readonly("type", [](const PropertyRef& r) { return r.property->getTypename(); },
                             "the type name, as files and vkrb name it: bool, int, double, string, color, layout, "
                             "size, graph, vector<bool>, ...")
      .def_property_readonly("graph", [](const PropertyRef& r) { return GraphRef{r.hierarchy, r.property->getGraph()}; })
      .def_property("node_default", &nodeDefault, &setNodeDefault)
      .def_property("edge_default", &edgeDefault, &setEdgeDefault)
      .def("node_values", &allValues<vkr::node>, R"(The value of every node of the graph, ascending ids.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.node_values().tolist()
    [0.0, 0.0])")
      .def("edge_values", &allValues<vkr::edge>, R"(The value of every edge of the graph, ascending ids.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.edge_values().tolist()
    [0.0])")
      .def("set_node_values", &setAllValues<vkr::node>, py::arg("values"),
           R"(Sets one value per node of the graph, ascending ids.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.set_node_values([1.5, 2.5]); p[1]
    2.5)")
      .def("set_edge_values", &setAllValues<vkr::edge>, py::arg("values"),
           R"(Sets one value per edge of the graph, ascending ids.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.set_edge_values([0.5]); p.edge_value(0)
    0.5)")
      .def("node_value", &valueOf<vkr::node>, py::arg("node"), R"(The value of one node (p[node] too).

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.node_value(1)
    0.0)")
      .def("edge_value", &valueOf<vkr::edge>, py::arg("edge"), R"(The value of one edge.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.edge_value(0)
    0.0)")
      .def("set_node_value", &setValueOf<vkr::node>, py::arg("node"), py::arg("value"),
           R"(Sets the value of one node (p[node] = value too).

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.set_node_value(0, 3.0); p[0]
    3.0)")
      .def("set_edge_value", &setValueOf<vkr::edge>, py::arg("edge"), py::arg("value"),
           R"(Sets the value of one edge.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.set_edge_value(0, 3.0); p.edge_value(0)
    3.0)")
      .def("__getitem__", &valueOf<vkr::node>, py::arg("node"), "the value of a node")
      .def("__setitem__", &setValueOf<vkr::node>, py::arg("node"), py::arg("value"))
      .def("non_default_nodes", &nonDefault<vkr::node>,
           R"(Ids of the nodes with a value of their own (other than the default), ascending.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p[1] = 2.0; p.non_default_nodes().tolist()
    [1])")
      .def("non_default_edges", &nonDefault<vkr::edge>,
           R"(Ids of the edges with a value of their own (other than the default), ascending.

    >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]]); p = g.add_property("w", "double")
    >>> p.non_default_edges().tolist()
    [])")
      .def("__eq__", [](const PropertyRef& a, py::object b) {
        // Each lookup makes a new PropertyRef, so equality compares the underlying property, not
        // the wrapper or the values. Any other Python object compares as False instead of raising
        // TypeError. __hash__ uses the same pointer, so equal references hash alike; the two must
        // change together.
        return py::isinstance<PropertyRef>(b) && b.cast<const PropertyRef&>().property == a.property;
      })
      .def("__hash__", [](const PropertyRef& r) { return std::hash<const void*>()(r.property); })
      .def("__repr__", [](const PropertyRef& r) {
        // py::repr quotes and escapes the name, giving for example <vekra.Property 'w' double>.
        return "<vekra.Property " + std::string(py::repr(toPyStr(r.property->getName()))) + " " +
               r.property->getTypename() + ">";
      });

  // Reopens the existing Graph class to add methods to it, so bindGraph must have run on m before;
  // without the attribute this line throws and the import fails.
  py::class_<GraphRef> graph = py::reinterpret_borrow<py::class_<GraphRef>>(m.attr("Graph"));
  graph.def("add_property", &addProperty, py::arg("name"), py::arg("type"),
            R"(The graph's own property of that name and type, new when there is none.

    >>> g = vekra.Graph(); g.add_property("w", "double").type
    'double')")
      .def("_property", &findProperty)
      .def("_property_names", &propertyNames);
  // Built from the same class walk as knownTypeNames, so this list and the error message of
  // addProperty name the same types. The cast copies the vector into a Python list.
  std::vector<std::string> types;
  vkr::forEachPropertyClass([&](auto tag) { types.push_back(decltype(tag)::type::propertyTypename); });
  m.attr("PROPERTY_TYPES") = py::cast(types);
}

}  // namespace vekra_py
