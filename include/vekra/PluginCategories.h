// The category names of plugins. Each library that includes this header builds
// its own copies at load time, in this order.
#ifndef VEKRA_PLUGINCATEGORIES_H
#define VEKRA_PLUGINCATEGORIES_H

#include <string>

namespace vkr {

static const std::string ALGORITHM_CATEGORY = "Algorithm";
static const std::string PROPERTY_ALGORITHM_CATEGORY = "Property";
static const std::string BOOLEAN_ALGORITHM_CATEGORY = "Selection";
static const std::string COLOR_ALGORITHM_CATEGORY = "Coloring";
static const std::string DOUBLE_ALGORITHM_CATEGORY = "Measure";
static const std::string INTEGER_ALGORITHM_CATEGORY = "Measure";
static const std::string LAYOUT_ALGORITHM_CATEGORY = "Layout";
static const std::string SIZE_ALGORITHM_CATEGORY = "Resizing";
static const std::string STRING_ALGORITHM_CATEGORY = "Labeling";
static const std::string IMPORT_CATEGORY = "Import";
static const std::string EXPORT_CATEGORY = "Export";

}  // namespace vkr

#endif
