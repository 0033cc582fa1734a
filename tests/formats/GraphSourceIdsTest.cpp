// GraphSource's node identifiers: the "id" property's values when every node
// has a distinct non-empty one, else n0, n1, ...; the same text whether a
// writer asks with a scratch buffer (generated ids not stored) or without,
// in either order.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GraphSource.h"
#include "vekra/Graph.h"
#include "vekra/IntegerProperty.h"
#include "vekra/StringProperty.h"

namespace {

struct IdCase {
  const char* name;
  std::vector<std::string> ids;  // the "id" string values; empty: no "id" property
  bool integerId;                // an "id" property of another class
  std::vector<std::string> written;
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

const IdCase CASES[] = {
    {"NoIdProperty", {}, false, {"n0", "n1", "n2"}},
    {"DistinctIds", {"a", "b c", "n0"}, false, {"a", "b c", "n0"}},
    {"RepeatedId", {"a", "a", "b"}, false, {"n0", "n1", "n2"}},
    {"EmptyId", {"a", "", "b"}, false, {"n0", "n1", "n2"}},
    {"IdOfAnotherClass", {}, true, {"n0", "n1", "n2"}},
};

class GraphSourceIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(GraphSourceIds, AreTheSameWithOrWithoutScratch) {
  const IdCase& c = GetParam();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  g->createNodes(3);
  if (!c.ids.empty()) {
    vkr::StringProperty* id = g->getLocalProperty<vkr::StringProperty>("id");
    for (unsigned int n = 0; n < 3; ++n) id->setNodeValue(vkr::node(n), c.ids[n]);
  }
  if (c.integerId) g->getLocalProperty<vkr::IntegerProperty>("id");
  for (const bool scratchFirst : {true, false}) {
    SCOPED_TRACE(scratchFirst ? "scratch first" : "stored first");
    vkfmt::Warnings warnings;
    vkfmt::GraphSource source(*g, "test", warnings);
    std::string scratch = "left over";
    for (unsigned int n = 0; n < 3; ++n) {
      if (!scratchFirst) {
        EXPECT_EQ(source.nodeId(n), c.written[n]);
      }
      EXPECT_EQ(source.nodeId(n, scratch), c.written[n]);
      EXPECT_EQ(source.nodeId(n), c.written[n]);
      EXPECT_EQ(source.nodeId(n, scratch), c.written[n]);
    }
    EXPECT_EQ(source.idsFromProperty(), c.written == c.ids);
  }
}

INSTANTIATE_TEST_SUITE_P(Graphs, GraphSourceIds, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

}  // namespace
