// The framework's bitmap directory, always ending with '/': the environment
// variable VEKRA_BITMAP_DIR when set at load time, otherwise
// <install prefix>/share/vekra/bitmaps/. Fixed once the core library is loaded.
#ifndef VEKRA_BITMAPDIR_H
#define VEKRA_BITMAPDIR_H

#include <string>

#include "vekra/Export.h"

namespace vkr {

VEKRA_API extern const std::string VekraBitmapDir;

}  // namespace vkr

#endif
