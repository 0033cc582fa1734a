// Shared fixtures of the property tests: a per-class table of expected
// defaults, type names, value sizes, sample values, unparsable texts and value
// orders for the fifteen property classes, an event recorder, and a small graph
// hierarchy to put properties in.
#ifndef VEKRA_TESTS_PROPERTYCASES_H
#define VEKRA_TESTS_PROPERTYCASES_H

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "vekra/GraphAbstract.h"
#include "vekra/Observable.h"
#include "vekra/Properties.h"
#include "vekra/PropertyInterface.h"

namespace vkr {
// Readable failure messages for the value types.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int(c.getR()) << "," << int(c.getG()) << "," << int(c.getB()) << ","
      << int(c.getA()) << ")";
}
// gtest finds PrintTo by argument-dependent lookup, so these overloads must stay in the namespace
// of the types they print.
inline void PrintTo(const Coord& c, std::ostream* os) {
  *os << "(" << c.x() << "," << c.y() << "," << c.z() << ")";
}
inline void PrintTo(const edge& e, std::ostream* os) { *os << "edge " << e.id; }
inline void PrintTo(const node& n, std::ostream* os) { *os << "node " << n.id; }
}  // namespace vkr

namespace proptest {

using namespace vkr;

// Records every property event a property sends, in order.
class EventLog : public Observable {
 public:
  struct Entry {
    PropertyEvent::PropertyEventType type;
    unsigned int id;  // UINT_MAX for the set-all events
    // Lets whole logs be compared with a vector of expected entries, which checks number, order,
    // type and id together.
    bool operator==(const Entry& o) const { return type == o.type && id == o.id; }
  };
  // Events of other kinds are skipped by the failed cast. The id is read through getNode() for
  // edge events too, so one field serves both; the type tells which kind of element is meant.
  void treatEvent(const Event& ev) override {
    const PropertyEvent* pe = dynamic_cast<const PropertyEvent*>(&ev);
    if (pe != nullptr) entries.push_back({pe->getType(), pe->getNode().id});
  }
  std::vector<Entry> entries;
};

// The event type is used as an index into the table, so the order of the names must follow the
// enumerators. A new event type needs a new entry, or the lookup runs past the end.
inline void PrintTo(const EventLog::Entry& e, std::ostream* os) {
  static const char* const names[] = {
      "before-set-node", "after-set-node", "before-set-all-node", "after-set-all-node",
      "before-set-edge", "after-set-edge", "before-set-all-edge", "after-set-all-edge"};
  *os << names[e.type];
  if (e.id != UINT_MAX) *os << "(" << e.id << ")";
}

// The log expected from one node assignment: the announcement first, then the confirmation, both
// with the same id.
inline std::vector<EventLog::Entry> nodeSetEvents(unsigned int id) {
  return {{PropertyEvent::TLP_BEFORE_SET_NODE_VALUE, id},
          {PropertyEvent::TLP_AFTER_SET_NODE_VALUE, id}};
}
inline std::vector<EventLog::Entry> edgeSetEvents(unsigned int id) {
  return {{PropertyEvent::TLP_BEFORE_SET_EDGE_VALUE, id},
          {PropertyEvent::TLP_AFTER_SET_EDGE_VALUE, id}};
}
// Setting all values concerns no single element, so both entries carry UINT_MAX, which PrintTo
// leaves out of its text.
inline std::vector<EventLog::Entry> setAllNodeEvents() {
  return {{PropertyEvent::TLP_BEFORE_SET_ALL_NODE_VALUE, UINT_MAX},
          {PropertyEvent::TLP_AFTER_SET_ALL_NODE_VALUE, UINT_MAX}};
}
inline std::vector<EventLog::Entry> setAllEdgeEvents() {
  return {{PropertyEvent::TLP_BEFORE_SET_ALL_EDGE_VALUE, UINT_MAX},
          {PropertyEvent::TLP_AFTER_SET_ALL_EDGE_VALUE, UINT_MAX}};
}

// A root with nodes 0..9 and the path edges e_i = (i, i+1), i = 0..8, and two
// overlapping subgraphs: sub1 (id 1) holds nodes 0..4 and edges 0..3, sub2
// (id 2) nodes 3..7 and edges 3..6. They share node 3, node 4 and edge 3.
struct Hierarchy {
  static constexpr unsigned int NODES = 10;
  // A path has one edge fewer than nodes: 10 nodes give 9 edges. Change both constants together.
  static constexpr unsigned int EDGES = 9;

