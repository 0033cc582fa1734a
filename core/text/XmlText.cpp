// XML escaping with a fast path for text that needs none.
#include "vekra/XmlText.h"

#include "vekra/Utf8.h"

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

// Whether the well-formed sequence of length n at text[i] is one XML
// allows: not U+FFFE or U+FFFF (EF BF BE, EF BF BF).
bool xmlAllows(std::string_view text, std::size_t i, std::size_t n) {
  return !(n == 3 && static_cast<unsigned char>(text[i]) == 0xEF && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
           static_cast<unsigned char>(text[i + 2]) >= 0xBE);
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
    const std::size_t length = c < 0x80 ? 0 : utf8SequenceLength(text.substr(j));
    if (length == 0 || !xmlAllows(text, j, length)) {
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
