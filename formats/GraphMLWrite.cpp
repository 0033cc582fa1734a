// The GraphML writer: typed keys, the root graph with its nested subgraphs.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GraphMLFormat.h"
#include "GraphMLMembership.h"
#include "GraphMLNesting.h"
#include "GraphSource.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"
#include "vekra/PropertyInterface.h"
#include "vekra/XmlText.h"

namespace vkfmt {
namespace {

// A kind without a case of its own is declared as a string, so a kind added to Kind is written
// under a string key until it gets a case here.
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
  // A key widened to a number would be left with "true" or "false", which a reader cannot parse as
  // one. With a boolean flag on the root and an integer flag on a subgraph, the root's true is
  // written as 1 under the shared key. Keys of kind BOOL and STRING keep the word form.
  if (v.kind == Kind::BOOL && k != Kind::BOOL && k != Kind::STRING) return v.number != 0 ? "1" : "0";
  return valueText(v);
}

// One instance writes one file. write() first builds the membership and nesting helpers, then
// declareKeys() fills the tag strings and the graph values, then writeGraphs() uses them; no step
// works without the ones before it. Text gathers in out and goes to the stream in large pieces,
// and whatever comes from the graph's own names and values passes through escaped(), which also
// counts the characters it had to replace.
class GraphMLWriter {
 public:
  // FLAT records the subgraphs as membership data on the elements, with a table on the root.
  // NESTED makes declareKeys() walk the subgraphs too, so that their attributes get keys. NONE
  // does neither.
  enum Layout { FLAT, NESTED, NONE };
  GraphMLWriter(const vkr::Graph& g, std::ostream& os, Warnings& w, Layout layout)
      : g(g), os(os), source(g, "GraphML", w), w(w), layout(layout) {}

  // False with the reason when two node ids become the same once what XML
  // cannot hold is replaced (the file would declare a node twice).
  bool idsStayDistinct(std::string& why) const {
    // The first pass only looks for an id that needs a replacement and stops at the first one.
    // When there is none, escaping cannot make two ids equal, and the hash table below is never
    // built.
    std::string text;
    bool anyReplaced = false;
    for (unsigned int n = 0; n < g.numberOfNodes() && !anyReplaced; ++n) {
      text.clear();
      anyReplaced = vkr::appendXmlEscaped(text, source.nodeId(n)) != 0;
    }
    if (!anyReplaced) return true;
    std::unordered_map<std::string, unsigned int> seen;
    // Every node goes in, not just those with a replaced character: an id that already contains
    // U+FFFD can equal another id after its replacement. For example, "a" followed by control
    // character 1 and "a" followed by control character 2 both become "a" followed by U+FFFD.
    for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
      text.clear();
      vkr::appendXmlEscaped(text, source.nodeId(n));
      const auto it = seen.emplace(text, n);
      // A failed emplace leaves the earlier entry in place, so the iterator still gives the first
      // node with that text: a clash between nodes 3 and 7 is reported in that order.
      if (!it.second) {
        why = "nodes " + std::to_string(it.first->second) + " and " + std::to_string(n) +
              " have ids that differ only in characters XML cannot hold (control characters, U+FFFE, U+FFFF, bytes "
              "that are not UTF-8): GraphML would give them one id";
        return false;
      }
    }
    return true;
  }

  // Returns the state of the stream after the last flush. The helpers have to exist before
  // declareKeys(), which asks nesting about held graphs and tests membership to decide on its
  // keys.
  bool write() {
    // 128 KiB, twice the size at which maybeFlush() empties the buffer, so an element that crosses
    // the limit seldom makes the string grow.
    out.reserve(1 << 17);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
           "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n";
    // Stays null in the other layouts and for a graph without subgraphs. The later tests of this
    // pointer decide whether membership keys and data are written at all.
    if (layout == FLAT && !g.subGraphs().empty()) membership.reset(new SubgraphMembership(g));
    nesting.reset(new GraphMLNesting(source, layout == NESTED, layout == NONE));
    declareKeys();
    writeGraphs();
    out += "</graphml>\n";
    flush();
    // Comes last because the count grows with each escaped() call. It counts occurrences in the
    // file: a bad character in a node id counts once for the node and again for each edge end that
    // names it. The trial escaping in idsStayDistinct() is not included.
    if (replaced) w.add(std::to_string(replaced) + " character(s) XML cannot hold (control characters, U+FFFE, U+FFFF, bytes that are not UTF-8) are written as U+FFFD");
    // flush() does not test its writes. A stream that fails midway keeps its failure state, so
    // this one test covers them.
    return static_cast<bool>(os);
  }

