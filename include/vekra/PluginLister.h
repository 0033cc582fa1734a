// PluginLister: the host's registry of plugins. Plugin libraries register their
// factories while they load; the host then lists plugins, reads their metadata
// and creates plugin objects by name. Safe to use from several threads.
#ifndef VEKRA_PLUGINLISTER_H
#define VEKRA_PLUGINLISTER_H

#include <string>
#include <vector>

#include "vekra/Export.h"
#include "vekra/Plugin.h"

namespace vkr {

class PluginContext;

class VEKRA_API PluginLister {
 public:
  // Keeps factory (not owned; it lives as long as its library) under the name
  // of the plugin it creates, learnt from a context-less probe object. A
  // second factory for a known name is ignored.
  static void registerPlugin(FactoryInterface* factory);

  static PluginLister* instance();

  // Names of the registered plugins, ascending.
  std::vector<std::string> availablePlugins() const;
  bool pluginExists(const std::string& name) const;
  // A new plugin object owned by the caller, or null for an unknown name.
  Plugin* getPluginObject(const std::string& name, PluginContext* context) const;
  // The metadata object of that plugin (owned by the registry), or null.
  const Plugin* pluginInformation(const std::string& name) const;
  // Path of the library that registered the plugin; "" when it was linked in.
  std::string pluginLibrary(const std::string& name) const;
};

}  // namespace vkr

#endif
