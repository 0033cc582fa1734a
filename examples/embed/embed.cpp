// embed: the smallest host of the Vekra framework that imports a graph file.
//
//   embed FILE [PLUGIN_DIR]
//
// It loads the plugin libraries of one folder (which registers their plugins),
// looks up the import plugin of FILE's extension (.vkrb, .json, .graphml, ...;
// "VKRB Import" for any other), creates it through the registry, imports FILE
// into a new graph and prints the subgraph tree and the labels of each graph's
// nodes.
// Exit status: 0 imported, 1 the import failed, 2 wrong usage.
#include <vekra/DataSet.h>
#include <vekra/FormatLookup.h>
#include <vekra/Graph.h>
#include <vekra/ImportModule.h>
#include <vekra/Iterator.h>
#include <vekra/Messages.h>
#include <vekra/PluginContext.h>
#include <vekra/PluginLibraryLoader.h>
#include <vekra/PluginLister.h>
#include <vekra/PluginProgress.h>
#include <vekra/StringProperty.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A host's own progress object: an import reports its status and its error here.
class ConsoleProgress : public vkr::PluginProgress {
 public:
  void setDisplayFlag(bool) override {}
  std::string getError() override { return error; }
  void setError(const std::string& text) override { error = text; }
  void setStatusText(const std::string& text) override { std::cerr << "status: " << text << "\n"; }

 private:
  std::string error;
};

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

  std::vector<std::string> loadErrors;
  vkr::loadPluginsFromDir(pluginDir, loadErrors);
  for (const std::string& e : loadErrors) std::cerr << "warning: " << e << "\n";
  // The plugin that reads files of this extension, with the parameters the
  // format needs (the edge-list separator).
  vkr::FileFormat format;
  if (!vkr::formatOfFile(file, format)) vkr::formatNamed("vkrb", format);
  vkr::PluginLister* registry = vkr::PluginLister::instance();
  if (!registry->pluginExists(format.importPlugin)) {
    std::cerr << "no \"" << format.importPlugin << "\" plugin in " << pluginDir << "\n";
    return 1;
  }

  // The graph, the parameters and the progress object stay ours; the plugin
  // object is ours to delete.
  std::unique_ptr<vkr::Graph> graph(vkr::newGraph());
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", file);
  format.addParameters(parameters);
  ConsoleProgress progress;
  vkr::AlgorithmContext context(graph.get(), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(registry->getPluginObject(format.importPlugin, &context));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());

  // The import writes its error text to the framework's error stream as well as
  // to the progress object: collect that stream (for this thread only) while it
  // runs, so that a failure is told once.
  std::ostringstream importMessages;
  vkr::setThreadErrorOutput(&importMessages);
  const bool imported = import && import->importGraph();
  vkr::setThreadErrorOutput(nullptr);
  if (!imported) {
    // The error text names the file.
    const std::string error = progress.getError();
    std::cerr << "embed: " << (error.empty() ? "cannot import " + file + ": malformed file" : error)
              << "\n";
    return 1;
  }
  std::cerr << importMessages.str();  // what a successful import had to say, if anything

  // A property of the wrong class (or none) is reported as absent.
  const vkr::StringProperty* labels =
      dynamic_cast<const vkr::StringProperty*>(graph->findProperty("viewLabel"));
  walk(graph.get(), labels);
  return 0;
}
