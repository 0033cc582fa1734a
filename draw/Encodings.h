// Visual encodings of property values: fills from colours, numbers (through a
// colour map) or strings (as categories), radii and widths from sizes or
// numbers. Each fills one field of the scene's nodes or edges, in their order.
#ifndef VEKRA_DRAW_ENCODINGS_H
#define VEKRA_DRAW_ENCODINGS_H

#include <cstdint>
#include <vector>

#include "Elements.h"
#include "Scene.h"

namespace vkr {
class PropertyInterface;
}

namespace vkr::draw {

// Node fills from prop (null: one default colour); adds the legend it needs to
// scene. Integers and booleans that are all 0 or 1 (a flag) are two categories.
void encodeNodeFills(const vkr::PropertyInterface* prop, const std::string& name, ColorMap map,
                     const Ids& ids, Scene& scene);
// Edge colours from prop (null: one default grey).
void encodeEdgeColors(const vkr::PropertyInterface* prop, ColorMap map, const Ids& ids, Scene& scene);

// Node radii in pixels: a size property's values in layout units times
// scene.scale, a number mapped between small and large, or one fixed radius.
// A number adds its legend, titled name, to scene.
void encodeNodeRadii(const vkr::PropertyInterface* prop, const std::string& name, const Ids& ids, double box,
                     Scene& scene);
// Edge widths in pixels, the same way.
void encodeEdgeWidths(const vkr::PropertyInterface* prop, const std::string& name, const Ids& ids, Scene& scene);

// Node radii in layout units from a size property (0 for other properties).
std::vector<double> layoutRadii(const vkr::PropertyInterface* prop, const Ids& ids);

}  // namespace vkr::draw

#endif
