// Copying element values between properties and assigning whole properties,
// within one graph, across graphs, and from properties of other classes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "PropertyCases.h"

using namespace vkr;
using namespace proptest;

namespace {

// Each test starts with a new Hierarchy and two properties of class P on its root graph. The
// listener sits on dst alone, so preparing src adds nothing to log and the expected event lists
// hold just what dst reports.
template <class P>
class PropertyCopy : public ::testing::Test {
 protected:
  typedef Case<P> C;
  typedef typename P::NodeValue N;
  typedef typename P::EdgeValue E;
  // A property class that differs from P for each P under test: BooleanProperty when P is
  // StringProperty, StringProperty otherwise. Tests use it as a source that dst has to ignore.
  typedef typename std::conditional<std::is_same<P, StringProperty>::value, BooleanProperty,
                                    StringProperty>::type Other;

  void SetUp() override {
    src = h.root->getLocalProperty<P>("src");
    dst = h.root->getLocalProperty<P>("dst");
    dst->addListener(&log);
  }
  N a() const { return C::nodeA(h); }
  E ea() const { return C::edgeA(h); }

  // Members are destroyed in reverse order, so log goes before the hierarchy whose properties it
  // listens to.
  Hierarchy h;
  P* src = nullptr;
  P* dst = nullptr;
  EventLog log;
};

TYPED_TEST_SUITE(PropertyCopy, AllProperties, PropertyNames);

// Joins expected event lists in argument order. Since the result is compared as a whole vector, a
// test fails on events in the wrong order as well as on missing or extra ones.
std::vector<EventLog::Entry> concat(std::initializer_list<std::vector<EventLog::Entry>> parts) {
  std::vector<EventLog::Entry> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TYPED_TEST(PropertyCopy, ElementCopyWithAndWithoutIfNotDefault) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* src = this->src;
  TypeParam* dst = this->dst;
  std::vector<EventLog::Entry>& events = this->log.entries;
  src->setNodeValue(node(2), this->a());
  src->setEdgeValue(edge(2), this->ea());

  // Source and destination ids differ on purpose (2 to 5), so mixing up the two arguments would
  // show in both the events and the values read back.
  EXPECT_TRUE(dst->copy(node(5), node(2), src, true));
  EXPECT_TRUE(dst->copy(edge(5), edge(2), src, true));
  EXPECT_EQ(events, concat({nodeSetEvents(5), edgeSetEvents(5)}));
  // The N(...) and E(...) conversions give both sides of the comparison the declared value type,
  // whatever form the getter returns.
  EXPECT_EQ(N(dst->getNodeValue(node(5))), this->a());
  EXPECT_EQ(E(dst->getEdgeValue(edge(5))), this->ea());

  // A source without an own value: nothing with ifNotDefault ...
  events.clear();
  // Destination 5 still holds its own value from the copy above. If the source's default were
  // wrongly written here, that value would be lost and the check below would see it.
  EXPECT_FALSE(dst->copy(node(5), node(3), src, true));
  EXPECT_FALSE(dst->copy(edge(5), edge(3), src, true));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(N(dst->getNodeValue(node(5))), this->a());

  // ... the source's default without: an own value here when it differs.
  src->setAllNodeValue(this->a());
  src->setAllEdgeValue(this->ea());
  // Node 3 has no own value in src, so it reads as the new default a. The default of dst is still
  // the type's default, so a differs from it and is stored as an own value of node 7.
  EXPECT_TRUE(dst->copy(node(7), node(3), src, false));
  EXPECT_TRUE(dst->copy(edge(7), edge(3), src, false));
  EXPECT_EQ(events, concat({nodeSetEvents(7), edgeSetEvents(7)}));
  EXPECT_EQ(N(dst->getNodeValue(node(7))), this->a());
  EXPECT_EQ(E(dst->getEdgeValue(edge(7))), this->ea());
  // The two own values are those of elements 5 and 7. The last check shows that copying one
  // element never carried the source's default over to dst.
  EXPECT_EQ(dst->numberOfNonDefaultValuatedNodes(), 2u);
  EXPECT_EQ(dst->numberOfNonDefaultValuatedEdges(), 2u);
  EXPECT_EQ(dst->getNodeDefaultValue(), C::nodeDefault());
}

TYPED_TEST(PropertyCopy, ElementCopyFromNothingOrAnotherClassDoesNothing) {
  typedef typename TestFixture::Other Other;
  typedef typename TestFixture::N N;
  TypeParam* dst = this->dst;
  Other* other = this->h.root->template getLocalProperty<Other>("other");
  other->setNodeValue(node(1), Case<Other>::nodeA(this->h));
  other->setEdgeValue(edge(1), Case<Other>::edgeA(this->h));
  // The destination holds its own value under the same id as the source element, so a copy that
  // went through by mistake would change it or at least notify.
  dst->setNodeValue(node(1), this->a());
  this->log.entries.clear();

  // With ifNotDefault false a copy happens even when the source has no own value, so a false
  // result here can come only from the source property being null or of another class.
  EXPECT_FALSE(dst->copy(node(1), node(1), nullptr, false));
  EXPECT_FALSE(dst->copy(edge(1), edge(1), nullptr, false));
  EXPECT_FALSE(dst->copy(node(1), node(1), other, false));
  EXPECT_FALSE(dst->copy(edge(1), edge(1), other, false));
  EXPECT_FALSE(dst->copy(node(1), node(1), other, true));
  EXPECT_TRUE(this->log.entries.empty());
  EXPECT_EQ(N(dst->getNodeValue(node(1))), this->a());
  EXPECT_EQ(dst->numberOfNonDefaultValuatedEdges(), 0u);
}

TYPED_TEST(PropertyCopy, SameGraphAssignmentTakesDefaultsAndExactlyTheOwnValues) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* src = this->src;
  TypeParam* dst = this->dst;
  dst->setNodeValue(node(1), this->a());
  dst->setEdgeValue(edge(1), this->ea());
  // The usual roles are swapped: a becomes the default of src, and the type's default becomes an
  // own value of node 4 and edge 2. An assignment that skipped the defaults, or took the type's
  // default for "no value", would fail.
  src->setAllNodeValue(this->a());
  src->setNodeValue(node(4), C::nodeDefault());
  src->setAllEdgeValue(this->ea());
  src->setEdgeValue(edge(2), C::edgeDefault());
  this->log.entries.clear();

