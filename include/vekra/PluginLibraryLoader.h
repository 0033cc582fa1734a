// Loading plugin libraries: a library registers its plugins with the
// PluginLister while it loads. Libraries stay loaded until the process ends.
// Safe to call from several threads.
#ifndef VEKRA_PLUGINLIBRARYLOADER_H
#define VEKRA_PLUGINLIBRARYLOADER_H

#include <string>
#include <vector>

#include "vekra/Export.h"

namespace vkr {

// dlopen(path, RTLD_NOW | RTLD_LOCAL); false with dlerror()'s text in errorMessage.
// Plugins registered meanwhile report path as their PluginLister::pluginLibrary.
VEKRA_API bool loadPluginLibrary(const std::string& path, std::string& errorMessage);
// Loads every *.so in dir (ascending by file name); returns how many loaded;
// failures appended to errors as "path: reason", an unreadable dir included.
VEKRA_API unsigned int loadPluginsFromDir(const std::string& dir, std::vector<std::string>& errors);
// The folders of VEKRA_PLUGIN_PATH (':'-joined; an empty entry means builtinDir),
// or {builtinDir} when unset or empty.
VEKRA_API std::vector<std::string> pluginSearchPath(const std::string& builtinDir);
// The plugin folder that belongs to this core library, <folder of libvekra-core>/vekra/plugins
// (the build tree and an installation lay it out alike), as an absolute path; "" when the
// library's own file cannot be found. Whether the folder exists is not checked.
VEKRA_API std::string defaultPluginDir();

}  // namespace vkr

#endif
