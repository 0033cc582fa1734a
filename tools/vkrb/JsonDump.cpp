// Streaming the imported graph as the JSON document of `vkrb dump`.
#include "JsonDump.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "vekra/Graph.h"
#include "vekra/Iterator.h"

namespace vkrb {
namespace {

// An id list from an iterator that the caller hands over (deleted here).
template <typename Handle>
bool writeIds(JsonWriter& w, vkr::Iterator<Handle>* elements) {
  std::unique_ptr<vkr::Iterator<Handle>> it(elements);
  if (!w.StartArray()) return false;
  while (it->hasNext())
    if (!w.Uint(it->next().id)) return false;
  return w.EndArray();
}

bool writeEdgeEnds(JsonWriter& w, const vkr::Graph& root) {
  std::unique_ptr<vkr::Iterator<vkr::edge>> it(root.getEdges());
  if (!w.StartArray()) return false;
  while (it->hasNext()) {
    const std::pair<vkr::node, vkr::node>& ends = root.ends(it->next());
    if (!w.StartArray() || !w.Uint(ends.first.id) || !w.Uint(ends.second.id) || !w.EndArray())
      return false;
  }
  return w.EndArray();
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

bool writeProperties(JsonWriter& w, const vkr::Graph& g) {
  (void)g;  // for each of g.getLocalPropertyNames(): writeProperty(w, *g.findProperty(name))
  return w.StartArray() && w.EndArray();
}

bool dumpGraphJson(const vkr::Graph& root, std::FILE* out) {
  FileOutputStream os(out);
  bool ok;
  {
    JsonWriter w(os);
    ok = w.StartObject() && w.Key("nodes") && w.Uint(root.numberOfNodes()) && w.Key("edges") &&
         writeEdgeEnds(w, root) && w.Key("graph") && writeGraph(w, root) && w.EndObject();
  }
  os.Put('\n');
  os.Flush();
  return ok && os.good();
}

}  // namespace vkrb
