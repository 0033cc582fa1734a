// Home of BooleanProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/BooleanProperty.h"

namespace vkr {

template class AbstractProperty<BooleanType, BooleanType, PropertyInterface>;

const std::string BooleanProperty::propertyTypename = "bool";

BooleanProperty::BooleanProperty(Graph* g, std::string n)
    : AbstractProperty<BooleanType, BooleanType, PropertyInterface>(g, n) {}

PropertyInterface* BooleanProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<BooleanProperty>(name);
}

std::string BooleanProperty::getTypename() const { return propertyTypename; }

}  // namespace vkr
