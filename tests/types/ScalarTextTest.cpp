// Text forms of the host's value types and the Color stream operators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/PropertyTypes.h"

using namespace vkr;

namespace {

// --- Color operators ---

TEST(ColorText, InsertionWritesFourDecimalBytes) {
  std::ostringstream os;
  os << Color(1, 22, 255, 0) << Color();
  EXPECT_EQ("(1,22,255,0)(0,0,0,255)", os.str());
  EXPECT_EQ("(1,2,3,4)", ColorType::toString(Color(1, 2, 3, 4)));
}

// One text with its expected outcome; value is compared after failures too, so rejected rows carry
// UNTOUCHED.
struct ColorCase {
  const char* text;
  bool ok;
  Color value;
};

// A colour that no accepted row produces, so a leftover or partly stored result can be told apart.
const Color UNTOUCHED(9, 9, 9, 9);

const ColorCase COLOR_CASES[] = {
    {"(1,2,3,4)", true, Color(1, 2, 3, 4)},
    {" \t( 1 ,\n2 , 3 ,4 ) ", true, Color(1, 2, 3, 4)},
    {"(0,0,0,255)", true, Color(0, 0, 0, 255)},
    {"(255,255,255,255)", true, Color(255, 255, 255, 255)},
    {"(1,2,3)", false, UNTOUCHED},
    {"(1,2,3,4,5)", false, UNTOUCHED},
    {"(256,0,0,0)", false, UNTOUCHED},
    {"(-1,0,0,0)", false, UNTOUCHED},
    {"(+1,0,0,0)", false, UNTOUCHED},
    {"(1.0,0,0,0)", false, UNTOUCHED},
    {"1,2,3,4", false, UNTOUCHED},
    {"[1,2,3,4]", false, UNTOUCHED},
    {"(a,b,c,d)", false, UNTOUCHED},
    {"(1,2,3,4", false, UNTOUCHED},
    {"", false, UNTOUCHED},
};

// Each text goes through operator>> and through fromString, which must agree. The rows hold one
// colour at most, with nothing but white space after it, since fromString also rejects trailing
// text.
TEST(ColorText, ExtractionAcceptsSpacesAndFailsTheStreamOnMalformedText) {
  for (const ColorCase& c : COLOR_CASES) {
    std::istringstream is(c.text);
    Color v = UNTOUCHED;
    is >> v;
    // Tests fail() and not good(), because a successful read may reach the end of the text and set
    // eofbit.
    EXPECT_EQ(c.ok, !is.fail()) << '"' << c.text << '"';
    EXPECT_EQ(c.value, v) << '"' << c.text << '"';
    Color w = UNTOUCHED;
    EXPECT_EQ(c.ok, ColorType::fromString(w, c.text)) << '"' << c.text << '"';
  }
}

// Two colours with nothing between them read one after the other, so extraction may not take a
// character past the closing parenthesis. fromString is stricter and refuses the trailing x.
TEST(ColorText, ExtractionStopsAfterTheColour) {
  std::istringstream is("(1,2,3,4)(5,6,7,8)");
  Color a, b;
  is >> a >> b;
  ASSERT_FALSE(is.fail());
  EXPECT_EQ(Color(5, 6, 7, 8), b);
  EXPECT_FALSE(ColorType::fromString(a, "(1,2,3,4)x"));
}

// --- scalars: one table of fromString results and toString forms ---

template <typename VT>
struct TextCase {
  const char* text;
  bool ok;
  typename VT::RealType value;  // the value read when ok
};

// VT must be named by the caller, as it cannot be deduced from a braced list. The value is
// compared on success only, so failed rows may hold any filler.
template <typename VT>
void checkFromString(const std::vector<TextCase<VT>>& cases) {
  for (const TextCase<VT>& c : cases) {
    typename VT::RealType v = VT::defaultValue();
    EXPECT_EQ(c.ok, VT::fromString(v, c.text)) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_TRUE(c.value == v) << '"' << c.text << '"';
    }
  }
}

