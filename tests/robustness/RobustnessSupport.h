// Helpers of the robustness tests: the committed fuzz inputs, and the check
// that a graph left by a failed import holds only complete elements of the
// graph the whole file describes.
#ifndef VEKRA_TESTS_ROBUSTNESS_ROBUSTNESSSUPPORT_H
#define VEKRA_TESTS_ROBUSTNESS_ROBUSTNESSSUPPORT_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/PropertyInterface.h"

namespace robustness {

// What an import through the registry left: the graph, and the reason when
// it failed (the progress object's error, or the thread's error stream).
struct FileImport {
  std::unique_ptr<vkr::Graph> graph{vkr::newGraph()};
  bool ok = false;
  std::string error;
};

// An import of path by the plugin of that name, as a host runs it, once the
// build's format module is loaded (its plugins register themselves). Safe on
// many threads at once: each import has its own context and error stream.
inline FileImport importFile(const std::string& plugin, const std::string& path) {
  static const bool loaded = [] {
    std::string error;
    return vkr::loadPluginLibrary(VKRFUZZ_FORMAT_MODULE, error);
  }();
  FileImport r;
  if (!loaded) {
    r.error = "the format module does not load";
    return r;
  }
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(r.graph.get(), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> p(vkr::PluginLister::instance()->getPluginObject(plugin, &context));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(p.get());
  if (!import) {
    r.error = "no import plugin " + plugin;
    return r;
  }
  std::ostringstream errors, warnings;
  vkr::setThreadErrorOutput(&errors);
  vkr::setThreadWarningOutput(&warnings);
  r.ok = import->importGraph();
  vkr::setThreadErrorOutput(nullptr);
  vkr::setThreadWarningOutput(nullptr);
  r.error = progress.getError().empty() ? errors.str() : progress.getError();
  return r;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A path below fuzz/ of the source tree.
inline std::string fuzzPath(const std::string& relative) { return std::string(VEKRA_FUZZ_DIR) + "/" + relative; }

// The regular files of a folder, sorted; none when it does not exist.
inline std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The ids an iterator yields, which is deleted.
template <typename Element>
std::vector<unsigned int> idsOf(vkr::Iterator<Element>* it) {
  std::vector<unsigned int> ids;
  while (it->hasNext()) ids.push_back(it->next().id);
  delete it;
  return ids;
}

// The serialized form of one entry of a set.
inline std::string entryText(const vkr::DataSet& set, const std::string& key) {
  vkr::DataSet one(set);
  std::vector<std::string> others;
  for (const vkr::DataSet::Entry& e : one)
    if (e.key() != key) others.push_back(e.key());
  for (const std::string& k : others) one.remove(k);
  std::ostringstream out;
  vkr::DataSet::write(out, one);
  return out.str();
}

// Why property p (of graph part) is not a complete part of f, its
// counterpart in the whole graph: its class, each default either f's or the
// class's initial one, and each own value f's value of the same id.
inline std::string propertyFault(const vkr::PropertyInterface& p, const vkr::PropertyInterface& f) {
  if (p.getTypename() != f.getTypename()) return "class " + p.getTypename() + " instead of " + f.getTypename();
  std::unique_ptr<vkr::Graph> scratch(vkr::newGraph());
  vkr::PropertyInterface* fresh = const_cast<vkr::PropertyInterface&>(f).clonePrototype(scratch.get(), "fresh");
  const std::string nodeDefault = p.getNodeDefaultStringValue();
  if (nodeDefault != f.getNodeDefaultStringValue() && nodeDefault != fresh->getNodeDefaultStringValue())
    return "node default " + nodeDefault;
  const std::string edgeDefault = p.getEdgeDefaultStringValue();
  if (edgeDefault != f.getEdgeDefaultStringValue() && edgeDefault != fresh->getEdgeDefaultStringValue())
    return "edge default " + edgeDefault;
  for (unsigned int id : idsOf(p.getNonDefaultValuatedNodes()))
    if (p.getNodeStringValue(vkr::node(id)) != f.getNodeStringValue(vkr::node(id)))
      return "node " + std::to_string(id) + " value " + p.getNodeStringValue(vkr::node(id));
  for (unsigned int id : idsOf(p.getNonDefaultValuatedEdges()))
    if (p.getEdgeStringValue(vkr::edge(id)) != f.getEdgeStringValue(vkr::edge(id)))
      return "edge " + std::to_string(id) + " value " + p.getEdgeStringValue(vkr::edge(id));
  return std::string();
}

// Why graph part (a graph of a partial hierarchy) is not a complete part of
// f, the graph of the same id in the whole hierarchy. Members may be missing
// (a range list read in part), but every member, property value and
// attribute present must be the whole graph's.
inline std::string graphFault(const vkr::Graph& part, const vkr::Graph& f) {
  for (unsigned int id : idsOf(part.getNodes()))
    if (!f.isElement(vkr::node(id))) return "node " + std::to_string(id) + " is not a member";
  for (unsigned int id : idsOf(part.getEdges()))
    if (!f.isElement(vkr::edge(id))) return "edge " + std::to_string(id) + " is not a member";
  for (const std::string& name : part.getLocalPropertyNames()) {
    if (!f.hasLocalProperty(name)) return "property " + name + " is not in the file";
    const std::string fault = propertyFault(*part.findProperty(name), *f.findProperty(name));
    if (!fault.empty()) return "property " + name + ": " + fault;
  }
  for (const vkr::DataSet::Entry& e : part.attributes()) {
    const std::string text = entryText(part.attributes(), e.key());
    if (!f.attributes().exist(e.key()) || entryText(f.attributes(), e.key()) != text)
      return "attribute " + text + " is not the file's";
  }
  for (const vkr::Graph* sub : part.subGraphs()) {
    const vkr::Graph* fsub = f.getRoot()->findDescendantGraph(sub->getId());
    if (fsub == nullptr || fsub->getSuperGraph() != &f)
      return "subgraph " + std::to_string(sub->getId()) + " is not a subgraph of graph " + std::to_string(f.getId());
    const std::string fault = graphFault(*sub, *fsub);
    if (!fault.empty()) return "in subgraph " + std::to_string(sub->getId()) + ": " + fault;
  }
  return std::string();
}

// Empty when partial, the root graph a failed import left, holds only
// complete elements of full, the root graph of the whole file: all of its
// nodes or none, the edges of complete blocks of 1000 records with their
// ends, and complete parts of its graphs (graphFault).
inline std::string partialGraphFault(const vkr::Graph& partial, const vkr::Graph& full) {
  if (partial.numberOfNodes() != 0 && partial.numberOfNodes() != full.numberOfNodes())
    return std::to_string(partial.numberOfNodes()) + " of " + std::to_string(full.numberOfNodes()) + " nodes";
  const unsigned int edges = partial.numberOfEdges();
  if (edges > full.numberOfEdges() || (edges % 1000 != 0 && edges != full.numberOfEdges()))
    return std::to_string(edges) + " of " + std::to_string(full.numberOfEdges()) + " edges";
  for (unsigned int e = 0; e < edges; ++e)
    if (partial.ends(vkr::edge(e)) != full.ends(vkr::edge(e))) return "edge " + std::to_string(e) + " has other ends";
  return graphFault(partial, full);
}

}  // namespace robustness

#endif
