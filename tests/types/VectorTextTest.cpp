// Text forms of the four vector value types: one table of good and bad texts,
// the stream position after a read, and the point extraction's rewind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/SerializableType.h"
#include "vekra/Vector.h"

using vkr::Color;
using vkr::Coord;

namespace {

typedef vkr::SerializableVectorType<int, 0> IntVec;
typedef vkr::SerializableVectorType<double, 0> DoubleVec;
typedef vkr::SerializableVectorType<Color, 1> ColorVec;
typedef vkr::SerializableVectorType<Coord, 1> CoordVec;

enum VecKind { INTS, DOUBLES, COLORS, COORDS };
const char* const KIND_NAMES[] = {"int", "double", "Color", "Coord"};

// fromString, then toString of what was read (empty when the read failed).
template <typename VT>
bool parse(const std::string& text, std::string& written) {
  typename VT::RealType v;
  const bool ok = VT::fromString(v, text);
  written = ok ? VT::toString(v) : std::string();
  return ok;
}

bool parseAs(VecKind kind, const std::string& text, std::string& written) {
  switch (kind) {
    case INTS:
      return parse<IntVec>(text, written);
    case DOUBLES:
      return parse<DoubleVec>(text, written);
    case COLORS:
      return parse<ColorVec>(text, written);
    case COORDS:
      return parse<CoordVec>(text, written);
  }
  return false;
}

struct TextCase {
  VecKind kind;
  const char* text;
  bool ok;
  const char* written;  // toString of the result when ok
};

const TextCase TEXT_CASES[] = {
    // The empty vector, with and without white space.
    {INTS, "()", true, "()"},
    {INTS, " \t( \n\v\f\r) ", true, "()"},
    {DOUBLES, "( )", true, "()"},
    {COLORS, "()", true, "()"},
    {COORDS, "\n(\t)\n", true, "()"},
    // Integers: white space around every token, written back with ", ".
    {INTS, "(1,2,-3)", true, "(1, 2, -3)"},
    {INTS, " ( 1 ,\t2 ,\n-3 ) ", true, "(1, 2, -3)"},
    {INTS, "(+5, 007)", true, "(5, 7)"},
    {INTS, "(2147483647, -2147483648)", true, "(2147483647, -2147483648)"},
    {INTS, "(1,2)trailing", true, "(1, 2)"},
    {INTS, "(1 2)", false, ""},
    {INTS, "(,1)", false, ""},
    {INTS, "(1,,2)", false, ""},
    {INTS, "(1,)", false, ""},
    {INTS, "(1,2", false, ""},
    {INTS, "1,2)", false, ""},
    {INTS, "[1,2]", false, ""},
    {INTS, "", false, ""},
    {INTS, "(1.5)", false, ""},
    {INTS, "(2147483648)", false, ""},
    {INTS, "(-2147483649)", false, ""},
    {INTS, "(- 1)", false, ""},
    {INTS, "(1;2)", false, ""},
    // Doubles: six significant digits, every number syntax of the classic locale.
    {DOUBLES, "(3.14159265)", true, "(3.14159)"},
    {DOUBLES, "(3.14159)", true, "(3.14159)"},
    {DOUBLES, "(.5, 5., -1e3, 1E-5, +2)", true, "(0.5, 5, -1000, 1e-05, 2)"},
    {DOUBLES, "(0.1, 100, 123456, 1234567, 0.0001)", true, "(0.1, 100, 123456, 1.23457e+06, 0.0001)"},
    {DOUBLES, "(1e-400)", true, "(0)"},
    {DOUBLES, "(1e400)", false, ""},
    {DOUBLES, "(nan)", false, ""},
    {DOUBLES, "(1e)", false, ""},
    {DOUBLES, "(.)", false, ""},
    {DOUBLES, "(1 2)", false, ""},
    // Colours: elements must begin with "(".
    {COLORS, "((1,2,3,4), ( 5 , 6 , 7 , 8 ))", true, "((1,2,3,4), (5,6,7,8))"},
    {COLORS, "(1,2,3,4)", false, ""},
    {COLORS, "((1,2,3))", false, ""},
    {COLORS, "((256,0,0,0))", false, ""},
    {COLORS, "((1,2,3,4)(5,6,7,8))", false, ""},
    // Points: parenthesised triples, components widened to double.
    {COORDS, "((1,2,3),(4.5,-1,0))", true, "((1,2,3), (4.5,-1,0))"},
    {COORDS, " ( ( 1 , 2 , 3 ) , (\t4.5 ,-1 , 0 ) ) ", true, "((1,2,3), (4.5,-1,0))"},
    {COORDS, "((0.1,1e10,3.14159265))", true, "((0.1,1e+10,3.14159))"},
    {COORDS, "((1,2))", false, ""},
    {COORDS, "((1,2,3,4))", false, ""},
    {COORDS, "(1,2,3)", false, ""},
    {COORDS, "((1,2,3)", false, ""},
    {COORDS, "((1,2,1e39))", false, ""},
};

TEST(VectorText, GoodAndBadTexts) {
  for (const TextCase& c : TEXT_CASES) {
    std::string written;
    EXPECT_EQ(c.ok, parseAs(c.kind, c.text, written)) << KIND_NAMES[c.kind] << " \"" << c.text << "\"";
    EXPECT_EQ(c.written, written) << KIND_NAMES[c.kind] << " \"" << c.text << "\"";
  }
}

TEST(VectorText, WritesExactForms) {
  EXPECT_EQ("(1, 2, -3)", IntVec::toString({1, 2, -3}));
  EXPECT_EQ("()", IntVec::toString({}));
  EXPECT_EQ("(0.1, -2.5e-07, 1e+100)", DoubleVec::toString({0.1, -2.5e-7, 1e100}));
  EXPECT_EQ("((1,2,3,4))", ColorVec::toString({Color(1, 2, 3, 4)}));
  EXPECT_EQ("((1,2.5,-3), (0,0,0))", CoordVec::toString({Coord(1, 2.5f, -3), Coord()}));
}

TEST(VectorText, ReadStopsRightAfterTheClosingParenthesis) {
  std::istringstream is(" (1, 2) x");
  std::vector<int> v;
  ASSERT_TRUE(IntVec::read(is, v));
  EXPECT_EQ((std::vector<int>{1, 2}), v);
  EXPECT_EQ(' ', is.get());
  EXPECT_EQ('x', is.get());
}

TEST(VectorText, ReadEmptiesTheVectorFirst) {
  std::vector<double> v = {7, 8};
  ASSERT_TRUE(DoubleVec::fromString(v, "(1)"));
  EXPECT_EQ((std::vector<double>{1}), v);
}

TEST(VectorText, ParsingIgnoresTheGlobalLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  std::vector<double> v;
  const bool ok = DoubleVec::fromString(v, "(1.5, 2)");
  const std::string text = DoubleVec::toString({1.5});
  std::locale::global(old);
  EXPECT_TRUE(ok);
  EXPECT_EQ((std::vector<double>{1.5, 2}), v);
  EXPECT_EQ("(1.5)", text);
}

// Point extraction moves back to where it started when punctuation is wrong
// or missing, and leaves the colour untouched on a malformed element.
TEST(CoordExtraction, RewindsOnMissingOrWrongPunctuation) {
  for (const char* text : {"(1,2]", "(1;2,3)", "  (1,2,3", "[1,2,3]", "(1,2,"}) {
    std::istringstream is(std::string("x") + text);
    is.get();  // start one character in
    const std::streampos start = is.tellg();
    Coord c(9, 9, 9);
    EXPECT_FALSE(vkr::textio::readCoord(is, c)) << text;
    EXPECT_TRUE(is.fail()) << text;
    is.clear();
    EXPECT_EQ(start, is.tellg()) << text;
    EXPECT_EQ(Coord(9, 9, 9), c) << text;
  }
}

TEST(CoordExtraction, ComponentThatIsNoNumberFailsTheStream) {
  std::istringstream is("(1,x,3)");
  Coord c;
  EXPECT_FALSE(vkr::textio::readCoord(is, c));
  EXPECT_TRUE(is.fail());
}

}  // namespace
