// Our own graphs written by each export and read back by the matching
// import: what the format holds comes back unchanged, what it cannot hold is
// named in a warning.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"
#include "vekra/BooleanProperty.h"
#include "vekra/DoubleProperty.h"
#include "vekra/GraphAbstract.h"
#include "vekra/IntegerProperty.h"
#include "vekra/LayoutProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace {


// A directed multigraph: parallel edges, a self-loop, typed properties on
// nodes and edges, unicode and XML-special text, root attributes.
std::unique_ptr<vkr::Graph> sample(bool withBooleans) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->addNodes(4, nodes);
  std::vector<vkr::edge> edges;
  // Edge numbers follow this order: 0 and 1 are the parallel pair, 2 is the loop on node 2, and 3
  // runs from node 3 back to node 0. The expected text "0-1 0-1 2-2 3-0" below depends on it.
  g->addEdges({{nodes[0], nodes[1]}, {nodes[0], nodes[1]}, {nodes[2], nodes[2]}, {nodes[3], nodes[0]}}, edges);
  vkr::StringProperty* id = g->getLocalProperty<vkr::StringProperty>("id");
  // The second and third ids hold blanks, which the edge list test needs for its refusal of a
  // blank separator. Text outside ASCII is spelled as UTF-8 bytes, so the source file's encoding
  // plays no part.
  const char* ids[] = {"a", "b & <c>", "caf\xc3\xa9 \xe2\x82\xac", "\"q\""};
  for (int i = 0; i < 4; ++i) id->setNodeValue(nodes[i], ids[i]);
  vkr::IntegerProperty* count = g->getLocalProperty<vkr::IntegerProperty>("count");
  vkr::DoubleProperty* weight = g->getLocalProperty<vkr::DoubleProperty>("weight");
  vkr::StringProperty* note = g->getLocalProperty<vkr::StringProperty>("note");
  // One index serves both nodes and edges because there are four of each. The counts become -5, 5,
  // 15 and 25, the weights 0.25, 1.25, 2.25 and 3.25, which a binary double holds exactly.
  for (int i = 0; i < 4; ++i) {
    count->setNodeValue(nodes[i], i * 10 - 5);
    weight->setEdgeValue(edges[i], 0.25 + i);
  }
  note->setNodeValue(nodes[1], "line one\nline \xce\xb1 <&>");
  note->setEdgeValue(edges[3], "back");
  if (withBooleans) {
    vkr::BooleanProperty* flag = g->getLocalProperty<vkr::BooleanProperty>("flag");
    flag->setNodeValue(nodes[0], true);
    flag->setNodeValue(nodes[2], true);
  }
  g->mutableAttributes().set<bool>("directed", true);
  g->mutableAttributes().set<std::string>("title", "T \xe2\x9c\x93");
  g->mutableAttributes().set<int>("year", 2026);
  return g;
}

struct Trip {
  const char* exporter;
  const char* importer;
  const char* file;
  bool booleans;       // whether the format keeps boolean properties
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const Trip& c, std::ostream* os) { *os << c.exporter << " -> " << c.importer; }

// The GML row stands outside the conditionals, so the array keeps at least one element when
// GraphML and DOT are both switched off; C++ allows no array of size zero.
const Trip TRIPS[] = {
#if VEKRA_HAVE_GRAPHML
    {"GraphML Export", "GraphML Import", "t.graphml", true},
#endif
    {"GML Export", "GML Import", "t.gml", false},
#if VEKRA_HAVE_DOT
    {"DOT Export", "DOT Import", "t.dot", true},
#endif
};

class RoundTrip : public ::testing::TestWithParam<Trip> {};

TEST_P(RoundTrip, KeepsWhatTheFormatHolds) {
  const Trip& t = GetParam();
  std::unique_ptr<vkr::Graph> g = sample(t.booleans);
  const fmt_test::Exported out = fmt_test::exportWith(t.exporter, *g);
  ASSERT_TRUE(out.ok) << out.error;
  TempFolder dir;
  const fmt_test::Imported back = fmt_test::importWith(t.importer, dir.write(t.file, out.text));
  ASSERT_TRUE(back.ok) << back.error << "\n" << out.text;
  // Both graphs are turned into text and compared whole, so a difference shows up as readable text
  // in the failure message.
  std::string expected = fmt_test::graphText(*g), got = fmt_test::graphText(*back.graph);
  if (std::string(t.importer) == "GML Import") {
    // GML keeps integer node ids only: the names come back as labels.
    EXPECT_NE(out.warnings.find("written as the nodes' label"), std::string::npos) << out.warnings;
    // In this text, node values stand before the bar and edge values after it; nothing after the
    // bar means that no edge has a value.
    EXPECT_EQ(fmt_test::propertyText(*back.graph, "label"),
              "string: 0=a 1=b & <c> 2=caf\xc3\xa9 \xe2\x82\xac 3=\"q\" |");
    EXPECT_EQ(fmt_test::edgesText(*back.graph), "0-1 0-1 2-2 3-0");
    EXPECT_EQ(fmt_test::propertyText(*back.graph, "weight"), fmt_test::propertyText(*g, "weight"));
    EXPECT_EQ(fmt_test::propertyText(*back.graph, "count"), "int: 0=-5 1=5 2=15 3=25 |");
    // Parallel edges make the file a multigraph, as NetworkX needs it.
    EXPECT_EQ(fmt_test::attributesText(*back.graph),
              "((bool \"directed\" true)(int \"multigraph\" 1)(string \"title\" \"T \xe2\x9c\x93\")(int \"year\" 2026))");
    // The whole-text comparison below cannot hold for GML, because the ids have become labels and
    // the attribute "multigraph" has been added.
    return;
  }
  EXPECT_EQ(got, expected) << out.text;
}

