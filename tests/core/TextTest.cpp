// The core's text rules (the UTF-8 check and repair, the shortest number
// texts) and its streaming JSON writer over a FILE and over a std::ostream.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <sstream>

#include "vekra/DecimalText.h"
#include "vekra/JsonWriter.h"
#include "vekra/Utf8.h"

namespace {

// Checks text output against three kinds of reference: literal tables, the standard library's
// conversion of the same value, and a second route through the writer. The number tests compare
// bytes or bits, while most JSON tests pass a callback to written(), which runs it over a memory
// FILE and hands back the bytes. Random generators have fixed seeds, so a failing value comes up
// again on the next run. Buffered output has to be flushed before its bytes or its good() state
// mean anything. The constant is U+FFFD in UTF-8, the expected replacement.
const std::string FFFD = "\xEF\xBF\xBD";

struct Utf8Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST(Utf8Repair, ReplacesEachInvalidByteAndKeepsValidText) {
  // One replacement stands for one bad byte, not for one bad sequence: E0 80 80 is overlong, so
  // its three bytes give three. The lengths given with embedded NULs keep std::string from
  // stopping at the first NUL, and "\xE2\x82" "A" is split because a hex escape would take the A
  // as another digit.
  const Utf8Case cases[] = {
      {"ascii", "plain text", "plain text"},
      {"nul is valid", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"two bytes", "\xC3\xA9", "\xC3\xA9"},
      {"three bytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"lone continuation", "a\x80z", "a" + FFFD + "z"},
      {"overlong two", "\xC0\x80", FFFD + FFFD},
      {"overlong three", "\xE0\x80\x80", FFFD + FFFD + FFFD},
      {"surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD},
      {"above U+10FFFF", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
      {"F5 lead", "\xF5", FFFD},
      {"cut at the end", "ok\xE2\x82", "ok" + FFFD + FFFD},
      {"cut before ascii", "\xE2\x82" "A", FFFD + FFFD + "A"},
      {"valid after invalid", "\xFF\xC3\xA9", FFFD + "\xC3\xA9"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    vkr::appendSanitizedUtf8(out, c.in);
    EXPECT_EQ(out, c.out);
    // Ties the check to the repair: a text counts as valid exactly when repairing it changes
    // nothing.
    EXPECT_EQ(vkr::isValidUtf8(c.in), c.in == c.out);
    EXPECT_TRUE(vkr::isValidUtf8(out));
  }
}

TEST(DoubleText, ShortestRoundTripAndNonFiniteNames) {
  // Zero and infinity keep their sign, but NaN loses it. The widened 0.1f needs 17 digits because
  // as a double it is no longer the value nearest to 0.1.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1e21, "1e+21"},
      {123456789012.0, "123456789012"},
      {5e-324, "5e-324"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(vkr::formatDouble(value), text);
}

TEST(DoubleText, ReadsBackToTheSameBits) {
  std::mt19937_64 random(20120713);
  for (int i = 0; i < 20000; ++i) {
    // Raw bit patterns spread the values over all exponents and both signs, which a uniform range
    // of numbers would not; infinities and NaNs are skipped.
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const std::string text = vkr::formatDouble(d);
    ASSERT_LT(text.size(), vkr::DOUBLE_TEXT_SIZE);
    const double back = std::strtod(text.c_str(), nullptr);
    // Compares bits because == would accept 0 for -0.
    ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
  }
}

// The bytes std::to_chars writes for v, and ours.
template <typename T>
void expectShortestAsToChars(T v) {
  // The writer returns the end of its text, so the length comes from the pointer difference and no
  // terminating NUL is relied on.
  char ours[64];
  char theirs[64];
  const std::string_view a(ours, static_cast<std::size_t>(vkr::writeShortest(ours, v) - ours));
  const std::string_view b(theirs,
                           static_cast<std::size_t>(std::to_chars(theirs, theirs + 64, v).ptr - theirs));
  // A failed ASSERT leaves only this helper, so the calling loops go on to their next value. The
  // hexfloat form prints the exact value that failed.
  ASSERT_EQ(a, b) << std::hexfloat << v;
  ASSERT_LE(a.size(), static_cast<std::size_t>(vkr::SHORTEST_TEXT_MAX));
}

// Every kind of value the search treats apart, and random bit patterns:
// integers (exact in fixed form up to 23 digits), powers of two (the closer
// lower neighbour) and the values next to them, subnormals, decimal
// fractions, both ends of the range.
TEST(ShortestText, SameBytesAsToChars) {
  std::mt19937_64 random(20120713);
  // clang-format off
  const double fixedCases[] = {1.0, 0.1, 0.3, 2.5, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 123456789012345680000.0,
                               9007199254740993.0, 5e-324, 2.2250738585072014e-308, DBL_MAX, 0.0001, 0.00012,
                               1e-5, 100000.0, 120000.0, 1234567.0, -0.5, -1e-300};
  // clang-format on
  for (const double d : fixedCases) expectShortestAsToChars(d);
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) expectShortestAsToChars(d);
    // The random shift varies the size of the integer: a shift of 60 leaves 0 to 15, while a shift
    // of 0 can set the top bit and so give a negative number.
    expectShortestAsToChars(static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64))));
    // The exponent runs from -1074 (remainder 0), the smallest subnormal, to 1023 (remainder
    // 2097), the largest finite power of two.
    const double power = std::ldexp(1.0, static_cast<int>(random() % 2098) - 1074);
    expectShortestAsToChars(power);
    // Steps to the next double towards zero; from 2^-1074 that is 0 itself.
    expectShortestAsToChars(std::nextafter(power, 0.0));
    expectShortestAsToChars(static_cast<double>(random() % 1000000) /
                            std::pow(10.0, static_cast<double>(random() % 30)));
    // Keeps the 52 fraction bits and clears sign and exponent, which leaves a positive subnormal
    // or, rarely, zero.
    const std::uint64_t subnormal = random() & ((std::uint64_t(1) << 52) - 1);
    std::memcpy(&d, &subnormal, sizeof d);
    expectShortestAsToChars(d);
    const std::uint32_t floatBits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &floatBits, sizeof f);
    if (std::isfinite(f)) expectShortestAsToChars(f);
    // The same sweep for float, with exponents from -149 to 127.
    expectShortestAsToChars(std::ldexp(1.0f, static_cast<int>(random() % 277) - 149));
    // Integers below 2^40 exceed the 24 significant bits of a float, so many are rounded by the
    // cast before they are written.
    expectShortestAsToChars(static_cast<float>(random() % (std::uint64_t(1) << 40)));
  }
  for (const float f : {16777216.f, 1e-45f, FLT_MAX, 0.55f, 1e10f, 3e10f, -FLT_MIN})
    expectShortestAsToChars(f);
}

