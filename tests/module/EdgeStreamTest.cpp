// importAllButEdges: the nodes and the later sections read, the edges handed
// over in blocks of any size in file order (across the reader's 1000-record
// blocks) with the position told, and the files it refuses to stream: subgraphs, edge values (the
// bitmap-path strings too), faulty files, a target that is not empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ImportHarness.h"
#include "VkrbBuilder.h"
#include "vekra/EdgeStream.h"
#include "vekra/IntegerProperty.h"

namespace {

// These two give the encoded bytes of a single value, the form in which the values() lists below
// take them.
std::string u32Bytes(unsigned v) { return VkrbBuilder().u32(v).data(); }
std::string strBytes(const std::string& s) { return VkrbBuilder().str(s).data(); }

// Ends of edge i, computed alike when a file is built and when its edges are checked. Edge 3 of 13
// nodes is {3, 22 % 13} = {3, 9}. The modulo keeps both ends valid node ids; nodes must not be 0.
std::pair<unsigned, unsigned> testEdge(unsigned i, unsigned nodes) { return {i % nodes, (i * 7 + 1) % nodes}; }

// Writes only the header and the edge records. The caller appends the rest in file order:
// subgraphs, properties, attributes.
VkrbBuilder withEdges(unsigned nodes, unsigned edges) {
  VkrbBuilder b;
  b.header(nodes, edges);
  for (unsigned i = 0; i < edges; ++i) b.edge(testEdge(i, nodes).first, testEdge(i, nodes).second);
  return b;
}

// The last position a stream told.
class Told : public vkr::SimplePluginProgress {
 public:
  // Each report overwrites the one before; both fields stay 0 if nothing is reported.
  void progress(std::uint64_t step, std::uint64_t max) override {
    at = step;
    of = max;
  }
  std::uint64_t at = 0, of = 0;
};

// The stream of the file's bytes, graph filled with all but the edges;
// the stream reports to progress, which must outlive it.
std::unique_ptr<vkr::EdgeStream> streamOf(vkr::Graph* graph, const std::string& bytes, vkr::PluginProgress& progress) {
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", memoryFilePath(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                               bytes.size()));
  // The parameters, this context and the import are destroyed on return, so the stream handed back
  // has to work without them.
  vkr::AlgorithmContext context(graph, &parameters, &progress);
  VKRBImport import(&context);
  std::ostringstream errors;  // a refusal may tell why, as the import would
  vkr::setThreadErrorOutput(&errors);
  std::unique_ptr<vkr::EdgeStream> stream = import.importAllButEdges();
  // Must come before errors goes out of scope, or the error output would keep pointing at a
  // destroyed stream.
  vkr::setThreadErrorOutput(nullptr);
  return stream;
}

struct BlockCase {
  unsigned edges;
  unsigned askFor;  // the most edges asked for per next()
};

// GoogleTest finds this overload by argument type and prints the case with it, rather than as raw
// bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.edges << " edges by " << c.askFor; }

class VKRBEdgeStream : public ::testing::TestWithParam<BlockCase> {};

TEST_P(VKRBEdgeStream, GivesTheEdgesInFileOrder) {
  const unsigned nodes = 13;
  const BlockCase c = GetParam();
  VkrbBuilder b = withEdges(nodes, c.edges);
  // One int property of graph 0: node default 0, edge default 0, the value 5 for node 3 and no
  // edge values. It lies behind the edges in the file, so finding it set before the first next()
  // shows that the import went past them.
  b.noSubgraphs().u32(1).property("degree", 0, "int").u32(0).u32(0).values({{3, u32Bytes(5)}}).noValues();
  b.attributes(0, "((string \"name\" \"g\"))");
  auto g = newRoot();
  Told told;
  std::unique_ptr<vkr::EdgeStream> stream = streamOf(g.get(), b.data(), told);
  ASSERT_TRUE(stream);
  EXPECT_EQ(g->numberOfNodes(), nodes);
  EXPECT_EQ(g->numberOfEdges(), 0u);
  vkr::IntegerProperty* degree = g->getLocalProperty<vkr::IntegerProperty>("degree");
  EXPECT_EQ(degree->getNodeValue(vkr::node(3)), 5);
  std::string name;
  EXPECT_TRUE(g->attributes().get<std::string>("name", name));
  EXPECT_EQ(name, "g");

  EXPECT_EQ(stream->size(), c.edges);
  std::vector<std::pair<vkr::node, vkr::node>> block(c.askFor);
  unsigned given = 0;
  // A return of 0 ends the loop. A block may hold fewer edges than asked for, so given advances by
  // what came, and given + k is the edge's index in the file.
  for (unsigned got; (got = stream->next(block.data(), c.askFor)) != 0; given += got) {
    ASSERT_LE(got, c.askFor);
    for (unsigned k = 0; k < got; ++k) {
      ASSERT_EQ(block[k].first.id, testEdge(given + k, nodes).first) << "edge " << given + k;
      ASSERT_EQ(block[k].second.id, testEdge(given + k, nodes).second) << "edge " << given + k;
    }
  }
  EXPECT_EQ(given, c.edges);
  EXPECT_FALSE(stream->failed());
  if (c.edges != 0) {
    // The header takes 16 bytes and each edge 8, so 1001 edges end at byte 8024. The last report
    // is the end of the edge section, not of the file, although the later sections were read
    // earlier. With no edges, no report is required.
    EXPECT_EQ(told.at, 16u + 8u * c.edges);
    EXPECT_EQ(told.of, b.size());
  }
  EXPECT_EQ(stream->next(block.data(), c.askFor), 0u);
}

// The edge counts lie on and around 1000, and the request sizes fall below, at and above it, so
// requests and the reader's blocks end at different places.
INSTANTIATE_TEST_SUITE_P(Blocks, VKRBEdgeStream,
                         ::testing::Values(BlockCase{0, 1000}, BlockCase{1, 1000}, BlockCase{999, 1000},
                                           BlockCase{1000, 1000}, BlockCase{1001, 1000}, BlockCase{2000, 7},
                                           BlockCase{2000, 4096}, BlockCase{1001, 1}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                           // Yields names such as 1001EdgesBy1. GoogleTest accepts only letters,
                           // digits and underscores here, and each name must be unique.
                           return std::to_string(info.param.edges) + "EdgesBy" + std::to_string(info.param.askFor);
                         });

struct RefusedCase {
  const char* name;
  std::string bytes;
  bool imports;  // whether the whole import reads it (the fixture is sound)
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// The two cut files each lack one byte: the first ends inside its third edge record, at 39 of 40
// bytes, the second has whole edges but an incomplete last section.
std::vector<RefusedCase> refusedCases() {
  const std::string tail = VkrbBuilder().noSubgraphs().noProperties().attributes(0).data();
  const std::string edges = withEdges(4, 3).data();
  VkrbBuilder subgraph = withEdges(4, 3);
  subgraph.u32(1).subgraph(1, 0, {{0, 1}}).noProperties().attributes(0).attributes(1);
  VkrbBuilder edgeValue = withEdges(4, 3);
  // The first list after the defaults holds node values, the second edge values; here only edge 2
  // has one.
  edgeValue.noSubgraphs().u32(1).property("w", 0, "int").u32(0).u32(0).noValues().values({{2, u32Bytes(9)}});
  edgeValue.attributes(0);
  VkrbBuilder bitmapEdge = withEdges(4, 3);
  bitmapEdge.noSubgraphs().u32(1).property("viewTexture", 0, "string").str("").str("");
  bitmapEdge.noValues().values({{1, strBytes("t.png")}}).attributes(0);
  VkrbBuilder badMagic;
  badMagic.header(4, 3, 0x12345678u);
  return {
      {"Subgraph", subgraph.data(), true},
      {"EdgeValue", edgeValue.data(), true},
      {"BitmapPathEdgeValue", bitmapEdge.data(), true},
      {"CutInTheEdges", edges.substr(0, edges.size() - 1), false},
      {"CutInTheTail", edges + tail.substr(0, tail.size() - 1), false},
      {"NotVkrb", badMagic.data() + tail, false},
  };
}

class VKRBEdgeStreamRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(VKRBEdgeStreamRefusal, GivesNoStream) {
  auto g = newRoot();
  vkr::SimplePluginProgress progress;
  EXPECT_FALSE(streamOf(g.get(), GetParam().bytes, progress));
  // The whole import needs a root of its own, since it refuses a target that already holds nodes.
  // Its result separates sound files that merely cannot be streamed from faulty ones.
  auto whole = newRoot();
  EXPECT_EQ(importBytes(whole.get(), GetParam().bytes).result, GetParam().imports);
}

INSTANTIATE_TEST_SUITE_P(Files, VKRBEdgeStreamRefusal, ::testing::ValuesIn(refusedCases()),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Counterpart of the EdgeValue case: the same property with its value on a node and an edge
// default of 7 still gives a stream, so only values of single edges rule it out.
TEST(VKRBEdgeStreamControl, NodeValuesAndEdgeDefaultsStream) {
  VkrbBuilder b = withEdges(4, 3);
  b.noSubgraphs().u32(1).property("w", 0, "int").u32(0).u32(7).values({{1, u32Bytes(2)}}).noValues();
  b.attributes(0);
  auto g = newRoot();
  vkr::SimplePluginProgress progress;
  EXPECT_TRUE(streamOf(g.get(), b.data(), progress));
}

// The stream is given even though edge 1001 ends at node 4 and the ids stop at 3. The first 1000
// edges arrive; the next call gives nothing, not even the valid edge 1000, and failed() turns
// true. As next() returns 0 at a normal end too, a caller has to ask failed() to tell them apart.
TEST(VKRBEdgeStreamControl, AnEndOutOfRangeFailsTheStream) {
  VkrbBuilder b;
  b.header(4, 1002);
  for (unsigned i = 0; i < 1001; ++i) b.edge(i % 4, 0);
  b.edge(0, 4).noSubgraphs().noProperties().attributes(0);
  auto g = newRoot();
  vkr::SimplePluginProgress progress;
  std::unique_ptr<vkr::EdgeStream> stream = streamOf(g.get(), b.data(), progress);
  ASSERT_TRUE(stream);
  std::vector<std::pair<vkr::node, vkr::node>> block(1000);
  EXPECT_EQ(stream->next(block.data(), 1000), 1000u);
  EXPECT_FALSE(stream->failed());
  EXPECT_EQ(stream->next(block.data(), 1000), 0u);
  EXPECT_TRUE(stream->failed());
  EXPECT_EQ(stream->next(block.data(), 1000), 0u);
}

TEST(VKRBEdgeStreamControl, ATargetHoldingNodesIsRefused) {
  VkrbBuilder b = withEdges(4, 3);
  b.noSubgraphs().noProperties().attributes(0);
  auto g = newRoot();
  // The file itself is sound, so this one node is what causes the refusal.
  g->createNodes(1);
  vkr::SimplePluginProgress progress;
  EXPECT_FALSE(streamOf(g.get(), b.data(), progress));
}

}  // namespace