 private:
  // The id stays empty until declareKeys() has seen all the graphs to write; until then the kind
  // may still widen.
  struct GraphKey {
    std::string id;
    Kind kind;
  };

  void flush() {
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
  }
  void maybeFlush() {
    // Called once an element is complete. More than 65536 pending bytes are written out; less
    // waits for the next call or for the final flush in write().
    if (out.size() > (1 << 16)) flush();
  }
  void escaped(std::string_view text) { replaced += vkr::appendXmlEscaped(out, text); }
  // Indentation grows with the depth up to 32 levels.
  void indent(unsigned int depth) {
    static const std::string blanks(64, ' ');
    // Two blanks per level: depth 3 gives 6, and depth 40 gives 64, the same as depth 32.
    out.append(blanks, 0, 2 * std::min(depth, 32u));
  }

  // Merges the attributes of sg into the keys shared by all graph elements. If the root has an
  // integer weight and a subgraph a real one, there is one key for weight, with the kind wider()
  // gives for the two.
  void collectGraphAttributes(const vkr::Graph* sg) {
    std::vector<std::pair<std::string, Value>> attrs = graphAttributes(*sg, source);
    for (const auto& a : attrs) {
      // writeGraphData() skips the entry on the same test. The two must agree, or a value would be
      // written under a key that was not declared.
      if (a.first == "node" && nesting->heldByNamedNode(sg)) continue;
      auto it = graphKeys.find(a.first);
      if (it == graphKeys.end()) graphKeys.emplace(a.first, GraphKey{"", a.second.kind});
      else it->second.kind = wider(it->second.kind, a.second.kind);
    }
    // Kept for writeGraphData() instead of being computed again, since graphAttributes() adds
    // warnings and a second call would repeat them.
    graphValues[sg] = std::move(attrs);
  }

