// importGraph's driver: the file parameter and file checks, status and error
// reporting, the header, the nodes and the edge blocks; the refusals of a
// non-empty target graph and of edges with ends that are not nodes.
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ImportHarness.h"
#include "TempFolder.h"
#include "VkrbBuilder.h"
#include "vekra/GraphAbstract.h"
#include "vekra/MemoryBudget.h"

namespace {

// Edge i of a test graph with nodeCount nodes.
std::pair<unsigned, unsigned> testEdge(unsigned i, unsigned nodeCount) {
  // Both ends stay below nodeCount: with 10 nodes, edge 3 runs from 3 to 22 % 10 = 2. Edge i +
  // nodeCount has the same ends as edge i, so larger counts contain parallel edges. nodeCount must
  // not be 0.
  return {i % nodeCount, (i * 7 + 1) % nodeCount};
}

// Header and edge records of a test graph, without the later sections.
VkrbBuilder nodesAndEdges(unsigned nodeCount, unsigned edgeCount) {
  VkrbBuilder b;
  b.header(nodeCount, edgeCount);
  // With no edges testEdge is not called, so a node count of 0 is allowed in that case.
  for (unsigned i = 0; i < edgeCount; ++i) b.edge(testEdge(i, nodeCount).first, testEdge(i, nodeCount).second);
  return b;
}

// Closes the file with empty sections in the order the import reads them: no subgraphs, no
// properties, then an attribute record for graph 0. Tests that damage one part start from this, so
// nothing else in the file can cause the failure.
VkrbBuilder completeFile(unsigned nodeCount, unsigned edgeCount) {
  VkrbBuilder b = nodesAndEdges(nodeCount, edgeCount);
  b.noSubgraphs().noProperties().attributes(0);
  return b;
}

// Checks by handle, not just by content: record i of the file must have become edge i. A failing
// ASSERT leaves only this helper, and the calling test goes on.
void expectTestEdges(const vkr::Graph& g, unsigned nodeCount, unsigned edgeCount) {
  ASSERT_EQ(g.numberOfEdges(), edgeCount);
  for (unsigned i = 0; i < edgeCount; ++i) {
    ASSERT_EQ(g.source(vkr::edge(i)).id, testEdge(i, nodeCount).first) << "edge " << i;
    ASSERT_EQ(g.target(vkr::edge(i)).id, testEdge(i, nodeCount).second) << "edge " << i;
  }
}

// Errors reach the host in two ways, through the progress object and through the error stream; a
// silent failure must leave both empty.
void expectNoMessage(const ImportOutcome& o) {
  EXPECT_EQ(o.errorText, "");
  EXPECT_EQ(o.errorStream, "");
}

TEST(VKRBImportDriver, ShortestImportableFile) {
  auto g = newRoot();
  const std::string file = testFolder().write("shortest.vkrb", VkrbBuilder::shortestFile().data());
  const ImportOutcome o = importPath(g.get(), &file);
  EXPECT_TRUE(o.result);
  expectNoMessage(o);
  EXPECT_EQ(o.statusText, "Loading " + file + "...");
  EXPECT_FALSE(o.displayFlag);
  EXPECT_EQ(g->numberOfNodes(), 0u);
  EXPECT_TRUE(g->subGraphs().empty());
}

TEST(VKRBImportDriver, BytesAfterTheLastRecordAreIgnored) {
  auto g = newRoot();
  VkrbBuilder b = completeFile(3, 2);
  // The import has to stop after the attribute record. If it asked for the end of the file or
  // looked for another record, these bytes would make it fail.
  b.bytes("trailing bytes that are never read").u32(0xFFFFFFFF);
  EXPECT_TRUE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(g->numberOfNodes(), 3u);
}

// Files that end early: the import fails without a message.
TEST(VKRBImportDriver, FileEndingBeforeALaterSectionFails) {
  const std::string whole = VkrbBuilder::shortestFile().data();
  // header only, header without complete subgraph count, before the property
  // count, before the attribute record's graph id, before its set.
  for (std::size_t cut : {std::size_t(16), std::size_t(18), std::size_t(20), std::size_t(24),
                          whole.size() - 1}) {
    // Each cut needs its own root, because a target that already holds elements is refused for
    // that reason alone.
    auto g = newRoot();
    const ImportOutcome o = importBytes(g.get(), whole.substr(0, cut));
    EXPECT_FALSE(o.result) << "cut at " << cut;
    expectNoMessage(o);
  }
}

// One row of the header table: the fields written to the file and the outcome they lead to. The
// rows vary the signature, the version or the filler bytes, while the node and edge counts are the
// same for all.
struct HeaderCase {
  const char* fault;
  std::uint32_t magic;
  std::uint8_t major, minor, filler0, filler1;
  bool imports;
  const char* why;  // what follows "file is not compatible" when refused
};

// Shared by the rows whose signature is wrong. Their version is 1.0, so the message can only come
// from the signature check.
const char NOT_VKRB[] = ": it does not start with the VKRB signature";

// The version must match exactly: a higher minor is refused just like another major. The signature
// with its bytes reversed is refused too, so a file in the other byte order is not converted.
const HeaderCase HEADERS[] = {
    {"valid", VkrbBuilder::MAGIC, 1, 0, 0, 0, true, ""},
    {"filler bytes hold anything", VkrbBuilder::MAGIC, 1, 0, 0xAB, 0xFF, true, ""},
    {"minor 1", VkrbBuilder::MAGIC, 1, 1, 0, 0, false, ": it is version 1.1, this reader reads version 1.0"},
    {"major 2", VkrbBuilder::MAGIC, 2, 0, 0, 0, false, ": it is version 2.0, this reader reads version 1.0"},
    {"major 0", VkrbBuilder::MAGIC, 0, 0, 0, 0, false, ": it is version 0.0, this reader reads version 1.0"},
    {"version 255.255", VkrbBuilder::MAGIC, 255, 255, 0, 0, false,
     ": it is version 255.255, this reader reads version 1.0"},
    {"magic bytes in the other order", 0x1B4C7922u, 1, 0, 0, 0, false, NOT_VKRB},
    {"magic off by one", VkrbBuilder::MAGIC + 1, 1, 0, 0, 0, false, NOT_VKRB},
};

TEST(VKRBImportDriver, HeaderCompatibility) {
  for (const HeaderCase& c : HEADERS) {
    auto g = newRoot();
    VkrbBuilder b;
    // The rest of the file is complete and valid for 4 nodes and 1 edge, so the header fields
    // alone decide whether it imports.
    b.header(4, 1, c.magic, c.major, c.minor, c.filler0, c.filler1).edge(0, 3);
    b.noSubgraphs().noProperties().attributes(0);
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_EQ(o.result, c.imports) << c.fault;
    if (c.imports) {
      expectNoMessage(o);
      EXPECT_EQ(g->numberOfNodes(), 4u) << c.fault;
    } else {
      // The text joins a common start with the row's reason, for example "file is not compatible:
      // it is version 1.1, this reader reads version 1.0". The error stream gets the same text
      // with a line break.
      const std::string refused = std::string("file is not compatible") + c.why;
      EXPECT_EQ(o.errorText, refused) << c.fault;
      EXPECT_EQ(o.errorStream, refused + "\n") << c.fault;
      // The check comes before any element is created, so a refused file leaves the target empty.
      EXPECT_EQ(g->numberOfNodes(), 0u) << c.fault;
    }
  }
}

TEST(VKRBImportDriver, ShortHeaderFailsWithoutMessage) {
  const std::string header = VkrbBuilder().header(0, 0).data();
  // The header takes 16 bytes, so 15 is the longest incomplete one. Such a file counts as cut
  // short, not as incompatible, and therefore gives no message.
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(15)}) {
    auto g = newRoot();
    const ImportOutcome o = importBytes(g.get(), header.substr(0, size));
    EXPECT_FALSE(o.result) << size << " bytes";
    expectNoMessage(o);
  }
}

