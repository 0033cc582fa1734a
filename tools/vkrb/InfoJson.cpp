// The summary of `vkrb info --json`: the counts and, per graph, its
// properties with their counts of own values and its attributes.
#include "InfoText.h"
#include "vekra/Graph.h"
#include "vekra/JsonAttributes.h"
#include "vekra/PropertyInterface.h"

namespace vkrb {
namespace {

using vkr::JsonWriter;

bool writePropertyCounts(JsonWriter& w, const vkr::Graph& g) {
  if (!w.StartArray()) return false;
  for (const std::string& name : g.getLocalPropertyNames()) {
    const vkr::PropertyInterface* p = g.findProperty(name);
    // A name without a property object is left out of the array entirely, so no entry ever lacks
    // its type or counts.
    if (p == nullptr) continue;
    if (!(w.StartObject() && w.Key("name") && w.Text(name) && w.Key("type") && w.Text(p->getTypename()) &&
          w.Key("nodeValues") && w.Uint64(p->numberOfNonDefaultValuatedNodes()) && w.Key("edgeValues") &&
          w.Uint64(p->numberOfNonDefaultValuatedEdges()) && w.EndObject()))
      return false;
  }
  return w.EndArray();
}

bool writeGraphSummary(JsonWriter& w, const vkr::Graph& g, unsigned int depth) {
  // The graph at depth 0 gets a null parent without its super graph being asked, so the parent ids
  // written always belong to graphs that are themselves in the list.
  const vkr::Graph* parent = depth == 0 ? nullptr : g.getSuperGraph();
  return w.StartObject() && w.Key("id") && w.Uint(g.getId()) && w.Key("parent") &&
         (parent != nullptr ? w.Uint(parent->getId()) : w.Null()) && w.Key("depth") && w.Uint(depth) &&
         w.Key("nodes") && w.Uint64(g.numberOfNodes()) && w.Key("edges") && w.Uint64(g.numberOfEdges()) &&
         w.Key("properties") && writePropertyCounts(w, g) && w.Key("attributes") &&
         vkr::writeJsonAttributes(w, g.attributes()) && w.EndObject();
}

}  // namespace

bool writeInfoJson(std::FILE* out, const std::string& file, const vkr::Graph& root) {
  const GraphList graphs = graphsInOrder(root);
  vkr::OutputBuffer os(out);
  bool ok;
  {
    // The inner block ends the writer's life before the newline goes straight into os, so nothing
    // the writer does on destruction can follow it.
    JsonWriter w(os);
    // The list always holds the root itself, so the subtraction cannot wrap: a root without
    // subgraphs gives 0.
    ok = w.StartObject() && w.Key("file") && w.Text(file) && w.Key("nodes") && w.Uint64(root.numberOfNodes()) &&
         w.Key("edges") && w.Uint64(root.numberOfEdges()) && w.Key("subgraphs") && w.Uint64(graphs.size() - 1) &&
         w.Key("graphs") && w.StartArray();
    // The first failed write stops the loop and leaves ok false, which also skips the closing
    // brackets.
    for (std::size_t i = 0; ok && i < graphs.size(); ++i) ok = writeGraphSummary(w, *graphs[i].first, graphs[i].second);
    ok = ok && w.EndArray() && w.EndObject();
  }
  os.Put('\n');
  os.Flush();
  // The stream is asked only after the flush, since a write error may not show until buffered
  // bytes reach the file.
  return ok && os.good();
}

}  // namespace vkrb