  // The expected order is both defaults first, then own values, nodes before edges. Setting a
  // default drops the own values of its kind, so own values written earlier would be lost.
  EXPECT_EQ(&(*dst = *src), dst);
  EXPECT_EQ(this->log.entries,
            concat({setAllNodeEvents(), setAllEdgeEvents(), nodeSetEvents(4), edgeSetEvents(2)}));
  EXPECT_EQ(dst->getNodeDefaultValue(), this->a());
  EXPECT_EQ(dst->getEdgeDefaultValue(), this->ea());
  EXPECT_EQ(dst->numberOfNonDefaultValuatedNodes(), 1u);  // node 1's old value is gone
  EXPECT_EQ(dst->numberOfNonDefaultValuatedEdges(), 1u);
  EXPECT_EQ(N(dst->getNodeValue(node(4))), C::nodeDefault());
  // Node 1 reads a as it did before the assignment, but now through the default. The value alone
  // cannot tell the two apart; the count of 1 above, which is node 4, does.
  EXPECT_EQ(N(dst->getNodeValue(node(1))), this->a());
  EXPECT_EQ(E(dst->getEdgeValue(edge(2))), C::edgeDefault());
  // Assignment moves values and defaults; the property keeps its own graph and name.
  EXPECT_EQ(dst->getGraph(), this->h.root.get());
  EXPECT_EQ(dst->getName(), "dst");
}