TEST(UintText, EveryDigitCountAsToChars) {
  std::vector<std::uint32_t> values = {0, 4294967295u};
  for (std::uint32_t p = 1; p <= 1000000000u; p *= 10) {
    // Surrounds each change of digit count: p = 10 gives 9, 10, 11 and 47. For the last power, 4 *
    // p + 7 is 4000000007, which still fits in 32 bits.
    values.insert(values.end(), {p - 1, p, p + 1, 4 * p + 7});
    // Leaves before p *= 10 would wrap around in 32 bits.
    if (p == 1000000000u) break;
  }
  for (const std::uint32_t v : values) {
    char ours[16];
    char theirs[16];
    const std::string_view a(ours, static_cast<std::size_t>(vkr::formatUint(ours, v) - ours));
    const std::string_view b(theirs,
                             static_cast<std::size_t>(std::to_chars(theirs, theirs + 16, v).ptr - theirs));
    EXPECT_EQ(a, b);
  }
}

// What a writer callback prints, read back from a memory FILE.
template <typename Write>
std::string written(Write write, bool* ok = nullptr,
                    vkr::JsonWriterOptions options = vkr::JsonWriterOptions()) {
  char* data = nullptr;
  std::size_t size = 0;
  // The stream allocates and grows the memory behind data; the caller has to free it after
  // closing.
  std::FILE* f = open_memstream(&data, &size);
  bool result;
  {
    // The inner scope ends the writer and its buffer while the FILE they use is still open.
    vkr::OutputBuffer os(f);
    vkr::JsonWriter w(os, options);
    result = write(w);
    // Flushing first lets a failed write show in good(); the result then covers both refused
    // tokens and failed output.
    os.Flush();
    result = result && os.good();
  }
  std::fclose(f);
  // data and size are dependable only after fclose. The explicit size keeps any NUL bytes in the
  // text.
  std::string text(data, size);
  std::free(data);
  if (ok) *ok = result;
  return text;
}

