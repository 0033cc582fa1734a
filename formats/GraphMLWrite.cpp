// The GraphML writer: typed keys, the root graph with its nested subgraphs.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GraphMLFormat.h"
#include "GraphSource.h"
#include "XmlText.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"
#include "vekra/PropertyInterface.h"

namespace vkfmt {
namespace {

const char* typeName(Kind k) {
  switch (k) {
    case Kind::BOOL: return "boolean";
    case Kind::INT: return "int";
    case Kind::DOUBLE: return "double";
    default: return "string";
  }
}

// The text of v as a value of the (wider or equal) kind k.
std::string textAs(const Value& v, Kind k) {
  if (v.kind == Kind::BOOL && (k == Kind::INT || k == Kind::DOUBLE)) return v.number != 0 ? "1" : "0";
  return valueText(v);
}

class GraphMLWriter {
 public:
  GraphMLWriter(const vkr::Graph& g, std::ostream& os, Warnings& w) : g(g), os(os), source(g, "GraphML", w), w(w) {}

  bool write() {
    out.reserve(1 << 17);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
           "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n";
    declareKeys();
    placeElements();
    writeGraph(&g, "root", 1);
    out += "</graphml>\n";
    flush();
    if (replaced) w.add(std::to_string(replaced) + " character(s) XML cannot hold (control characters, bytes that are not UTF-8) are written as U+FFFD");
    return static_cast<bool>(os);
  }

 private:
  struct GraphKey {
    std::string id;
    Kind kind;
  };

  void flush() {
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
  }
  void maybeFlush() {
    if (out.size() > (1 << 16)) flush();
  }
  void escaped(std::string_view text) { appendXmlEscaped(out, text, replaced); }
  void indent(unsigned int depth) { out.append(2 * depth, ' '); }

  void collectGraphAttributes(const vkr::Graph* sg) {
    std::vector<std::pair<std::string, Value>> attrs = graphAttributes(*sg, source);
    for (const auto& a : attrs) {
      if (sg != &g && a.first == "node" && a.second.kind == Kind::STRING) continue;
      auto it = graphKeys.find(a.first);
      if (it == graphKeys.end()) graphKeys.emplace(a.first, GraphKey{"", a.second.kind});
      else it->second.kind = wider(it->second.kind, a.second.kind);
    }
    graphValues[sg] = std::move(attrs);
    for (const vkr::Graph* child : sg->subGraphs()) collectGraphAttributes(child);
  }

