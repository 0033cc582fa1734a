// The host graph: ids and counts, bulk creation, subgraph rules, the range fast
// path and the property registry's ownership.
#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

#include "CountingProperty.h"
#include "vekra/DataSet.h"
#include "vekra/GraphAbstract.h"

namespace {

using vkr::edge;
using vkr::Graph;
using vkr::GraphAbstract;
using vkr::node;
using Ends = std::vector<std::pair<node, node>>;

// Yields first..last one id at a time; no run interface, so the graph takes it
// element by element.
template <class T>
class PlainRange : public vkr::Iterator<T> {
 public:
  PlainRange(uint64_t first, uint64_t last) : cur(first), last(last) {}
  T next() override { return T(static_cast<unsigned int>(cur++)); }
  bool hasNext() override { return cur <= last; }

 protected:
  uint64_t cur, last;
};

// The same with the run interface, like the import's range iterator.
template <class T>
class RunRange : public PlainRange<T>, public vkr::ConsecutiveIdRun {
 public:
  RunRange(unsigned int first, unsigned int last) : PlainRange<T>(first, last) {}
  bool remainingRun(unsigned int& first, unsigned int& last) const override {
    if (this->cur > this->last) return false;
    first = static_cast<unsigned int>(this->cur);
    last = static_cast<unsigned int>(this->last);
    return true;
  }
  void skipRun() override { this->cur = this->last + 1; }
};

template <class T>
std::vector<unsigned int> ids(vkr::Iterator<T>* it) {
  std::vector<unsigned int> out;
  while (it->hasNext()) out.push_back(it->next().id);
  delete it;
  return out;
}

std::vector<unsigned int> nodeIds(const Graph* g) { return ids(g->getNodes()); }
std::vector<unsigned int> edgeIds(const Graph* g) { return ids(g->getEdges()); }

GraphAbstract* asAbstract(Graph* g) { return static_cast<GraphAbstract*>(g); }

// A root with n nodes and the path edges i -> i+1.
std::unique_ptr<Graph> pathGraph(unsigned int n) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> added;
  g->addNodes(n, added);
  Ends ends;
  for (unsigned int i = 0; i + 1 < n; ++i) ends.push_back({node(i), node(i + 1)});
  std::vector<edge> edges;
  g->addEdges(ends, edges);
  return g;
}

TEST(RootGraph, IdsRunAcrossCalls) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> added{node(77)};
  g->addNodes(0, added);
  EXPECT_TRUE(added.empty());
  g->addNodes(3, added);
  ASSERT_EQ(added.size(), 3u);
  g->addNodes(2, added);
  EXPECT_EQ(added, (std::vector<node>{node(3), node(4)}));
  EXPECT_EQ(g->numberOfNodes(), 5u);
  EXPECT_EQ(nodeIds(g.get()), (std::vector<unsigned int>{0, 1, 2, 3, 4}));

  std::vector<edge> e1, e2;
  g->addEdges({{node(0), node(1)}, {node(4), node(4)}}, e1);
  g->addEdges({{node(2), node(0)}}, e2);
  EXPECT_EQ(e1, (std::vector<edge>{edge(0), edge(1)}));
  EXPECT_EQ(e2, (std::vector<edge>{edge(2)}));
  EXPECT_EQ(g->numberOfEdges(), 3u);
  EXPECT_EQ(g->source(edge(2)), node(2));
  EXPECT_EQ(g->target(edge(2)), node(0));
  EXPECT_TRUE(g->isElement(node(4)));
  EXPECT_FALSE(g->isElement(node(5)));
  EXPECT_FALSE(g->isElement(node()));
  EXPECT_TRUE(g->isElement(edge(2)));
  EXPECT_FALSE(g->isElement(edge(3)));
  EXPECT_FALSE(g->ends(edge(3)).first.isValid());
  EXPECT_EQ(g->getRoot(), g.get());
  EXPECT_EQ(g->getSuperGraph(), nullptr);
  EXPECT_EQ(g->getId(), 0u);
}

TEST(RootGraph, BulkEdgesWithAnInvalidEndCreateTheOthers) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> nodes;
  g->addNodes(3, nodes);
  std::vector<edge> added;
  g->addEdges({{node(0), node(2)}, {node(3), node(0)}, {node(1), node()}, {node(2), node(1)}}, added);
  EXPECT_EQ(added, (std::vector<edge>{edge(0), edge(), edge(), edge(1)}));
  EXPECT_EQ(g->numberOfEdges(), 2u);
  EXPECT_EQ(g->ends(edge(1)), std::make_pair(node(2), node(1)));
}

