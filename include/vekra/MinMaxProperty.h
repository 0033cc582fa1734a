// MinMaxProperty: a property that can tell the least and the greatest node and
// edge value over the elements of a graph. The extremes are computed on demand,
// one pass over the graph's elements per call; nothing is cached.
#ifndef VEKRA_MINMAXPROPERTY_H
#define VEKRA_MINMAXPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/Vector.h"

namespace vkr {

// How MinMaxProperty folds values: the value's own <, except for points, whose
// extremes are taken component by component (the corners of the bounding box).
template <class T>
struct MinMaxFold {
  static void takeMin(T& acc, const T& v) {
    if (v < acc) acc = v;
  }
  static void takeMax(T& acc, const T& v) {
    if (acc < v) acc = v;
  }
};

template <>
struct MinMaxFold<Coord> {
  static void takeMin(Coord& acc, const Coord& v) {
    for (unsigned int i = 0; i < 3; ++i)
      if (v[i] < acc[i]) acc[i] = v[i];
  }
  static void takeMax(Coord& acc, const Coord& v) {
    for (unsigned int i = 0; i < 3; ++i)
      if (acc[i] < v[i]) acc[i] = v[i];
  }
};

template <class nodeType, class edgeType, class propType = PropertyInterface>
class VEKRA_API MinMaxProperty : public AbstractProperty<nodeType, edgeType, propType> {
 public:
  typedef typename nodeType::RealType NodeValue;
  typedef typename edgeType::RealType EdgeValue;

  MinMaxProperty(Graph* g, std::string n) : AbstractProperty<nodeType, edgeType, propType>(g, n) {}

  // Extremes over the elements of g (the property's own graph when g is null).
  // Without a graph or without elements: the default value.
  NodeValue getNodeMin(Graph* g = nullptr) const { return nodeExtreme(g, true); }
  NodeValue getNodeMax(Graph* g = nullptr) const { return nodeExtreme(g, false); }
  EdgeValue getEdgeMin(Graph* g = nullptr) const { return edgeExtreme(g, true); }
  EdgeValue getEdgeMax(Graph* g = nullptr) const { return edgeExtreme(g, false); }

 private:
  NodeValue nodeExtreme(Graph* g, bool least) const;
  EdgeValue edgeExtreme(Graph* g, bool least) const;
};

template <class nodeType, class edgeType, class propType>
typename nodeType::RealType MinMaxProperty<nodeType, edgeType, propType>::nodeExtreme(
    Graph* g, bool least) const {
  if (g == nullptr) g = this->graph;
  NodeValue acc = this->getNodeDefaultValue();
  if (g == nullptr) return acc;
  Iterator<node>* it = g->getNodes();
  bool first = true;
  while (it->hasNext()) {
    const node n = it->next();
    const NodeValue& v = this->getNodeValue(n);
    if (first) {
      acc = v;
      first = false;
    } else if (least) {
      MinMaxFold<NodeValue>::takeMin(acc, v);
    } else {
      MinMaxFold<NodeValue>::takeMax(acc, v);
    }
  }
  delete it;
  return acc;
}

template <class nodeType, class edgeType, class propType>
typename edgeType::RealType MinMaxProperty<nodeType, edgeType, propType>::edgeExtreme(
    Graph* g, bool least) const {
  if (g == nullptr) g = this->graph;
  EdgeValue acc = this->getEdgeDefaultValue();
  if (g == nullptr) return acc;
  Iterator<edge>* it = g->getEdges();
  bool first = true;
  while (it->hasNext()) {
    const edge e = it->next();
    const EdgeValue& v = this->getEdgeValue(e);
    if (first) {
      acc = v;
      first = false;
    } else if (least) {
      MinMaxFold<EdgeValue>::takeMin(acc, v);
    } else {
      MinMaxFold<EdgeValue>::takeMax(acc, v);
    }
  }
  delete it;
  return acc;
}

}  // namespace vkr

#endif
