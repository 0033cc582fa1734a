// The framework's bitmap directory, always ending with '/': the environment
// variable VEKRA_BITMAP_DIR when set at load time, otherwise
// <install prefix>/share/vekra/bitmaps/. Fixed once the core library is loaded.
#ifndef VEKRA_BITMAPDIR_H
#define VEKRA_BITMAPDIR_H

#include <cstddef>
#include <string>

#include "vekra/Export.h"

namespace vkr {

VEKRA_API extern const std::string VekraBitmapDir;

// What graph files hold in place of that directory at the start of a bitmap
// path ("viewFont", "viewTexture"): readers put VekraBitmapDir back in its
// place, writers put it in place of a leading VekraBitmapDir.
constexpr char BITMAP_DIR_MARKER[] = "VekraBitmapDir/";
constexpr std::size_t BITMAP_DIR_MARKER_LENGTH = sizeof(BITMAP_DIR_MARKER) - 1;

}  // namespace vkr

#endif
