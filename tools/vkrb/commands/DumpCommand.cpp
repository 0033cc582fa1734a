// vkrb dump FILE: the whole graph as one JSON document on standard output.
#include <memory>

#include "CLI/CLI.hpp"
#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

struct DumpOptions {
  std::string file;
  std::string from;
  bool partial = false;
  bool pretty = false;
};

// The JSON export to standard output.
bool dumpToStdout(const GlobalOptions& global, vkr::Graph& graph, bool pretty) {
  return exportGraph(global, graph, "-", "json", {}, {{"json::pretty", pretty ? "true" : "false"}});
}

int runDump(const GlobalOptions& global, const DumpOptions& options) {
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.file, options.from, *graph)) {
    if (options.partial) dumpToStdout(global, *graph, options.pretty);
    return EXIT_FAILED;
  }
  return dumpToStdout(global, *graph, options.pretty) ? 0 : EXIT_FAILED;
}

}  // namespace

CommandRun addDumpCommand(CLI::App& app, const GlobalOptions& global) {
  auto options = std::make_shared<DumpOptions>();
  CLI::App* dump = app.add_subcommand("dump", "the whole graph as one JSON document on standard output");
  dump->add_option("FILE", options->file, "the graph file ('-': standard input)")->required();
  dump->add_option("--from", options->from, "FILE's format, by name (default: by its extension, then its content)")
      ->type_name("NAME");
  dump->add_flag("--partial", options->partial, "print what was imported even when the import fails");
  dump->add_flag("--pretty", options->pretty, "indent the document, one member per line");
  return [&global, options] { return runDump(global, *options); };
}

}  // namespace vkrb
