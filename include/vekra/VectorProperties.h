// The seven vector properties: a list of values per node and per edge, the
// default being the empty list, with the element-wise access of
// AbstractVectorProperty. CoordVectorProperty and SizeVectorProperty hold the
// same values (lists of three-float points, compared with a tolerance) on one
// AbstractProperty instantiation; they differ in class and type name only.
#ifndef VEKRA_VECTORPROPERTIES_H
#define VEKRA_VECTORPROPERTIES_H

#include <string>
#include <vector>

#include "vekra/AbstractProperty.h"
#include "vekra/Color.h"
#include "vekra/PropertyTypes.h"
#include "vekra/SerializableType.h"
#include "vekra/Vector.h"

namespace vkr {

// Lists of points order lexicographically over their points; two components
// differ only when they are more than POINT_EPSILON (2^-11.5, the square root
// of the single-precision epsilon) apart, and the first component (x, y, z)
// that differs decides. Lists agreeing on a common prefix order by length.
template <>
struct PropertyValueOrder<SerializableVectorType<Coord, 1> > {
  static constexpr double POINT_EPSILON = 0.00034526698300124393;
  static int compare(const std::vector<Coord>& a, const std::vector<Coord>& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
      for (unsigned int c = 0; c < 3; ++c) {
        const double d = static_cast<double>(a[i][c]) - static_cast<double>(b[i][c]);
        if (d > POINT_EPSILON) return 1;
        if (d < -POINT_EPSILON) return -1;
      }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
};

extern template class VEKRA_API
    AbstractProperty<StringVectorType, StringVectorType, PropertyInterface>;
extern template class VEKRA_API
    AbstractProperty<BooleanVectorType, BooleanVectorType, PropertyInterface>;
extern template class VEKRA_API AbstractProperty<
    SerializableVectorType<Color, 1>, SerializableVectorType<Color, 1>, PropertyInterface>;
extern template class VEKRA_API AbstractProperty<
    SerializableVectorType<Coord, 1>, SerializableVectorType<Coord, 1>, PropertyInterface>;
extern template class VEKRA_API AbstractProperty<
    SerializableVectorType<double, 0>, SerializableVectorType<double, 0>, PropertyInterface>;
extern template class VEKRA_API AbstractProperty<SerializableVectorType<int, 0>,
                                                 SerializableVectorType<int, 0>, PropertyInterface>;

extern template class VEKRA_API
    AbstractVectorProperty<StringVectorType, StringType, PropertyInterface>;
extern template class VEKRA_API
    AbstractVectorProperty<BooleanVectorType, BooleanType, PropertyInterface>;
extern template class VEKRA_API
    AbstractVectorProperty<SerializableVectorType<Color, 1>, ColorType, PropertyInterface>;
extern template class VEKRA_API
    AbstractVectorProperty<SerializableVectorType<Coord, 1>, PointType, PropertyInterface>;
extern template class VEKRA_API
    AbstractVectorProperty<SerializableVectorType<Coord, 1>, SizeType, PropertyInterface>;
extern template class VEKRA_API
    AbstractVectorProperty<SerializableVectorType<double, 0>, DoubleType, PropertyInterface>;
extern template class VEKRA_API
    AbstractVectorProperty<SerializableVectorType<int, 0>, IntegerType, PropertyInterface>;

// A list of strings per node and per edge; type name "vector<string>".
class VEKRA_API StringVectorProperty
    : public AbstractVectorProperty<StringVectorType, StringType, PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  StringVectorProperty(Graph* g, std::string n = "");
  // A new StringVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

// A list of booleans per node and per edge; type name "vector<bool>".
class VEKRA_API BooleanVectorProperty
    : public AbstractVectorProperty<BooleanVectorType, BooleanType, PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  BooleanVectorProperty(Graph* g, std::string n = "");
  // A new BooleanVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

// A list of colours per node and per edge; type name "vector<color>".
class VEKRA_API ColorVectorProperty
    : public AbstractVectorProperty<SerializableVectorType<Color, 1>, ColorType,
                                    PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  ColorVectorProperty(Graph* g, std::string n = "");
  // A new ColorVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

// A list of points per node and per edge; type name "vector<coord>".
class VEKRA_API CoordVectorProperty
    : public AbstractVectorProperty<SerializableVectorType<Coord, 1>, PointType,
                                    PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  CoordVectorProperty(Graph* g, std::string n = "");
  // A new CoordVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

// A list of sizes per node and per edge; type name "vector<size>".
class VEKRA_API SizeVectorProperty
    : public AbstractVectorProperty<SerializableVectorType<Coord, 1>, SizeType, PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  SizeVectorProperty(Graph* g, std::string n = "");
  // A new SizeVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

// A list of doubles per node and per edge; type name "vector<double>".
class VEKRA_API DoubleVectorProperty
    : public AbstractVectorProperty<SerializableVectorType<double, 0>, DoubleType,
                                    PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  DoubleVectorProperty(Graph* g, std::string n = "");
  // A new DoubleVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

// A list of integers per node and per edge; type name "vector<int>".
class VEKRA_API IntegerVectorProperty
    : public AbstractVectorProperty<SerializableVectorType<int, 0>, IntegerType,
                                    PropertyInterface> {
 public:
  static const std::string propertyTypename;
  // A property of g (not owned, may be null) named n, holding empty lists.
  IntegerVectorProperty(Graph* g, std::string n = "");
  // A new IntegerVectorProperty registered in g under name; null when g is null or
  // already has an own property of that name.
  PropertyInterface* clonePrototype(Graph* g, const std::string& name) override;
  std::string getTypename() const override;
};

}  // namespace vkr

#endif
