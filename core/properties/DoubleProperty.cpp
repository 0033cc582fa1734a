// Home of DoubleProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/DoubleProperty.h"

namespace vkr {

// Offers double values through the NumericProperty interface, so code that knows only that
// interface can read nodes, edges and defaults without knowing the stored type. The template bases
// keep the values; the getters here only read them.
template class AbstractProperty<DoubleType, DoubleType, NumericProperty>;
template class MinMaxProperty<DoubleType, DoubleType, NumericProperty>;

const std::string DoubleProperty::propertyTypename = "double";

DoubleProperty::DoubleProperty(Graph* g, std::string n)
    : MinMaxProperty<DoubleType, DoubleType, NumericProperty>(g, n) {}

PropertyInterface* DoubleProperty::clonePrototype(Graph* g, const std::string& name) {
  // Null means no graph was given or g already has a local property of this name, which is not
  // passed off as a new clone.
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<DoubleProperty>(name);
}

std::string DoubleProperty::getTypename() const { return propertyTypename; }

double DoubleProperty::getNodeDoubleValue(const node n) const {
  return static_cast<double>(getNodeValue(n));
}
double DoubleProperty::getEdgeDoubleValue(const edge e) const {
  return static_cast<double>(getEdgeValue(e));
}
double DoubleProperty::getNodeDoubleDefaultValue() const {
  return static_cast<double>(getNodeDefaultValue());
}
double DoubleProperty::getEdgeDoubleDefaultValue() const {
  return static_cast<double>(getEdgeDefaultValue());
}

}  // namespace vkr
