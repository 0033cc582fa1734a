// The plugin folders and the one loading of their libraries.
#include "vekra/host/PluginFolders.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "vekra/PluginLibraryLoader.h"

namespace vkr {
namespace {

// Below the library folder, as CMakeLists.txt lays it out (VEKRA_PLUGIN_SUBDIR).
const char PLUGIN_SUBDIR[] = "vekra/plugins";
const char WRITABLE_SKIP[] = "writable by every user";

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string defaultPluginDir() {
  Dl_info info;
  // The address of this library's own hidden data names the library's file (the address of an
  // exported function might be the executable's stub for it instead).
  if (dladdr(PLUGIN_SUBDIR, &info) == 0 || !info.dli_fname || !*info.dli_fname) return std::string();
  std::error_code ec;
  // dli_fname is the name the loader used (maybe relative, maybe a symbolic link); its folder is
  // kept as it is rather than following the link, so the plugins beside that name are found.
  std::filesystem::path library = std::filesystem::absolute(info.dli_fname, ec);
  if (ec) return std::string();
  return (library.parent_path() / PLUGIN_SUBDIR).lexically_normal().string();
}

std::vector<std::string> pluginSearchPath(const std::string& builtinDir) {
  const char* env = std::getenv("VEKRA_PLUGIN_PATH");
  if (!env || !*env) return {builtinDir};
  std::vector<std::string> dirs;
  const std::string value = env;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = value.find(':', start);
    const std::string part = value.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    dirs.push_back(part.empty() ? builtinDir : part);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return dirs;
}

std::vector<std::string> pluginFolders(const std::vector<std::string>& explicitFolders) {
  if (!explicitFolders.empty()) return explicitFolders;
  return pluginSearchPath(defaultPluginDir());
}

const LoadedPlugins& loadPlugins(const PluginFolderOptions& options) {
  static const LoadedPlugins loaded = [&] {
    LoadedPlugins l;
    l.folders = pluginFolders(options.folders);
    PluginLoadPolicy policy;
    policy.allowWorldWritable = options.allowWritable;
    for (const std::string& dir : l.folders) loadPluginsFromDir(dir, l.errors, policy);
    for (std::string& e : l.errors)
      if (endsWith(e, WRITABLE_SKIP)) e += " (--allow-writable-plugins loads it anyway)";
    return l;
  }();
  return loaded;
}

std::string searchedText(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ":") + f;
  return "(searched " + (folders.empty() ? std::string("no folder") : text) + ")";
}

}  // namespace vkr
