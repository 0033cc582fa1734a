// ColorProperty: a Color per node and per edge; the default is opaque black (0, 0, 0, 255).
#ifndef VEKRA_COLORPROPERTY_H
#define VEKRA_COLORPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<ColorType, ColorType, PropertyInterface>;

class VEKRA_API ColorProperty : public AbstractProperty<ColorType, ColorType, PropertyInterface> {
 public:
  // Type name of the class in graph files: "color".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  ColorProperty(Graph* g, std::string n = "");

  // A new ColorProperty registered in g under name; null when g is null or already
  // has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

}  // namespace vkr

#endif
