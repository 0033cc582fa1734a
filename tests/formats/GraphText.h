// A canonical text of a graph for comparisons in the format tests: the root
// attributes, each node by its "id", each edge by its ends' ids, and every
// other property's own values with its type name.
#ifndef VEKRA_TESTS_GRAPHTEXT_H
#define VEKRA_TESTS_GRAPHTEXT_H

#include <memory>
#include <sstream>
#include <string>

#include "vekra/DataMem.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PropertyInterface.h"
#include "vekra/StringProperty.h"

namespace fmt_test {

inline std::string nodeName(const vkr::Graph& g, unsigned int n) {
  vkr::PropertyInterface* id = g.findProperty("id");
  return id ? id->getNodeStringValue(vkr::node(n)) : std::to_string(n);
}

// "a b c" : the nodes' ids in id order.
inline std::string nodesText(const vkr::Graph& g) {
  std::string s;
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) s += (s.empty() ? "" : " ") + nodeName(g, n);
  return s;
}

// "a-b b-c": the edges' ends in edge order.
inline std::string edgesText(const vkr::Graph& g) {
  std::string s;
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    const auto& ends = g.ends(vkr::edge(e));
    s += (s.empty() ? "" : " ") + nodeName(g, ends.first.id) + "-" + nodeName(g, ends.second.id);
  }
  return s;
}

// "type: n0=v0 n1=v1 | e0=v0": a property's type and own values (node ids
// named, edges by position).
inline std::string propertyText(const vkr::Graph& g, const std::string& name) {
  vkr::PropertyInterface* p = g.findProperty(name);
  if (!p) return "(none)";
  std::string s = p->getTypename() + ":";
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n)
    if (std::unique_ptr<vkr::DataMem>(p->getNonDefaultDataMemValue(vkr::node(n))))
      s += " " + nodeName(g, n) + "=" + p->getNodeStringValue(vkr::node(n));
  s += " |";
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e)
    if (std::unique_ptr<vkr::DataMem>(p->getNonDefaultDataMemValue(vkr::edge(e))))
      s += " " + std::to_string(e) + "=" + p->getEdgeStringValue(vkr::edge(e));
  return s;
}

// "(bool "directed" true)..." : the serialized attribute set.
inline std::string attributesText(const vkr::Graph& g) {
  std::ostringstream s;
  vkr::DataSet::write(s, g.attributes());
  return s.str();
}

// Everything above, one line per part, subgraphs by name with their members.
inline std::string graphText(const vkr::Graph& g) {
  std::string s = "attributes " + attributesText(g) + "\nnodes " + nodesText(g) + "\nedges " + edgesText(g) + "\n";
  for (const std::string& name : g.getLocalPropertyNames())
    if (name != "id") s += name + " " + propertyText(g, name) + "\n";
  return s;
}

}  // namespace fmt_test

#endif
