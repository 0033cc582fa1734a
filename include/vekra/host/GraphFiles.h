// Reading a graph file and writing one, as every front end does (the vkrb
// command, the Python package, an embedding program): the format chosen by
// its name, else by the file name's extension, else by the content; the
// input opened once (InputFile); the output written safely (OutputFile); the
// plugin run with its messages held (PluginRun). The plugins must be loaded
// first (loadPlugins; the default folders are loaded when nothing was).
#ifndef VEKRA_HOST_GRAPHFILES_H
#define VEKRA_HOST_GRAPHFILES_H

#include <string>
#include <string_view>
#include <vector>

#include "vekra/Export.h"
#include "vekra/host/FormatTable.h"
#include "vekra/host/PluginRun.h"

namespace vkr {

class Graph;
class PluginProgress;

// The format chosen for an input, and the warning when its content
// overruled its extension.
struct FormatChoice {
  FileFormat format;
  // "read as NAME, by its content (its extension says OTHER)"; "" otherwise.
  std::string warning;
};

// How a front end spells "name the format", for messages: "--from NAME",
// "format=NAME".
struct FormatHint {
  std::string input = "--from NAME";
  std::string output = "--to NAME";
};

// The reader of a file whose first bytes are head: the format named (name
// not ""), else the one of path's extension unless another format is likely
// (score >= 50) and more likely by the content, else the one the content is
// recognised as. False with reason: an unknown name, or "cannot tell the
// format of LABEL (looks like ...): give --from NAME (FORMATS)"
// (reasonNamesFile), which for an extension no plugin declares adds "; no
// plugin reads .EXT files, searched DIR" to what it looks like.
VEKRA_API bool chooseInputFormat(const std::string& path, const std::string& name, std::string_view head,
                                 FormatChoice& out, std::string& reason, bool& reasonNamesFile,
                                 const FormatHint& hint = FormatHint());

// The writer for path: the format named, else the one of its extension that
// has an export plugin. False with reason otherwise (also for "-" without a
// name: standard output has no extension).
VEKRA_API bool chooseOutputFormat(const std::string& path, const std::string& name, FileFormat& out,
                                  std::string& reason, const FormatHint& hint = FormatHint());

struct ImportRequest {
  std::string path;            // "-": standard input
  std::string format;          // a format name; "": chosen (chooseInputFormat)
  PluginProgress* progress = nullptr;  // the caller's, or null
  HeldMessages held = HeldMessages::WITH_WARNINGS;
  FormatHint hint;
};

// Reads the file into target, an empty root graph. A failure's reason is one
// line without "FILE: " (unless reasonNamesFile): the system's ("Is a
// directory"), the choice's, the plugin's (with " (it looks like NAME: give
// --from NAME)" when the content suggests another format), "no plugin reads
// NAME files (searched ...)". target keeps what the plugin built before a
// failure. The plugin's messages name the file by path ("standard input" for
// "-"). Never throws.
VEKRA_API PluginRunResult importGraphFile(const ImportRequest& request, Graph& target);

struct ExportRequest {
  std::string path;               // "-": standard output
  std::string format;             // a format name; "": by path's extension
  PluginParameters parameters;    // more plugin parameters ("json::pretty")
  std::vector<std::string> inputs;  // files path must not be (refused before anything is written)
  HeldMessages held = HeldMessages::WITH_WARNINGS;
  FormatHint hint;
};

// Writes graph to the file through OutputFile: on any failure the old file
// stays whole. A failure's reason is one line without "FILE: ": the choice's,
// the plugin's, "cannot write: <system reason>". Never throws.
VEKRA_API PluginRunResult exportGraphFile(const ExportRequest& request, Graph& graph);

// Converts input to output with the edges streamed: the reader hands the
// edges block by block to the writer, so memory grows with the nodes (their
// ids, node values) and not with the edges. True, result that of the
// conversion (ok, its messages: the reader's, then the writer's), when it
// streamed to the end, giving the bytes and messages that importGraphFile()
// then exportGraphFile() give. False, with why (for a verbose front end),
// when it did not: the formats or the graph do not stream exactly (for a
// VKRB file: subgraphs or edge values; for the writer: edge attributes to
// write), the input is no plain regular file, the output is written in
// place, or anything failed. Nothing was written or told then (an old
// output stays whole): the caller converts the whole graph, which gives the
// same output or tells the fault. input.progress, when given, is told how
// far the edges were read; input.held is unused: every message is held.
// Never throws.
VEKRA_API bool streamGraphFile(const ImportRequest& input, const ExportRequest& output, PluginRunResult& result,
                               std::string& why);

}  // namespace vkr

#endif