TYPED_TEST(PropertyCopy, CrossGraphAssignmentSetsEverySharedElementOnly) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* target = this->h.sub1->template getLocalProperty<TypeParam>("t");  // nodes 0..4
  TypeParam* source = this->h.sub2->template getLocalProperty<TypeParam>("s");  // nodes 3..7
  // Before the assignment the target owns a on nodes 0 and 3. Node 0 lies outside the shared part
  // and has to survive, while node 3 is shared and has to be overwritten.
  target->setNodeValue(node(0), this->a());
  target->setNodeValue(node(3), this->a());
  target->setEdgeValue(edge(0), this->ea());
  source->setAllNodeValue(this->a());
  source->setNodeValue(node(3), C::nodeDefault());
  source->setNodeValue(node(7), C::nodeDefault());
  source->setAllEdgeValue(this->ea());
  EventLog log;
  // The listener is added after the target has been filled, so log starts with the assignment
  // itself.
  target->addListener(&log);

  *target = *source;
  // Shared: nodes 3 and 4, edge 3, visited in the target graph's order.
  EXPECT_EQ(log.entries, concat({nodeSetEvents(3), nodeSetEvents(4), edgeSetEvents(3)}));
  // Unlike an assignment within one graph, this one leaves the target's defaults alone, since they
  // also speak for elements the source's graph does not have.
  EXPECT_EQ(target->getNodeDefaultValue(), C::nodeDefault());
  EXPECT_EQ(target->getEdgeDefaultValue(), C::edgeDefault());
  EXPECT_EQ(N(target->getNodeValue(node(0))), this->a());  // not shared: kept
  EXPECT_EQ(N(target->getNodeValue(node(3))), C::nodeDefault());
  EXPECT_EQ(N(target->getNodeValue(node(4))), this->a());  // the source's default, now own
  EXPECT_EQ(N(target->getNodeValue(node(7))), C::nodeDefault());
  // Nodes 0 and 4. Node 0 was kept, node 4 gained the source's default as an own value, and node 3
  // lost its own value because it received what is the target's default.
  EXPECT_EQ(target->numberOfNonDefaultValuatedNodes(), 2u);
  EXPECT_EQ(E(target->getEdgeValue(edge(3))), this->ea());
  EXPECT_EQ(E(target->getEdgeValue(edge(0))), this->ea());
  // Edge 0 was kept and edge 3 was taken from the source.
  EXPECT_EQ(target->numberOfNonDefaultValuatedEdges(), 2u);
  EXPECT_EQ(target->getGraph(), this->h.sub1);
}

TYPED_TEST(PropertyCopy, GraphlessPropertyAdoptsTheSourcesGraph) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  TypeParam* src = this->src;
  src->setNodeValue(node(2), this->a());
  src->setAllEdgeValue(this->ea());
  // Built without a graph, this property has no elements to share with the source. Taking over the
  // source's graph first is what makes the assignment copy everything.
  TypeParam loose(nullptr, "");
  loose = *src;
  EXPECT_EQ(loose.getGraph(), this->h.root.get());
  EXPECT_EQ(N(loose.getNodeValue(node(2))), this->a());
  EXPECT_EQ(loose.numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(loose.getEdgeDefaultValue(), this->ea());  // the same-graph path copies defaults
  EXPECT_EQ(loose.getNodeDefaultValue(), C::nodeDefault());
}

