// The command's reading and writing of graph files: the host layer's calls
// (vekra/host/GraphFiles.h) with the command's plugin options, progress bar
// and failure lines.
#ifndef VKRB_GRAPHINPUT_H
#define VKRB_GRAPHINPUT_H

#include <string>
#include <vector>

#include "Command.h"
#include "vekra/host/FormatTable.h"

namespace vkr {
class Graph;
}

namespace vkrb {

// Loads the plugins of the command's folders (once), and prints the
// libraries that failed to load as warnings when warnLoadErrors.
void loadCommandPlugins(const GlobalOptions& global, bool warnLoadErrors = false);

// Reads path ("-": standard input) into target, an empty root graph, the
// format chosen by format (a short name; "": by extension, then content).
// On failure prints the one failure line and returns false; target keeps
// what was read until then. Messages of a successful import are passed on.
bool importGraph(const GlobalOptions& global, const std::string& path, const std::string& format,
                 vkr::Graph& target);

// Writes graph to path ("-": standard output) in format ("": by path's
// extension) with the plugin parameters given, refusing a path that is one of
// inputs. On failure prints the one failure line and returns false; an old
// file at path then stays as it was.
bool exportGraph(const GlobalOptions& global, vkr::Graph& graph, const std::string& path, const std::string& format,
                 const std::vector<std::string>& inputs, const vkr::PluginParameters& parameters = {});

// Converts path to out with the edges streamed when the formats and the
// graph allow it (vkr::streamGraphFile): true when it did, the messages
// passed on; false, nothing written or told, when the caller must convert
// the whole graph. verbose tells on standard error which way it went.
bool streamGraph(const GlobalOptions& global, const std::string& path, const std::string& from,
                 const std::string& out, const std::string& to, bool verbose);

// The format names the command knows, joined by ", " (the plugins loaded).
std::string knownFormats(const GlobalOptions& global);

}  // namespace vkrb

#endif