TEST(VKRBImportDriver, MissingParameter) {
  auto g = newRoot();
  const ImportOutcome o = importPath(g.get(), nullptr);
  EXPECT_FALSE(o.result);
  // Without the parameter the path in the status text is empty. The status is still set here,
  // unlike for a path that fails the file checks.
  EXPECT_EQ(o.statusText, "Loading ...");
  EXPECT_FALSE(o.displayFlag);
  expectNoMessage(o);
}

TEST(VKRBImportDriver, MissingFileIsReportedWithTheSystemMessage) {
  auto g = newRoot();
  const std::string path = testFolder().path("absent.vkrb");
  const ImportOutcome o = importPath(g.get(), &path);
  EXPECT_FALSE(o.result);
  // The expected text is built with strerror, so it follows the wording of the system the test
  // runs on.
  const std::string expected = path + ": " + std::strerror(ENOENT);
  EXPECT_EQ(o.errorText, expected);
  EXPECT_EQ(o.errorStream, expected + "\n");
  // The status text comes after the file checks.
  EXPECT_EQ(o.statusText, "");
}

TEST(VKRBImportDriver, FolderIsReportedWithTheSystemMessage) {
  auto g = newRoot();
  const std::string folder = testFolder().dir();
  const ImportOutcome o = importPath(g.get(), &folder);
  EXPECT_FALSE(o.result);
  // Opening a folder read-only succeeds on Linux and it is reading that fails, so a check of the
  // open call alone would miss this case and the user would get no reason.
  const std::string expected = folder + ": " + std::strerror(EISDIR);
  EXPECT_EQ(o.errorText, expected);
  EXPECT_EQ(o.errorStream, expected + "\n");
  EXPECT_EQ(o.statusText, "");
}