  // Writes the key elements and prepares the opening data tags. One counter numbers them all: with
  // label on nodes and edges and x on nodes only, the ids are d0, d1 and d2, and the first graph
  // key is g3, or g6 when the three membership keys come between.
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
      // The empty entry keeps both lists in step with source.attributes(): writeNode() and
      // writeEdge() use the attribute's index to find its tag.
      if (!a.onNodes) nodeKeys.push_back("");
      if (!a.onEdges) edgeKeys.push_back("");
    }
    // The graph elements written: the root, and in the nested layout every
    // subgraph (walked with a stack: any depth).
    std::vector<const vkr::Graph*> todo{&g};
    while (!todo.empty()) {
      const vkr::Graph* sg = todo.back();
      todo.pop_back();
      collectGraphAttributes(sg);
      // Pushed in reverse, so the first subgraph is taken from the stack first and warnings follow
      // the order of the subgraphs.
      if (layout == NESTED) todo.insert(todo.end(), sg->subGraphs().rbegin(), sg->subGraphs().rend());
    }
    if (membership) {
      for (const char* side : {"node", "edge", "graph"}) {
        const std::string id = "d" + std::to_string(next++);
        (side[0] == 'n' ? memberNodeKey : side[0] == 'e' ? memberEdgeKey : memberGraphKey) = "<data key=\"" + id + "\">";
        out += "  <key id=\"" + id + "\" for=\"" + side + "\" attr.name=\"" + MEMBERSHIP_KEY + "\" attr.type=\"string\"/>\n";
      }
    }
    // The kinds are final only now, after the walk above. The map is sorted by name, so the
    // numbering does not depend on which graph an attribute was met in first.
    for (auto& k : graphKeys) {
      k.second.id = "g" + std::to_string(next++);
      out += "  <key id=\"" + k.second.id + "\" for=\"graph\" attr.name=\"";
      escaped(k.first);
      out += "\" attr.type=\"" + std::string(typeName(k.second.kind)) + "\"/>\n";
    }
  }

  void writeGraphData(const vkr::Graph* sg, unsigned int depth) {
    // The table describes the subgraphs as a whole, so it goes on the root element alone.
    if (membership && sg == &g) {
      indent(depth);
      out += memberGraphKey;
      escaped(membership->table());
      out += "</data>\n";
    }
    for (const auto& a : graphValues[sg]) {
      if (a.first == "node" && nesting->heldByNamedNode(sg)) continue;
      // The entry exists because declareKeys() collected the same values. A lookup of an
      // undeclared name would silently create a key with an empty id.
      const GraphKey& k = graphKeys[a.first];
      indent(depth);
      out += "<data key=\"" + k.id + "\">";
      escaped(textAs(a.second, k.kind));
      out += "</data>\n";
    }
  }

  // Writes node n; when a graph is nested in it, leaves the node open and
  // returns that graph.
  const vkr::Graph* writeNode(unsigned int n, unsigned int depth) {
    indent(depth);
    out += "<node id=\"";
    escaped(source.nodeId(n));
    out += "\"";
    const GraphMLNesting::Holder* nested = nesting->heldBy(n);
    if (nested) out += GROUP_MARKER;
    if (nested && nested->kind == GraphMLNesting::MEMBER) out += MEMBER_MARKER;
    // Tells whether the start tag has received its ">". It is written only when the first data
    // element or nested graph comes, so a node with neither can end in "/>".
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
    if (membership) open = writeMembership(memberNodeKey, membership->nodeText(n), open, depth);
    if (nested) {
      if (!open) out += ">\n";
      // The end tag is left to the CLOSE_NODE step that writeGraphs() pushes with the same depth.
      return nested->graph;
    }
    if (open) {
      indent(depth);
      out += "</node>\n";
    } else {
      out += "/>\n";
    }
    maybeFlush();
    return nullptr;
  }

  // The element's membership data when it has one; whether the element's
  // start tag is now closed.
  bool writeMembership(const std::string& key, const std::string& list, bool open, unsigned int depth) {
    if (list.empty()) return open;
    if (!open) out += ">\n";
    indent(depth + 1);
    out += key;
    // Added without escaping, unlike the attribute values, so the list has to be valid XML text
    // already.
    out += list;
    out += "</data>\n";
    return true;
  }

  // Works like writeNode(), but an edge is complete on return. An edge whose text in the id
  // property is empty gets no id attribute.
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
    if (membership) open = writeMembership(memberEdgeKey, membership->edgeText(e), open, depth);
    if (open) {
      indent(depth);
      out += "</edge>\n";
    } else {
      out += "/>\n";
    }
    maybeFlush();
  }

  // The graph elements, walked with a stack (any depth): a graph opens, its
  // nodes follow one by one (a node holding a nested graph stops the run:
  // the nested graph and the node's end come first), then its containers,
  // then its edges and its end.
  void writeGraphs() {
    enum What { OPEN_GRAPH, NODES, CONTAINERS, CLOSE_GRAPH, CLOSE_NODE };
    struct Step {
      What what;
      const vkr::Graph* graph;
      std::size_t next;  // NODES, CONTAINERS: the index to go on from
      unsigned int depth;
    };
    std::vector<Step> todo{{OPEN_GRAPH, &g, 0, 1}};
    while (!todo.empty()) {
      // Copied before the pop, because the pushes below can move the stack's storage.
      const Step step = todo.back();
      todo.pop_back();
      const unsigned int depth = step.depth;
      switch (step.what) {
        case OPEN_GRAPH:
          openGraph(step.graph, step.graph == &g ? std::string("root") : subgraphName(*step.graph), depth);
          // Pushed in reverse of the order they run: nodes, then containers, then the edges and
          // the end tag.
          todo.push_back({CLOSE_GRAPH, step.graph, 0, depth});
          todo.push_back({CONTAINERS, step.graph, 0, depth + 1});
          todo.push_back({NODES, step.graph, 0, depth + 1});
          break;
        case NODES: {
          const std::vector<unsigned int>& nodes = nesting->nodesIn(step.graph);
          for (std::size_t i = step.next; i < nodes.size(); ++i) {
            if (const vkr::Graph* inner = writeNode(nodes[i], depth)) {
              // Say a graph has nodes 0, 1 and 2, and 1 holds a graph. Node 0 is written, node 1
              // is opened, and three steps are pushed: go on from index 2, close node 1, open the
              // inner graph. The inner graph's own steps land on top of these, so it is finished
              // before node 1 closes and node 2 follows.
              todo.push_back({NODES, step.graph, i + 1, depth});
              todo.push_back({CLOSE_NODE, nullptr, 0, depth});
              todo.push_back({OPEN_GRAPH, inner, 0, depth + 1});
              break;
            }
          }
          break;
        }
        case CONTAINERS: {
          const std::vector<const GraphMLNesting::Holder*>& holders = nesting->containersIn(step.graph);
          // Nothing is pushed once the holders run out, which leaves CLOSE_GRAPH on top of the
          // stack.
          if (step.next >= holders.size()) break;
          const GraphMLNesting::Holder* h = holders[step.next];
          indent(depth);
          out += "<node id=\"";
          escaped(h->id);
          out += "\"";
          out += GROUP_MARKER;
          out += CONTAINER_MARKER;
          out += ">\n";
          todo.push_back({CONTAINERS, step.graph, step.next + 1, depth});
          todo.push_back({CLOSE_NODE, nullptr, 0, depth});
          todo.push_back({OPEN_GRAPH, h->graph, 0, depth + 1});
          break;
        }
        case CLOSE_GRAPH:
          closeGraph(step.graph, depth);
          break;
        case CLOSE_NODE:
          indent(depth);
          out += "</node>\n";
          maybeFlush();
          break;
      }
    }
  }

  void openGraph(const vkr::Graph* sg, const std::string& id, unsigned int depth) {
    indent(depth);
    out += "<graph id=\"";
    // A subgraph without a name is identified by its number: one with id 4 becomes "sg4".
    escaped(id.empty() ? "sg" + std::to_string(sg->getId()) : id);
    out += std::string("\" edgedefault=\"") + (source.directed() ? "directed" : "undirected") + "\">\n";
    writeGraphData(sg, depth + 1);
  }

  // The graph's edges and its end tag.
  void closeGraph(const vkr::Graph* sg, unsigned int depth) {
    // The ends' identifiers are read ahead: they lie anywhere in the table.
    const std::vector<unsigned int>& edges = nesting->edgesIn(sg);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      // The test keeps the look-ahead inside the list: with 20 edges, only the first four passes
      // prefetch, for edges 16 to 19. The prefetch is a hint to the processor and changes nothing
      // in the output.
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
  // out holds the pending output; text is a scratch buffer for one unescaped value, kept as a
  // member so that its storage is reused.
  std::string out, text;
  std::size_t replaced = 0;
  // Per attribute, the opening tag of its data on that side ("" when not on it).
  std::vector<std::string> nodeKeys, edgeKeys;
  std::map<std::string, GraphKey> graphKeys;
  std::unordered_map<const vkr::Graph*, std::vector<std::pair<std::string, Value>>> graphValues;
  const Layout layout;
  std::unique_ptr<GraphMLNesting> nesting;
  std::unique_ptr<SubgraphMembership> membership;  // the flat layout's, when there are subgraphs
  std::string memberNodeKey, memberEdgeKey, memberGraphKey;
};

}  // namespace

