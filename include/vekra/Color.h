// Color: four unsigned bytes red, green, blue, alpha, in this order; the
// default is opaque black (0, 0, 0, 255). Its binary image is those 4 bytes.
#ifndef VEKRA_COLOR_H
#define VEKRA_COLOR_H

#include <iosfwd>

#include "vekra/Export.h"

namespace vkr {

class Color {
 public:
  Color() : array{0, 0, 0, 255} {}
  Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
      : array{r, g, b, a} {}

  unsigned char getR() const { return array[0]; }
  unsigned char getG() const { return array[1]; }
  unsigned char getB() const { return array[2]; }
  unsigned char getA() const { return array[3]; }
  void setR(unsigned char v) { array[0] = v; }
  void setG(unsigned char v) { array[1] = v; }
  void setB(unsigned char v) { array[2] = v; }
  void setA(unsigned char v) { array[3] = v; }

  unsigned char& operator[](unsigned int i) { return array[i]; }
  unsigned char operator[](unsigned int i) const { return array[i]; }

  bool operator==(const Color& c) const {
    return array[0] == c.array[0] && array[1] == c.array[1] && array[2] == c.array[2] &&
           array[3] == c.array[3];
  }
  bool operator!=(const Color& c) const { return !(*this == c); }
  // Red, green, blue, alpha compared as unsigned bytes, in that order.
  bool operator<(const Color& c) const {
    for (int i = 0; i < 4; ++i)
      if (array[i] != c.array[i]) return array[i] < c.array[i];
    return false;
  }

 private:
  unsigned char array[4];
};

static_assert(sizeof(Color) == 4, "a Color must be four packed bytes");

// Text form "(r,g,b,a)". Extraction accepts white space around every token and
// reports a malformed colour (or a component outside 0..255) through the
// stream's fail state, leaving the colour unchanged.
VEKRA_API std::ostream& operator<<(std::ostream& os, const Color& c);
VEKRA_API std::istream& operator>>(std::istream& is, Color& c);

}  // namespace vkr

#endif
