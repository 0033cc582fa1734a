// GraphAbstract: root storage, subgraph membership, the hierarchy's id index
// and the property registry.
#include "vekra/GraphAbstract.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "EdgeEnds.h"
#include "IdSet.h"
#include "SelectionFill.h"
#include "vekra/DataSet.h"
#include "vekra/PropertyInterface.h"

namespace vkr {

struct GraphAbstract::RootStore {
  unsigned int nodeCount = 0;                    // nodes are the ids 0..nodeCount-1
  core::EdgeEnds edgeEnds;                       // edge id -> (source, target)
  std::unordered_map<unsigned int, GraphAbstract*> index;  // id -> graph, subgraphs only
};

struct GraphAbstract::Members {
  core::IdSet nodes;
  core::IdSet edges;
};

namespace {

// The highest count of nodes or edges: ids stop at 0xFFFFFFFE (0xFFFFFFFF is
// the invalid handle).
constexpr uint64_t kMaxElements = 0xFFFFFFFFu;

// Iterates ids first..end-1 of a root graph; a run, so consumers may take it whole.
template <class T>
class RunIterator : public Iterator<T>, public ConsecutiveIdRun {
 public:
  RunIterator(uint64_t first, uint64_t end) : cur(first), end(end) {}
  T next() override { return T(static_cast<unsigned int>(cur++)); }
  bool hasNext() override { return cur < end; }
  bool remainingRun(unsigned int& first, unsigned int& last) const override {
    if (cur >= end) return false;
    first = static_cast<unsigned int>(cur);
    last = static_cast<unsigned int>(end - 1);
    return true;
  }
  void skipRun() override { cur = end; }

 private:
  uint64_t cur;
  uint64_t end;
};

// Iterates the members of a subgraph, ascending.
template <class T>
class SetIterator : public Iterator<T> {
 public:
  explicit SetIterator(const core::IdSet& s) : cursor(s) {}
  T next() override {
    T t(cursor.current());
    cursor.advance();
    return t;
  }
  bool hasNext() override { return cursor.valid(); }

