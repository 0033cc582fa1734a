// StringProperty: a string per node and per edge; the default is the empty string.
#ifndef VEKRA_STRINGPROPERTY_H
#define VEKRA_STRINGPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<StringType, StringType, PropertyInterface>;

class VEKRA_API StringProperty
    : public AbstractProperty<StringType, StringType, PropertyInterface> {
 public:
  // Type name of the class in graph files: "string".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  StringProperty(Graph* g, std::string n = "");

  // A new StringProperty registered in g under name; null when g is null or already
  // has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

}  // namespace vkr

#endif
