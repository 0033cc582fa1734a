// Home of LayoutProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/LayoutProperty.h"

namespace vkr {

template class AbstractProperty<PointType, LineType, PropertyInterface>;
template class MinMaxProperty<PointType, LineType, PropertyInterface>;

const std::string LayoutProperty::propertyTypename = "layout";

LayoutProperty::LayoutProperty(Graph* g, std::string n)
    : MinMaxProperty<PointType, LineType, PropertyInterface>(g, n) {}

PropertyInterface* LayoutProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<LayoutProperty>(name);
}

std::string LayoutProperty::getTypename() const { return propertyTypename; }

}  // namespace vkr
