// Colours for pictures: perceptual colour maps for numbers, a qualitative
// palette for categories, and the contrast arithmetic that picks readable text.
// Pure functions of their arguments; no state.
#ifndef VEKRA_DRAW_COLORS_H
#define VEKRA_DRAW_COLORS_H

#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/draw/Draw.h"  // ColorMap, colorMapByName, parseColor

namespace vkr::draw {

// The colour of t in [0, 1] (clamped; NaN gives the colour of 0), opaque.
vkr::Color mapColor(ColorMap map, double t);

// The qualitative palette: QUALITATIVE_COUNT well separated colours; index
// i wraps around. Categories beyond the palette share OTHER_CATEGORY.
constexpr unsigned int QUALITATIVE_COUNT = 10;
vkr::Color qualitativeColor(unsigned int i);
extern const vkr::Color OTHER_CATEGORY;

// c painted with its alpha over the opaque colour under.
vkr::Color over(const vkr::Color& c, const vkr::Color& under);

// Relative luminance of an sRGB colour (alpha ignored), 0 black to 1 white.
double luminance(const vkr::Color& c);
// The contrast ratio of two colours (alpha ignored): 1 to 21.
double contrastRatio(const vkr::Color& a, const vkr::Color& b);
// Black or white, whichever has the higher contrast against behind (opaque);
// at least 4.58:1 against any colour.
vkr::Color textColorOn(const vkr::Color& behind);

}  // namespace vkr::draw

#endif
