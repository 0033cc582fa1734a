// defaultPluginDir: the plugin folder found relative to the core library itself,
// so that a relocated installation (or an unpacked package) still finds its modules.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "vekra/PluginLibraryLoader.h"

namespace vkr {

// Below the library folder, as CMakeLists.txt lays it out (VEKRA_PLUGIN_SUBDIR).
static const char PLUGIN_SUBDIR[] = "vekra/plugins";

std::string defaultPluginDir() {
  Dl_info info;
  // The address of this library's own hidden data names the library's file (the address of an
  // exported function might be the executable's stub for it instead).
  if (dladdr(PLUGIN_SUBDIR, &info) == 0 || !info.dli_fname || !*info.dli_fname)
    return std::string();
  std::error_code ec;
  // dli_fname is the name the loader used (maybe relative, maybe a symbolic link); its folder is
  // kept as it is rather than following the link, so the plugins beside that name are found.
  std::filesystem::path library = std::filesystem::absolute(info.dli_fname, ec);
  if (ec) return std::string();
  return (library.parent_path() / PLUGIN_SUBDIR).lexically_normal().string();
}

}  // namespace vkr
