// How the vkrb command finds its plugins and runs an import or an export
// through them.
#ifndef VKRB_PLUGINHOST_H
#define VKRB_PLUGINHOST_H

#include <ostream>
#include <string>
#include <vector>

namespace vkr {
class Graph;
struct FileFormat;
}

namespace vkrb {

// The folder the build or the installation put the plugins in, found relative
// to the running executable (/proc/self/exe); "" when that cannot be read.
std::string builtinPluginDir();

// The folders to load plugins from: the --plugins folders when there are any,
// else those of VEKRA_PLUGIN_PATH (an empty entry meaning the built-in
// folder), else the built-in folder.
std::vector<std::string> pluginFolders(const std::vector<std::string>& commandLineDirs);

// What loading the plugins of some folders gave.
struct LoadedPlugins {
  std::vector<std::string> folders;  // searched, in order
  std::vector<std::string> errors;   // one line per library or folder that failed
};

// Loads (dlopen) every plugin library of the folders of commandLineDirs
// (pluginFolders), which registers their plugins. Done once per process; later
// calls return the first result.
// Folders and files every user may write to are skipped (with a line in
// errors) unless allowWritable.
const LoadedPlugins& loadPlugins(const std::vector<std::string>& commandLineDirs, bool allowWritable = false);

// "(searched DIR:DIR)" or "(searched no folder)", for "no plugin" failures.
std::string searchedText(const std::vector<std::string>& folders);

enum class PluginKind { Import, Export };

// The one plugin lookup of the command: the registered plugin of kind that
// handles files with extension (lower case, without the dot). "NAME Import"
// or "NAME Export" (NAME the extension in upper case) is preferred when it
// handles it, else the first such plugin by name; "" when there is none.
std::string findPlugin(PluginKind kind, const std::string& extension);

// name when a loaded library registered a plugin of that name, else "".
std::string registeredPlugin(const std::string& name);

// What one import or export gave.
struct PluginResult {
  bool ok = false;
  // Why it failed, one line without "vkrb: FILE: "; "" on success.
  std::string reason;
  // What the plugin wrote to the error stream. Shown only after a success:
  // a failure is told by reason alone.
  std::string pluginMessages;
};

// Imports path into target (an empty root graph) with the named import
// plugin, given an AlgorithmContext with "file::filename" and a progress
// object. Never throws: an allocation failure is a failed import ("out of
// memory"); target then keeps what was created until that point.
// format's parameters (the edge-list separator) go with it.
PluginResult importWithPlugin(const std::string& pluginName, const std::string& path, vkr::Graph& target,
                              const vkr::FileFormat* format = nullptr);

// Writes graph to out with the named export plugin. Never throws. A failed
// write of out is not told here (the caller owns out and its errors); a
// refused graph is, with the plugin's reason.
PluginResult exportWithPlugin(const std::string& pluginName, vkr::Graph& graph, std::ostream& out,
                              const vkr::FileFormat* format = nullptr);

}  // namespace vkrb

#endif
