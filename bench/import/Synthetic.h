// The seeded synthetic graphs of the import benchmark, built through the
// host's own graph API so that the export module writes them.
//
// E edges over N = E / 10 nodes. The nodes fall into 100 blocks of
// consecutive ids and the edges into 100 chunks of consecutive ids; in chunk
// k the first half are edges between random nodes of block k, the second half
// edges between random nodes of the whole graph. 100 subgraphs, given as id
// ranges: subgraphs 1..10 below the root, each the 10 blocks 10(j-1)..10j-1
// with the inner edges of their chunks (10 edge ranges); subgraphs 11..100,
// nine below each of the first ten, each one block with the inner edges of
// its chunk (one node range, one edge range).
//
// The rich graph adds, on the root: per node a double, a colour, a string
// label (SSO-sized, "node 1234567"), a layout point and an int, all non-default;
// per edge a bool (true on about half) and a double; bends (1 to 3 points) on
// 1% of the edges (the layout's edge values); a vector<string> of 1 to 3 tags
// on 1% of the nodes; and a few attributes on every graph.
#ifndef VEKRA_BENCH_IMPORT_SYNTHETIC_H
#define VEKRA_BENCH_IMPORT_SYNTHETIC_H

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "vekra/Color.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/GraphAbstract.h"
#include "vekra/IdRunIterator.h"
#include "vekra/Iterator.h"
#include "vekra/Properties.h"
#include "vekra/Vector.h"

namespace vbench {

constexpr unsigned int BLOCKS = 100;

// splitmix64: small, fast and fully determined by its seed.
struct Random {
  uint64_t state;
  explicit Random(uint64_t seed) : state(seed) {}
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint64_t n) { return static_cast<uint32_t>(next() % n); }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  float coordinate() { return static_cast<float>(unit() * 2000.0 - 1000.0); }
};

// Ids first..last as one run, so the host can take it whole.
template <class T>
using IdRange = vkr::IdRunIterator<T>;

struct SyntheticShape {
  unsigned int nodes;
  unsigned int edges;
  unsigned int blockFirstNode(unsigned int b) const {
    return unsigned(uint64_t(nodes) * b / BLOCKS);
  }
  unsigned int chunkFirstEdge(unsigned int c) const {
    return unsigned(uint64_t(edges) * c / BLOCKS);
  }
  // The inner edges of chunk c: its first half.
  unsigned int innerEnd(unsigned int c) const {
    return chunkFirstEdge(c) + (chunkFirstEdge(c + 1) - chunkFirstEdge(c)) / 2;
  }
};

inline SyntheticShape shapeOf(unsigned int edges) { return SyntheticShape{edges / 10, edges}; }

// Every edge's ends, in edge id order.
inline std::vector<std::pair<vkr::node, vkr::node>> syntheticEdges(const SyntheticShape& s,
                                                                   uint64_t seed) {
  Random random(seed);
  std::vector<std::pair<vkr::node, vkr::node>> ends(s.edges);
  for (unsigned int c = 0; c < BLOCKS; ++c) {
    const unsigned int first = s.blockFirstNode(c), width = s.blockFirstNode(c + 1) - first;
    for (unsigned int e = s.chunkFirstEdge(c); e < s.chunkFirstEdge(c + 1); ++e) {
      if (e < s.innerEnd(c))
        ends[e] = {vkr::node(first + random.below(width)), vkr::node(first + random.below(width))};
      else
        ends[e] = {vkr::node(random.below(s.nodes)), vkr::node(random.below(s.nodes))};
    }
  }
  return ends;
}

inline void addSyntheticSubgraphs(vkr::GraphAbstract* root, const SyntheticShape& s, bool rich) {
  for (unsigned int j = 1; j <= 10; ++j) {
    vkr::GraphAbstract* top = static_cast<vkr::GraphAbstract*>(root->addSubGraph(j));
    const unsigned int b0 = 10 * (j - 1), b1 = 10 * j;
    IdRange<vkr::node> nodes(s.blockFirstNode(b0), s.blockFirstNode(b1) - 1);
    top->addNodes(&nodes);
    for (unsigned int c = b0; c < b1; ++c) {
      IdRange<vkr::edge> edges(s.chunkFirstEdge(c), s.innerEnd(c) - 1);
      top->addEdges(&edges);
    }
    if (rich) {
      top->getAttributes().set("name", "group " + std::to_string(j));
      top->getAttributes().set("level", 1);
    }
    for (unsigned int c = b0; c < b0 + 9; ++c) {
      vkr::Graph* sub = top->addSubGraph(11 + 9 * (j - 1) + (c - b0));
      IdRange<vkr::node> blockNodes(s.blockFirstNode(c), s.blockFirstNode(c + 1) - 1);
      sub->addNodes(&blockNodes);
      IdRange<vkr::edge> blockEdges(s.chunkFirstEdge(c), s.innerEnd(c) - 1);
      sub->addEdges(&blockEdges);
      if (rich) {
        sub->getAttributes().set("name", "block " + std::to_string(c));
        sub->getAttributes().set("level", 2);
        sub->getAttributes().set("weight", 1.0 / (1 + c));
      }
    }
  }
}

