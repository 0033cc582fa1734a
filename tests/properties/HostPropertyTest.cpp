// What the host classes add to the template: graph ids resolved on read,
// extremes over a graph, numbers as doubles, element-wise vector access, and
// subgraphs filled from a selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PropertyCases.h"
#include "vekra/BlockInput.h"

using namespace vkr;
using namespace proptest;

namespace {

// The raw memory of v, so the bytes follow the machine's own order. The explicit length keeps zero
// bytes, which would otherwise end the string: u32(0) is four of them.
std::string u32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// ---------------------------------------------------------------- GraphProperty

TEST(GraphPropertyRead, ResolvesIdsBelowTheRootAndRejectsUnknownOnes) {
  Hierarchy h;
  // The subgraph gets a fixed id, so that the rows below can name it as 7. It lies two levels
  // below the root.
  Graph* subsub = static_cast<GraphAbstract*>(h.sub1)->addSubGraph(7);
  ASSERT_NE(subsub, nullptr);
  // A property of a subgraph still resolves ids of the whole hierarchy.
  GraphProperty* p = h.sub1->getLocalProperty<GraphProperty>("meta");
  EventLog log;
  p->addListener(&log);

  struct Row {
    std::uint32_t id;
    bool ok;
    Graph* expected;  // the value afterwards
  };
  // All rows read into node 3 one after the other, so their order matters: the last two fail and
  // must leave h.sub1, the value set by the row before them. Id 0 is valid and stands for no
  // graph.
  const Row rows[] = {{2, true, h.sub2}, {7, true, subsub},   {0, true, nullptr},
                      {1, true, h.sub1}, {99, false, h.sub1}, {0xFFFFFFFFu, false, h.sub1}};
  for (const Row& r : rows) {
    std::istringstream in(u32(r.id) + "z", std::ios::binary);
    EXPECT_EQ(p->readNodeValue(in, node(3)), r.ok) << r.id;
    EXPECT_EQ(p->getNodeValue(node(3)), r.expected) << r.id;
    // A failed read may leave the stream in an error state, in which get would not return the
    // marker byte. Clearing it first lets the check see only how far the read advanced.
    in.clear();
    EXPECT_EQ(in.get(), 'z') << "the 4 bytes of id " << r.id << " are consumed";
  }
  // Four of the six reads changed the value of node 3, yet the listener heard of none: reading
  // from a stream sends no events.
  EXPECT_TRUE(log.entries.empty());

  std::ostringstream os(std::ios::binary);
  p->setNodeValue(node(4), subsub);
  p->writeNodeValue(os, node(4));
  // Node 5 was never set, so its null default is written as id 0.
  p->writeNodeValue(os, node(5));
  EXPECT_EQ(os.str(), u32(7) + u32(0));

  // Defaults: a failed read changes nothing.
  p->setNodeValue(node(6), h.sub2);
  std::istringstream bad(u32(42), std::ios::binary);
  EXPECT_FALSE(p->readNodeDefaultValue(bad));
  EXPECT_EQ(p->getNodeDefaultValue(), nullptr);
  // The three are nodes 3, 4 and 6, holding h.sub1, subsub and h.sub2.
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 3u);
  std::istringstream good(u32(2), std::ios::binary);
  // A successful read of the default also drops the individual values, so the count falls from 3
  // to 0 and node 9, never set, reads the new default.
  EXPECT_TRUE(p->readNodeDefaultValue(good));
  EXPECT_EQ(p->getNodeValue(node(9)), h.sub2);
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
}

