// The shared reading rules: identifiers, typed columns, graph attributes,
// subgraphs and the view properties, created in one step by finish().
#include "GraphBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "LongColumns.h"
#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/DoubleProperty.h"
#include "vekra/Graph.h"
#include "vekra/IntegerProperty.h"
#include "vekra/IdRunIterator.h"
#include "vekra/LayoutProperty.h"
#include "vekra/StringProperty.h"

namespace vkfmt {

// One named attribute with a column for nodes (index 0) and one for edges (index 1). They stay
// separate while reading, so each may have its own kind, and createProperties() joins them into
// one property.
struct GraphBuilder::Attribute {
  std::string name;
  Column sides[2];
};

namespace {
// Closed runs of ids [first, last].
using Runs = std::vector<std::pair<unsigned int, unsigned int>>;
}  // namespace

struct GraphBuilder::Subgraph {
  int parent;
  std::string name;
  vkr::DataSet attributes;
  std::vector<unsigned int> nodes;  // its own members, as the reader gave them
  std::vector<unsigned int> edges;
  Runs nodeRuns, edgeRuns;  // finish(): every member, its descendants' too
};

namespace {

// Dense table of canonical decimal identifiers: at most this many entries, or
// eight per node created so far when that is more, so a small file naming a
// huge number cannot buy a huge table.
const std::size_t NUMBER_TABLE_FLOOR = 1u << 20;

// How many numbers ahead addNumberedEdges looks the id table up.
const std::size_t LOOK_AHEAD = 32;

// What the builder and then the graph finish() builds hold per element,
// charged to the budget as the reader hands it over: a node's identifier
// (its string, the look-up table's entry, the "id" value), an edge's ends
// (ours, with the growth of the array, and the graph's), a column entry
// (ours, 9 bytes a number, and the property's), a subgraph member (ours and
// its run), a graph attribute, an attribute's property.
const std::uint64_t NODE_BYTES = 96;
const std::uint64_t EDGE_BYTES = 32;
const std::uint64_t NUMBER_BYTES = 24;
const std::uint64_t STRING_BYTES = 64;
const std::uint64_t MEMBER_BYTES = 12;
const std::uint64_t ATTRIBUTE_BYTES = 96;
const std::uint64_t PROPERTY_BYTES = 512;  // a column pair and the property made of it
// A 64-bit value no double holds: kept beside its double, then a decimal text.
const std::uint64_t EXACT_LONG_BYTES = 48 + STRING_BYTES;

}  // namespace

bool GraphBuilder::canonicalNumber(std::string_view text, std::size_t& v) {
  return NumberedIds::canonical(text, v);
}

namespace {

bool allUtf8(const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    if (!isUtf8(t)) return false;
  return true;
}

bool allUtf8(const IdTexts& texts) {
  for (std::size_t n = 0; n < texts.size(); ++n)
    if (!isUtf8(texts.text(n))) return false;
  return true;
}

// Only keys and string values can hold foreign bytes; values of other types are passed over.
bool allUtf8(const vkr::DataSet& ds) {
  for (const vkr::DataSet::Entry e : ds) {
    if (!isUtf8(e.key())) return false;
    const std::string* text = e.value<std::string>();
    if (text && !isUtf8(*text)) return false;
  }
  return true;
}

// The graph attributes the builder makes (bool, int, double, string) with
// keys and texts decoded from Latin-1.
vkr::DataSet decodeLatin1(const vkr::DataSet& ds) {
  // Builds a new set because the keys themselves may change. An entry with none of the four types
  // would be dropped.
  vkr::DataSet out;
  for (const vkr::DataSet::Entry e : ds) {
    const std::string key = latin1ToUtf8(e.key());
    bool b;
    int i;
    double d;
    std::string t;
    if (e.get(t)) out.set<std::string>(key, latin1ToUtf8(t));
    else if (e.get(b)) out.set<bool>(key, b);
    else if (e.get(i)) out.set<int>(key, i);
    else if (e.get(d)) out.set<double>(key, d);
  }
  return out;
}

// ids (emptied) joined to runs (unordered, overlapping): the union as runs
// ascending, disjoint and not touching. O(k log k) in the entries given.
void joinRuns(std::vector<unsigned int>& ids, Runs& runs) {
  runs.reserve(runs.size() + ids.size());
  for (unsigned int id : ids) runs.emplace_back(id, id);
  std::vector<unsigned int>().swap(ids);
  std::sort(runs.begin(), runs.end());
  std::size_t out = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (out > 0 && runs[i].first <= runs[out - 1].second + std::uint64_t(1))
      runs[out - 1].second = std::max(runs[out - 1].second, runs[i].second);
    else
      runs[out++] = runs[i];
  }
  runs.resize(out);
  runs.shrink_to_fit();
}

void putAttribute(vkr::DataSet& ds, const std::string& name, const Value& v) {
  switch (v.kind) {
    case Kind::BOOL:
      ds.set<bool>(name, v.number != 0);
      break;
    case Kind::INT:
      ds.set<int>(name, static_cast<int>(v.number));
      break;
    case Kind::LONG:
      ds.set<long>(name, static_cast<long>(v.whole));
      break;
    case Kind::DOUBLE:
      ds.set<double>(name, v.number);
      break;
    case Kind::STRING:
      ds.set<std::string>(name, v.text);
      break;
    case Kind::NONE:
      break;
  }
}

// Fills prop (of the class for kind) from one column.
template <class P, class T>
void fillSide(P* prop, const Column& c, GraphBuilder::Side side, T (*convert)(const Column&, unsigned int),
              T (*convertDefault)(const Value&)) {
  // The default has to go first, because setting all values afterwards would overwrite the
  // individual ones. Elements without a value of their own keep this default.
  if (c.hasDefault()) {
    const T d = convertDefault(c.defaultValue());
    if (side == GraphBuilder::NODES) prop->setAllNodeValue(d);
    else prop->setAllEdgeValue(d);
  }
  for (unsigned int id = 0; id < c.size(); ++id) {
    if (!c.has(id)) continue;
    if (side == GraphBuilder::NODES) prop->setNodeValue(vkr::node(id), convert(c, id));
    else prop->setEdgeValue(vkr::edge(id), convert(c, id));
  }
}

// Converters for fillSide(), in pairs of one for a stored value and one for the default. They read
// the number field directly, so createProperties() must have widened the column to the matching
// kind before.
bool toBool(const Column& c, unsigned int id) { return c.number(id) != 0; }
bool defaultBool(const Value& v) { return v.number != 0; }
int toInt(const Column& c, unsigned int id) { return static_cast<int>(c.number(id)); }
int defaultInt(const Value& v) { return static_cast<int>(v.number); }
double toDouble(const Column& c, unsigned int id) { return c.number(id); }
double defaultDouble(const Value& v) { return v.number; }
std::string toText(const Column& c, unsigned int id) { return c.asText(id); }
std::string defaultText(const Value& v) { return valueText(v); }

template <class P, class T>
void fillProperty(vkr::Graph& g, const std::string& name, const Column* sides,
                  T (*convert)(const Column&, unsigned int), T (*convertDefault)(const Value&)) {
  // One property serves nodes and edges, so both columns are written into the same object. If the
  // graph supplies no property of this class, the attribute is skipped and the rest of the graph
  // is still built.
  P* prop = g.getLocalProperty<P>(name);
  if (!prop) return;
  fillSide(prop, sides[0], GraphBuilder::NODES, convert, convertDefault);
  fillSide(prop, sides[1], GraphBuilder::EDGES, convert, convertDefault);
}

// "x,y", "x,y,z", with an optional trailing "!" (a pinned position).
bool parsePosition(std::string_view text, vkr::Coord& out) {
  // The mark is removed before splitting, as it would make the last number unreadable. "10,20!"
  // gives 10, 20 and a z of 0.
  if (!text.empty() && text.back() == '!') text.remove_suffix(1);
  float c[3] = {0, 0, 0};
  int n = 0;
  while (n < 3) {
    // Without a comma the position is npos, so substr() takes the whole rest and the loop ends
    // after this number.
    const std::size_t comma = text.find(',');
    double d = 0;
    if (!parseReal(text.substr(0, comma), d, false)) return false;
    c[n++] = static_cast<float>(d);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // A single number is no position. As out is written only after this test, a failed parse leaves
  // the caller's value alone.
  if (n < 2) return false;
  out = vkr::Coord(c[0], c[1], c[2]);
  return true;
}

}  // namespace

// --- Column ---

void Column::grow(unsigned int id) {
  // Keeps present and the array in use at the same length, so one index serves both. Growing by at
  // least half avoids a reallocation per element when ids rise one by one: with 100 entries, id
  // 100 makes room for 150. New entries are marked absent.
  if (id < present.size()) return;
  const std::size_t n = std::max<std::size_t>(id + 1, present.size() + present.size() / 2);
  present.resize(n, 0);
  if (kind_ == Kind::STRING) str.resize(n);
  else num.resize(n, 0);
}

// A numeric value as one of the wider numeric kind k: a LONG's whole from its
// number when it was narrower (beyond 2^63 the double is kept as a double).
static void retype(Value& v, Kind k) {
  if (k == Kind::LONG && v.kind != Kind::LONG) {
    if (v.number >= -9223372036854775808.0 && v.number < 9223372036854775808.0)
      v.whole = static_cast<long long>(v.number);
    else
      k = Kind::DOUBLE;
  }
  v.kind = k;
}

void Column::widen(Kind k) {
  if (k <= kind_) return;
  if (k == Kind::STRING && kind_ != Kind::NONE) {
    str.assign(present.size(), std::string());
    for (std::size_t i = 0; i < present.size(); ++i) {
      if (!present[i]) continue;
      const auto it = spellings.find(static_cast<unsigned int>(i));
      str[i] = it != spellings.end() ? it->second : valueText(storedValue(i));
    }
    std::vector<double>().swap(num);
    std::unordered_map<unsigned int, std::string>().swap(spellings);
    std::unordered_map<unsigned int, long long>().swap(wholes);
  } else if (k == Kind::DOUBLE) {
    std::unordered_map<unsigned int, long long>().swap(wholes);
  } else if (k == Kind::STRING) {
    str.resize(present.size());
    std::vector<double>().swap(num);
  }
  if (hasDefault_ && default_.kind != k) {
    if (k == Kind::STRING) default_ = Value::string(valueText(default_));
    else retype(default_, k);
  }
  kind_ = k;
}

void Column::set(unsigned int id, const Value& v) {
  if (v.kind > kind_) widen(v.kind);
  grow(id);
  present[id] = 1;
  if (kind_ == Kind::STRING) {
    str[id] = v.kind == Kind::STRING || !v.text.empty() ? v.text : valueText(v);
  } else {
    num[id] = v.number;
    if (!v.text.empty() && v.text != valueText(v)) spellings[id] = v.text;
    const bool exact =
        v.kind != Kind::LONG || static_cast<long double>(v.number) == static_cast<long double>(v.whole);
    if (!exact) ++rounded_;
    if (!exact && kind_ == Kind::LONG) wholes[id] = v.whole;
    else if (!wholes.empty()) wholes.erase(id);
  }
}

void Column::setDefault(const Value& v) {
  if (v.kind > kind_) widen(v.kind);
  default_ = v;
  if (kind_ == Kind::STRING && v.kind != Kind::STRING) default_ = Value::string(valueText(v));
  else retype(default_, kind_);
  hasDefault_ = true;
}

bool Column::needsText() const {
  if (kind_ != Kind::LONG) return false;
  if (!wholes.empty()) return true;
  return hasDefault_ && static_cast<long double>(default_.number) != static_cast<long double>(default_.whole);
}

// Numeric columns have no strings, so for them the loop is empty and the result is true.
bool Column::allUtf8() const {
  for (const std::string& t : str)
    if (!isUtf8(t)) return false;
  return default_.kind != Kind::STRING || isUtf8(default_.text);
}

void Column::decodeLatin1() {
  for (std::string& t : str) t = latin1ToUtf8(t);
  if (default_.kind == Kind::STRING) default_.text = latin1ToUtf8(default_.text);
}

std::string Column::asText(unsigned int id) const {
  if (kind_ == Kind::STRING) return str[id];
  return valueText(storedValue(id));
}

Value Column::storedValue(unsigned int id) const {
  Value v{Kind::DOUBLE, num[id], std::string()};
  const auto exact = kind_ == Kind::LONG ? wholes.find(id) : wholes.end();
  if (exact != wholes.end()) v.kind = Kind::LONG, v.whole = exact->second;
  else retype(v, kind_);
  return v;
}

// --- GraphBuilder ---

GraphBuilder::GraphBuilder() {}
// Defined here because Attribute and Subgraph are complete only in this file, and destroying the
// pointers that own them needs the full types.
GraphBuilder::~GraphBuilder() {}

unsigned int GraphBuilder::newNode(std::string_view id) {
  const unsigned int n = static_cast<unsigned int>(ids.size());
  if (n == NONE - 1) throw std::length_error("too many nodes");
  budget_.charge(NODE_BYTES + 2 * id.size() + budget_.perNode());
  ids.append(id);
  return n;
}

bool GraphBuilder::isNumberPrefix(std::string_view prefix) const {
  // Byte by byte: a prefix is a few bytes, shorter than a call to memcmp.
  if (!prefixChosen || prefix.size() != numberPrefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (prefix[i] != numberPrefix[i]) return false;
  return true;
}

unsigned int GraphBuilder::findNode(std::string_view id) const {
  std::string_view prefix;
  std::size_t v = 0;
  if (NumberedIds::split(id, prefix, v)) {
    const NumberedIds* table = prefix.empty() ? &plainNumbers : isNumberPrefix(prefix) ? &prefixedNumbers : nullptr;
    const unsigned int n = table ? table->find(v) : NONE;
    if (n != NONE) return n;
  }
  const unsigned int n = byText.find(id, ids);
  return n == IdIndex::ABSENT ? NONE : n;
}

unsigned int GraphBuilder::nodeFor(std::string_view id) {
  std::string_view prefix;
  std::size_t v = 0;
  const bool numbered = NumberedIds::split(id, prefix, v);
  NumberedIds* table = nullptr;
  if (numbered) table = prefix.empty() ? &plainNumbers : isNumberPrefix(prefix) ? &prefixedNumbers : nullptr;
  if (table) {
    const unsigned int found = table->find(v);
    if (found != NONE) return found;
  }
  const unsigned int found = byText.find(id, ids);
  if (found != IdIndex::ABSENT) return found;
  const unsigned int n = newNode(id);
  if (numbered && !table && !prefixChosen) {
    numberPrefix = std::string(prefix);
    prefixChosen = true;
    table = &prefixedNumbers;
  }
  const std::size_t cap = std::max(NUMBER_TABLE_FLOOR, 8 * static_cast<std::size_t>(n));
  if (!table || !table->insert(v, n, cap)) byText.insert(id, n);
  return n;
}

// Creates a node that findNode() and nodeFor() cannot find, as its id is kept only for the "id"
// property. Calling it twice with the same id makes two nodes.
unsigned int GraphBuilder::addNode(std::string_view id) { return newNode(id); }

void GraphBuilder::addNumberedEdges(const std::vector<std::uint32_t>& numbers) {
  unsigned int source = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i + LOOK_AHEAD < numbers.size()) plainNumbers.prefetch(numbers[i + LOOK_AHEAD]);
    const std::size_t v = numbers[i];
    unsigned int n = plainNumbers.find(v);
    if (n == NONE) {
      char text[16];
      const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
      n = nodeFor(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
    }
    if (i & 1) addEdge(source, n);
    else source = n;
  }
}

unsigned int GraphBuilder::addEdge(unsigned int source, unsigned int target) {
  const unsigned int e = static_cast<unsigned int>(ends.size());
  if (e == NONE - 1) throw std::length_error("too many edges");
  budget_.charge(EDGE_BYTES + budget_.perEdge());
  ends.emplace_back(vkr::node(source), vkr::node(target));
  return e;
}

void GraphBuilder::setEdgeId(unsigned int e, std::string_view id) {
  if (id.empty()) return;
  if (edgeIds.size() <= e) {
    const std::size_t size = std::max<std::size_t>(e + 1, edgeIds.size() + edgeIds.size() / 2);
    budget_.charge((size - edgeIds.size()) * sizeof(std::string));
    edgeIds.resize(size);
  }
  budget_.charge(STRING_BYTES + 2 * id.size());
  edgeIds[e] = std::string(id);
}

int GraphBuilder::column(const std::string& name) {
  const std::string key = name == "id" ? "id.attr" : name;
  const auto it = attributeIndex.find(key);
  if (it != attributeIndex.end()) return it->second;
  const int index = static_cast<int>(attributes.size());
  budget_.charge(PROPERTY_BYTES + 2 * key.size());
  attributes.emplace_back(new Attribute());
  attributes.back()->name = key;
  attributeIndex.emplace(key, index);
  return index;
}

void GraphBuilder::set(Side side, int c, unsigned int id, const Value& v) {
  Column& column = attributes[c]->sides[side];
  const std::size_t before = column.size();
  column.set(id, v);
  // The column is dense: growing it to id costs every entry up to id.
  const std::uint64_t entries = column.size() - before;
  if (column.kind() == Kind::STRING) budget_.charge(entries * STRING_BYTES + 2 * v.text.size());
  else budget_.charge(entries * NUMBER_BYTES);
  if (v.kind == Kind::LONG && column.kind() == Kind::LONG &&
      static_cast<long double>(v.number) != static_cast<long double>(v.whole))
    budget_.charge(EXACT_LONG_BYTES);
}

void GraphBuilder::setDefault(Side side, int c, const Value& v) { attributes[c]->sides[side].setDefault(v); }

// Fixes at least this kind even if no value follows, so a declared but unused attribute still
// becomes a property.
void GraphBuilder::declare(Side side, int c, Kind kind) { attributes[c]->sides[side].widen(kind); }

void GraphBuilder::setGraphAttribute(int graph, const std::string& name, const Value& v) {
  budget_.charge(ATTRIBUTE_BYTES + name.size() + v.text.size());
  putAttribute(graph == 0 ? rootAttributes : subgraphs[graph - 1]->attributes, name, v);
}

void GraphBuilder::setGraphAttributes(int graph, const vkr::DataSet& attributes) {
  (graph == 0 ? rootAttributes : subgraphs[graph - 1]->attributes) = attributes;
}

void GraphBuilder::setDirected(bool directed) { rootAttributes.set<bool>("directed", directed); }

int GraphBuilder::addSubgraph(int parent, const std::string& name) {
  budget_.charge(ATTRIBUTE_BYTES + sizeof(Subgraph) + name.size());
  subgraphs.emplace_back(new Subgraph());
  subgraphs.back()->parent = parent;
  subgraphs.back()->name = name;
  return static_cast<int>(subgraphs.size());
}

void GraphBuilder::addToSubgraph(int graph, unsigned int n) {
  budget_.charge(MEMBER_BYTES);
  subgraphs[graph - 1]->nodes.push_back(n);
}

void GraphBuilder::addEdgeToSubgraph(int graph, unsigned int e) {
  budget_.charge(MEMBER_BYTES);
  subgraphs[graph - 1]->edges.push_back(e);
}

int GraphBuilder::subgraphParent(int graph) const { return subgraphs[graph - 1]->parent; }

// Takes the stored name, so an attribute read as "id" is found under "id.attr". A side that has
// received no value, default or declaration counts as missing.
const Column* GraphBuilder::findColumn(const char* name, Side side) const {
  const auto it = attributeIndex.find(name);
  if (it == attributeIndex.end()) return nullptr;
  const Column& c = attributes[it->second]->sides[side];
  return c.kind() == Kind::NONE ? nullptr : &c;
}

bool GraphBuilder::decodeLatin1IfNotUtf8() {
  bool utf8 = allUtf8(ids) && allUtf8(edgeIds) && allUtf8(rootAttributes);
  for (std::size_t i = 0; utf8 && i < attributes.size(); ++i)
    utf8 = isUtf8(attributes[i]->name) && attributes[i]->sides[0].allUtf8() && attributes[i]->sides[1].allUtf8();
  for (std::size_t i = 0; utf8 && i < subgraphs.size(); ++i)
    utf8 = isUtf8(subgraphs[i]->name) && allUtf8(subgraphs[i]->attributes);
  if (utf8) return false;

  ids.transform(latin1ToUtf8);
  for (std::string& t : edgeIds) t = latin1ToUtf8(t);
  byText.clear();  // keyed by the undecoded texts: no lookups after the read
  attributeIndex.clear();
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    Attribute& a = *attributes[i];
    a.name = latin1ToUtf8(a.name);
    a.sides[0].decodeLatin1();
    a.sides[1].decodeLatin1();
    attributeIndex.emplace(a.name, static_cast<int>(i));
  }
  rootAttributes = decodeLatin1(rootAttributes);
  for (const std::unique_ptr<Subgraph>& s : subgraphs) {
    s->name = latin1ToUtf8(s->name);
    s->attributes = decodeLatin1(s->attributes);
  }
  return true;
}

