// The Pajek reader and writer, and their plugins.
#include "PajekFormat.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "LeftOut.h"
#include "LongColumns.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/JsonWriter.h"
#include "vekra/MemoryBudget.h"

namespace vkfmt {
namespace {

// What one node costs the reader (its identifier text and a slot).
const std::uint64_t BYTES_PER_NODE = 56;
// The largest N a *Vertices line may give, 2147483647, so node numbers fit the unsigned int used
// for them.
const std::uint64_t MAX_NODES = 0x7FFFFFFFu;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One field of a line. text excludes the quotes, so quoted is what tells the label "5" from the
// number 5; column is the offset of the first character, the opening quote included, for messages.
struct Token {
  std::string text;
  bool quoted = false;
  std::size_t column = 0;
};

// Splits a line into words and "quoted strings" (no escapes inside); false
// with the column in bad on an unterminated quote.
bool tokens(std::string_view line, std::vector<Token>& out, std::size_t& bad) {
  out.clear();
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] == C_SPACE) ++i;
    if (i == line.size()) return true;
    Token t;
    t.column = i;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        bad = i;
        return false;
      }
      t.text.assign(line.substr(i + 1, close - i - 1));
      t.quoted = true;
      i = close + 1;
    } else {
      const std::size_t start = i;
      while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] != C_SPACE) ++i;
      t.text.assign(line.substr(start, i - start));
    }
    out.push_back(std::move(t));
  }
}

bool isNumber(const Token& t) {
  double d = 0;
  // A quoted token is never a number, whatever it spells, so a quoted label or value cannot be
  // taken for a coordinate or weight.
  return !t.quoted && parseReal(t.text, d, false);
}

enum Section { NONE, VERTICES, ARCS, EDGES, ARCSLIST, EDGESLIST };

// Reads line by line, with section deciding what a data line means. The vertex lines only collect
// labels and set properties by node number; makeNodes adds the nodes once those lines are over,
// since they may come in any order or be missing. Edge lines need the nodes made and so must come
// after.
class PajekReader {
 public:
  PajekReader(TextInput& in, GraphBuilder& b) : in(in), b(b) {}

  bool read(std::string& error) {
    std::string_view line;
    std::size_t bad = 0;
    while (in.nextLine(line)) {
      if (!tokens(line, toks, bad)) return fail(error, bad, "expected a closing quote");
      // A quoted "%" at the start is data, not a comment. The test for an empty line has to come
      // first, as toks[0] is read right after it.
      if (toks.empty() || (toks[0].text[0] == '%' && !toks[0].quoted)) continue;
      if (!toks[0].quoted && toks[0].text[0] == '*') {
        if (!startSection(error)) return false;
        continue;
      }
      bool ok = true;
      switch (section) {
        case NONE: return fail(error, 0, "expected *Vertices N");
        case VERTICES: ok = vertex(error); break;
        case ARCS:
        case EDGES: ok = edge(error); break;
        case ARCSLIST:
        case EDGESLIST: ok = edgeList(error); break;
      }
      if (!ok) return false;
    }
    if (in.failed()) {
      error = in.failure();
      return false;
    }
    if (!sawVertices) {
      error = in.path() + ": expected *Vertices N";
      return false;
    }
    // A file with no section after *Vertices still has its nodes to be made here.
    if (!nodesMade) makeNodes();
    // Any *Arcs or *Arcslist heading makes the whole graph directed, even with no line under it.
    b.setDirected(sawArcs);
    if (sawArcs && sawEdges)
      b.warn(in.path() + ": the edges of *Edges are read as arcs (the file also has *Arcs)");
    return true;
  }

 private:
  bool fail(std::string& error, std::size_t column, const std::string& what) {
    error = in.where(column) + what;
    return false;
  }

