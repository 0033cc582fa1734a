// Selection fill of a new subgraph: the elements of the parent that the
// selection marks true. With a false default only the selection's own values
// are visited; with a true default every element of the parent is.
#include "SelectionFill.h"

#include <vector>

#include "vekra/BooleanProperty.h"
#include "vekra/GraphAbstract.h"
#include "vekra/IdListIterator.h"

namespace vkr {

void fillSubGraphFromSelection(GraphAbstract* sub, BooleanProperty* selection) {
  const Graph* parent = sub->getSuperGraph();
  if (parent == nullptr || selection == nullptr) return;

  std::vector<node> nodes;
  Iterator<node>* itN = selection->getNodeDefaultValue()
                            ? parent->getNodes()
                            : selection->getNonDefaultValuatedNodes(parent);
  while (itN->hasNext()) {
    const node n = itN->next();
    if (selection->getNodeValue(n) && parent->isElement(n)) nodes.push_back(n);
  }
  delete itN;

  std::vector<edge> edges;
  Iterator<edge>* itE = selection->getEdgeDefaultValue()
                            ? parent->getEdges()
                            : selection->getNonDefaultValuatedEdges(parent);
  while (itE->hasNext()) {
    const edge e = itE->next();
    if (selection->getEdgeValue(e) && parent->isElement(e)) edges.push_back(e);
  }
  delete itE;

  IdListIterator<node, node> addN(nodes);
  sub->addNodes(&addN);
  IdListIterator<edge, edge> addE(edges);
  sub->addEdges(&addE);
}

}  // namespace vkr