void GraphBuilder::finish(vkr::Graph& g) {
  g.createNodes(nodeCount());
  std::vector<vkr::edge> edges;
  g.addEdges(ends, edges);
  std::vector<vkr::edge>().swap(edges);
  std::vector<std::pair<vkr::node, vkr::node>>().swap(ends);

  vkr::StringProperty* id = g.getLocalProperty<vkr::StringProperty>("id");
  std::string text;
  for (unsigned int n = 0; n < ids.size(); ++n) {
    const std::string_view t = ids.text(n);
    text.assign(t.data(), t.size());
    id->setNodeValue(vkr::node(n), text);
  }
  for (unsigned int e = 0; e < edgeIds.size(); ++e)
    if (!edgeIds[e].empty()) id->setEdgeValue(vkr::edge(e), edgeIds[e]);
  ids.clear();
  std::vector<std::string>().swap(edgeIds);

  const std::vector<std::string> longs = createProperties(g);
  createViews(g);
  // Type markers come from the columns, not from the file's own attributes.
  std::vector<std::string> markers;
  for (const vkr::DataSet::Entry& e : rootAttributes)
    if (isTypeMarker(e.key())) markers.push_back(e.key());
  for (const std::string& key : markers) rootAttributes.remove(key);
  g.mutableAttributes() = rootAttributes;
  for (const std::string& name : longs) markLong(g, name);
  createSubgraphs(g);
}

