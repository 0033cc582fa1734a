// vekra.Graph's structure queries: len(g), degrees, neighbours and incident
// edges, each one walk over the graph's edges in C++ without the GIL. The
// graph model keeps no adjacency lists, so a query about one node walks every
// edge of the graph: O(E) per call, with no memory beyond its result.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Arrays.h"
#include "Bindings.h"
#include "Hierarchy.h"
#include "Text.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"

namespace py = pybind11;

namespace vekra_py {
namespace {

enum class Mode { ALL, IN, OUT };

Mode modeOf(const std::string& mode, const char* what) {
  if (mode == "all") return Mode::ALL;
  if (mode == "in") return Mode::IN;
  if (mode == "out") return Mode::OUT;
  throw py::value_error(std::string(what) + ": mode must be \"all\", \"in\" or \"out\", not " +
                        std::string(py::repr(toPyStr(mode))));
}

// Calls f(edge id, source, target) for every edge of g, ascending ids. The
// root's ends are copied a block at a time; a subgraph's looked up one by one.
template <class F>
void forEachEdge(const vkr::Graph& g, F&& f) {
  if (g.getSuperGraph() == nullptr) {
    const unsigned int count = g.numberOfEdges();
    std::vector<std::pair<vkr::node, vkr::node>> block(4096);
    for (unsigned int first = 0; first < count;) {
      const unsigned int got = g.copyEnds(first, static_cast<unsigned int>(block.size()), block.data());
      if (got == 0) break;
      for (unsigned int i = 0; i < got; ++i) f(first + i, block[i].first.id, block[i].second.id);
      first += got;
    }
    return;
  }
  std::unique_ptr<vkr::Iterator<vkr::edge>> it(g.getEdges());
  while (it->hasNext()) {
    const vkr::edge e = it->next();
    const std::pair<vkr::node, vkr::node>& ends = g.ends(e);
    f(e.id, ends.first.id, ends.second.id);
  }
}

// The graph's node ids ascending, and for each id up to the largest its
// position among them (UINT32_MAX for ids that are not nodes of g).
struct NodeIndex {
  std::vector<uint32_t> ids;
  std::vector<uint32_t> position;
};

NodeIndex nodeIndexOf(const vkr::Graph& g) {
  NodeIndex index;
  index.ids.reserve(g.numberOfNodes());
  std::unique_ptr<vkr::Iterator<vkr::node>> it(g.getNodes());
  while (it->hasNext()) index.ids.push_back(it->next().id);
  const std::size_t span = index.ids.empty() ? 0 : std::size_t(index.ids.back()) + 1;
  index.position.assign(span, UINT32_MAX);
  for (std::size_t i = 0; i < index.ids.size(); ++i) index.position[index.ids[i]] = static_cast<uint32_t>(i);
  return index;
}

// Degrees aligned with g.nodes: edge counts, or sums of weights (one per edge,
// aligned with g.edge_ids) when weights is not None.
py::array degreeOf(const GraphRef& g, const std::string& modeName, py::object weights) {
  const Mode mode = modeOf(modeName, "degree");
  const unsigned int edgeCount = locked(*g.hierarchy, [&] { return g.graph->numberOfEdges(); });
  py::array_t<double, py::array::c_style | py::array::forcecast> w;
  if (!weights.is_none()) {
    py::array raw = py::array::ensure(weights);
    if (!raw || (raw.size() != 0 && raw.dtype().kind() != 'f' && raw.dtype().kind() != 'i' &&
                 raw.dtype().kind() != 'u' && raw.dtype().kind() != 'b'))
      throw py::type_error("degree: weight must be a property name or an array of numbers, not " +
                           typeNameOf(weights));
    w = py::array_t<double, py::array::c_style | py::array::forcecast>(raw);
    if (w.ndim() != 1 || static_cast<std::size_t>(w.size()) != edgeCount)
      throw py::value_error("degree: weight must hold one number per edge (" + std::to_string(edgeCount) +
                            "), not " + std::to_string(w.size()));
  }
  const double* weight = weights.is_none() ? nullptr : w.data();
  std::vector<double> sums;
  std::vector<int64_t> counts;
  lockedWithoutGil(*g.hierarchy, [&] {
    if (g.graph->numberOfEdges() != edgeCount)
      throw std::runtime_error("degree: the graph changed during the call");
    const NodeIndex index = nodeIndexOf(*g.graph);
    if (weight)
      sums.assign(index.ids.size(), 0.0);
    else
      counts.assign(index.ids.size(), 0);
    std::size_t k = 0;  // the edge's position among g's edges
    forEachEdge(*g.graph, [&](uint32_t, uint32_t s, uint32_t t) {
      const uint32_t ps = index.position[s], pt = index.position[t];
      if (weight) {
        if (mode != Mode::IN) sums[ps] += weight[k];
        if (mode != Mode::OUT) sums[pt] += weight[k];
      } else {
        if (mode != Mode::IN) ++counts[ps];
        if (mode != Mode::OUT) ++counts[pt];
      }
      ++k;
    });
  });
  if (weight) {
    const std::size_t n = sums.size();
    return adoptArray<double>(std::move(sums), n);
  }
  const std::size_t n = counts.size();
  return adoptArray<int64_t>(std::move(counts), n);
}

// The edges at node n (ids ascending) and, for each, the node at its other
// end: out-edges have n as source, in-edges as target, "all" both (a loop
// once).
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> incidenceOf(const GraphRef& g, long long n, Mode mode,
                                                                    const char* what) {
  return lockedWithoutGil(*g.hierarchy, [&] {
    if (n < 0 || n >= int64_t(UINT32_MAX) || !g.graph->isElement(vkr::node(static_cast<uint32_t>(n))))
      throw py::value_error(std::string(what) + ": " + std::to_string(n) + " is not a node of graph " +
                            std::to_string(g.graph->getId()));
    const uint32_t id = static_cast<uint32_t>(n);
    std::vector<uint32_t> edges, others;
    forEachEdge(*g.graph, [&](uint32_t e, uint32_t s, uint32_t t) {
      if (s == id && mode != Mode::IN) {
        edges.push_back(e);
        others.push_back(t);
      } else if (t == id && mode != Mode::OUT) {
        edges.push_back(e);
        others.push_back(s);
      }
    });
    return std::make_pair(std::move(edges), std::move(others));
  });
}

py::array_t<uint32_t> idArray(std::vector<uint32_t>&& ids) {
  const std::size_t n = ids.size();
  return adoptArray<uint32_t>(std::move(ids), n);
}

long long nodeArgument(py::handle n, const char* what) {
  return toInteger(n, 0, int64_t(UINT32_MAX) - 1, what);
}

}  // namespace

void bindStructure(py::module_& m) {
  py::class_<GraphRef> graph = py::reinterpret_borrow<py::class_<GraphRef>>(m.attr("Graph"));
  graph
      .def(
          "__len__",
          [](const GraphRef& g) { return locked(*g.hierarchy, [&] { return g.graph->numberOfNodes(); }); },
          "the number of nodes")
      .def(
          "__contains__",
          [](const GraphRef& g, py::handle n) {
            if (!isInteger(n)) return false;
            const py::int_ value = py::reinterpret_steal<py::int_>(PyNumber_Index(n.ptr()));
            if (!value) throw py::error_already_set();
            int overflow = 0;
            const long long id = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
            if (overflow != 0 || id < 0 || id >= int64_t(UINT32_MAX)) return false;
            return locked(*g.hierarchy,
                          [&] { return g.graph->isElement(vkr::node(static_cast<uint32_t>(id))); });
          },
          py::arg("n"),
          "whether n is the id of a node of this graph (n in g), in constant time; booleans and floats are "
          "no ids")
      .def("_degree", &degreeOf, py::arg("mode"), py::arg("weights"))
      .def(
          "neighbors",
          [](const GraphRef& g, py::handle n, const std::string& mode) {
            return idArray(
                incidenceOf(g, nodeArgument(n, "neighbors"), modeOf(mode, "neighbors"), "neighbors").second);
          },
          py::arg("n"), py::arg("mode") = "all",
          R"(The nodes at the other end of each edge at node n, by ascending edge id (uint32 array).

mode "out": targets of the edges leaving n; "in": sources of the edges into
n; "all": both (a loop gives n once). A node joined by parallel edges comes
once per edge. One walk over the graph's edges.

    >>> g = vekra.Graph(); _ = g.add_nodes(3); _ = g.add_edges([[0, 1], [2, 0]])
    >>> g.neighbors(0).tolist(), g.neighbors(0, mode="out").tolist()
    ([1, 2], [1]))")
      .def(
          "incident",
          [](const GraphRef& g, py::handle n, const std::string& mode) {
            return idArray(
                incidenceOf(g, nodeArgument(n, "incident"), modeOf(mode, "incident"), "incident").first);
          },
          py::arg("n"), py::arg("mode") = "all",
          R"(The ids of the edges at node n, ascending (uint32 array); mode as for neighbors.

    >>> g = vekra.Graph(); _ = g.add_nodes(3); _ = g.add_edges([[0, 1], [2, 0]])
    >>> g.incident(0, mode="in").tolist()
    [1])");
}

}  // namespace vekra_py
