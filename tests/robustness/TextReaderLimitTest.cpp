// The text readers (GraphML, GML, DOT, edge lists) on inputs that would buy
// much memory or work: under a memory budget each import past it fails with
// one line while its heap stays near the budget; deep nesting costs memory
// in proportion to the input, not to its depth squared; a fatal XML error
// ends the read at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MemoryProbe.h"
#include "RobustnessSupport.h"
#include "TempFolder.h"
#include "vekra/Graph.h"
#include "vekra/MemoryBudget.h"

namespace {

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string numbered(const std::string& before, const std::string& after, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += before + std::to_string(i) + after;
  return out;
}

const std::string GRAPHML_HEAD = "<?xml version=\"1.0\"?><graphml><graph id=\"g\" edgedefault=\"directed\">";
const std::string GRAPHML_TAIL = "</graph></graphml>\n";

// ---- the budget ------------------------------------------------------------

const std::uint64_t BUDGET = 4u << 20;

struct BudgetCase {
  const char* name;
  const char* plugin;
  const char* file;
  std::function<std::string()> bytes;
  bool fits;  // a control: it reads under the budget
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

std::vector<BudgetCase> budgetCases() {
  return {
      {"GmlSmall", "GML Import", "a.gml", [] { return "graph [ node [ id 0 l [ x 1 ] ] node [ id 1 ] ]\n"; }, true},
      {"GmlLongList", "GML Import", "a.gml",
       [] { return "graph [ node [ id 0 l [\n" + repeat("x 1\n", 300000) + "] ] ]\n"; }, false},
      {"GmlLongString", "GML Import", "a.gml",
       [] { return "graph [ node [ id 0 label \"" + std::string(6u << 20, 'a') + "\" ] ]\n"; }, false},
      {"GmlStringOverLines", "GML Import", "a.gml",
       [] { return "graph [ node [ id 0 label \"" + repeat(std::string(99, 'a') + "\n", 60000) + "\" ] ]\n"; },
       false},
      {"EdgeListSmall", "Edge List Import", "a.edges", [] { return "0 1\n1 2\n"; }, true},
      {"EdgeListLineOfZeros", "Edge List Import", "a.edges", [] { return std::string(6u << 20, '\0'); }, false},
      {"EdgeListManyEdges", "Edge List Import", "a.edges", [] { return numbered("", " 0\n", 200000); }, false},
      {"GraphMLSmall", "GraphML Import", "a.graphml",
       [] { return GRAPHML_HEAD + "<node id=\"a\"/><node id=\"b\"/><edge source=\"a\" target=\"b\"/>" + GRAPHML_TAIL; },
       true},
      {"GraphMLManyNodes", "GraphML Import", "a.graphml",
       [] { return GRAPHML_HEAD + numbered("<node id=\"n", "\"/>", 60000) + GRAPHML_TAIL; }, false},
      {"GraphMLLongData", "GraphML Import", "a.graphml",
       [] {
         return "<?xml version=\"1.0\"?><graphml><key id=\"k\" for=\"node\" attr.name=\"t\"/>"
                "<graph edgedefault=\"directed\"><node id=\"a\"><data key=\"k\">" +
                repeat(std::string(99, 'a') + "\n", 60000) + "</data></node>" + GRAPHML_TAIL;
       },
       false},
      {"DotSmall", "DOT Import", "a.dot", [] { return "digraph { a -> b; subgraph s { a } }\n"; }, true},
      {"DotManyNodes", "DOT Import", "a.dot", [] { return "digraph {\n" + numbered("n", ";\n", 60000) + "}\n"; },
       false},
  };
}

class TextReaderBudget : public ::testing::TestWithParam<BudgetCase> {
 protected:
  void SetUp() override {
    saved = vkr::memoryBudget();
    vkr::MemoryBudget b;
    b.limit = BUDGET;
    vkr::setMemoryBudget(b);
  }
  void TearDown() override { vkr::setMemoryBudget(saved); }
  vkr::MemoryBudget saved;
};

TEST_P(TextReaderBudget, StopsPastTheBudgetWithOneLine) {
  const BudgetCase& c = GetParam();
  const std::string path = testFolder().write(c.file, c.bytes());
  robustness::FileImport r;
  std::size_t peak = 0;
  {
    MemoryProbe probe;
    r = robustness::importFile(c.plugin, path);
    peak = probe.peak();
  }
  if (c.fits) {
    EXPECT_TRUE(r.ok) << r.error;
    return;
  }
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, path + ": reading the file needs more than the budget of 4.00 MiB of memory");
  EXPECT_EQ(r.graph->numberOfNodes(), 0u) << "a failed import leaves the graph as it was";
  // The heap this program counts (not cgraph's or libxml2's own): the
  // budget, the last step past it and the one block being read.
  EXPECT_LT(peak, 3 * BUDGET) << "peak heap " << peak;
}

INSTANTIATE_TEST_SUITE_P(Readers, TextReaderBudget, ::testing::ValuesIn(budgetCases()),
                         [](const ::testing::TestParamInfo<BudgetCase>& info) { return info.param.name; });

// ---- depth -----------------------------------------------------------------

struct DepthCase {
  const char* name;
  const char* plugin;
  const char* file;
  unsigned int depth;
  std::function<std::string(unsigned int)> bytes;
  unsigned int bottomNodes;  // the deepest graph's
  std::size_t maxPeak;  // heap at most, while the reader and the graph are built
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

std::vector<DepthCase> depthCases() {
  return {
      // Each level a node holding the next level's graph: level k holds
      // depth - k nodes, so handing members up level by level holds depth^2/2.
      {"GraphMLNodesHoldingGraphs", "GraphML Import", "nested.graphml", 4000,
       [](unsigned int d) {
         return GRAPHML_HEAD + numbered("<node id=\"n", "\"><graph>", d) + repeat("</graph></node>", d) + GRAPHML_TAIL;
       },
       0, 8u << 20},
      // cgraph gives each subgraph its descendants' nodes already.
      {"DotNestedSubgraphs", "DOT Import", "nested.dot", 400,
       [](unsigned int d) {
         std::string out = "digraph {\n";
         for (unsigned int i = 0; i < d; ++i) out += "subgraph s" + std::to_string(i) + " { n" + std::to_string(i) + ";\n";
         return out + repeat("}", d) + "\n}\n";
       },
       1, 4u << 20},
  };
}

class TextReaderDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(TextReaderDepth, MembersCostTheirRunsNotTheDepthSquared) {
  const DepthCase& c = GetParam();
  const std::string path = testFolder().write(c.file, c.bytes(c.depth));
  robustness::FileImport r;
  std::size_t peak = 0;
  {
    MemoryProbe probe;
    r = robustness::importFile(c.plugin, path);
    peak = probe.peak();
  }
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_LT(peak, c.maxPeak) << "peak heap " << peak;
  // A chain: each subgraph holds one node less than the subgraph above it.
  const vkr::Graph* g = r.graph.get();
  unsigned int level = 0, faults = 0;
  while (g->subGraphs().size() == 1) {
    const vkr::Graph* sub = g->subGraphs()[0];
    if (level > 0 && sub->numberOfNodes() + 1 != g->numberOfNodes()) ++faults;
    g = sub;
    ++level;
  }
  EXPECT_EQ(level, c.depth);
  EXPECT_EQ(faults, 0u);
  EXPECT_EQ(g->numberOfNodes(), c.bottomNodes);
}

INSTANTIATE_TEST_SUITE_P(Readers, TextReaderDepth, ::testing::ValuesIn(depthCases()),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

// Elements the reader does not know, nested far deeper than any graph: the
// node after them is read, and each start tag costs the same whatever the
// depth (the innermost graph is not searched for).
TEST(GraphMLDepth, UnknownElementsNestedDeepAreReadOver) {
  const unsigned int depth = 100000;
  const std::string path = testFolder().write(
      "unknown.graphml", GRAPHML_HEAD + repeat("<x>", depth) + repeat("</x>", depth) + "<node id=\"a\"/>" + GRAPHML_TAIL);
  const robustness::FileImport r = robustness::importFile("GraphML Import", path);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.graph->numberOfNodes(), 1u);
}

// A fatal XML error ends the read: a device that never ends fails at once.
TEST(GraphMLStop, FatalErrorEndsTheRead) {
  const robustness::FileImport r = robustness::importFile("GraphML Import", "/dev/zero");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("/dev/zero:1:", 0), 0u) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

}  // namespace
