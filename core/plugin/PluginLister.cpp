// PluginLister: the process-wide plugin registry, guarded by one mutex.
#include "vekra/PluginLister.h"

#include <map>
#include <mutex>

#include "PluginRegistry.h"
#include "vekra/Messages.h"

namespace vkr {
namespace {

struct Entry {
  FactoryInterface* factory;  // not owned
  Plugin* probe;              // owned, never deleted: its code may live in a plugin library
  std::string library;        // "" when linked in
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Entry> plugins;
};

// Never destroyed, so nothing runs plugin code after plugin libraries are gone.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

thread_local const std::string* loadingLibrary = nullptr;
thread_local std::vector<std::string>* loadingNotes = nullptr;

}  // namespace

namespace core {
void setLoadingLibrary(const std::string* path, std::vector<std::string>* notes) {
  loadingLibrary = path;
  loadingNotes = path ? notes : nullptr;
}
}  // namespace core

void PluginLister::registerPlugin(FactoryInterface* factory) {
  if (!factory) return;
  // The probe is made outside the lock: plugin code may query the registry.
  Plugin* probe = nullptr;
  try {
    probe = factory->createPluginObject(nullptr);
  } catch (...) {
    probe = nullptr;
  }
  if (!probe) {
    error() << "PluginLister::registerPlugin: a factory created no plugin object" << std::endl;
    return;
  }
  std::string name = probe->name();
  std::string library = loadingLibrary ? *loadingLibrary : std::string();
  Registry& r = registry();
  std::string firstLibrary;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto known = r.plugins.find(name);
    if (known == r.plugins.end()) {
      r.plugins.emplace(name, Entry{factory, probe, library});
      return;
    }
    firstLibrary = known->second.library;
  }
  if (loadingNotes && firstLibrary != library)
    loadingNotes->push_back(library + ": plugin \"" + name + "\" is already loaded from " +
                            (firstLibrary.empty() ? std::string("the program") : firstLibrary) +
                            "; this copy is not used");
  // A second factory for a known name: its library is still loaded, so its
  // probe can go now.
  delete probe;
}

PluginLister* PluginLister::instance() {
  static PluginLister* lister = new PluginLister;
  return lister;
}

std::vector<std::string> PluginLister::availablePlugins() const {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::string> names;
  names.reserve(r.plugins.size());
  for (const auto& entry : r.plugins) names.push_back(entry.first);
  return names;
}

bool PluginLister::pluginExists(const std::string& name) const {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.plugins.count(name) != 0;
}

Plugin* PluginLister::getPluginObject(const std::string& name, PluginContext* context) const {
  FactoryInterface* factory = nullptr;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.plugins.find(name);
    if (it == r.plugins.end()) return nullptr;
    factory = it->second.factory;
  }
  return factory->createPluginObject(context);
}

const Plugin* PluginLister::pluginInformation(const std::string& name) const {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.plugins.find(name);
  return it == r.plugins.end() ? nullptr : it->second.probe;
}

std::string PluginLister::pluginLibrary(const std::string& name) const {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.plugins.find(name);
  return it == r.plugins.end() ? std::string() : it->second.library;
}

}  // namespace vkr