// A block of graph values goes through GraphProperty's own reader, also from
// a BlockInput: the first id naming no graph stops the block there.
TEST(GraphPropertyRead, BlocksStopAtTheFirstUnknownGraph) {
  Hierarchy h;
  GraphProperty* p = h.root->getLocalProperty<GraphProperty>("meta");
  // Each record is a node id followed by a graph id: node 3 gets graph 2, node 4 the unknown 99,
  // node 5 graph 1. The last record is valid by itself but must not be applied, while the first
  // one stays.
  const std::string records = u32(3) + u32(2) + u32(4) + u32(99) + u32(5) + u32(1);
  BlockInput buffer(records.data(), records.size());
  std::istream in(&buffer);
  EXPECT_FALSE(p->readNodeValues(in, 3));
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(p->getNodeValue(node(3)), h.sub2);
  EXPECT_EQ(p->getNodeValue(node(4)), nullptr);
  EXPECT_EQ(p->getNodeValue(node(5)), nullptr);
}

// With no graph there is no hierarchy to search, so id 0 is accepted and id 1 cannot be resolved.
TEST(GraphPropertyRead, WithoutAGraphOnlyNoGraphReads) {
  GraphProperty p(nullptr, "");
  std::istringstream zero(u32(0), std::ios::binary);
  EXPECT_TRUE(p.readNodeValue(zero, node(0)));
  std::istringstream one(u32(1), std::ios::binary);
  EXPECT_FALSE(p.readNodeValue(one, node(0)));
}

TEST(GraphPropertyText, NamesGraphsByTheirIds) {
  Hierarchy h;
  GraphProperty* p = h.root->getLocalProperty<GraphProperty>("meta");
  EXPECT_TRUE(p->setNodeStringValue(node(1), "2"));
  EXPECT_EQ(p->getNodeValue(node(1)), h.sub2);
  EXPECT_EQ(p->getNodeStringValue(node(1)), "2");
  // No graph has id 3, so the text is refused and node 1 keeps the graph set before.
  EXPECT_FALSE(p->setNodeStringValue(node(1), "3"));
  EXPECT_EQ(p->getNodeValue(node(1)), h.sub2);
  EXPECT_TRUE(p->setAllNodeStringValue("1"));
  EXPECT_EQ(p->getNodeDefaultValue(), h.sub1);
}

// ---------------------------------------------------------------- extremes

TEST(MinMax, DoublesOverTheGraphAskedFor) {
  Hierarchy h;
  DoubleProperty* p = h.root->getLocalProperty<DoubleProperty>("metric");
  // Node i gets 10 - 2i, falling from 10 at node 0 to -6 at node 8. Node 9 is then raised to 100,
  // so the minimum and maximum are not simply the two ends of the id range.
  for (unsigned int i = 0; i < Hierarchy::NODES; ++i) p->setNodeValue(node(i), 10.0 - 2.0 * i);
  p->setNodeValue(node(9), 100.0);
  EXPECT_EQ(p->getNodeMin(), -6.0);  // node 8
  EXPECT_EQ(p->getNodeMax(), 100.0);
  EXPECT_EQ(p->getNodeMin(h.sub1), 2.0);  // nodes 0..4
  EXPECT_EQ(p->getNodeMax(h.sub2), 4.0);  // nodes 3..7
  p->setEdgeValue(edge(3), -1.5);
  EXPECT_EQ(p->getEdgeMin(h.sub2), -1.5);
  // Only edge 3 was set, so the maximum comes from the other edges of h.sub2, which still have the
  // default 0.
  EXPECT_EQ(p->getEdgeMax(h.sub2), 0.0);

  std::unique_ptr<Graph> empty(newGraph());
  // With no elements to compare, the extreme is the default value. The same holds below for a
  // property without a graph, which gives 5.
  EXPECT_EQ(p->getNodeMin(empty.get()), p->getNodeDefaultValue());
  DoubleProperty loose(nullptr, "");
  loose.setAllNodeValue(5.0);
  EXPECT_EQ(loose.getNodeMax(), 5.0);
}

