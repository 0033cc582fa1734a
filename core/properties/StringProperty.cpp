// Home of StringProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/StringProperty.h"

namespace vkr {

template class AbstractProperty<StringType, StringType, PropertyInterface>;

const std::string StringProperty::propertyTypename = "string";

StringProperty::StringProperty(Graph* g, std::string n)
    : AbstractProperty<StringType, StringType, PropertyInterface>(g, n) {}

PropertyInterface* StringProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<StringProperty>(name);
}

std::string StringProperty::getTypename() const { return propertyTypename; }

}  // namespace vkr
