// 64-bit integer node and edge values: the marker and its check.
#include "LongColumns.h"

#include <cmath>
#include <string_view>

#include "ValueText.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/Graph.h"
#include "vekra/StringProperty.h"

namespace vkfmt {
namespace {

// Marks a property as a column of 64-bit integers through a root attribute, and tests the actual
// values before that mark is believed. The setter and the check build the key with the same
// function, so they agree on its spelling.
const char PREFIX[] = "vekra.type:";
const char LONG_NAME[] = "long";

bool isLong(double d) {
  // 2^63 itself is out of range; -2^63 is in.
  return std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

// The empty string stands for no value (the writers leave it out).
bool isLong(const std::string& text) {
  long long v = 0;
  return text.empty() || parseInteger(text, v);
}

// A default matters only if there are elements: without edges, an edge default of 0.5 refuses
// nothing. T is given explicitly by the callers to pick the matching isLong overload.
template <class P, class T>
bool allValues(const vkr::Graph& root, P* p, bool (*test)(T)) {
  if (!test(p->getNodeDefaultValue()) && root.numberOfNodes() != 0) return false;
  if (!test(p->getEdgeDefaultValue()) && root.numberOfEdges() != 0) return false;
  for (unsigned int n = 0; n < root.numberOfNodes(); ++n)
    if (!test(p->getNodeValue(vkr::node(n)))) return false;
  for (unsigned int e = 0; e < root.numberOfEdges(); ++e)
    if (!test(p->getEdgeValue(vkr::edge(e)))) return false;
  return true;
}

}  // namespace

std::string longMarkerKey(const std::string& property) { return PREFIX + property; }

// The - 1 drops the terminating zero from the size, so 11 characters are compared; a shorter key
// never matches.
bool isTypeMarker(const std::string& key) { return key.compare(0, sizeof PREFIX - 1, PREFIX) == 0; }

void markLong(vkr::Graph& root, const std::string& property) {
  root.mutableAttributes().set<std::string>(longMarkerKey(property), LONG_NAME);
}

// The marker is not proof, since values may have changed after it was set, so each export scans
// them again. A null p gives false.
bool holdsLongs(const vkr::Graph& root, vkr::PropertyInterface* p) {
  std::string type;
  if (!p || !root.attributes().get<std::string>(longMarkerKey(p->getName()), type) || type != LONG_NAME)
    return false;
  if (auto* s = dynamic_cast<vkr::StringProperty*>(p))
    return allValues<vkr::StringProperty, const std::string&>(root, s, isLong);
  if (auto* d = dynamic_cast<vkr::DoubleProperty*>(p))
    return allValues<vkr::DoubleProperty, double>(root, d, isLong);
  return false;
}

}  // namespace vkfmt
