// The DOT writer: the nodes with their attributes first (so their order reads
// back), then each subgraph with its members, each edge in the deepest
// subgraph holding it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "DotFormat.h"
#include "GraphSource.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"

namespace vkfmt {
namespace {

// Turns a graph into DOT text, gathered in one buffer that goes to the stream in pieces. The
// constructor settles the charset, and write() then puts out the header, the graph attributes, the
// nodes, the subgraphs and last the edges that no subgraph holds. placeEdges() must run before the
// first edge is written, because writeEdges() finds a graph's edges in the table it fills. Along
// the way the helpers count what DOT or Latin-1 could not hold as it was, and write() turns the
// counts into warnings at the end.
class DotWriter {
 public:
  DotWriter(const vkr::Graph& g, std::ostream& os, Warnings& w) : g(g), os(os), source(g, "DOT", w, GraphSource::POS_ATTRIBUTE), w(w) {
    std::string charset;
    latin1 = g.attributes().get<std::string>("charset", charset) && isLatin1Charset(charset);
  }

  bool write() {
    bool strict = false;
    g.attributes().get<bool>("strict", strict);
    std::string name;
    g.attributes().get<std::string>("name", name);
    out += strict ? "strict " : "";
    out += source.directed() ? "digraph " : "graph ";
    if (!name.empty()) {
      quoted(name);
      out += ' ';
    }
    out += "{\n";
    for (const auto& a : graphAttributes(g, source)) {
      // A boolean "strict" has already gone into the header as a keyword; one of another kind is
      // written like an ordinary attribute.
      if (a.first == "name" || (a.first == "strict" && a.second.kind == Kind::BOOL)) continue;
      out += "  ";
      quoted(a.first);
      out += '=';
      attributeValue(a.second.kind, valueText(a.second));
      out += ";\n";
    }
    placeEdges();
    for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
      out += "  ";
      quoted(source.nodeId(n));
      attributeList(true, n);
      maybeFlush();
    }
    for (const vkr::Graph* sg : g.subGraphs()) writeSubgraph(sg, 1);
    writeEdges(&g, 1);
    out += "}\n";
    flush();
    // The counters are final only now, after all text has passed through quoted() and
    // attributeValue().
    if (lost) w.add(std::to_string(lost) + " character(s) outside Latin-1 are written as &#N; references");
    if (shared) w.add(std::to_string(shared) + " edge(s) belong to sibling subgraphs at once; DOT writes each edge once");
    if (badBackslash) w.add("values ending in a backslash cannot be quoted in DOT: a space is added after it");
    // A failed write leaves its mark on the stream, so one test here covers the earlier flushes
    // too.
    return static_cast<bool>(os);
  }

 private:
  void flush() {
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
  }
  void maybeFlush() {
    // Called between statements, so the buffer may pass 65536 bytes by the length of what was
    // added last.
    if (out.size() > (1 << 16)) flush();
  }

  void quoted(const std::string& raw) {
    const std::string s = latin1 ? utf8ToLatin1(raw, lost) : raw;
    out += '"';
    for (char c : s) {
      // Backslashes pass through unchanged, so label escapes such as \n and \l keep their meaning
      // in DOT.
      if (c == '"') out += '\\';
      out += c;
    }
    if (!s.empty() && s.back() == '\\') {
      out += ' ';
      ++badBackslash;
    }
    out += '"';
  }

  // HTML-like labels ("<...>" strings) go out as such, everything else quoted.
  void attributeValue(Kind kind, const std::string& text) {
    // The size test keeps a lone "<" or ">" from counting as a label. The brackets are part of the
    // stored text and serve as DOT's own delimiters, so nothing is added around it.
    if (kind == Kind::STRING && text.size() >= 2 && text.front() == '<' && text.back() == '>') {
      out += latin1 ? utf8ToLatin1(text, lost) : text;
      return;
    }
    quoted(text);
  }

  // Each edge goes in the deepest subgraph holding it, the first one met
  // when siblings share it.
  void placeEdges() {
    // Each edge starts out owned by the root, and place() moves it down. The table is then filled
    // by rising edge number, so the edges of one owner keep that order.
    owner.assign(g.numberOfEdges(), &g);
    place(&g);
    for (unsigned int e = 0; e < owner.size(); ++e) edgesOf[owner[e]].push_back(e);
  }

