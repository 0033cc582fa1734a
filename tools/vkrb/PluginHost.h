// How the vkrb command finds its plugins and runs an import or an export
// through them.
#ifndef VKRB_PLUGINHOST_H
#define VKRB_PLUGINHOST_H

#include <string>
#include <vector>

namespace vkr {
class Graph;
}

namespace vkrb {

// The folder the build or the installation put the plugins in, found relative
// to the running executable (/proc/self/exe); "" when that cannot be read.
std::string builtinPluginDir();

// The folders to load plugins from: the --plugins folders when there are any,
// else those of VEKRA_PLUGIN_PATH (an empty entry meaning the built-in
// folder), else the built-in folder.
std::vector<std::string> pluginFolders(const std::vector<std::string>& commandLineDirs);

// Loads (dlopen) every plugin library of the folders, which registers their
// plugins. Returns one message per library or folder that failed to load.
std::vector<std::string> loadPlugins(const std::vector<std::string>& folders);

// The registered import plugin that reads VKRB files: "VKRB Import" when it is
// known, else the first import plugin listing the extension "vkrb"; "" when
// there is none.
std::string vkrbImportPluginName();

// What one import gave.
struct ImportResult {
  bool ok = false;
  // Why it failed, one line without the "vkrb: " prefix; "" on success.
  std::string reason;
  // What the plugin wrote to the error stream during the import. It is shown
  // only after a successful import: a failure is told by reason alone.
  std::string pluginMessages;
};

// Imports path into target (an empty root graph) with the named import
// plugin, given an AlgorithmContext with "file::filename" and a progress
// object. Never throws: an allocation failure is a failed import ("out of
// memory"); target then keeps what was created until that point.
ImportResult importFile(const std::string& pluginName, const std::string& path, vkr::Graph& target);

// The registered export plugin that writes VKRB files: "VKRB Export" when it
// is known, else the first export plugin whose extension is "vkrb"; "" when
// there is none.
std::string vkrbExportPluginName();

// What one export gave.
struct ExportResult {
  bool ok = false;
  // Why it failed, one line without the "vkrb: " prefix; "" on success.
  std::string reason;
};

// Writes graph to the file path (created or truncated) with the named export
// plugin, given an AlgorithmContext with graph and a progress object. Never
// throws; when the export fails, whatever was written to path is removed.
ExportResult exportFile(const std::string& pluginName, vkr::Graph& graph, const std::string& path);

}  // namespace vkrb

#endif
