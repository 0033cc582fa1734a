// vekra.Graph: a graph of a hierarchy (the root or a subgraph), its elements
// as NumPy arrays, its subgraphs and its attribute set.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Arrays.h"
#include "Attributes.h"
#include "Bindings.h"
#include "Hierarchy.h"
#include "Text.h"
#include "vekra/DataSet.h"
#include "vekra/IdListIterator.h"
#include "vekra/Iterator.h"

namespace py = pybind11;

namespace vekra_py {

// Python arguments are turned into plain C++ values first, the graph is then read or changed
// inside locked or lockedWithoutGil, and the result becomes a Python object once the mutex is free
// again. Short reads keep the GIL, while walks over elements and bulk changes give it up. Element
// ids are checked in the same locked section as the work that relies on them, so no other holder
// of the mutex can change the graph in between. Graphs reached from one another share one
// Hierarchy, hence one mutex and one lifetime. bindGraph ties these functions to the Python class.
GraphRef newRootGraph() {
  // The Hierarchy owns the new graph through its unique_ptr; the GraphRef pairs a borrowed pointer
  // with the shared_ptr that keeps it valid.
  HierarchyPtr h = std::make_shared<Hierarchy>(vkr::newGraph());
  return GraphRef{h, h->root.get()};
}

namespace {

// Drains an iterator over live graph elements, so the caller must hold the hierarchy's mutex until
// this returns.
template <typename Handle>
std::vector<uint32_t> elementIds(vkr::Iterator<Handle>* elements, std::size_t count) {
  // Ownership is taken before anything that can throw, so the iterator is freed even when the
  // vector fails to allocate.
  std::unique_ptr<vkr::Iterator<Handle>> it(elements);
  std::vector<uint32_t> ids;
  // The count only sizes the buffer; the loop below ends when the iterator does.
  ids.reserve(count);
  while (it->hasNext()) ids.push_back(it->next().id);
  return ids;
}

// The ids of handles, as an array that adopts their buffer (a handle is one u32).
template <typename Handle>
py::array_t<uint32_t> handleIds(std::vector<Handle>&& handles) {
  // The adopted buffer is read as plain u32 values, which holds only while a handle has no other
  // field or padding.
  static_assert(sizeof(Handle) == sizeof(uint32_t), "a handle is one u32");
  // Read before the call, because the size of a vector that has been moved from cannot be relied
  // on.
  const std::size_t n = handles.size();
  return adoptArray<uint32_t>(std::move(handles), n);
}

// The ids are gathered into a C++ vector with the GIL released; the NumPy array is made only after
// lockedWithoutGil has returned and the GIL is held again.
py::array_t<uint32_t> nodeIds(const GraphRef& g) {
  std::vector<uint32_t> ids = lockedWithoutGil(*g.hierarchy, [&] {
    return elementIds(g.graph->getNodes(), g.graph->numberOfNodes());
  });
  const std::size_t n = ids.size();
  return adoptArray<uint32_t>(std::move(ids), n);
}

// Works as nodeIds does; for a subgraph this is also the value of the edges property, whereas a
// root gives rootEnds there.
py::array_t<uint32_t> edgeIds(const GraphRef& g) {
  std::vector<uint32_t> ids = lockedWithoutGil(*g.hierarchy, [&] {
    return elementIds(g.graph->getEdges(), g.graph->numberOfEdges());
  });
  const std::size_t n = ids.size();
  return adoptArray<uint32_t>(std::move(ids), n);
}

// The (source, target) rows of the root's edges: one block copy, without the
// GIL, straight into the array's own (uninitialised) buffer.
py::array_t<uint32_t> rootEnds(const GraphRef& g) {
  // copyEnds writes pairs through a pointer into the u32 array, so a pair must fill exactly one
  // row of two values.
  static_assert(sizeof(std::pair<vkr::node, vkr::node>) == 2 * sizeof(uint32_t), "an edge's ends are two u32");
  for (;;) {  // again when another thread added edges between the count and the copy
    // The array has to be allocated with the GIL held and the mutex free, so the count is read in
    // a locked section of its own and may be stale by the time of the copy.
    const unsigned int n = locked(*g.hierarchy, [&] { return g.graph->numberOfEdges(); });
    py::array_t<uint32_t> out({static_cast<py::ssize_t>(n), py::ssize_t(2)});
    auto* rows = reinterpret_cast<std::pair<vkr::node, vkr::node>*>(out.mutable_data());
    // The count is compared again under the lock that covers the copy. With n = 3 and an edge
    // added meanwhile, 4 == 3 fails, nothing is written, and the loop allocates a new array of 4
    // rows. Writing without the GIL works here because rows is raw memory of an array no other
    // code has seen yet.
    const bool copied = lockedWithoutGil(*g.hierarchy, [&] {
      return g.graph->numberOfEdges() == n && g.graph->copyEnds(0, n, rows) == n;
    });
    if (copied) return out;
  }
}

// Ids from any array-like of integers, as u32, checked against [0, limit).
std::vector<uint32_t> idsFrom(py::handle values, const char* what) {
  // ensure gives an empty handle instead of throwing when the conversion fails, so the error can
  // name the argument.
  py::array raw = py::array::ensure(values);
  if (!raw) throw py::type_error(std::string(what) + " must be an array of integers");
  // An empty array passes whatever its type, since NumPy makes a float64 array of []. Otherwise
  // floats and booleans are refused here, before the cast below could turn 1.5 into 1.
  if (raw.size() != 0 && raw.dtype().kind() != 'i' && raw.dtype().kind() != 'u')
    throw py::type_error(std::string(what) + " must be integers, not " + std::string(py::str(raw.dtype())));
  // u64 values past INT64_MAX wrap to negatives here, which are refused.
  py::array_t<int64_t, py::array::c_style | py::array::forcecast> ids(raw);
  // The size counts the items of all dimensions and c_style lays them out row by row, so [[1, 2],
  // [3, 4]] is read as 1, 2, 3, 4.
  std::vector<uint32_t> out(static_cast<std::size_t>(ids.size()));
  const int64_t* data = ids.data();
  for (std::size_t i = 0; i < out.size(); ++i) {
    // UINT32_MAX itself is refused: 4294967294 is the highest id that passes. Whether the element
    // exists is left to requireElements, which needs the mutex.
    if (data[i] < 0 || data[i] >= int64_t(UINT32_MAX))
      throw py::value_error(std::string(what) + ": " + std::to_string(data[i]) + " is no element id");
    out[i] = static_cast<uint32_t>(data[i]);
  }
  return out;
}

// Throws at the first id that is not in g. The caller holds the mutex, and Handle selects whether
// the ids are looked up as nodes or as edges.
template <typename Handle>
void requireElements(const vkr::Graph& g, const std::vector<uint32_t>& ids, const char* what) {
  // The error may be thrown with the GIL released: it is a C++ exception carrying a string, and
  // becomes a Python one only after the locks have unwound.
  for (uint32_t id : ids)
    if (!g.isElement(Handle(id)))
      throw py::value_error(std::string(what) + ": " + std::to_string(id) + " is not an element of graph " +
                            std::to_string(g.getId()));
}

py::array_t<uint32_t> addNodes(const GraphRef& g, long long count) {
  if (count < 0) throw py::value_error("add_nodes: the count must not be negative");
  std::vector<vkr::node> added = lockedWithoutGil(*g.hierarchy, [&] {
    std::vector<vkr::node> out;
    // The limit is measured on the root, because nodes created in a subgraph are also added to its
    // ancestors. Subtracting on the right keeps a huge count from overflowing a sum: with 10 nodes
    // in the root, 4294967285 more are accepted and 4294967286 are not. The cast below relies on
    // this test.
    if (count > int64_t(UINT32_MAX) - g.hierarchy->root->numberOfNodes())
      throw std::length_error("too many nodes");
    g.graph->addNodes(static_cast<unsigned int>(count), out);
    return out;
  });
  return handleIds(std::move(added));
}

// The (source, target) pairs of a (k, 2) array of integers, each checked to be
// an id in [0, UINT32_MAX): one pass over the array NumPy converted to int64.
std::vector<std::pair<vkr::node, vkr::node>> endPairsFrom(const py::array& shaped) {
  // Expects a non-empty array that addEdges has already found to be of shape (k, 2).
  if (shaped.dtype().kind() != 'i' && shaped.dtype().kind() != 'u')
    throw py::type_error("add_edges must be integers, not " + std::string(py::str(shaped.dtype())));
  // u64 values past INT64_MAX wrap to negatives here, which are refused.
  py::array_t<int64_t, py::array::c_style | py::array::forcecast> ids(shaped);
  const int64_t* data = ids.data();
  std::vector<std::pair<vkr::node, vkr::node>> pairs(static_cast<std::size_t>(ids.size()) / 2);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Row i lies at 2i and 2i + 1, so row 1 is data[2] and data[3].
    const int64_t s = data[2 * i], t = data[2 * i + 1];
    // The message names the source if that is out of range, else the target: (-1, -2) reports -1
    // and (3, -2) reports -2.
    if (s < 0 || s >= int64_t(UINT32_MAX) || t < 0 || t >= int64_t(UINT32_MAX))
      throw py::value_error("add_edges: " + std::to_string(s < 0 || s >= int64_t(UINT32_MAX) ? s : t) +
                            " is no element id");
    pairs[i] = {vkr::node(static_cast<uint32_t>(s)), vkr::node(static_cast<uint32_t>(t))};
  }
  return pairs;
}

py::array_t<uint32_t> addEdges(const GraphRef& g, py::handle ends) {
  py::array shaped = py::array::ensure(ends);
  // An empty input passes whatever its shape, since [] arrives with shape (0,); it then adds no
  // edges and returns an empty array.
  if (!shaped || (shaped.size() != 0 && (shaped.ndim() != 2 || shaped.shape(1) != 2)))
    throw py::value_error("add_edges: the ends must be an array of shape (k, 2)");
  std::vector<std::pair<vkr::node, vkr::node>> pairs;
  if (shaped.size() != 0) pairs = endPairsFrom(shaped);
  std::vector<vkr::edge> added = lockedWithoutGil(*g.hierarchy, [&] {
    std::vector<vkr::edge> out;
    // Nothing is created for a bad end. A root's nodes are 0 .. numberOfNodes() - 1.
    const bool root = g.graph->getSuperGraph() == nullptr;
    // Read under the same lock as addEdges, so the bound still holds when the edges are created.
    // With 3 nodes in a root, end 2 passes and end 3 is refused; a subgraph may hold ids with
    // gaps, so there each end is looked up.
    const uint32_t count = g.graph->numberOfNodes();
    for (const std::pair<vkr::node, vkr::node>& p : pairs) {
      for (vkr::node n : {p.first, p.second})
        if (root ? n.id >= count : !g.graph->isElement(n))
          throw py::value_error("add_edges: " + std::to_string(n.id) + " is not an element of graph " +
                                std::to_string(g.graph->getId()));
    }
    g.graph->addEdges(pairs, out);
    return out;
  });
  return handleIds(std::move(added));
}

// Rows follow the order of the ids asked for, and a repeated id gives a repeated row.
py::array_t<uint32_t> edgeEnds(const GraphRef& g, py::handle edges) {
  std::vector<uint32_t> ids = idsFrom(edges, "ends");
  std::vector<uint32_t> rows = lockedWithoutGil(*g.hierarchy, [&] {
    // Checked before ends is called on any id, so a bad one raises ValueError and no partial
    // result is returned.
    requireElements<vkr::edge>(*g.graph, ids, "ends");
    std::vector<uint32_t> out(2 * ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The reference points into the graph, so both ids are copied out while the mutex is still
      // held.
      const std::pair<vkr::node, vkr::node>& e = g.graph->ends(vkr::edge(ids[i]));
      out[2 * i] = e.first.id;
      out[2 * i + 1] = e.second.id;
    }
    return out;
  });
  return adoptArray<uint32_t>(std::move(rows), ids.size(), 2);
}

// All four arguments are converted before the lock, as reading them touches Python objects.
GraphRef addSubgraph(GraphRef& g, py::object nodes, py::object edges, py::object name, py::object id) {
  std::vector<uint32_t> nodeList = nodes.is_none() ? std::vector<uint32_t>() : idsFrom(nodes, "add_subgraph nodes");
  std::vector<uint32_t> edgeList = edges.is_none() ? std::vector<uint32_t>() : idsFrom(edges, "add_subgraph edges");
  const std::string label = name.is_none() ? std::string() : fromPyStr(name, "the subgraph name");
  // 0 means that no id was asked for; it cannot be mistaken for a request because the lower bound
  // is 1.
  const long long wanted = id.is_none() ? 0 : toInteger(id, 1, UINT32_MAX - 1, "the subgraph id");
  vkr::Graph* sub = lockedWithoutGil(*g.hierarchy, [&]() -> vkr::Graph* {
    // Both lists are checked before addSubGraph, so a bad id does not leave an empty or
    // half-filled subgraph behind.
    requireElements<vkr::node>(*g.graph, nodeList, "add_subgraph nodes");
    requireElements<vkr::edge>(*g.graph, edgeList, "add_subgraph edges");
    Hierarchy& h = *g.hierarchy;
    unsigned int newId = static_cast<unsigned int>(wanted);
    // With nextSubgraphId at 1 and ids 1 and 2 in use, the search stops at 3 and stores it; the
    // next call finds 3 taken and moves on to 4. The search starts from the root because ids are
    // unique across the hierarchy.
    if (newId == 0) {  // the lowest free id from the last one given, one lookup each
      while (h.root->findDescendantGraph(h.nextSubgraphId) != nullptr) ++h.nextSubgraphId;
      newId = h.nextSubgraphId;
    } else if (h.root->findDescendantGraph(newId) != nullptr) {
      return nullptr;
    }
    vkr::Graph* created = g.graph->addSubGraph(newId, label);
    vkr::IdListIterator<vkr::node> nodeIt(nodeList);
    created->addNodes(&nodeIt);
    vkr::IdListIterator<vkr::edge> edgeIt(edgeList);
    created->addEdges(&edgeIt);
    return created;
  });
  // Null is returned only for a requested id that is taken, so wanted is never 0 in this message.
  if (sub == nullptr) throw py::value_error("add_subgraph: the id " + std::to_string(wanted) + " is in use");
  return GraphRef{g.hierarchy, sub};
}

std::vector<GraphRef> subgraphsOf(const GraphRef& g) {
  // The lambda returns by value, so the list is copied under the mutex and a subgraph added later
  // cannot disturb the loop below.
  std::vector<vkr::Graph*> direct = locked(*g.hierarchy, [&] { return g.graph->subGraphs(); });
  std::vector<GraphRef> out;
  out.reserve(direct.size());
  for (vkr::Graph* s : direct) out.push_back(GraphRef{g.hierarchy, s});
  return out;
}

// Every graph below g, depth first, each before its subgraphs; with an
// explicit stack, since a hierarchy may nest as deep as it has graphs.
std::vector<GraphRef> descendantsOf(const GraphRef& g) {
  std::vector<vkr::Graph*> order = lockedWithoutGil(*g.hierarchy, [&] {
    std::vector<vkr::Graph*> out, stack;
    const std::vector<vkr::Graph*>& top = g.graph->subGraphs();
    // Pushed in reverse so that the first subgraph is popped first. For a and b below g, and c
    // below a, the stack holds b, a; popping a pushes c, and the result is a, c, b.
    stack.assign(top.rbegin(), top.rend());
    while (!stack.empty()) {
      vkr::Graph* s = stack.back();
      stack.pop_back();
      out.push_back(s);
      const std::vector<vkr::Graph*>& below = s->subGraphs();
      stack.insert(stack.end(), below.rbegin(), below.rend());
    }
    return out;
  });
  std::vector<GraphRef> out;
  out.reserve(order.size());
  for (vkr::Graph* s : order) out.push_back(GraphRef{g.hierarchy, s});
  return out;
}

py::object findSubgraph(const GraphRef& g, long long id) {
  // Tested before the cast to 32 bits, which would turn 4294967297 into 1 and find the wrong
  // graph.
  if (id < 0 || id > UINT32_MAX) return py::none();
  vkr::Graph* found = locked(*g.hierarchy, [&] { return g.graph->findDescendantGraph(static_cast<unsigned int>(id)); });
  if (found == nullptr) return py::none();
  return py::cast(GraphRef{g.hierarchy, found});
}

py::object parentOf(const GraphRef& g) {
  // A null super graph marks the root, the same test addEdges uses.
  vkr::Graph* parent = locked(*g.hierarchy, [&] { return g.graph->getSuperGraph(); });
  if (parent == nullptr) return py::none();
  return py::cast(GraphRef{g.hierarchy, parent});
}

// --- attributes: copied out under the mutex, converted after it.

py::dict attributesOf(const GraphRef& g) {
  vkr::DataSet copy = locked(*g.hierarchy, [&] { return g.graph->attributes(); });
  return attributesToPy(copy);
}

py::object attributeOf(const GraphRef& g, py::handle key) {
  const std::string k = fromPyStr(key, "an attribute key");
  vkr::DataSet one;
  // Copies just the one entry into a local set, which entryToPy can then read without the mutex.
  const bool found = locked(*g.hierarchy, [&] { return copyAttribute(g.graph->attributes(), k, one); });
  // Thrown outside the lock because repr runs Python code.
  if (!found) throw py::key_error(py::repr(key));
  return entryToPy(*one.find(k));
}

std::string attributeTypeOf(const GraphRef& g, py::handle key) {
  const std::string k = fromPyStr(key, "an attribute key");
  // An empty string stands for a missing key, so that the KeyError can be raised after the mutex
  // is released.
  const std::string type = locked(*g.hierarchy, [&] {
    vkr::DataSet::const_iterator it = g.graph->attributes().find(k);
    return it == g.graph->attributes().end() ? std::string() : it->typeName();
  });
  if (type.empty()) throw py::key_error(py::repr(key));
  return type;
}

void setAttributeOf(const GraphRef& g, py::handle key, py::handle value, const std::string& type) {
  const std::string k = fromPyStr(key, "an attribute key");
  vkr::DataSet one;
  // The value is converted into a scratch set first, as this reads Python objects; if it throws,
  // the graph's own attributes have not been touched.
  setAttribute(one, k, value, type);
  locked(*g.hierarchy, [&] { copyAttribute(one, k, g.graph->mutableAttributes()); });
}

void removeAttributeOf(const GraphRef& g, py::handle key) {
  const std::string k = fromPyStr(key, "an attribute key");
  // The mutex is already released when the key's repr is taken, since the guard ends with the call
  // in the condition.
  if (!locked(*g.hierarchy, [&] { return g.graph->mutableAttributes().remove(k); })) throw py::key_error(py::repr(key));
}

py::list attributeKeysOf(const GraphRef& g) {
  std::vector<std::string> keys = locked(*g.hierarchy, [&] {
    std::vector<std::string> out;
    // Entries of kind OTHER are left out of the keys.
    for (const vkr::DataSet::Entry& e : g.graph->attributes())
      if (e.kind() != vkr::DataSet::OTHER) out.push_back(e.key());
    return out;
  });
  py::list out;
  for (const std::string& k : keys) out.append(toPyStr(k));
  return out;
}

}  // namespace