TEST(MinMax, IntegersAndLayoutBoundingBox) {
  Hierarchy h;
  IntegerProperty* ip = h.root->getLocalProperty<IntegerProperty>("rank");
  ip->setNodeValue(node(4), -3);
  ip->setNodeValue(node(5), 8);
  EXPECT_EQ(ip->getNodeMin(), -3);
  EXPECT_EQ(ip->getNodeMax(), 8);
  // Node 5 with its 8 lies outside h.sub1, so the default 0 of the unset nodes beats the -3 of
  // node 4.
  EXPECT_EQ(ip->getNodeMax(h.sub1), 0);

  LayoutProperty* lp = h.root->getLocalProperty<LayoutProperty>("viewLayout");
  lp->setNodeValue(node(0), Coord(-1, 5, 0));
  lp->setNodeValue(node(1), Coord(3, -2, 1));
  // The extremes are taken per axis, so a corner need not be the position of a node: the minimum
  // has x from node 0 and y from node 1.
  EXPECT_EQ(lp->getNodeMin(h.sub1), Coord(-1, -2, 0));
  EXPECT_EQ(lp->getNodeMax(h.sub1), Coord(3, 5, 1));
}

TEST(NumericProperty, ReadsDoublesAndIntegersAsDoubles) {
  Hierarchy h;
  DoubleProperty* d = h.root->getLocalProperty<DoubleProperty>("d");
  IntegerProperty* i = h.root->getLocalProperty<IntegerProperty>("i");
  d->setNodeValue(node(1), 0.5);
  d->setAllEdgeValue(-2.0);
  i->setNodeValue(node(1), -4);
  i->setAllEdgeValue(9);
  // The numeric interface is reached by a cast from the property found by name. For a property
  // that holds sizes, the cast at the end gives null.
  NumericProperty* nd = dynamic_cast<NumericProperty*>(h.root->findProperty("d"));
  NumericProperty* ni = dynamic_cast<NumericProperty*>(h.root->findProperty("i"));
  ASSERT_NE(nd, nullptr);
  ASSERT_NE(ni, nullptr);
  EXPECT_EQ(nd->getNodeDoubleValue(node(1)), 0.5);
  EXPECT_EQ(nd->getEdgeDoubleDefaultValue(), -2.0);
  EXPECT_EQ(ni->getNodeDoubleValue(node(1)), -4.0);
  EXPECT_EQ(ni->getEdgeDoubleValue(edge(0)), 9.0);
  EXPECT_EQ(ni->getNodeDoubleDefaultValue(), 0.0);
  EXPECT_EQ(dynamic_cast<NumericProperty*>(h.root->getLocalProperty<SizeProperty>("s")), nullptr);
}

// ---------------------------------------------------------------- vector elements

// Layout bends are the host's own values and compare exactly; only the point
// vectors of the vector properties tolerate tiny differences.
TEST(LayoutBends, CompareExactlyWhilePointVectorsKeepTheirTolerance) {
  std::unique_ptr<Graph> g(newGraph());
  const std::vector<Coord> base{Coord(0, 0, 0)};
  const std::vector<Coord> near{Coord(0.0003f, 0, 0)};

  LayoutProperty layout(g.get(), "bends");
  layout.setAllEdgeValue(base);
  layout.setEdgeValue(edge(3), near);
  // The 0.0003 difference makes the bend differ from the default, so it is stored. The point
  // vector below counts as equal to its default, and no individual value is kept.
  EXPECT_EQ(layout.numberOfNonDefaultValuatedEdges(), 1u);
  EXPECT_EQ(layout.getEdgeValue(edge(3))[0].x(), 0.0003f);

  CoordVectorProperty points(g.get(), "points");
  points.setAllNodeValue(base);
  points.setNodeValue(node(3), near);
  EXPECT_EQ(points.numberOfNonDefaultValuatedNodes(), 0u);
}

