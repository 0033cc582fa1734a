// A canonical text of a graph for comparisons in the format tests: the root
// attributes, each node by its "id", each edge by its ends' ids, and every
// other property's own values with its type name.
#ifndef VEKRA_TESTS_GRAPHTEXT_H
#define VEKRA_TESTS_GRAPHTEXT_H

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// The graph as multisets, independent of element order: each node as
// "id{name=value,...}" and each edge as "a-b{name=value,...}" (own values
// only), sorted; each subgraph as "name[members]" with its attributes.
inline std::string elementText(const vkr::Graph& g, bool nodes, unsigned int i) {
  std::string s;
  if (nodes) {
    s = nodeName(g, i);
  } else {
    const auto& ends = g.ends(vkr::edge(i));
    std::string a = nodeName(g, ends.first.id), b = nodeName(g, ends.second.id);
    bool directed = false;
    g.getRoot()->attributes().get<bool>("directed", directed);
    if (!directed && b < a) std::swap(a, b);
    s = a + "-" + b;
  }
  s += "{";
  for (const std::string& name : g.getRoot()->getLocalPropertyNames()) {
    if (name == "id") continue;
    vkr::PropertyInterface* p = g.getRoot()->findProperty(name);
    std::unique_ptr<vkr::DataMem> own(nodes ? p->getNonDefaultDataMemValue(vkr::node(i))
                                            : p->getNonDefaultDataMemValue(vkr::edge(i)));
    if (own)
      s += name + ":" + p->getTypename() + "=" +
           (nodes ? p->getNodeStringValue(vkr::node(i)) : p->getEdgeStringValue(vkr::edge(i))) + ",";
  }
  return s + "}";
}

inline std::string multisetText(const vkr::Graph& g) {
  std::vector<std::string> lines;
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) lines.push_back("node " + elementText(g, true, n));
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) lines.push_back("edge " + elementText(g, false, e));
  std::vector<const vkr::Graph*> todo(g.subGraphs().begin(), g.subGraphs().end());
  while (!todo.empty()) {
    const vkr::Graph* sg = todo.back();
    todo.pop_back();
    std::vector<std::string> members;
    for (unsigned int n = 0; n < g.numberOfNodes(); ++n)
      if (sg->isElement(vkr::node(n))) members.push_back(nodeName(g, n));
    std::sort(members.begin(), members.end());
    // Anonymous DOT subgraphs get a new "%N" name each time they are read.
    vkr::DataSet attributes(sg->attributes());
    std::string name;
    if (attributes.get<std::string>("name", name) && !name.empty() && name[0] == '%') attributes.set<std::string>("name", "%");
    std::ostringstream text;
    vkr::DataSet::write(text, attributes);
    std::string line = "subgraph " + text.str() + " [";
    for (const std::string& m : members) line += m + " ";
    lines.push_back(line + "] edges " + std::to_string(sg->numberOfEdges()));
    todo.insert(todo.end(), sg->subGraphs().begin(), sg->subGraphs().end());
  }
  std::sort(lines.begin(), lines.end());
  std::string s = "attributes " + attributesText(g) + "\n";
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

}  // namespace fmt_test

#endif
