#include "Canvas.h"

namespace vkr::draw {

double Canvas::textWidth(std::string_view text, double size) const {
  double em = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: same character
    if (c >= 0x80)
      em += 1.0;  // other scripts: up to a full em
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '@' || c == '%')
      em += 0.95;
    else if (c >= 'A' && c <= 'Z')
      em += 0.72;
    else if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == '\'' || c == ' ' || c == '|')
      em += 0.34;
    else
      em += 0.64;
  }
  return em * size;
}

}  // namespace vkr::draw
