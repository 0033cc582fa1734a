// The DOT writer: the nodes with their attributes first (so their order reads
// back), then each subgraph with its members, each edge in the deepest
// subgraph holding it.
#include <algorithm>
#include <cctype>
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

bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Skips the tag at t[i] ('<' there), checking its form; open holds the
// names of the tags open around it.
bool skipTag(std::string_view t, std::size_t& i, std::vector<std::string_view>& open) {
  const std::size_t n = t.size();
  if (t.compare(i, 4, "<!--") == 0) {
    const std::size_t end = t.find("-->", i + 4);
    if (end == std::string_view::npos) return false;
    i = end + 3;
    return true;
  }
  const bool closing = i + 1 < n && t[i + 1] == '/';
  std::size_t j = i + 1 + (closing ? 1 : 0);
  const std::size_t nameStart = j;
  while (j < n && nameChar(t[j])) ++j;
  if (j == nameStart || !std::isalpha(static_cast<unsigned char>(t[nameStart]))) return false;
  const std::string_view name = t.substr(nameStart, j - nameStart);
  const auto blanks = [&] {
    while (j < n && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
  };
  for (;;) {
    blanks();
    if (j >= n) return false;
    if (t[j] == '>') {
      if (!closing) {
        open.push_back(name);
      } else {
        if (open.empty() || open.back() != name) return false;
        open.pop_back();
      }
      i = j + 1;
      return true;
    }
    if (closing) return false;
    if (t[j] == '/') {
      if (j + 1 >= n || t[j + 1] != '>') return false;
      i = j + 2;
      return true;
    }
    const std::size_t attrStart = j;
    while (j < n && nameChar(t[j])) ++j;
    if (j == attrStart) return false;
    blanks();
    if (j >= n || t[j] != '=') return false;
    ++j;
    blanks();
    if (j >= n || (t[j] != '"' && t[j] != '\'')) return false;
    const std::size_t end = t.find(t[j], j + 1);
    if (end == std::string_view::npos || t.substr(j, end - j).find('<') != std::string_view::npos) return false;
    j = end + 1;
  }
}

// The odd run of backslashes cgraph would read as an escape, or none.
bool hasEscapingBackslash(std::string_view t) {
  std::size_t run = 0;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && t[i] == '\\') {
      ++run;
      continue;
    }
    if (run % 2 == 1 && (i == t.size() || t[i] == '"' || t[i] == '\n')) return true;
    run = 0;
  }
  return false;
}

bool bracketsNest(std::string_view t) {
  long depth = 0;
  for (char c : t) {
    depth += c == '<' ? 1 : c == '>' ? -1 : 0;
    if (depth < 0) return false;
  }
  return depth == 0;
}

}  // namespace

bool isHtmlLikeText(std::string_view t) {
  if (t.size() < 3 || t.front() != '<' || t.back() != '>') return false;
  std::vector<std::string_view> open;
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '<') {
      if (!skipTag(t, i, open)) return false;
    } else if (c == '&') {
      std::size_t j = i + 1;
      while (j < t.size() && j - i < 12 && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '#')) ++j;
      if (j == i + 1 || j >= t.size() || t[j] != ';') return false;
      i = j + 1;
    } else if (c == '>') {
      return false;
    } else {
      ++i;
    }
  }
  return open.empty();
}

// (cgraph also reads the quoted string "\n", a lone line feed, as empty.)
bool needsHtmlForm(std::string_view t) { return (hasEscapingBackslash(t) || t == "\n") && bracketsNest(t); }

