// DoubleProperty: a double per node and per edge (IEEE 754 binary64, 8 bytes in
// binary form); the default is 0.0. Values compare exactly.
#ifndef VEKRA_DOUBLEPROPERTY_H
#define VEKRA_DOUBLEPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/MinMaxProperty.h"
#include "vekra/NumericProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<DoubleType, DoubleType, NumericProperty>;
extern template class VEKRA_API MinMaxProperty<DoubleType, DoubleType, NumericProperty>;

class VEKRA_API DoubleProperty : public MinMaxProperty<DoubleType, DoubleType, NumericProperty> {
 public:
  // Type name of the class in graph files: "double".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  DoubleProperty(Graph* g, std::string n = "");

  // A new DoubleProperty registered in g under name; null when g is null or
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
