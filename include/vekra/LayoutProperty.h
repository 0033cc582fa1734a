// LayoutProperty: the drawing of a graph. Each node holds its position (a
// three-float point, 12 bytes in binary form, default (0, 0, 0)); each edge its
// bends (a list of points, u32 count then the points; default no bend). Values
// compare exactly. getNodeMin/getNodeMax give the corners of the bounding box
// of the node positions.
#ifndef VEKRA_LAYOUTPROPERTY_H
#define VEKRA_LAYOUTPROPERTY_H

#include <string>

#include "vekra/AbstractProperty.h"
#include "vekra/MinMaxProperty.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

extern template class VEKRA_API AbstractProperty<PointType, LineType, PropertyInterface>;
extern template class VEKRA_API MinMaxProperty<PointType, LineType, PropertyInterface>;

class VEKRA_API LayoutProperty : public MinMaxProperty<PointType, LineType, PropertyInterface> {
 public:
  // Type name of the class in graph files: "layout".
  static const std::string propertyTypename;

  // A property of g (not owned, may be null) named n, holding the defaults.
  LayoutProperty(Graph* g, std::string n = "");

  // A new LayoutProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

}  // namespace vkr

#endif
