// The GML reader (a table-driven tokenizer and a parser with an explicit
// nesting bound) and writer, and their plugins.
#include "GmlFormat.h"
#include "FormatRecognition.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace vkfmt {
namespace {

// Deepest list nesting the reader accepts.
const unsigned int MAX_GML_DEPTH = 64;

enum TokenType { T_END, T_KEY, T_INT, T_REAL, T_STRING, T_OPEN, T_CLOSE, T_BAD };

struct Token {
  TokenType type = T_END;
  std::string text;
  unsigned long line = 0;
  std::size_t column = 0;
};

bool isKeyStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isKeyChar(char c) { return isKeyStart(c) || (c >= '0' && c <= '9'); }

// Tokens of one file, pulled one at a time; strings may span lines (their
// text is charged to the budget while the token holds it).
class Lexer {
 public:
  Lexer(TextInput& in, ReadBudget& budget) : in(in), budget(budget) {}

  bool next(Token& t) {
    for (;;) {
      while (pos < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[pos])] == C_SPACE) ++pos;
      if (pos < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[pos])] != C_COMMENT) break;
      if (!in.nextLine(line)) {
        t.type = T_END;
        t.line = in.lineNumber();
        t.column = 0;
        return !in.failed();
      }
      pos = 0;
    }
    t.line = in.lineNumber();
    t.column = pos;
    budget.release(held);
    held = 0;
    t.text.clear();
    const char c = line[pos];
    switch (CHAR_CLASS[static_cast<unsigned char>(c)]) {
      case C_OPEN:
        ++pos;
        t.type = T_OPEN;
        return true;
      case C_CLOSE:
        ++pos;
        t.type = T_CLOSE;
        return true;
      case C_QUOTE:
        return readString(t);
      default:
        break;
    }
    const std::size_t start = pos;
    while (pos < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[pos])] == C_OTHER) ++pos;
    const std::string_view word = line.substr(start, pos - start);
    t.text.assign(word);
    long long i = 0;
    double d = 0;
    if (isKeyStart(word[0])) {
      bool key = true;
      for (char k : word) key = key && isKeyChar(k);
      t.type = key ? T_KEY : T_BAD;
    } else if (parseInteger(word, i)) {
      t.type = T_INT;
    } else if (parseReal(word, d, false)) {
      t.type = T_REAL;
    } else {
      t.type = T_BAD;
    }
    return true;
  }

  const std::string& path() const { return in.path(); }
  std::string failure() const { return in.failure(); }

 private:
  bool readString(Token& t) {
    t.type = T_STRING;
    ++pos;
    for (;;) {
      const std::size_t q = line.find('"', pos);
      if (q != std::string_view::npos) {
        held += q - pos;
        if (!budget.charge(q - pos)) return false;
        t.text.append(line.substr(pos, q - pos));
        pos = q + 1;
        return true;
      }
      held += line.size() - pos + 1;
      if (!budget.charge(line.size() - pos + 1)) return false;
      t.text.append(line.substr(pos));
      t.text += '\n';
      if (!in.nextLine(line)) {
        t.type = T_BAD;
        t.text = "\"";
        return !in.failed();
      }
      pos = 0;
    }
  }

  TextInput& in;
  ReadBudget& budget;
  std::uint64_t held = 0;  // bytes of the token's text charged
  std::string_view line;
  std::size_t pos = 0;
};

struct Field {
  std::string name;
  Value value;
};

class GmlParser {
 public:
  GmlParser(Lexer& lex, GraphBuilder& b) : lex(lex), b(b) {}

  bool parse(std::string& error) {
    bool sawGraph = false;
    while (advance()) {
      if (tok.type == T_END) break;
      if (tok.type != T_KEY) return fail("expected a key", error);
      const std::string key = tok.text;
      if (key == "graph") {
        if (!advance()) return readFailed(error);
        if (tok.type != T_OPEN) return fail("expected '[' after graph", error);
        if (sawGraph) {
          b.warn("only the first graph of the file is read");
          if (!skipList(1, error)) return false;
          dropFields();
          continue;
        }
        sawGraph = true;
        if (!parseGraph(error)) return false;
        continue;
      }
      std::vector<Field> ignored;
      if (!parseValue(key, ignored, 1, error)) return false;
      dropFields();
    }
    if (lexFailed) return readFailed(error);
    if (!sawGraph) return fail("expected a graph [ ... ] list", error);
    for (const Pending& p : pending) {
      const unsigned int s = b.findNode(p.source), t = b.findNode(p.target);
      if (s == GraphBuilder::NONE || t == GraphBuilder::NONE) {
        error = lex.path() + ":" + std::to_string(p.line) + ": edge refers to the undeclared node " +
                (s == GraphBuilder::NONE ? p.source : p.target);
        return false;
      }
      b.setEdgeEnds(p.edge, s, t);
    }
    return true;
  }

