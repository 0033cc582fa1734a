// GraphAbstract: the host's graph class, root and subgraph alike. Every graph
// handed to the import module is one; addSubGraph is how the hierarchy grows.
//
// Storage: the root holds a node count (no per-node object) and the edge ends
// in one contiguous array (8 bytes per edge); a subgraph holds its nodes and
// edges as compact id sets (runs of consecutive ids, or a bitmap when the set
// is fragmented), so a subgraph given as a few ranges costs a few words.
#ifndef VEKRA_GRAPHABSTRACT_H
#define VEKRA_GRAPHABSTRACT_H

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vekra/Graph.h"

namespace vkr {

class BooleanProperty;

class VEKRA_API GraphAbstract : public Graph {
 public:
  // A new empty root graph (what newGraph() returns).
  GraphAbstract();
  // Deletes the graph's properties, then its subgraphs (each the same way), then
  // its attribute set.
  ~GraphAbstract() override;

  // Creates a direct subgraph with exactly that id, owned by this graph, and
  // fills it with the elements selection marks true (none when null). Yields
  // null when id is 0 or already names a graph of this hierarchy.
  Graph* addSubGraph(unsigned int id, BooleanProperty* selection = nullptr,
                     const std::string& name = "");
  Graph* addSubGraph(unsigned int id, const std::string& name) override {
    return addSubGraph(id, nullptr, name);
  }

  // O(1) from the root (one index lookup), otherwise O(depth difference).
  Graph* findDescendantGraph(unsigned int id) const override;
  // Throws std::length_error when the ids would pass 0xFFFFFFFE.
  void addNodes(unsigned int count, std::vector<node>& added) override;
  // A run of ids (vkr::ConsecutiveIdRun) is taken in one step, intersected with
  // the parent: the cost depends on the elements that exist, not on the width.
  void addNodes(Iterator<node>* nodes) override;
  void addEdges(const std::vector<std::pair<node, node>>& ends, std::vector<edge>& added) override;
  void addEdges(Iterator<edge>* edges) override;
  void reserveNodes(unsigned int n) override;
  void reserveEdges(unsigned int n) override;
  Iterator<node>* getNodes() const override;
  Iterator<edge>* getEdges() const override;
  bool isElement(const node n) const override;
  bool isElement(const edge e) const override;
  // A null prop is ignored. A property already held under name is deleted and
  // replaced; prop held under another name moves to this one.
  void registerLocalProperty(const std::string& name, PropertyInterface* prop) override;
  PropertyInterface* findProperty(const std::string& name) const override;
  bool hasLocalProperty(const std::string& name) const override;
  DataSet& mutableAttributes() override;

  const DataSet& attributes() const override;
  unsigned int getId() const override { return id; }
  std::string getName() const override { return name; }
  Graph* getSuperGraph() const override { return superGraph; }
  Graph* getRoot() const override { return root; }
  const std::vector<Graph*>& subGraphs() const override { return subgraphs; }
  unsigned int numberOfNodes() const override;
  unsigned int numberOfEdges() const override;
  // An id that names no edge yields a pair of invalid handles.
  const std::pair<node, node>& ends(const edge e) const override;
  std::vector<std::string> getLocalPropertyNames() const override;
  void delLocalProperty(const std::string& name) override;
  // One copy out of the root's contiguous edge storage.
  unsigned int copyEnds(unsigned int first, unsigned int count,
                        std::pair<node, node>* out) const override;
  // A count and, for a subgraph, one run per graph up to the root: the cost
  // does not depend on count.
  void createNodes(unsigned int count) override;
  unsigned int createEdges(unsigned int count, const EndsFill& fill) override;

 private:
  // The subgraph-membership sets; only subgraphs have one.
  struct Members;
  // The element storage and the id index of a hierarchy; only the root has one.
  struct RootStore;

  GraphAbstract(GraphAbstract* parent, unsigned int id, const std::string& name);
  // Adds node ids first..last (clipped to existing nodes) of the parent to this
  // subgraph; with edges, adds edge ids and their ends.
  void addNodeRun(unsigned int first, unsigned int last);
  void addEdgeRun(unsigned int first, unsigned int last);
  bool parentHasNode(unsigned int id) const;
  bool parentHasEdge(unsigned int id) const;
  void addEdgeAndEnds(unsigned int e);

  GraphAbstract* root;
  GraphAbstract* superGraph;
  unsigned int id;
  unsigned int depth;  // 0 for the root
  std::string name;
  std::vector<Graph*> subgraphs;                        // owned, creation order
  std::map<std::string, PropertyInterface*> properties;  // owned; byte order
  // Where each property of properties is held, so that registering one finds
  // its old name in O(1) instead of a scan of every property.
  std::unordered_map<const PropertyInterface*, std::map<std::string, PropertyInterface*>::iterator>
      propertyEntries;
  std::unique_ptr<DataSet> attributeSet;
  std::unique_ptr<RootStore> store;     // root only
  std::unique_ptr<Members> members;     // subgraphs only
};

}  // namespace vkr

#endif
