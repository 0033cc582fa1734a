// XML escaping with a fast path for text that needs none.
#include "XmlText.h"

#include "ValueText.h"

namespace vkfmt {
namespace {

// 0: copied as is; 1: escaped or checked one by one.
struct Table {
  unsigned char special[256];
  constexpr Table() : special() {
    for (int c = 0; c < 256; ++c)
      special[c] = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x80 || c == '&' || c == '<' ||
                   c == '>' || c == '"';
  }
};
constexpr Table TABLE;

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view text, unsigned int& replaced) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t j = i;
    while (j < n && !TABLE.special[static_cast<unsigned char>(text[j])]) ++j;
    // Copies a run of plain bytes in one append. For a<b that is "a" with j at 1; the entity
    // follows, and the next round appends "b" and returns.
    out.append(text.data() + i, j - i);
    if (j == n) return;
    const unsigned char c = static_cast<unsigned char>(text[j]);
    switch (c) {
      case '&': out += "&amp;"; ++j; break;
      case '<': out += "&lt;"; ++j; break;
      case '>': out += "&gt;"; ++j; break;
      case '"': out += "&quot;"; ++j; break;
      default: {
        // The entities have their own cases, so below 0x80 only control characters get here, each
        // replaced singly.
        if (c < 0x80) {
          out += "\xEF\xBF\xBD";
          ++replaced;
          ++j;
          break;
        }
        const std::size_t start = j;
        bool valid = true;
        // decodeUtf8 moves j past what it read, and the outer loop resumes there. A bad sequence
        // gives one U+FFFD and one count, however many bytes were passed.
        decodeUtf8(text, j, valid);
        if (valid) {
          out.append(text.data() + start, j - start);
        } else {
          out += "\xEF\xBF\xBD";
          ++replaced;
        }
      }
    }
    i = j;
  }
}

}  // namespace vkfmt