 private:
  struct Pending {
    unsigned int edge;
    std::string source, target;
    unsigned long line;
  };

  bool advance() {
    if (b.budget().exceeded() || !lex.next(tok)) {
      lexFailed = true;
      return false;
    }
    return true;
  }

  bool fail(const std::string& what, std::string& error) {
    std::string found;
    switch (tok.type) {
      case T_END: found = "the end of the file"; break;
      case T_OPEN: found = "'['"; break;
      case T_CLOSE: found = "']'"; break;
      case T_STRING: found = "a string"; break;
      case T_BAD: found = tok.text == "\"" ? "an unterminated string" : "'" + tok.text + "'"; break;
      default: found = "'" + tok.text + "'";
    }
    error = lex.path() + ":" + std::to_string(tok.line) + ":" + std::to_string(tok.column + 1) + ": " + what +
            ", found " + found;
    return false;
  }

  bool readFailed(std::string& error) {
    error = lex.failure();
    return false;
  }

  // The value after key (the current token is the key); list values are
  // flattened into fields "key.inner".
  bool parseValue(const std::string& name, std::vector<Field>& out, unsigned int depth, std::string& error) {
    if (!advance()) return readFailed(error);
    long long i = 0;
    double d = 0;
    // NaN and the infinities as the peers write them: NAN, +INF, -INF, Inf, NaN...
    if ((tok.type == T_KEY || tok.type == T_BAD) && parseReal(tok.text, d, true)) {
      keep(out, name, Value::real(d));
      return true;
    }
    switch (tok.type) {
      case T_INT:
        keep(out, name, parseInteger(tok.text, i) ? Value::integer(i) : Value::real(std::strtod(tok.text.c_str(), nullptr)));
        return true;
      case T_REAL:
        parseReal(tok.text, d, false);
        keep(out, name, Value::real(d));
        return true;
      case T_STRING:
        keep(out, name, Value::string(decodeGmlString(tok.text)));
        return true;
      case T_OPEN:
        if (depth >= MAX_GML_DEPTH) return fail("expected lists nested at most 64 deep", error);
        return parseList(name + ".", out, depth + 1, error);
      default:
        return fail("expected a value (a number, a string or a list) for " + name, error);
    }
  }

  // The fields of one top-level item are held until the item is done, and
  // charged to the budget meanwhile.
  void keep(std::vector<Field>& out, const std::string& name, Value v) {
    // A field, the room the vector keeps for more, the field's texts.
    const std::uint64_t bytes = 2 * sizeof(Field) + name.size() + v.text.size();
    heldFields += bytes;
    b.budget().charge(bytes);
    out.push_back({name, std::move(v)});
  }
  void dropFields() {
    b.budget().release(heldFields);
    heldFields = 0;
  }

  bool parseList(const std::string& prefix, std::vector<Field>& out, unsigned int depth, std::string& error) {
    for (;;) {
      if (!advance()) return readFailed(error);
      if (tok.type == T_CLOSE) return true;
      if (tok.type != T_KEY) return fail("expected a key or ']'", error);
      const std::string key = tok.text;
      if (!parseValue(prefix + key, out, depth, error)) return false;
    }
  }

  bool skipList(unsigned int depth, std::string& error) {
    std::vector<Field> ignored;
    return parseList("", ignored, depth, error);
  }

  bool parseGraph(std::string& error) {
    b.setDirected(false);  // GML's default, unless the graph says "directed 1"
    std::vector<Field> fields;
    for (;;) {
      if (!advance()) return readFailed(error);
      if (tok.type == T_CLOSE) return true;
      if (tok.type != T_KEY) return fail("expected a key or ']'", error);
      const std::string key = tok.text;
      const unsigned long line = tok.line;
      const std::size_t column = tok.column;
      fields.clear();
      dropFields();
      if (key == "node" || key == "edge") {
        if (!advance()) return readFailed(error);
        if (tok.type != T_OPEN) return fail("expected '[' after " + key, error);
        if (!parseList("", fields, 2, error)) return false;
        if (!(key == "node" ? addNode(fields, line, column, error) : addEdge(fields, line, error))) return false;
        continue;
      }
      if (!parseValue(key, fields, 2, error)) return false;
      for (const Field& f : fields) {
        bool directed = false;
        if (f.name == "directed" && f.value.kind == Kind::INT) {
          directed = f.value.number != 0;
          b.setDirected(directed);
        } else {
          b.setGraphAttribute(0, f.name, f.value);
        }
      }
    }
  }

