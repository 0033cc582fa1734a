/*
 * Computes colours with arithmetic on 8-bit channels. The tables and parseColor use packed
 * red-green-blue integers, and fromRgb is the single place that unpacks them. Text colour is
 * decided by a chain: textColorOn compares two contrastRatio results, which come from luminance,
 * which linearises each channel first. MAPS serves both the lookup by name and mapColor, while
 * colorMapNames is a separate literal that has to be kept in step with it.
 */
#include "Colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vkr::draw {
namespace {

// Ten evenly spaced stops of each map (0, 1/9, ..., 1), interpolated linearly.
struct Stops {
  const char* name;
  ColorMap map;
  // mapColor has this length built in, as 9 intervals and a last starting index of 8.
  unsigned int rgb[10];
};
// clang-format off: one map a line
const Stops MAPS[] = {
    {"viridis", ColorMap::Viridis, {0x440154, 0x482878, 0x3e4989, 0x31688e, 0x26828e, 0x1f9e89, 0x35b779, 0x6ece58, 0xb5de2b, 0xfde725}},
    {"magma", ColorMap::Magma, {0x000004, 0x180f3d, 0x440f76, 0x721f81, 0x9e2f7f, 0xcd4071, 0xf1605d, 0xfd9668, 0xfeca8d, 0xfcfdbf}},
    {"plasma", ColorMap::Plasma, {0x0d0887, 0x47039f, 0x7301a8, 0x9c179e, 0xbd3786, 0xd8576b, 0xed7953, 0xfb9f3a, 0xfdca26, 0xf0f921}},
    {"inferno", ColorMap::Inferno, {0x000004, 0x1b0c41, 0x4a0c6b, 0x781c6d, 0xa52c60, 0xcf4446, 0xed6925, 0xfb9b06, 0xf7d13d, 0xfcffa4}},
    {"cividis", ColorMap::Cividis, {0x00204d, 0x00336f, 0x39486b, 0x575c6d, 0x707173, 0x8a8779, 0xa69d75, 0xc4b56c, 0xe4cf5b, 0xffea46}},
};
// clang-format on

const unsigned int QUALITATIVE[QUALITATIVE_COUNT] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728,
                                                     0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f,
                                                     0xbcbd22, 0x17becf};

// The casts keep the low eight bits of each shifted value: 0xff7f0e becomes 255, 127, 14.
vkr::Color fromRgb(unsigned int rgb) {
  return vkr::Color(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                    static_cast<unsigned char>(rgb));
}

// Undoes the sRGB transfer curve, from 0..255 to 0..1. Channels up to 10 (0.039) use the straight
// part, 11 (0.043) and above the power.
double linear(unsigned char channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

const vkr::Color OTHER_CATEGORY(170, 170, 170);

// The match is exact, case included; map is left untouched when nothing matches.
bool colorMapByName(const std::string& name, ColorMap& map) {
  for (const Stops& s : MAPS)
    if (name == s.name) {
      map = s.map;
      return true;
    }
  return false;
}

const char* colorMapNames() { return "viridis, magma, plasma, inferno, cividis"; }

vkr::Color mapColor(ColorMap map, double t) {
  // The first map stands in for a value that has no entry in the table.
  const Stops* stops = &MAPS[0];
  for (const Stops& s : MAPS)
    if (s.map == map) stops = &s;
  // Written as a negation so that NaN, which fails every ordered comparison, becomes 0 before the
  // cast to an integer below.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  const double at = t * 9;
  // The cap keeps i + 1 inside the table: t = 1 gives at = 9, i = 8 and f = 1, which is exactly
  // the last stop. t = 0.5 gives i = 4 and f = 0.5, halfway between stops 4 and 5.
  const unsigned int i = std::min(8u, static_cast<unsigned int>(at));
  const double f = at - i;
  const vkr::Color a = fromRgb(stops->rgb[i]), b = fromRgb(stops->rgb[i + 1]);
  auto mix = [f](unsigned char x, unsigned char y) {
    return static_cast<unsigned char>(std::lround(x + (y - x) * f));
  };
  return vkr::Color(mix(a.getR(), b.getR()), mix(a.getG(), b.getG()), mix(a.getB(), b.getB()));
}

vkr::Color qualitativeColor(unsigned int i) { return fromRgb(QUALITATIVE[i % QUALITATIVE_COUNT]); }

// The alpha of under is not read. Black with alpha 51 (a = 0.2) over white gives 204 in each
// channel.
vkr::Color over(const vkr::Color& c, const vkr::Color& under) {
  const double a = c.getA() / 255.0;
  auto mix = [a](unsigned char top, unsigned char bottom) {
    return static_cast<unsigned char>(std::lround(top * a + bottom * (1 - a)));
  };
  return vkr::Color(mix(c.getR(), under.getR()), mix(c.getG(), under.getG()),
                    mix(c.getB(), under.getB()));
}

double luminance(const vkr::Color& c) {
  return 0.2126 * linear(c.getR()) + 0.7152 * linear(c.getG()) + 0.0722 * linear(c.getB());
}

// Putting the lighter colour on top makes the order of arguments irrelevant, and the 0.05 keeps
// the divisor above zero: white and black give 1.05 / 0.05 = 21.
double contrastRatio(const vkr::Color& a, const vkr::Color& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The two ratios meet at a luminance of about 0.179; lighter backgrounds get black, darker ones
// white, and a tie goes to black.
vkr::Color textColorOn(const vkr::Color& behind) {
  const vkr::Color black(0, 0, 0), white(255, 255, 255);
  return contrastRatio(black, behind) >= contrastRatio(white, behind) ? black : white;
}

// c is written only on success, so a caller's default survives a text that does not parse.
bool parseColor(const std::string& text, vkr::Color& c) {
  struct Named {
    const char* name;
    vkr::Color color;
  };
  const Named named[] = {{"white", vkr::Color(255, 255, 255)},
                         {"black", vkr::Color(0, 0, 0)},
                         {"none", vkr::Color(255, 255, 255, 0)},
                         {"transparent", vkr::Color(255, 255, 255, 0)}};
  for (const Named& n : named)
    if (text == n.name) {
      c = n.color;
      return true;
    }
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned int rgb = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    const char* digits = "0123456789abcdef";
    const char* p = std::strchr(digits, h);
    // strchr finds the terminator for a null character, which would count as digit 16, so that
    // case is refused separately.
    if (!p || h == '\0') return false;
    rgb = rgb * 16 + static_cast<unsigned int>(p - digits);
  }
  c = fromRgb(rgb);
  return true;
}

}  // namespace vkr::draw
