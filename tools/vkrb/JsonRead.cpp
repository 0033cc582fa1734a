// Reading the JSON document of `vkrb dump` into a graph. RapidJSON parses the
// text into a document tree (iteratively, so nesting costs no stack); numbers
// are taken as their texts and converted here with std::from_chars, which is
// exact. The tree is then walked twice: once to build the subgraph hierarchy,
// once for attributes and properties, whose graph values may name any
// subgraph of the document.
#include "JsonRead.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vekra/DataSet.h"
#include "vekra/GraphAbstract.h"
#include "vekra/Properties.h"
#include "vekra/PropertyClasses.h"

namespace vkrb {
namespace {

typedef rapidjson::Document Document;
typedef rapidjson::Value Value;

// ---------------------------------------------------------------- parsing

// The SAX handler between RapidJSON's reader and the document tree: numbers
// arrive as their texts and are stored exactly as the int, unsigned or double
// they denote ("-0" stays a negative zero). A number beyond the range of a
// double stops the parse, with the reason left in error.
class ExactNumbers {
 public:
  ExactNumbers(Document& doc, std::string& error) : doc(doc), error(error) {}

  bool Null() { return doc.Null(); }
  bool Bool(bool b) { return doc.Bool(b); }
  bool Int(int i) { return doc.Int(i); }
  bool Uint(unsigned u) { return doc.Uint(u); }
  bool Int64(std::int64_t i) { return doc.Int64(i); }
  bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
  bool Double(double d) { return doc.Double(d); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
  bool StartObject() { return doc.StartObject(); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
  bool EndObject(rapidjson::SizeType members) { return doc.EndObject(members); }
  bool StartArray() { return doc.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) { return doc.EndArray(elements); }

  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const char* end = s + n;
    const bool integral = std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (integral && *s == '-') {
      std::int64_t v = 0;
      const std::from_chars_result r = std::from_chars(s, end, v);
      if (r.ec == std::errc() && r.ptr == end) return v == 0 ? doc.Double(-0.0) : doc.Int64(v);
    } else if (integral) {
      std::uint64_t v = 0;
      const std::from_chars_result r = std::from_chars(s, end, v);
      if (r.ec == std::errc() && r.ptr == end) return doc.Uint64(v);
    }
    double d = 0;
    const std::from_chars_result r = std::from_chars(s, end, d);
    if (r.ec == std::errc() && r.ptr == end) return doc.Double(d);
    if (r.ec == std::errc::result_out_of_range) {
      // Too small gives the nearest of zero and the denormals, too large fails.
      const std::string text(s, n);
      d = std::strtod(text.c_str(), nullptr);
      if (std::isfinite(d)) return doc.Double(d);
    }
    error = "number out of the range of a double";
    return false;
  }

 private:
  Document& doc;
  std::string& error;
};

// "LINE:COLUMN" of a byte offset, both counted from 1, columns in bytes.
std::string position(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  const std::size_t lineStart = text.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
  const std::size_t column = offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  return std::to_string(line) + ":" + std::to_string(column);
}

bool parse(const std::string& text, Document& doc, std::string& error) {
  // The reader would take a NUL byte for the end of the input.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    error = position(text, nul) + ": a NUL byte, which JSON does not allow";
    return false;
  }
  rapidjson::ParseResult result;
  std::string numberError;
  auto generator = [&](Document& handlerDoc) {
    ExactNumbers handler(handlerDoc, numberError);
    rapidjson::MemoryStream in(text.data(), text.size());
    rapidjson::Reader reader;
    result = reader.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                          rapidjson::kParseNumbersAsStringsFlag>(in, handler);
    return !result.IsError();
  };
  doc.Populate(generator);
  if (!result.IsError()) return true;
  error = position(text, result.Offset()) + ": " +
          (numberError.empty() ? std::string(rapidjson::GetParseError_En(result.Code())) : numberError);
  return false;
}

// ---------------------------------------------------------------- where

// Bad input found while the tree is turned into a graph; caught by
// readGraphJson, it never leaves this file.
struct BadInput {
  std::string message;
};

// The start of a Path: the text of the place it is relative to.
class Origin {
 public:
  virtual ~Origin() {}
  virtual std::string text() const = 0;
};

// The document itself.
class TopOrigin : public Origin {
 public:
  std::string text() const override { return ""; }
};

// Where a value sits in the document: a chain of enclosing members and array
// positions that lives on the walk's stack, below an origin. The text is
// made only for a message.
class Path {
 public:
  explicit Path(const Origin& origin) : parent(nullptr), origin(&origin), key(nullptr), index(0) {}

