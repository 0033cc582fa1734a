// The subgraph section: hierarchy from parent ids, membership from id ranges.
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImportHarness.h"
#include "VkrbBuilder.h"

namespace {

using Range = VkrbBuilder::Range;
// Node ids run from 0 to 9 and edge ids from 0 to 5. The expected sets below are written out for
// these sizes, so changing either number means working them out again.
const unsigned NODES = 10;
const unsigned EDGES = 6;

// Ends of edge i: edges 0 to 5 are 0-1, 1-8, 2-5, 3-2, 4-9 and 5-6. Both ends stay below NODES for
// any i, so larger graphs reuse the same ten nodes.
std::pair<unsigned, unsigned> testEdge(unsigned i) { return {i % NODES, (i * 7 + 1) % NODES}; }

// Header and edges of a graph with NODES nodes and EDGES edges.
VkrbBuilder testGraph(unsigned nodes = NODES, unsigned edges = EDGES) {
  VkrbBuilder b;
  b.header(nodes, edges);
  for (unsigned i = 0; i < edges; ++i) b.edge(testEdge(i).first, testEdge(i).second);
  return b;
}

// Ends the file after the subgraph section: no properties, one empty
// attribute record per graph.
void finish(VkrbBuilder& b, const std::vector<unsigned>& graphIds) {
  b.noProperties().attributes(0);
  for (unsigned id : graphIds) b.attributes(id);
}

// Takes ownership of the iterator and drains it. The set makes comparisons independent of
// iteration order, but also hides an id yielded twice.
template <typename T>
std::set<unsigned> ids(vkr::Iterator<T>* it) {
  std::unique_ptr<vkr::Iterator<T>> owned(it);
  std::set<unsigned> result;
  while (owned->hasNext()) result.insert(owned->next().id);
  return result;
}

// The ids are not in ascending order, so a subgraph's place can come only from the parent id in
// its record. The four records give the chain 0, 3, 8, 9, with 2 as a second child of 0.
TEST(VKRBSubGraphSection, HierarchyFollowsParentIds) {
  auto g = newRoot();
  VkrbBuilder b = testGraph();
  b.u32(4);
  b.subgraph(3, 0, {{0, 4}}, {{0, 1}});  // child of the target graph
  b.subgraph(8, 3, {{1, 2}});            // grandchild, parent just before
  b.subgraph(2, 0, {{5, 9}});            // second child
  b.subgraph(9, 8);                      // great-grandchild, empty
  finish(b, {3, 8, 2, 9});
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);

  // The children appear in record order: 3 was written before 2, although 2 is the smaller id.
  ASSERT_EQ(g->subGraphs().size(), 2u);
  vkr::Graph* s3 = g->subGraphs()[0];
  vkr::Graph* s2 = g->subGraphs()[1];
  EXPECT_EQ(s3->getId(), 3u);
  EXPECT_EQ(s2->getId(), 2u);
  ASSERT_EQ(s3->subGraphs().size(), 1u);
  vkr::Graph* s8 = s3->subGraphs()[0];
  EXPECT_EQ(s8->getId(), 8u);
  EXPECT_EQ(s8->getSuperGraph(), s3);
  ASSERT_EQ(s8->subGraphs().size(), 1u);
  vkr::Graph* s9 = s8->subGraphs()[0];
  EXPECT_EQ(s9->getId(), 9u);
  EXPECT_EQ(g->findDescendantGraph(9), s9);
  for (vkr::Graph* s : {s3, s8, s2, s9}) EXPECT_EQ(s->getName(), "") << s->getId();

  EXPECT_EQ(ids(s3->getNodes()), (std::set<unsigned>{0, 1, 2, 3, 4, 8}));  // edge 1 brings node 8
  EXPECT_EQ(ids(s3->getEdges()), (std::set<unsigned>{0, 1}));
  EXPECT_EQ(ids(s8->getNodes()), (std::set<unsigned>{1, 2}));
  EXPECT_EQ(ids(s2->getNodes()), (std::set<unsigned>{5, 6, 7, 8, 9}));
  EXPECT_EQ(s9->numberOfNodes(), 0u);
  EXPECT_EQ(s9->numberOfEdges(), 0u);
}

