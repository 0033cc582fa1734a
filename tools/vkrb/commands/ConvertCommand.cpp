// vkrb convert IN OUT: a graph file in another format; OUT's extension
// chooses the writer, IN's the reader, unless --to / --from name them.
#include <memory>

#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "OutputFile.h"
#include "vekra/FormatLookup.h"
#include "vekra/Graph.h"

namespace vkrb {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  std::string from;  // "" : by IN's extension
  std::string to;    // "" : by OUT's extension (JSON on standard output)
};

// The writer: --to, else OUT's extension; "" after a usage line when neither
// names a format the command writes.
std::string writerFormat(const ConvertOptions& options, bool toStandardOutput) {
  vkr::FileFormat format;
  if (!options.to.empty()) {
    if (vkr::formatNamed(options.to, format) && (format.name == "json" || !format.exportPlugin.empty()))
      return format.name;
    failGeneral("convert: unknown output format '" + options.to + "' (known: " + knownFormats() + ")");
    return std::string();
  }
  if (toStandardOutput) return "json";
  const std::string byName = outputFormat(options.out);
  if (byName.empty())
    failGeneral("convert: cannot tell the format of '" + options.out + "' from its extension; give --to FORMAT (" +
               knownFormats() + ")");
  return byName;
}

int runConvert(const GlobalOptions& global, const ConvertOptions& options) {
  OutputFile out(options.out);
  const std::string format = writerFormat(options, out.isStandardOutput());
  if (format.empty()) return EXIT_USAGE;
  std::string reason;
  if (!out.checkNotAnInput({options.in}, reason)) return failOutput(out.path(), reason);
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.in, options.from, *graph)) return EXIT_FAILED;
  if (format == "csv-tables") return exportTables(global, *graph, options.out) ? 0 : EXIT_FAILED;
  if (!out.open(reason)) return failOutput(out.path(), reason);
  return exportGraph(global, *graph, format, out) ? 0 : EXIT_FAILED;
}

}  // namespace

CommandRun addConvertCommand(CommandLineView& cli, const GlobalOptions& global) {
  auto options = std::make_shared<ConvertOptions>();
  cli.command("convert",
              "IN to OUT in another format, each chosen by its extension (.vkrb, .json, .graphml, .gml, "
              ".dot/.gv, .csv, .tsv, .edges/.edgelist/.txt) or by --from/--to")
      .operand("IN", options->in, "the graph file to read ('-': standard input)")
      .operand("OUT", options->out, "the file to write ('-': standard output, JSON unless --to says)")
      .option("--from", options->from, "IN's format: " + knownFormats(), "FORMAT")
      .option("--to", options->to, "OUT's format: " + knownFormats(), "FORMAT");
  return [&global, options] { return runConvert(global, *options); };
}

}  // namespace vkrb