  Path member(const char* name) const { return Path(this, name, 0); }
  Path at(std::size_t i) const { return Path(this, nullptr, i); }

  std::string str() const {
    std::vector<const Path*> chain;
    for (const Path* p = this; p != nullptr; p = p->parent) chain.push_back(p);
    std::string text = chain.back()->origin->text();
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
      if ((*it)->key != nullptr)
        text += (text.empty() ? "" : ".") + std::string((*it)->key);
      else
        text += "[" + std::to_string((*it)->index) + "]";
    }
    return text.empty() ? "document" : text;
  }

  [[noreturn]] void fail(const std::string& why) const { throw BadInput{str() + ": " + why}; }

 private:
  Path(const Path* parent, const char* key, std::size_t index)
      : parent(parent), origin(nullptr), key(key), index(index) {}

  const Path* parent;
  const Origin* origin;
  const char* key;
  std::size_t index;
};

std::string quoted(const Value& s) { return "\"" + std::string(s.GetString(), s.GetStringLength()) + "\""; }

// The members of an object, each checked against the names the form allows
// and found at most once.
class Members {
 public:
  Members(const Value& v, const Path& path, std::initializer_list<const char*> allowed)
      : path(path), names(allowed), values(allowed.size(), nullptr) {
    if (!v.IsObject()) path.fail("expected an object");
    for (Value::ConstMemberIterator m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
      const std::string name(m->name.GetString(), m->name.GetStringLength());
      std::size_t k = 0;
      while (k < names.size() && name != names[k]) ++k;
      if (k == names.size()) path.fail("unknown member " + quoted(m->name));
      if (values[k] != nullptr) path.fail("member " + quoted(m->name) + " given twice");
      values[k] = &m->value;
    }
  }

  // The member's value, or null when it is absent.
  const Value* find(const char* name) const {
    for (std::size_t k = 0; k < names.size(); ++k)
      if (std::string(name) == names[k]) return values[k];
    return nullptr;
  }
  const Value& need(const char* name) const {
    const Value* v = find(name);
    if (v == nullptr) path.fail("missing member \"" + std::string(name) + "\"");
    return *v;
  }

 private:
  const Path& path;
  std::vector<const char*> names;
  std::vector<const Value*> values;
};

const Value& array(const Value& v, const Path& p, const char* what) {
  if (!v.IsArray()) p.fail(std::string("expected ") + what);
  return v;
}

// ---------------------------------------------------------------- values

// What value readers need besides the value: the root, to resolve graph ids.
struct Context {
  vkr::Graph& root;
};

const char ID_RANGE[] = " (an integer from 0 to 4294967294)";

unsigned int readId(const Value& v, const Path& p, const char* what) {
  if (!v.IsUint() || v.GetUint() == 0xFFFFFFFFu) p.fail(std::string("expected ") + what + ID_RANGE);
  return v.GetUint();
}

bool isNegativeZero(const Value& v) { return v.IsDouble() && v.GetDouble() == 0.0 && std::signbit(v.GetDouble()); }

double readDouble(const Value& v, const Path& p) {
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) {
    const std::string s(v.GetString(), v.GetStringLength());
    if (s == "nan") return std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
  }
  p.fail("expected a number, or \"nan\", \"inf\" or \"-inf\"");
}

float readFloat(const Value& v, const Path& p) {
  const double d = readDouble(v, p);
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) p.fail("number out of the range of a float");
  return static_cast<float>(d);
}

std::string readString(const Value& v, const Path& p) {
  if (!v.IsString()) p.fail("expected a string");
  return std::string(v.GetString(), v.GetStringLength());
}

