// The node-link JSON reader (RapidJSON's SAX reader over the text input, so
// the document is never held whole) and writer, and their plugins.
#include "NodeLinkFormat.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PropertyInterface.h"

namespace vkfmt {
namespace {

// Nesting kept within bounds whatever the document holds.
const int MAX_DEPTH = 64;

// RapidJSON's input stream over TextInput's bytes.
class InputStream {
 public:
  typedef char Ch;
  explicit InputStream(TextInput& in) : in(in), buffer(1 << 16) {}
  // Refills once every buffered byte is consumed. After the end of the input it gives '\0', which
  // RapidJSON takes as the end of the text.
  Ch Peek() {
    if (pos == end) fill();
    return pos < end ? buffer[pos] : '\0';
  }
  Ch Take() {
    const Ch c = Peek();
    if (pos < end) {
      ++pos;
      ++taken;
    }
    return c;
  }
  // Counted apart from pos, which starts again at 0 with each refill; readNodeLink reports it as
  // the byte offset of an error.
  std::size_t Tell() const { return taken; }
  // The Put functions complete RapidJSON's stream interface. Only parsing in place uses them, and
  // this reader does not parse in place.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  std::size_t PutEnd(Ch*) { return 0; }

 private:
  // The old bytes are overwritten, so it may run only when pos has reached end. A read of 0 bytes
  // leaves pos equal to end, which Peek shows as '\0'.
  void fill() {
    pos = 0;
    end = in.read(buffer.data(), buffer.size());
  }
  TextInput& in;
  std::vector<char> buffer;
  std::size_t pos = 0, end = 0, taken = 0;
};

// Where the reader is in the document.
enum Place { TOP, GRAPH, NODES, NODE, LINKS, LINK, SKIP };

// Turns parser events into builder calls. While skipDepth is 0, place says which known container
// is open and key which member comes next; above 0, events are turned back into JSON text in
// skipped. A callback returns false to stop the parse, with the reason in problem, which stays
// empty when RapidJSON itself rejects the text.
class Handler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler> {
 public:
  Handler(GraphBuilder& b, const std::string& path) : b(b), path(path) {}

  bool Null() { return scalar(Value(), "null"); }
  bool Bool(bool v) { return scalar(Value::boolean(v), v ? "true" : "false"); }
  bool Int(int v) { return scalar(Value::integer(v), std::to_string(v)); }
  bool Uint(unsigned v) { return scalar(Value::integer(v), std::to_string(v)); }
  bool Int64(int64_t v) { return scalar(Value::integer(v), std::to_string(v)); }
  bool Uint64(uint64_t v) { return scalar(Value::real(static_cast<double>(v)), std::to_string(v)); }
  bool Double(double v) { return scalar(Value::real(v), realText(v)); }
  // Numbers arrive as their text (the reader's own conversion is not
  // exact, and undefined for some inputs): integers as integers, the rest as
  // the double nearest to the text.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view text(s, n);
    long long i = 0;
    double d = 0;
    // "12" and "-7" hold none of these characters and become integers; "1.0", "1e3" and "NaN"
    // become doubles. An integer that parseInteger refuses falls through to the double.
    if (text.find_first_of(".eEIN") == std::string_view::npos && parseInteger(text, i))
      return scalar(Value::integer(i), std::string(text));
    if (!parseReal(text, d, true)) return fail("the number " + std::string(text) + " is out of range");
    return scalar(Value::real(d), std::string(text));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    return scalar(Value::string(std::string_view(s, n)), std::string(s, n), true);
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    // Outside skipped text the name is kept for the value that follows; it is copied because the
    // reader's buffer is reused. Inside, the name is part of the text.
    if (skipDepth == 0)
      key.assign(s, n);
    else if (skipDepth > 0)
      skipKey(s, n);
    return true;
  }
  bool StartObject() { return open(true); }
  bool EndObject(rapidjson::SizeType) { return close(true); }
  bool StartArray() { return open(false); }
  bool EndArray(rapidjson::SizeType) { return close(false); }