  bool addNode(const std::vector<Field>& fields, unsigned long line, std::size_t column, std::string& error) {
    const Field* id = nullptr;
    for (const Field& f : fields)
      if (f.name == "id") id = &f;
    if (!id) {
      error = lex.path() + ":" + std::to_string(line) + ":" + std::to_string(column + 1) +
              ": expected an id in this node";
      return false;
    }
    const std::string text = valueText(id->value);
    if (b.findNode(text) != GraphBuilder::NONE) {
      error = lex.path() + ":" + std::to_string(line) + ":" + std::to_string(column + 1) + ": the node id " + text +
              " is declared twice";
      return false;
    }
    const unsigned int n = b.nodeFor(text);
    for (const Field& f : fields)
      if (&f != id) b.set(GraphBuilder::NODES, column_(f.name), n, f.value);
    return true;
  }

  bool addEdge(const std::vector<Field>& fields, unsigned long line, std::string& error) {
    const Field* ends[2] = {nullptr, nullptr};
    for (const Field& f : fields) {
      if (f.name == "source") ends[0] = &f;
      if (f.name == "target") ends[1] = &f;
    }
    if (!ends[0] || !ends[1]) {
      error = lex.path() + ":" + std::to_string(line) + ": expected a source and a target in this edge";
      return false;
    }
    const std::string s = valueText(ends[0]->value), t = valueText(ends[1]->value);
    const unsigned int sn = b.findNode(s), tn = b.findNode(t);
    const unsigned int e = b.addEdge(sn, tn);
    if (sn == GraphBuilder::NONE || tn == GraphBuilder::NONE) {
      b.budget().charge(sizeof(Pending) + s.size() + t.size());
      pending.push_back({e, s, t, line});
    }
    for (const Field& f : fields)
      if (&f != ends[0] && &f != ends[1]) b.set(GraphBuilder::EDGES, column_(f.name), e, f.value);
    return true;
  }

  int column_(const std::string& name) {
    if (name == lastName) return lastColumn;
    lastName = name;
    lastColumn = b.column(name);
    return lastColumn;
  }

  Lexer& lex;
  GraphBuilder& b;
  Token tok;
  bool lexFailed = false;
  std::vector<Pending> pending;
  std::uint64_t heldFields = 0;
  std::string lastName;
  int lastColumn = -1;
};

}  // namespace

std::string decodeGmlString(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  static const struct {
    const char* name;
    char c;
  } NAMES[] = {{"amp", '&'}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semi = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semi == std::string_view::npos || semi - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view body = text.substr(i + 1, semi - i - 1);
    bool done = false;
    if (body.size() > 1 && body[0] == '#') {
      unsigned long cp = 0;
      const bool hex = body[1] == 'x' || body[1] == 'X';
      std::size_t k = hex ? 2 : 1;
      bool ok = k < body.size();
      for (; k < body.size() && ok; ++k) {
        const char c = body[k];
        int d = (c >= '0' && c <= '9') ? c - '0' : -1;
        if (hex && d < 0 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) d = (c | 0x20) - 'a' + 10;
        ok = d >= 0 && (cp = cp * (hex ? 16 : 10) + d) <= 0x10FFFF;
      }
      if (ok) {
        appendUtf8(out, static_cast<unsigned int>(cp));
        done = true;
      }
    } else {
      for (const auto& n : NAMES)
        if (body == n.name) {
          out += n.c;
          done = true;
        }
    }
    if (done) i = semi;
    else out += text[i];
  }
  return out;
}

std::string encodeGmlString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '&') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The two named entities every GML reader decodes.
    if (c == '"' || c == '&') {
      out += c == '"' ? "&quot;" : "&amp;";
      ++i;
      continue;
    }
    bool valid = true;
    const unsigned int cp = decodeUtf8(text, i, valid);
    out += "&#" + std::to_string(cp) + ";";
  }
  return out;
}

bool readGml(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  in.setBudget(&builder.budget());
  Lexer lex(in, builder.budget());
  GmlParser parser(lex, builder);
  return parser.parse(error);
}