std::vector<std::string> GraphBuilder::createProperties(vkr::Graph& g) {
  std::vector<std::string> longs;
  for (const std::unique_ptr<Attribute>& a : attributes) {
    const Kind kind = wider(a->sides[0].kind(), a->sides[1].kind());
    for (Column& c : a->sides) c.widen(kind);
    switch (kind) {
      case Kind::BOOL:
        fillProperty<vkr::BooleanProperty, bool>(g, a->name, a->sides, toBool, defaultBool);
        break;
      case Kind::INT:
        fillProperty<vkr::IntegerProperty, int>(g, a->name, a->sides, toInt, defaultInt);
        break;
      case Kind::LONG:
        // Exact as doubles: a double property; else the decimal texts. The
        // marker keeps the type for the writers either way.
        if (a->sides[0].needsText() || a->sides[1].needsText())
          fillProperty<vkr::StringProperty, std::string>(g, a->name, a->sides, toText, defaultText);
        else
          fillProperty<vkr::DoubleProperty, double>(g, a->name, a->sides, toDouble, defaultDouble);
        longs.push_back(a->name);
        break;
      case Kind::DOUBLE:
        if (a->sides[0].rounded() + a->sides[1].rounded() != 0)
          warn("property \"" + a->name + "\": " + std::to_string(a->sides[0].rounded() + a->sides[1].rounded()) +
               " integer(s) beyond 2^53 are stored as the nearest double (the column also holds numbers "
               "that are no 64-bit integers)");
        fillProperty<vkr::DoubleProperty, double>(g, a->name, a->sides, toDouble, defaultDouble);
        break;
      case Kind::STRING:
        fillProperty<vkr::StringProperty, std::string>(g, a->name, a->sides, toText, defaultText);
        break;
      case Kind::NONE:
        break;
    }
  }
  return longs;
}

