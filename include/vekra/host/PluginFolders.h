// Where a host finds its plugin libraries and how it loads them, once per
// process: the folders given by the caller (vkrb --plugins), else those of
// VEKRA_PLUGIN_PATH, else the folder that belongs to this core library.
// Folders and files every user may write to are skipped unless allowed.
#ifndef VEKRA_HOST_PLUGINFOLDERS_H
#define VEKRA_HOST_PLUGINFOLDERS_H

#include <string>
#include <vector>

#include "vekra/Export.h"

namespace vkr {

// The plugin folder that belongs to this core library, <folder of libvekra-core>/vekra/plugins
// (the build tree and an installation lay it out alike), as an absolute path; "" when the
// library's own file cannot be found. Whether the folder exists is not checked.
VEKRA_API std::string defaultPluginDir();

// The folders of VEKRA_PLUGIN_PATH (':'-joined; an empty entry means builtinDir),
// or {builtinDir} when unset or empty.
VEKRA_API std::vector<std::string> pluginSearchPath(const std::string& builtinDir);

// The folders to load from: explicitFolders when there are any, else
// pluginSearchPath(defaultPluginDir()).
VEKRA_API std::vector<std::string> pluginFolders(const std::vector<std::string>& explicitFolders);

struct PluginFolderOptions {
  std::vector<std::string> folders;  // explicit folders (vkrb --plugins); empty: the default ones
  bool allowWritable = false;        // load from folders and files every user may write to
};

// What loading gave.
struct LoadedPlugins {
  std::vector<std::string> folders;  // searched, in order
  // One line per library or folder that failed or was skipped; a skip for
  // being writable by every user ends with the hint
  // " (--allow-writable-plugins loads it anyway)".
  std::vector<std::string> errors;
};

// Loads (dlopen) every plugin library of the folders, which registers their
// plugins. Done once per process: later calls return the first result,
// whatever their options. Thread-safe.
VEKRA_API const LoadedPlugins& loadPlugins(const PluginFolderOptions& options = PluginFolderOptions());

// "(searched DIR:DIR)" or "(searched no folder)", for "no plugin" failures.
VEKRA_API std::string searchedText(const std::vector<std::string>& folders);

}  // namespace vkr

#endif
