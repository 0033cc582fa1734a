// Graph: the host's graph model. A root graph owns its nodes and edges (ids
// 0, 1, 2, ... in creation order, across calls) and a tree of subgraphs; a
// subgraph holds a subset of its parent's elements. Every graph owns its
// subgraphs, its properties and its attribute set. Not thread-safe: callers
// serialise all access to one hierarchy.
//
// The first virtual operations are declared in a fixed order that the import
// module relies on; the rest of the interface follows them.
#ifndef VEKRA_GRAPH_H
#define VEKRA_GRAPH_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vekra/Edge.h"
#include "vekra/Export.h"
#include "vekra/Iterator.h"
#include "vekra/Node.h"

namespace vkr {

class DataSet;
class PropertyInterface;

class VEKRA_API Graph {
 public:
  virtual ~Graph() {}

  // The graph with that id anywhere below this one (not this one), else null.
  virtual Graph* findDescendantGraph(unsigned int id) const = 0;
  // Creates count new nodes (root: new ids; subgraph: also added to every
  // ancestor); their handles replace the content of added.
  virtual void addNodes(unsigned int count, std::vector<node>& added) = 0;
  // Adds to this subgraph every element the iterator yields that is an element
  // of the parent; others are skipped. Reads it to its end, never deletes it.
  virtual void addNodes(Iterator<node>* nodes) = 0;
  // One new edge per (source, target) pair, in order; added receives the
  // handles. A pair with an end that is not a node of this graph creates no
  // edge and yields the invalid handle at its position.
  virtual void addEdges(const std::vector<std::pair<node, node>>& ends, std::vector<edge>& added) = 0;
  // Iterator form of addEdges for subgraphs; an added edge brings its ends.
  virtual void addEdges(Iterator<edge>* edges) = 0;
  // Capacity hint before creating n more nodes.
  virtual void reserveNodes(unsigned int n) = 0;
  // Capacity hint before creating n more edges (a root graph sizes its edge
  // store once). Throws std::bad_alloc when the room cannot be had.
  virtual void reserveEdges(unsigned int n) = 0;
  // New iterators over all elements, ascending ids, owned by the caller; valid
  // while the graph's elements do not change.
  virtual Iterator<node>* getNodes() const = 0;
  virtual Iterator<edge>* getEdges() const = 0;
  virtual bool isElement(const node n) const = 0;
  virtual bool isElement(const edge e) const = 0;
  // The graph adopts prop (it then owns it) as its own property called name.
  virtual void registerLocalProperty(const std::string& name, PropertyInterface* prop) = 0;
  // The graph's own property of that name, or null.
  virtual PropertyInterface* findProperty(const std::string& name) const = 0;
  // Whether this graph itself (not an ancestor) holds a property of that name.
  virtual bool hasLocalProperty(const std::string& name) const = 0;
  // The graph's attribute set, writable.
  virtual DataSet& mutableAttributes() = 0;

  DataSet& getAttributes() { return mutableAttributes(); }

  // The graph's own property of that name when it is a PropertyType; a new one,
  // registered here, when the graph has no own property of that name; null when
  // its own property of that name has another class. Owned by the graph.
  template <typename PropertyType>
  PropertyType* getLocalProperty(const std::string& name);

  // --- The rest of the interface. ---
  virtual const DataSet& attributes() const = 0;
  // 0 for a root graph; unique within one hierarchy.
  virtual unsigned int getId() const = 0;
  virtual std::string getName() const = 0;
  // The parent graph; null for a root.
  virtual Graph* getSuperGraph() const = 0;
  virtual Graph* getRoot() const = 0;
  // Direct subgraphs in creation order; the vector stays the graph's.
  virtual const std::vector<Graph*>& subGraphs() const = 0;
  virtual unsigned int numberOfNodes() const = 0;
  virtual unsigned int numberOfEdges() const = 0;
  // Ends of an edge of this hierarchy (the edge must exist in the root).
  virtual const std::pair<node, node>& ends(const edge e) const = 0;
  node source(const edge e) const { return ends(e).first; }
  node target(const edge e) const { return ends(e).second; }
  // Names of the graph's own properties, ascending by their bytes (unsigned).
  virtual std::vector<std::string> getLocalPropertyNames() const = 0;
  // Deletes the graph's own property of that name, if any.
  virtual void delLocalProperty(const std::string& name) = 0;
  // Copies the ends of the root's edges first, first + 1, ... into out, at
  // most count of them, and returns how many it copied (fewer when the root
  // has fewer edges). The bulk form of ends() for walks over many edges: one
  // call per block instead of one virtual call per edge.
  virtual unsigned int copyEnds(unsigned int first, unsigned int count,
                                std::pair<node, node>* out) const;
  // Creates count new nodes as addNodes does, without handing out their
  // handles (they are the ids that follow the root's nodes before the call).
  // The bulk form for readers: here addNodes in chunks of a fixed number of
  // handles, so that its memory does not follow count; a root graph makes
  // them in constant time. Throws std::length_error as addNodes does.
  virtual void createNodes(unsigned int count);
  // Creates new edges as addEdges does (without handing out their handles)
  // from the (source, target) pairs fill writes: fill(room, count) writes at
  // most count pairs at room and returns how many it wrote (more than count
  // counts as count); they become the edges. The bulk form for readers: a
  // root graph hands out room at the end of its own edge store, so the pairs
  // are written once, to their final place; other graphs get addEdges calls
  // of at most 1000 pairs. What fill throws goes through,
  // no edge created. Returns the number of edges created. Throws
  // std::length_error as addEdges does.
  typedef std::function<unsigned int(std::pair<node, node>* room, unsigned int count)> EndsFill;
  virtual unsigned int createEdges(unsigned int count, const EndsFill& fill);
  // Creates an empty direct subgraph with exactly that id and name, owned by
  // this graph, and returns it; null when id is 0 or already names a graph of
  // this hierarchy (or the implementation holds no subgraphs). Readers give
  // the ids a file stores this way.
  virtual Graph* addSubGraph(unsigned int id, const std::string& name);

 protected:
  Graph() {}

 private:
  Graph(const Graph&);
  Graph& operator=(const Graph&);
};

// A new empty root graph, owned by the caller (delete releases the whole hierarchy).
VEKRA_API Graph* newGraph();

}  // namespace vkr

#include "vekra/cxx/Graph-inl.h"

#endif
