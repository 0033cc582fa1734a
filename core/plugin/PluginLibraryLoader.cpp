// Plugin library loading with dlopen, and the plugin search path.
#include "vekra/PluginLibraryLoader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ElfCheck.h"
#include "PluginRegistry.h"

namespace vkr {
namespace {

// Finds plugin libraries in a folder and loads them into the running process. A folder scan
// collects the names ending in .so, sorts them and hands the regular files to loadPluginLibrary,
// which checks the file before it calls dlopen. While dlopen runs, a thread-local mark passes the
// path to the plugin registry, so plugins registered by the library's static initialisers are
// recorded under it. Problems come back as text, and a library that fails does not stop the ones
// after it.
bool endsWithSo(const std::string& name) {
  // The strict size test keeps the start position from wrapping below zero, and also turns down a
  // file named just ".so".
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
}

// Clears the loading mark however loadPluginLibrary leaves.
struct LoadingMark {
  LoadingMark(const std::string* path, std::vector<std::string>* notes) { core::setLoadingLibrary(path, notes); }
  ~LoadingMark() { core::setLoadingLibrary(nullptr); }
};

// The file check before dlopen; false with reason.
bool checkFile(const std::string& path, std::string& reason) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) reason = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ok = false;
  } else {
    ok = core::checkSharedObject(fd, static_cast<unsigned long long>(st.st_size), reason);
  }
  close(fd);
  return ok;
}

bool worldWritable(const struct stat& st) { return (st.st_mode & S_IWOTH) != 0; }

}  // namespace

bool loadPluginLibrary(const std::string& path, std::string& errorMessage, std::vector<std::string>* notes) {
  std::string reason;
  if (!checkFile(path, reason)) {
    errorMessage = "cannot load " + path + ": " + reason;
    return false;
  }
  void* handle;
  {
    // The block ends the mark as soon as dlopen returns, so later registrations on this thread are
    // not credited to this path.
    LoadingMark mark(&path, notes);
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols out of the lookup for libraries loaded later.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle) return true;  // never closed: plugin code stays in use
  const char* text = dlerror();
  reason = text ? text : "cannot load library";
  // dlerror() starts with the path itself.
  if (reason.compare(0, path.size() + 2, path + ": ") == 0) reason.erase(0, path.size() + 2);
  errorMessage = "cannot load " + path + ": " + reason;
  return false;
}

unsigned int loadPluginsFromDir(const std::string& dir, std::vector<std::string>& errors,
                                const PluginLoadPolicy& policy) {
  struct stat dirStat;
  // The sticky bit makes a shared folder acceptable: mode 1777 passes, 0777 is refused unless the
  // policy allows it. If stat fails, opendir below reports the problem.
  if (stat(dir.c_str(), &dirStat) == 0 && S_ISDIR(dirStat.st_mode) && worldWritable(dirStat) &&
      (dirStat.st_mode & S_ISVTX) == 0 && !policy.allowWorldWritable) {
    errors.push_back("skipping the plugin folder " + dir + ": it is writable by every user");
    return 0;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) {
    errors.push_back("cannot read the plugin folder " + dir + ": " + std::strerror(errno));
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (endsWithSo(name)) names.push_back(name);
  }
  closedir(d);
  // readdir promises no order. Sorting fixes which library registers first, and so which one wins
  // a duplicate plugin name.
  std::sort(names.begin(), names.end());
  std::string prefix = dir;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  unsigned int loaded = 0;
  for (const std::string& name : names) {
    std::string path = prefix + name;
    struct stat st;
    // stat follows links, so a link to a regular file is loaded; other entries are passed over
    // without a message.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (worldWritable(st) && !policy.allowWorldWritable) {
      errors.push_back("skipping " + path + ": it is writable by every user");
      continue;
    }
    std::string reason;
    // errors doubles as notes here, so a library that loads and is counted can still add lines
    // about names already taken.
    if (loadPluginLibrary(path, reason, &errors))
      ++loaded;
    else
      errors.push_back(reason);
  }
  return loaded;
}

}  // namespace vkr