  std::string problem;
  bool sawNodes = false, directed = false, sawDirected = false;

 private:
  bool fail(const std::string& what) {
    if (problem.empty()) problem = what;
    return false;
  }

  // Inside an array or object kept as text: appends its JSON.
  void skipText(const std::string& text, bool isString = false) {
    // needComma has one flag for each open container. For [1,{"a":2}] the 1 gets no comma and sets
    // the flag, the { gets one and pushes a fresh flag, and the name clears that flag after its
    // colon, so the 2 follows without a comma.
    if (needComma.back()) skipped += ',';
    needComma.back() = true;
    if (isString) {
      // The parser has already decoded the escapes, so the string goes through a Writer to get its
      // quotes and escapes back.
      rapidjson::StringBuffer sb;
      rapidjson::Writer<rapidjson::StringBuffer> w(sb);
      w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
      skipped += sb.GetString();
    } else {
      skipped += text;
    }
  }
  void skipKey(const char* s, rapidjson::SizeType n) {
    skipText(std::string(s, n), true);
    skipped += ':';
    needComma.back() = false;
  }

  // Takes a value in both forms: v becomes an attribute or property, while text names nodes and
  // rebuilds skipped JSON.
  bool scalar(const Value& v, const std::string& text, bool isString = false) {
    if (skipDepth > 0) {
      skipText(text, isString);
      return true;
    }
    switch (place.empty() ? TOP : place.back()) {
      case TOP:
        if (key == "directed" && v.kind == Kind::BOOL) {
          directed = v.number != 0;
          sawDirected = true;
        }
        return true;
      case GRAPH:
        if (v.kind != Kind::NONE) b.setGraphAttribute(0, key, v);
        return true;
      case NODE:
        // Identifiers go by their text, so 1 and "1" name the same node.
        if (key == "id") {
          if (v.kind == Kind::NONE) return fail("a node's \"id\" is null");
          if (b.findNode(text) != GraphBuilder::NONE)
            return fail("the node id " + text + " is declared twice");
          element = b.nodeFor(text);
          haveElement = true;
          // Members may precede "id" (writeNodeLink puts "id" last), so their values wait in
          // pending until the node has its number.
          for (auto& p : pending) b.set(GraphBuilder::NODES, p.first, element, p.second);
          pending.clear();
          return true;
        }
        return member(GraphBuilder::NODES, v);
      case LINK:
        if (key == "source" || key == "target") {
          if (v.kind == Kind::NONE) return fail("a link's \"" + key + "\" is null");
          (key == "source" ? source : target) = text;
          (key == "source" ? haveSource : haveTarget) = true;
          return true;
        }
        return member(GraphBuilder::EDGES, v);
      default:
        return fail("expected an object in \"" + std::string(place.back() == NODES ? "nodes" : "links") +
                    "\"");
    }
  }

  // A member of a node or link: set now, or kept until the element is known.
  bool member(GraphBuilder::Side side, const Value& v) {
    // Nulls leave before b.column(key), so a member that is null throughout gets no column from
    // here.
    if (v.kind == Kind::NONE) return true;
    const int column = b.column(key);
    if (side == GraphBuilder::NODES && haveElement)
      b.set(side, column, element, v);
    else
      pending.emplace_back(column, v);
    return true;
  }

