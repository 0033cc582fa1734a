// Home of ColorProperty: its type name, its out-of-line members and the one
// instantiation of its template bases.
#include "vekra/ColorProperty.h"

namespace vkr {

template class AbstractProperty<ColorType, ColorType, PropertyInterface>;

const std::string ColorProperty::propertyTypename = "color";

ColorProperty::ColorProperty(Graph* g, std::string n)
    : AbstractProperty<ColorType, ColorType, PropertyInterface>(g, n) {}

PropertyInterface* ColorProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<ColorProperty>(name);
}

std::string ColorProperty::getTypename() const { return propertyTypename; }

}  // namespace vkr
