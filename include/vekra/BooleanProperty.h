// BooleanProperty: a boolean per node and per edge (selections, flags); the default is false.
#ifndef VEKRA_BOOLEANPROPERTY_H
#define VEKRA_BOOLEANPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<BooleanType, BooleanType, PropertyInterface>;

class VEKRA_API BooleanProperty
    : public AbstractProperty<BooleanType, BooleanType, PropertyInterface> {
 public:
  // Type name of the class in graph files: "bool".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  BooleanProperty(Graph* g, std::string n = "");

  // A new BooleanProperty registered in g under name; null when g is null or already
  // has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

}  // namespace vkr

#endif
