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

#include "vekra/Color.h"
#include "vekra/DataSet.h"
#include "vekra/DecimalText.h"
#include "vekra/Graph.h"
#include "vekra/JsonAttributes.h"
#include "vekra/Iterator.h"
#include "vekra/PropertyClasses.h"
#include "vekra/PropertyInterface.h"
#include "vekra/Vector.h"

namespace vkfmt {
namespace {

using vkr::JsonWriter;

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

// Property values besides the scalars: vectors (layout bends included), graph
// node values as the subgraph's id or null, graph edge values as edge ids.
using vkr::writeJsonElement;  // the scalars, colours and points
template <typename T>
bool writeJsonElement(JsonWriter& w, const std::vector<T>& values) {
  return vkr::writeJsonVector(w, values);
}
bool writeJsonElement(JsonWriter& w, const vkr::Graph* g) { return g == nullptr ? w.Null() : w.Uint(g->getId()); }
bool writeJsonElement(JsonWriter& w, const std::set<vkr::edge>& edges) {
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
  return w.StartRecord(id) && writeJsonElement(w, v) && w.EndArray();
}
bool writeRecord(JsonWriter& w, unsigned int id, double v) {
  if (!std::isfinite(v)) return w.StartRecord(id) && w.Double(v) && w.EndArray();
  return w.FormattedRecord(id, [v](char* p) { return vkr::writeShortest(p, v); });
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
    p = vkr::formatUint(p, c.getR());
    for (const unsigned int part : {c.getG(), c.getB(), c.getA()}) {
      *p++ = ',';
      *p++ = ' ';
      p = vkr::formatUint(p, part);
    }
    *p++ = ']';
    return p;
  });
}
bool writeRecord(JsonWriter& w, unsigned int id, const vkr::Coord& c) {
  if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(c.z()))
    return w.StartRecord(id) && vkr::writeJsonCoord(w, c) && w.EndArray();
  // Three shortest floats take at most 3 * 15 bytes besides the separators.
  return w.FormattedRecord(id, [&c](char* p) {
    *p++ = '[';
    for (int k = 0; k < 3; ++k) {
      if (k != 0) {
        *p++ = ',';
        *p++ = ' ';
      }
      p = vkr::writeShortest(p, c[k]);
    }
    *p++ = ']';
    return p;
  });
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
  if (!w.Key("attributes") || !vkr::writeJsonAttributes(w, g.attributes())) return false;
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
  return w.Key("nodeDefault") && writeJsonElement(w, p->getNodeDefaultValue()) && w.Key("edgeDefault") &&
         writeJsonElement(w, p->getEdgeDefaultValue()) && w.Key("nodeValues") && w.StartArray() &&
         forEachAscending<vkr::node>([p] { return p->getNonDefaultValuatedNodes(); },
                                     [&](vkr::node n) { return writeRecord(w, n.id, p->getNodeValue(n)); }) &&
         w.EndArray() && w.Key("edgeValues") && w.StartArray() &&
         forEachAscending<vkr::edge>([p] { return p->getNonDefaultValuatedEdges(); },
                                     [&](vkr::edge e) { return writeRecord(w, e.id, p->getEdgeValue(e)); }) &&
         w.EndArray();
}

// The same for a class the framework does not know: values as their text forms.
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

namespace {

bool dumpTo(const vkr::Graph& root, vkr::OutputBuffer& os, vkr::JsonWriterOptions options) {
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

}  // namespace

bool dumpGraphJson(const vkr::Graph& root, std::FILE* out, vkr::JsonWriterOptions options) {
  vkr::OutputBuffer os(out);
  return dumpTo(root, os, options);
}

bool dumpGraphJson(const vkr::Graph& root, std::ostream& out, vkr::JsonWriterOptions options) {
  vkr::OutputBuffer os(out);
  return dumpTo(root, os, options);
}

}  // namespace vkfmt