 private:
  core::IdSet::Cursor cursor;
};

const std::pair<node, node> kNoEnds{node(), node()};

auto ignoreNew = [](uint32_t, uint32_t) {};

}  // namespace

GraphAbstract::GraphAbstract()
    : root(this), superGraph(nullptr), id(0), depth(0), attributeSet(new DataSet),
      store(new RootStore) {}

GraphAbstract::GraphAbstract(GraphAbstract* parent, unsigned int id, const std::string& name)
    : root(parent->root), superGraph(parent), id(id), depth(parent->depth + 1), name(name),
      attributeSet(new DataSet), members(new Members) {}

GraphAbstract::~GraphAbstract() {
  // Properties first: they may refer to this graph and to its subgraphs.
  std::map<std::string, PropertyInterface*> props;
  props.swap(properties);
  propertyEntries.clear();
  for (auto& entry : props) delete entry.second;
  // Then the subgraphs, without recursion, so that a hierarchy of any depth
  // fits the stack: a graph's own subgraphs are taken over before it is
  // deleted, so each graph still goes after its properties and before its
  // subgraphs, as when the destructors nest.
  std::vector<Graph*> pending;
  pending.swap(subgraphs);
  while (!pending.empty()) {
    Graph* g = pending.back();
    pending.pop_back();
    if (GraphAbstract* sub = dynamic_cast<GraphAbstract*>(g)) {
      pending.insert(pending.end(), sub->subgraphs.begin(), sub->subgraphs.end());
      sub->subgraphs.clear();
    }
    delete g;
  }
  if (root != this) root->store->index.erase(id);
}

Graph* newGraph() { return new GraphAbstract(); }

Graph* GraphAbstract::addSubGraph(unsigned int newId, BooleanProperty* selection,
                                  const std::string& newName) {
  if (newId == 0) return nullptr;
  auto& index = root->store->index;
  if (index.count(newId)) return nullptr;
  GraphAbstract* sub = new GraphAbstract(this, newId, newName);
  subgraphs.push_back(sub);
  index.emplace(newId, sub);
  if (selection) fillSubGraphFromSelection(sub, selection);
  return sub;
}

Graph* GraphAbstract::findDescendantGraph(unsigned int wanted) const {
  const auto& index = root->store->index;
  auto it = index.find(wanted);
  if (it == index.end()) return nullptr;
  GraphAbstract* found = it->second;
  if (this == root) return found;
  if (found->depth <= depth) return nullptr;
  const GraphAbstract* g = found;
  while (g->depth > depth) g = g->superGraph;
  return g == this ? found : nullptr;
}

// ---- elements --------------------------------------------------------------

void GraphAbstract::addNodes(unsigned int count, std::vector<node>& added) {
  const unsigned int first = root->store->nodeCount;
  if (count > kMaxElements - first) throw std::length_error("vkr::Graph: too many nodes");
  // Sized before anything changes, so that a failed allocation adds nothing.
  added.resize(count);
  GraphAbstract::createNodes(count);  // not an override, which may call back here
  for (unsigned int i = 0; i < count; ++i) added[i] = node(first + i);
}

void GraphAbstract::createNodes(unsigned int count) {
  RootStore& s = *root->store;
  if (count > kMaxElements - s.nodeCount) throw std::length_error("vkr::Graph: too many nodes");
  const unsigned int first = s.nodeCount;
  s.nodeCount += count;
  if (count == 0) return;
  for (GraphAbstract* g = this; g != root; g = g->superGraph)
    g->members->nodes.insertRun(first, first + count - 1, ignoreNew);
}

void Graph::createNodes(unsigned int count) {
  const unsigned int CHUNK = 1u << 16;  // handles per addNodes call: 256 KiB
  std::vector<node> handles;
  for (unsigned int remaining = count; remaining != 0;) {
    const unsigned int n = std::min(remaining, CHUNK);
    addNodes(n, handles);
    remaining -= n;
  }
}

Graph* Graph::addSubGraph(unsigned int, const std::string&) { return nullptr; }

unsigned int Graph::createEdges(unsigned int count, const EndsFill& fill) {
  std::vector<std::pair<node, node>> ends(count);
  const unsigned int written = std::min(fill(ends.data(), count), count);
  // addEdges in blocks of a fixed number of pairs, so that the handle lists
  // stay small whatever count is.
  const unsigned int BLOCK = 1000;
  std::vector<std::pair<node, node>> block;
  std::vector<edge> added;
  unsigned int created = 0;
  for (unsigned int at = 0; at < written; at += BLOCK) {
    block.assign(ends.begin() + at, ends.begin() + std::min(written, at + BLOCK));
    addEdges(block, added);
    created += static_cast<unsigned int>(std::count_if(added.begin(), added.end(), [](edge e) { return e.isValid(); }));
  }
  return created;
}

unsigned int GraphAbstract::createEdges(unsigned int count, const EndsFill& fill) {
  if (this != root) return Graph::createEdges(count, fill);
  core::EdgeEnds& store = root->store->edgeEnds;
  if (count > kMaxElements - store.size()) throw std::length_error("vkr::Graph: too many edges");
  std::pair<node, node>* room = store.spare(count);
  const unsigned int written = std::min(fill(room, count), count);
  const unsigned int limit = root->store->nodeCount;
  if (store.appendIfBelow(room, written, limit)) return written;
  // Some end is not a node: the other pairs move down over it, as addEdges
  // skips it (each pair is read before any write reaches it).
  const size_t before = store.size();
  for (unsigned int i = 0; i < written; ++i) {
    const std::pair<node, node> p = room[i];
    if (p.first.id < limit && p.second.id < limit) store.push_back(p);
  }
  return static_cast<unsigned int>(store.size() - before);
}

void GraphAbstract::addEdges(const std::vector<std::pair<node, node>>& ends,
                             std::vector<edge>& added) {
  RootStore& s = *root->store;
  const size_t n = ends.size();
  if (n > kMaxElements - s.edgeEnds.size()) throw std::length_error("vkr::Graph: too many edges");
  added.resize(n);
  const unsigned int first = static_cast<unsigned int>(s.edgeEnds.size());
  if (this == root) {
    // One pass to validate (the ends' bounds), one bulk append, one pass to
    // number.
    const unsigned int limit = s.nodeCount;
    if (s.edgeEnds.appendIfBelow(ends.data(), n, limit)) {
      for (size_t i = 0; i < n; ++i) added[i] = edge(first + static_cast<unsigned int>(i));
    } else {
      for (size_t i = 0; i < n; ++i) {
        const auto& p = ends[i];
        if (p.first.id < limit && p.second.id < limit) {
          added[i] = edge(static_cast<unsigned int>(s.edgeEnds.size()));
          s.edgeEnds.push_back(p);
        } else {
          added[i] = edge();
        }
      }
    }
    return;
  }
  // Subgraph: both ends must be members here; the new edges join every graph
  // on the way up (their ends already belong to all of them).
  for (size_t i = 0; i < n; ++i) {
    const auto& p = ends[i];
    if (members->nodes.contains(p.first.id) && members->nodes.contains(p.second.id)) {
      added[i] = edge(static_cast<unsigned int>(s.edgeEnds.size()));
      s.edgeEnds.push_back(p);
    } else {
      added[i] = edge();
    }
  }
  const unsigned int end = static_cast<unsigned int>(s.edgeEnds.size());
  if (end == first) return;
  for (GraphAbstract* g = this; g != root; g = g->superGraph)
    g->members->edges.insertRun(first, end - 1, ignoreNew);
}

bool GraphAbstract::parentHasNode(unsigned int n) const {
  if (superGraph == root) return n < root->store->nodeCount;
  return superGraph->members->nodes.contains(n);
}

bool GraphAbstract::parentHasEdge(unsigned int e) const {
  if (superGraph == root) return e < root->store->edgeEnds.size();
  return superGraph->members->edges.contains(e);
}

void GraphAbstract::addNodeRun(unsigned int first, unsigned int last) {
  const unsigned int count = root->store->nodeCount;
  if (count == 0 || first >= count || first > last) return;
  if (last >= count) last = count - 1;
  if (superGraph == root)
    members->nodes.insertRun(first, last, ignoreNew);
  else
    members->nodes.insertRunWithin(superGraph->members->nodes, first, last, ignoreNew);
}

void GraphAbstract::addEdgeRun(unsigned int first, unsigned int last) {
  const auto& edgeEnds = root->store->edgeEnds;
  const uint64_t count = edgeEnds.size();
  if (count == 0 || first >= count || first > last) return;
  if (last >= count) last = static_cast<unsigned int>(count - 1);
  core::IdSet& nodes = members->nodes;
  // Only edges that are new here bring their ends, and mostly their ends are
  // members already (a file lists a subgraph's nodes before its edges). So
  // the edges go by zones of the edge store: when one run of members holds
  // the lowest and the highest end of the part of a zone in the run (the
  // zone's stored bounds when the run covers it whole, else a vector pass),
  // that part costs nothing more. Otherwise each end is tested against the
  // run of members the previous end was found in (two comparisons), and
  // searched and added only when it falls outside.
  auto bringEnds = [&](uint32_t a, uint32_t b) {
    uint32_t lo = 0xFFFFFFFFu, hi = 0;  // no run remembered yet
    auto bring = [&](uint32_t n) {
      if (n >= lo && n <= hi) return;
      if (!nodes.runContaining(n, lo, hi)) {
        nodes.insert(n);
        nodes.runContaining(n, lo, hi);
      }
    };
    constexpr uint64_t kZone = core::EdgeEnds::ZONE;
    for (uint64_t c = a; c <= b;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(b - c + 1, kZone - c % kZone));
      const std::pair<node, node>* chunk = &edgeEnds[c];
      uint32_t low, high;
      if (n == kZone)
        edgeEnds.zoneBounds(c, low, high);
      else
        core::endBounds(chunk, n, low, high);
      c += n;
      if (low >= lo && high <= hi) continue;
      if (nodes.runContaining(low, lo, hi) && high <= hi) continue;
      for (size_t i = 0; i < n; ++i) {
        bring(chunk[i].first.id);
        bring(chunk[i].second.id);
      }
    }
  };
  if (superGraph == root)
    members->edges.insertRun(first, last, bringEnds);
  else
    members->edges.insertRunWithin(superGraph->members->edges, first, last, bringEnds);
}