void readValue(const Value& v, const Path& p, Context&, bool& out) {
  if (!v.IsBool()) p.fail("expected true or false");
  out = v.GetBool();
}

void readValue(const Value& v, const Path& p, Context&, int& out) {
  if (isNegativeZero(v)) {
    out = 0;
    return;
  }
  if (!v.IsInt()) p.fail("expected an integer from -2147483648 to 2147483647");
  out = v.GetInt();
}

void readValue(const Value& v, const Path& p, Context&, double& out) { out = readDouble(v, p); }

void readValue(const Value& v, const Path& p, Context&, std::string& out) { out = readString(v, p); }

void readValue(const Value& v, const Path& p, Context&, vkr::Coord& out) {
  if (!v.IsArray() || v.Size() != 3) p.fail("expected [x, y, z]");
  for (unsigned int i = 0; i < 3; ++i) out[i] = readFloat(v[i], p.at(i));
}

void readValue(const Value& v, const Path& p, Context&, vkr::Color& out) {
  if (!v.IsArray() || v.Size() != 4) p.fail("expected [r, g, b, a]");
  for (unsigned int i = 0; i < 4; ++i) {
    if (!v[i].IsUint() || v[i].GetUint() > 255) p.at(i).fail("expected an integer from 0 to 255");
    out[i] = static_cast<unsigned char>(v[i].GetUint());
  }
}

void readValue(const Value& v, const Path& p, Context& cx, vkr::Graph*& out) {
  if (v.IsNull()) {
    out = nullptr;
    return;
  }
  if (!v.IsUint() || v.GetUint() == 0) p.fail("expected the id of a subgraph, or null");
  out = cx.root.findDescendantGraph(v.GetUint());
  if (out == nullptr) p.fail("no subgraph has the id " + std::to_string(v.GetUint()));
}

void readValue(const Value& v, const Path& p, Context&, std::set<vkr::edge>& out) {
  array(v, p, "an array of edge ids");
  out.clear();
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) out.insert(vkr::edge(readId(v[i], p.at(i), "an edge id")));
}

template <typename T>
void readValue(const Value& v, const Path& p, Context& cx, std::vector<T>& out) {
  array(v, p, "an array");
  out.clear();
  out.reserve(v.Size());
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    T element = T();
    readValue(v[i], p.at(i), cx, element);
    out.push_back(element);
  }
}

void readValue(const Value& v, const Path& p, Context& cx, std::vector<bool>& out) {
  array(v, p, "an array");
  out.clear();
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    bool element = false;
    readValue(v[i], p.at(i), cx, element);
    out.push_back(element);
  }
}

// ---------------------------------------------------------------- properties

// A "nodeValues" or "edgeValues" list: [[id, value], ...], each handed to set.
template <typename Element, typename ValueType, typename Set>
void readValueList(const Value* list, const Path& p, Context& cx, const char* idName, Set set) {
  if (list == nullptr) return;
  array(*list, p, "an array of [id, value] pairs");
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const Path rp = p.at(i);
    const Value& record = (*list)[i];
    if (!record.IsArray() || record.Size() != 2) rp.fail("expected [id, value]");
    const unsigned int id = readId(record[0], rp.at(0), idName);
    ValueType value = ValueType();
    readValue(record[1], rp.at(1), cx, value);
    set(Element(id), value);
  }
}

template <class P>
void readPropertyOf(vkr::Graph& g, const std::string& name, const Members& m, const Path& p, Context& cx) {
  P* prop = g.getLocalProperty<P>(name);  // the graph has no property of that name yet
  typedef typename P::NodeValue NodeValue;
  typedef typename P::EdgeValue EdgeValue;
  if (const Value* d = m.find("nodeDefault")) {
    NodeValue v = NodeValue();
    readValue(*d, p.member("nodeDefault"), cx, v);
    prop->setAllNodeValue(v);
  }
  if (const Value* d = m.find("edgeDefault")) {
    EdgeValue v = EdgeValue();
    readValue(*d, p.member("edgeDefault"), cx, v);
    prop->setAllEdgeValue(v);
  }
  readValueList<vkr::node, NodeValue>(m.find("nodeValues"), p.member("nodeValues"), cx, "a node id",
                                      [prop](vkr::node n, const NodeValue& v) { prop->setNodeValue(n, v); });
  readValueList<vkr::edge, EdgeValue>(m.find("edgeValues"), p.member("edgeValues"), cx, "an edge id",
                                      [prop](vkr::edge e, const EdgeValue& v) { prop->setEdgeValue(e, v); });
}

