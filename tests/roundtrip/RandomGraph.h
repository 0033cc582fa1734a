// Seeded random graph hierarchies for round-trip tests: random edges, nested
// subgraphs with random members (runs and scattered ids) and non-consecutive
// ids, properties of all fifteen classes in the root and of random classes in
// subgraphs with random defaults and dense or sparse values (ids outside the
// graph included), the two bitmap-path properties, and attribute sets of
// every serializable type, nested sets included. The same seed and size give
// the same hierarchy. In DUMP_FORM, what the JSON of `vkrb dump` keeps
// exactly: strings are valid UTF-8, and each graph's subgraphs are created in
// ascending id order (the order in which the dump lists them).
#ifndef VEKRA_TESTS_ROUNDTRIP_RANDOMGRAPH_H
#define VEKRA_TESTS_ROUNDTRIP_RANDOMGRAPH_H

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GraphCompare.h"
#include "vekra/BitmapDir.h"
#include "vekra/DataSet.h"
#include "vekra/GraphAbstract.h"
#include "vekra/PropertyClasses.h"

namespace roundtrip {

// Delivers the ids of a vector as elements; for the iterator forms of
// addNodes/addEdges.
template <typename Element>
class IdListIterator : public vkr::Iterator<Element> {
 public:
  explicit IdListIterator(const std::vector<unsigned int>& ids) : ids(ids), pos(0) {}
  Element next() override { return Element(ids[pos++]); }
  bool hasNext() override { return pos < ids.size(); }

 private:
  const std::vector<unsigned int>& ids;
  std::size_t pos;
};

class RandomGraphMaker {
 public:
  enum Form { ANY_BYTES, DUMP_FORM };

  RandomGraphMaker(unsigned int seed, unsigned int nodes, Form form = ANY_BYTES)
      : rng(seed), nodeCount(nodes), form(form), noNaN(false) {}

  std::unique_ptr<vkr::Graph> make() {
    root.reset(new vkr::GraphAbstract());
    graphs.assign(1, root.get());
    std::vector<vkr::node> added;
    root->addNodes(nodeCount, added);
    const unsigned int edgeCount = nodeCount == 0 ? 0 : nodeCount + below(nodeCount + 1);
    std::vector<std::pair<vkr::node, vkr::node>> ends;
    for (unsigned int i = 0; i < edgeCount; ++i) ends.emplace_back(vkr::node(below(nodeCount)), vkr::node(below(nodeCount)));
    std::vector<vkr::edge> addedEdges;
    root->addEdges(ends, addedEdges);

    makeSubGraphs();
    // Every class in the root, then a few random ones in each subgraph.
    for (std::size_t k = 0; k < CLASS_COUNT; ++k) addProperty(root.get(), k, "p" + std::to_string(k));
    addBitmapPathProperty(root.get(), "viewTexture");
    for (std::size_t g = 1; g < graphs.size(); ++g) {
      const unsigned int count = below(4);
      for (unsigned int k = 0; k < count; ++k)
        addProperty(graphs[g], below(CLASS_COUNT), "p" + std::to_string(k));
      if (below(3) == 0) addBitmapPathProperty(graphs[g], "viewFont");
    }
    for (vkr::Graph* g : graphs) randomDataSet(g->getAttributes(), 0);
    graphs.clear();
    return std::move(root);
  }

 private:
  static constexpr std::size_t CLASS_COUNT = std::tuple_size<vkr::PropertyClasses>::value;

  unsigned int below(unsigned int n) { return n == 0 ? 0 : std::uniform_int_distribution<unsigned int>(0, n - 1)(rng); }
  bool chance(unsigned int percent) { return below(100) < percent; }

  // --- Hierarchy. ---
  void makeSubGraphs() {
    const unsigned int count = 3 + below(6);
    std::vector<unsigned int> ids;
    std::set<unsigned int> usedIds;
    while (ids.size() < count) {
      const unsigned int id = 1 + below(5000);
      if (usedIds.insert(id).second) ids.push_back(id);
    }
    if (form == DUMP_FORM) std::sort(ids.begin(), ids.end());
    for (unsigned int id : ids) {
      vkr::GraphAbstract* parent = static_cast<vkr::GraphAbstract*>(graphs[below(graphs.size())]);
      vkr::Graph* sub = parent->addSubGraph(id);
      fillFromParent(sub, parent);
      graphs.push_back(sub);
    }
  }