  bool startSection(std::string& error) {
    const std::string name = lower(toks[0].text);
    // The heading that follows the vertex lines closes them: their labels are collected by now,
    // and edges to come need the nodes.
    if (name != "*vertices" && !nodesMade && sawVertices) makeNodes();
    if (name == "*network") {
      std::string title;
      for (std::size_t k = 1; k < toks.size(); ++k) title += (k > 1 ? " " : "") + toks[k].text;
      if (!title.empty()) b.setGraphAttribute(0, "name", Value::string(title));
      return true;
    }
    if (name == "*vertices") {
      long long n = 0;
      if (sawVertices) return fail(error, 0, "a second *Vertices section");
      if (toks.size() < 2 || !parseInteger(toks[1].text, n) || n < 0)
        return fail(error, 0, "expected *Vertices N");
      if (static_cast<std::uint64_t>(n) > MAX_NODES)
        return fail(error, toks[1].column, "more nodes than a graph holds");
      // N is only what the file claims, so the memory is checked before anything is built from it.
      // 1000000 nodes add 56000000 bytes to what claimBytes returns.
      const std::string over = vkr::checkBudget(
          vkr::claimBytes(vkr::memoryBudget(), static_cast<std::uint64_t>(n), 0) + n * BYTES_PER_NODE,
          vkr::memoryBudget().limit, "a graph of " + std::to_string(n) + " nodes");
      if (!over.empty()) return fail(error, toks[1].column, over);
      count = static_cast<std::uint64_t>(n);
      sawVertices = true;
      section = VERTICES;
      return true;
    }
    // The edge sections check their node numbers against count, which only *Vertices sets.
    if (!sawVertices) return fail(error, 0, "expected *Vertices N before " + toks[0].text);
    if (name == "*arcs")
      section = ARCS;
    else if (name == "*edges")
      section = EDGES;
    else if (name == "*arcslist")
      section = ARCSLIST;
    else if (name == "*edgeslist")
      section = EDGESLIST;
    else
      return fail(
          error, 0,
          "the section " + toks[0].text + " is not read (*Vertices, *Arcs, *Edges, *Arcslist, *Edgeslist)");
    (section == ARCS || section == ARCSLIST ? sawArcs : sawEdges) = true;
    return true;
  }

  // A node number 1..count; false with the message otherwise.
  bool number(const Token& t, unsigned int& node, std::string& error) {
    long long v = 0;
    // With count 3, "1" gives node 0 and "3" gives node 2, while 0, 4 and a number in quotes are
    // refused. The upper limit also keeps the cast to unsigned int exact.
    if (t.quoted || !parseInteger(t.text, v) || v < 1 || static_cast<std::uint64_t>(v) > count)
      return fail(error, t.column,
                  "expected a node number from 1 to " + std::to_string(count) + ", found " + t.text);
    node = static_cast<unsigned int>(v - 1);
    return true;
  }

  void pairs(GraphBuilder::Side side, unsigned int id, std::size_t from) {
    for (std::size_t k = from; k + 1 < toks.size(); k += 2) {
      // A quoted value stays a string even if it looks like a number; inferValue picks the kind of
      // a bare one.
      const Value v = toks[k + 1].quoted ? Value::string(toks[k + 1].text) : inferValue(toks[k + 1].text);
      b.set(side, b.column(toks[k].text), id, v);
    }
    if ((toks.size() - from) % 2 == 1)
      b.warn(in.path() + ": a key without a value is left out (" + toks.back().text + ")");
  }

  bool vertex(std::string& error) {
    unsigned int n = 0;
    if (!number(toks[0], n, error)) return false;
    if (nodesMade) return fail(error, 0, "a vertex line after the edges");
    // emplace fails when the node already has an entry, which is how a repeated line is found. An
    // absent label is stored empty, and makeNodes then uses the node's number.
    if (!labelOf.emplace(n, toks.size() > 1 ? toks[1].text : std::string()).second)
      return fail(error, 0, "node " + toks[0].text + " has a second line");
    std::size_t k = 2;
    if (placeholder()) {
      if (impliedPlaceholders) {
        // Only the node is noted; its pairs begin at token 5, after number, label, X, Y and SHAPE.
        placeholderNodes.push_back(n);
        pairs(GraphBuilder::NODES, n, 5);
        return true;
      }
    } else if (impliedPlaceholders && k < toks.size() && (isNumber(toks[k]) || (toks.size() - k) % 2 == 1)) {
      storePlaceholders();
    }
    static const char* const AXES[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3 && k < toks.size() && isNumber(toks[k]); ++axis, ++k)
      b.setText(GraphBuilder::NODES, b.column(AXES[axis]), n, toks[k].text);
    // Pairs use an even number of tokens, so an odd rest starts with the shape: 0.1 0.2 box c red
    // leaves three tokens after the coordinates, the first being the shape, while 0.1 0.2 c red
    // leaves two and has none.
    if (k < toks.size() && (toks.size() - k) % 2 == 1)
      b.set(GraphBuilder::NODES, b.column("shape"), n, Value::string(toks[k++].text));
    pairs(GraphBuilder::NODES, n, k);
    return true;
  }

