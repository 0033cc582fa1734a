// vkrb info FILE: the summary of a graph file on standard output.
#include <memory>

#include "CLI/CLI.hpp"
#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "InfoText.h"
#include "OutputFile.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

struct InfoOptions {
  std::string file;
};

int runInfo(const GlobalOptions& global, const InfoOptions& options) {
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.file, "", *graph)) return EXIT_FAILED;
  OutputFile out("-");
  std::string reason;
  if (!out.open(reason)) return failOutput(out.path(), reason);
  writeInfo(out.ostream(), options.file, *graph);
  return out.commit(reason) ? 0 : failOutput(out.path(), reason);
}

}  // namespace

CommandRun addInfoCommand(CLI::App& app, const GlobalOptions& global) {
  auto options = std::make_shared<InfoOptions>();
  CLI::App* info = app.add_subcommand(
      "info", "summary: counts, the subgraph tree, the properties and attributes of each graph");
  info->add_option("FILE", options->file, "the graph file ('-': standard input)")->required();
  return [&global, options] { return runInfo(global, *options); };
}

}  // namespace vkrb
