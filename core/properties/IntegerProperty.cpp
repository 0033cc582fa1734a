// Home of IntegerProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/IntegerProperty.h"

namespace vkr {

// Stores integers but answers through NumericProperty in double, so numeric code can treat it like
// a property of doubles. Values and defaults come from the template bases and are converted on
// each call.
template class AbstractProperty<IntegerType, IntegerType, NumericProperty>;
template class MinMaxProperty<IntegerType, IntegerType, NumericProperty>;

const std::string IntegerProperty::propertyTypename = "int";

IntegerProperty::IntegerProperty(Graph* g, std::string n)
    : MinMaxProperty<IntegerType, IntegerType, NumericProperty>(g, n) {}

PropertyInterface* IntegerProperty::clonePrototype(Graph* g, const std::string& name) {
  // The caller must expect null, both for a missing graph and for a name already taken locally in
  // g.
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<IntegerProperty>(name);
}

std::string IntegerProperty::getTypename() const { return propertyTypename; }

double IntegerProperty::getNodeDoubleValue(const node n) const {
  // A double holds every 32-bit integer exactly, so nothing is rounded: 2147483647 stays
  // 2147483647.
  return static_cast<double>(getNodeValue(n));
}
double IntegerProperty::getEdgeDoubleValue(const edge e) const {
  return static_cast<double>(getEdgeValue(e));
}
double IntegerProperty::getNodeDoubleDefaultValue() const {
  return static_cast<double>(getNodeDefaultValue());
}
double IntegerProperty::getEdgeDoubleDefaultValue() const {
  return static_cast<double>(getEdgeDefaultValue());
}

}  // namespace vkr
