// What a partial format leaves out, one warning line each.
#include "LeftOut.h"

#include <cstdint>

#include "LongColumns.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace vkfmt {
namespace {

// Compares the attributes, identifiers, subgraphs and graph attributes of a source with what a
// format says it holds, and adds one warning line for each kind that is lost. The answer of
// numberedFrom can be passed in as Holds::nodeIds, so a format that numbers its nodes warns only
// if the numbering changes them.
bool listed(std::initializer_list<const char*> names, const std::string& name) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

bool numberedFrom(const GraphSource& source, unsigned int first) {
  if (!source.idsFromProperty()) return true;
  // The sum is made in 64 bits so that it cannot wrap, and texts are compared: "01" is not the
  // number 1.
  for (unsigned int n = 0; n < source.graph().numberOfNodes(); ++n)
    if (source.nodeId(n) != std::to_string(std::uint64_t(first) + n)) return false;
  return true;
}

void warnLeftOut(const GraphSource& source, const char* format, const Holds& holds, Warnings& w) {
  const vkr::Graph& g = source.graph();
  const std::string holdsNo = std::string(format) + " holds no ";
  std::string names;
  for (const Attribute& a : source.attributes()) {
    const bool lostOnNodes = a.onNodes && !listed(holds.nodeAttributes, a.name);
    const bool lostOnEdges = a.onEdges && !listed(holds.edgeAttributes, a.name);
    if (!lostOnNodes && !lostOnEdges) continue;
    names += (names.empty() ? "" : ", ") + a.name;
    // The side is named only if the attribute is on both and one is kept: a "weight" held on edges
    // alone gives "weight (on nodes)".
    if (lostOnNodes != lostOnEdges && a.onNodes && a.onEdges)
      names += lostOnNodes ? " (on nodes)" : " (on edges)";
  }
  if (!names.empty()) w.add(holdsNo + "such attribute; left out: " + names);
  if (!holds.nodeIds && source.idsFromProperty())
    w.add(std::string(format) + " numbers its nodes: the \"id\" values are left out");
  if (source.edgeIds()) w.add(holdsNo + "edge identifier; the edges' \"id\" values are left out");
  if (!holds.subgraphs && !g.subGraphs().empty())
    w.add(holdsNo + "subgraph; " + std::to_string(g.subGraphs().size()) + " subgraph(s) left out");
  if (!holds.graphAttributes) {
    std::size_t count = 0;
    // The direction flag and the type markers are not counted as lost graph attributes.
    for (const vkr::DataSet::Entry& e : g.attributes())
      count += e.key() == "directed" || isTypeMarker(e.key()) ? 0 : 1;
    if (count) w.add(holdsNo + "graph attribute; " + std::to_string(count) + " left out");
  }
}

}  // namespace vkfmt
