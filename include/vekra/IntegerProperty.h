// IntegerProperty: a 32-bit signed integer per node and per edge (4 bytes, two's
// complement, in binary form); the default is 0.
#ifndef VEKRA_INTEGERPROPERTY_H
#define VEKRA_INTEGERPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/MinMaxProperty.h"
#include "vekra/NumericProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<IntegerType, IntegerType, NumericProperty>;
extern template class VEKRA_API MinMaxProperty<IntegerType, IntegerType, NumericProperty>;

class VEKRA_API IntegerProperty : public MinMaxProperty<IntegerType, IntegerType, NumericProperty> {
 public:
  // Type name of the class in graph files: "int".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  IntegerProperty(Graph* g, std::string n = "");

  // A new IntegerProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;

  double getNodeDoubleValue(const node n) const override;
  double getEdgeDoubleValue(const edge e) const override;
  double getNodeDoubleDefaultValue() const override;
  double getEdgeDoubleDefaultValue() const override;
};

}  // namespace vkr

#endif