void GraphBuilder::createViews(vkr::Graph& g) {
  // An attribute of the file with the name of a view property is left alone, and nothing is
  // derived in its place.
  const bool ownLayout = attributeIndex.count("viewLayout") != 0;
  const Column* x = findColumn("x", NODES);
  const Column* y = findColumn("y", NODES);
  // Both coordinates must come from the same pair of names. A file with only "x" is not combined
  // with "graphics.y"; both are then taken from the graphics columns.
  if (!x || !y) x = findColumn("graphics.x", NODES), y = findColumn("graphics.y", NODES);
  // The third coordinate follows the pair chosen above: "z" with a plain "x", otherwise
  // "graphics.z".
  const Column* z = findColumn(x && x == findColumn("x", NODES) ? "z" : "graphics.z", NODES);
  const Column* pos = findColumn("pos", NODES);
  if (!ownLayout && x && y && x->kind() <= Kind::DOUBLE && y->kind() <= Kind::DOUBLE) {
    vkr::LayoutProperty* layout = g.getLocalProperty<vkr::LayoutProperty>("viewLayout");
    const bool zNumeric = z && z->kind() <= Kind::DOUBLE;
    // A node needs both x and y to be placed. A missing z counts as 0, and other nodes keep the
    // layout's default position.
    for (unsigned int n = 0; n < x->size() && n < y->size(); ++n)
      if (x->has(n) && y->has(n))
        layout->setNodeValue(vkr::node(n), vkr::Coord(static_cast<float>(x->number(n)),
                                                      static_cast<float>(y->number(n)),
                                                      zNumeric && z->has(n) ? static_cast<float>(z->number(n)) : 0.f));
  } else if (!ownLayout && pos && pos->kind() == Kind::STRING) {
    // Used only if no numeric x and y were found. A text that is no position is skipped without an
    // error.
    vkr::LayoutProperty* layout = g.getLocalProperty<vkr::LayoutProperty>("viewLayout");
    vkr::Coord c;
    for (unsigned int n = 0; n < pos->size(); ++n)
      if (pos->has(n) && parsePosition(pos->text(n), c)) layout->setNodeValue(vkr::node(n), c);
  }
  if (attributeIndex.count("viewColor") == 0) {
    vkr::ColorProperty* color = nullptr;
    for (int side = 0; side < 2; ++side) {
      const Side s = static_cast<Side>(side);
      // The first of the three names with a string column is used for this side, and nodes and
      // edges choose independently. Nodes may take "color" while edges take "graphics.fill".
      const Column* c = findColumn("color", s);
      if (!c || c->kind() != Kind::STRING) c = findColumn("fillcolor", s);
      if (!c || c->kind() != Kind::STRING) c = findColumn("graphics.fill", s);
      if (!c || c->kind() != Kind::STRING) continue;
      vkr::Color col;
      for (unsigned int id = 0; id < c->size(); ++id) {
        if (!c->has(id) || !parseColor(c->text(id), col)) continue;
        // The property is created at the first text that parses as a colour, so a string column
        // without any colour leaves the graph without viewColor.
        if (!color) color = g.getLocalProperty<vkr::ColorProperty>("viewColor");
        if (s == NODES) color->setNodeValue(vkr::node(id), col);
        else color->setEdgeValue(vkr::edge(id), col);
      }
    }
    const Column* r = findColumn("r", NODES);
    const Column* gr = findColumn("g", NODES);
    const Column* b = findColumn("b", NODES);
    // Separate channels are a fallback for when no colour text was used on nodes or edges. They
    // must be integers, so real values, perhaps on a scale of 0 to 1, are not misread.
    if (!color && r && gr && b && r->kind() == Kind::INT && gr->kind() == Kind::INT && b->kind() == Kind::INT) {
      color = g.getLocalProperty<vkr::ColorProperty>("viewColor");
      // Clamps before converting, as a double outside the range of the target type has no defined
      // result: 300 becomes 255 and -5 becomes 0.
      auto byte = [](double d) { return static_cast<unsigned char>(std::min(255.0, std::max(0.0, d))); };
      for (unsigned int n = 0; n < r->size(); ++n)
        if (r->has(n) && gr->has(n) && b->has(n))
          color->setNodeValue(vkr::node(n), vkr::Color(byte(r->number(n)), byte(gr->number(n)), byte(b->number(n))));
    }
  }
  if (attributeIndex.count("viewLabel") == 0) {
    vkr::StringProperty* label = nullptr;
    for (int side = 0; side < 2; ++side) {
      const Column* c = findColumn("label", static_cast<Side>(side));
      if (!c) continue;
      // One property holds the labels of both sides and is created when the first side with a
      // label column is met.
      if (!label) label = g.getLocalProperty<vkr::StringProperty>("viewLabel");
      for (unsigned int id = 0; id < c->size(); ++id) {
        if (!c->has(id)) continue;
        // asText() accepts every kind, so a numeric label column works as well.
        if (side == NODES) label->setNodeValue(vkr::node(id), c->asText(id));
        else label->setEdgeValue(vkr::edge(id), c->asText(id));
      }
    }
  }
}

