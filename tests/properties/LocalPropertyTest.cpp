// Graph::getLocalProperty over the fifteen classes, clonePrototype, and run-time
// type tests of properties between the core library and the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "PropertyCases.h"

using namespace vkr;
using namespace proptest;

namespace {

// Instantiated once for each class of AllProperties, and gtest builds a new fixture object per
// test, so a name registered in one test is absent from the next. The base class depends on P,
// which is why the tests reach its members through this->.
template <class P>
class LocalProperty : public ::testing::Test {
 protected:
  // A class other than P, to hold a name P is then asked for.
  typedef typename std::conditional<std::is_same<P, StringProperty>::value, BooleanProperty,
                                    StringProperty>::type Other;

  // Counts matches instead of stopping at the first, so a name registered twice shows up as 2,
  // which a plain lookup would hide.
  size_t namesEqualTo(const Graph* g, const std::string& name) const {
    const std::vector<std::string> names = g->getLocalPropertyNames();
    return std::count(names.begin(), names.end(), name);
  }

  Hierarchy h;
};

TYPED_TEST_SUITE(LocalProperty, AllProperties, PropertyNames);

TYPED_TEST(LocalProperty, SameNameAndClassGiveTheSameObject) {
  // The template keyword is required: the type of this->h is dependent here, and without the
  // keyword the < would be parsed as less-than.
  TypeParam* a = this->h.root->template getLocalProperty<TypeParam>("viewThing");
  ASSERT_NE(a, nullptr);
  TypeParam* b = this->h.root->template getLocalProperty<TypeParam>("viewThing");
  EXPECT_EQ(a, b);
  // The second request has to find the first property. If it had added another one, this count
  // would be 2.
  EXPECT_EQ(this->namesEqualTo(this->h.root.get(), "viewThing"), 1u);
  EXPECT_EQ(this->h.root->findProperty("viewThing"), a);
  EXPECT_EQ(a->getName(), "viewThing");
  EXPECT_EQ(a->getGraph(), this->h.root.get());
  EXPECT_EQ(a->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(a->numberOfNonDefaultValuatedEdges(), 0u);
}

// Other is BooleanProperty when TypeParam is StringProperty and StringProperty otherwise, so the
// class that holds the name differs from the class asked for in each instantiation.
TYPED_TEST(LocalProperty, NameHeldByAnotherClassYieldsNullAndLeavesItAlone) {
  typedef typename TestFixture::Other Other;
  Other* held = this->h.sub1->template getLocalProperty<Other>("taken");
  ASSERT_NE(held, nullptr);
  // One non-default value marks the holder. If the refused request below replaced or reset the
  // property, the final count of 1 would drop to 0.
  held->setNodeValue(node(1), Case<Other>::nodeA(this->h));
  EXPECT_EQ(this->h.sub1->template getLocalProperty<TypeParam>("taken"), nullptr);
  EXPECT_EQ(this->h.sub1->findProperty("taken"), held);
  EXPECT_EQ(held->numberOfNonDefaultValuatedNodes(), 1u);
}

TYPED_TEST(LocalProperty, AnAncestorsNameGivesANewPropertyOfTheAskedGraph) {
  // The root gets its property first, so sub1 is asked at a moment when an ancestor already holds
  // a property of this very name and class.
  TypeParam* inRoot = this->h.root->template getLocalProperty<TypeParam>("shared");
  TypeParam* inSub = this->h.sub1->template getLocalProperty<TypeParam>("shared");
  ASSERT_NE(inSub, nullptr);
  EXPECT_NE(inSub, inRoot);
  EXPECT_EQ(inSub->getGraph(), this->h.sub1);
  EXPECT_TRUE(this->h.sub1->hasLocalProperty("shared"));
  EXPECT_EQ(this->h.sub1->findProperty("shared"), inSub);
  EXPECT_EQ(this->h.root->findProperty("shared"), inRoot);
  // Asking sub1 must create the property there and nowhere else; its sibling sub2 still has none
  // of its own.
  EXPECT_FALSE(this->h.sub2->hasLocalProperty("shared"));
}

TYPED_TEST(LocalProperty, TheEmptyNameIsAName) {
  TypeParam* a = this->h.sub2->template getLocalProperty<TypeParam>("");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(this->h.sub2->template getLocalProperty<TypeParam>(""), a);
  EXPECT_TRUE(this->h.sub2->hasLocalProperty(""));
  EXPECT_EQ(this->namesEqualTo(this->h.sub2, ""), 1u);
}

// clonePrototype runs in the core library: the property it builds and
// registers is recognised here by dynamic_cast, and answers its type name.
TYPED_TEST(LocalProperty, ClonePrototypeBuildsARegisteredPropertyOfTheSameClass) {
  TypeParam* proto = this->h.root->template getLocalProperty<TypeParam>("proto");
  // The prototype belongs to the root but the target is sub2, so the graph and name checks below
  // can pass only if both come from the arguments and not from the prototype.
  PropertyInterface* made = proto->clonePrototype(this->h.sub2, "made");
  ASSERT_NE(made, nullptr);
  // Comparing the cast result with made checks two things at once: the registered object has class
  // TypeParam, and it is the very object that was returned.
  EXPECT_EQ(dynamic_cast<TypeParam*>(this->h.sub2->findProperty("made")), made);
  EXPECT_EQ(made->getGraph(), this->h.sub2);
  EXPECT_EQ(made->getName(), "made");
  EXPECT_EQ(made->getTypename(), TypeParam::propertyTypename);
  EXPECT_EQ(made->numberOfNonDefaultValuatedNodes(), 0u);
  // Never replaces: an existing name, or no graph, gives null.
  EXPECT_EQ(proto->clonePrototype(this->h.sub2, "made"), nullptr);
  EXPECT_EQ(proto->clonePrototype(nullptr, "x"), nullptr);
}

// Both classes store vectors of Coord, so the value type cannot tell them apart. The refusals are
// tested in both directions, with "v" held by the coord class and "w" by the size class.
TEST(LocalPropertyPairs, SizeAndCoordVectorsAreDifferentClasses) {
  Hierarchy h;
  CoordVectorProperty* coords = h.root->getLocalProperty<CoordVectorProperty>("v");
  ASSERT_NE(coords, nullptr);
  EXPECT_EQ(h.root->getLocalProperty<SizeVectorProperty>("v"), nullptr);
  SizeVectorProperty* sizes = h.root->getLocalProperty<SizeVectorProperty>("w");
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(h.root->getLocalProperty<CoordVectorProperty>("w"), nullptr);
  EXPECT_NE(coords->getTypename(), sizes->getTypename());
  // The same kind of values.
  const std::vector<Coord> v{Coord(1, 2, 3)};
  // The same vector goes to both setters without conversion, and the two getters return values
  // that can be compared directly.
  coords->setNodeValue(node(0), v);
  sizes->setNodeValue(node(0), v);
  EXPECT_EQ(coords->getNodeValue(node(0)), sizes->getNodeValue(node(0)));
}

TEST(LocalPropertyPairs, EveryClassHasItsOwnTypeName) {
  const std::vector<std::string> names = {
      GraphProperty::propertyTypename,         DoubleProperty::propertyTypename,
      LayoutProperty::propertyTypename,        StringProperty::propertyTypename,
      IntegerProperty::propertyTypename,       ColorProperty::propertyTypename,
      SizeProperty::propertyTypename,          BooleanProperty::propertyTypename,
      SizeVectorProperty::propertyTypename,    ColorVectorProperty::propertyTypename,
      CoordVectorProperty::propertyTypename,   DoubleVectorProperty::propertyTypename,
      IntegerVectorProperty::propertyTypename, BooleanVectorProperty::propertyTypename,
      StringVectorProperty::propertyTypename};
  // A set drops duplicates. If two of the fifteen classes shared a type name, it would hold 14
  // entries against 15 in the vector.
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size());
}

// A class whose code and type information live in the test program. The core
// library's copy and meta-value code must recognise it through dynamic_cast.
class ProgramStringProperty : public StringProperty {
 public:
  // Passes the graph and the name on to the base. The test still registers the object itself,
  // under the same name.
  explicit ProgramStringProperty(Graph* g) : StringProperty(g, "program") {}
};

class ProgramCalculator : public AbstractProperty<StringType, StringType>::MetaValueCalculator {
 public:
  void computeNodeMetaValue(AbstractProperty<StringType, StringType>* prop, node n, Graph*,
                            Graph*) override {
    // Writes through the property it is given, so the test can tell from the stored value that the
    // call arrived.
    prop->setNodeValue(n, "computed");
  }
  void computeEdgeMetaValue(AbstractProperty<StringType, StringType>*, edge, Iterator<edge>*,
                            Graph*) override {}
};

TEST(CrossLibraryTypes, CoreRecognisesClassesOfTheProgram) {
  Hierarchy h;
  ProgramStringProperty* mine = new ProgramStringProperty(h.root.get());
  h.root->registerLocalProperty("program", mine);
  mine->setNodeValue(node(2), "from the program");

  // The temporary without a graph serves only as a prototype and dies at the end of this
  // statement, while the clone lives on in the root. The cast relies on clonePrototype keeping the
  // class; a null result stays null and is caught below.
  StringProperty* made =
      static_cast<StringProperty*>(StringProperty(nullptr).clonePrototype(h.root.get(), "made"));
  ASSERT_NE(made, nullptr);
  // The destination comes first: node 0 of made receives the value that node 2 has in mine.
  EXPECT_TRUE(made->copy(node(0), node(2), mine));
  EXPECT_EQ(made->getNodeValue(node(0)), "from the program");

  ProgramCalculator calc;
  made->setMetaValueCalculator(&calc);  // a failed type test would abort
  // Both graph arguments may be null because ProgramCalculator ignores them.
  made->computeMetaValue(node(5), nullptr, nullptr);
  EXPECT_EQ(made->getNodeValue(node(5)), "computed");
  // calc is declared after h and therefore destroyed before it. Detaching first keeps made from
  // holding a pointer to a dead calculator.
  made->setMetaValueCalculator(nullptr);
}

TEST(CrossLibraryTypes, ProgramRecognisesClassesOfTheCore) {
  Hierarchy h;
  PropertyInterface* made = StringProperty(nullptr).clonePrototype(h.sub1, "made");
  EXPECT_NE(dynamic_cast<StringProperty*>(made), nullptr);
  typedef AbstractProperty<StringType, StringType> StringBase;
  // The intermediate template base is tested as well as the final class, because the calculator
  // and copy code deals in that type.
  EXPECT_NE(dynamic_cast<StringBase*>(made), nullptr);
  // The counter-check: a cast to an unrelated property class has to fail, so the successes above
  // mean something.
  EXPECT_EQ(dynamic_cast<BooleanProperty*>(made), nullptr);
  // The getter hands over a heap-allocated holder, which the caller must delete; the unique_ptr
  // does so.
  std::unique_ptr<DataMem> holder(made->getNodeDefaultDataMemValue());
  EXPECT_NE(dynamic_cast<TypedValueContainer<std::string>*>(holder.get()), nullptr);
}

// Holders made here, of a value type without exported type information of its
// own, are accepted by the core's setters; the core's are recognised here.
TEST(CrossLibraryTypes, ValueHoldersTravelBothWays) {
  Hierarchy h;
  ColorVectorProperty* p = h.root->getLocalProperty<ColorVectorProperty>("colours");
  const std::vector<Color> v{Color(1, 2, 3, 4)};
  TypedValueContainer<std::vector<Color>> mine(v);
  // mine lives on the stack and is passed by address, so the setter may read its value but must
  // not take ownership of it.
  p->setNodeDataMemValue(node(1), &mine);
  EXPECT_EQ(p->getNodeValue(node(1)), v);
  std::unique_ptr<DataMem> theirs(p->getNonDefaultDataMemValue(node(1)));
  // This must be an ASSERT: the next line dereferences the holder through an unchecked
  // static_cast.
  ASSERT_NE(dynamic_cast<TypedValueContainer<std::vector<Color>>*>(theirs.get()), nullptr);
  EXPECT_EQ(static_cast<TypedValueContainer<std::vector<Color>>*>(theirs.get())->value, v);
}

}  // namespace
