// UTF-8 checking and repair.
#include "vekra/Utf8.h"

#include <cstdint>
#include <cstring>

namespace vkr {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const unsigned char c0 = static_cast<unsigned char>(bytes[0]);
  if (c0 < 0x80) return 1;
  // Lead byte: sequence length and the allowed range of the second byte, which
  // is what excludes overlong forms, surrogates and values above U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    length = 2;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    length = 3;
    if (c0 == 0xE0) low = 0xA0;
    if (c0 == 0xED) high = 0x9F;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    length = 4;
    if (c0 == 0xF0) low = 0x90;
    if (c0 == 0xF4) high = 0x8F;
  } else {
    return 0;  // continuation byte, C0, C1 or F5..FF
  }
  if (bytes.size() < length) return 0;
  const unsigned char c1 = static_cast<unsigned char>(bytes[1]);
  if (c1 < low || c1 > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(static_cast<unsigned char>(bytes[i]))) return 0;
  return length;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::uint64_t word;
    if (i + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = utf8SequenceLength(bytes.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void appendSanitizedUtf8(std::string& out, std::string_view bytes) {
  static const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Copy the longest valid stretch in one piece.
    std::size_t j = i;
    while (j < bytes.size()) {
      const std::size_t n = utf8SequenceLength(bytes.substr(j));
      if (n == 0) break;
      j += n;
    }
    out.append(bytes.data() + i, j - i);
    if (j == bytes.size()) break;
    out.append(REPLACEMENT, 3);  // one replacement per offending byte
    i = j + 1;
  }
}

}  // namespace vkr