// Each property takes the lock for itself, so two reads in a row, such as num_nodes and then
// nodes, may see different states if another thread changes the graph between them.
void bindGraph(py::module_& m) {
  py::class_<GraphRef> graph(m, "Graph", R"(A graph: a root graph with its nodes, edges and subgraphs, or a subgraph.

Graph() is a new empty root graph. Node and edge ids are u32; a root's ids are
0, 1, 2, ... in creation order. Arrays returned are copies (made once, in C++),
never views of the graph.)");
  graph.def(py::init(&newRootGraph))
      .def_property_readonly("id", [](const GraphRef& g) { return locked(*g.hierarchy, [&] { return g.graph->getId(); }); },
                             "0 for a root graph; unique within a hierarchy")
      .def_property_readonly("name", [](const GraphRef& g) {
        return toPyStr(locked(*g.hierarchy, [&] { return g.graph->getName(); }));
      })
      .def_property_readonly("is_root", [](const GraphRef& g) { return g.graph == g.hierarchy->root.get(); })
      .def_property_readonly("parent", &parentOf, "the graph this one is a subgraph of; None for a root")
      .def_property_readonly("root", [](const GraphRef& g) { return GraphRef{g.hierarchy, g.hierarchy->root.get()}; })
      .def_property_readonly("num_nodes", [](const GraphRef& g) {
        return locked(*g.hierarchy, [&] { return g.graph->numberOfNodes(); });
      })
      .def_property_readonly("num_edges", [](const GraphRef& g) {
        return locked(*g.hierarchy, [&] { return g.graph->numberOfEdges(); });
      })
      .def_property_readonly("nodes", &nodeIds, "the node ids, ascending (uint32 array)")
      .def_property_readonly("edges", [](const GraphRef& g) -> py::array_t<uint32_t> {
        // Only a root can give rows indexed by edge id, because its ids run from 0 without gaps; a
        // subgraph's ids may skip values, so it returns the ids themselves.
        return g.graph == g.hierarchy->root.get() ? rootEnds(g) : edgeIds(g);
      }, "root: (num_edges, 2) uint32 array of (source, target) by edge id; subgraph: its edge ids, ascending")
      .def_property_readonly("edge_ids", &edgeIds, "the edge ids, ascending (uint32 array)")
      .def("ends", &edgeEnds, py::arg("edges"),
           R"((k, 2) uint32 array of the ends of these edges of the graph.

    >>> g = vekra.Graph(); _ = g.add_nodes(3); _ = g.add_edges([[0, 1], [1, 2]])
    >>> g.ends([1]).tolist()
    [[1, 2]])")
      .def("add_nodes", &addNodes, py::arg("count"),
           R"(Creates count nodes (in a subgraph: also in its ancestors); returns their ids.

    >>> vekra.Graph().add_nodes(3).tolist()
    [0, 1, 2])")
      .def("add_edges", &addEdges, py::arg("ends"),
           R"(Creates one edge per (source, target) row of nodes of this graph; returns their ids.

    >>> g = vekra.Graph(); _ = g.add_nodes(2)
    >>> g.add_edges([[0, 1], [1, 1]]).tolist()
    [0, 1])")
      .def("add_subgraph", &addSubgraph, py::arg("nodes") = py::none(), py::arg("edges") = py::none(),
           py::arg("name") = py::none(), py::arg("id") = py::none(),
           R"(A new subgraph of these nodes and edges of this graph (an edge brings its ends);
id: a free one when not given.

    >>> g = vekra.Graph(); _ = g.add_nodes(3); _ = g.add_edges([[0, 1]])
    >>> s = g.add_subgraph(edges=[0], name="pair")
    >>> s.id, s.nodes.tolist()
    (1, [0, 1]))")
      .def_property_readonly("subgraphs", &subgraphsOf, "the direct subgraphs, in creation order")
      .def("descendants", &descendantsOf,
           R"(Every graph below this one, depth first, each before its subgraphs.

    >>> g = vekra.Graph(); a = g.add_subgraph(); b = a.add_subgraph()
    >>> [s.id for s in g.descendants()]
    [1, 2])")
      .def("find_subgraph", &findSubgraph, py::arg("id"), R"(The graph of that id below this one, or None.

    >>> g = vekra.Graph(); _ = g.add_subgraph(id=5)
    >>> g.find_subgraph(5).id, g.find_subgraph(6)
    (5, None))")
      .def("_attributes", &attributesOf)
      .def("_attribute", &attributeOf)
      .def("_attribute_type", &attributeTypeOf)
      .def("_set_attribute", &setAttributeOf, py::arg("key"), py::arg("value"), py::arg("type") = "")
      .def("_remove_attribute", &removeAttributeOf)
      .def("_attribute_keys", &attributeKeysOf)
      .def("__eq__", [](const GraphRef& a, py::object b) {
        // Each lookup makes a new GraphRef, so equality compares the graph pointers, and the hash
        // uses the same pointer to agree with it. Comparing with an object of another class gives
        // False.
        return py::isinstance<GraphRef>(b) && b.cast<const GraphRef&>().graph == a.graph;
      })
      .def("__hash__", [](const GraphRef& g) { return std::hash<const void*>()(g.graph); })
      .def("__repr__", [](const GraphRef& g) {
        // One lock covers the id and both counts, so they describe the same moment.
        return locked(*g.hierarchy, [&] {
          return "<vekra.Graph id=" + std::to_string(g.graph->getId()) + " nodes=" +
                 std::to_string(g.graph->numberOfNodes()) + " edges=" + std::to_string(g.graph->numberOfEdges()) + ">";
        });
      });
}

}  // namespace vekra_py