TEST(JsonWriter, SpacedSeparatorsNumbersAndStrings) {
  bool ok = false;
  const std::string text = written(
      [](vkr::JsonWriter& w) {
        // The && chain stops at the first refused token. Infinities and NaN come out as quoted
        // strings, since JSON has no number for them. The length 7 carries the NUL and the invalid
        // FF byte into Text, which escapes the one and replaces the other.
        return w.StartObject() && w.Key("a") && w.StartArray() && w.Double(0.5) && w.Double(-HUGE_VAL) &&
               w.Double(std::nan("")) && w.Int64(-9000000000) && w.Uint(4294967295u) && w.EndArray() &&
               w.Key("s") && w.Text(std::string("q\"\\\n\x01\0\xFF", 7)) && w.Key("e") && w.StartObject() &&
               w.EndObject() && w.EndObject();
      },
      &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(text,
            "{\"a\": [0.5, \"-inf\", \"nan\", -9000000000, 4294967295], "
            "\"s\": \"q\\\"\\\\\\n\\u0001\\u0000" + FFFD + "\", \"e\": {}}");
}

TEST(JsonWriter, PrettyPutsMembersAndNestedElementsOnLinesOfTheirOwn) {
  vkr::JsonWriterOptions pretty;
  pretty.pretty = true;
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&data, &size);
  {
    vkr::OutputBuffer os(f);
    vkr::JsonWriter w(os, pretty);
    // Shows both array layouts: "e" holds arrays, so its elements get lines of their own, while
    // the inner [0.55, null] stays on one line, as does a UintPair. Empty objects and arrays stay
    // closed up as {} and [].
    EXPECT_TRUE(w.StartObject() && w.Key("n") && w.Uint(2) && w.Key("e") && w.StartArray() && w.UintPair(0, 1) &&
                w.StartArray() && w.Float(0.55f) && w.Null() && w.EndArray() && w.EndArray() && w.Key("o") &&
                w.StartObject() && w.EndObject() && w.Key("a") && w.StartArray() && w.EndArray() && w.EndObject());
    EXPECT_TRUE(w.IsComplete());
    os.Flush();
  }
  std::fclose(f);
  const std::string text(data, size);
  std::free(data);
  EXPECT_EQ(text, "{\n  \"n\": 2,\n  \"e\": [\n    [0, 1],\n    [0.55, null]\n  ],\n  \"o\": {},\n  \"a\": []\n}");
}