// Edges arrive in blocks while the root's edge storage grows far past its
// first allocations: every edge keeps its ends and its id.
TEST(RootGraph, ManyBlocksOfEdgesKeepTheirEnds) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> nodes;
  g->addNodes(1000, nodes);
  const unsigned int total = 600000;
  auto endsOf = [](unsigned int e) {
    return std::make_pair(node(e % 1000), node((e * 7u + 3u) % 1000));
  };
  for (unsigned int first = 0; first < total; first += 1000) {
    Ends block;
    for (unsigned int e = first; e < first + 1000; ++e) block.push_back(endsOf(e));
    std::vector<edge> added;
    g->addEdges(block, added);
    ASSERT_EQ(added.front(), edge(first));
    ASSERT_EQ(added.back(), edge(first + 999));
  }
  ASSERT_EQ(g->numberOfEdges(), total);
  for (unsigned int e = 0; e < total; ++e) ASSERT_EQ(g->ends(edge(e)), endsOf(e)) << e;
}

// copyEnds hands out the root's ends by blocks, from the root or a
// subgraph alike, clipped at the last edge; the framework's own per-edge
// version (for other graph classes) gives the same.
TEST(RootGraph, CopiesEndsByBlocks) {
  std::unique_ptr<Graph> g = pathGraph(10);  // edges i: i -> i+1, ids 0..8
  Graph* sub = asAbstract(g.get())->addSubGraph(1);
  struct Case {
    unsigned int first, count, copied;
  };
  const Case cases[] = {{0, 9, 9},  {3, 4, 4},           {7, 100, 2},
                        {9, 1, 0},  {0xFFFFFFFFu, 5, 0}, {2, 0, 0}};
  for (const Case& c : cases) {
    for (const Graph* from : {static_cast<const Graph*>(g.get()), static_cast<const Graph*>(sub)}) {
      const std::pair<node, node> mark(node(77), node(77));
      std::vector<std::pair<node, node>> own(12, mark), base(12, mark);
      ASSERT_EQ(from->copyEnds(c.first, c.count, own.data()), c.copied)
          << c.first << "+" << c.count;
      ASSERT_EQ(from->Graph::copyEnds(c.first, c.count, base.data()), c.copied);
      EXPECT_EQ(own, base);
      for (unsigned int i = 0; i < c.copied; ++i)
        EXPECT_EQ(own[i], std::make_pair(node(c.first + i), node(c.first + i + 1)));
      EXPECT_EQ(own[c.copied].first, node(77)) << "nothing written past the copied ends";
    }
  }
}

TEST(RootGraph, RefusesToPassTheIdSpace) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> added;
  g->addNodes(2, added);
  EXPECT_THROW(g->addNodes(0xFFFFFFFEu, added), std::length_error);
  EXPECT_EQ(g->numberOfNodes(), 2u);
}

// Nodes created without handles take the next ids, in the graph and every
// ancestor; the count costs nothing, and past the id space nothing is made.
TEST(RootGraph, CreatesNodesWithoutHandles) {
  std::unique_ptr<Graph> g = pathGraph(3);
  Graph* a = asAbstract(g.get())->addSubGraph(1);
  Graph* b = asAbstract(a)->addSubGraph(2);
  b->createNodes(2);
  EXPECT_EQ(nodeIds(a), (std::vector<unsigned int>{3, 4}));
  EXPECT_EQ(nodeIds(b), (std::vector<unsigned int>{3, 4}));
  g->createNodes(0);
  g->createNodes(0xFFFFFFFFu - 6);
  EXPECT_EQ(g->numberOfNodes(), 0xFFFFFFFFu - 1);
  EXPECT_EQ(a->numberOfNodes(), 2u);
  EXPECT_THROW(g->createNodes(2), std::length_error);
  EXPECT_THROW(a->createNodes(2), std::length_error);
  EXPECT_EQ(g->numberOfNodes(), 0xFFFFFFFFu - 1);
  g->createNodes(1);
  EXPECT_TRUE(g->isElement(node(0xFFFFFFFEu)));
}