TEST(VectorElements, ChangeOneElementThroughTheNotifyingSetters) {
  Hierarchy h;
  IntegerVectorProperty* p = h.root->getLocalProperty<IntegerVectorProperty>("v");
  EventLog log;
  p->addListener(&log);

  p->pushBackNodeEltValue(node(1), 4);
  p->pushBackNodeEltValue(node(1), 5);
  EXPECT_EQ(p->getNodeValue(node(1)), (std::vector<int>{4, 5}));
  p->setNodeEltValue(node(1), 0, 7);
  EXPECT_EQ(p->getNodeEltValue(node(1), 0), 7);
  EXPECT_EQ(log.entries.size(), 6u);  // one pair per change

  log.entries.clear();
  // The vector holds two elements, so index 2 is one past the end. The write is ignored without an
  // event, and the read returns 0.
  p->setNodeEltValue(node(1), 2, 1);  // out of range: nothing
  EXPECT_EQ(p->getNodeEltValue(node(1), 2), 0);
  p->popBackNodeEltValue(node(2));  // empty: nothing
  EXPECT_TRUE(log.entries.empty());

  // Growing keeps 7 and 5 and fills the two new places with -1.
  p->resizeNodeValue(node(1), 4, -1);
  EXPECT_EQ(p->getNodeValue(node(1)), (std::vector<int>{7, 5, -1, -1}));
  p->resizeNodeValue(node(1), 0);
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);  // back to the empty default

  BooleanVectorProperty* b = h.root->getLocalProperty<BooleanVectorProperty>("b");
  // The edge value goes from three times true to true, false, true, and loses its last element in
  // the pop. The push then puts true back at index 2.
  b->resizeEdgeValue(edge(2), 3, true);
  b->setEdgeEltValue(edge(2), 1, false);
  b->popBackEdgeEltValue(edge(2));
  EXPECT_EQ(b->getEdgeValue(edge(2)), (std::vector<bool>{true, false}));
  b->pushBackEdgeEltValue(edge(2), true);
  EXPECT_TRUE(b->getEdgeEltValue(edge(2), 2));
}

// ---------------------------------------------------------------- selection fill

TEST(SelectionFill, NewSubgraphTakesTheSelectedElementsOfItsParent) {
  // The selection belongs to the root but fills a child of h.sub1, so it is cut down to what
  // h.sub1 holds. That leaves nodes 0 and 4 plus edge 1 with its ends: nodes 0, 1, 2 and 4.
  Hierarchy h;
  BooleanProperty* sel = h.root->getLocalProperty<BooleanProperty>("viewSelection");
  sel->setNodeValue(node(0), true);
  sel->setNodeValue(node(4), true);
  sel->setNodeValue(node(8), true);    // not in sub1
  sel->setNodeValue(node(500), true);  // in no graph
  sel->setEdgeValue(edge(1), true);    // brings nodes 1 and 2
  sel->setEdgeValue(edge(7), true);    // not in sub1
  Graph* g = static_cast<GraphAbstract*>(h.sub1)->addSubGraph(10, sel);
  ASSERT_NE(g, nullptr);
  for (unsigned int i = 0; i < 12; ++i)
    EXPECT_EQ(g->isElement(node(i)), i <= 2 || i == 4) << "node " << i;
  EXPECT_FALSE(g->isElement(node(500)));
  for (unsigned int i = 0; i < Hierarchy::EDGES; ++i)
    EXPECT_EQ(g->isElement(edge(i)), i == 1) << "edge " << i;

  // A true default selects everything but the elements set to false.
  sel->setAllNodeValue(true);
  sel->setAllEdgeValue(false);
  // This must follow setAllNodeValue, which would otherwise overwrite it. The new subgraph then
  // has all nodes of the root but node 5, and the edges selected earlier are gone.
  sel->setNodeValue(node(5), false);
  Graph* g2 = h.root->addSubGraph(11, sel);
  ASSERT_NE(g2, nullptr);
  EXPECT_EQ(g2->numberOfNodes(), Hierarchy::NODES - 1);
  EXPECT_FALSE(g2->isElement(node(5)));
  EXPECT_EQ(g2->numberOfEdges(), 0u);
}

}  // namespace