TYPED_TEST(PropertyCopy, CopyOfAPropertyAssignsAndIgnoresNullOrAnotherClass) {
  typedef typename TestFixture::Other Other;
  typedef typename TestFixture::N N;
  TypeParam* src = this->src;
  TypeParam* dst = this->dst;
  dst->setNodeValue(node(1), this->a());
  this->log.entries.clear();
  // The one-argument copy takes a whole property and returns nothing to check, so the empty log
  // and the kept value of node 1 are the evidence that nothing happened.
  dst->copy(nullptr);
  dst->copy(this->h.root->template getLocalProperty<Other>("other"));
  EXPECT_TRUE(this->log.entries.empty());
  EXPECT_EQ(N(dst->getNodeValue(node(1))), this->a());

  src->setNodeValue(node(6), this->a());
  dst->copy(src);
  // The one own value left is node 6's. Node 1's value is gone, as with an assignment within one
  // graph.
  EXPECT_EQ(dst->numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(N(dst->getNodeValue(node(6))), this->a());
}

// ---------------------------------------------------------------- clone_handler

class CountingStringProperty : public StringProperty {
 public:
  CountingStringProperty(Graph* g, const std::string& n) : StringProperty(g, n) {}
  int clones = 0;

 protected:
  // Keeps a count and the address of the source, so a test can tell both how often the hook ran
  // and which property it was given.
  void clone_handler(AbstractProperty<StringType, StringType>& prop) override {
    ++clones;
    last = &prop;
  }

 public:
  AbstractProperty<StringType, StringType>* last = nullptr;
};

TEST(PropertyAssignment, SelfAssignmentChangesNothingAndSkipsCloneHandler) {
  Hierarchy h;
  CountingStringProperty p(h.root.get(), "p");
  p.setNodeValue(node(1), "x");
  EventLog log;
  p.addListener(&log);
  // Assigning through the base reference selects the operator= of AbstractProperty. With p itself
  // on the left, the implicit operator= of the derived class would hide it.
  AbstractProperty<StringType, StringType>& asBase = p;
  asBase = p;
  p.copy(&p);
  EXPECT_EQ(p.clones, 0);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(p.getNodeValue(node(1)), "x");
}

TEST(PropertyAssignment, CloneHandlerRunsOnceAfterTheValuesOnBothPaths) {
  Hierarchy h;
  StringProperty* sameGraph = h.root->getLocalProperty<StringProperty>("same");
  StringProperty* otherGraph = h.sub2->getLocalProperty<StringProperty>("other");
  sameGraph->setNodeValue(node(1), "same");
  otherGraph->setNodeValue(node(3), "other");
  CountingStringProperty p(h.root.get(), "p");
  AbstractProperty<StringType, StringType>& asBase = p;

  // The source lives on the root graph like p, so this takes the same-graph path.
  asBase = *sameGraph;
  EXPECT_EQ(p.clones, 1);
  EXPECT_EQ(p.last, sameGraph);
  EXPECT_EQ(p.getNodeValue(node(1)), "same");

  // The source lives on sub2, so this takes the cross-graph path. Node 3 belongs to both graphs,
  // which is why its value arrives.
  p.copy(otherGraph);
  EXPECT_EQ(p.clones, 2);
  EXPECT_EQ(p.last, otherGraph);
  EXPECT_EQ(p.getNodeValue(node(3)), "other");
}

// CoordVectorProperty and SizeVectorProperty share one template instantiation:
// their values copy between them like values of one class.
TEST(PropertyAssignment, CoordAndSizeVectorsShareTheirValueOperations) {
  Hierarchy h;
  CoordVectorProperty* coords = h.root->getLocalProperty<CoordVectorProperty>("c");
  SizeVectorProperty* sizes = h.root->getLocalProperty<SizeVectorProperty>("s");
  sizes->setNodeValue(node(2), std::vector<Coord>{Coord(1, 2, 3)});
  // A copy between two different classes succeeds here, in contrast to the Other class used in the
  // typed tests.
  EXPECT_TRUE(coords->copy(node(0), node(2), sizes, true));
  EXPECT_EQ(coords->getNodeValue(node(0)), sizes->getNodeValue(node(2)));
  coords->copy(sizes);
  // The whole-property copy replaced what coords held, so node 0's value from the element copy is
  // gone and the one left is node 2's.
  EXPECT_EQ(coords->numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(coords->getNodeValue(node(2)), sizes->getNodeValue(node(2)));
}

}  // namespace
