// NumericProperty: the base of the properties whose node and edge values are
// numbers (DoubleProperty, IntegerProperty). It lets code read any of them as
// doubles without knowing the exact class.
#ifndef VEKRA_NUMERICPROPERTY_H
#define VEKRA_NUMERICPROPERTY_H

#include "vekra/Edge.h"
#include "vekra/Export.h"
#include "vekra/Node.h"
#include "vekra/PropertyInterface.h"

namespace vkr {

class VEKRA_API NumericProperty : public PropertyInterface {
 public:
  ~NumericProperty() override;

  // The element's value (own or default), and the defaults, as doubles.
  virtual double getNodeDoubleValue(const node n) const = 0;
  virtual double getEdgeDoubleValue(const edge e) const = 0;
  virtual double getNodeDoubleDefaultValue() const = 0;
  virtual double getEdgeDoubleDefaultValue() const = 0;
};

}  // namespace vkr

#endif