void readProperties(const Value* list, const Path& p, vkr::Graph& g, Context& cx) {
  if (list == nullptr) return;
  array(*list, p, "an array of properties");
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const Path pp = p.at(i);
    const Members m((*list)[i], pp, {"name", "type", "nodeDefault", "edgeDefault", "nodeValues", "edgeValues"});
    const std::string name = readString(m.need("name"), pp.member("name"));
    const std::string typeName = readString(m.need("type"), pp.member("type"));
    // An unknown type is reported before a repeated name.
    const bool known = vkr::withPropertyClass(typeName, [&](auto tag) {
      if (g.hasLocalProperty(name)) pp.member("name").fail("a property named " + quoted(m.need("name")) + " is given twice");
      readPropertyOf<typename decltype(tag)::type>(g, name, m, pp, cx);
    });
    if (!known) pp.member("type").fail("unknown property type " + quoted(m.need("type")));
  }
}

// ---------------------------------------------------------------- attributes

template <typename T>
T readAs(const Value& v, const Path& p, Context& cx) {
  T value = T();
  readValue(v, p, cx, value);
  return value;
}

// An attribute array into ds; depth counts the sets open, ds's included.
void readAttributes(const Value* list, const Path& p, vkr::DataSet& ds, unsigned int depth, Context& cx) {
  if (list == nullptr) return;
  array(*list, p, "an array of attributes");
  if (depth > vkr::DataSet::MAX_DEPTH) p.fail("attribute sets nested deeper than 64");
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const Path ap = p.at(i);
    const Members m((*list)[i], ap, {"name", "type", "value"});
    const std::string key = readString(m.need("name"), ap.member("name"));
    const std::string type = readString(m.need("type"), ap.member("type"));
    const Value& v = m.need("value");
    const Path vp = ap.member("value");
    if (ds.exist(key)) ap.member("name").fail("an attribute named " + quoted(m.need("name")) + " is given twice");
    if (type == "bool") {
      ds.set(key, readAs<bool>(v, vp, cx));
    } else if (type == "int") {
      ds.set(key, readAs<int>(v, vp, cx));
    } else if (type == "uint") {
      if (!v.IsUint()) vp.fail("expected an integer from 0 to 4294967295");
      ds.set(key, static_cast<unsigned int>(v.GetUint()));
    } else if (type == "long") {
      if (!v.IsInt64() && !isNegativeZero(v)) vp.fail("expected an integer from -2^63 to 2^63-1");
      ds.set(key, static_cast<long>(v.IsInt64() ? v.GetInt64() : 0));
    } else if (type == "double") {
      ds.set(key, readDouble(v, vp));
    } else if (type == "float") {
      ds.set(key, readFloat(v, vp));
    } else if (type == "string") {
      ds.set(key, readString(v, vp));
    } else if (type == "color") {
      ds.set(key, readAs<vkr::Color>(v, vp, cx));
    } else if (type == "coord") {
      ds.set(key, readAs<vkr::Coord>(v, vp, cx));
    } else if (type == "size") {
      ds.setSize(key, readAs<vkr::Coord>(v, vp, cx));
    } else if (type == "DataSet") {
      vkr::DataSet inner;
      readAttributes(&v, vp, inner, depth + 1, cx);
      ds.set(key, inner);
    } else if (type == "vector<int>") {
      ds.set(key, readAs<std::vector<int>>(v, vp, cx));
    } else if (type == "vector<double>") {
      ds.set(key, readAs<std::vector<double>>(v, vp, cx));
    } else if (type == "vector<string>") {
      ds.set(key, readAs<std::vector<std::string>>(v, vp, cx));
    } else if (type == "vector<bool>") {
      ds.set(key, readAs<std::vector<bool>>(v, vp, cx));
    } else if (type == "vector<color>") {
      ds.set(key, readAs<std::vector<vkr::Color>>(v, vp, cx));
    } else if (type == "vector<coord>") {
      ds.set(key, readAs<std::vector<vkr::Coord>>(v, vp, cx));
    } else {
      ap.member("type").fail("unknown attribute type " + quoted(m.need("type")));
    }
  }
}