TEST(VKRBImportDriver, NodesGetTheFileIds) {
  auto g = newRoot();
  // The file has no node records: the header's count alone creates the ids 0 to 1499, which is why
  // 1500 is the first handle that must not exist.
  ASSERT_TRUE(importBytes(g.get(), completeFile(1500, 0).data()).result);
  EXPECT_EQ(g->numberOfNodes(), 1500u);
  EXPECT_TRUE(g->isElement(vkr::node(0)));
  EXPECT_TRUE(g->isElement(vkr::node(1499)));
  EXPECT_FALSE(g->isElement(vkr::node(1500)));
}

// Counts around the block size, so that reads cross block boundaries.
TEST(VKRBImportDriver, EdgesAcrossBlocks) {
  for (unsigned count : {0u, 1u, 999u, 1000u, 1001u, 2000u, 2001u, 31999u, 32000u, 32001u, 70000u}) {
    auto g = newRoot();
    ASSERT_TRUE(importBytes(g.get(), completeFile(50, count).data()).result) << count << " edges";
    EXPECT_EQ(g->numberOfNodes(), 50u);
    expectTestEdges(*g, 50, count);
  }
}

TEST(VKRBImportDriver, FileCutInsideTheThirdEdgeBlockKeepsNodesAndTwoBlocks) {
  auto g = newRoot();
  const VkrbBuilder b = completeFile(40, 2500);
  // The cut is at byte 16 + 18000 + 4 = 18020: two whole blocks, 250 whole edges of the third, and
  // half of the next record.
  const ImportOutcome o = importBytes(g.get(), b.truncated(16 + 8 * 2250 + 4));
  EXPECT_FALSE(o.result);
  expectNoMessage(o);
  EXPECT_EQ(g->numberOfNodes(), 40u);
  // The 250 complete edges of the third block are missing as well, because a block reaches the
  // graph whole or not at all.
  expectTestEdges(*g, 40, 2000);
}

TEST(VKRBImportDriver, FileEndingAtABlockBoundaryKeepsTheCompleteBlocks) {
  auto g = newRoot();
  // The header claims 1001 edges, but the file ends at byte 8016, after record 999. The import
  // fails for the one missing edge and keeps the full block before it.
  EXPECT_FALSE(importBytes(g.get(), nodesAndEdges(10, 1001).truncated(16 + 8 * 1000)).result);
  expectTestEdges(*g, 10, 1000);
}