void GraphAbstract::addEdgeAndEnds(unsigned int e) {
  if (!members->edges.insert(e)) return;
  const auto& p = root->store->edgeEnds[e];
  members->nodes.insert(p.first.id);
  members->nodes.insert(p.second.id);
}

void GraphAbstract::addNodes(Iterator<node>* it) {
  if (!it) return;
  if (this != root) {
    if (auto* run = dynamic_cast<ConsecutiveIdRun*>(it)) {
      unsigned int a, b;
      if (run->remainingRun(a, b)) addNodeRun(a, b);
      run->skipRun();
    }
  } else if (auto* run = dynamic_cast<ConsecutiveIdRun*>(it)) {
    run->skipRun();  // a root already holds every node
  }
  while (it->hasNext()) {
    node n = it->next();
    if (this != root && parentHasNode(n.id)) members->nodes.insert(n.id);
  }
}

void GraphAbstract::addEdges(Iterator<edge>* it) {
  if (!it) return;
  if (this != root) {
    if (auto* run = dynamic_cast<ConsecutiveIdRun*>(it)) {
      unsigned int a, b;
      if (run->remainingRun(a, b)) addEdgeRun(a, b);
      run->skipRun();
    }
  } else if (auto* run = dynamic_cast<ConsecutiveIdRun*>(it)) {
    run->skipRun();  // a root already holds every edge
  }
  while (it->hasNext()) {
    edge e = it->next();
    if (this != root && parentHasEdge(e.id)) addEdgeAndEnds(e.id);
  }
}

