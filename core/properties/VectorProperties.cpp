// Home of the seven vector properties: their type names, out-of-line members
// and the one instantiation of their template bases.
#include "vekra/VectorProperties.h"

namespace vkr {

// Builds the properties whose node and edge values are lists, each from a pair of types: one for
// the whole list and one for a single element. The storage base depends only on the list type, the
// vector base on both. The classes themselves add just a type name, a constructor that passes
// graph and name on, and clonePrototype, which makes a property of the same class in another
// graph.
template class AbstractProperty<StringVectorType, StringVectorType, PropertyInterface>;
template class AbstractProperty<BooleanVectorType, BooleanVectorType, PropertyInterface>;
// The arguments must match the base used by the class below exactly. Another number after Color
// would name a different type, and this line would then instantiate a base that no property here
// uses.
template class AbstractProperty<SerializableVectorType<Color, 1>, SerializableVectorType<Color, 1>,
                                PropertyInterface>;
// Serves both CoordVectorProperty and SizeVectorProperty, as their lists have the same type. A
// second line for sizes would be a duplicate explicit instantiation, which the language forbids.
template class AbstractProperty<SerializableVectorType<Coord, 1>, SerializableVectorType<Coord, 1>,
                                PropertyInterface>;
template class AbstractProperty<SerializableVectorType<double, 0>,
                                SerializableVectorType<double, 0>, PropertyInterface>;
template class AbstractProperty<SerializableVectorType<int, 0>, SerializableVectorType<int, 0>,
                                PropertyInterface>;

// The element type takes part from here on, so seven lines are needed where six were enough above.
template class AbstractVectorProperty<StringVectorType, StringType, PropertyInterface>;
template class AbstractVectorProperty<BooleanVectorType, BooleanType, PropertyInterface>;
template class AbstractVectorProperty<SerializableVectorType<Color, 1>, ColorType,
                                      PropertyInterface>;
template class AbstractVectorProperty<SerializableVectorType<Coord, 1>, PointType,
                                      PropertyInterface>;
// Same list type as the line before, but with SizeType for the element, which makes it a separate
// base class.
template class AbstractVectorProperty<SerializableVectorType<Coord, 1>, SizeType,
                                      PropertyInterface>;
template class AbstractVectorProperty<SerializableVectorType<double, 0>, DoubleType,
                                      PropertyInterface>;
template class AbstractVectorProperty<SerializableVectorType<int, 0>, IntegerType,
                                      PropertyInterface>;

// A std::string with static storage is built at program start, in no fixed order relative to other
// source files. Static initialisers elsewhere must not count on it being set.
const std::string StringVectorProperty::propertyTypename = "vector<string>";

StringVectorProperty::StringVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<StringVectorType, StringType, PropertyInterface>(g, n) {}

// Reads nothing from this object: the new property shares its class, not its values or defaults.
PropertyInterface* StringVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  // The test must come before getLocalProperty, so that a property g already owns under this name
  // is not returned as a clone.
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<StringVectorProperty>(name);
}

std::string StringVectorProperty::getTypename() const { return propertyTypename; }

const std::string BooleanVectorProperty::propertyTypename = "vector<bool>";

BooleanVectorProperty::BooleanVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<BooleanVectorType, BooleanType, PropertyInterface>(g, n) {}

PropertyInterface* BooleanVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  // g is tested first because the || stops there for null, before hasLocalProperty would be called
  // through it.
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<BooleanVectorProperty>(name);
}

std::string BooleanVectorProperty::getTypename() const { return propertyTypename; }

const std::string ColorVectorProperty::propertyTypename = "vector<color>";

ColorVectorProperty::ColorVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<SerializableVectorType<Color, 1>, ColorType, PropertyInterface>(g, n) {
}

PropertyInterface* ColorVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<ColorVectorProperty>(name);
}

std::string ColorVectorProperty::getTypename() const { return propertyTypename; }

const std::string CoordVectorProperty::propertyTypename = "vector<coord>";

CoordVectorProperty::CoordVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<SerializableVectorType<Coord, 1>, PointType, PropertyInterface>(g, n) {
}

PropertyInterface* CoordVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  // Only local properties block the name; the test does not ask about properties g may inherit
  // from a graph above it.
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<CoordVectorProperty>(name);
}

std::string CoordVectorProperty::getTypename() const { return propertyTypename; }

// This name is what tells a list of sizes from a list of coords, since both store the same C++
// type.
const std::string SizeVectorProperty::propertyTypename = "vector<size>";

// Passing PointType here would not match the header's base class; the element type is the only
// difference from CoordVectorProperty's base.
SizeVectorProperty::SizeVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<SerializableVectorType<Coord, 1>, SizeType, PropertyInterface>(g, n) {}

PropertyInterface* SizeVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<SizeVectorProperty>(name);
}

std::string SizeVectorProperty::getTypename() const { return propertyTypename; }

const std::string DoubleVectorProperty::propertyTypename = "vector<double>";

DoubleVectorProperty::DoubleVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<SerializableVectorType<double, 0>, DoubleType, PropertyInterface>(g,
                                                                                               n) {}

PropertyInterface* DoubleVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<DoubleVectorProperty>(name);
}

std::string DoubleVectorProperty::getTypename() const { return propertyTypename; }

const std::string IntegerVectorProperty::propertyTypename = "vector<int>";

IntegerVectorProperty::IntegerVectorProperty(Graph* g, std::string n)
    : AbstractVectorProperty<SerializableVectorType<int, 0>, IntegerType, PropertyInterface>(g, n) {
}

PropertyInterface* IntegerVectorProperty::clonePrototype(Graph* g, const std::string& name) {
  // Null covers two cases, no graph and a taken name, and the caller cannot tell them apart from
  // the result.
  if (g == nullptr || g->hasLocalProperty(name)) return nullptr;
  return g->getLocalProperty<IntegerVectorProperty>(name);
}

std::string IntegerVectorProperty::getTypename() const { return propertyTypename; }

}  // namespace vkr