// A list of records and the outcome of importing it. Records before the failing one take effect
// and stay; the import stops there, so later records create nothing.
struct FaultCase {
  const char* fault;
  std::vector<std::pair<unsigned, unsigned>> records;  // (id, parent)
  std::vector<unsigned> created;                       // subgraph ids that stay
  std::size_t failing;  // the index of the record that fails
  const char* why;      // the error text after its "subgraph ID at byte N"
};

// Where 1 names itself although it already exists, two faults meet, because the id is also taken.
// The expected text requires the self-parent check to come first.
const FaultCase FAULTS[] = {
    {"parent comes later in the file", {{1, 0}, {2, 5}, {5, 0}}, {1}, 1,
     ": its parent graph 5 does not exist (a parent's record comes before its subgraphs')"},
    {"parent names no graph", {{1, 0}, {2, 77}}, {1}, 1,
     ": its parent graph 77 does not exist (a parent's record comes before its subgraphs')"},
    {"subgraph its own parent", {{1, 0}, {2, 2}}, {1}, 1, " names itself as its parent"},
    {"subgraph its own existing parent", {{1, 0}, {1, 1}}, {1}, 1, " names itself as its parent"},
    {"subgraph id already in use", {{1, 0}, {1, 0}}, {1}, 1, ": the id is already used by another subgraph"},
    {"subgraph id 0", {{0, 0}}, {}, 0, ": id 0 is the root graph's"},
};

TEST(VKRBSubGraphSection, RecordsThatCreateNoSubgraphFailTheImport) {
  for (const FaultCase& c : FAULTS) {
    auto g = newRoot();
    VkrbBuilder b = testGraph();
    b.u32(static_cast<unsigned>(c.records.size()));
    std::vector<unsigned> all;
    std::size_t failingAt = 0;
    for (const auto& r : c.records) {
      // The size of all is the index of the record about to be written. Taking the offset before
      // appending makes it point at the record's first byte, which is the position the error text
      // must report.
      if (all.size() == c.failing) failingAt = b.size();
      b.subgraph(r.first, r.second, {{0, 1}});
      all.push_back(r.first);
    }
    finish(b, all);
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_FALSE(o.result) << c.fault;
    const std::string expected = "subgraph " + std::to_string(c.records[c.failing].first) + " at byte " +
                                 std::to_string(failingAt) + c.why;
    EXPECT_EQ(o.errorText, expected) << c.fault;
    EXPECT_EQ(o.errorStream, expected + "\n") << c.fault;
    // This counts only direct children of the root, which is enough because each id in created has
    // parent 0.
    EXPECT_EQ(g->subGraphs().size(), c.created.size()) << c.fault;
    for (unsigned id : c.created) {
      ASSERT_NE(g->findDescendantGraph(id), nullptr) << c.fault;
      EXPECT_EQ(g->findDescendantGraph(id)->numberOfNodes(), 2u) << c.fault;
    }
  }
}

// Both ends of a range are included, and a range whose first id exceeds its last adds nothing.
struct RangeCase {
  const char* what;
  std::vector<Range> nodeRanges, edgeRanges;
  std::set<unsigned> nodes, edges;
};

