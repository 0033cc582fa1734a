// Home of SizeProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/SizeProperty.h"

namespace vkr {

template class AbstractProperty<SizeType, SizeType, PropertyInterface>;

const std::string SizeProperty::propertyTypename = "size";

SizeProperty::SizeProperty(Graph* g, std::string n)
    : AbstractProperty<SizeType, SizeType, PropertyInterface>(g, n) {}

PropertyInterface* SizeProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<SizeProperty>(name);
}

std::string SizeProperty::getTypename() const { return propertyTypename; }

}  // namespace vkr
