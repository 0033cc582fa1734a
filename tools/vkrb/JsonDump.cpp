// Streaming the imported graph as the JSON document of `vkrb dump`.
#include "JsonDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DecimalText.h"
#include "vekra/Color.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"
#include "vekra/PropertyClasses.h"
#include "vekra/PropertyInterface.h"
#include "vekra/Vector.h"

namespace vkrb {
namespace {

// An id list from an iterator that the caller hands over (deleted here).
// The ids go to the writer in chunks.
template <typename Handle>
bool writeIds(JsonWriter& w, vkr::Iterator<Handle>* elements) {
  std::unique_ptr<vkr::Iterator<Handle>> it(elements);
  if (!w.StartArray()) return false;
  unsigned int chunk[1024];
  while (it->hasNext()) {
    std::size_t n = 0;
    while (n < 1024 && it->hasNext()) chunk[n++] = it->next().id;
    if (!w.UintElements(chunk, n)) return false;
  }
  return w.EndArray();
}

// The root's edges are the ids 0 to numberOfEdges() - 1; their ends come a
// block at a time.
bool writeEdgeEnds(JsonWriter& w, const vkr::Graph& root) {
  if (!w.StartArray()) return false;
  std::pair<vkr::node, vkr::node> block[4096];
  unsigned int first = 0;
  while (const unsigned int n = root.copyEnds(first, 4096, block)) {
    if (!w.UintPairElements(
            n, [&block](std::size_t i) { return std::make_pair(block[i].first.id, block[i].second.id); }))
      return false;
    first += n;
  }
  return w.EndArray();
}

bool writeColor(JsonWriter& w, const vkr::Color& c) {
  return w.StartArray() && w.Uint(c.getR()) && w.Uint(c.getG()) && w.Uint(c.getB()) &&
         w.Uint(c.getA()) && w.EndArray();
}

// Points and sizes: each float in its own shortest form.
bool writeCoord(JsonWriter& w, const vkr::Coord& p) {
  return w.StartArray() && w.Float(p.x()) && w.Float(p.y()) && w.Float(p.z()) && w.EndArray();
}

bool writeElement(JsonWriter& w, int v) { return w.Int(v); }
bool writeElement(JsonWriter& w, double v) { return w.Double(v); }
bool writeElement(JsonWriter& w, bool v) { return w.Bool(v); }
bool writeElement(JsonWriter& w, const std::string& v) { return w.Text(v); }
bool writeElement(JsonWriter& w, const vkr::Color& v) { return writeColor(w, v); }
bool writeElement(JsonWriter& w, const vkr::Coord& v) { return writeCoord(w, v); }

template <typename T>
bool writeVector(JsonWriter& w, const std::vector<T>& values) {
  if (!w.StartArray()) return false;
  for (const auto& v : values)  // by value for std::vector<bool>
    if (!writeElement(w, static_cast<const T&>(v))) return false;
  return w.EndArray();
}

// Property values besides the scalars: vectors (layout bends included), graph
// node values as the subgraph's id or null, graph edge values as edge ids.
template <typename T>
bool writeElement(JsonWriter& w, const std::vector<T>& values) {
  return writeVector(w, values);
}
bool writeElement(JsonWriter& w, const vkr::Graph* g) { return g == nullptr ? w.Null() : w.Uint(g->getId()); }
bool writeElement(JsonWriter& w, const std::set<vkr::edge>& edges) {
  if (!w.StartArray()) return false;
  for (const vkr::edge e : edges)
    if (!w.Uint(e.id)) return false;
  return w.EndArray();
}

// A value record "[id, value]": the generic form, and fast forms for the
// scalars whose text needs no quoting (formatted here, written in one piece;
// non-finite numbers, written as strings, take the generic form).
template <typename T>
bool writeRecord(JsonWriter& w, unsigned int id, const T& v) {
  return w.StartRecord(id) && writeElement(w, v) && w.EndArray();
}
bool writeRecord(JsonWriter& w, unsigned int id, double v) {
  if (!std::isfinite(v)) return w.StartRecord(id) && w.Double(v) && w.EndArray();
  return w.FormattedRecord(id, [v](char* p) { return writeShortest(p, v); });
}
bool writeRecord(JsonWriter& w, unsigned int id, bool v) {
  return w.FormattedRecord(id, [v](char* p) {
    std::memcpy(p, v ? "true" : "fals", 4);
    if (v) return p + 4;
    p[4] = 'e';
    return p + 5;
  });
}
bool writeRecord(JsonWriter& w, unsigned int id, int v) {
  return w.FormattedRecord(id, [v](char* p) { return std::to_chars(p, p + 16, v).ptr; });
}
bool writeRecord(JsonWriter& w, unsigned int id, const vkr::Color& c) {
  return w.FormattedRecord(id, [&c](char* p) {
    *p++ = '[';
    p = formatUint(p, c.getR());
    for (const unsigned int part : {c.getG(), c.getB(), c.getA()}) {
      *p++ = ',';
      *p++ = ' ';
      p = formatUint(p, part);
    }
    *p++ = ']';
    return p;
  });
}
bool writeRecord(JsonWriter& w, unsigned int id, const vkr::Coord& c) {
  if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(c.z()))
    return w.StartRecord(id) && writeCoord(w, c) && w.EndArray();
  // Three shortest floats take at most 3 * 15 bytes besides the separators.
  return w.FormattedRecord(id, [&c](char* p) {
    *p++ = '[';
    for (int k = 0; k < 3; ++k) {
      if (k != 0) {
        *p++ = ',';
        *p++ = ' ';
      }
      p = writeShortest(p, c[k]);
    }
    *p++ = ']';
    return p;
  });
}

// The entry's value, typed by its kind (the set guarantees the C++ type).
template <typename T, typename Write>
bool writeHeld(const vkr::DataSet::Entry& e, Write write) {
  const T* v = e.value<T>();
  return v != nullptr && write(*v);
}

bool writeValue(JsonWriter& w, const vkr::DataSet::Entry& e) {
  typedef vkr::DataSet D;
  switch (e.kind()) {
    case D::BOOL: return writeHeld<bool>(e, [&](bool v) { return w.Bool(v); });
    case D::INT: return writeHeld<int>(e, [&](int v) { return w.Int(v); });
    case D::UINT: return writeHeld<unsigned int>(e, [&](unsigned int v) { return w.Uint(v); });
    case D::LONG: return writeHeld<long>(e, [&](long v) { return w.Int64(v); });
    case D::DOUBLE: return writeHeld<double>(e, [&](double v) { return w.Double(v); });
    case D::FLOAT: return writeHeld<float>(e, [&](float v) { return w.Float(v); });
    case D::STRING: return writeHeld<std::string>(e, [&](const std::string& v) { return w.Text(v); });
    case D::COLOR: return writeHeld<vkr::Color>(e, [&](const vkr::Color& v) { return writeColor(w, v); });
    case D::COORD:
    case D::SIZE: return writeHeld<vkr::Coord>(e, [&](const vkr::Coord& v) { return writeCoord(w, v); });
    case D::DATASET: return writeHeld<D>(e, [&](const D& v) { return writeAttributes(w, v); });
    case D::INT_VECTOR:
      return writeHeld<std::vector<int>>(e, [&](const std::vector<int>& v) { return writeVector(w, v); });
    case D::DOUBLE_VECTOR:
      return writeHeld<std::vector<double>>(e, [&](const std::vector<double>& v) { return writeVector(w, v); });
    case D::STRING_VECTOR:
      return writeHeld<std::vector<std::string>>(
          e, [&](const std::vector<std::string>& v) { return writeVector(w, v); });
    case D::BOOL_VECTOR:
      return writeHeld<std::vector<bool>>(e, [&](const std::vector<bool>& v) { return writeVector(w, v); });
    case D::COLOR_VECTOR:
      return writeHeld<std::vector<vkr::Color>>(
          e, [&](const std::vector<vkr::Color>& v) { return writeVector(w, v); });
    case D::COORD_VECTOR:
      return writeHeld<std::vector<vkr::Coord>>(
          e, [&](const std::vector<vkr::Coord>& v) { return writeVector(w, v); });
    case D::OTHER: break;
  }
  return false;
}

std::vector<const vkr::Graph*> subGraphsById(const vkr::Graph& g) {
  const std::vector<vkr::Graph*>& direct = g.subGraphs();
  std::vector<const vkr::Graph*> sorted(direct.begin(), direct.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const vkr::Graph* a, const vkr::Graph* b) { return a->getId() < b->getId(); });
  return sorted;
}

