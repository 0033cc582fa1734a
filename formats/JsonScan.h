// Scanning the common forms of the JSON document of `vkrb dump` straight
// from its text, beside the streaming parser: plain numbers, strings without
// escapes, the literals, and arrays of these. Each scanner returns the end of
// what it read, or null when the text is not of that plain form (it may still
// be valid JSON: the caller then leaves it to the parser, which reads it and
// reports its faults in its own words). The text must end in a NUL byte;
// nothing is read past it. Internal to JsonRead.cpp.
#ifndef VEKRA_FORMATS_JSONSCAN_H
#define VEKRA_FORMATS_JSONSCAN_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "JsonValues.h"
#include "vekra/Utf8.h"

namespace vkfmt {
namespace json {

inline const char* skipSpace(const char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
  return p;
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of text [s, end), which JSON's number grammar accepts, as a
// Scalar: a non-negative integer that fits 64 bits is UINT, a negative one
// INT, "-0" and every other number a DOUBLE, all exact (std::from_chars).
// False when the number is beyond the range of a double.
inline bool numberOf(const char* s, const char* end, bool integral, Scalar& v) {
  v.kind = Scalar::DOUBLE;
  v.text = std::string_view(s, static_cast<std::size_t>(end - s));
  if (integral && *s == '-') {
    const std::from_chars_result r = std::from_chars(s, end, v.i);
    if (r.ec == std::errc() && r.ptr == end) {
      if (v.i != 0) {
        v.kind = Scalar::INT;
        return true;
      }
      v.d = -0.0;
      return true;
    }
  } else if (integral) {
    const std::from_chars_result r = std::from_chars(s, end, v.u);
    if (r.ec == std::errc() && r.ptr == end) {
      v.kind = Scalar::UINT;
      return true;
    }
  }
  const std::from_chars_result r = std::from_chars(s, end, v.d);
  if (r.ec != std::errc::result_out_of_range) return true;
  // Too small gives the nearest of zero and the denormals, too large fails.
  v.d = std::strtod(std::string(s, end).c_str(), nullptr);
  return std::isfinite(v.d);
}

// The end of a number of at most 32 characters with an exponent of at most
// two digits (the parser takes no other number of that size for too big,
// and every shortest round-trip double is of it; within those bounds no
// number is beyond the range of a double).
inline const char* numberEnd(const char* p, bool& integral) {
  const char* s = p;
  integral = true;
  if (*p == '-') ++p;
  if (*p == '0')
    ++p;
  else if (*p >= '1' && *p <= '9')
    while (isDigit(*++p)) {
    }
  else
    return nullptr;
  if (*p == '.') {
    integral = false;
    if (!isDigit(*++p)) return nullptr;
    while (isDigit(*++p)) {
    }
  }
  if (*p == 'e' || *p == 'E') {
    integral = false;
    ++p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (isDigit(*p)) ++p;
    if (p == digits || p - digits > 2) return nullptr;
  }
  return p - s > 32 ? nullptr : p;
}

inline const char* scanNumber(const char* p, Scalar& v) {
  bool integral;
  const char* end = numberEnd(p, integral);
  if (end == nullptr || !numberOf(p, end, integral, v)) return nullptr;
  return end;
}

// A non-negative integer below 2^32 - 1 (an element id), at most ten digits.
inline const char* scanId(const char* p, unsigned int& id) {
  if (*p == '0') {
    id = 0;
    return isDigit(p[1]) || p[1] == '.' || p[1] == 'e' || p[1] == 'E' ? nullptr : p + 1;
  }
  if (*p < '1' || *p > '9') return nullptr;
  std::uint64_t n = static_cast<unsigned int>(*p - '0');
  const char* s = p;
  while (isDigit(*++p)) n = n * 10 + static_cast<unsigned int>(*p - '0');
  if (p - s > 10 || n >= 0xFFFFFFFFu || *p == '.' || *p == 'e' || *p == 'E') return nullptr;
  id = static_cast<unsigned int>(n);
  return p;
}

// A string without escapes or control characters, valid UTF-8.
inline const char* scanString(const char* p, Scalar& v) {
  if (*p != '"') return nullptr;
  const char* s = ++p;
  unsigned char high = 0;
  for (;; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"') break;
    if (c == '\\' || c < 0x20) return nullptr;
    high |= c;
  }
  v.kind = Scalar::STRING;
  v.text = std::string_view(s, static_cast<std::size_t>(p - s));
  if ((high & 0x80) != 0 && !vkr::isValidUtf8(v.text)) return nullptr;
  return p + 1;
}

inline const char* scanScalar(const char* p, Scalar& v) {
  switch (*p) {
    case '"': return scanString(p, v);
    case 't':
      if (p[1] != 'r' || p[2] != 'u' || p[3] != 'e') return nullptr;
      v.kind = Scalar::BOOL;
      v.b = true;
      return p + 4;
    case 'f':
      if (p[1] != 'a' || p[2] != 'l' || p[3] != 's' || p[4] != 'e') return nullptr;
      v.kind = Scalar::BOOL;
      v.b = false;
      return p + 5;
    case 'n':
      if (p[1] != 'u' || p[2] != 'l' || p[3] != 'l') return nullptr;
      v.kind = Scalar::NUL;
      return p + 4;
    default: return scanNumber(p, v);
  }
}

// The number of elements of the array at p when they are plain scalars
// (checked for their form, not converted); 0 otherwise. Bounded by the text
// itself: a size hint that a short text cannot inflate.
inline std::size_t countScalars(const char* p) {
  p = skipSpace(p + 1);
  if (*p == ']') return 0;
  std::size_t n = 0;
  Scalar s(Scalar::NUL);
  for (;;) {
    bool integral;
    p = *p == '"' || *p == 't' || *p == 'f' || *p == 'n' ? scanScalar(p, s) : numberEnd(p, integral);
    if (p == nullptr) return 0;
    ++n;
    p = skipSpace(p);
    if (*p == ']') return n;
    if (*p != ',') return 0;
    p = skipSpace(p + 1);
  }
}

// Builders that can be told how many elements follow (lists).
template <class B, class = void>
struct TakesSizeHint : std::false_type {};
template <class B>
struct TakesSizeHint<B, std::void_t<decltype(std::declval<B&>().reserve(std::size_t()))>> : std::true_type {};

// Hands the value at p, a scalar or arrays of scalars nested at most 8
// deep, to builder b (begin() called) as the parser's events would. Returns
// the end of the value when b completed exactly there; null otherwise (b
// then holds a part of a value). b's faults propagate. A list of plain
// scalars is counted first, so that b holds it in one allocation of its
// size (the text is read twice; the count costs no conversion).
template <class B>
const char* feedValue(const char* p, B& b) {
  if constexpr (TakesSizeHint<B>::value)
    if (*p == '[') b.reserve(countScalars(p));
  Scalar s(Scalar::NUL);
  unsigned int depth = 0;
  for (;;) {
    bool done;
    if (*p == '[') {
      if (++depth > 8 || b.open(true)) return nullptr;
      p = skipSpace(p + 1);
      if (*p != ']') continue;
      ++p;
      --depth;
      done = b.close();
    } else {
      p = scanScalar(p, s);
      if (p == nullptr) return nullptr;
      done = b.scalar(s);
    }
    // After a value: close the arrays it ends, or go on to the next element.
    for (;;) {
      if (depth == 0) return done ? p : nullptr;
      if (done) return nullptr;
      p = skipSpace(p);
      if (*p == ',') {
        p = skipSpace(p + 1);
        break;
      }
      if (*p != ']') return nullptr;
      ++p;
      --depth;
      done = b.close();
    }
  }
}

}  // namespace json
}  // namespace vkfmt

#endif
