// The Python side's handles on a graph hierarchy. One Hierarchy owns a root
// graph and everything below it; every Python object that stands for a graph
// or a property of that hierarchy keeps the Hierarchy alive through a
// shared_ptr, so a subgraph or a property outlives the Graph object it came
// from. Subgraphs and properties are never deleted from Python (add_property
// refuses to replace one), so their raw pointers stay valid as long as the
// hierarchy lives.
//
// Threads: the graph model is not thread-safe, and import, export and bulk
// copies run without the GIL, so every access to a hierarchy holds its mutex.
// Whoever holds the mutex never waits for the GIL (no Python object is made or
// touched while it is held): values are copied out under the mutex and turned
// into Python objects after it is released.
#ifndef VEKRA_PYTHON_HIERARCHY_H
#define VEKRA_PYTHON_HIERARCHY_H

#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <utility>

#include "vekra/Graph.h"
#include "vekra/PropertyInterface.h"

namespace vekra_py {

struct Hierarchy {
  explicit Hierarchy(vkr::Graph* root) : root(root) {}
  std::unique_ptr<vkr::Graph> root;
  std::mutex mutex;
  // Where the search for a free subgraph id starts (ids below it are in use).
  unsigned int nextSubgraphId = 1;
};

typedef std::shared_ptr<Hierarchy> HierarchyPtr;

// Runs f() under the hierarchy's mutex with the GIL held: for short reads and
// writes. f must not create or touch Python objects.
template <class F>
auto locked(Hierarchy& h, F&& f) -> decltype(f()) {
  std::lock_guard<std::mutex> guard(h.mutex);
  return f();
}

// Runs f() under the hierarchy's mutex with the GIL released: for imports,
// exports and bulk copies. f must not create or touch Python objects. The
// mutex is released before the GIL is taken back.
template <class F>
auto lockedWithoutGil(Hierarchy& h, F&& f) -> decltype(f()) {
  pybind11::gil_scoped_release release;
  std::lock_guard<std::mutex> guard(h.mutex);
  return f();
}

// A graph of a hierarchy, the root or a subgraph: the Python class vekra.Graph.
struct GraphRef {
  HierarchyPtr hierarchy;
  vkr::Graph* graph;
};

// A graph's own property: the Python class vekra.Property.
struct PropertyRef {
  HierarchyPtr hierarchy;
  vkr::PropertyInterface* property;
};

// A new hierarchy around a new empty root graph.
GraphRef newRootGraph();

}  // namespace vekra_py

#endif
