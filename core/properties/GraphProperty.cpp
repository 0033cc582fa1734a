// Home of GraphProperty: its type name, its out-of-line members and the one
// instantiation of its template base.
#include "vekra/GraphProperty.h"

namespace vkr {

// Holds a graph pointer for a node and a set of edges for an edge, and turns node values from
// binary or text input back into pointers. The ids in that input are looked up from rootGraph(),
// and nothing is stored unless the lookup succeeds. Text goes through the ordinary setters, binary
// input straight into the storage.
template class AbstractProperty<GraphType, EdgeSetType, PropertyInterface>;

const std::string GraphProperty::propertyTypename = "graph";

GraphProperty::GraphProperty(Graph* g, std::string n)
    : AbstractProperty<GraphType, EdgeSetType, PropertyInterface>(g, n) {}

PropertyInterface* GraphProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<GraphProperty>(name);
}

std::string GraphProperty::getTypename() const { return propertyTypename; }

bool GraphProperty::readNodeDefaultValue(std::istream& is) {
  Graph* v = nullptr;
  if (!GraphType::readb(is, v, rootGraph())) return false;
  // The default lives in this field and in the container, so both must change together.
  nodeDefaultValue = v;
  nodeProperties.setAll(v);
  return true;
}

bool GraphProperty::readNodeValue(std::istream& is, node n) {
  Graph* v = nullptr;
  if (!GraphType::readb(is, v, rootGraph())) return false;
  nodeProperties.set(n.id, v);
  return true;
}

bool GraphProperty::setNodeStringValue(const node n, const std::string& s) {
  Graph* v = nullptr;
  // Parsed into a local first, so a bad text leaves the node's value as it was.
  if (!GraphType::fromString(v, s, rootGraph())) return false;
  setNodeValue(n, v);
  return true;
}

bool GraphProperty::setAllNodeStringValue(const std::string& s) {
  Graph* v = nullptr;
  if (!GraphType::fromString(v, s, rootGraph())) return false;
  setAllNodeValue(v);
  return true;
}

}  // namespace vkr
