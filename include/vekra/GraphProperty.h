// GraphProperty: each node may name a subgraph of its graph's hierarchy (a
// meta node), each edge holds a set of edges. Node values are graph pointers
// written as the graph's id (0 for none); reading one resolves the id below the
// root of the property's graph and fails on an id that names no graph there.
#ifndef VEKRA_GRAPHPROPERTY_H
#define VEKRA_GRAPHPROPERTY_H

#include <istream>
#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/Graph.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

// Graph values order by graph id, no graph first.
template <>
struct PropertyValueOrder<GraphType> {
  static int compare(const Graph* a, const Graph* b) {
    const unsigned int ia = a == nullptr ? 0 : a->getId() + 1;
    const unsigned int ib = b == nullptr ? 0 : b->getId() + 1;
    if (ia == ib) return 0;
    return ia < ib ? -1 : 1;
  }
};

extern template class VEKRA_API AbstractProperty<GraphType, EdgeSetType, PropertyInterface>;

class VEKRA_API GraphProperty : public AbstractProperty<GraphType, EdgeSetType, PropertyInterface> {
 public:
  // Type name of the class in graph files: "graph".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n: no graph on any node, the
  // empty set on every edge.
  GraphProperty(Graph* g, std::string n = "");

  // A new GraphProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;

  // Node reads that resolve graph ids below the root of the property's graph
  // (without a graph only the id 0, no graph, is accepted). An id naming no
  // graph fails: false, nothing changed; the binary forms still consume their
  // 4 bytes. Binary reads send no notification.
  bool readNodeDefaultValue(std::istream& is) override;
  bool readNodeValue(std::istream& is, node n) override;
  bool setNodeStringValue(const node n, const std::string& v) override;
  bool setAllNodeStringValue(const std::string& v) override;

 private:
  const Graph* rootGraph() const { return graph == nullptr ? nullptr : graph->getRoot(); }
};

}  // namespace vkr

#endif