  // Some of the parent's nodes and edges: a few runs, or scattered ids.
  void fillFromParent(vkr::Graph* sub, vkr::Graph* parent) {
    const std::vector<unsigned int> nodes = elementIds(parent->getNodes());
    const std::vector<unsigned int> edges = elementIds(parent->getEdges());
    const std::vector<unsigned int> someNodes = pick(nodes);
    const std::vector<unsigned int> someEdges = pick(edges);
    IdListIterator<vkr::node> itN(someNodes);
    sub->addNodes(&itN);
    IdListIterator<vkr::edge> itE(someEdges);
    sub->addEdges(&itE);
  }

  std::vector<unsigned int> pick(const std::vector<unsigned int>& from) {
    std::vector<unsigned int> chosen;
    if (from.empty()) return chosen;
    if (chance(50)) {
      const unsigned int runs = 1 + below(4);
      for (unsigned int r = 0; r < runs; ++r) {
        const std::size_t first = below(from.size());
        const std::size_t length = 1 + below(from.size() - first);
        chosen.insert(chosen.end(), from.begin() + first, from.begin() + first + length);
      }
    } else {
      const unsigned int percent = 10 + below(80);
      for (unsigned int id : from)
        if (chance(percent)) chosen.push_back(id);
    }
    return chosen;
  }

  // --- Values. ---
  double randomDouble() {
    switch (below(8)) {
      case 0: return noNaN ? 0.25 : std::numeric_limits<double>::quiet_NaN();
      case 1: return below(2) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
      case 2: return std::numeric_limits<double>::denorm_min() * below(1000);
      case 3: return static_cast<double>(static_cast<int>(below(2001)) - 1000);
      default: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    }
  }
  float randomFloat() {
    if (chance(5)) return noNaN ? 0.5f : std::numeric_limits<float>::quiet_NaN();
    if (chance(5)) return -std::numeric_limits<float>::infinity();
    return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng);
  }
  std::string randomString() {
    // In DUMP_FORM: characters of one to four bytes, NUL and controls included.
    static const char* const WIDE[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\"", "\\"};
    const unsigned int length = chance(5) ? 100 + below(300) : below(12);
    std::string s;
    for (unsigned int i = 0; i < length; ++i) {
      if (form == ANY_BYTES)
        s += static_cast<char>(below(256));
      else if (chance(20))
        s += WIDE[below(5)];
      else
        s += static_cast<char>(below(128));
    }
    return s;
  }
  vkr::Coord randomCoord() { return vkr::Coord(randomFloat(), randomFloat(), randomFloat()); }
  vkr::Color randomColor() {
    return vkr::Color(below(256), below(256), below(256), below(256));
  }
  unsigned int vectorLength() { return below(6); }

  void randomValue(bool& v) { v = chance(50); }
  void randomValue(int& v) { v = static_cast<int>(rng()); }
  void randomValue(double& v) { v = randomDouble(); }
  void randomValue(vkr::Coord& v) { v = randomCoord(); }
  void randomValue(vkr::Color& v) { v = randomColor(); }
  void randomValue(std::string& v) { v = randomString(); }
  void randomValue(vkr::Graph*& v) { v = chance(20) ? nullptr : graphs[1 + below(graphs.size() - 1)]; }
  void randomValue(std::set<vkr::edge>& v) {
    v.clear();
    const unsigned int n = below(6);
    for (unsigned int i = 0; i < n; ++i) v.insert(vkr::edge(below(root->numberOfEdges() + 5)));
  }
  template <typename T>
  void randomValue(std::vector<T>& v) {
    v.clear();
    const unsigned int n = vectorLength();
    for (unsigned int i = 0; i < n; ++i) {
      T element;
      randomValue(element);
      v.push_back(element);
    }
  }
  void randomValue(std::vector<bool>& v) {
    v.clear();
    const unsigned int n = vectorLength();
    for (unsigned int i = 0; i < n; ++i) v.push_back(chance(50));
  }

  // The ids that get an own value: nearly all nodes (a dense store), or a few
  // in random order, some outside the graph (a sparse store).
  std::vector<unsigned int> valueIds(unsigned int elements) {
    std::vector<unsigned int> ids;
    if (chance(40)) {
      for (unsigned int i = 0; i < elements; ++i)
        if (chance(90)) ids.push_back(i);
    } else {
      const unsigned int n = below(elements / 4 + 6);
      for (unsigned int i = 0; i < n; ++i) ids.push_back(below(elements + 50));
      if (chance(20)) ids.push_back(0xFFFFFFFEu);
      if (chance(20)) ids.push_back(1000000 + below(1000));
    }
    return ids;
  }