// The batch forms (edge ends, value records) against the ordinary calls, on
// one line and indented: the same bytes, and the writer's count carries on
// (the element after them gets its separator).
TEST(JsonWriter, BatchFormsWriteTheBytesOfTheOrdinaryCalls) {
  const std::pair<unsigned, unsigned> ends[] = {{0, 1}, {4294967295u, 7}, {12, 12}};
  for (const bool pretty : {false, true}) {
    vkr::JsonWriterOptions options;
    options.pretty = pretty;
    // The pairs go out in runs of one and two to test the separator between runs; the index
    // restarts at 0 in each, hence ends[i + 1]. Each record callback copies its text to p and
    // returns the end, the comma expression giving the length: 3 for "0.5".
    const std::string batch = written(
        [&](vkr::JsonWriter& w) {
          return w.StartObject() && w.Key("e") && w.StartArray() &&
                 w.UintPairElements(1, [&](std::size_t i) { return ends[i]; }) &&
                 w.UintPairElements(2, [&](std::size_t i) { return ends[i + 1]; }) && w.Uint(5) &&
                 w.EndArray() && w.Key("v") && w.StartArray() &&
                 w.FormattedRecord(3, [](char* p) { return p + (std::memcpy(p, "0.5", 3), 3); }) &&
                 w.FormattedRecord(9, [](char* p) { return p + (std::memcpy(p, "true", 4), 4); }) &&
                 w.Null() && w.EndArray() && w.EndObject();
        },
        nullptr, options);
    const std::string ordinary = written(
        [&](vkr::JsonWriter& w) {
          bool ok = w.StartObject() && w.Key("e") && w.StartArray();
          // Spells out each pair as an array of two numbers, the form the batch call has to match.
          for (const auto& [a, b] : ends) ok = ok && w.StartArray() && w.Uint(a) && w.Uint(b) && w.EndArray();
          return ok && w.Uint(5) && w.EndArray() && w.Key("v") && w.StartArray() && w.StartArray() &&
                 w.Uint(3) && w.Double(0.5) && w.EndArray() && w.StartArray() && w.Uint(9) && w.Bool(true) &&
                 w.EndArray() && w.Null() && w.EndArray() && w.EndObject();
        },
        nullptr, options);
    EXPECT_EQ(batch, ordinary) << (pretty ? "pretty" : "compact");
  }
}

TEST(FloatText, ShortestFormOfTheFloatItself) {
  const std::pair<float, const char*> cases[] = {
      {0.55f, "0.55"}, {0.1f, "0.1"}, {-3.882f, "-3.882"}, {1e-45f, "1e-45"}, {FLT_MAX, "3.4028235e+38"},
      {16777216.f, "16777216"}, {-0.f, "-0"}, {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {-HUGE_VALF, "-inf"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(vkr::formatFloat(value), text);
    // NaN never equals itself, so only finite values are read back. Here == cannot tell -0 from 0;
    // the text comparison above does.
    if (std::isfinite(value)) {
      EXPECT_EQ(std::strtof(text, nullptr), value) << text;
    }
  }
}

TEST(JsonWriter, RefusesInvalidUtf8GivenAsValidText) {
  // Starts as true so that the false checked below must come from written().
  bool ok = true;
  written([](vkr::JsonWriter& w) { return w.String("\xFF", 1); }, &ok);
  EXPECT_FALSE(ok);
}

// The stream form writes the bytes of the FILE form, across buffer
// boundaries, and a stream that fails makes the writer's output not good.
TEST(OutputBuffer, StreamGetsTheBytesOfTheFileAndReportsItsFailure) {
  const auto document = [](vkr::JsonWriter& w) {
    bool ok = w.StartArray();
    // Eighths are exact in binary, so their texts stay short, such as 0.125 for i = 1.
    for (unsigned int i = 0; ok && i < 30000; ++i) ok = w.UintPair(i, i + 1) && w.Double(i / 8.0);
    return ok && w.EndArray();
  };
  const std::string fromFile = written(document);
  // Guards the test itself: a document that fitted in one buffer would never cross a boundary.
  ASSERT_GT(fromFile.size(), vkr::OutputBuffer::CAPACITY);
  std::ostringstream stream;
  {
    vkr::OutputBuffer os(stream);
    vkr::JsonWriter w(os);
    ASSERT_TRUE(document(w));
    os.Flush();
    EXPECT_TRUE(os.good());
  }
  EXPECT_EQ(stream.str(), fromFile);

  std::ostringstream failing;
  failing.setstate(std::ios::badbit);
  vkr::OutputBuffer os(failing);
  vkr::JsonWriter w(os);
  EXPECT_TRUE(document(w));  // the tokens are taken; the output is what failed
  // The failure is looked for after the flush, when the remaining bytes have been handed to the
  // stream.
  os.Flush();
  EXPECT_FALSE(os.good());
}

}  // namespace
