// VekraBitmapDir: fixed when the core library loads.
#include "vekra/BitmapDir.h"

#include <cstdlib>

namespace vkr {
namespace {

std::string bitmapDir() {
  const char* env = std::getenv("VEKRA_BITMAP_DIR");
  if (env) {
    std::string dir = env;
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
  }
  return VEKRA_DATADIR "/vekra/bitmaps/";
}

}  // namespace

const std::string VekraBitmapDir = bitmapDir();

}  // namespace vkr
