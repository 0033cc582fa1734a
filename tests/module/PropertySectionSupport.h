// Shared pieces of the property section tests: value encoding through the
// value types, the graph the files describe, and small accessors.
#ifndef VEKRA_TESTS_MODULE_PROPERTYSECTIONSUPPORT_H
#define VEKRA_TESTS_MODULE_PROPERTYSECTIONSUPPORT_H

#include <climits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImportHarness.h"
#include "VkrbBuilder.h"
#include "vekra/Observable.h"
#include "vekra/Properties.h"
#include "vekra/PropertyInterface.h"

namespace vkr {
// Readable failure messages for the value types.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int(c.getR()) << "," << int(c.getG()) << "," << int(c.getB()) << "," << int(c.getA()) << ")";
}
inline void PrintTo(const Coord& c, std::ostream* os) { *os << "(" << c.x() << "," << c.y() << "," << c.z() << ")"; }
inline void PrintTo(const edge& e, std::ostream* os) { *os << "edge " << e.id; }
}  // namespace vkr

namespace propsec {

// The node and edge value types of a property class.
template <class Tn, class Te, class Tp>
Tn nodeTypeOf(vkr::AbstractProperty<Tn, Te, Tp>*);
template <class Tn, class Te, class Tp>
Te edgeTypeOf(vkr::AbstractProperty<Tn, Te, Tp>*);
template <class P>
using NodeTypeOf = decltype(nodeTypeOf(static_cast<P*>(nullptr)));
template <class P>
using EdgeTypeOf = decltype(edgeTypeOf(static_cast<P*>(nullptr)));

// The binary form of v as the value type writes it.
template <class ValueType>
std::string encode(const typename ValueType::RealType& v) {
  std::ostringstream os;
  ValueType::writeb(os, v);
  return os.str();
}

inline std::string u32Bytes(unsigned int v) { return VkrbBuilder().u32(v).data(); }
// A string in its binary form: u32 length, then the bytes.
inline std::string strBytes(const std::string& s) { return VkrbBuilder().str(s).data(); }

// Header and edges of a graph with the given counts; edge i joins nodes i and
// i + 1 (modulo nodes).
inline VkrbBuilder graphFile(unsigned int nodes, unsigned int edges) {
  VkrbBuilder b;
  b.header(nodes, edges);
  for (unsigned int i = 0; i < edges; ++i) b.edge(i % nodes, (i + 1) % nodes);
  return b;
}

// graphFile with subgraph 1 below the target graph and subgraph 2 below 1,
// each holding every node.
inline VkrbBuilder hierarchyFile(unsigned int nodes, unsigned int edges) {
  VkrbBuilder b = graphFile(nodes, edges);
  b.u32(2).subgraph(1, 0, {{0, nodes - 1}}).subgraph(2, 1, {{0, nodes - 1}});
  return b;
}

// The attribute records that end a file: one empty set per graph id.
inline void finish(VkrbBuilder& b, const std::vector<unsigned int>& graphIds = {0}) {
  for (unsigned int id : graphIds) b.attributes(id);
}
inline void finishHierarchy(VkrbBuilder& b) { finish(b, {0, 1, 2}); }

// The graph's own property of that name as a P; null when absent or of
// another class.
template <class P>
P* localAs(vkr::Graph* g, const std::string& name) {
  return g->hasLocalProperty(name) ? dynamic_cast<P*>(g->findProperty(name)) : nullptr;
}

// Records the property events one property sends, as (type, element id).
class EventLog : public vkr::Observable {
 public:
  typedef std::pair<vkr::PropertyEvent::PropertyEventType, unsigned int> Entry;
  void treatEvent(const vkr::Event& ev) override {
    const vkr::PropertyEvent* pe = dynamic_cast<const vkr::PropertyEvent*>(&ev);
    if (pe != nullptr) entries.push_back(Entry(pe->getType(), pe->getNode().id));
  }
  std::vector<Entry> entries;
};

}  // namespace propsec

#endif
