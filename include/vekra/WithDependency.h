// Plugins a plugin needs, by name and release.
#ifndef VEKRA_WITHDEPENDENCY_H
#define VEKRA_WITHDEPENDENCY_H

#include <list>
#include <string>

#include "vekra/Export.h"

namespace vkr {

// Lets a plugin record, in call order, the name and release of each plugin it relies on and hands
// the list back by const reference; duplicates are kept and nothing is checked here.
struct VEKRA_API Dependency {
  std::string pluginName;
  std::string pluginRelease;
  Dependency(const std::string& name, const std::string& release)
      : pluginName(name), pluginRelease(release) {}
};

struct VEKRA_API WithDependency {
  std::list<Dependency> _dependencies;
  void addDependency(const std::string& name, const std::string& release) {
    _dependencies.push_back(Dependency(name, release));
  }
  const std::list<Dependency>& dependencies() const { return _dependencies; }
};

}  // namespace vkr

#endif