// An edge with an end that is not a node is never created: its block fails
// before it reaches the graph, earlier blocks stay.
TEST(VKRBImportDriver, EdgeEndOutsideTheNodesFailsItsBlock) {
  struct Case {
    const char* fault;
    unsigned source, target;
    const char* error;  // edge 1200 starts at byte 16 + 1200 * 8
  };
  // The valid ids are 0 to 9, so 10 is the smallest bad one. The source is at byte 16 + 1200 * 8 =
  // 9616 and the target four bytes later, at 9620. If both are bad, the source is checked first
  // and is the one reported.
  const Case cases[] = {
      {"source is the node count", 10, 0,
       "edge 1200: its source node 10 at byte 9616 is out of range (the graph has 10 nodes)"},
      {"target is the node count", 0, 10,
       "edge 1200: its target node 10 at byte 9620 is out of range (the graph has 10 nodes)"},
      {"target is the invalid id", 3, 0xFFFFFFFFu,
       "edge 1200: its target node 4294967295 at byte 9620 is out of range (the graph has 10 nodes)"},
      {"both ends out, the source is told", 0x7FFFFFFFu, 11,
       "edge 1200: its source node 2147483647 at byte 9616 is out of range (the graph has 10 nodes)"},
  };
  for (const Case& c : cases) {
    auto g = newRoot();
    VkrbBuilder b;
    b.header(10, 1500);
    for (unsigned i = 0; i < 1500; ++i) {
      // Edge 1200 belongs to the second block, so one block goes in before the fault is met.
      if (i == 1200)
        b.edge(c.source, c.target);
      else
        b.edge(testEdge(i, 10).first, testEdge(i, 10).second);
    }
    b.noSubgraphs().noProperties().attributes(0);
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_FALSE(o.result) << c.fault;
    EXPECT_EQ(o.errorText, c.error);
    EXPECT_EQ(o.errorStream, std::string(c.error) + "\n");
    EXPECT_EQ(g->numberOfNodes(), 10u) << c.fault;
    // Edges 1000 to 1199 are valid but share the block with the bad one, so they are dropped too.
    expectTestEdges(*g, 10, 1000);
  }
}