inline std::string nodeLabel(unsigned int n) { return "node " + std::to_string(n); }

inline void addRichProperties(vkr::Graph* g, const SyntheticShape& s, uint64_t seed) {
  Random random(seed ^ 0x5EEDull);
  auto* metric = g->getLocalProperty<vkr::DoubleProperty>("viewMetric");
  auto* color = g->getLocalProperty<vkr::ColorProperty>("viewColor");
  auto* label = g->getLocalProperty<vkr::StringProperty>("viewLabel");
  auto* layout = g->getLocalProperty<vkr::LayoutProperty>("viewLayout");
  auto* rank = g->getLocalProperty<vkr::IntegerProperty>("rank");
  auto* tags = g->getLocalProperty<vkr::StringVectorProperty>("tags");
  auto* selected = g->getLocalProperty<vkr::BooleanProperty>("viewSelection");
  auto* weight = g->getLocalProperty<vkr::DoubleProperty>("weight");
  for (unsigned int i = 0; i < s.nodes; ++i) {
    const vkr::node n(i);
    metric->setNodeValue(n, 1.0 + random.unit());
    const uint64_t bits = random.next();
    color->setNodeValue(n, vkr::Color(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF, 255));
    label->setNodeValue(n, nodeLabel(i));
    layout->setNodeValue(n, vkr::Coord(random.coordinate(), random.coordinate(), 0.f));
    rank->setNodeValue(n, 1 + static_cast<int>(random.below(1000000)));
    if (random.below(100) == 0) {
      std::vector<std::string> t;
      for (unsigned int k = 0, m = 1 + random.below(3); k < m; ++k)
        t.push_back("tag" + std::to_string(random.below(50)));
      tags->setNodeValue(n, t);
    }
  }
  for (unsigned int i = 0; i < s.edges; ++i) {
    const vkr::edge e(i);
    selected->setEdgeValue(e, (random.next() & 1) != 0);
    weight->setEdgeValue(e, 1.0 + random.unit());
    if (random.below(100) == 0) {
      std::vector<vkr::Coord> bends;
      for (unsigned int k = 0, m = 1 + random.below(3); k < m; ++k)
        bends.emplace_back(random.coordinate(), random.coordinate(), 0.f);
      layout->setEdgeValue(e, bends);
    }
  }
  vkr::DataSet& a = g->getAttributes();
  a.set("name", std::string("synthetic benchmark graph"));
  a.set("seed", static_cast<long>(seed));
  a.set("directed", true);
  a.set("background", vkr::Color(255, 255, 255, 255));
}

// The whole synthetic graph in a new root graph, owned by the caller;
// without the subgraphs when subgraphs is false (nodes and edges only).
inline vkr::Graph* buildSynthetic(unsigned int edges, bool rich, uint64_t seed, bool subgraphs = true) {
  const SyntheticShape s = shapeOf(edges);
  vkr::GraphAbstract* g = static_cast<vkr::GraphAbstract*>(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->reserveNodes(s.nodes);
  g->addNodes(s.nodes, nodes);
  std::vector<vkr::edge> added;
  g->addEdges(syntheticEdges(s, seed), added);
  if (subgraphs) addSyntheticSubgraphs(g, s, rich);
  if (rich) addRichProperties(g, s, seed);
  return g;
}

// The root's edges as a text edge list, "source target\n" per edge.
inline bool writeEdgeList(const vkr::Graph& g, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::vector<char> buffer(1 << 20);
  size_t used = 0;
  bool ok = true;
  for (unsigned int e = 0, m = g.numberOfEdges(); e < m && ok; ++e) {
    if (buffer.size() - used < 32) {
      ok = std::fwrite(buffer.data(), 1, used, f) == used;
      used = 0;
    }
    const auto& ends = g.ends(vkr::edge(e));
    char* p = buffer.data() + used;
    p = std::to_chars(p, p + 12, ends.first.id).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 12, ends.second.id).ptr;
    *p++ = '\n';
    used = static_cast<size_t>(p - buffer.data());
  }
  ok = ok && std::fwrite(buffer.data(), 1, used, f) == used;
  return std::fclose(f) == 0 && ok;
}

}  // namespace vbench

#endif
