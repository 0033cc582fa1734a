// Random hierarchies written by the export and read by the import come back
// equal, and writing what was read gives the same bytes again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "GraphCompare.h"
#include "RandomGraph.h"
#include "RoundTripSupport.h"

namespace {

using roundtrip::sameGraph;

// Builds its graph from the test's parameter pair, which goes to RandomGraphMaker in tuple order.
// The round-trip tests send that graph through export and import in memory, then compare graphs or
// bytes. GraphComparison further down applies one deliberate change after such a round trip and
// expects sameGraph to notice it.
class RoundTrip : public ::testing::TestWithParam<std::tuple<unsigned int, unsigned int>> {
 protected:
  std::unique_ptr<vkr::Graph> makeGraph() {
    return roundtrip::RandomGraphMaker(std::get<0>(GetParam()), std::get<1>(GetParam())).make();
  }
};

TEST_P(RoundTrip, ImportedGraphEqualsTheExportedOne) {
  std::unique_ptr<vkr::Graph> original = makeGraph();
  const std::string bytes = roundtrip::exportBytes(*original);
  std::unique_ptr<vkr::Graph> copy = roundtrip::importGraphFrom(bytes);
  EXPECT_TRUE(sameGraph(*original, *copy));
}

// Does not depend on sameGraph: a change the import makes to anything the export writes shows up
// as differing bytes.
TEST_P(RoundTrip, WritingWhatWasReadGivesTheSameBytes) {
  std::unique_ptr<vkr::Graph> original = makeGraph();
  const std::string first = roundtrip::exportBytes(*original);
  std::unique_ptr<vkr::Graph> copy = roundtrip::importGraphFrom(first);
  const std::string second = roundtrip::exportBytes(*copy);
  EXPECT_EQ(first.size(), second.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binary strings; the
  // size check above gives the readable numbers.
  EXPECT_TRUE(first == second) << "the second write differs";
}

// Combine pairs each of the 4 first values with each of the 5 second ones, so both tests run 20
// times.
INSTANTIATE_TEST_SUITE_P(SeedsAndSizes, RoundTrip,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u, 4u),
                                            ::testing::Values(0u, 1u, 17u, 300u, 2500u)));

// The comparison itself must see each kind of difference, or the round trip
// above proves nothing. Each mutation changes the copy, or both graphs in
// different ways.
struct Mutation {
  const char* what;
  std::function<void(vkr::Graph& original, vkr::Graph& copy)> apply;
};

// The graph must have at least one subgraph, since front() of an empty container is undefined.
vkr::Graph* firstSubGraph(vkr::Graph& g) { return g.subGraphs().front(); }

// The names and types must match the properties RandomGraphMaker creates: a dynamic_cast to
// another type gives null, which the entries dereference unchecked.
const Mutation MUTATIONS[] = {
    {"a node value", [](vkr::Graph&, vkr::Graph& g) {
       auto* p = dynamic_cast<vkr::DoubleProperty*>(g.findProperty("p1"));
       // Picks a value that differs from the current one: 1.5 becomes 2.5, anything else becomes
       // 1.5.
       p->setNodeValue(vkr::node(0), p->getNodeValue(vkr::node(0)) == 1.5 ? 2.5 : 1.5);
     }},
    {"an edge value", [](vkr::Graph&, vkr::Graph& g) {
       auto* p = dynamic_cast<vkr::StringVectorProperty*>(g.findProperty("p14"));
       p->setEdgeValue(vkr::edge(1), {"changed", "value"});
     }},
    {"a node default", [](vkr::Graph&, vkr::Graph& g) {
       auto* p = dynamic_cast<vkr::ColorProperty*>(g.findProperty("p4"));
       vkr::Color c = p->getNodeDefaultValue();
       // The cast wraps 255 to 0, so the red channel changes whatever it was.
       c.setR(static_cast<unsigned char>(c.getR() + 1));
       p->setAllNodeValue(c);
     }},
    {"a value under an id outside the graph", [](vkr::Graph&, vkr::Graph& g) {
       auto* p = dynamic_cast<vkr::IntegerProperty*>(g.findProperty("p5"));
       p->setNodeValue(vkr::node(777777), p->getNodeDefaultValue() + 1);
     }},
    {"the sign of a zero", [](vkr::Graph& original, vkr::Graph& copy) {
       // 0.0f == -0.0f is true, so a comparison with plain float equality would miss this. Both
       // graphs are set so that only the sign of x differs.
       dynamic_cast<vkr::LayoutProperty*>(original.findProperty("p2"))
           ->setAllEdgeValue(std::vector<vkr::Coord>(1, vkr::Coord(0.0f, 0.0f, 0.0f)));
       dynamic_cast<vkr::LayoutProperty*>(copy.findProperty("p2"))
           ->setAllEdgeValue(std::vector<vkr::Coord>(1, vkr::Coord(-0.0f, 0.0f, 0.0f)));
     }},
    {"a graph value", [](vkr::Graph&, vkr::Graph& g) {
       auto* p = dynamic_cast<vkr::GraphProperty*>(g.findProperty("p0"));
       // Switches between null and the copy's own first subgraph, so the new default is never the
       // old one.
       p->setAllNodeValue(p->getNodeDefaultValue() == firstSubGraph(g) ? nullptr : firstSubGraph(g));
     }},
    {"a node of the root", [](vkr::Graph&, vkr::Graph& g) {
       std::vector<vkr::node> added;
       g.addNodes(1, added);
     }},
    {"a subgraph member", [](vkr::Graph&, vkr::Graph& g) {
       vkr::Iterator<vkr::node>* all = g.getNodes();
       // Changes something only if the subgraph lacks at least one node of the root.
       firstSubGraph(g)->addNodes(all);
       delete all;
     }},
    {"a new subgraph", [](vkr::Graph&, vkr::Graph& g) { static_cast<vkr::GraphAbstract&>(g).addSubGraph(99999); }},
    {"a property of a subgraph", [](vkr::Graph&, vkr::Graph& g) {
       firstSubGraph(g)->getLocalProperty<vkr::BooleanProperty>("added")->setAllNodeValue(true);
     }},
    {"an attribute", [](vkr::Graph&, vkr::Graph& g) { firstSubGraph(g)->getAttributes().set("added", 1.0f); }},
    {"a value inside a nested attribute set", [](vkr::Graph& original, vkr::Graph& copy) {
       // Both graphs get the same key and type, with only 1 against 2 inside, so the comparison
       // has to descend into the nested set.
       vkr::DataSet inner;
       inner.set("k", 1);
       original.getAttributes().set("outer", inner);
       inner.set("k", 2);
       copy.getAttributes().set("outer", inner);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Mutation's namespace.
void PrintTo(const Mutation& m, std::ostream* os) { *os << m.what; }

class GraphComparison : public ::testing::TestWithParam<Mutation> {};

TEST_P(GraphComparison, SeesTheChange) {
  std::unique_ptr<vkr::Graph> original = roundtrip::RandomGraphMaker(7, 40).make();
  std::unique_ptr<vkr::Graph> copy = roundtrip::importGraphFrom(roundtrip::exportBytes(*original));
  // Stops here if the graphs already differ, because the final check would then pass without
  // seeing the mutation.
  ASSERT_TRUE(sameGraph(*original, *copy));
  GetParam().apply(*original, *copy);
  EXPECT_FALSE(sameGraph(*original, *copy)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Mutations, GraphComparison, ::testing::ValuesIn(MUTATIONS));

}  // namespace