  bool open(bool object) {
    // Checked before anything is pushed: with 64 containers open, known and skipped together, a
    // 65th is refused.
    if (static_cast<int>(place.size()) + (skipDepth > 0 ? skipDepth : 0) >= MAX_DEPTH)
      return fail("nested more than " + std::to_string(MAX_DEPTH) + " deep");
    if (skipDepth > 0) {
      if (needComma.back()) skipped += ',';
      needComma.back() = true;
      skipped += object ? '{' : '[';
      needComma.push_back(false);
      ++skipDepth;
      return true;
    }
    // Known containers are recognised by place, key and bracket type together. A "nodes" member
    // holding an object therefore falls through to the skipped text and does not set sawNodes.
    const Place at = place.empty() ? TOP : place.back();
    if (place.empty()) {
      if (!object) return fail("expected a JSON object");
      place.push_back(TOP);
      return true;
    }
    if (at == TOP && object && key == "graph") return push(GRAPH);
    if (at == TOP && !object && key == "nodes") {
      sawNodes = true;
      return push(NODES);
    }
    if (at == TOP && !object && (key == "links" || key == "edges")) return push(LINKS);
    if (at == NODES && object) {
      haveElement = false;
      pending.clear();
      return push(NODE);
    }
    if (at == LINKS && object) {
      haveSource = haveTarget = false;
      pending.clear();
      return push(LINK);
    }
    if (at == NODES || at == LINKS)
      return fail(std::string("expected an object in \"") + (at == NODES ? "nodes" : "links") + "\"");
    // Anything else nested: its JSON text, as a string value.
    skipped = object ? "{" : "[";
    needComma.assign(1, false);
    skipDepth = 1;
    skipKeyName = key;
    return true;
  }

  bool push(Place p) {
    place.push_back(p);
    return true;
  }

  bool close(bool object) {
    if (skipDepth > 0) {
      skipped += object ? '}' : ']';
      needComma.pop_back();
      // Only the outermost bracket ends the skipped text; the inner ones just add to it.
      if (--skipDepth > 0) return true;
      skipDepth = 0;
      key = skipKeyName;
      const Place at = place.back();
      if (at == NODE || at == LINK || at == GRAPH) {
        b.warn(path + ": arrays and objects in values are kept as their JSON text (\"" + key + "\")");
        // With skipDepth back at 0, scalar treats the text as an ordinary string member. An "id"
        // of ["a",1] thus gives a node identified by that text.
        return scalar(Value::string(skipped), skipped, true);
      }
      return true;
    }
    const Place at = place.back();
    place.pop_back();
    if (at == NODE && !haveElement) return fail("a node without \"id\"");
    if (at == LINK) {
      if (!haveSource || !haveTarget) return fail("a link without \"source\" and \"target\"");
      // The edge is made only at the closing brace, because "source" and "target" may come in any
      // order among the other members.
      const unsigned int e = b.addEdge(b.nodeFor(source), b.nodeFor(target));
      for (auto& p : pending) b.set(GraphBuilder::EDGES, p.first, e, p.second);
      pending.clear();
    }
    return true;
  }

  GraphBuilder& b;
  // A reference: the path given to the constructor must outlive the handler.
  const std::string& path;
  // The known containers open now, innermost last; it stays unchanged inside skipped text.
  std::vector<Place> place;
  std::string key, source, target, skipped, skipKeyName;
  std::vector<bool> needComma;
  int skipDepth = 0;
  unsigned int element = 0;
  bool haveElement = false, haveSource = false, haveTarget = false;
  // Column and value of the members read before their node or edge has a number.
  std::vector<std::pair<int, Value>> pending;
};

bool canonicalInteger(const std::string& s) {
  long long v = 0;
  // The round trip refuses spellings that a number would lose: "007" parses to 7, and "7" is not
  // "007".
  return parseInteger(s, v) && std::to_string(v) == s;
}

bool hasParallel(const vkr::Graph& g, bool directed) {
  std::unordered_set<unsigned long long> seen;
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    unsigned int s = g.ends(vkr::edge(e)).first.id, t = g.ends(vkr::edge(e)).second.id;
    // Undirected ends are put in order first, so 5-2 and 2-5 both give the key for (2, 5) and
    // count as parallel; in a directed graph they stay distinct.
    if (!directed && s > t) std::swap(s, t);
    // The two 32-bit ids fill one 64-bit key: (2, 5) gives 2 * 4294967296 + 5 = 8589934597.
    if (!seen.insert((static_cast<unsigned long long>(s) << 32) | t).second) return true;
  }
  return false;
}

