// Files that claim a huge count anywhere: each import ends (fails, or for
// counts that cost nothing, succeeds) holding heap memory bounded by the bytes
// that really follow, never by what the count promises. The bound, 256 KiB
// plus 16 bytes per file byte, leaves room for the stream and block buffers
// and the graph's own structures (about 130 KiB is measured) and is still
// some ten thousand times below what any of the counts would buy.
#include <ostream>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryProbe.h"
#include "VKRBParallelProperties.h"
#include "vekra/WorkerThreads.h"
#include "VkrbBuilder.h"
#include "vekra/Graph.h"

namespace {

const std::uint32_t HUGE_COUNT = 0xFFFFFFF0u;

struct LimitCase {
  const char* what;
  std::string bytes;
  bool imports;  // counts that cost nothing let the file import
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }

// Three nodes, two edges 0 -> 1 -> 2.
VkrbBuilder graphStart() {
  VkrbBuilder b;
  b.header(3, 2).edge(0, 1).edge(1, 2);
  return b;
}

// Up to the start of a property record in the root graph.
VkrbBuilder propertyStart(const std::string& name, const std::string& typeName) {
  VkrbBuilder b = graphStart();
  b.noSubgraphs().u32(1).property(name, 0, typeName);
  return b;
}

std::string repeat(const std::string& s, unsigned int n) {
  std::string out;
  for (unsigned int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<LimitCase> limitCases() {
  std::vector<LimitCase> cases;
  auto add = [&cases](const char* what, const VkrbBuilder& b, bool imports = false) {
    cases.push_back({what, b.data(), imports});
  };
  {
    VkrbBuilder b;
    b.header(3, HUGE_COUNT).edge(0, 1).edge(1, 2);
    add("edge records", b);
  }
  add("subgraph records", graphStart().u32(HUGE_COUNT).subgraph(1, 0, {{0, 2}}, {{0, 1}}));
  add("node ranges", graphStart().u32(1).u32(1).u32(0).u32(HUGE_COUNT).range(0, 1).range(2, 2));
  add("edge ranges", graphStart().u32(1).u32(1).u32(0).ranges({{0, 2}}).u32(HUGE_COUNT).range(0, 1));
  add("range widths", graphStart().u32(1).subgraph(1, 0, {{0, 0xFFFFFFFEu}}, {{0, 0xFFFFFFFEu}}).noProperties()
                          .attributes(0).attributes(1), true);
  add("property records", graphStart().noSubgraphs().u32(HUGE_COUNT).property("p", 0, "int").u32(1).u32(2)
                              .noValues().noValues());
  add("property name", graphStart().noSubgraphs().u32(1).u32(HUGE_COUNT).bytes("name"));
  add("type name", graphStart().noSubgraphs().u32(1).str("p").u32(0).u32(HUGE_COUNT).bytes("int"));
  add("fixed-size node values", propertyStart("p", "int").u32(1).u32(2).u32(HUGE_COUNT).u32(0).u32(7));
  add("fixed-size edge values", propertyStart("p", "double").bytes(std::string(16, '\0')).noValues()
                                    .u32(HUGE_COUNT).u32(0).bytes(std::string(8, '\1')));
  add("variable-length values", propertyStart("p", "string").str("").str("").u32(HUGE_COUNT).u32(0).str("x"));
  add("string default", propertyStart("p", "string").u32(HUGE_COUNT).bytes("abc"));
  add("string value", propertyStart("p", "string").str("").str("").u32(1).u32(0).u32(HUGE_COUNT).bytes("abc"));
  add("bitmap-path string", propertyStart("viewTexture", "string").u32(HUGE_COUNT).bytes("VekraBitmapDir/"));
  for (const char* type : {"vector<int>", "vector<double>", "vector<color>", "vector<coord>", "vector<size>",
                           "vector<bool>", "vector<string>"}) {
    cases.push_back({type, propertyStart("p", type).u32(HUGE_COUNT).bytes(std::string(24, '\1')).data(), false});
  }
  add("string in a string vector", propertyStart("p", "vector<string>").u32(1).u32(HUGE_COUNT).bytes("ab"));
  add("vector value", propertyStart("p", "vector<int>").u32(0).u32(0).u32(1).u32(0).u32(HUGE_COUNT).u32(5));
  add("layout bends", propertyStart("p", "layout").bytes(std::string(12, '\0')).u32(HUGE_COUNT)
                          .bytes(std::string(12, '\0')));
  add("graph edge set", propertyStart("p", "graph").u32(0).u32(HUGE_COUNT).u32(0).u32(1));
  add("attribute set", graphStart().noSubgraphs().noProperties().attributes(0, "((string \"k\" \"" +
                                                                                  std::string(100, 'v')));
  add("attribute nesting", graphStart().noSubgraphs().noProperties()
                               .attributes(0, repeat("((DataSet \"k\" ", 100000)));
  {
    // Nodes have no records: ten million of them cost the graph nothing.
    VkrbBuilder b;
    b.header(10000000, 0).noSubgraphs().noProperties().attributes(0);
    add("node count", b, true);
  }
  add("attribute entries", graphStart().noSubgraphs().noProperties()
                               .attributes(0, "(" + repeat("(int \"k\" 1)", 10000)), false);
  return cases;
}

class ResourceLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ResourceLimit, MemoryFollowsTheBytesNotTheCount) {
  const LimitCase& c = GetParam();
  const std::size_t bound = (256u << 10) + 16 * c.bytes.size();
  MemoryProbe probe;
  {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    EXPECT_EQ(vkrfuzz::importBytes(g.get(), c.bytes).result, c.imports);
  }
  EXPECT_LE(probe.peak(), bound) << "a file of " << c.bytes.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(HugeCount, ResourceLimit, ::testing::ValuesIn(limitCases()),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A long list of strings in one value is held once: its vector is sized
// from the bytes the list still has, on the importing thread and on the pool
// alike, never grown by doubling (whose last step holds the old and the new
// array at once).
TEST(ResourceLimitStrings, ALongStringListIsHeldOnceOnOneThreadAndOnSeveral) {
  const unsigned int N = 200000;
  VkrbBuilder b = propertyStart("tags", "vector<string>");
  b.u32(0).u32(0).u32(1).u32(0).u32(N);  // defaults: empty lists; one node record: node 0, N strings
  for (unsigned int i = 0; i < N; ++i) b.u32(0);
  b.noValues().attributes(0);
  const std::size_t held = N * sizeof(std::string);
  for (unsigned int threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    vkr::setWorkerThreads(threads);
    const std::uint64_t pooled = vkrb::listsDecodedByPool();
    MemoryProbe probe;
    {
      std::unique_ptr<vkr::Graph> g(vkr::newGraph());
      EXPECT_TRUE(vkrfuzz::importBytes(g.get(), b.data()).result);
    }
    EXPECT_LE(probe.peak(), held + held / 4 + (256u << 10));
    if (threads > 1) {
      EXPECT_GT(vkrb::listsDecodedByPool(), pooled);
    }
  }
  vkr::setWorkerThreads(0);
}

// Memory running out anywhere in an import fails the import with a message;
// no exception escapes. Each file imports without a limit (the control) and
// needs far more heap than the limit leaves at some step: a property's
// values, a string value, an attribute, the subgraph index.
TEST(ResourceLimitHeap, AllocationFailureIsAFailedImport) {
  const unsigned int many = 200000;
  std::vector<std::pair<const char*, VkrbBuilder>> cases;
  {
    VkrbBuilder b;
    b.header(many, 0).noSubgraphs().u32(1).property("p", 0, "int").u32(0).u32(0).u32(many);
    for (unsigned int id = 0; id < many; ++id) b.u32(id).u32(1);
    cases.emplace_back("int values", b.noValues().attributes(0));
  }
  cases.emplace_back("string value", propertyStart("p", "string").str("").str("").u32(1).u32(0)
                                         .str(std::string(1 << 20, 's')).noValues().attributes(0));
  cases.emplace_back("attribute", graphStart().noSubgraphs().noProperties()
                                      .attributes(0, "((string \"k\" \"" + std::string(1 << 20, 'v') + "\"))"));
  {
    VkrbBuilder b = graphStart();
    b.u32(many);
    for (unsigned int id = 1; id <= many; ++id) b.subgraph(id, 0);
    b.noProperties();
    for (unsigned int id = 0; id <= many; ++id) b.attributes(id);
    cases.emplace_back("subgraphs", b);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    {
      std::unique_ptr<vkr::Graph> g(vkr::newGraph());
      ASSERT_TRUE(vkrfuzz::importBytes(g.get(), c.second.data()).result);
    }
    vkrfuzz::ImportOutcome outcome;
    bool escaped = false;
    {
      std::unique_ptr<vkr::Graph> g(vkr::newGraph());
      HeapLimit limit(256u << 10);
      try {
        outcome = vkrfuzz::importBytes(g.get(), c.second.data());
      } catch (const std::exception&) {
        escaped = true;
      }
    }
    EXPECT_FALSE(escaped);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.errorText, "out of memory");
  }
}

// Nesting of subgraphs, each the child of the one before: a deep hierarchy
// imports, exports and is released without exhausting the stack, in memory
// that follows its records (some 15 bytes per file byte are measured, the
// exported copy included).
TEST(ResourceLimitNesting, DeepSubgraphChainImportsAndIsReleased) {
  const unsigned int depth = 100000;
  VkrbBuilder b = graphStart();
  b.u32(depth);
  for (unsigned int id = 1; id <= depth; ++id) b.subgraph(id, id - 1, {{0, 2}}, {{0, 1}});
  b.noProperties();
  for (unsigned int id = 0; id <= depth; ++id) b.attributes(id);
  MemoryProbe probe;
  {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    ASSERT_TRUE(vkrfuzz::importBytes(g.get(), b.data()).result);
    EXPECT_NE(g->findDescendantGraph(depth), nullptr);
    std::string bytes, why;
    EXPECT_TRUE(vkrfuzz::exportBytes(*g, bytes, why)) << why;
    EXPECT_TRUE(bytes == b.data()) << "the export of the chain differs from its file";
  }
  EXPECT_LE(probe.peak(), 32 * b.size());
}

}  // namespace
