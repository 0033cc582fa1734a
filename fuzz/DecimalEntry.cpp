// Fuzz entry: the shortest decimal text of doubles and floats against
// std::to_chars, the reference it must match byte for byte.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "FuzzEntries.h"
#include "vekra/DecimalText.h"

namespace vkrfuzz {

namespace {

// Reads the input twice from its start, first as doubles and then as floats, and stops at the
// first value whose two texts differ. Values are copied out with memcpy, so data needs no
// alignment, and trailing bytes too few for a number are ignored: 15 bytes give one double and
// three floats.
template <typename T>
std::string compareShortest(T value) {
  // An infinity or NaN counts as a match, so writeShortest gets only finite values.
  if (!std::isfinite(value)) return "";
  char ours[vkr::SHORTEST_TEXT_MAX];
  char reference[64];
  const char* const end = vkr::writeShortest(ours, value);
  const std::to_chars_result r = std::to_chars(reference, reference + sizeof reference, value);
  // Neither writer's text is taken as NUL-terminated; the returned end pointers give the lengths.
  const std::string a(ours, static_cast<std::size_t>(end - ours));
  const std::string b(reference, static_cast<std::size_t>(r.ptr - reference));
  if (a == b) return "";
  return "shortest text of " + b + " written as " + a;
}

}  // namespace

std::string writeDecimal(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
    double d;
    std::memcpy(&d, data + at, sizeof d);
    const std::string broken = compareShortest(d);
    if (!broken.empty()) return broken;
  }
  for (std::size_t at = 0; at + sizeof(float) <= size; at += sizeof(float)) {
    float f;
    std::memcpy(&f, data + at, sizeof f);
    const std::string broken = compareShortest(f);
    if (!broken.empty()) return broken;
  }
  return "";
}

}  // namespace vkrfuzz