// ---------------------------------------------------------------- graphs

const std::initializer_list<const char*> GRAPH_MEMBERS = {"id", "nodes", "edges", "attributes", "properties",
                                                          "subgraphs"};

// One GRAPH object of the document and the graph made from it, with its
// place: the position in its parent's "subgraphs" of the entry parent.
struct GraphEntry {
  const Value* object;
  vkr::Graph* graph;
  std::size_t parent;  // NO_PARENT for the root
  std::size_t position;
};
const std::size_t NO_PARENT = static_cast<std::size_t>(-1);

// The place of a GRAPH object, "graph.subgraphs[1].subgraphs[0]", made from
// the entries only for a message: nesting as deep as the document's costs no
// text until then.
class GraphOrigin : public Origin {
 public:
  GraphOrigin(const std::deque<GraphEntry>& graphs, std::size_t index) : graphs(graphs), index(index) {}
  std::string text() const override {
    std::vector<std::size_t> positions;
    for (std::size_t i = index; graphs[i].parent != NO_PARENT; i = graphs[i].parent)
      positions.push_back(graphs[i].position);
    std::string text = "graph";
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
      text += ".subgraphs[" + std::to_string(*it) + "]";
    return text;
  }

 private:
  const std::deque<GraphEntry>& graphs;
  std::size_t index;
};

// Delivers the ids of a vector as elements, for the iterator forms of
// addNodes/addEdges.
template <typename Element>
class IdList : public vkr::Iterator<Element> {
 public:
  explicit IdList(const std::vector<unsigned int>& ids) : ids(ids), pos(0) {}
  Element next() override { return Element(ids[pos++]); }
  bool hasNext() override { return pos < ids.size(); }

 private:
  const std::vector<unsigned int>& ids;
  std::size_t pos;
};

// A subgraph's "nodes" or "edges": ids of elements of its parent.
template <typename Element>
std::vector<unsigned int> readMembers(const Value* list, const Path& p, const vkr::Graph& parent, const char* idName,
                                      const char* kind) {
  std::vector<unsigned int> ids;
  if (list == nullptr) return ids;
  array(*list, p, "an array of ids");
  ids.reserve(list->Size());
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const unsigned int id = readId((*list)[i], p.at(i), idName);
    if (!parent.isElement(Element(id)))
      p.at(i).fail(std::string(kind) + " " + std::to_string(id) + " is not one of the parent graph's");
    ids.push_back(id);
  }
  return ids;
}

// Creates the direct subgraphs that the object of entry `index` lists, with
// their ids and members, and appends their entries to graphs.
void readSubGraphs(std::size_t index, std::deque<GraphEntry>& graphs) {
  const GraphEntry entry = graphs[index];
  const GraphOrigin origin(graphs, index);
  const Path path(origin);
  const Members m(*entry.object, path, GRAPH_MEMBERS);
  const Value* list = m.find("subgraphs");
  if (list == nullptr) return;
  const Path sp = path.member("subgraphs");
  array(*list, sp, "an array of graphs");
  vkr::GraphAbstract* parent = static_cast<vkr::GraphAbstract*>(entry.graph);
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const Path gp = sp.at(i);
    const Members sm((*list)[i], gp, GRAPH_MEMBERS);
    const Path ip = gp.member("id");
    const unsigned int id = readId(sm.need("id"), ip, "a subgraph id");
    if (id == 0) ip.fail("0 is the root graph's id");
    vkr::Graph* sub = parent->addSubGraph(id);
    if (sub == nullptr) ip.fail("the id " + std::to_string(id) + " is already used by another graph");
    const std::vector<unsigned int> nodes =
        readMembers<vkr::node>(sm.find("nodes"), gp.member("nodes"), *parent, "a node id", "node");
    const std::vector<unsigned int> edges =
        readMembers<vkr::edge>(sm.find("edges"), gp.member("edges"), *parent, "an edge id", "edge");
    IdList<vkr::node> itN(nodes);
    sub->addNodes(&itN);
    IdList<vkr::edge> itE(edges);
    sub->addEdges(&itE);
    graphs.push_back(GraphEntry{&(*list)[i], sub, index, i});
  }
}

