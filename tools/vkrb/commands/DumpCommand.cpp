// vkrb dump FILE: the whole graph as one JSON document on standard output.
#include <memory>

#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "OutputFile.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

struct DumpOptions {
  std::string file;
  bool partial = false;
  bool pretty = false;
};

// Dumps graph to standard output with the JSON export; the exit status of the
// output alone.
int dumpToStdout(const GlobalOptions& global, vkr::Graph& graph, bool pretty) {
  OutputFile out("-");
  std::string reason;
  if (!out.open(reason)) return failOutput(out.path(), reason);
  return exportGraph(global, graph, "json", out, {{"json::pretty", pretty ? "true" : "false"}}) ? 0 : EXIT_FAILED;
}

int runDump(const GlobalOptions& global, const DumpOptions& options) {
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.file, "", *graph)) {
    if (options.partial) dumpToStdout(global, *graph, options.pretty);
    return EXIT_FAILED;
  }
  return dumpToStdout(global, *graph, options.pretty);
}

}  // namespace

CommandRun addDumpCommand(CommandLineView& cli, const GlobalOptions& global) {
  auto options = std::make_shared<DumpOptions>();
  cli.command("dump", "the whole graph as one JSON document on standard output")
      .operand("FILE", options->file, "the graph file ('-': standard input)")
      .flag("--partial", options->partial, "print what was imported even when the import fails")
      .flag("--pretty", options->pretty, "indent the document, one member per line");
  return [&global, options] { return runDump(global, *options); };
}

}  // namespace vkrb