// Without parameters, or with an empty value, the layout is flat. A false return with a reason in
// why comes before anything is written to os; a stream failure also returns false but leaves why
// as it was.
bool writeGraphML(const vkr::Graph& root, std::ostream& os, const vkr::DataSet* params, Warnings& warnings,
                  std::string& why) {
  std::string subgraphs;
  if (params) params->get<std::string>(GRAPHML_SUBGRAPHS_PARAMETER, subgraphs);
  if (subgraphs != "flat" && subgraphs != "nested" && subgraphs != "none" && !subgraphs.empty()) {
    why = std::string("expected \"flat\", \"nested\" or \"none\" for ") + GRAPHML_SUBGRAPHS_PARAMETER + ", found \"" +
          subgraphs + "\"";
    return false;
  }
  GraphMLWriter::Layout layout = subgraphs == "nested" ? GraphMLWriter::NESTED
                                 : subgraphs == "none"  ? GraphMLWriter::NONE
                                                        : GraphMLWriter::FLAT;
  // The flat layout's data would be taken for a property of that name.
  if (layout == GraphMLWriter::FLAT && !root.subGraphs().empty() &&
      (root.findProperty(MEMBERSHIP_KEY) || root.attributes().exist(MEMBERSHIP_KEY))) {
    warnings.add(std::string("the graph has an attribute named \"") + MEMBERSHIP_KEY +
                 "\": its subgraphs are written as nested graphs");
    layout = GraphMLWriter::NESTED;
  }
  GraphMLWriter writer(root, os, warnings, layout);
  // The check must come first: it refuses the graph while the stream is still untouched.
  return writer.idsStayDistinct(why) && writer.write();
}

}  // namespace vkfmt