// Everything of a GRAPH object up to its open "subgraphs" array.
bool openGraph(JsonWriter& w, const vkr::Graph& g) {
  if (!w.StartObject() || !w.Key("id") || !w.Uint(g.getId())) return false;
  if (g.getSuperGraph() != nullptr) {
    if (!w.Key("nodes") || !writeIds(w, g.getNodes())) return false;
    if (!w.Key("edges") || !writeIds(w, g.getEdges())) return false;
  }
  if (!w.Key("attributes") || !writeAttributes(w, g.attributes())) return false;
  if (!w.Key("properties") || !writeProperties(w, g)) return false;
  return w.Key("subgraphs") && w.StartArray();
}

bool closeGraph(JsonWriter& w) { return w.EndArray() && w.EndObject(); }

}  // namespace

bool writeGraph(JsonWriter& w, const vkr::Graph& top) {
  // Depth-first with an explicit stack: a file can nest subgraphs as deep as
  // it has records, too deep for recursion.
  struct OpenGraph {
    std::vector<const vkr::Graph*> children;  // ascending ids
    std::size_t next;
  };
  if (!openGraph(w, top)) return false;
  std::vector<OpenGraph> open;
  open.push_back(OpenGraph{subGraphsById(top), 0});
  while (!open.empty()) {
    OpenGraph& current = open.back();
    if (current.next == current.children.size()) {
      if (!closeGraph(w)) return false;
      open.pop_back();
      continue;
    }
    const vkr::Graph& child = *current.children[current.next++];
    if (!openGraph(w, child)) return false;
    open.push_back(OpenGraph{subGraphsById(child), 0});  // current is not used after this
  }
  return true;
}