  // The downcast is unchecked and relies on newGraph() returning a GraphAbstract. Nodes must be
  // added before edges, and edges before the subgraphs are filled, since fill() refers to existing
  // edges by id.
  Hierarchy() : root(static_cast<GraphAbstract*>(newGraph())) {
    std::vector<node> ns;
    root->addNodes(NODES, ns);
    std::vector<std::pair<node, node>> ends;
    // Writing i + 1 < NODES stops at i = 8, so the last pair is (8, 9) and no edge points to a
    // missing node 10.
    for (unsigned int i = 0; i + 1 < NODES; ++i) ends.emplace_back(node(i), node(i + 1));
    std::vector<edge> es;
    root->addEdges(ends, es);
    sub1 = root->addSubGraph(1);
    sub2 = root->addSubGraph(2);
    // Both bounds are inclusive. Edges 0 to 3 touch nodes 0 to 4, and edges 3 to 6 touch nodes 3
    // to 7, which gives the overlap described above.
    fill(sub1, 0, 3);
    fill(sub2, 3, 6);
  }

  static void fill(Graph* g, unsigned int firstEdge, unsigned int lastEdge) {
    std::vector<edge> es;
    for (unsigned int i = firstEdge; i <= lastEdge; ++i) es.push_back(edge(i));
    // A minimal iterator over a vector, because addEdges is called here with an Iterator<edge>*.
    // next() does no range check, so hasNext() has to be asked first. The object is local, so
    // addEdges must not delete it.
    struct VecIt : Iterator<edge> {
      std::vector<edge> v;
      size_t i = 0;
      edge next() override { return v[i++]; }
      bool hasNext() override { return i < v.size(); }
    } it;
    it.v = es;
    g->addEdges(&it);  // brings the ends along
  }