// The edge section is read in pieces of many blocks; a fault or an early end
// far into it still keeps exactly the complete blocks before it, and a bad end
// in a block the file cuts short is only an early end.
TEST(VKRBImportDriver, FaultsDeepInTheEdgeSectionKeepTheBlocksBeforeThem) {
  struct Case {
    const char* name;
    unsigned badEdge;  // an edge whose source is the node count; ~0u: none
    unsigned cutAt;    // edges the file holds whole; ~0u: all of them
    unsigned kept;
    const char* error;  // "" when the import fails without words
  };
  const unsigned none = ~0u;
  const Case cases[] = {
      {"early end in a later piece", none, 45500, 45000, ""},
      {"early end at a piece boundary", none, 32000, 32000, ""},
      {"bad end in a later piece", 40123, none, 40000,
       "edge 40123: its source node 10 at byte 321000 is out of range (the graph has 10 nodes)"},
      {"bad end in the block the file cuts", 45200, 45500, 45000, ""},
      {"bad end in the block before the cut", 44999, 45500, 44000,
       "edge 44999: its source node 10 at byte 360008 is out of range (the graph has 10 nodes)"},
      {"bad end in the last, short block", 69999, none, 69000,
       "edge 69999: its source node 10 at byte 560008 is out of range (the graph has 10 nodes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = newRoot();
    VkrbBuilder b;
    b.header(10, 70000);
    for (unsigned i = 0; i < 70000; ++i) {
      if (i == c.badEdge)
        b.edge(10, 0);
      else
        b.edge(testEdge(i, 10).first, testEdge(i, 10).second);
    }
    b.noSubgraphs().noProperties().attributes(0);
    const ImportOutcome o =
        importBytes(g.get(), c.cutAt == none ? b.data() : b.truncated(16 + 8 * std::size_t(c.cutAt) + 4));
    EXPECT_FALSE(o.result);
    EXPECT_EQ(o.errorText, c.error);
    expectTestEdges(*g, 10, c.kept);
  }
}

TEST(VKRBImportDriver, EdgesWithoutNodesFail) {
  auto g = newRoot();
  VkrbBuilder b;
  // With no nodes not even id 0 is in range, so an edge from 0 to 0 must fail.
  b.header(0, 1).edge(0, 0).noSubgraphs().noProperties().attributes(0);
  EXPECT_FALSE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(g->numberOfEdges(), 0u);
}

// File ids are the graph's own handles, so only an empty hierarchy can take them.
TEST(VKRBImportDriver, RefusesATargetThatAlreadyHoldsElements) {
  auto g = newRoot();
  std::vector<vkr::node> added;
  // These two nodes use up handles that the five nodes of the file would need as their ids.
  g->addNodes(2, added);
  const ImportOutcome o = importBytes(g.get(), completeFile(5, 3).data());
  EXPECT_FALSE(o.result);
  EXPECT_EQ(o.errorText, "target graph is not empty");
  EXPECT_EQ(o.errorStream, "target graph is not empty\n");
  EXPECT_EQ(g->numberOfNodes(), 2u);
  EXPECT_EQ(g->numberOfEdges(), 0u);
}

TEST(VKRBImportDriver, RefusesAnEmptySubgraphOfANonEmptyRoot) {
  auto g = newRoot();
  std::vector<vkr::node> added;
  g->addNodes(2, added);
  // addSubGraph is called through GraphAbstract, while newRoot() hands out a plain Graph. The new
  // subgraph is empty itself, but its elements share the handles of the root.
  vkr::Graph* sub = dynamic_cast<vkr::GraphAbstract*>(g.get())->addSubGraph(7, nullptr, "");
  ASSERT_NE(sub, nullptr);
  const ImportOutcome o = importBytes(sub, completeFile(5, 3).data());
  EXPECT_FALSE(o.result);
  EXPECT_NE(o.errorText.find("not empty"), std::string::npos) << o.errorText;
  EXPECT_EQ(o.errorStream, o.errorText + "\n");
  // The refused import adds nothing to the root either, although the target was the subgraph.
  EXPECT_EQ(g->numberOfNodes(), 2u);
}

TEST(VKRBImportDriver, ImportsIntoAnEmptySubgraphOfAnEmptyRoot) {
  auto g = newRoot();
  vkr::Graph* sub = dynamic_cast<vkr::GraphAbstract*>(g.get())->addSubGraph(7, nullptr, "");
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(importBytes(sub, completeFile(5, 3).data()).result);
  // The target here is the subgraph, and it must hold the file's elements under the file's ids,
  // just as a root would.
  EXPECT_EQ(sub->numberOfNodes(), 5u);
  expectTestEdges(*sub, 5, 3);
}

TEST(VKRBImportDriver, PropertySectionMustBeEmptyForNow) {
  auto g = newRoot();
  VkrbBuilder b;
  // The count announces one property, but the file ends after the record's type name, before
  // defaults and values. The nodes were created earlier and stay.
  b.header(2, 0).noSubgraphs().u32(1).str("weight").u32(0).str("double");
  EXPECT_FALSE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(g->numberOfNodes(), 2u);
}

// A graph that forwards to a real root graph and records how the import
// creates elements: how many nodes per call, how many edges per block.
class RecordingGraph : public vkr::Graph {
 public:
  // Does not take ownership: the inner graph must outlive this object, and the caller frees it.
  explicit RecordingGraph(vkr::Graph* inner) : inner(inner) {}

  // Each entry is the argument or size of one call, in call order, so the number of entries is the
  // number of calls.
  std::vector<unsigned> reserved, nodeCalls, edgeBlocks;

  vkr::Graph* findDescendantGraph(unsigned int id) const override { return inner->findDescendantGraph(id); }
  void addNodes(unsigned int count, std::vector<vkr::node>& added) override {
    nodeCalls.push_back(count);
    inner->addNodes(count, added);
  }
  void addNodes(vkr::Iterator<vkr::node>* nodes) override { inner->addNodes(nodes); }
  void addEdges(const std::vector<std::pair<vkr::node, vkr::node>>& ends, std::vector<vkr::edge>& added) override {
    edgeBlocks.push_back(static_cast<unsigned>(ends.size()));
    inner->addEdges(ends, added);
  }
  void addEdges(vkr::Iterator<vkr::edge>* edges) override { inner->addEdges(edges); }
  void reserveNodes(unsigned int n) override {
    reserved.push_back(n);
    inner->reserveNodes(n);
  }
  void reserveEdges(unsigned int n) override { inner->reserveEdges(n); }
  vkr::Iterator<vkr::node>* getNodes() const override { return inner->getNodes(); }
  vkr::Iterator<vkr::edge>* getEdges() const override { return inner->getEdges(); }
  bool isElement(const vkr::node n) const override { return inner->isElement(n); }
  bool isElement(const vkr::edge e) const override { return inner->isElement(e); }
  void registerLocalProperty(const std::string& name, vkr::PropertyInterface* prop) override {
    inner->registerLocalProperty(name, prop);
  }
  vkr::PropertyInterface* findProperty(const std::string& name) const override { return inner->findProperty(name); }
  bool hasLocalProperty(const std::string& name) const override { return inner->hasLocalProperty(name); }
  vkr::DataSet& mutableAttributes() override { return inner->mutableAttributes(); }
  const vkr::DataSet& attributes() const override { return inner->attributes(); }
  unsigned int getId() const override { return inner->getId(); }
  std::string getName() const override { return inner->getName(); }
  vkr::Graph* getSuperGraph() const override { return inner->getSuperGraph(); }
  vkr::Graph* getRoot() const override { return inner->getRoot(); }
  const std::vector<vkr::Graph*>& subGraphs() const override { return inner->subGraphs(); }
  unsigned int numberOfNodes() const override { return inner->numberOfNodes(); }
  unsigned int numberOfEdges() const override { return inner->numberOfEdges(); }
  const std::pair<vkr::node, vkr::node>& ends(const vkr::edge e) const override { return inner->ends(e); }
  std::vector<std::string> getLocalPropertyNames() const override { return inner->getLocalPropertyNames(); }
  void delLocalProperty(const std::string& name) override { inner->delLocalProperty(name); }

 private:
  vkr::Graph* inner;
};

// A graph class of its own gets the nodes through the interface's
// createNodes: chunks of at most 65536 handles, whatever the header claims.
TEST(VKRBImportDriver, NodesInBoundedChunksEdgesInBlocksOfAThousand) {
  struct Case {
    unsigned nodes, edges;
    std::vector<unsigned> nodeCalls, blocks;
  };
  // 140000 nodes become 65536 + 65536 + 8928, and 2500 edges become 1000 + 1000 + 500. Without
  // edges there is no call at all, not one with an empty block; 65536 nodes fit in exactly one
  // chunk.
  const Case cases[] = {{30, 0, {30}, {}},
                        {30, 1000, {30}, {1000}},
                        {30, 1001, {30}, {1000, 1}},
                        {30, 2500, {30}, {1000, 1000, 500}},
                        {65536, 0, {65536}, {}},
                        {140000, 2, {65536, 65536, 8928}, {2}}};
  for (const Case& c : cases) {
    auto g = newRoot();
    RecordingGraph recording(g.get());
    ASSERT_TRUE(importBytes(&recording, completeFile(c.nodes, c.edges).data()).result) << c.edges;
    // Space is reserved once for the full count, even where the nodes then arrive in several
    // chunks. The braces build a vector with this one element, not one of that length.
    EXPECT_EQ(recording.reserved, std::vector<unsigned>{c.nodes});
    EXPECT_EQ(recording.nodeCalls, c.nodeCalls);
    EXPECT_EQ(recording.edgeBlocks, c.blocks) << c.edges << " edges";
    // The edges are checked on the inner graph, which shows that the recorded calls also built the
    // right result.
    expectTestEdges(*g, c.nodes, c.edges);
  }
}

// The header's counts are checked against the process's memory budget before
// anything is built: a claim over it fails with what it would need.
TEST(VKRBImportDriver, ClaimOverTheMemoryBudgetFailsBeforeBuilding) {
  // The budget is shared by the whole process, so it has to be put back for the tests that run
  // later.
  const vkr::MemoryBudget saved = vkr::memoryBudget();
  vkr::MemoryBudget budget;
  // The limit is 1048576 bytes. 60000 nodes at 16 bytes take 960000, which leaves 88576 for the
  // 2000 edges. 70000 nodes take 1120000 bytes, the 1.07 MiB of the message.
  budget.limit = 1 << 20;
  budget.perNode = 16;
  vkr::setMemoryBudget(budget);
  auto fits = newRoot();
  const ImportOutcome ok = importBytes(fits.get(), completeFile(60000, 2000).data());
  auto over = newRoot();
  const ImportOutcome refused = importBytes(over.get(), completeFile(70000, 0).data());
  // Restored before the first check, so no outcome below can leave the small budget in place.
  vkr::setMemoryBudget(saved);
  EXPECT_TRUE(ok.result);
  EXPECT_FALSE(refused.result);
  const std::string why =
      "a graph of 70000 nodes and 0 edges would need 1.07 MiB of memory, more than the budget of 1.00 MiB";
  EXPECT_EQ(refused.errorText, why);
  EXPECT_EQ(refused.errorStream, why + "\n");
  EXPECT_EQ(over->numberOfNodes(), 0u);
}

}  // namespace