namespace {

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
      if (a.first == "name" || (a.first == "strict" && a.second.kind == Kind::BOOL)) continue;
      out += "  ";
      quoted(a.first);
      out += '=';
      attributeValue(a.second.kind, valueText(a.second));
      out += ";\n";
    }
    placeEdges();
    unsigned int percent = 0;
    for (unsigned int n = 0; n < g.numberOfNodes(); ++n) percent += source.nodeId(n).compare(0, 1, "%") == 0;
    if (percent)
      w.add(std::to_string(percent) + " node id(s) start with '%', which Graphviz's reader takes for its own "
            "anonymous names: they read back renamed");
    for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
      out += "  ";
      quoted(source.nodeId(n));
      attributeList(true, n);
      maybeFlush();
    }
    writeSubgraphs();
    writeEdges(&g, 1);
    out += "}\n";
    flush();
    if (lost) w.add(std::to_string(lost) + " character(s) outside Latin-1 are written as &#N; references");
    if (shared) w.add(std::to_string(shared) + " edge(s) belong to sibling subgraphs at once; DOT writes each edge once");
    if (badBackslash)
      w.add(std::to_string(badBackslash) + " value(s) with a backslash before a quote, a line break or the end "
            "cannot be written in DOT: a space is added after it");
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

  // A quoted string; one cgraph cannot read back quoted goes between angle
  // brackets when it can, else gets a space after its last backslash.
  void quoted(const std::string& raw) {
    std::string s = latin1 ? utf8ToLatin1(raw, lost) : raw;
    if (needsHtmlForm(s)) {
      out += '<';
      out += s;
      out += '>';
      return;
    }
    if (hasEscapingBackslash(s)) {
      std::string spaced;
      for (std::size_t i = 0; i < s.size(); ++i) {
        spaced += s[i];
        if (s[i] == '\\' && (i + 1 == s.size() || s[i + 1] == '"' || s[i + 1] == '\n')) spaced += ' ';
      }
      s.swap(spaced);
      ++badBackslash;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '\\';
      out += c;
    }
    out += '"';
  }

  // Tagged text goes out as an HTML-like value, every other string quoted;
  // an integral double gets a point, so that it reads back as a double.
  void attributeValue(Kind kind, const std::string& text) {
    if (kind == Kind::DOUBLE && text.find_first_of(".eEni") == std::string::npos) {
      quoted(text + ".0");
      return;
    }
    if (kind == Kind::STRING && isHtmlLikeText(text)) {
      out += '<';
      out += latin1 ? utf8ToLatin1(text, lost) : text;
      out += '>';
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

  // Preorder with a stack (any depth): an edge moves into a child of the
  // subgraph owning it.
  void place(const vkr::Graph* root) {
    std::vector<const vkr::Graph*> todo(root->subGraphs().rbegin(), root->subGraphs().rend());
    while (!todo.empty()) {
      const vkr::Graph* sg = todo.back();
      todo.pop_back();
      const vkr::Graph* parent = sg->getSuperGraph();
      std::unique_ptr<vkr::Iterator<vkr::edge>> edges(sg->getEdges());
      while (edges->hasNext()) {
        const unsigned int e = edges->next().id;
        if (owner[e] == parent) owner[e] = sg;
        else ++shared;
      }
      todo.insert(todo.end(), sg->subGraphs().rbegin(), sg->subGraphs().rend());
    }
  }

  // Indentation grows with the depth up to this many levels.
  static constexpr unsigned int MAX_INDENT = 16;

  static std::string padding(unsigned int depth) { return std::string(2 * std::min(depth, MAX_INDENT), ' '); }

  // The subgraphs of the root, each opened, filled, its children written and
  // then closed, with a stack (any depth).
  void writeSubgraphs() {
    struct Step {
      const vkr::Graph* graph;
      unsigned int depth;
      bool close;
    };
    std::vector<Step> todo;
    for (auto it = g.subGraphs().rbegin(); it != g.subGraphs().rend(); ++it) todo.push_back({*it, 1, false});
    while (!todo.empty()) {
      const Step step = todo.back();
      todo.pop_back();
      if (step.close) {
        writeEdges(step.graph, step.depth + 1);
        out += padding(step.depth) + "}\n";
        continue;
      }
      openSubgraph(step.graph, step.depth);
      todo.push_back({step.graph, step.depth, true});
      for (auto it = step.graph->subGraphs().rbegin(); it != step.graph->subGraphs().rend(); ++it)
        todo.push_back({*it, step.depth + 1, false});
    }
  }

  // "subgraph NAME {", its attributes and its nodes.
  void openSubgraph(const vkr::Graph* sg, unsigned int depth) {
    const std::string pad = padding(depth);
    out += pad;
    const std::string name = subgraphName(*sg);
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
      quoted(source.nodeId(nodes->next().id));
      out += ";\n";
      maybeFlush();
    }
  }

  void writeEdges(const vkr::Graph* sg, unsigned int depth) {
    const std::string pad = padding(depth);
    const char* arrow = source.directed() ? " -> " : " -- ";
    const auto it = edgesOf.find(sg);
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