namespace {

void writeValue(std::string& out, Kind kind, const std::string& text) {
  if (kind == Kind::STRING) {
    out += '"';
    out += encodeGmlString(text);
    out += '"';
  } else if (kind == Kind::BOOL) {
    out += text == "true" ? "1" : "0";
  } else if (kind == Kind::DOUBLE && (text == "nan" || text == "inf" || text == "-inf")) {
    out += text == "nan" ? "NAN" : text == "inf" ? "+INF" : "-INF";
  } else {
    out += text;
    // A real must read back as one: give integral doubles a point.
    if (kind == Kind::DOUBLE && text.find_first_of(".eE") == std::string::npos) out += ".0";
  }
}

// Names of more parts than this are not nested (our reader takes lists 64
// deep; indentation grows with the depth).
const std::size_t MAX_NAME_PARTS = 32;

// A key GML can hold: the name itself, or with every other character as '_'.
std::string gmlKey(const std::string& name) {
  std::string key = name;
  for (char& c : key)
    if (!isKeyChar(c)) c = '_';
  if (key.empty() || !isKeyStart(key[0])) key.insert(0, "_");
  return key;
}

// Writes the fields of one element or graph, names "outer.inner" as nested
// lists; fields come sorted by name, so the fields of one list are adjacent.
class FieldWriter {
 public:
  // reserved: the keys the element's own structure uses ("source" and
  // "target" of an edge...); a name starting with one gets a '_' appended.
  FieldWriter(std::string& out, const char* indent, Warnings& warnings, std::vector<std::string> reserved = {})
      : out(out), base(indent), warnings(warnings), reserved(std::move(reserved)) {}
  ~FieldWriter() { closeTo(0); }

  void field(const std::string& name, Kind kind, const std::string& text) {
    std::vector<std::string> parts;
    if (static_cast<std::size_t>(std::count(name.begin(), name.end(), '.')) < MAX_NAME_PARTS) {
      std::size_t start = 0;
      for (;;) {
        const std::size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
      }
    } else {
      parts.push_back(name);
      std::replace(parts[0].begin(), parts[0].end(), '.', '_');
      if (warned.insert(name).second)
        warnings.add("the name \"" + name.substr(0, 40) + "...\" has more than " + std::to_string(MAX_NAME_PARTS) +
                     " dot-separated parts: written as one GML key, dots as '_'");
    }
    for (std::string& p : parts) {
      const std::string key = gmlKey(p);
      if (key != p && warned.insert(name).second)
        warnings.add("the name \"" + name + "\" is written as a GML key with '_' for the characters GML keys cannot hold");
      p = key;
    }
    while (std::find(reserved.begin(), reserved.end(), parts[0]) != reserved.end()) {
      if (warned.insert(name).second)
        warnings.add("\"" + parts[0] + "\" is a key of GML's own: the name \"" + name + "\" is written with '_' appended");
      parts[0] += '_';
    }
    std::size_t shared = 0;
    while (shared < open.size() && shared + 1 < parts.size() && open[shared] == parts[shared]) ++shared;
    closeTo(shared);
    for (std::size_t k = shared; k + 1 < parts.size(); ++k) {
      indent();
      out += parts[k] + " [\n";
      open.push_back(parts[k]);
    }
    indent();
    out += parts.back();
    out += ' ';
    writeValue(out, kind, text);
    out += '\n';
  }

 private:
  void indent() {
    out += base;
    for (std::size_t k = 0; k < open.size(); ++k) out += "  ";
  }
  void closeTo(std::size_t depth) {
    while (open.size() > depth) {
      open.pop_back();
      indent();
      out += "]\n";
    }
  }
  std::string& out;
  const char* base;
  Warnings& warnings;
  std::vector<std::string> open;
  std::unordered_set<std::string> warned;
  const std::vector<std::string> reserved;
};

bool hasParallelEdges(const vkr::Graph& g, bool directed) {
  std::unordered_set<unsigned long long> seen;
  seen.reserve(g.numberOfEdges());
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  for (unsigned int first = 0; first < g.numberOfEdges(); first += 4096) {
    const unsigned int got = g.copyEnds(first, 4096, block.data());
    for (unsigned int k = 0; k < got; ++k) {
      unsigned int s = block[k].first.id, t = block[k].second.id;
      if (!directed && s > t) std::swap(s, t);
      if (!seen.insert((static_cast<unsigned long long>(s) << 32) | t).second) return true;
    }
  }
  return false;
}

}  // namespace

