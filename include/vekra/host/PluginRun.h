// Running one registered import or export plugin by name the way every host
// does: an AlgorithmContext over the graph and the given parameters, a
// progress object, and the plugin's messages of this thread held back, so
// that a failure is told in one line and a success may show what the plugin
// said. Never throws: running out of memory is a failed run.
#ifndef VEKRA_HOST_PLUGINRUN_H
#define VEKRA_HOST_PLUGINRUN_H

#include <iosfwd>
#include <memory>
#include <string>

#include "vekra/Export.h"

namespace vkr {

class DataSet;
class EdgeStream;
class Graph;
class PluginProgress;

// What one plugin run gave.
struct PluginRunResult {
  bool ok = false;
  // Why it failed, one line without a leading "FILE: "; "" on success.
  std::string reason;
  // What reached vkr::error() (and vkr::warning(), when the run held
  // warnings back) on this thread during a successful run, and the host's
  // own warnings ("warning: FILE: ..."), one a line; "" after a failure.
  std::string messages;
  // reason already names the file (the host's "cannot tell the format of
  // FILE ..."), so a front end shows it without its own "FILE: ".
  bool reasonNamesFile = false;
};

// Which of this thread's message streams a run holds back: the error stream
// always, the warning stream with WITH_WARNINGS (else warnings go where they
// went before the run).
enum class HeldMessages { ERRORS, WITH_WARNINGS };

// Imports into target (an empty root graph) with the import plugin named
// pluginName; parameters hold "file::filename" and what the format needs. A
// failure's reason is the plugin's first error line (with the file's
// "FILE: " taken off), "the file is truncated or malformed" when it left
// none, "out of memory", or "\"NAME\" is not an import plugin". target keeps
// what was created before a failure. progress, when given, is the progress
// object the plugin reports to (the caller's; it also keeps the error text),
// else the run uses one of its own.
VEKRA_API PluginRunResult runImportPlugin(const std::string& pluginName, Graph& target,
                                          const DataSet& parameters, HeldMessages held,
                                          PluginProgress* progress = nullptr);

// The import plugin's importAllButEdges() into target (an empty root graph),
// run as runImportPlugin runs an import, every message held: the stream, or
// null (then target is to be discarded). messages receives what the run
// told (errors and warnings), for a caller that keeps the result. progress,
// when given, is told how far the stream has read; it must outlive it.
VEKRA_API std::unique_ptr<EdgeStream> runImportAllButEdges(const std::string& pluginName, Graph& target,
                                                           const DataSet& parameters, std::string& messages,
                                                           PluginProgress* progress = nullptr);

// Writes graph to out with the export plugin named pluginName. A failure's
// reason is the plugin's first error line, else "the output was not written
// completely" ("out of memory", "\"NAME\" is not an export plugin"). errno is
// left as the export left it, so that a caller can tell a failed write of
// out, which is not told here (the caller owns out). With edges, graph is a
// root graph without edges written with the stream's (exportStreamed()); a
// plugin that cannot write it so fails the run unwritten.
VEKRA_API PluginRunResult runExportPlugin(const std::string& pluginName, Graph& graph, std::ostream& out,
                                          const DataSet& parameters, HeldMessages held,
                                          EdgeStream* edges = nullptr);

}  // namespace vkr

#endif