  void declareKeys() {
    unsigned int next = 0;
    for (const Attribute& a : source.attributes()) {
      for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? a.onNodes : a.onEdges)) continue;
        const std::string id = "d" + std::to_string(next++);
        (side == 0 ? nodeKeys : edgeKeys).push_back(id);
        out += "  <key id=\"" + id + "\" for=\"" + (side == 0 ? "node" : "edge") + "\" attr.name=\"";
        escaped(a.name);
        out += "\" attr.type=\"" + std::string(typeName(a.kind)) + "\"";
        if (a.hasDeclaredDefault(side == 0)) {
          out += "><default>";
          escaped(a.defaultText(side == 0));
          out += "</default></key>\n";
        } else {
          out += "/>\n";
        }
      }
      if (!a.onNodes) nodeKeys.push_back("");
      if (!a.onEdges) edgeKeys.push_back("");
    }
    collectGraphAttributes(&g);
    for (auto& k : graphKeys) {
      k.second.id = "g" + std::to_string(next++);
      out += "  <key id=\"" + k.second.id + "\" for=\"graph\" attr.name=\"";
      escaped(k.first);
      out += "\" attr.type=\"" + std::string(typeName(k.second.kind)) + "\"/>\n";
    }
  }

  // Each node and edge is written in one graph: the deepest subgraph holding
  // it, the first one met when sibling subgraphs share it.
  void placeElements() {
    nodeOwner.assign(g.numberOfNodes(), &g);
    edgeOwner.assign(g.numberOfEdges(), &g);
    unsigned int shared = 0;
    place(&g, shared);
    if (shared)
      w.add(std::to_string(shared) + " element(s) belong to sibling subgraphs at once; GraphML nests each in one of them");
    for (const auto& entry : containerOf)
      if (entry.second.synthetic)
        w.add("subgraph \"" + subgraphName(*entry.first) + "\" is written inside a new node \"" + entry.second.id + "\"");
  }

  bool isAncestor(const vkr::Graph* a, const vkr::Graph* sg) const {
    for (const vkr::Graph* p = sg; p; p = p->getSuperGraph())
      if (p == a) return true;
    return false;
  }

  void place(const vkr::Graph* parent, unsigned int& shared) {
    for (const vkr::Graph* sg : parent->subGraphs()) {
      std::unique_ptr<vkr::Iterator<vkr::node>> nodes(sg->getNodes());
      while (nodes->hasNext()) {
        const unsigned int n = nodes->next().id;
        if (nodeOwner[n] == parent) nodeOwner[n] = sg;
        else if (!isAncestor(nodeOwner[n], sg)) ++shared;
      }
      std::unique_ptr<vkr::Iterator<vkr::edge>> edges(sg->getEdges());
      while (edges->hasNext()) {
        const unsigned int e = edges->next().id;
        if (edgeOwner[e] == parent) edgeOwner[e] = sg;
        else if (!isAncestor(edgeOwner[e], sg)) ++shared;
      }
      chooseContainer(parent, sg);
      place(sg, shared);
    }
  }

  // The node a nested graph is written in: the node its "node" attribute
  // names when that is a node of the parent outside the subgraph, else a new
  // one.
  void chooseContainer(const vkr::Graph* parent, const vkr::Graph* sg) {
    std::string name;
    Container c;
    if (sg->attributes().get<std::string>("node", name)) {
      for (unsigned int n = 0; n < g.numberOfNodes(); ++n)
        if (source.nodeId(n) == name && nodeOwner[n] == parent && !sg->isElement(vkr::node(n))) {
          c.node = n;
          break;
        }
    }
    if (c.node == NO_NODE) {
      c.synthetic = true;
      c.id = "sg" + std::to_string(sg->getId());
    } else {
      c.id = source.nodeId(c.node);
    }
    containerOf[sg] = c;
    if (c.synthetic) syntheticIn[parent].push_back(sg);
    else nestedIn[c.node].push_back(sg);
  }

  void writeGraphData(const vkr::Graph* sg, unsigned int depth) {
    for (const auto& a : graphValues[sg]) {
      if (sg != &g && a.first == "node" && a.second.kind == Kind::STRING) continue;
      const GraphKey& k = graphKeys[a.first];
      indent(depth);
      out += "<data key=\"" + k.id + "\">";
      escaped(textAs(a.second, k.kind));
      out += "</data>\n";
    }
  }

  void writeNode(unsigned int n, unsigned int depth) {
    indent(depth);
    out += "<node id=\"";
    escaped(source.nodeId(n));
    out += "\"";
    const auto nested = nestedIn.find(n);
    bool open = false;
    const std::vector<Attribute>& attrs = source.attributes();
    for (std::size_t i = 0; i < attrs.size(); ++i) {
      if (!attrs[i].writtenOnNode(n)) continue;
      if (!open) out += ">\n";
      open = true;
      indent(depth + 1);
      out += "<data key=\"" + nodeKeys[i] + "\">";
      text.clear();
      attrs[i].appendNodeText(n, text);
      escaped(text);
      out += "</data>\n";
    }
    if (nested != nestedIn.end()) {
      if (!open) out += ">\n";
      open = true;
      for (const vkr::Graph* sg : nested->second) writeGraph(sg, subgraphName(*sg), depth + 1);
    }
    if (open) {
      indent(depth);
      out += "</node>\n";
    } else {
      out += "/>\n";
    }
    maybeFlush();
  }

  void writeEdge(unsigned int e, unsigned int depth) {
    const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(e));
    indent(depth);
    out += "<edge";
    if (source.edgeIds()) {
      const std::string id = source.edgeIds()->getEdgeStringValue(vkr::edge(e));
      if (!id.empty()) {
        out += " id=\"";
        escaped(id);
        out += "\"";
      }
    }
    out += " source=\"";
    escaped(source.nodeId(ends.first.id));
    out += "\" target=\"";
    escaped(source.nodeId(ends.second.id));
    out += "\"";
    bool open = false;
    const std::vector<Attribute>& attrs = source.attributes();
    for (std::size_t i = 0; i < attrs.size(); ++i) {
      if (!attrs[i].writtenOnEdge(e)) continue;
      if (!open) out += ">\n";
      open = true;
      indent(depth + 1);
      out += "<data key=\"" + edgeKeys[i] + "\">";
      text.clear();
      attrs[i].appendEdgeText(e, text);
      escaped(text);
      out += "</data>\n";
    }
    if (open) {
      indent(depth);
      out += "</edge>\n";
    } else {
      out += "/>\n";
    }
    maybeFlush();
  }

  void writeGraph(const vkr::Graph* sg, const std::string& id, unsigned int depth) {
    indent(depth);
    out += "<graph id=\"";
    escaped(id.empty() ? "sg" + std::to_string(sg->getId()) : id);
    out += std::string("\" edgedefault=\"") + (source.directed() ? "directed" : "undirected") + "\">\n";
    writeGraphData(sg, depth + 1);
    for (unsigned int n = 0; n < g.numberOfNodes(); ++n)
      if (nodeOwner[n] == sg) writeNode(n, depth + 1);
    const auto synthetic = syntheticIn.find(sg);
    if (synthetic != syntheticIn.end())
      for (const vkr::Graph* child : synthetic->second) {
        indent(depth + 1);
        out += "<node id=\"" + containerOf[child].id + "\">\n";
        writeGraph(child, subgraphName(*child), depth + 2);
        indent(depth + 1);
        out += "</node>\n";
      }
    for (unsigned int e = 0; e < g.numberOfEdges(); ++e)
      if (edgeOwner[e] == sg) writeEdge(e, depth + 1);
    indent(depth);
    out += "</graph>\n";
  }

  static constexpr unsigned int NO_NODE = 0xFFFFFFFFu;
  struct Container {
    unsigned int node = NO_NODE;
    bool synthetic = false;
    std::string id;
  };

  const vkr::Graph& g;
  std::ostream& os;
  GraphSource source;
  Warnings& w;
  std::string out, text;
  unsigned int replaced = 0;
  std::vector<std::string> nodeKeys, edgeKeys;  // per attribute; "" when not on that side
  std::map<std::string, GraphKey> graphKeys;
  std::unordered_map<const vkr::Graph*, std::vector<std::pair<std::string, Value>>> graphValues;
  std::vector<const vkr::Graph*> nodeOwner, edgeOwner;
  std::unordered_map<const vkr::Graph*, Container> containerOf;
  std::unordered_map<unsigned int, std::vector<const vkr::Graph*>> nestedIn;
  std::unordered_map<const vkr::Graph*, std::vector<const vkr::Graph*>> syntheticIn;
};

}  // namespace

bool writeGraphML(const vkr::Graph& root, std::ostream& os, const vkr::DataSet*, Warnings& warnings, std::string&) {
  GraphMLWriter writer(root, os, warnings);
  return writer.write();
}

}  // namespace vkfmt