  // Owns the root graph. sub1 and sub2 below are plain pointers that this struct does not delete;
  // they must not be used once the root is gone.
  std::unique_ptr<GraphAbstract> root;
  Graph* sub1;
  Graph* sub2;
};

// One row of a value order table: compare(a, b) must give expected.
template <class V>
struct OrderCase {
  V a;
  V b;
  // Compared for equality, not by sign: compare() has to return exactly -1, 0 or 1.
  int expected;
  const char* what;
};

// Per-class expectations. Every case provides:
//   typeName, nodeSize, edgeSize
//   nodeDefault(), edgeDefault()              the defaults of a new property
//   nodeA(h), edgeA(h)                         a value other than the default
//   badNodeText, badEdgeText                   text fromString rejects (null: none)
//   nodeOrder(h), edgeOrder(h)                 rows for compare()
template <class P>
struct Case;

// For classes whose nodes and edges hold the same type of value: edgeOrder() returns the rows of
// nodeOrder(), which is only declared here and defined in PropertyCompareTest.cpp. SIZE is 0 for
// values of variable length. A sample with commas inside braces needs parentheses around it,
// because the preprocessor would otherwise split {1, -2} into two arguments.
#define VKR_SAME_VALUE_CASE(P, NAME, SIZE, DEFAULT, A, BAD)                                 \
  template <>                                                                               \
  struct Case<P> {                                                                          \
    typedef P::NodeValue N;                                                                 \
    typedef P::EdgeValue E;                                                                 \
    static constexpr const char* typeName = NAME;                                           \
    static constexpr unsigned int nodeSize = SIZE;                                          \
    static constexpr unsigned int edgeSize = SIZE;                                          \
    static N nodeDefault() { return DEFAULT; }                                              \
    static E edgeDefault() { return DEFAULT; }                                              \
    static N nodeA(const Hierarchy&) { return A; }                                          \
    static E edgeA(const Hierarchy&) { return A; }                                          \
    static constexpr const char* badNodeText = BAD;                                         \
    static constexpr const char* badEdgeText = BAD;                                         \
    static std::vector<OrderCase<N>> nodeOrder(const Hierarchy&);                           \
    static std::vector<OrderCase<E>> edgeOrder(const Hierarchy& h) { return nodeOrder(h); } \
  };

// The string sample mixes quotes, a backslash and the byte 0xff, so text output has characters to
// escape and one that is not valid UTF-8 by itself.
VKR_SAME_VALUE_CASE(StringProperty, "string", 0, std::string(),
                    std::string("with \"quotes\", \\ and \xff"), nullptr)
VKR_SAME_VALUE_CASE(BooleanProperty, "bool", 1, false, true, "maybe")
VKR_SAME_VALUE_CASE(ColorProperty, "color", 4, Color(0, 0, 0, 255), Color(10, 20, 30, 40),
                    "(1,2,3)")
VKR_SAME_VALUE_CASE(StringVectorProperty, "vector<string>", 0, std::vector<std::string>(),
                    (std::vector<std::string>{"a", "", "b \"c\""}), "(\"a\", b)")
VKR_SAME_VALUE_CASE(BooleanVectorProperty, "vector<bool>", 0, std::vector<bool>(),
                    (std::vector<bool>{true, false, true}), "(true, 2)")
VKR_SAME_VALUE_CASE(ColorVectorProperty, "vector<color>", 0, std::vector<Color>(),
                    (std::vector<Color>{Color(1, 2, 3, 4), Color(255, 0, 0, 255)}), "((1,2,3,4)")
VKR_SAME_VALUE_CASE(CoordVectorProperty, "vector<coord>", 0, std::vector<Coord>(),
                    (std::vector<Coord>{Coord(1, 2, 3), Coord(-1.5f, 0, 1e10f)}), "((1,2,3),")
VKR_SAME_VALUE_CASE(SizeVectorProperty, "vector<size>", 0, std::vector<Coord>(),
                    (std::vector<Coord>{Coord(4, 5, 6)}), "(1,2,3)")
VKR_SAME_VALUE_CASE(DoubleVectorProperty, "vector<double>", 0, std::vector<double>(),
                    (std::vector<double>{1.5, -2.25, 1e10}), "(1.5; 2)")
VKR_SAME_VALUE_CASE(IntegerVectorProperty, "vector<int>", 0, std::vector<int>(),
                    (std::vector<int>{1, -2, INT_MAX, INT_MIN}), "(1, 2.5)")
VKR_SAME_VALUE_CASE(DoubleProperty, "double", 8, 0.0, 3.25, "three")
VKR_SAME_VALUE_CASE(IntegerProperty, "int", 4, 0, -7, "1.5")
VKR_SAME_VALUE_CASE(SizeProperty, "size", 12, Coord(), Coord(1, 2.5f, 3), "(1,2)")
#undef VKR_SAME_VALUE_CASE

template <>
struct Case<LayoutProperty> {
  // Written out by hand because the two value types differ: a node has one point, an edge a list
  // of bend points.
  typedef LayoutProperty::NodeValue N;
  typedef LayoutProperty::EdgeValue E;
  static constexpr const char* typeName = "layout";
  static constexpr unsigned int nodeSize = 12;
  // An edge value is a vector of varying length, hence 0, while a node's three float coordinates
  // take 3 * 4 = 12 bytes.
  static constexpr unsigned int edgeSize = 0;
  static N nodeDefault() { return Coord(); }
  static E edgeDefault() { return E(); }
  static N nodeA(const Hierarchy&) { return Coord(1, -2.5f, 3); }
  static E edgeA(const Hierarchy&) { return E{Coord(1, 1, 1), Coord(2, 0.5f, -2)}; }
  static constexpr const char* badNodeText = "(1,2";
  // The point is closed but the list around it is not, so a parser that stops after the first
  // complete point would wrongly accept this.
  static constexpr const char* badEdgeText = "((1,2,3)";
  static std::vector<OrderCase<N>> nodeOrder(const Hierarchy&);
  static std::vector<OrderCase<E>> edgeOrder(const Hierarchy&);
};

template <>
struct Case<GraphProperty> {
  typedef GraphProperty::NodeValue N;
  typedef GraphProperty::EdgeValue E;
  static constexpr const char* typeName = "graph";
  // Not sizeof(N): N is a pointer, which takes eight bytes on 64-bit platforms.
  static constexpr unsigned int nodeSize = 4;
  static constexpr unsigned int edgeSize = 0;
  static N nodeDefault() { return nullptr; }
  static E edgeDefault() { return E(); }
  // This value is why the sample functions take a Hierarchy: the pointer belongs to h and is valid
  // only while h lives.
  static N nodeA(const Hierarchy& h) { return h.sub2; }
  static E edgeA(const Hierarchy&) { return E{edge(0), edge(3)}; }
  // Node ids resolve below the root: 99 names no graph.
  static constexpr const char* badNodeText = "99";
  static constexpr const char* badEdgeText = "(1, x)";
  static std::vector<OrderCase<N>> nodeOrder(const Hierarchy&);
  static std::vector<OrderCase<E>> edgeOrder(const Hierarchy&);
};

// The fifteen classes, in the order of the reader's type table.
typedef ::testing::Types<
    GraphProperty, DoubleProperty, LayoutProperty, StringProperty, IntegerProperty, ColorProperty,
    SizeProperty, BooleanProperty, SizeVectorProperty, ColorVectorProperty, CoordVectorProperty,
    DoubleVectorProperty, IntegerVectorProperty, BooleanVectorProperty, StringVectorProperty>
    AllProperties;

class PropertyNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // gtest allows just letters, digits and underscores in such names, so "vector<size>" becomes
    // vector_size_ and stays distinct from size.
    std::string s = Case<T>::typeName;
    // The cast to unsigned char matters because isalnum is undefined for negative arguments other
    // than EOF.
    for (char& c : s)
      if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
  }
};

}  // namespace proptest

#endif