bool writeGml(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings, std::string&) {
  GraphSource source(g, "GML", warnings);
  std::string out = "graph [\n";
  out += source.directed() ? "  directed 1\n" : "  directed 0\n";
  const std::vector<std::pair<std::string, Value>> attributes = graphAttributes(g, source);
  bool multigraph = false;
  for (const auto& a : attributes) multigraph = multigraph || a.first == "multigraph";
  if (!multigraph && hasParallelEdges(g, source.directed())) out += "  multigraph 1\n";
  {
    FieldWriter fields(out, "  ", warnings, {"node", "edge", "directed"});
    for (const auto& a : attributes) {
      if (a.second.kind == Kind::BOOL)
        warnings.add("graph attribute \"" + a.first + "\" is written as 0/1 (GML has no boolean)");
      fields.field(a.first, a.second.kind, valueText(a.second));
    }
  }
  if (!g.subGraphs().empty())
    warnings.add("GML holds no subgraph; " + std::to_string(g.subGraphs().size()) + " subgraph(s) left out");
  for (const Attribute& a : source.attributes())
    if (a.kind == Kind::BOOL) warnings.add("property \"" + a.name + "\" is written as 0/1 (GML has no boolean)");
  // GML node ids are integers: the "id" values when they all are, else 0, 1, ...
  bool integerIds = source.idsFromProperty();
  std::unordered_set<long long> seen;
  for (unsigned int n = 0; n < g.numberOfNodes() && integerIds; ++n) {
    long long v = 0;
    integerIds = parseInteger(source.nodeId(n), v) && v >= -2147483647LL - 1 && v <= 2147483647LL &&
                 std::to_string(v) == source.nodeId(n);
  }
  // Readers name GML nodes by their label (NetworkX refuses a node without
  // one, or two with the same). The identifiers go there unless they are
  // integers: a "label" attribute equal to them is not written again; one
  // with other values is written as "label_" then (with a warning), or as
  // it is beside integer ids when every node has a distinct one.
  const Attribute* labels = nullptr;
  for (const Attribute& a : source.attributes())
    if (a.name == "label" && a.onNodes) labels = &a;
  bool labelsAreIds = labels != nullptr, labelsUsable = labels != nullptr;
  std::unordered_set<std::string> distinct;
  for (unsigned int n = 0; n < g.numberOfNodes() && labels && (labelsAreIds || labelsUsable); ++n) {
    std::string t;
    if (labels->writtenOnNode(n)) labels->appendNodeText(n, t);
    labelsAreIds = labelsAreIds && t == source.nodeId(n);
    labelsUsable = labelsUsable && !t.empty() && distinct.insert(t).second;
  }
  const bool idLabels = labelsAreIds || !integerIds || (labels && !labelsUsable);
  if (source.idsFromProperty() && !integerIds)
    warnings.add("GML node ids are integers: the \"id\" values are written as the nodes' label");
  const std::vector<std::string> reserved =
      idLabels && !labelsAreIds ? std::vector<std::string>{"id", "label"} : std::vector<std::string>{"id"};
  std::string text;
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
    out += "  node [\n    id ";
    out += integerIds ? source.nodeId(n) : std::to_string(n);
    out += '\n';
    if (idLabels) {
      out += "    label ";
      writeValue(out, Kind::STRING, source.nodeId(n));
      out += '\n';
    }
    {
      FieldWriter fields(out, "    ", warnings, reserved);
      for (const Attribute& a : source.attributes()) {
        if (!a.writtenOnNode(n) || (labelsAreIds && &a == labels)) continue;
        text.clear();
        a.appendNodeText(n, text);
        fields.field(a.name, a.kind, text);
      }
    }
    out += "  ]\n";
    if (out.size() > (1 << 16)) {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(e));
    out += "  edge [\n    source ";
    out += integerIds ? source.nodeId(ends.first.id) : std::to_string(ends.first.id);
    out += "\n    target ";
    out += integerIds ? source.nodeId(ends.second.id) : std::to_string(ends.second.id);
    out += '\n';
    {
      FieldWriter fields(out, "    ", warnings, {"source", "target"});
      for (const Attribute& a : source.attributes()) {
        if (!a.writtenOnEdge(e)) continue;
        text.clear();
        a.appendEdgeText(e, text);
        fields.field(a.name, a.kind, text);
      }
    }
    out += "  ]\n";
    if (out.size() > (1 << 16)) {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  if (source.edgeIds()) warnings.add("GML holds no edge identifier; the edges' \"id\" values are left out");
  out += "]\n";
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(os);
}

namespace {
const char* const EXTENSIONS[] = {"gml", nullptr};
const FormatName FORMATS[] = {{"gml", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

extern const ImportFormat GML_IMPORT = {"GML Import", "Reads a graph in GML", FORMATS, "", "", readGml, recogniseGml};
extern const ExportFormat GML_EXPORT = {"GML Export", "Writes a graph in GML (ASCII, &#N; for other characters)",
                                        FORMATS, "", "", writeGml};

namespace {
ImportFactory<GML_IMPORT> importFactory;
ExportFactory<GML_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
