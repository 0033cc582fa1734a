// The shortest decimal of a binary value c * 2^q is found from its rounding
// interval scaled by a 128-bit power of ten, in integers: the interval holds
// at most one multiple of 10^(k+1) and at least one of 10^k (k from q), the
// one found is the shortest; of two candidates the closer one, a tie to the
// even digit (the choice of std::to_chars). Then the text as std::to_chars
// writes it.
#include "vekra/DecimalText.h"

#include <cmath>

#include <cstdint>
#include <cstring>

namespace vkr {
namespace {

typedef unsigned __int128 Wide;

struct Power {
  std::uint64_t high;
  std::uint64_t low;
};

constexpr int POWER_MIN = -292;
constexpr Power POWERS[] = {
#include "DecimalPowers.inc"
};

// floor(e * log2 10), floor(q * log10 2) and floor(q * log10 2 + log10 3/4),
// exact over the exponents of doubles (checked against exact integers over
// -1100 ... 1000).
inline int floorLog2Pow10(int e) { return (e * 1741647) >> 19; }
inline int floorLog10Pow2(int q) { return (q * 1262611) >> 22; }
inline int floorLog10ThreeQuartersPow2(int q) { return (q * 1262611 - 524031) >> 22; }

// floor(g * cp / 2^128), its lowest bit set when the rest is not zero.
inline std::uint64_t roundToOdd(const Power& g, std::uint64_t cp) {
  const Wide x = static_cast<Wide>(g.low) * cp;
  const Wide y = static_cast<Wide>(g.high) * cp + (x >> 64);
  return static_cast<std::uint64_t>(y >> 64) | (static_cast<std::uint64_t>(y) > 1);
}

struct Decimal {
  std::uint64_t digits;
  int exponent;  // the value is digits * 10^exponent
};

// The shortest decimal in the rounding interval of c * 2^q (c > 0, c < 2^53;
// the interval's ends belong to it when c is even). lowerCloser: c is the
// smallest significand of its binade, so the value below is half as far.
Decimal shortestDecimal(std::uint64_t c, int q, bool lowerCloser) {
  const bool odd = (c & 1) != 0;
  const int k = lowerCloser ? floorLog10ThreeQuartersPow2(q) : floorLog10Pow2(q);
  const int h = q + floorLog2Pow10(-k) + 1;  // 1 ... 4
  const Power& g = POWERS[-k - POWER_MIN];
  const std::uint64_t vbl = roundToOdd(g, (4 * c - 2 + lowerCloser) << h);
  const std::uint64_t vb = roundToOdd(g, (4 * c) << h);
  const std::uint64_t vbr = roundToOdd(g, (4 * c + 2) << h);
  const std::uint64_t lower = vbl + odd;
  const std::uint64_t upper = vbr - odd;
  const std::uint64_t s = vb / 4;
  if (s >= 10) {
    const std::uint64_t sp = s / 10;
    const bool upInside = lower <= 40 * sp;
    const bool wpInside = 40 * sp + 40 <= upper;
    if (upInside != wpInside) return {sp + wpInside, k + 1};
  }
  const bool uInside = lower <= 4 * s;
  const bool wInside = 4 * s + 4 <= upper;
  if (uInside != wInside) return {s + wInside, k};
  const std::uint64_t mid = 4 * s + 2;
  const bool roundUp = vb > mid || (vb == mid && (s & 1) != 0);
  return {s + roundUp, k};
}

constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t POWERS_OF_TEN[] = {1u,
                                           10u,
                                           100u,
                                           1000u,
                                           10000u,
                                           100000u,
                                           1000000u,
                                           10000000u,
                                           100000000u,
                                           1000000000u,
                                           10000000000u,
                                           100000000000u,
                                           1000000000000u,
                                           10000000000000u,
                                           100000000000000u,
                                           1000000000000000u,
                                           10000000000000000u,
                                           100000000000000000u,
                                           1000000000000000000u};

// Digits of v (v < 10^18): from its bit length (1233 / 4096 ~ log10 2), then
// one comparison.
inline int digitCount(std::uint64_t v) {
  const int estimate = ((64 - __builtin_clzll(v | 1)) * 1233) >> 12;
  return estimate + (v >= POWERS_OF_TEN[estimate]);
}

// The decimal digits of v ending at end, two at a time in 32-bit steps.
inline void writeDigitsBefore(char* end, std::uint32_t v) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, PAIRS + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    std::memcpy(end - 2, PAIRS + 2 * v, 2);
  } else {
    end[-1] = static_cast<char>('0' + v);
  }
}

// Exactly eight digits of v < 10^8 at p (leading zeros kept): two halves of
// four, each two pairs, so the divisions do not wait on each other.
inline void writeEightDigits(char* p, std::uint32_t v) {
  const std::uint32_t high = v / 10000;
  const std::uint32_t low = v % 10000;
  std::memcpy(p, PAIRS + 2 * (high / 100), 2);
  std::memcpy(p + 2, PAIRS + 2 * (high % 100), 2);
  std::memcpy(p + 4, PAIRS + 2 * (low / 100), 2);
  std::memcpy(p + 6, PAIRS + 2 * (low % 100), 2);
}

// The decimal digits of v ending at end (v < 10^18): blocks of eight from
// the right, then the rest.
inline void writeDigitsBefore(char* end, std::uint64_t v) {
  while (v >= 100000000u) {
    end -= 8;
    writeEightDigits(end, static_cast<std::uint32_t>(v % 100000000u));
    v /= 100000000u;
  }
  writeDigitsBefore(end, static_cast<std::uint32_t>(v));
}

