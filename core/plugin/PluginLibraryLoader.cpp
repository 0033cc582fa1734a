// Plugin library loading with dlopen, and the plugin search path.
#include "vekra/PluginLibraryLoader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "PluginRegistry.h"

namespace vkr {
namespace {

bool endsWithSo(const std::string& name) {
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
}

// Clears the loading mark however loadPluginLibrary leaves.
struct LoadingMark {
  explicit LoadingMark(const std::string* path) { core::setLoadingLibrary(path); }
  ~LoadingMark() { core::setLoadingLibrary(nullptr); }
};

}  // namespace

bool loadPluginLibrary(const std::string& path, std::string& errorMessage) {
  void* handle;
  {
    LoadingMark mark(&path);
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle) return true;  // never closed: plugin code stays in use
  const char* reason = dlerror();
  errorMessage = reason ? reason : "cannot load library";
  return false;
}

unsigned int loadPluginsFromDir(const std::string& dir, std::vector<std::string>& errors) {
  DIR* d = opendir(dir.c_str());
  if (!d) {
    errors.push_back(dir + ": " + std::strerror(errno));
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (endsWithSo(name)) names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  std::string prefix = dir;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  unsigned int loaded = 0;
  for (const std::string& name : names) {
    std::string path = prefix + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string reason;
    if (loadPluginLibrary(path, reason))
      ++loaded;
    else
      errors.push_back(path + ": " + reason);
  }
  return loaded;
}

std::vector<std::string> pluginSearchPath(const std::string& builtinDir) {
  const char* env = std::getenv("VEKRA_PLUGIN_PATH");
  if (!env || !*env) return {builtinDir};
  std::vector<std::string> dirs;
  std::string value = env;
  size_t start = 0;
  while (true) {
    size_t colon = value.find(':', start);
    std::string part = value.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    dirs.push_back(part.empty() ? builtinDir : part);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return dirs;
}

}  // namespace vkr
