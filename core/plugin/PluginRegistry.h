// The registry's link with the library loader. Internal to the core.
#ifndef VEKRA_CORE_PLUGINREGISTRY_H
#define VEKRA_CORE_PLUGINREGISTRY_H

#include <string>
#include <vector>

namespace vkr {
namespace core {

// Marks, for the calling thread, the path of the library being loaded (null:
// none). Plugins registering meanwhile on this thread are recorded as coming
// from it; a library's static registration runs on the thread that loads it.
// notes (may be null) receives one line per plugin of that library whose name
// was already registered.
void setLoadingLibrary(const std::string* path, std::vector<std::string>* notes = nullptr);

}  // namespace core
}  // namespace vkr

#endif