namespace {

// Keeps every progress step told.
class RecordingProgress : public vkr::SimplePluginProgress {
 public:
  void progress(std::uint64_t step, std::uint64_t max) override {
    // step is the number of bytes read so far and max the size of the file.
    steps.push_back({step, max});
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
};

// The import tells how many bytes of the file it has read: after each edge
// block, each property record and block of fixed-size values, and at the end.
TEST(VKRBImportDriver, ProgressCountsTheBytesRead) {
  VkrbBuilder b = nodesAndEdges(50, 2500);  // three edge blocks
  b.noSubgraphs().u32(1).property("w", 0, "int").u32(0).u32(0);
  b.u32(1500);  // two blocks of node values
  // There are only 50 nodes, so the ids repeat to reach 1500 entries while staying in range. Each
  // entry takes 8 bytes.
  for (unsigned n = 0; n < 1500; ++n) b.u32(n % 50).u32(n);
  b.noValues().attributes(0);
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename",
                              memoryFilePath(reinterpret_cast<const std::uint8_t*>(b.data().data()), b.size()));
  RecordingProgress progress;
  vkr::AlgorithmContext context(newRoot().release(), &parameters, &progress);
  // The context holds a plain pointer and the root was released from its owner in the line before,
  // so this takes it back and frees it at the end.
  std::unique_ptr<vkr::Graph> owner(context.graph);
  VKRBImport import(&context);
  ASSERT_TRUE(import.importGraph());
  const std::uint64_t size = b.size();
  const std::uint64_t edgesEnd = 16 + 2500 * 8;
  // In numbers the first four steps are 8016, 16016, 20016 and 28052. The last 500 values give no
  // step of their own: the next one comes at the end of the property record. The lists are
  // compared whole, so an additional or repeated step fails too.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
      {16 + 1000 * 8, size}, {16 + 2000 * 8, size}, {edgesEnd, size},
      // the first block of 1000 values of 8 bytes, after the subgraph count,
      // the record's 16 bytes, its two defaults and its value count
      {edgesEnd + 4 + 4 + 16 + 8 + 4 + 1000 * 8, size},
      {size - 4 - 2, size},  // the record's end, before the attribute record
      {size, size}};
  EXPECT_EQ(progress.steps, expected);
}

}  // namespace