  // Whether the line's X Y SHAPE are "0 0 ellipse": what the writers write
  // for a node without position or shape. While every line with any of the
  // three has exactly these, they are implied and not stored (three values
  // per node saved); the first line with others stores them for the nodes
  // before it (storePlaceholders) and ends the rule.
  bool placeholder() const {
    // The even rest matters: in 1 "a" 0 0 ellipse red the last two tokens are a pair with the key
    // ellipse, so the line is no placeholder.
    return toks.size() >= 5 && (toks.size() - 5) % 2 == 0 && !toks[2].quoted && toks[2].text == "0" &&
           !toks[3].quoted && toks[3].text == "0" && !toks[4].quoted && toks[4].text == "ellipse";
  }

  void storePlaceholders() {
    impliedPlaceholders = false;
    for (const unsigned int m : placeholderNodes) {
      b.setText(GraphBuilder::NODES, b.column("x"), m, "0");
      b.setText(GraphBuilder::NODES, b.column("y"), m, "0");
      b.set(GraphBuilder::NODES, b.column("shape"), m, Value::string("ellipse"));
    }
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<unsigned int>().swap(placeholderNodes);
  }

  void makeNodes() {
    // Every number up to count gets a node, with or without a line, and in order, so that index k
    // is number k + 1 of the file. Without a label the node is named by that number.
    for (std::uint64_t k = 0; k < count; ++k) {
      const auto found = labelOf.find(static_cast<unsigned int>(k));
      b.addNode(found != labelOf.end() && !found->second.empty() ? found->second : std::to_string(k + 1));
    }
    labelOf.clear();
    nodesMade = true;
  }

  bool edge(std::string& error) {
    unsigned int s = 0, t = 0;
    if (toks.size() < 2) return fail(error, 0, "expected FROM TO [WEIGHT]");
    if (!number(toks[0], s, error) || !number(toks[1], t, error)) return false;
    const unsigned int e = b.addEdge(s, t);
    std::size_t k = 2;
    // In 1 2 0.5 c "red" the 0.5 is the weight and the pairs start at token 3. If token 2 is no
    // bare number, no weight is set here and the pairs start at token 2.
    if (k < toks.size() && isNumber(toks[k]))
      b.setText(GraphBuilder::EDGES, b.column("weight"), e, toks[k++].text);
    pairs(GraphBuilder::EDGES, e, k);
    return true;
  }

  bool edgeList(std::string& error) {
    unsigned int s = 0, t = 0;
    if (!number(toks[0], s, error)) return false;
    // 1 2 3 gives the edges 1-2 and 1-3; a line with one node gives none. Edges added before a bad
    // number stay in the builder, but the read fails.
    for (std::size_t k = 1; k < toks.size(); ++k) {
      if (!number(toks[k], t, error)) return false;
      b.addEdge(s, t);
    }
    return true;
  }

  TextInput& in;
  GraphBuilder& b;
  // The tokens of the current line, shared by the methods that parse it and replaced with each
  // line.
  std::vector<Token> toks;
  Section section = NONE;
  std::uint64_t count = 0;
  std::unordered_map<unsigned int, std::string> labelOf;  // the vertex lines read
  bool impliedPlaceholders = true;
  std::vector<unsigned int> placeholderNodes;  // the nodes whose "0 0 ellipse" is implied
  bool sawVertices = false, sawArcs = false, sawEdges = false, nodesMade = false;
};

void put(vkr::OutputBuffer& out, std::string_view text) { out.write(text.data(), text.size()); }

// A label or value as one field: quoted; a quote inside becomes an apostrophe
// and a line break a space (changed is then set).
void putQuoted(vkr::OutputBuffer& out, std::string_view text, bool& changed) {
  // tokens() knows no escapes, so a quote inside would end the field early and a line break would
  // end the line.
  out.Put('"');
  // from marks the start of the text not yet written: for a"b the a goes out, then an apostrophe,
  // then b from index 2. changed is only ever set, so one flag serves all the calls.
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '"' && c != '\n' && c != '\r') continue;
    put(out, text.substr(from, i - from));
    out.Put(c == '"' ? '\'' : ' ');
    changed = true;
    from = i + 1;
  }
  put(out, text.substr(from));
  out.Put('"');
}

