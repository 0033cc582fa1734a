// vkrb info [--json] FILE: the summary of a graph file on standard output,
// as text or as one JSON object.
#include <cerrno>
#include <memory>

#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "InfoText.h"
#include "vekra/host/OutputFile.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

// Summarises a graph file: runInfo imports it, opens standard output and writes either JSON or
// text, then commits. The options reach it through the shared InfoOptions that addInfoCommand
// binds to the command line.
struct InfoOptions {
  std::string file;
  std::string from;
  bool json = false;
};

int runInfo(const GlobalOptions& global, const InfoOptions& options) {
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.file, options.from, *graph)) return EXIT_FAILED;
  vkr::OutputFile out("-");
  std::string reason;
  // Opened only after the import succeeded, so a failed import leaves standard output untouched.
  if (!out.open(reason)) return failOutput(out.path(), reason);
  if (options.json) {
    // Cleared so that a failure which sets no errno is passed on as 0, not as a stale error from
    // the import.
    errno = 0;
    // The JSON writer reports failure by its result, which has to be handed to out; the text
    // branch writes to out's own ostream. Both end in the same commit.
    if (!writeInfoJson(out.stream(), options.file, *graph)) out.writeFailed(errno);
  } else {
    writeInfo(out.ostream(), options.file, *graph);
  }
  return out.commit(reason) ? 0 : failOutput(out.path(), reason);
}

}  // namespace

CommandRun addInfoCommand(CommandLineView& cli, const GlobalOptions& global) {
  auto options = std::make_shared<InfoOptions>();
  cli.command("info", "summary: counts, the subgraph tree, the properties and attributes of each graph")
      .graphFile(options->file, options->from)
      .flag("--json", options->json,
            "the summary as one JSON object: file, nodes, edges, subgraphs and, per graph, its id, "
            "parent, depth, counts, properties (name, type, nodeValues, edgeValues) and attributes");
  return [&global, options] { return runInfo(global, *options); };
}

}  // namespace vkrb