// A graph class that keeps the interface's own createNodes: addNodes in
// chunks of a bounded number of handles.
class ChunkedGraph : public GraphAbstract {
 public:
  void createNodes(unsigned int count) override { Graph::createNodes(count); }
  void addNodes(unsigned int count, std::vector<node>& added) override {
    largest = std::max(largest, count);
    GraphAbstract::addNodes(count, added);
  }
  unsigned int largest = 0;
};

TEST(RootGraph, InterfaceCreatesNodesInBoundedChunks) {
  for (const unsigned int count : {0u, 1u, 65536u, 65537u, 1000000u}) {
    SCOPED_TRACE(count);
    ChunkedGraph g;
    g.createNodes(count);
    EXPECT_EQ(g.numberOfNodes(), count);
    EXPECT_LE(g.largest, 65536u);
  }
}

// A graph class that keeps the interface's own createEdges: addEdges in
// blocks of a bounded number of pairs.
class BlockEdgesGraph : public GraphAbstract {
 public:
  unsigned int createEdges(unsigned int count, const EndsFill& fill) override {
    return Graph::createEdges(count, fill);
  }
  void addEdges(const std::vector<std::pair<node, node>>& ends, std::vector<edge>& added) override {
    largest = std::max<size_t>(largest, ends.size());
    GraphAbstract::addEdges(ends, added);
  }
  using GraphAbstract::addEdges;
  size_t largest = 0;
};

// createEdges makes what addEdges makes of the pairs fill wrote, in the root's
// store in place, in a subgraph, and in a graph class of its own; what fill
// throws leaves no edge.
TEST(RootGraph, CreatesEdgesFromEndsWrittenInPlace) {
  struct Case {
    const char* name;
    Ends pairs;            // what fill writes (at most count of them)
    unsigned int count;    // asked for
    unsigned int written;  // what fill returns
  };
  Ends many;
  for (unsigned int i = 0; i < 2500; ++i) many.push_back({node(i % 5), node(i % 7 == 0 ? 9 : i % 4)});
  const Case cases[] = {
      {"all ends are nodes", {{node(0), node(1)}, {node(4), node(4)}, {node(2), node(0)}}, 3, 3},
      {"ends that are no node are skipped",
       {{node(0), node(1)}, {node(5), node(0)}, {node(1), node()}, {node(3), node(2)}}, 4, 4},
      {"fewer written than asked", {{node(1), node(2)}, {node(2), node(3)}}, 5, 2},
      {"more told than asked counts as asked", {{node(1), node(2)}, {node(3), node(0)}}, 2, 9},
      {"nothing", {}, 0, 0},
      {"many, some skipped", many, 2500, 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each form next to a twin that takes the same pairs through addEdges.
    for (int form = 0; form < 3; ++form) {
      SCOPED_TRACE(form == 0 ? "root" : form == 1 ? "subgraph" : "graph class of its own");
      std::unique_ptr<Graph> graphs[2];
      Graph* into[2];
      for (int k = 0; k < 2; ++k) {
        graphs[k].reset(form == 2 ? new BlockEdgesGraph : static_cast<Graph*>(new GraphAbstract));
        graphs[k]->createNodes(5);
        std::vector<edge> first;
        graphs[k]->addEdges({{node(4), node(3)}}, first);  // the new edges follow an old one
        into[k] = graphs[k].get();
        if (form == 1) {
          into[k] = asAbstract(graphs[k].get())->addSubGraph(1);
          into[k]->addNodes(std::unique_ptr<vkr::Iterator<node>>(new RunRange<node>(0, 3)).get());
        }
      }
      const unsigned int created = into[0]->createEdges(c.count, [&](std::pair<node, node>* room, unsigned int n) {
        EXPECT_EQ(n, c.count);
        std::copy(c.pairs.begin(), c.pairs.begin() + std::min<size_t>(n, c.pairs.size()), room);
        return c.written;
      });
      std::vector<edge> added;
      into[1]->addEdges(Ends(c.pairs.begin(), c.pairs.begin() + std::min(c.count, c.written)), added);
      EXPECT_EQ(created, static_cast<unsigned int>(std::count_if(added.begin(), added.end(),
                                                                 [](edge e) { return e.isValid(); })));
      for (int k = 0; k < 2; ++k) EXPECT_EQ(graphs[k]->numberOfEdges(), graphs[0]->numberOfEdges());
      for (unsigned int e = 0; e < graphs[1]->numberOfEdges(); ++e)
        ASSERT_EQ(graphs[0]->ends(edge(e)), graphs[1]->ends(edge(e))) << e;
      EXPECT_EQ(into[0]->numberOfEdges(), into[1]->numberOfEdges());
      if (form == 2) {
        EXPECT_LE(static_cast<BlockEdgesGraph*>(graphs[0].get())->largest, 1000u);
      }
      // A fill that throws creates nothing, wherever it stops.
      const unsigned int before = graphs[0]->numberOfEdges();
      EXPECT_THROW(into[0]->createEdges(c.count, [&](std::pair<node, node>* room, unsigned int n) -> unsigned int {
        std::copy(c.pairs.begin(), c.pairs.begin() + std::min<size_t>(n, c.pairs.size()), room);
        throw std::runtime_error("read error");
      }),
                   std::runtime_error);
      EXPECT_EQ(graphs[0]->numberOfEdges(), before);
    }
  }
  std::unique_ptr<Graph> g = pathGraph(3);
  EXPECT_THROW(g->createEdges(0xFFFFFFFFu - 1, [](std::pair<node, node>*, unsigned int) { return 0u; }),
               std::length_error);
  EXPECT_EQ(g->numberOfEdges(), 2u);
}

// What a reader uses: the public call on Graph, no cast to the implementation.
TEST(SubGraph, GraphCreatesASubgraphWithTheIdGivenOrRefusesIt) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  Graph& root = *g;
  Graph* a = root.addSubGraph(7, "seven");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getId(), 7u);
  EXPECT_EQ(a->getName(), "seven");
  EXPECT_EQ(a->getSuperGraph(), g.get());
  EXPECT_EQ(a->numberOfNodes(), 0u);
  Graph* b = a->addSubGraph(8, "");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getSuperGraph(), a);
  struct Refused {
    Graph* parent;
    unsigned int id;
  };
  for (const Refused& r : {Refused{&root, 0}, Refused{&root, 7}, Refused{&root, 8}, Refused{b, 7}, Refused{a, 8}})
    EXPECT_EQ(r.parent->addSubGraph(r.id, "x"), nullptr) << "id " << r.id << " below " << r.parent->getId();
  EXPECT_EQ(root.subGraphs(), (std::vector<Graph*>{a}));
  EXPECT_EQ(a->subGraphs(), (std::vector<Graph*>{b}));
}

