// XML escaping with a fast path for text that needs none.
#include "vekra/XmlText.h"

namespace vkr {
namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD";

// 0: copied as is; 1: escaped, replaced or decoded one by one.
struct Table {
  unsigned char special[256];
  constexpr Table() : special() {
    for (int c = 0; c < 256; ++c)
      special[c] = c < 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
  }
};
constexpr Table TABLE;

// The length of the well-formed UTF-8 sequence at text[i] (no surrogate, no
// overlong form), or 0; allowed tells whether XML holds it (not U+FFFE, U+FFFF).
std::size_t sequenceLength(std::string_view text, std::size_t i, bool& allowed) {
  allowed = false;
  const unsigned char b0 = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  unsigned int cp = 0, minimum = 0;
  if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F, minimum = 0x80;
  else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F, minimum = 0x800;
  else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07, minimum = 0x10000;
  if (length == 0 || length > text.size() - i) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  allowed = cp != 0xFFFE && cp != 0xFFFF;
  return length;
}

}  // namespace

std::size_t appendXmlEscaped(std::string& out, std::string_view text) {
  std::size_t replaced = 0, i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t j = i;
    while (j < n && !TABLE.special[static_cast<unsigned char>(text[j])]) ++j;
    out.append(text.data() + i, j - i);
    if (j == n) break;
    const unsigned char c = static_cast<unsigned char>(text[j]);
    const char* escaped = nullptr;
    switch (c) {
      case '&': escaped = "&amp;"; break;
      case '<': escaped = "&lt;"; break;
      case '>': escaped = "&gt;"; break;
      case '"': escaped = "&quot;"; break;
      case '\'': escaped = "&apos;"; break;
      case '\t': escaped = "&#9;"; break;
      case '\n': escaped = "&#10;"; break;
      case '\r': escaped = "&#13;"; break;
      default: break;
    }
    if (escaped) {
      out += escaped;
      i = j + 1;
      continue;
    }
    bool allowed = false;
    const std::size_t length = c < 0x80 ? 0 : sequenceLength(text, j, allowed);
    if (!allowed) {
      out += REPLACEMENT;
      ++replaced;
      i = j + (length == 0 ? 1 : length);
    } else {
      out.append(text.data() + j, length);
      i = j + length;
    }
  }
  return replaced;
}

}  // namespace vkr