// Without a name generator the tests are numbered by row, so a GML test is number 1 when GraphML
// is built and number 0 when it is not.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::ValuesIn(TRIPS));

// The parameterised tests run under the suite name Formats/RoundTrip, so this plain test stays
// apart from them and a filter of RoundTrip.* does not select them.
TEST(RoundTrip, EdgeListKeepsEndsAndWeights) {
  std::unique_ptr<vkr::Graph> g = sample(false);
  for (const char* sep : {" ", ",", "\t"}) {
    vkr::DataSet params;
    params.set<std::string>("text::separator", sep);
    const fmt_test::Exported out = fmt_test::exportWith("Edge List Export", *g, params);
    if (std::string(sep) == " ") {  // the ids hold blanks, which split white-space fields
      EXPECT_FALSE(out.ok);
      EXPECT_NE(out.error.find("write CSV instead"), std::string::npos) << out.error;
      continue;
    }
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_NE(out.warnings.find("left out: count, note"), std::string::npos) << out.warnings;
    EXPECT_NE(out.warnings.find("graph attribute"), std::string::npos) << out.warnings;
    // The tab round checks just the export and its warnings; the comma round is also read back.
    if (std::string(sep) != ",") continue;
    TempFolder dir;
    const fmt_test::Imported back = fmt_test::importWith("Edge List Import", dir.write("t.csv", out.text));
    ASSERT_TRUE(back.ok) << back.error;
    // The edges first mention the nodes in the order 0, 1, 2, 3 and no node is without an edge, so
    // nodes numbered by first mention get the numbers they had.
    EXPECT_EQ(fmt_test::edgesText(*back.graph), fmt_test::edgesText(*g));
    EXPECT_EQ(fmt_test::propertyText(*back.graph, "weight"), "double: | 0=0.25 1=1.25 2=2.25 3=3.25");
  }
}

// What a format cannot hold is named in a warning, never dropped silently.
struct LossCase {
  const char* exporter;
  const char* warning;
};

// An exporter may have several rows. Each row exports the graph again and looks for its one
// warning among all that were given.
const LossCase LOSSES[] = {
    {"GML Export", "GML holds no subgraph"},
    {"GML Export", "property \"size\" (size) is written in its text form"},
    {"Edge List Export", "an edge list holds no subgraph"},
    {"Edge List Export", "an edge list reads back as a directed graph"},
#if VEKRA_HAVE_GRAPHML
    {"GraphML Export", "edge bends (viewLayout) cannot be written"},
    {"GraphML Export", "property \"size\" (size) is written in its text form"},
#endif
#if VEKRA_HAVE_DOT
    {"DOT Export", "edge bends (viewLayout) cannot be written"},
#endif
};

// One graph carries all the losses at once: bends, a size property, a subgraph and no "directed"
// attribute. A new row in LOSSES needs its cause added to this graph.
TEST(RoundTrip, WarnsAboutWhatTheFormatCannotHold) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->addNodes(3, nodes);
  std::vector<vkr::edge> edges;
  g->addEdges({{nodes[0], nodes[1]}}, edges);
  vkr::LayoutProperty* layout = g->getLocalProperty<vkr::LayoutProperty>("viewLayout");
  layout->setNodeValue(nodes[0], vkr::Coord(1, 2, 0));
  vkr::Bends bends;
  bends.push_back(vkr::Coord(5, 5, 0));
  layout->setEdgeValue(edges[0], bends);
  g->getLocalProperty<vkr::SizeProperty>("size")->setNodeValue(nodes[1], vkr::Coord(1, 2, 3));
  // The downcast is unchecked, so it relies on newGraph() returning an object derived from
  // GraphAbstract.
  static_cast<vkr::GraphAbstract*>(g.get())->addSubGraph(1, nullptr, "s");
  for (const LossCase& c : LOSSES) {
    const fmt_test::Exported out = fmt_test::exportWith(c.exporter, *g);
    // A loss must not fail the export: the result is still ok and the loss is told in the
    // warnings.
    EXPECT_TRUE(out.ok) << c.exporter << ": " << out.error;
    EXPECT_NE(out.warnings.find(c.warning), std::string::npos) << c.exporter << ": " << out.warnings;
  }
}

}  // namespace