TEST(SubGraph, IdsAreUniqueInTheHierarchyAndZeroIsRefused) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  GraphAbstract* root = asAbstract(g.get());
  EXPECT_EQ(root->addSubGraph(0), nullptr);
  Graph* a = root->addSubGraph(5, nullptr, "a");
  ASSERT_NE(a, nullptr);
  Graph* b = asAbstract(a)->addSubGraph(9);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(root->addSubGraph(9), nullptr);
  EXPECT_EQ(asAbstract(b)->addSubGraph(5), nullptr);
  Graph* c = root->addSubGraph(0xFFFFFFFFu);
  ASSERT_NE(c, nullptr);

  EXPECT_EQ(root->subGraphs(), (std::vector<Graph*>{a, c}));
  EXPECT_EQ(a->getName(), "a");
  EXPECT_EQ(b->getSuperGraph(), a);
  EXPECT_EQ(b->getRoot(), g.get());
  EXPECT_EQ(b->getId(), 9u);

  // Only graphs below the one asked.
  EXPECT_EQ(root->findDescendantGraph(9), b);
  EXPECT_EQ(a->findDescendantGraph(9), b);
  EXPECT_EQ(a->findDescendantGraph(5), nullptr);
  EXPECT_EQ(b->findDescendantGraph(5), nullptr);
  EXPECT_EQ(c->findDescendantGraph(9), nullptr);
  EXPECT_EQ(a->findDescendantGraph(0), nullptr);
  EXPECT_EQ(root->findDescendantGraph(0), nullptr);
  EXPECT_EQ(root->findDescendantGraph(6), nullptr);
}

