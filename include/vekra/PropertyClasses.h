// PropertyClasses: the one list of the framework's fifteen property classes,
// and the dispatch over it by type name or by the class of a property. Code
// that handles every class (readers, writers, comparisons) goes through these,
// so that a class is added in one place.
#ifndef VEKRA_PROPERTYCLASSES_H
#define VEKRA_PROPERTYCLASSES_H

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "vekra/Properties.h"

namespace vkr {

// The fifteen classes, in the order in which a type name is matched against
// them (the order of the VKRB import). A type list only: nothing of this type
// is ever built.
typedef std::tuple<GraphProperty, DoubleProperty, LayoutProperty, SizeProperty, ColorProperty,
                   IntegerProperty, BooleanProperty, StringProperty, SizeVectorProperty,
                   ColorVectorProperty, CoordVectorProperty, DoubleVectorProperty,
                   IntegerVectorProperty, BooleanVectorProperty, StringVectorProperty>
    PropertyClasses;

// The empty argument by which a class reaches a generic callback:
// `[](auto tag) { typedef typename decltype(tag)::type P; ... }`.
template <class P>
struct PropertyClassTag {
  typedef P type;
};

namespace detail {

template <class F, std::size_t... I>
void forEachPropertyClass(F& f, std::index_sequence<I...>) {
  (static_cast<void>(f(PropertyClassTag<std::tuple_element_t<I, PropertyClasses>>())), ...);
}

template <class F, std::size_t... I>
bool withPropertyClass(const std::string& typeName, F& f, std::index_sequence<I...>) {
  // || stops at the first class whose name matches.
  return ((std::tuple_element_t<I, PropertyClasses>::propertyTypename == typeName &&
           (static_cast<void>(f(PropertyClassTag<std::tuple_element_t<I, PropertyClasses>>())), true)) ||
          ...);
}

template <class Base, class F, std::size_t... I>
bool withPropertyOf(Base& p, F& f, std::index_sequence<I...>) {
  return ([&] {
    typedef std::tuple_element_t<I, PropertyClasses> P;
    typedef std::conditional_t<std::is_const<Base>::value, const P, P> Target;
    Target* q = dynamic_cast<Target*>(&p);
    if (q == nullptr) return false;
    f(*q);
    return true;
  }() || ...);
}

constexpr std::size_t PROPERTY_CLASS_COUNT = std::tuple_size<PropertyClasses>::value;

}  // namespace detail

// Calls f(PropertyClassTag<P>()) once for each class P, in list order.
template <class F>
void forEachPropertyClass(F&& f) {
  detail::forEachPropertyClass(f, std::make_index_sequence<detail::PROPERTY_CLASS_COUNT>());
}

// Calls f(PropertyClassTag<P>()) for the first class P whose propertyTypename
// equals typeName, and returns true; false, without calling f, when no class
// has that name (the comparison is exact: case, spaces and NULs count). At most
// fifteen string comparisons; f's result is ignored.
template <class F>
bool withPropertyClass(const std::string& typeName, F&& f) {
  return detail::withPropertyClass(typeName, f, std::make_index_sequence<detail::PROPERTY_CLASS_COUNT>());
}

// Calls f(P&) with p as the first class P of the list that p is an instance of
// (a class derived from P counts as P), and returns true; false, without
// calling f, when p is none of them. At most fifteen dynamic_casts: meant once
// per property, not per value.
template <class F>
bool withPropertyOf(PropertyInterface& p, F&& f) {
  return detail::withPropertyOf(p, f, std::make_index_sequence<detail::PROPERTY_CLASS_COUNT>());
}

// The same for a const property: f receives a const P&.
template <class F>
bool withPropertyOf(const PropertyInterface& p, F&& f) {
  return detail::withPropertyOf(p, f, std::make_index_sequence<detail::PROPERTY_CLASS_COUNT>());
}

}  // namespace vkr

#endif