  template <class P>
  void populate(P* prop) {
    typename P::NodeValue nodeValue;
    typename P::EdgeValue edgeValue;
    // A default holding a NaN would equal none of its own copies: the stores
    // would then report every unset slot of their span as an own value.
    noNaN = true;
    if (chance(60)) {
      randomValue(nodeValue);
      prop->setAllNodeValue(nodeValue);
    }
    if (chance(60)) {
      randomValue(edgeValue);
      prop->setAllEdgeValue(edgeValue);
    }
    noNaN = false;
    for (unsigned int id : valueIds(root->numberOfNodes())) {
      randomValue(nodeValue);
      prop->setNodeValue(vkr::node(id), nodeValue);
    }
    for (unsigned int id : valueIds(root->numberOfEdges())) {
      randomValue(edgeValue);
      prop->setEdgeValue(vkr::edge(id), edgeValue);
    }
  }

  template <class P>
  void addPropertyOf(vkr::Graph* g, const std::string& name) {
    P* prop = g->getLocalProperty<P>(name);
    ASSERT_NE(prop, nullptr) << name;
    populate(prop);
  }

  // A property of the k-th class of vkr::PropertyClasses.
  void addProperty(vkr::Graph* g, std::size_t k, const std::string& name) {
    std::size_t i = 0;
    vkr::forEachPropertyClass([&](auto tag) {
      if (i++ == k) addPropertyOf<typename decltype(tag)::type>(g, name);
    });
  }

  // Strings under the bitmap directory (written with the marker), others
  // (written as they are); none holds the marker itself.
  std::string bitmapPath() {
    switch (below(3)) {
      case 0: return vkr::VekraBitmapDir + "icon" + std::to_string(below(100)) + ".png";
      case 1: return vkr::VekraBitmapDir;
      default: return "/elsewhere/" + std::to_string(below(100)) + ".png";
    }
  }

  void addBitmapPathProperty(vkr::Graph* g, const std::string& name) {
    vkr::StringProperty* prop = g->getLocalProperty<vkr::StringProperty>(name);
    ASSERT_NE(prop, nullptr);
    if (chance(50)) prop->setAllNodeValue(bitmapPath());
    if (chance(50)) prop->setAllEdgeValue(bitmapPath());
    for (unsigned int id : valueIds(root->numberOfNodes())) prop->setNodeValue(vkr::node(id), bitmapPath());
    for (unsigned int id : valueIds(root->numberOfEdges())) prop->setEdgeValue(vkr::edge(id), bitmapPath());
  }

  // --- Attributes. ---
  void randomDataSet(vkr::DataSet& ds, unsigned int depth) {
    const unsigned int count = below(depth == 0 ? 9 : 4);
    for (unsigned int i = 0; i < count; ++i) {
      const std::string key = randomString();
      switch (below(depth < 2 ? 17 : 16)) {
        case 0: ds.set(key, chance(50)); break;
        case 1: ds.set(key, static_cast<int>(rng())); break;
        case 2: ds.set(key, static_cast<unsigned int>(rng())); break;
        case 3: ds.set(key, static_cast<long>((static_cast<std::uint64_t>(rng()) << 32) | rng())); break;
        case 4: ds.set(key, randomDouble()); break;
        case 5: ds.set(key, randomFloat()); break;
        case 6: ds.set(key, randomString()); break;
        case 7: ds.set(key, randomColor()); break;
        case 8: ds.set(key, randomCoord()); break;
        case 9: ds.setSize(key, randomCoord()); break;
        case 10: { std::vector<int> v; randomValue(v); ds.set(key, v); break; }
        case 11: { std::vector<double> v; randomValue(v); ds.set(key, v); break; }
        case 12: { std::vector<std::string> v; randomValue(v); ds.set(key, v); break; }
        case 13: { std::vector<bool> v; randomValue(v); ds.set(key, v); break; }
        case 14: { std::vector<vkr::Color> v; randomValue(v); ds.set(key, v); break; }
        case 15: { std::vector<vkr::Coord> v; randomValue(v); ds.set(key, v); break; }
        default: {
          vkr::DataSet inner;
          randomDataSet(inner, depth + 1);
          ds.set(key, inner);
          break;
        }
      }
    }
  }

  std::mt19937 rng;
  unsigned int nodeCount;
  Form form;
  bool noNaN;  // while defaults are made
  std::unique_ptr<vkr::GraphAbstract> root;
  std::vector<vkr::Graph*> graphs;  // root first, then the subgraphs in creation order
};

}  // namespace roundtrip

#endif
