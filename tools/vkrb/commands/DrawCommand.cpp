// vkrb draw FILE OUT: a picture of the graph in OUT (Draw.h for the options,
// vekra/draw/Draw.h for the drawing), written through the safe output file.
#include <unistd.h>

#include <iostream>
#include <memory>

#include "Command.h"
#include "MemoryOption.h"
#include "Draw.h"
#include "Failure.h"
#include "GraphInput.h"
#include "GraphLifetime.h"
#include "vekra/host/OutputFile.h"
#include "vekra/Graph.h"
#include "vekra/draw/Draw.h"

namespace vkrb {
namespace {

// Draws a graph file as a picture. addDrawCommand ties the command line to one shared
// DrawCommandOptions and returns the closure that later calls runDrawCommand. The run settles
// format and paths first, then imports the graph, checks it against the memory budget and the draw
// options, and only after that opens, draws and commits the output. The tables FLAGS and VALUED
// feed addDrawOptions, which sends each given value through parseDrawOption into the same
// DrawOptions the run draws with.
struct DrawCommandOptions {
  std::string file;
  std::string out;
  std::string from;  // FILE's format; "": by extension, then content
  DrawOptions draw;
};

int runDrawCommand(const GlobalOptions& global, const DrawCommandOptions& options) {
  vkr::OutputFile out(options.out);
  std::string reason;
  vkr::draw::Format format;
  // This check and the next need only the paths, so a bad output name ends the command before a
  // possibly long import.
  if (!vkr::draw::formatForPath(options.out, format, reason)) return failOutput(out.path(), reason);
  if (!out.checkNotAnInput({options.file}, reason)) return failOutput(out.path(), reason);
  // Set before the import, so that the cost of drawing counts while the graph is read: 100,000
  // nodes and 200,000 edges add 25,600,000 + 12,800,000 bytes.
  setCommandBudget(global.maxMemory, DRAW_BYTES_PER_NODE, DRAW_BYTES_PER_EDGE);
  GraphUntilExit graph(vkr::newGraph());
  if (!importGraph(global, options.file, options.from, *graph)) return EXIT_FAILED;
  // A graph read without counts to check first (JSON, other formats).
  const unsigned int nodes = (*graph).numberOfNodes(), edges = (*graph).numberOfEdges();
  // An empty text means the graph fits. Otherwise the text is the reason, told against the input
  // file because its size is the cause.
  const std::string over = checkCommandBudget(
      nodes, edges, "drawing " + std::to_string(nodes) + " nodes and " + std::to_string(edges) + " edges");
  if (!over.empty()) return fail(options.file, over);
  // A wrong property name must not cost an existing output: checked before it is opened.
  if (!vkr::draw::checkPicture(*graph, options.draw, reason)) return fail(options.file, reason);
  if (!out.open(reason)) return failOutput(out.path(), reason);
  // A copy, since options is const and the progress callback belongs to this run alone.
  DrawOptions drawOptions = options.draw;
  // The line is redrawn in place with a carriage return, which only makes sense on a terminal; in
  // a log every step would pile up.
  if (!quiet() && isatty(STDERR_FILENO))
    drawOptions.progress = [](const char* stage, double f) {
      // The fraction is cut, not rounded: 0.429 shows 42%. At 1 the line is ended, so that the
      // next message starts on its own line.
      std::cerr << "\rvkrb: " << stage << " " << int(f * 100) << "%" << (f >= 1 ? "\n" : "") << std::flush;
    };
  std::vector<std::string> notes;
  const bool drawn = vkr::draw::drawGraph(*graph, drawOptions, format, out.ostream(), notes, reason);
  vkr::draw::releaseDrawingCaches();
  // Notes come before the result is looked at, so they appear for a failed drawing too.
  for (const std::string& n : notes) note(n);
  // A stream still good means the graph or an option was refused: the input is named and commit is
  // skipped. With a broken stream control goes on to commit, whose failure names the output.
  if (!drawn && out.ostream()) return fail(options.file, reason);  // refused, nothing replaced
  return out.commit(reason) ? 0 : failOutput(out.path(), reason);
}

// The draw options, each handed to the drawing's own parser (parseDrawOption),
// whose reason for a bad value becomes the usage error.
const char* const FLAGS[][2] = {{"--subgraphs", "outline each subgraph"},
                                {"--relayout", "place the nodes anew even when the graph has a layout"}};
// Each row is the option, the placeholder for its value and the help text. The option must be a
// name parseDrawOption knows, because it is handed over as it stands.
const char* const VALUED[][3] = {
    {"--layout", "NAME", "node positions from the layout property NAME (default viewLayout; '': vkrb places them)"},
    {"--color", "NAME", "node colours from this property (default viewColor)"},
    {"--size", "NAME", "node sizes from this property (default viewSize)"},
    {"--label", "NAME", "node labels from this property (default viewLabel)"},
    {"--edge-color", "NAME", "edge colours from this property"},
    {"--edge-width", "NAME", "edge widths from this property"},
    {"--cmap", "viridis|magma|plasma|inferno|cividis", "the colour map for numbers"},
    {"--width", "PIXELS", "the picture's width (default: sized to the graph, at most 1000)"},
    {"--height", "PIXELS", "the picture's height (default: sized to the graph, at most 1000)"},
    {"--dpi", "N", "PNG resolution"},
    {"--background", "COLOR", "#rrggbb, white, black or none"},
    {"--max-labels", "N", "beyond N nodes (default 500) thin edges, no labels"},
    {"--labels", "auto|all|none", "auto: those that do not overlap (default), all: every one, none"},
    {"--label-rank", "NAME", "labels placed by this number, largest first (default: by degree)"},
    {"--engine", "dot|neato|fdp|sfdp|circo|twopi", "place the nodes by this Graphviz layout (for diagrams)"},
};

// The callbacks keep a reference to d, so d must outlive the parsing of the command line; name is
// captured by value because it ends with each loop step.
void addDrawOptions(CommandDefinition& draw, DrawOptions& d) {
  for (const auto& f : FLAGS) {
    const std::string name = f[0];
    draw.flag(name, f[1], [&d, name] {
      std::vector<std::string> words = {name};
      char* argv[] = {words[0].data()};
      int i = 0;
      std::string error;
      parseDrawOption(1, argv, i, d, error);
    });
  }
  for (const auto& v : VALUED) {
    const std::string name = v[0];
    // parseDrawOption reads an argument vector of writable strings, so one is rebuilt for each
    // option: a width of 800 becomes {"--width", "800"} with i at 0.
    draw.option(name, v[1], v[2], [&d, name](const std::string& given) {
      std::string value = given;
      std::vector<std::string> words = {name, value};
      char* argv[] = {words[0].data(), words[1].data()};
      int i = 0;
      std::string error;
      // A result of 1 means the option was taken; the empty string returned then stands for no
      // error.
      if (parseDrawOption(2, argv, i, d, error) == 1) return std::string();
      // The leading "option '--dpi' " is cut from a reason that starts with it; any other reason
      // is passed on whole.
      const std::string prefix = "option '" + name + "' ";
      return error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    });
  }
}

}  // namespace

// The options are shared because values are stored through references after this function has
// returned; the closure keeps them alive until the run.
CommandRun addDrawCommand(CommandLineView& cli, const GlobalOptions& global) {
  auto options = std::make_shared<DrawCommandOptions>();
  CommandDefinition draw =
      cli.command("draw", "a picture of the graph in OUT (.svg, .png, .pdf; '-': SVG on standard output)")
          .graphFile(options->file, options->from)
          .operand("OUT", options->out, "the picture to write ('-': standard output)");
  addDrawOptions(draw, options->draw);
  draw.flag("-v,--verbose", options->draw.verbose,
            "also note what is done by default: a graph without a layout property (every text format) "
            "is placed by vkrb's own force layout");
  return [&global, options] { return runDrawCommand(global, *options); };
}

}  // namespace vkrb