bool plainKey(const std::string& name) {
  if (name.empty() || name[0] == '*' || name[0] == '%' || name[0] == '"') return false;
  for (char c : name)
    if (CHAR_CLASS[static_cast<unsigned char>(c)] == C_SPACE || c == '"') return false;
  return true;
}

}  // namespace

vkr::Recognition recognisePajek(std::string_view head) {
  vkr::Recognition r;
  std::size_t i = 0;
  while (i < head.size()) {  // comment lines may come first
    // On a last line without a line break find gives npos, and the minimum turns that into the end
    // of head.
    const std::size_t end = std::min(head.find('\n', i), head.size());
    const std::string line = lower(head.substr(i, end - i));
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start != std::string::npos && line[start] != '%') {
      // The first line that is neither blank nor a comment decides, whatever it holds.
      if (line.compare(start, 9, "*vertices") == 0 || line.compare(start, 8, "*network") == 0) {
        r.score = 90;
        r.format = "pajek";
      }
      return r;
    }
    i = end + 1;
  }
  return r;
}

bool readPajek(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  return PajekReader(in, builder).read(error);
}

bool writePajek(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings,
                std::string&) {
  GraphSource source(g, "Pajek", warnings);
  const Attribute *x = nullptr, *y = nullptr, *shape = nullptr, *weight = nullptr;
  std::vector<const Attribute*> nodePairs, edgePairs;
  for (const Attribute& a : source.attributes()) {
    if (!plainKey(a.name)) {
      warnings.add("Pajek keys are single words: the property \"" + a.name + "\" is left out");
      continue;
    }
    if (a.onNodes) {
      if (a.name == "x" && a.kind != Kind::STRING)
        x = &a;
      else if (a.name == "y" && a.kind != Kind::STRING)
        y = &a;
      else if (a.name == "shape")
        shape = &a;
      else
        nodePairs.push_back(&a);
    }
    if (a.onEdges) {
      if (a.name == "weight" && a.kind != Kind::STRING)
        weight = &a;
      else
        edgePairs.push_back(&a);
    }
  }
  // X and Y are read by position, so one alone cannot stand there; it becomes an ordinary pair
  // instead.
  if (!x || !y) {
    if (x) nodePairs.push_back(x);
    if (y) nodePairs.push_back(y);
    x = y = nullptr;
  }
  std::size_t attributes = 0;
  // "directed" shows in the choice of *Arcs or *Edges and "name" in *Network, so neither counts as
  // left out.
  for (const vkr::DataSet::Entry& e : g.attributes())
    attributes += e.key() == "directed" || e.key() == "name" || isTypeMarker(e.key()) ? 0 : 1;
  if (attributes)
    warnings.add("Pajek holds no graph attribute but the network's name; " + std::to_string(attributes) +
                 " left out");
  if (!g.subGraphs().empty())
    warnings.add("Pajek holds no subgraph; " + std::to_string(g.subGraphs().size()) +
                 " subgraph(s) left out");
  if (source.edgeIds()) warnings.add("Pajek holds no edge identifier; the edges' \"id\" values are left out");

  // One buffer, written in 64 KiB blocks; numbers are formatted straight into it.
  const auto buffer = std::make_unique<vkr::OutputBuffer>(os);
  vkr::OutputBuffer& out = *buffer;
  std::string text;
  bool changed = false;
  std::string name;
  if (g.attributes().get<std::string>("name", name) && !name.empty()) {
    for (char& c : name)
      if (c == '\n' || c == '\r') c = ' ';
    put(out, "*Network ");
    put(out, name);
    out.Put('\n');
  }
  const unsigned int nodes = g.numberOfNodes();
  put(out, "*Vertices ");
  put(out, std::to_string(nodes));
  out.Put('\n');
  // Nodes identified by their numbers alone need no line (as igraph writes them).
  const bool lines = !numberedFrom(source, 1) || x || shape || !nodePairs.empty();
  const auto field = [&](const Attribute& a, unsigned int id, bool nodesSide) {
    if (a.numeric()) {
      // Room for the longest number and the blank before it; commit then ends the field where the
      // number's writer stopped.
      char* p = out.reserve(Attribute::NUMBER_TEXT_MAX + 1);
      *p++ = ' ';
      out.commit(nodesSide ? a.writeNodeNumber(id, p) : a.writeEdgeNumber(id, p));
      return;
    }
    text.clear();
    if (nodesSide)
      a.appendNodeText(id, text);
    else
      a.appendEdgeText(id, text);
    out.Put(' ');
    if (a.kind == Kind::STRING)
      putQuoted(out, text, changed);
    else
      put(out, text);
  };
  const auto key = [&](const Attribute& a) {
    out.Put(' ');
    put(out, a.name);
  };
  std::string scratch;  // a generated id (not stored: memory per node stays small)
  for (unsigned int n = 0; n < nodes && lines; ++n) {
    // 12 bytes hold the ten digits of the largest 32-bit number and the blank.
    char* p = out.reserve(12);
    p = vkr::formatUint(p, n + 1);
    *p++ = ' ';
    out.commit(p);
    putQuoted(out, source.nodeId(n, scratch), changed);
    // Readers take X Y SHAPE by position and pairs only after them.
    if (x || shape || !nodePairs.empty()) {
      // x and y are written without asking writtenOnNode, because leaving one out would shift the
      // fields after it.
      if (x) {
        field(*x, n, true);
        field(*y, n, true);
      } else {
        put(out, " 0 0");
      }
      if (shape && shape->writtenOnNode(n))
        field(*shape, n, true);
      else
        put(out, " ellipse");
    }
    for (const Attribute* a : nodePairs)
      if (a->writtenOnNode(n)) {
        key(*a);
        field(*a, n, true);
      }
    out.Put('\n');
  }
  // The heading is written even without edges, as the reader takes the direction from it.
  put(out, source.directed() ? "*Arcs\n" : "*Edges\n");
  bool weightAdded = false;
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  for (unsigned int first = 0; first < g.numberOfEdges(); first += static_cast<unsigned int>(block.size())) {
    // 5000 edges take two rounds, starting at 0 and 4096; got is what the round really holds, so
    // only that many are written.
    const unsigned int got = g.copyEnds(first, static_cast<unsigned int>(block.size()), block.data());
    for (unsigned int k = 0; k < got; ++k) {
      const unsigned int e = first + k;
      // Two numbers of up to ten digits and a blank take at most 21 of the 24 bytes.
      char* p = out.reserve(24);
      p = vkr::formatUint(p, block[k].first.id + 1);
      *p++ = ' ';
      out.commit(vkr::formatUint(p, block[k].second.id + 1));
      bool any = false;
      // Found out before the weight is written, since the pairs need a weight in front of them.
      for (const Attribute* a : edgePairs) any = any || a->writtenOnEdge(e);
      if (weight && weight->writtenOnEdge(e)) {
        field(*weight, e, false);
      } else if (any) {
        // The third field is read as the weight: another pair needs one.
        put(out, " 1");
        weightAdded = true;
      }
      for (const Attribute* a : edgePairs)
        if (a->writtenOnEdge(e)) {
          key(*a);
          field(*a, e, false);
        }
      out.Put('\n');
    }
    if (!out.good()) return false;
  }
  if (weightAdded) warnings.add("edges without a weight but with other values are written with the weight 1");
  if (changed) warnings.add("Pajek strings hold no quote or line break: written as ' and a space");
  // Flushed before good() is asked, so that a failure on the last bytes counts.
  out.Flush();
  return out.good();
}

namespace {
const char* const EXTENSIONS[] = {"net", "pajek", nullptr};
const FormatName FORMATS[] = {{"pajek", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

extern const ImportFormat PAJEK_IMPORT = {
    "Pajek Import", "Reads a graph in Pajek's .net form", FORMATS, "", "", readPajek, recognisePajek};
extern const ExportFormat PAJEK_EXPORT = {
    "Pajek Export", "Writes a graph in Pajek's .net form", FORMATS, "", "", writePajek};

namespace {
ImportFactory<PAJEK_IMPORT> importFactory;
ExportFactory<PAJEK_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
