// SizeProperty: the size of each node and edge as three floats (width, height,
// depth; 12 bytes in binary form); the default is (0, 0, 0). Values compare
// exactly.
#ifndef VEKRA_SIZEPROPERTY_H
#define VEKRA_SIZEPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<SizeType, SizeType, PropertyInterface>;

class VEKRA_API SizeProperty : public AbstractProperty<SizeType, SizeType, PropertyInterface> {
 public:
  // Type name of the class in graph files: "size".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  SizeProperty(Graph* g, std::string n = "");

  // A new SizeProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

}  // namespace vkr

#endif
