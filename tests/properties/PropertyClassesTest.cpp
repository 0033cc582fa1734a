// The list of the fifteen property classes and its dispatch: the order in
// which type names are matched, names that match nothing, and the class a
// property is handed over as.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "../core/CountingProperty.h"
#include "vekra/Graph.h"
#include "vekra/PropertyClasses.h"

namespace {

// type_index wraps type_info in a value that can be copied and compared, so it can be stored in a
// pair and a vector.
typedef std::pair<std::string, std::type_index> NamedClass;

// The classes with their type names written out, in the order the VKRB import
// tries them.
const std::vector<NamedClass>& expectedClasses() {
  // The names are literals instead of the propertyTypename constants, so a changed constant or a
  // moved class fails the test. The table is built on the first call and shared by the tests after
  // that.
  static const std::vector<NamedClass> classes = {
      {"graph", typeid(vkr::GraphProperty)},
      {"double", typeid(vkr::DoubleProperty)},
      {"layout", typeid(vkr::LayoutProperty)},
      {"size", typeid(vkr::SizeProperty)},
      {"color", typeid(vkr::ColorProperty)},
      {"int", typeid(vkr::IntegerProperty)},
      {"bool", typeid(vkr::BooleanProperty)},
      {"string", typeid(vkr::StringProperty)},
      {"vector<size>", typeid(vkr::SizeVectorProperty)},
      {"vector<color>", typeid(vkr::ColorVectorProperty)},
      {"vector<coord>", typeid(vkr::CoordVectorProperty)},
      {"vector<double>", typeid(vkr::DoubleVectorProperty)},
      {"vector<int>", typeid(vkr::IntegerVectorProperty)},
      {"vector<bool>", typeid(vkr::BooleanVectorProperty)},
      {"vector<string>", typeid(vkr::StringVectorProperty)},
  };
  return classes;
}

TEST(PropertyClasses, ListsTheFifteenClassesInDispatchOrder) {
  std::vector<NamedClass> listed;
  // The tag is a mere carrier of a type: the generic lambda is instantiated for each class and
  // reads it as decltype(tag)::type.
  vkr::forEachPropertyClass([&](auto tag) {
    typedef typename decltype(tag)::type P;
    listed.emplace_back(P::propertyTypename, typeid(P));
  });
  // Comparing whole vectors checks names, classes, order and number in one step.
  EXPECT_EQ(listed, expectedClasses());
}

TEST(PropertyClasses, EachTypeNameSelectsItsClassOnce) {
  for (const NamedClass& c : expectedClasses()) {
    // A vector instead of a single variable, so a second call for the same name would show as two
    // entries and fail.
    std::vector<std::type_index> called;
    EXPECT_TRUE(vkr::withPropertyClass(c.first, [&](auto tag) {
      called.push_back(typeid(typename decltype(tag)::type));
    })) << c.first;
    EXPECT_EQ(called, std::vector<std::type_index>{c.second}) << c.first;
  }
}

TEST(PropertyClasses, NamesOfNoClassSelectNothing) {
  // The entries vary case, spaces and completeness around valid names. std::string("int\0", 4) has
  // four characters; without the explicit length the text would end at the NUL and equal the valid
  // name "int".
  const std::string unknown[] = {"",        "Graph",        " int",         "int ",
                                 "vector<", "vector<Int>",  "vector<int> ", std::string("int\0", 4),
                                 "coord",   "vector<graph>", "counting"};
  for (const std::string& name : unknown) {
    int calls = 0;
    EXPECT_FALSE(vkr::withPropertyClass(name, [&](auto) { ++calls; })) << name;
    EXPECT_EQ(calls, 0) << name;
  }
}

// A class derived from one of the list.
class DerivedIntegerProperty : public vkr::IntegerProperty {
 public:
  // Built without a graph, since dispatch depends on the class of the object alone.
  DerivedIntegerProperty() : vkr::IntegerProperty(nullptr) {}
};

TEST(PropertyClasses, EachPropertyIsHandedOverAsItsClass) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::forEachPropertyClass([&](auto tag) {
    typedef typename decltype(tag)::type P;
    // The type name makes each property name different, so the fifteen properties can live side by
    // side in one graph.
    P* prop = g->getLocalProperty<P>("p " + P::propertyTypename);
    // Inside the lambda a failed ASSERT leaves just this call, so the remaining classes are still
    // tested.
    ASSERT_NE(prop, nullptr);
    vkr::PropertyInterface& asInterface = *prop;
    // The address is kept beside the type to show that the visitor receives the property itself
    // and not a copy.
    std::vector<std::pair<std::type_index, const void*>> calls;
    EXPECT_TRUE(vkr::withPropertyOf(asInterface, [&](auto& q) {
      // Checked at compile time: a mutable property must arrive as a mutable reference, and below
      // a const one as const.
      static_assert(!std::is_const<std::remove_reference_t<decltype(q)>>::value, "mutable form");
      calls.emplace_back(typeid(std::remove_reference_t<decltype(q)>), &q);
    }));
    const vkr::PropertyInterface& asConst = *prop;
    EXPECT_TRUE(vkr::withPropertyOf(asConst, [&](auto& q) {
      static_assert(std::is_const<std::remove_reference_t<decltype(q)>>::value, "const form");
      calls.emplace_back(typeid(std::remove_reference_t<decltype(q)>), &q);
    }));
    // One expected pair serves both calls because typeid ignores top-level const: typeid(const P)
    // equals typeid(P).
    const std::pair<std::type_index, const void*> expected(typeid(P), prop);
    EXPECT_EQ(calls, (std::vector<std::pair<std::type_index, const void*>>{expected, expected}))
        << P::propertyTypename;
  });
}

TEST(PropertyClasses, ADerivedClassCountsAsItsBaseAndAnOtherPropertyAsNone) {
  DerivedIntegerProperty derived;
  std::vector<std::type_index> called;
  EXPECT_TRUE(vkr::withPropertyOf(static_cast<vkr::PropertyInterface&>(derived), [&](auto& q) {
    // typeid is applied to a type here, not to the object, so it reports the static type of q. The
    // object is a DerivedIntegerProperty, yet the visitor sees an IntegerProperty.
    called.push_back(typeid(std::remove_reference_t<decltype(q)>));
  }));
  EXPECT_EQ(called, std::vector<std::type_index>{typeid(vkr::IntegerProperty)});

  int alive = 0;
  CountingProperty other(alive);
  int calls = 0;
  // A property of a class outside the list must reach neither the mutable nor the const form; both
  // add to the same counter, which has to stay 0.
  EXPECT_FALSE(vkr::withPropertyOf(static_cast<vkr::PropertyInterface&>(other), [&](auto&) { ++calls; }));
  EXPECT_FALSE(vkr::withPropertyOf(static_cast<const vkr::PropertyInterface&>(other), [&](auto&) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

}  // namespace
