// Loading plugin libraries: a library registers its plugins with the
// PluginLister while it loads. Libraries stay loaded until the process ends.
// Safe to call from several threads.
#ifndef VEKRA_PLUGINLIBRARYLOADER_H
#define VEKRA_PLUGINLIBRARYLOADER_H

#include <string>
#include <vector>

#include "vekra/Export.h"

namespace vkr {

// dlopen(path, RTLD_NOW | RTLD_LOCAL) after a look at the file: it must be an ELF
// shared library for this machine whose loadable segments all lie inside the
// file (a truncated copy would crash the loader). False with errorMessage
// "cannot load PATH: reason" otherwise, or with dlerror()'s reason.
// Plugins registered meanwhile report path as their PluginLister::pluginLibrary;
// a plugin whose name is already registered is not replaced, and the message
// "PATH: plugin "NAME" is already loaded from OTHER; this copy is not used" is
// appended to notes when notes is given.
VEKRA_API bool loadPluginLibrary(const std::string& path, std::string& errorMessage,
                                 std::vector<std::string>* notes = nullptr);

// What loadPluginsFromDir accepts.
struct PluginLoadPolicy {
  // Load files from a folder any user may write to (without the sticky bit)
  // and files any user may write to. Off: such a folder or file is skipped with
  // a message, since any user of the machine could put code into it.
  bool allowWorldWritable = false;
};

// Loads every *.so in dir (ascending by file name); returns how many loaded;
// failures, skipped files and duplicate plugins appended to errors, one line
// each ("cannot load PATH: reason", "skipping DIR: ..."), an unreadable dir included.
VEKRA_API unsigned int loadPluginsFromDir(const std::string& dir, std::vector<std::string>& errors,
                                          const PluginLoadPolicy& policy = PluginLoadPolicy());
}  // namespace vkr

#endif
