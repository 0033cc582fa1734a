// vkrb dump FILE: the whole graph as one JSON document on standard output.
#include <memory>

#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

// Prints a graph file as JSON by importing it into a fresh graph and handing that to the JSON
// export on standard output. addDumpCommand fills a shared DumpOptions from the command line, and
// the closure it returns passes them to runDump.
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
    // The partial document does not change the outcome: the exit code still says failed, so a
    // script can tell it from a whole one. The result of this export is not looked at.
    if (options.partial) dumpToStdout(global, *graph, options.pretty);
    return EXIT_FAILED;
  }
  return dumpToStdout(global, *graph, options.pretty) ? 0 : EXIT_FAILED;
}

}  // namespace

CommandRun addDumpCommand(CommandLineView& cli, const GlobalOptions& global) {
  auto options = std::make_shared<DumpOptions>();
  cli.command("dump", "the whole graph as one JSON document on standard output")
      .graphFile(options->file, options->from)
      .flag("--partial", options->partial, "print what was imported even when the import fails")
      .flag("--pretty", options->pretty, "indent the document, one member per line");
  return [&global, options] { return runDump(global, *options); };
}

}  // namespace vkrb