// The integer c * 2^q (q >= -63 and exact), all its digits.
char* writeInteger(char* p, std::uint64_t c, int q) {
  Wide v = q >= 0 ? static_cast<Wide>(c) << q : static_cast<Wide>(c >> -q);
  char buf[40];
  char* b = buf + sizeof buf;
  do {
    *--b = static_cast<char>('0' + static_cast<unsigned>(v % 10));
    v /= 10;
  } while (v != 0);
  const std::size_t n = static_cast<std::size_t>(buf + sizeof buf - b);
  std::memcpy(p, b, n);
  return p + n;
}

char* writeScientific(char* p, const Decimal& d, int n) {
  writeDigitsBefore(p + n + 1, d.digits);
  p[0] = p[1];
  if (n > 1) {
    p[1] = '.';
    p += n + 1;
  } else {
    p += 1;
  }
  int x = d.exponent + n - 1;
  *p++ = 'e';
  *p++ = x < 0 ? '-' : '+';
  if (x < 0) x = -x;
  if (x >= 100) {
    *p++ = static_cast<char>('0' + x / 100);
    x %= 100;
  }
  std::memcpy(p, PAIRS + 2 * x, 2);
  return p + 2;
}

// The text of c * 2^q whose shortest decimal is d: fixed or scientific,
// whichever is shorter, fixed on a tie; a fixed integer with all its digits.
char* writeDecimal(char* p, const Decimal& d, std::uint64_t c, int q) {
  const int n = digitCount(d.digits);
  const int e = d.exponent;
  const int fixedLength = e >= 0 ? n + e : (n + e > 0 ? n + 1 : 2 - e);
  const int x = e + n - 1;
  const int scientificLength = n + (n > 1) + 2 + ((x >= 100 || x <= -100) ? 3 : 2);
  if (fixedLength > scientificLength) return writeScientific(p, d, n);
  if (e > 0) return writeInteger(p, c, q);
  if (e == 0) {
    writeDigitsBefore(p + n, d.digits);
    return p + n;
  }
  if (n + e > 0) {  // digits on both sides of the point
    writeDigitsBefore(p + n + 1, d.digits);
    for (int i = 0; i < n + e; ++i) p[i] = p[i + 1];
    p[n + e] = '.';
    return p + n + 1;
  }
  const int zeros = -(n + e);
  p[0] = '0';
  p[1] = '.';
  std::memset(p + 2, '0', static_cast<std::size_t>(zeros));
  writeDigitsBefore(p + 2 + zeros + n, d.digits);
  return p + 2 + zeros + n;
}

// c * 2^q, c > 0: its digits, without trailing zeros, then its text. Small
// integers need no search (every shorter decimal is further than half a unit).
char* writeValue(char* p, std::uint64_t c, int q, bool lowerCloser) {
  Decimal d;
  if (q <= 0 && q > -64 && (c & ((std::uint64_t(1) << -q) - 1)) == 0) {
    d = {c >> -q, 0};
  } else {
    d = shortestDecimal(c, q, lowerCloser);
  }
  // Trailing zeros off in steps of eight, four, two and one (up to 16 zeros):
  // a handful of divisions instead of one per zero.
  while (d.digits % 100000000u == 0) {
    d.digits /= 100000000u;
    d.exponent += 8;
  }
  for (int step = 4; step != 0; step /= 2) {
    const std::uint32_t unit = step == 4 ? 10000u : step == 2 ? 100u : 10u;
    if (d.digits % unit == 0) {
      d.digits /= unit;
      d.exponent += step;
    }
  }
  return writeDecimal(p, d, c, q);
}

}  // namespace

char* writeShortest(char* p, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits >> 63) *p++ = '-';
  const std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (exponent == 0) {
    if (mantissa == 0) {
      *p = '0';
      return p + 1;
    }
    return writeValue(p, mantissa, -1074, false);
  }
  return writeValue(p, mantissa | (std::uint64_t(1) << 52), exponent - 1075, mantissa == 0 && exponent > 1);
}

char* writeShortest(char* p, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits >> 31) *p++ = '-';
  const std::uint32_t mantissa = bits & ((1u << 23) - 1);
  const int exponent = static_cast<int>((bits >> 23) & 0xFF);
  if (exponent == 0) {
    if (mantissa == 0) {
      *p = '0';
      return p + 1;
    }
    return writeValue(p, mantissa, -149, false);
  }
  return writeValue(p, mantissa | (1u << 23), exponent - 150, mantissa == 0 && exponent > 1);
}

namespace {

template <typename F>
std::size_t formatShortest(F d, char (&buf)[DOUBLE_TEXT_SIZE]) {
  const char* special = nullptr;
  if (std::isnan(d))
    special = "nan";
  else if (std::isinf(d))
    special = d < 0 ? "-inf" : "inf";
  if (special) {
    const std::size_t n = std::strlen(special);
    std::memcpy(buf, special, n);
    return n;
  }
  static_assert(SHORTEST_TEXT_MAX <= DOUBLE_TEXT_SIZE, "room for the shortest text");
  return static_cast<std::size_t>(writeShortest(buf, d) - buf);
}

}  // namespace

std::size_t formatDouble(double d, char (&buf)[DOUBLE_TEXT_SIZE]) { return formatShortest(d, buf); }

std::size_t formatFloat(float f, char (&buf)[DOUBLE_TEXT_SIZE]) { return formatShortest(f, buf); }

std::string formatDouble(double d) {
  char buf[DOUBLE_TEXT_SIZE];
  return std::string(buf, formatDouble(d, buf));
}

std::string formatFloat(float f) {
  char buf[DOUBLE_TEXT_SIZE];
  return std::string(buf, formatFloat(f, buf));
}

}  // namespace vkr