// Edges pull in their ends even when no node range covers them: 1..2 takes edges 1-8 and 2-5,
// hence nodes 1, 2, 5 and 8. Range 4..UINT_MAX stops at edge 5 and adds nodes 4, 9, 5 and 6 to
// node 0.
const RangeCase RANGES[] = {
    {"single range (5,5)", {{5, 5}}, {}, {5}, {}},
    {"reversed range (7,3) is empty", {{7, 3}}, {{7, 3}}, {}, {}},
    {"no ranges", {}, {}, {}, {}},
    {"several ranges", {{2, 3}, {6, 6}}, {}, {2, 3, 6}, {}},
    {"overlapping ranges", {{1, 4}, {3, 5}}, {}, {1, 2, 3, 4, 5}, {}},
    {"range beyond the last node", {{8, 20}}, {}, {8, 9}, {}},
    {"range up to the invalid id", {{0, UINT_MAX}}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
    {"edges bring their ends", {}, {{1, 2}}, {1, 8, 2, 5}, {1, 2}},
    {"edge range up to the invalid id", {{0, 0}}, {{4, UINT_MAX}}, {0, 4, 9, 5, 6}, {4, 5}},
};

TEST(VKRBSubGraphSection, MembershipFromRanges) {
  for (const RangeCase& c : RANGES) {
    auto g = newRoot();
    VkrbBuilder b = testGraph();
    b.u32(1).subgraph(4, 0, c.nodeRanges, c.edgeRanges);
    finish(b, {4});
    ASSERT_TRUE(importBytes(g.get(), b.data()).result) << c.what;
    vkr::Graph* sub = g->findDescendantGraph(4);
    ASSERT_NE(sub, nullptr) << c.what;
    EXPECT_EQ(ids(sub->getNodes()), c.nodes) << c.what;
    EXPECT_EQ(ids(sub->getEdges()), c.edges) << c.what;
    // A range past the last node must not create nodes in the root: 8..20 gives 8 and 9, and the
    // root still has ten.
    EXPECT_EQ(g->numberOfNodes(), NODES) << c.what;
  }
}

// 1001 ranges are two blocks, of 1000 and of 1: every range must arrive.
TEST(VKRBSubGraphSection, RangeListsAcrossBlocks) {
  for (unsigned count : {999u, 1000u, 1001u, 2001u}) {
    auto g = newRoot();
    VkrbBuilder b = testGraph(2 * count + 4, 2 * count + 4);
    std::vector<Range> even;
    // Each range holds one even id, at most 2 * count - 2, so it names an existing element. A
    // range lost at a block boundary therefore shows as one missing id.
    for (unsigned k = 0; k < count; ++k) even.push_back({2 * k, 2 * k});
    b.u32(2).subgraph(1, 0, even, {}).subgraph(2, 0, {}, even);
    finish(b, {1, 2});
    ASSERT_TRUE(importBytes(g.get(), b.data()).result) << count;
    std::set<unsigned> expected;
    for (unsigned k = 0; k < count; ++k) expected.insert(2 * k);
    EXPECT_EQ(ids(g->findDescendantGraph(1)->getNodes()), expected) << count;
    EXPECT_EQ(ids(g->findDescendantGraph(2)->getEdges()), expected) << count;
  }
}

// Ranges as wide as the id space cost what the graph holds, not their width:
// this file of a few kilobytes finishes at once.
TEST(VKRBSubGraphSection, WideRangesCostOnlyTheExistingElements) {
  auto g = newRoot();
  VkrbBuilder b = testGraph();
  // With 1200 ranges the list also crosses the block limit of 1000. Each range names all elements
  // again, yet the counts must stay at 10 and 6.
  const std::vector<Range> wide(1200, Range{0, UINT_MAX});
  b.u32(1).subgraph(1, 0, wide, wide);
  finish(b, {1});
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(g->findDescendantGraph(1)->numberOfNodes(), NODES);
  EXPECT_EQ(g->findDescendantGraph(1)->numberOfEdges(), EDGES);
}

// A cut section fails without an error text, unlike a bad record, which is reported with its id
// and offset.
TEST(VKRBSubGraphSection, FileEndingInsideTheSectionFails) {
  VkrbBuilder b = testGraph();
  const std::size_t start = b.size();
  b.u32(1).subgraph(1, 0, {{0, 3}, {5, 6}}, {{0, 2}});
  const std::size_t end = b.size();
  finish(b, {1});
  // Inside the count, the ids, each range count and each range.
  for (std::size_t cut = start; cut < end; cut += 2) {
    auto g = newRoot();
    const ImportOutcome o = importBytes(g.get(), b.truncated(cut));
    EXPECT_FALSE(o.result) << "cut at " << cut - start;
    EXPECT_EQ(o.errorText, "");
  }
  // Cut inside the second node range: the subgraph stays, but no range of the
  // unfinished block reaches it.
  auto g = newRoot();
  // The sum covers the record count, the two ids, the node range count, the whole range 0..3 and
  // half of 5..6. Even the range that arrived whole must add nothing.
  EXPECT_FALSE(importBytes(g.get(), b.truncated(start + 4 + 8 + 4 + 8 + 4)).result);
  ASSERT_NE(g->findDescendantGraph(1), nullptr);
  EXPECT_EQ(g->findDescendantGraph(1)->numberOfNodes(), 0u);
}

}  // namespace