TEST(BooleanText, Forms) {
  EXPECT_EQ("true", BooleanType::toString(true));
  EXPECT_EQ("false", BooleanType::toString(false));
  checkFromString<BooleanType>({{"true", true, true},
                                {" false\n", true, false},
                                {"True", false, false},
                                {"1", false, false},
                                {"truex", false, false},
                                {"fals", false, false},
                                {"", false, false}});
}

// The limits of int are accepted, and one above the maximum, 2147483648, fails instead of wrapping
// or being clamped.
TEST(IntegerText, Forms) {
  EXPECT_EQ("-12", IntegerType::toString(-12));
  EXPECT_EQ("2147483647", IntegerType::toString(2147483647));
  checkFromString<IntegerType>({{"-12", true, -12},
                                {"+7", true, 7},
                                {" 42 ", true, 42},
                                {"-2147483648", true, std::numeric_limits<int>::min()},
                                {"2147483648", false, 0},
                                {"99999999999999999999999", false, 0},
                                {"12x", false, 0},
                                {"1.5", false, 0},
                                {"-", false, 0},
                                {"", false, 0}});
}

// Zero and infinity keep their sign in the text, but NaN is written without one.
TEST(DoubleText, WritesTheShortestRoundTripForm) {
  EXPECT_EQ("0.1", DoubleType::toString(0.1));
  EXPECT_EQ("3.14159265", DoubleType::toString(3.14159265));
  EXPECT_EQ("1e+100", DoubleType::toString(1e100));
  EXPECT_EQ("-0", DoubleType::toString(-0.0));
  EXPECT_EQ("nan", DoubleType::toString(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ("nan", DoubleType::toString(-std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ("inf", DoubleType::toString(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-inf", DoubleType::toString(-std::numeric_limits<double>::infinity()));
}

// Out-of-range numbers are treated differently by direction: 1e-400 is too small and reads as 0,
// while 1e400 is too large and fails.
TEST(DoubleText, ReadsNumbersAndNonFiniteWords) {
  const double inf = std::numeric_limits<double>::infinity();
  checkFromString<DoubleType>({{"1.5", true, 1.5},
                               {" -.5e1 ", true, -5},
                               {"+2.", true, 2},
                               {"inf", true, inf},
                               {"-inf", true, -inf},
                               {"Infinity", true, inf},
                               {"1e-400", true, 0},
                               {"1e400", false, 0},
                               {"1.5.2", false, 0},
                               {"0x10", false, 0},
                               {"infinit", false, 0},
                               {"", false, 0}});
  // NaN is unequal to itself, so it cannot go through the table's == check and needs isnan.
  double v = 0;
  ASSERT_TRUE(DoubleType::fromString(v, "nan"));
  EXPECT_TRUE(std::isnan(v));
}

// Turns random 64-bit patterns into doubles, which covers the whole range of exponents better than
// random values would. The fixed seed gives the same sequence on each run.
TEST(DoubleText, EveryDoubleReadsBackExactly) {
  std::mt19937_64 rng(42);
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    // All NaNs share the text "nan", so their exact bits cannot come back.
    if (std::isnan(d)) continue;
    double back = 0;
    ASSERT_TRUE(DoubleType::fromString(back, DoubleType::toString(d))) << DoubleType::toString(d);
    EXPECT_EQ(bits == 0x8000000000000000ULL ? -0.0 : d, back);
    // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign on zero.
    EXPECT_EQ(std::signbit(d), std::signbit(back));
  }
}

TEST(PointText, Forms) {
  EXPECT_EQ("(1,2.5,-3)", PointType::toString(Coord(1, 2.5f, -3)));
  // Components are written as floats: 0.1f gives 0.1, not the longer digits it would show once
  // widened to double. 16777216 is 2 to the power 24 and is written in full.
  EXPECT_EQ("(0.1,16777216,1e-07)", SizeType::toString(Coord(0.1f, 16777216.f, 1e-7f)));
  EXPECT_EQ("(nan,inf,-inf)", PointType::toString(Coord(std::nanf(""), INFINITY, -INFINITY)));
  checkFromString<PointType>({{"(1,2.5,-3)", true, Coord(1, 2.5f, -3)},
                              {" ( 1 , 2 , 3 ) ", true, Coord(1, 2, 3)},
                              {"(0.1,inf,-inf)", true, Coord(0.1f, INFINITY, -INFINITY)},
                              {"(1,2)", false, Coord()},
                              {"(1,2,3,4)", false, Coord()},
                              {"(1,2,3)x", false, Coord()},
                              {"1,2,3", false, Coord()}});
}

// The newline goes out as it is, with no escape. Reading undoes the two escapes and stops right
// after the closing quote, so the next character is the r of "rest".
TEST(StringText, QuotedFormEscapesQuoteAndBackslashOnly) {
  std::ostringstream os;
  StringType::write(os, "a\"b\\c\nd");
  EXPECT_EQ("\"a\\\"b\\\\c\nd\"", os.str());
  std::istringstream is(os.str() + "rest");
  std::string v;
  ASSERT_TRUE(StringType::read(is, v));
  EXPECT_EQ("a\"b\\c\nd", v);
  EXPECT_EQ('r', is.get());
}

TEST(StringText, MalformedQuotedStringsFail) {
  // In order: no opening quote, no closing quote, a backslash before an n, which is not an
  // accepted escape, text ending on a backslash, and empty text.
  for (const char* text : {"abc", "\"abc", "\"a\\nb\"", "\"a\\", ""}) {
    std::istringstream is(text);
    std::string v;
    EXPECT_FALSE(StringType::read(is, v)) << text;
    EXPECT_TRUE(is.fail()) << text;
  }
}

TEST(StringText, ToAndFromStringKeepTheBytes) {
  // The length 7 is needed because the literal contains a zero byte, where the constructor without
  // a length would stop. Unlike write and read, toString and fromString add and expect no quotes.
  const std::string bytes("a \"b\"\0\xff", 7);
  EXPECT_EQ(bytes, StringType::toString(bytes));
  std::string v;
  ASSERT_TRUE(StringType::fromString(v, bytes));
  EXPECT_EQ(bytes, v);
}

// Elements use the quoted form, so commas or parentheses inside a string cannot be taken for
// separators. White space may surround tokens, but a separator with no element after it fails.
TEST(StringVectorText, Forms) {
  EXPECT_EQ("(\"a\", \"b\\\"\", \"\")", StringVectorType::toString({"a", "b\"", ""}));
  EXPECT_EQ("()", StringVectorType::toString({}));
  checkFromString<StringVectorType>({{" ( \"a\" ,\"b\\\\\" ) ", true, {"a", "b\\"}},
                                     {"()", true, {}},
                                     {"(\"a\" \"b\")", false, {}},
                                     {"(a, b)", false, {}},
                                     {"(\"a\",)", false, {}},
                                     {"(\"a\"", false, {}}});
}

TEST(BooleanVectorText, Forms) {
  EXPECT_EQ("(true, false)", BooleanVectorType::toString({true, false}));
  checkFromString<BooleanVectorType>({{"( true ,false )", true, {true, false}},
                                      {"()", true, {}},
                                      {"(1, 0)", false, {}},
                                      {"(true false)", false, {}},
                                      {"(true,,false)", false, {}}});
}

// Each element is itself a parenthesised point, so "(1,2,3)" is not a line with one point; that
// would be "((1,2,3))".
TEST(LineText, Forms) {
  EXPECT_EQ("((1,2,3), (0.1,-4,5))", LineType::toString({Coord(1, 2, 3), Coord(0.1f, -4, 5)}));
  EXPECT_EQ("()", LineType::toString({}));
  checkFromString<LineType>({{" ( ( 1,2,3 ) , (4,5,6) ) ", true, {Coord(1, 2, 3), Coord(4, 5, 6)}},
                             {"()", true, {}},
                             {"(1,2,3)", false, {}},
                             {"((1,2,3)(4,5,6))", false, {}},
                             {"((1,2,3),)", false, {}}});
}

// Ids come out in ascending order whatever order they were given in, and a repeated id is kept
// once. 4294967295 is the largest 32-bit id; one more fails instead of wrapping to 0.
TEST(EdgeSetText, Forms) {
  EXPECT_EQ("(1, 5, 7)", EdgeSetType::toString({edge(7), edge(1), edge(5)}));
  EXPECT_EQ("()", EdgeSetType::toString({}));
  checkFromString<EdgeSetType>({{" ( 3 , 1 ,3 ) ", true, {edge(1), edge(3)}},
                                {"(4294967295)", true, {edge(4294967295u)}},
                                {"(4294967296)", false, {}},
                                {"(-1)", false, {}},
                                {"(1 2)", false, {}},
                                {"(e1)", false, {}}});
}

TEST(GraphText, WithoutARootOnlyZeroNamesAValue) {
  EXPECT_EQ("0", GraphType::toString(nullptr));
  // A non-null start value that is never followed, so the read of 0 must really store null.
  Graph* g = reinterpret_cast<Graph*>(&g);
  ASSERT_TRUE(GraphType::fromString(g, " 0 "));
  EXPECT_EQ(nullptr, g);
  EXPECT_FALSE(GraphType::fromString(g, "3"));
  EXPECT_FALSE(GraphType::fromString(g, "-1"));
  EXPECT_FALSE(GraphType::fromString(g, ""));
}

}  // namespace

// --- SerializableType over a foreign type: its stream operators, through the
// per-thread string streams, which nested calls and flag changes must not
// disturb.

struct Tagged {
  int v;
  bool operator==(const Tagged& o) const { return v == o.v; }
};

// The nested toString runs after '#' has been written to the outer stream. If both calls shared
// one buffer without care, the '#' would be lost or repeated: the expected text for 12 is "#(12)".
std::ostream& operator<<(std::ostream& os, const Tagged& t) {
  return os << '#' << SerializableVectorType<int, 0>::toString({t.v});  // a nested toString
}

// Reads '#' and a bare number, such as "#34", which is not the form the insertion writes. The
// nested fromString runs in the middle of the outer one and must not disturb the text still to be
// read.
std::istream& operator>>(std::istream& is, Tagged& t) {
  char hash = 0;
  std::vector<int> nested;
  if (!(is >> hash) || hash != '#' || !(is >> t.v) ||
      !SerializableVectorType<int, 0>::fromString(nested, "(1)"))  // a nested fromString
    is.setstate(std::ios_base::failbit);
  is >> std::hex;  // a change of format that must not reach the next call
  return is;
}

TEST(ForeignSerializableType, UsesItsStreamOperatorsInAFreshStreamEachTime) {
  typedef SerializableType<Tagged> TaggedType;
  EXPECT_EQ("#(12)", TaggedType::toString(Tagged{12}));
  Tagged t{0};
  ASSERT_TRUE(TaggedType::fromString(t, " #34 "));
  EXPECT_EQ(34, t.v);
  // The call before left its stream in hex mode. If that carried over, "#10" would read as 16.
  ASSERT_TRUE(TaggedType::fromString(t, "#10"));
  EXPECT_EQ(10, t.v);
  // Fails on the text left after the number; the next one fails because its first character is not
  // '#'.
  EXPECT_FALSE(TaggedType::fromString(t, "#1 x"));
  EXPECT_FALSE(TaggedType::fromString(t, "12"));
}
