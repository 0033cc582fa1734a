// embed: the smallest host of the Vekra framework that imports a graph file.
//
//   embed FILE [PLUGIN_DIR]
//
// It loads the plugin libraries of one folder (which registers their plugins),
// imports FILE into a new graph through the host layer (the reader chosen by
// the file's extension, else by its content, as vkrb does) and prints the
// subgraph tree and the labels of each graph's nodes.
// Exit status: 0 imported, 1 the import failed, 2 wrong usage.
#include <vekra/DataSet.h>
#include <vekra/Graph.h>
#include <vekra/Iterator.h>
#include <vekra/StringProperty.h>
#include <vekra/host/GraphFiles.h>
#include <vekra/host/PluginFolders.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Deeper subgraphs are indented no further, so that a deep hierarchy does not
// cost quadratic output; their level is printed instead.
const std::size_t MAX_INDENT = 32;

// Prints one line for g, indented by its depth, with the labels of its nodes.
void printGraph(const vkr::Graph* g, const vkr::StringProperty* labels, std::size_t depth) {
  std::cout << std::string(2 * std::min(depth, MAX_INDENT), ' ');
  if (depth > MAX_INDENT) std::cout << "[level " << depth << "] ";
  std::cout << "graph " << g->getId() << ": " << g->numberOfNodes() << " nodes, " << g->numberOfEdges()
            << " edges";
  std::string name;
  if (g->attributes().get("name", name)) std::cout << ", name \"" << name << "\"";
  if (labels) {
    std::cout << ", labels";
    // The iterator is new and the caller's to delete.
    std::unique_ptr<vkr::Iterator<vkr::node>> nodes(g->getNodes());
    while (nodes->hasNext()) std::cout << " " << labels->getNodeValue(nodes->next());
  }
  std::cout << "\n";
}

// Prints root and every graph below it, depth first, each subgraph after its
// parent. A file may nest subgraphs as deep as it has records, far deeper
// than recursion could go: the walk keeps its own stack of the graphs still
// to print (copy this form, not a recursive one).
void walk(const vkr::Graph* root, const vkr::StringProperty* labels) {
  std::vector<std::pair<const vkr::Graph*, std::size_t>> pending{{root, 0}};  // graph, depth
  while (!pending.empty()) {
    const auto [g, depth] = pending.back();
    pending.pop_back();
    printGraph(g, labels, depth);
    const std::vector<vkr::Graph*>& subs = g->subGraphs();
    // Pushed last to first, so the first subgraph is printed first.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) pending.emplace_back(*it, depth + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: embed FILE [PLUGIN_DIR]\n";
    return 2;
  }
  const std::string file = argv[1];
  // The installed plugin folder, as find_package(Vekra) told CMake (Vekra_PLUGIN_DIR);
  // vkr::defaultPluginDir() would find the same folder at run time.
  const std::string pluginDir = argc > 2 ? argv[2] : EMBED_PLUGIN_DIR;

  vkr::PluginFolderOptions folders;
  folders.folders.push_back(pluginDir);
  for (const std::string& e : vkr::loadPlugins(folders).errors) std::cerr << "warning: " << e << "\n";

  // The graph is ours. The import holds the plugin's messages back: a failure
  // is told once, by its reason; a success passes on what the plugin said.
  std::unique_ptr<vkr::Graph> graph(vkr::newGraph());
  vkr::ImportRequest request;
  request.path = file;
  const vkr::PluginRunResult imported = vkr::importGraphFile(request, *graph);
  if (!imported.ok) {
    std::cerr << "embed: " << (imported.reasonNamesFile ? "" : file + ": ") << imported.reason << "\n";
    return 1;
  }
  std::cerr << imported.messages;

  // A property of the wrong class (or none) is reported as absent.
  const vkr::StringProperty* labels =
      dynamic_cast<const vkr::StringProperty*>(graph->findProperty("viewLabel"));
  walk(graph.get(), labels);
  return 0;
}
