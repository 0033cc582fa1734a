// The GraphML writer: typed keys, the root graph with its nested subgraphs.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GraphMLFormat.h"
#include "GraphMLNesting.h"
#include "GraphSource.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"
#include "vekra/PropertyInterface.h"
#include "vekra/XmlText.h"

namespace vkfmt {
namespace {

const char* typeName(Kind k) {
  switch (k) {
    case Kind::BOOL: return "boolean";
    case Kind::INT: return "int";
    case Kind::LONG: return "long";
    case Kind::DOUBLE: return "double";
    default: return "string";
  }
}

// The holder of a nested graph: the group marker NetworkX's reader needs to
// read into it, and ours telling a member holder and a new container apart
// (see GraphMLNesting.h).
const char GROUP_MARKER[] = " yfiles.foldertype=\"group\"";
const char MEMBER_MARKER[] = " vekra.group=\"member\"";
const char CONTAINER_MARKER[] = " vekra.group=\"container\"";

// How many edges ahead the writer reads the identifiers of their ends.
const std::size_t LOOK_AHEAD = 16;

// The text of v as a value of the (wider or equal) kind k.
std::string textAs(const Value& v, Kind k) {
  if (v.kind == Kind::BOOL && k != Kind::BOOL && k != Kind::STRING) return v.number != 0 ? "1" : "0";
  return valueText(v);
}

class GraphMLWriter {
 public:
  GraphMLWriter(const vkr::Graph& g, std::ostream& os, Warnings& w, bool nested)
      : g(g), os(os), source(g, "GraphML", w), w(w), nested(nested) {}

  bool write() {
    out.reserve(1 << 17);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
           "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n";
    nesting.reset(new GraphMLNesting(source, nested));
    declareKeys();
    writeGraph(&g, "root", 1);
    out += "</graphml>\n";
    flush();
    if (replaced) w.add(std::to_string(replaced) + " character(s) XML cannot hold (control characters, U+FFFE, U+FFFF, bytes that are not UTF-8) are written as U+FFFD");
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
  void escaped(std::string_view text) { replaced += vkr::appendXmlEscaped(out, text); }
  void indent(unsigned int depth) {
    static const std::string blanks(64, ' ');
    if (2 * depth <= blanks.size()) out.append(blanks, 0, 2 * depth);
    else out.append(2 * depth, ' ');
  }

  void collectGraphAttributes(const vkr::Graph* sg) {
    std::vector<std::pair<std::string, Value>> attrs = graphAttributes(*sg, source);
    for (const auto& a : attrs) {
      if (a.first == "node" && nesting->heldByNamedNode(sg)) continue;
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
        (side == 0 ? nodeKeys : edgeKeys).push_back("<data key=\"" + id + "\">");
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

  void writeGraphData(const vkr::Graph* sg, unsigned int depth) {
    for (const auto& a : graphValues[sg]) {
      if (a.first == "node" && nesting->heldByNamedNode(sg)) continue;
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
    const GraphMLNesting::Holder* nested = nesting->heldBy(n);
    if (nested) out += GROUP_MARKER;
    if (nested && nested->kind == GraphMLNesting::MEMBER) out += MEMBER_MARKER;
    bool open = false;
    const std::vector<Attribute>& attrs = source.attributes();
    for (std::size_t i = 0; i < attrs.size(); ++i) {
      if (!attrs[i].writtenOnNode(n)) continue;
      if (!open) out += ">\n";
      open = true;
      indent(depth + 1);
      out += nodeKeys[i];
      text.clear();
      attrs[i].appendNodeText(n, text);
      escaped(text);
      out += "</data>\n";
    }
    if (nested) {
      if (!open) out += ">\n";
      open = true;
      writeGraph(nested->graph, subgraphName(*nested->graph), depth + 1);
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
      out += edgeKeys[i];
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
    for (unsigned int n : nesting->nodesIn(sg)) writeNode(n, depth + 1);
    for (const GraphMLNesting::Holder* h : nesting->containersIn(sg)) {
      indent(depth + 1);
      out += "<node id=\"";
      escaped(h->id);
      out += "\"";
      out += GROUP_MARKER;
      out += CONTAINER_MARKER;
      out += ">\n";
      writeGraph(h->graph, subgraphName(*h->graph), depth + 2);
      indent(depth + 1);
      out += "</node>\n";
    }
    // The ends' identifiers are read ahead: they lie anywhere in the table.
    const std::vector<unsigned int>& edges = nesting->edgesIn(sg);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      if (i + LOOK_AHEAD < edges.size()) {
        const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(edges[i + LOOK_AHEAD]));
        __builtin_prefetch(&source.nodeId(ends.first.id));
        __builtin_prefetch(&source.nodeId(ends.second.id));
      }
      writeEdge(edges[i], depth + 1);
    }
    indent(depth);
    out += "</graph>\n";
  }

  const vkr::Graph& g;
  std::ostream& os;
  GraphSource source;
  Warnings& w;
  std::string out, text;
  std::size_t replaced = 0;
  // Per attribute, the opening tag of its data on that side ("" when not on it).
  std::vector<std::string> nodeKeys, edgeKeys;
  std::map<std::string, GraphKey> graphKeys;
  std::unordered_map<const vkr::Graph*, std::vector<std::pair<std::string, Value>>> graphValues;
  const bool nested;
  std::unique_ptr<GraphMLNesting> nesting;
};

}  // namespace

bool writeGraphML(const vkr::Graph& root, std::ostream& os, const vkr::DataSet* params, Warnings& warnings,
                  std::string& why) {
  std::string subgraphs = "nested";
  if (params) params->get<std::string>(GRAPHML_SUBGRAPHS_PARAMETER, subgraphs);
  if (subgraphs != "nested" && subgraphs != "none" && !subgraphs.empty()) {
    why = std::string("expected \"nested\" or \"none\" for ") + GRAPHML_SUBGRAPHS_PARAMETER + ", found \"" + subgraphs + "\"";
    return false;
  }
  GraphMLWriter writer(root, os, warnings, subgraphs != "none");
  return writer.write();
}

}  // namespace vkfmt