void GraphBuilder::createSubgraphs(vkr::Graph& g) {
  // Members of a subgraph are members of every ancestor: children (created
  // after their parent) hand their runs up first. A reader may give members
  // its children hold already (cgraph does): the runs absorb them, so the
  // cost follows the runs, not the depth times the members.
  for (std::size_t i = subgraphs.size(); i-- > 0;) {
    Subgraph& s = *subgraphs[i];
    joinRuns(s.nodes, s.nodeRuns);
    joinRuns(s.edges, s.edgeRuns);
    if (s.parent == 0) continue;
    Subgraph& p = *subgraphs[s.parent - 1];
    p.nodeRuns.insert(p.nodeRuns.end(), s.nodeRuns.begin(), s.nodeRuns.end());
    p.edgeRuns.insert(p.edgeRuns.end(), s.edgeRuns.begin(), s.edgeRuns.end());
  }
  std::vector<vkr::Graph*> created(subgraphs.size() + 1, nullptr);
  created[0] = &g;
  for (std::size_t i = 0; i < subgraphs.size(); ++i) {
    Subgraph& s = *subgraphs[i];
    vkr::Graph* parent = created[s.parent];
    if (!parent) continue;
    vkr::Graph* sg = parent->addSubGraph(static_cast<unsigned int>(i + 1), s.name);
    created[i + 1] = sg;
    if (!sg) continue;
    for (const auto& run : s.nodeRuns) {
      vkr::IdRunIterator<vkr::node> it(run.first, run.second);
      sg->addNodes(&it);
    }
    for (const auto& run : s.edgeRuns) {
      vkr::IdRunIterator<vkr::edge> it(run.first, run.second);
      sg->addEdges(&it);
    }
    Runs().swap(s.nodeRuns);
    Runs().swap(s.edgeRuns);
    sg->mutableAttributes() = s.attributes;
    // The framework names subgraphs by their attribute "name".
    if (!s.name.empty() && !s.attributes.exist("name")) sg->mutableAttributes().set<std::string>("name", s.name);
  }
}

}  // namespace vkfmt