void readRootElements(const Members& top, const Path& path, vkr::Graph& root) {
  const Path np = path.member("nodes");
  const Value& nodes = top.need("nodes");
  if (!nodes.IsUint() || nodes.GetUint() == 0xFFFFFFFFu) np.fail(std::string("expected a node count") + ID_RANGE);
  const unsigned int nodeCount = nodes.GetUint();
  // In steps, so that the list of new handles stays small however many
  // nodes the count asks for.
  const unsigned int STEP = 1u << 20;
  std::vector<vkr::node> added;
  for (unsigned int remaining = nodeCount; remaining != 0;) {
    const unsigned int n = std::min(remaining, STEP);
    root.addNodes(n, added);
    remaining -= n;
  }

  const Path ep = path.member("edges");
  const Value& edges = array(top.need("edges"), ep, "an array of [source, target] pairs");
  std::vector<std::pair<vkr::node, vkr::node>> ends;
  ends.reserve(edges.Size());
  for (rapidjson::SizeType i = 0; i < edges.Size(); ++i) {
    const Path rp = ep.at(i);
    const Value& e = edges[i];
    if (!e.IsArray() || e.Size() != 2) rp.fail("expected [source, target]");
    unsigned int end[2];
    for (unsigned int k = 0; k < 2; ++k) {
      end[k] = readId(e[k], rp.at(k), "a node id");
      if (end[k] >= nodeCount)
        rp.at(k).fail("node " + std::to_string(end[k]) + " is not one of the " + std::to_string(nodeCount) + " nodes");
    }
    ends.emplace_back(vkr::node(end[0]), vkr::node(end[1]));
  }
  std::vector<vkr::edge> addedEdges;
  root.addEdges(ends, addedEdges);
}

void build(const Document& doc, vkr::Graph& root) {
  const TopOrigin topOrigin;
  const Path top(topOrigin);
  const Members members(doc, top, {"nodes", "edges", "graph"});
  readRootElements(members, top, root);

  const Value& rootObject = members.need("graph");
  const Path gp = top.member("graph");
  {
    const Members m(rootObject, gp, GRAPH_MEMBERS);
    const Value& id = m.need("id");
    if (!id.IsUint() || id.GetUint() != 0) gp.member("id").fail("expected 0, the root graph's id");
    if (m.find("nodes") != nullptr || m.find("edges") != nullptr)
      gp.fail("the root graph's elements are the document's \"nodes\" and \"edges\", not members of \"graph\"");
  }

  // First walk: the hierarchy, parents before children.
  std::deque<GraphEntry> graphs;  // stable: entries are referred to while it grows
  graphs.push_back(GraphEntry{&rootObject, &root, NO_PARENT, 0});
  for (std::size_t i = 0; i < graphs.size(); ++i) readSubGraphs(i, graphs);

  // Second walk: attributes and properties, now that every graph id resolves.
  Context cx{root};
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    const GraphEntry& entry = graphs[i];
    const GraphOrigin origin(graphs, i);
    const Path path(origin);
    const Members m(*entry.object, path, GRAPH_MEMBERS);
    readAttributes(m.find("attributes"), path.member("attributes"), entry.graph->getAttributes(), 1, cx);
    readProperties(m.find("properties"), path.member("properties"), *entry.graph, cx);
  }
}

}  // namespace

bool readGraphJson(const std::string& text, vkr::Graph& root, std::string& error) {
  Document doc;
  if (!parse(text, doc, error)) return false;
  try {
    build(doc, root);
  } catch (const BadInput& bad) {
    error = bad.message;
    return false;
  }
  return true;
}

}  // namespace vkrb
