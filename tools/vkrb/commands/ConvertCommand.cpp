// vkrb convert IN OUT: a graph file in another format; OUT's extension
// chooses the writer, IN's extension or content the reader, unless --to /
// --from name them.
#include <memory>

#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "vekra/host/OutputFile.h"
#include "InfoText.h"
#include "vekra/host/GraphFiles.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  std::string from;  // "" : by IN's extension, then its content
  std::string to;    // "" : by OUT's extension (JSON on standard output)
  bool verbose = false;  // tell whether the edges were streamed
};

int runConvert(const GlobalOptions& global, const ConvertOptions& options) {
  loadCommandPlugins(global);
  vkr::FileFormat format;
  std::string reason;
  const std::string to = options.to.empty() && options.out == "-" ? std::string("json") : options.to;
  if (!vkr::chooseOutputFormat(options.out, to, format, reason)) {
    failGeneral("convert: " + printable(reason));
    return EXIT_USAGE;
  }
  // Refused before IN is read; the export checks again.
  if (!vkr::OutputFile(options.out).checkNotAnInput({options.in}, reason))
    return failOutput(options.out, printable(reason));
  // The same output either way; streamed, memory does not grow with the edges.
  if (streamGraph(global, options.in, options.from, options.out, format.name, options.verbose)) return 0;
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.in, options.from, *graph)) return EXIT_FAILED;
  return exportGraph(global, *graph, options.out, format.name, {options.in}) ? 0 : EXIT_FAILED;
}

}  // namespace

CommandRun addConvertCommand(CommandLineView& cli, const GlobalOptions& global) {
  auto options = std::make_shared<ConvertOptions>();
  cli.command("convert",
              "IN to OUT in another format: IN's chosen by --from, else its extension, else its content; "
              "OUT's by --to, else its extension (.vkrb, .json, .graphml, .gml, .dot/.gv, .csv, .tsv, "
              ".edges/.edgelist/.txt)")
      .operand("IN", options->in, "the graph file to read ('-': standard input)")
      .operand("OUT", options->out, "the file to write ('-': standard output, JSON unless --to says)")
      .option("--from", options->from, "IN's format, by name (vkrb --help lists them)", "FORMAT")
      .option("--to", options->to, "OUT's format, by name (vkrb --help lists them)", "FORMAT")
      .flag("-v,--verbose", options->verbose,
            "tell on standard error whether the edges were streamed (VKRB to an edge list, CSV, TSV or "
            "csv-tables without subgraphs or edge values) or the whole graph was read");
  return [&global, options] { return runConvert(global, *options); };
}

}  // namespace vkrb
