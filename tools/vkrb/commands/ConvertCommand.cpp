// vkrb convert IN OUT: a graph file in another format; OUT's extension
// chooses the writer, IN's the reader.
#include <memory>

#include "CLI/CLI.hpp"
#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "OutputFile.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
};

int runConvert(const GlobalOptions& global, const ConvertOptions& options) {
  OutputFile out(options.out);
  std::string reason;
  if (!out.checkNotAnInput({options.in}, reason)) return failOutput(out.path(), reason);
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.in, "", *graph)) return EXIT_FAILED;
  if (!out.open(reason)) return failOutput(out.path(), reason);
  const std::string format = out.isStandardOutput() ? "json" : outputFormat(options.out);
  return exportGraph(global, *graph, format, out) ? 0 : EXIT_FAILED;
}

}  // namespace

CommandRun addConvertCommand(CLI::App& app, const GlobalOptions& global) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* convert = app.add_subcommand(
      "convert", "IN to OUT: .vkrb to .json (the document of 'dump') or the reverse; OUT's extension decides");
  convert->add_option("IN", options->in, "the graph file to read ('-': standard input)")->required();
  convert->add_option("OUT", options->out, "the file to write (.json or .vkrb; '-': standard output as JSON)")
      ->required()
      ->check(CLI::Validator(
          [](const std::string& out) {
            return out == "-" || !outputFormat(out).empty()
                       ? std::string()
                       : "'convert' writes OUT.json or OUT.vkrb, not '" + out + "'";
          },
          "", "OUT.json or OUT.vkrb"));
  return [&global, options] { return runConvert(global, *options); };
}

}  // namespace vkrb