  // The attribute list of a node (onNode) or an edge, and the end of its
  // statement: " [a=1, b=2];" or ";".
  void attributeList(bool onNode, unsigned int id) {
    bool first = true;
    for (const Attribute& a : source.attributes()) {
      if (!(onNode ? a.writtenOnNode(id) : a.writtenOnEdge(id))) continue;
      // text is a member reused for each value, and the append calls add to what it holds.
      text.clear();
      if (onNode) a.appendNodeText(id, text);
      else a.appendEdgeText(id, text);
      out += first ? " [" : ", ";
      first = false;
      quoted(a.name);
      out += '=';
      attributeValue(a.kind, text);
    }
    // If first is still true, no bracket was opened and none may be closed.
    out += first ? ";\n" : "];\n";
  }

  // An edge moves down one level at a time, and only from the direct parent. Take an edge held by
  // A, by A's child A1 and by A's sibling B: its owner goes from the root to A to A1. When B meets
  // it, the owner is no longer the root, so the edge stays in A1 and shared goes up.
  void place(const vkr::Graph* parent) {
    for (const vkr::Graph* sg : parent->subGraphs()) {
      std::unique_ptr<vkr::Iterator<vkr::edge>> edges(sg->getEdges());
      while (edges->hasNext()) {
        const unsigned int e = edges->next().id;
        if (owner[e] == parent) owner[e] = sg;
        else ++shared;
      }
      place(sg);
    }
  }

  void writeSubgraph(const vkr::Graph* sg, unsigned int depth) {
    const std::string pad(2 * depth, ' ');
    out += pad;
    const std::string name = subgraphName(*sg);
    // Names starting with '%' are those cgraph invents for anonymous subgraphs, and the reader
    // keeps them. Writing the subgraph without a name stops them from becoming real ones.
    if (name.empty() || name[0] == '%') {
      out += "subgraph {\n";
    } else {
      out += "subgraph ";
      quoted(name);
      out += " {\n";
    }
    for (const auto& a : graphAttributes(*sg, source)) {
      out += pad + "  ";
      quoted(a.first);
      out += '=';
      attributeValue(a.second.kind, valueText(a.second));
      out += ";\n";
    }
    std::unique_ptr<vkr::Iterator<vkr::node>> nodes(sg->getNodes());
    while (nodes->hasNext()) {
      out += pad + "  ";
      // The bare identifier just states membership; the node's attributes were written at the top
      // level.
      quoted(source.nodeId(nodes->next().id));
      out += ";\n";
      maybeFlush();
    }
    for (const vkr::Graph* child : sg->subGraphs()) writeSubgraph(child, depth + 1);
    // An edge stated in a nested subgraph belongs to the enclosing ones as well, so just the edges
    // owned by sg itself are written here.
    writeEdges(sg, depth + 1);
    out += pad + "}\n";
  }

  void writeEdges(const vkr::Graph* sg, unsigned int depth) {
    const std::string pad(2 * depth, ' ');
    // The operator has to agree with the header: DOT accepts "->" only in a digraph and "--" only
    // in a graph.
    const char* arrow = source.directed() ? " -> " : " -- ";
    const auto it = edgesOf.find(sg);
    // A graph that owns no edge has no entry in the table.
    if (it == edgesOf.end()) return;
    for (unsigned int e : it->second) {
      const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(e));
      out += pad;
      quoted(source.nodeId(ends.first.id));
      out += arrow;
      quoted(source.nodeId(ends.second.id));
      attributeList(false, e);
      maybeFlush();
    }
  }

  const vkr::Graph& g;
  std::ostream& os;
  GraphSource source;
  Warnings& w;
  std::string out, text;
  bool latin1 = false;
  unsigned int lost = 0, shared = 0, badBackslash = 0;
  // Indexed by edge number; place() changes it while going down the subgraphs.
  std::vector<const vkr::Graph*> owner;
  std::unordered_map<const vkr::Graph*, std::vector<unsigned int>> edgesOf;
};

}  // namespace

bool writeDot(const vkr::Graph& root, std::ostream& os, const vkr::DataSet*, Warnings& warnings, std::string&) {
  DotWriter writer(root, os, warnings);
  return writer.write();
}

}  // namespace vkfmt