void GraphAbstract::reserveNodes(unsigned int) {
  // Nodes are a count: there is nothing to allocate ahead.
}

void GraphAbstract::reserveEdges(unsigned int n) {
  // Edges of subgraphs are the root's: the root's store holds them all.
  RootStore& s = *root->store;
  s.edgeEnds.reserve(s.edgeEnds.size() + static_cast<size_t>(n));
}

Iterator<node>* GraphAbstract::getNodes() const {
  if (this == root) return new RunIterator<node>(0, store->nodeCount);
  return new SetIterator<node>(members->nodes);
}

Iterator<edge>* GraphAbstract::getEdges() const {
  if (this == root) return new RunIterator<edge>(0, store->edgeEnds.size());
  return new SetIterator<edge>(members->edges);
}

bool GraphAbstract::isElement(const node n) const {
  if (this == root) return n.id < store->nodeCount;
  return members->nodes.contains(n.id);
}

bool GraphAbstract::isElement(const edge e) const {
  if (this == root) return e.id < store->edgeEnds.size();
  return members->edges.contains(e.id);
}

unsigned int GraphAbstract::numberOfNodes() const {
  if (this == root) return store->nodeCount;
  return static_cast<unsigned int>(members->nodes.count());
}

unsigned int GraphAbstract::numberOfEdges() const {
  if (this == root) return static_cast<unsigned int>(store->edgeEnds.size());
  return static_cast<unsigned int>(members->edges.count());
}

unsigned int Graph::copyEnds(unsigned int first, unsigned int count,
                             std::pair<node, node>* out) const {
  const unsigned int total = getRoot()->numberOfEdges();
  if (first >= total) return 0;
  const unsigned int n = std::min(count, total - first);
  for (unsigned int i = 0; i < n; ++i) out[i] = ends(edge(first + i));
  return n;
}

unsigned int GraphAbstract::copyEnds(unsigned int first, unsigned int count,
                                     std::pair<node, node>* out) const {
  const core::EdgeEnds& edgeEnds = root->store->edgeEnds;
  if (first >= edgeEnds.size()) return 0;
  const unsigned int n =
      static_cast<unsigned int>(std::min<size_t>(count, edgeEnds.size() - first));
  std::memcpy(static_cast<void*>(out), static_cast<const void*>(&edgeEnds[first]),
              size_t(n) * sizeof(std::pair<node, node>));
  return n;
}

const std::pair<node, node>& GraphAbstract::ends(const edge e) const {
  const auto& edgeEnds = root->store->edgeEnds;
  return e.id < edgeEnds.size() ? edgeEnds[e.id] : kNoEnds;
}

// ---- properties and attributes ---------------------------------------------

void GraphAbstract::registerLocalProperty(const std::string& propName, PropertyInterface* prop) {
  if (!prop) return;
  auto it = properties.find(propName);
  if (it != properties.end() && it->second == prop) return;
  const auto held = propertyEntries.find(prop);
  if (held != propertyEntries.end()) {
    properties.erase(held->second);
    propertyEntries.erase(held);
  }
  if (it == properties.end()) {
    propertyEntries.emplace(prop, properties.emplace(propName, prop).first);
    return;
  }
  PropertyInterface* old = it->second;
  propertyEntries.erase(old);
  it->second = prop;
  propertyEntries.emplace(prop, it);
  delete old;
}

PropertyInterface* GraphAbstract::findProperty(const std::string& propName) const {
  auto it = properties.find(propName);
  return it == properties.end() ? nullptr : it->second;
}

bool GraphAbstract::hasLocalProperty(const std::string& propName) const {
  return properties.count(propName) != 0;
}

std::vector<std::string> GraphAbstract::getLocalPropertyNames() const {
  // std::string orders by char_traits<char>::lt, which compares as unsigned char.
  std::vector<std::string> names;
  names.reserve(properties.size());
  for (const auto& entry : properties) names.push_back(entry.first);
  return names;
}

void GraphAbstract::delLocalProperty(const std::string& propName) {
  auto it = properties.find(propName);
  if (it == properties.end()) return;
  PropertyInterface* prop = it->second;
  propertyEntries.erase(prop);
  properties.erase(it);
  delete prop;
}

DataSet& GraphAbstract::mutableAttributes() { return *attributeSet; }

const DataSet& GraphAbstract::attributes() const { return *attributeSet; }

}  // namespace vkr