// NaN and infinity need the flag: without it Double() writes nothing for them and the member would
// lack its value. readNodeLink sets the matching parse flag.
typedef rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                          rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>
    JsonWriter;

void writeValue(JsonWriter& w, Kind kind, const std::string& text) {
  // Text that does not parse as its kind is written as a string. w.Double keeps a fraction on
  // whole numbers (3 is written 3.0), so RawNumber reads them back as doubles.
  double d = 0;
  long long i = 0;
  if (kind == Kind::BOOL)
    w.Bool(text == "true");
  else if ((kind == Kind::INT || kind == Kind::LONG) && parseInteger(text, i))
    w.Int64(i);
  else if (kind == Kind::DOUBLE && parseReal(text, d, true))
    w.Double(d);
  else
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace

vkr::Recognition recogniseNodeLink(std::string_view head) {
  vkr::Recognition r;
  // "nodes" followed by an array of objects, or a "links" member.
  const std::size_t nodes = head.find("\"nodes\"");
  bool arrayOfObjects = false;
  if (nodes != std::string_view::npos) {
    // 7 is the length of "nodes" with its quotes. From here i is tested before each head[i],
    // because head may end at any point.
    std::size_t i = nodes + 7;
    const auto skipBlank = [&] {
      while (i < head.size() && (head[i] == ' ' || head[i] == '\n' || head[i] == '\r' || head[i] == '\t'))
        ++i;
    };
    skipBlank();
    if (i < head.size() && head[i] == ':') ++i;
    skipBlank();
    if (i < head.size() && head[i] == '[') {
      ++i;
      skipBlank();
      arrayOfObjects = i < head.size() && (head[i] == '{' || head[i] == ']');
    }
  }
  if (arrayOfObjects || head.find("\"links\"") != std::string_view::npos) {
    r.score = 80;
    r.format = "node-link";
  }
  return r;
}

bool readNodeLink(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  InputStream stream(in);
  Handler handler(builder, path);
  rapidjson::Reader reader;
  // The iterative flag keeps nesting off the call stack, and the last flag makes numbers arrive as
  // text in RawNumber.
  const rapidjson::ParseResult ok =
      reader.Parse<rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag |
                   rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
  // An input failure can look like a cut-off document to the parser, so it is reported before any
  // parse error.
  if (in.failed()) {
    error = in.failure();
    return false;
  }
  if (!ok) {
    error = path + ": at byte " + std::to_string(ok.Offset()) + ": " +
            (handler.problem.empty() ? "not a JSON document (" + std::to_string(ok.Code()) + ")"
                                     : handler.problem);
    if (handler.problem.empty()) {
      // Indexed by RapidJSON's ParseErrorCode, so the order must follow that enum; codes past the
      // table keep the numbered message set above.
      static const char* const WHY[] = {"",
                                        "empty document",
                                        "more than one value",
                                        "expected a value",
                                        "expected a member name",
                                        "expected ':'",
                                        "expected ',' or '}'",
                                        "expected ',' or ']'",
                                        "bad \\u escape",
                                        "bad surrogate pair",
                                        "bad escape",
                                        "unterminated string",
                                        "invalid UTF-8",
                                        "number too big",
                                        "expected a fraction",
                                        "expected an exponent"};
      const unsigned code = static_cast<unsigned>(ok.Code());
      if (code < sizeof WHY / sizeof WHY[0])
        error = path + ": at byte " + std::to_string(ok.Offset()) + ": " + WHY[code];
    }
    return false;
  }
  if (!handler.sawNodes) {
    error = path + ": expected a node-link document (a \"nodes\" array of objects)";
    return false;
  }
  // Set after the parse because "directed" may stand anywhere in the top-level object.
  builder.setDirected(handler.directed);
  return true;
}

bool writeNodeLink(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings,
                   std::string&) {
  GraphSource source(g, "node-link JSON", warnings);
  if (!g.subGraphs().empty())
    warnings.add("node-link JSON holds no subgraph; " + std::to_string(g.subGraphs().size()) +
                 " subgraph(s) left out");
  // All or nothing: a single identifier such as "n1" or "007" makes every one a string.
  bool numericIds = g.numberOfNodes() > 0;
  for (unsigned int n = 0; n < g.numberOfNodes() && numericIds; ++n)
    numericIds = canonicalInteger(source.nodeId(n));
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  // Clearing the buffer leaves the writer's own nesting state intact, so the next element still
  // gets its comma.
  const auto flush = [&] {
    os.write(sb.GetString(), static_cast<std::streamsize>(sb.GetSize()));
    sb.Clear();
    return static_cast<bool>(os);
  };
  const auto id = [&](unsigned int n) {
    const std::string& text = source.nodeId(n);
    // std::stoll cannot throw here, as canonicalInteger has accepted every identifier.
    if (numericIds)
      w.Int64(std::stoll(text));
    else
      w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  };
  w.StartObject();
  w.Key("directed");
  w.Bool(source.directed());
  w.Key("multigraph");
  w.Bool(hasParallel(g, source.directed()));
  w.Key("graph");
  w.StartObject();
  for (const auto& a : graphAttributes(g, source)) {
    w.Key(a.first.data(), static_cast<rapidjson::SizeType>(a.first.size()));
    writeValue(w, a.second.kind, valueText(a.second));
  }
  w.EndObject();
  std::string text;
  w.Key("nodes");
  w.StartArray();
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
    w.StartObject();
    for (const Attribute& a : source.attributes()) {
      if (!a.onNodes || !a.writtenOnNode(n)) continue;
      text.clear();
      a.appendNodeText(n, text);
      w.Key(a.name.data(), static_cast<rapidjson::SizeType>(a.name.size()));
      writeValue(w, a.kind, text);
    }
    w.Key("id");
    id(n);
    w.EndObject();
    // The buffer goes out once it passes 65536 bytes, so it does not grow with the graph; a stream
    // failure ends the writing.
    if (sb.GetSize() > (1 << 16) && !flush()) return false;
  }
  w.EndArray();
  w.Key("links");
  w.StartArray();
  vkr::PropertyInterface* edgeIds = source.edgeIds();
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(e));
    w.StartObject();
    for (const Attribute& a : source.attributes()) {
      if (!a.onEdges || !a.writtenOnEdge(e)) continue;
      text.clear();
      a.appendEdgeText(e, text);
      w.Key(a.name.data(), static_cast<rapidjson::SizeType>(a.name.size()));
      writeValue(w, a.kind, text);
    }
    if (edgeIds) {
      const std::string eid = edgeIds->getEdgeStringValue(vkr::edge(e));
      if (!eid.empty()) {
        w.Key("id");
        w.String(eid.data(), static_cast<rapidjson::SizeType>(eid.size()));
      }
    }
    w.Key("source");
    id(ends.first.id);
    w.Key("target");
    id(ends.second.id);
    w.EndObject();
    if (sb.GetSize() > (1 << 16) && !flush()) return false;
  }
  w.EndArray();
  w.EndObject();
  sb.Put('\n');
  return flush();
}

namespace {
const char* const EXTENSIONS[] = {nullptr};
const FormatName FORMATS[] = {{"node-link", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

// extern gives external linkage, which a const at namespace scope lacks by default.
extern const ImportFormat NODE_LINK_IMPORT = {
    "Node-Link Import", "Reads a graph in node-link JSON", FORMATS, "", "", readNodeLink, recogniseNodeLink};
extern const ExportFormat NODE_LINK_EXPORT = {
    "Node-Link Export", "Writes a graph in node-link JSON", FORMATS, "", "", writeNodeLink};

namespace {
ImportFactory<NODE_LINK_IMPORT> importFactory;
ExportFactory<NODE_LINK_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