TEST(SubGraph, HoldsOnlyElementsOfItsParent) {
  std::unique_ptr<Graph> g = pathGraph(10);  // edges i: i -> i+1
  Graph* a = asAbstract(g.get())->addSubGraph(1);
  PlainRange<node> some(2, 5);
  a->addNodes(&some);
  EXPECT_FALSE(some.hasNext());  // read to its end
  PlainRange<node> again(4, 12);  // 4, 5 are members; 10.. do not exist
  a->addNodes(&again);
  EXPECT_EQ(nodeIds(a), (std::vector<unsigned int>{2, 3, 4, 5, 6, 7, 8, 9}));

  Graph* b = asAbstract(a)->addSubGraph(2);
  PlainRange<node> wide(0, 4);
  b->addNodes(&wide);
  EXPECT_EQ(nodeIds(b), (std::vector<unsigned int>{2, 3, 4}));
  EXPECT_EQ(b->numberOfNodes(), 3u);

  // An edge brings its ends; an edge the parent lacks is skipped.
  PlainRange<edge> parentEdges(2, 7);
  a->addEdges(&parentEdges);
  PlainRange<edge> edges(0, 8);
  b->addEdges(&edges);
  EXPECT_EQ(edgeIds(b), (std::vector<unsigned int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(nodeIds(b), (std::vector<unsigned int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(b->isElement(edge(1)));
  EXPECT_FALSE(b->isElement(node(9)));
}

TEST(SubGraph, CreatesElementsInEveryAncestor) {
  std::unique_ptr<Graph> g = pathGraph(3);
  Graph* a = asAbstract(g.get())->addSubGraph(1);
  Graph* b = asAbstract(a)->addSubGraph(2);
  std::vector<node> added;
  b->addNodes(2, added);
  EXPECT_EQ(added, (std::vector<node>{node(3), node(4)}));
  EXPECT_EQ(g->numberOfNodes(), 5u);
  EXPECT_EQ(nodeIds(a), (std::vector<unsigned int>{3, 4}));

  std::vector<edge> edges;
  b->addEdges({{node(3), node(4)}, {node(0), node(3)}, {node(4), node(3)}}, edges);
  EXPECT_EQ(edges, (std::vector<edge>{edge(2), edge(), edge(3)}));  // node 0 is not in b
  EXPECT_EQ(edgeIds(a), (std::vector<unsigned int>{2, 3}));
  EXPECT_EQ(edgeIds(b), (std::vector<unsigned int>{2, 3}));
  EXPECT_EQ(g->numberOfEdges(), 4u);
}

struct RunCase {
  unsigned int first, last;
  std::vector<unsigned int> nodes;
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const RunCase& c, std::ostream* os) { *os << "nodes " << c.first << ".." << c.last; }

class NodeRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(NodeRuns, AddOnlyExistingNewIds) {
  std::unique_ptr<Graph> g = pathGraph(10);
  Graph* a = asAbstract(g.get())->addSubGraph(1);
  PlainRange<node> base(6, 7);
  a->addNodes(&base);
  RunRange<node> run(GetParam().first, GetParam().last);
  a->addNodes(&run);
  EXPECT_FALSE(run.hasNext());
  EXPECT_EQ(nodeIds(a), GetParam().nodes);
  EXPECT_EQ(a->numberOfNodes(), GetParam().nodes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, NodeRuns,
    ::testing::Values(RunCase{5, 5, {5, 6, 7}}, RunCase{7, 3, {6, 7}}, RunCase{4, 6, {4, 5, 6, 7}},
                      RunCase{8, 0xFFFFFFFFu, {6, 7, 8, 9}},
                      RunCase{0, 0xFFFFFFFFu, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      RunCase{0xFFFFFFFFu, 0xFFFFFFFFu, {6, 7}}, RunCase{10, 20, {6, 7}}));

TEST(SubGraph, EdgeRunsIntersectWithTheParentAndBringEnds) {
  std::unique_ptr<Graph> g = pathGraph(10);  // 9 edges
  Graph* a = asAbstract(g.get())->addSubGraph(1);
  RunRange<edge> two(2, 3), five(5, 5);
  a->addEdges(&two);
  a->addEdges(&five);
  Graph* b = asAbstract(a)->addSubGraph(2);
  RunRange<edge> all(0, 0xFFFFFFFFu);
  b->addEdges(&all);
  EXPECT_EQ(edgeIds(b), (std::vector<unsigned int>{2, 3, 5}));
  EXPECT_EQ(nodeIds(b), (std::vector<unsigned int>{2, 3, 4, 5, 6}));
  RunRange<node> nodes(0, 0xFFFFFFFFu);
  b->addNodes(&nodes);
  EXPECT_EQ(nodeIds(b), nodeIds(a));
}

// An edge run brings exactly the ends that are not members yet, whether the
// subgraph's nodes already hold all of them, some of them or none, as a few
// intervals or as a bitmap, and over runs longer than the chunks the graph
// tests its ends by.
TEST(SubGraph, EdgeRunsBringTheMissingEndsOnly) {
  const unsigned int nodeCount = 20000, edgeCount = 9000;
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> nodes;
  g->addNodes(nodeCount, nodes);
  Ends ends;
  for (unsigned int e = 0; e < edgeCount; ++e) {
    // Edges 0..2999 stay within nodes 0..999, 3000..5999 within 1000..9999,
    // the rest anywhere.
    const unsigned int span = e < 3000 ? 1000 : e < 6000 ? 9000 : nodeCount;
    const unsigned int base = e < 3000 ? 0 : e < 6000 ? 1000 : 0;
    ends.push_back({node(base + (e * 7919u) % span), node(base + (e * 104729u + 13u) % span)});
  }
  // In blocks, as the import adds them; one block also holds a pair with an
  // end that is no node, which creates no edge and sends that block through
  // the graph's pair-by-pair path.
  for (unsigned int first = 0; first < edgeCount; first += 700) {
    Ends block(ends.begin() + first, ends.begin() + std::min(first + 700, edgeCount));
    if (first == 3500) block.insert(block.begin() + 300, {node(5), node(nodeCount)});
    std::vector<edge> edges;
    g->addEdges(block, edges);
  }
  ASSERT_EQ(g->numberOfEdges(), edgeCount);

  struct Case {
    const char* members;
    std::vector<std::pair<unsigned int, unsigned int>> nodeRuns;  // added before the edges
    bool scattered;                                               // plus every 3rd node (bitmap)
    unsigned int firstEdge, lastEdge;
  };
  const Case cases[] = {
      {"none", {}, false, 0, edgeCount - 1},
      {"all", {{0, nodeCount - 1}}, false, 0, edgeCount - 1},
      {"the first block's nodes", {{0, 999}}, false, 100, 7500},
      {"two runs", {{0, 999}, {1000, 4999}}, false, 2500, 6200},
      {"a bitmap", {}, true, 0, edgeCount - 1},
      {"a bitmap and a run", {{0, 999}}, true, 1, 3001},
  };
  for (const Case& c : cases) {
    Graph* sub = asAbstract(g.get())->addSubGraph(1 + static_cast<unsigned int>(&c - cases));
    std::set<unsigned int> expected;
    for (const auto& r : c.nodeRuns) {
      RunRange<node> run(r.first, r.second);
      sub->addNodes(&run);
      for (unsigned int n = r.first; n <= r.second; ++n) expected.insert(n);
    }
    if (c.scattered) {
      for (unsigned int n = 0; n < nodeCount; n += 3) {
        PlainRange<node> one(n, n);
        sub->addNodes(&one);
        expected.insert(n);
      }
    }
    RunRange<edge> run(c.firstEdge, c.lastEdge);
    sub->addEdges(&run);
    for (unsigned int e = c.firstEdge; e <= c.lastEdge; ++e) {
      expected.insert(ends[e].first.id);
      expected.insert(ends[e].second.id);
    }
    EXPECT_EQ(nodeIds(sub), std::vector<unsigned int>(expected.begin(), expected.end()))
        << c.members;
    EXPECT_EQ(sub->numberOfEdges(), c.lastEdge - c.firstEdge + 1) << c.members;
  }
}

// Many wide ranges over a large graph: each must cost the elements that exist,
// not the width, and repeated ranges add nothing.
TEST(SubGraph, ManyWideRangesOverALargeGraph) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  std::vector<node> nodes;
  g->addNodes(200000, nodes);
  Ends ends;
  for (unsigned int i = 0; i < 400000; ++i) ends.push_back({node(i % 200000), node((i * 7919u) % 200000)});
  std::vector<edge> edges;
  g->addEdges(ends, edges);

  Graph* a = asAbstract(g.get())->addSubGraph(1);
  Graph* b = asAbstract(a)->addSubGraph(2);
  for (unsigned int i = 0; i < 1000; ++i) {
    RunRange<edge> r(0, 0xFFFFFFFFu);
    a->addEdges(&r);
    RunRange<node> n(0, 0xFFFFFFFFu);
    b->addNodes(&n);
    RunRange<edge> e(i % 3, 0xFFFFFFFFu);
    b->addEdges(&e);
  }
  EXPECT_EQ(a->numberOfEdges(), 400000u);
  EXPECT_EQ(a->numberOfNodes(), 200000u);
  EXPECT_EQ(b->numberOfEdges(), 400000u);
  EXPECT_EQ(b->numberOfNodes(), 200000u);
  EXPECT_TRUE(b->isElement(edge(399999)));
}

TEST(SubGraph, ARangeOnASmallGraphStaysSmall) {
  std::unique_ptr<Graph> g = pathGraph(10);
  Graph* a = asAbstract(g.get())->addSubGraph(1);
  for (int i = 0; i < 1000; ++i) {
    RunRange<node> r(0, 0xFFFFFFFFu);
    a->addNodes(&r);
  }
  EXPECT_EQ(a->numberOfNodes(), 10u);
  EXPECT_TRUE(a->isElement(node(9)));
  EXPECT_FALSE(a->isElement(node(10)));
}

// ---- properties ------------------------------------------------------------

TEST(PropertyRegistry, GraphOwnsAndReplaces) {
  int alive = 0;
  {
    std::unique_ptr<Graph> g(vkr::newGraph());
    Graph* sub = asAbstract(g.get())->addSubGraph(3);
    auto* p1 = new CountingProperty(alive);
    auto* p2 = new CountingProperty(alive);
    g->registerLocalProperty("b", p1);
    g->registerLocalProperty("\xC3\xA9", new CountingProperty(alive));  // sorts after ASCII
    g->registerLocalProperty("a", new CountingProperty(alive));
    sub->registerLocalProperty("b", new CountingProperty(alive));
    EXPECT_EQ(alive, 5);  // four registered, p2 not yet
    EXPECT_EQ(g->findProperty("b"), p1);
    EXPECT_TRUE(g->hasLocalProperty("a"));
    EXPECT_FALSE(sub->hasLocalProperty("a"));
    EXPECT_EQ(sub->findProperty("a"), nullptr);
    EXPECT_EQ(g->getLocalPropertyNames(), (std::vector<std::string>{"a", "b", "\xC3\xA9"}));

    g->registerLocalProperty("b", p2);  // replaces and deletes p1
    EXPECT_EQ(alive, 4);
    EXPECT_EQ(g->findProperty("b"), p2);
    g->registerLocalProperty("b", p2);  // again: nothing changes
    EXPECT_EQ(alive, 4);
    g->delLocalProperty("a");
    g->delLocalProperty("missing");
    EXPECT_EQ(alive, 3);
    EXPECT_FALSE(g->hasLocalProperty("a"));
  }
  EXPECT_EQ(alive, 0);  // the root's and the subgraph's properties went with the graph
}

// A property registered under a second name leaves its first one, whatever
// happened to the registry before: replacements and deletions keep the
// record of where each property is held.
TEST(PropertyRegistry, MovesAPropertyHeldUnderAnotherName) {
  int alive = 0;
  {
    std::unique_ptr<Graph> g(vkr::newGraph());
    auto* p = new CountingProperty(alive);
    auto* q = new CountingProperty(alive);
    for (int i = 0; i < 1000; ++i) g->registerLocalProperty("n" + std::to_string(i), new CountingProperty(alive));
    g->registerLocalProperty("a", p);
    g->registerLocalProperty("b", p);  // moves: "a" is gone
    EXPECT_FALSE(g->hasLocalProperty("a"));
    EXPECT_EQ(g->findProperty("b"), p);
    g->registerLocalProperty("n5", q);  // replaces and deletes the property held as n5
    g->registerLocalProperty("n7", q);  // moves q: n5 is gone, n7's old one deleted
    EXPECT_FALSE(g->hasLocalProperty("n5"));
    EXPECT_EQ(g->findProperty("n7"), q);
    g->delLocalProperty("n7");
    g->registerLocalProperty("a", p);  // back to its first name
    EXPECT_FALSE(g->hasLocalProperty("b"));
    EXPECT_EQ(g->findProperty("a"), p);
    EXPECT_EQ(alive, 999);  // 1000 - n5 - n7 + p
    EXPECT_EQ(g->getLocalPropertyNames().size(), 999u);
  }
  EXPECT_EQ(alive, 0);
}

TEST(Attributes, EachGraphHasItsOwnSet) {
  std::unique_ptr<Graph> g(vkr::newGraph());
  Graph* sub = asAbstract(g.get())->addSubGraph(3);
  EXPECT_NE(&g->getAttributes(), &sub->getAttributes());
  EXPECT_EQ(&g->mutableAttributes(), &g->attributes());
}

}  // namespace