bool writeAttributes(JsonWriter& w, const vkr::DataSet& set) {
  // The set walks its entries in ascending order of their key bytes.
  if (!w.StartArray()) return false;
  for (const vkr::DataSet::Entry& e : set) {
    if (e.kind() == vkr::DataSet::OTHER) continue;  // no text form, as in DataSet::write
    if (!w.StartObject() || !w.Key("name") || !w.Text(e.key()) || !w.Key("type") ||
        !w.String(e.typeName().c_str()) || !w.Key("value") || !writeValue(w, e) || !w.EndObject())
      return false;
  }
  return w.EndArray();
}

namespace {

// Calls each(id) for the ids an enumeration yields, ascending. newIterator()
// gives a new enumeration (owned here); a first walk checks its order (a
// dense store yields ascending ids), and only an enumeration in another
// order (a sparse store) is collected and sorted.
template <typename Element, typename NewIterator, typename Each>
bool forEachAscending(NewIterator newIterator, Each each) {
  bool ascending = true;
  std::size_t count = 0;
  {
    std::unique_ptr<vkr::Iterator<Element>> it(newIterator());
    unsigned int previous = 0;
    for (; it->hasNext(); ++count) {
      const unsigned int id = it->next().id;
      if (count != 0 && id <= previous) ascending = false;
      previous = id;
    }
  }
  std::unique_ptr<vkr::Iterator<Element>> it(newIterator());
  if (ascending) {
    while (it->hasNext())
      if (!each(it->next())) return false;
    return true;
  }
  std::vector<unsigned int> ids;
  ids.reserve(count);
  while (it->hasNext()) ids.push_back(it->next().id);
  it.reset();
  std::sort(ids.begin(), ids.end());
  for (unsigned int id : ids)
    if (!each(Element(id))) return false;
  return true;
}

// The members from "nodeDefault" on of a property of class P.
template <class P>
bool writePropertyValuesAs(JsonWriter& w, const P& prop) {
  const P* p = &prop;
  return w.Key("nodeDefault") && writeElement(w, p->getNodeDefaultValue()) && w.Key("edgeDefault") &&
         writeElement(w, p->getEdgeDefaultValue()) && w.Key("nodeValues") && w.StartArray() &&
         forEachAscending<vkr::node>([p] { return p->getNonDefaultValuatedNodes(); },
                                     [&](vkr::node n) { return writeRecord(w, n.id, p->getNodeValue(n)); }) &&
         w.EndArray() && w.Key("edgeValues") && w.StartArray() &&
         forEachAscending<vkr::edge>([p] { return p->getNonDefaultValuatedEdges(); },
                                     [&](vkr::edge e) { return writeRecord(w, e.id, p->getEdgeValue(e)); }) &&
         w.EndArray();
}

// The same for a class the command does not know: values as their text forms.
bool writePropertyValuesAsText(JsonWriter& w, const vkr::PropertyInterface& p) {
  return w.Key("nodeDefault") && w.Text(p.getNodeDefaultStringValue()) && w.Key("edgeDefault") &&
         w.Text(p.getEdgeDefaultStringValue()) && w.Key("nodeValues") && w.StartArray() &&
         forEachAscending<vkr::node>(
             [&p] { return p.getNonDefaultValuatedNodes(); },
             [&](vkr::node n) { return w.StartArray() && w.Uint(n.id) && w.Text(p.getNodeStringValue(n)) && w.EndArray(); }) &&
         w.EndArray() && w.Key("edgeValues") && w.StartArray() &&
         forEachAscending<vkr::edge>(
             [&p] { return p.getNonDefaultValuatedEdges(); },
             [&](vkr::edge e) { return w.StartArray() && w.Uint(e.id) && w.Text(p.getEdgeStringValue(e)) && w.EndArray(); }) &&
         w.EndArray();
}

// Typed values for the fifteen property classes, text forms for any other.
bool writePropertyValues(JsonWriter& w, const vkr::PropertyInterface& p) {
  bool written = false;
  if (!vkr::withPropertyOf(p, [&](const auto& typed) { written = writePropertyValuesAs(w, typed); }))
    return writePropertyValuesAsText(w, p);
  return written;
}

bool writeProperty(JsonWriter& w, const std::string& name, const vkr::PropertyInterface& p) {
  return w.StartObject() && w.Key("name") && w.Text(name) && w.Key("type") && w.Text(p.getTypename()) &&
         writePropertyValues(w, p) && w.EndObject();
}

}  // namespace

bool writeProperties(JsonWriter& w, const vkr::Graph& g) {
  // The names come ascending by their bytes.
  if (!w.StartArray()) return false;
  for (const std::string& name : g.getLocalPropertyNames()) {
    const vkr::PropertyInterface* p = g.findProperty(name);
    if (p != nullptr && !writeProperty(w, name, *p)) return false;
  }
  return w.EndArray();
}

bool dumpGraphJson(const vkr::Graph& root, std::FILE* out, JsonWriterOptions options) {
  FileOutputStream os(out);
  bool ok;
  {
    JsonWriter w(os, options);
    ok = w.StartObject() && w.Key("nodes") && w.Uint(root.numberOfNodes()) && w.Key("edges") &&
         writeEdgeEnds(w, root) && w.Key("graph") && writeGraph(w, root) && w.EndObject();
  }
  os.Put('\n');
  os.Flush();
  return ok && os.good();
}

}  // namespace vkrb
