// Structural equality of two graph hierarchies, for round-trip tests: the
// root's elements and edge ends, the subgraph tree (ids, order, members),
// every property of every graph (class, defaults, which ids hold own values
// and those values) and every attribute set. Values compare exactly: floats
// by their bits (any NaN equals any NaN), graph values by graph id.
#ifndef VEKRA_TESTS_ROUNDTRIP_GRAPHCOMPARE_H
#define VEKRA_TESTS_ROUNDTRIP_GRAPHCOMPARE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PropertyClasses.h"

namespace roundtrip {

// --- Exact value equality. ---
inline bool sameValue(double a, double b) {
  // NaN is settled before the bytes are looked at, because NaNs can differ in their bits and still
  // have to count as equal here. A NaN against a number is unequal.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // Bytes rather than ==, so that 0.0 and -0.0 count as different, which == would call equal.
  return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameValue(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameValue(const vkr::Coord& a, const vkr::Coord& b) {
  for (unsigned int i = 0; i < 3; ++i)
    if (!sameValue(a[i], b[i])) return false;
  return true;
}
// Compares ids because the two hierarchies are separate objects, whose pointers would differ even
// for matching graphs. Null equals only null.
inline bool sameValue(vkr::Graph* a, vkr::Graph* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->getId() == b->getId();
}
// The fallback for types without an overload of their own, such as int, std::string or vkr::Color.
// A type that contains floats needs its own overload, or it is compared by its own == instead of
// by bits.
template <typename T>
bool sameValue(const T& a, const T& b) {
  return a == b;
}
template <typename T>
bool sameValue(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  // The cast makes each element a plain T, so the overload is chosen for T even where a library's
  // vector<bool> hands out a proxy object.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!sameValue(static_cast<T>(a[i]), static_cast<T>(b[i]))) return false;
  return true;
}

// The explicit template argument selects the vector overload, which compares coordinate by
// coordinate. Without it this function would call itself without end.
inline bool sameValue(const vkr::Bends& a, const vkr::Bends& b) {
  return sameValue<vkr::Coord>(a, b);
}

// The ids an enumeration yields, ascending; the iterator is deleted.
template <typename Element>
std::vector<unsigned int> sortedIds(vkr::Iterator<Element>* it) {
  std::vector<unsigned int> ids;
  while (it->hasNext()) ids.push_back(it->next().id);
  delete it;
  // Sorted so that the order in which a property enumerates its ids does not count: 7, 2 and 2, 7
  // give the same list.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Compares a and b as properties of class P; false when b is not a P.
// diff receives the first difference.
template <class P>
bool compareAs(const P& pa, const vkr::PropertyInterface& pb, std::string& diff) {
  const P* a = &pa;
  const P* b = dynamic_cast<const P*>(&pb);
  // The result tells whether a comparison took place, not whether the properties are equal;
  // equality is an empty diff. The caller must therefore pass diff in empty, as the test after the
  // defaults relies on it.
  if (b == nullptr) return false;
  if (!sameValue(a->getNodeDefaultValue(), b->getNodeDefaultValue()))
    diff = "node default " + a->getNodeDefaultStringValue() + " vs " + b->getNodeDefaultStringValue();
  else if (!sameValue(a->getEdgeDefaultValue(), b->getEdgeDefaultValue()))
    diff = "edge default " + a->getEdgeDefaultStringValue() + " vs " + b->getEdgeDefaultStringValue();
  if (!diff.empty()) return true;
  // The id lists are compared before the values, so an own value that happens to equal the default
  // still differs from an unset one.
  const std::vector<unsigned int> nodesA = sortedIds(a->getNonDefaultValuatedNodes());
  const std::vector<unsigned int> nodesB = sortedIds(b->getNonDefaultValuatedNodes());
  if (nodesA != nodesB) {
    // Both counts can be the same here: own values on nodes 2, 5 against 2, 7 are reported as "2
    // vs 2".
    diff = "different nodes hold own values (" + std::to_string(nodesA.size()) + " vs " +
           std::to_string(nodesB.size()) + ")";
    return true;
  }
  // The lists are equal by now, so walking nodesA covers the own values of both sides.
  for (unsigned int id : nodesA)
    if (!sameValue(a->getNodeValue(vkr::node(id)), b->getNodeValue(vkr::node(id)))) {
      diff = "node " + std::to_string(id) + ": " + a->getNodeStringValue(vkr::node(id)) + " vs " +
             b->getNodeStringValue(vkr::node(id));
      return true;
    }
  const std::vector<unsigned int> edgesA = sortedIds(a->getNonDefaultValuatedEdges());
  const std::vector<unsigned int> edgesB = sortedIds(b->getNonDefaultValuatedEdges());
  if (edgesA != edgesB) {
    diff = "different edges hold own values (" + std::to_string(edgesA.size()) + " vs " +
           std::to_string(edgesB.size()) + ")";
    return true;
  }
  for (unsigned int id : edgesA)
    if (!sameValue(a->getEdgeValue(vkr::edge(id)), b->getEdgeValue(vkr::edge(id)))) {
      diff = "edge " + std::to_string(id) + ": " + a->getEdgeStringValue(vkr::edge(id)) + " vs " +
             b->getEdgeStringValue(vkr::edge(id));
      return true;
    }
  return true;
}

// "" when a and b are equal properties of the same class, else the first
// difference.
inline std::string propertyDifference(const vkr::PropertyInterface& a, const vkr::PropertyInterface& b) {
  if (a.getTypename() != b.getTypename()) return "type " + a.getTypename() + " vs " + b.getTypename();
  std::string diff;
  // Stays false when the lambda is not called or when b fails the cast in compareAs, so neither
  // case can pass as an empty difference.
  bool compared = false;
  vkr::withPropertyOf(a, [&](const auto& typed) { compared = compareAs(typed, b, diff); });
  if (!compared) return "not one of the fifteen property classes";
  return diff;
}

// "" when the two sets hold the same keys with the same kinds and values
// (nested sets compared the same way), else the first difference.
inline std::string dataSetDifference(const vkr::DataSet& a, const vkr::DataSet& b) {
  if (a.size() != b.size()) return std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " entries";
  // Entries are paired by position, and the equal sizes keep ib in range although only ia is
  // tested. If a yields x, y and b yields y, x, the result is a key difference.
  for (vkr::DataSet::const_iterator ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    const vkr::DataSet::Entry ea = *ia;
    const vkr::DataSet::Entry eb = *ib;
    const std::string where = "attribute \"" + ea.key() + "\": ";
    if (ea.key() != eb.key()) return "key \"" + ea.key() + "\" vs \"" + eb.key() + "\"";
    // Must come before the switch, which picks T from ea's kind and reads eb with it too. It also
    // keeps COORD and SIZE apart, as both hold a vkr::Coord.
    if (ea.kind() != eb.kind()) return where + ea.typeName() + " vs " + eb.typeName();
    // A kind that matches no case leaves this false and is reported as differing.
    bool same = false;
    switch (ea.kind()) {
#define VKR_SAME_ENTRY(KIND, T)              \
  case vkr::DataSet::KIND:                   \
    same = sameValue(*ea.value<T>(), *eb.value<T>()); \
    break;
      VKR_SAME_ENTRY(BOOL, bool)
      VKR_SAME_ENTRY(INT, int)
      VKR_SAME_ENTRY(UINT, unsigned int)
      VKR_SAME_ENTRY(LONG, long)
      VKR_SAME_ENTRY(DOUBLE, double)
      VKR_SAME_ENTRY(FLOAT, float)
      VKR_SAME_ENTRY(STRING, std::string)
      VKR_SAME_ENTRY(COLOR, vkr::Color)
      VKR_SAME_ENTRY(COORD, vkr::Coord)
      VKR_SAME_ENTRY(SIZE, vkr::Coord)
      VKR_SAME_ENTRY(INT_VECTOR, std::vector<int>)
      VKR_SAME_ENTRY(DOUBLE_VECTOR, std::vector<double>)
      VKR_SAME_ENTRY(STRING_VECTOR, std::vector<std::string>)
      VKR_SAME_ENTRY(BOOL_VECTOR, std::vector<bool>)
      VKR_SAME_ENTRY(COLOR_VECTOR, std::vector<vkr::Color>)
      VKR_SAME_ENTRY(COORD_VECTOR, std::vector<vkr::Coord>)
#undef VKR_SAME_ENTRY
      case vkr::DataSet::DATASET: {
        const std::string inner = dataSetDifference(*ea.value<vkr::DataSet>(), *eb.value<vkr::DataSet>());
        // Prefixes add up with the nesting, as in: attribute "a": attribute "b": values differ.
        if (!inner.empty()) return where + inner;
        same = true;
        break;
      }
      // Such values are reported as a difference even when both sides hold the same one.
      case vkr::DataSet::OTHER:
        return where + "a value without a serialized form";
    }
    if (!same) return where + "values differ";
  }
  return "";
}

// Unlike sortedIds, keeps the order of the enumeration, so that graphDifference also notices
// reordered elements. Takes over the iterator and deletes it.
template <typename Element>
std::vector<unsigned int> elementIds(vkr::Iterator<Element>* it) {
  std::vector<unsigned int> ids;
  while (it->hasNext()) ids.push_back(it->next().id);
  delete it;
  return ids;
}

// "" when graphs a and b (and their subgraphs, recursively) are equal, else
// where they first differ.
inline std::string graphDifference(const vkr::Graph& a, const vkr::Graph& b) {
  const std::string where = "graph " + std::to_string(a.getId()) + ": ";
  if (a.getId() != b.getId()) return where + "id vs " + std::to_string(b.getId());
  if (a.numberOfNodes() != b.numberOfNodes() || elementIds(a.getNodes()) != elementIds(b.getNodes()))
    return where + "nodes differ";
  if (a.numberOfEdges() != b.numberOfEdges() || elementIds(a.getEdges()) != elementIds(b.getEdges()))
    return where + "edges differ";
  // Skipped for a graph with a parent, so a comparison started at a subgraph does not check edge
  // ends at all.
  if (a.getSuperGraph() == nullptr) {
    for (unsigned int e : elementIds(a.getEdges()))
      if (a.ends(vkr::edge(e)) != b.ends(vkr::edge(e))) return where + "ends of edge " + std::to_string(e);
  }
  const std::string attributes = dataSetDifference(a.attributes(), b.attributes());
  if (!attributes.empty()) return where + attributes;
  const std::vector<std::string> names = a.getLocalPropertyNames();
  // Local names only: an inherited property is compared at the graph that owns it. The names have
  // to agree before the loop dereferences both lookups.
  if (names != b.getLocalPropertyNames()) return where + "property names differ";
  for (const std::string& name : names) {
    const std::string diff = propertyDifference(*a.findProperty(name), *b.findProperty(name));
    if (!diff.empty()) return where + "property \"" + name + "\": " + diff;
  }
  const std::vector<vkr::Graph*>& subsA = a.subGraphs();
  const std::vector<vkr::Graph*>& subsB = b.subGraphs();
  if (subsA.size() != subsB.size()) return where + "subgraph counts differ";
  // Subgraphs are paired by position, so the same ones in another order show up as an id
  // difference.
  for (std::size_t i = 0; i < subsA.size(); ++i) {
    const std::string diff = graphDifference(*subsA[i], *subsB[i]);
    // Returned without a prefix, since the text already names the graph in which the difference
    // lies.
    if (!diff.empty()) return diff;
  }
  return "";
}

// For use in EXPECT_TRUE or ASSERT_TRUE, which then print the first difference as the failure
// message.
inline ::testing::AssertionResult sameGraph(const vkr::Graph& a, const vkr::Graph& b) {
  const std::string diff = graphDifference(a, b);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diff;
}

}  // namespace roundtrip

#endif
