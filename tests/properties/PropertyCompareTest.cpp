// compare() over a table of value pairs for every value type: the byte order
// of strings, false before true, colours by channel, lexicographic vectors,
// the NaN rule of doubles and the tolerance of point vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "PropertyCases.h"

using namespace vkr;
using namespace proptest;

namespace proptest {

namespace {
// Every ordered or equality comparison with NaN is false, and the rows below pin down what
// compare() makes of that.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const float fNaN = std::numeric_limits<float>::quiet_NaN();
typedef std::vector<Coord> Points;
}  // namespace

// In the \xff row the byte counts as 255 and sorts after 'a', which is 97; read as a signed char
// it would be -1 and sort first. The last row passes explicit lengths, since a C string would stop
// at the NUL and both sides would be "a".
std::vector<OrderCase<std::string>> Case<StringProperty>::nodeOrder(const Hierarchy&) {
  return {{"", "", 0, "defaults"},
          {"a", "b", -1, "first byte decides"},
          {"ab", "a", 1, "a proper prefix sorts first"},
          {"", "a", -1, "empty first"},
          {"\xff", "a", 1, "bytes are unsigned"},
          {"abc", "abc", 0, "equal"},
          {std::string("a\0b", 3), std::string("a\0c", 3), -1, "NUL is a byte like others"}};
}

// The four rows are the complete table of pairs of two booleans.
std::vector<OrderCase<bool>> Case<BooleanProperty>::nodeOrder(const Hierarchy&) {
  return {{false, false, 0, "defaults"},
          {false, true, -1, "false first"},
          {true, false, 1, ""},
          {true, true, 0, ""}};
}

// The red row also depends on unsigned channels: 200 read as a signed byte would be -56 and sort
// below 100. Its other channels favour the second colour, which shows that they are not consulted
// once red differs.
std::vector<OrderCase<Color>> Case<ColorProperty>::nodeOrder(const Hierarchy&) {
  return {{Color(), Color(), 0, "defaults"},
          {Color(1, 2, 3, 4), Color(1, 2, 3, 5), -1, "alpha decides last"},
          {Color(200, 0, 0, 0), Color(100, 255, 255, 255), 1, "red decides first"},
          {Color(5, 9, 0, 0), Color(5, 10, 0, 0), -1, "then green"},
          {Color(5, 9, 200, 0), Color(5, 9, 129, 0), 1, "then blue, unsigned"},
          {Color(7, 7, 7, 7), Color(7, 7, 7, 7), 0, "equal"}};
}

// Elements are compared one by one and the length counts only when one vector is a prefix of the
// other: {"b"} comes after {"a", "z"} although it is shorter.
std::vector<OrderCase<std::vector<std::string>>> Case<StringVectorProperty>::nodeOrder(
    const Hierarchy&) {
  typedef std::vector<std::string> V;
  return {{V(), V(), 0, "defaults"},
          {V{"a"}, V{"a", ""}, -1, "a proper prefix sorts first"},
          {V{"b"}, V{"a", "z"}, 1, "first element decides"},
          {V{"x", "\xff"}, V{"x", "y"}, 1, "strings by unsigned bytes"},
          {V{"x", ""}, V{"x", ""}, 0, "equal"}};
}

// In the fourth row the second element decides, true against false, before the greater length of
// the right side can matter.
std::vector<OrderCase<std::vector<bool>>> Case<BooleanVectorProperty>::nodeOrder(const Hierarchy&) {
  typedef std::vector<bool> V;
  return {{V(), V(), 0, "defaults"},
          {V{false}, V{true}, -1, "false first"},
          {V{true}, V{true, false}, -1, "prefix first"},
          {V{true, true}, V{true, false, true}, 1, ""},
          {V{false, true}, V{false, true}, 0, "equal"}};
}

std::vector<OrderCase<std::vector<Color>>> Case<ColorVectorProperty>::nodeOrder(const Hierarchy&) {
  typedef std::vector<Color> V;
  return {{V(), V(), 0, "defaults"},
          {V{Color(1, 0, 0, 0)}, V{Color(0, 255, 0, 0)}, 1, "colours by channel"},
          {V{Color()}, V{Color(), Color()}, -1, "prefix first"},
          {V{Color(3, 3, 3, 3)}, V{Color(3, 3, 3, 3)}, 0, "equal"}};
}

// Compared as unsigned numbers, -1 would come after 1. INT_MIN against INT_MAX also rules out
// comparing by subtraction, which would overflow.
std::vector<OrderCase<std::vector<int>>> Case<IntegerVectorProperty>::nodeOrder(const Hierarchy&) {
  typedef std::vector<int> V;
  return {{V(), V(), 0, "defaults"},
          {V{-1}, V{1}, -1, "signed"},
          {V{INT_MIN}, V{INT_MAX}, -1, "signed extremes"},
          {V{1, 2}, V{1}, 1, "longer after its prefix"},
          {V{1, 2, 3}, V{1, 2, 3}, 0, "equal"}};
}

// The result is -1 when the left vector is lexicographically less, 0 when both are equal and 1
// otherwise. {NaN} against itself is neither less nor equal, hence 1. In {NaN, 1.0} against {NaN,
// 2.0} neither first element is less, so the search moves on and 1.0 < 2.0 gives -1.
std::vector<OrderCase<std::vector<double>>> Case<DoubleVectorProperty>::nodeOrder(
    const Hierarchy&) {
  typedef std::vector<double> V;
  return {{V(), V(), 0, "defaults"},
          {V{-0.5}, V{0.25}, -1, ""},
          {V{1.0, 2.0}, V{1.0}, 1, "longer after its prefix"},
          {V{NaN}, V{NaN}, 1, "NaN: neither less, yet not equal"},
          {V{1.0, NaN}, V{2.0, NaN}, -1, "an element before the NaN decides"},
          {V{NaN, 1.0}, V{NaN, 2.0}, -1, "the ordering passes over the NaN pair"},
          {V{NaN, 2.0}, V{NaN, 1.0}, 1, ""},
          {V{0.0}, V{-0.0}, 0, "signed zeros are equal"},
          {V{1e-300, 3.0}, V{1e-300, 3.0}, 0, "equal"}};
}

// The tolerance lies between 0.0003 and 0.0004 and applies per component. In the row with y = 5
// against 0, the x values 1 and 1.0002 agree, so y gives 1 and the 9 in z is not reached. A
// difference involving NaN is not greater than the tolerance, so that component counts as
// agreeing.
static std::vector<OrderCase<Points>> pointOrder() {
  return {{Points(), Points(), 0, "defaults"},
          {Points{Coord(0, 0, 0)}, Points{Coord(0.0003f, 0, 0)}, 0, "within the tolerance"},
          {Points{Coord(0, 0, 0)}, Points{Coord(0.0004f, 0, 0)}, -1, "beyond the tolerance"},
          {Points{Coord(0.0004f, 0, 0)}, Points{Coord(0, 0, 0)}, 1, ""},
          {Points{Coord(1, 0, 0)}, Points{Coord(1.0003f, -0.0003f, 0.0003f)}, 0, "every component"},
          {Points{Coord(1, 5, 0)}, Points{Coord(1.0002f, 0, 9)}, 1, "y decides when x agrees"},
          {Points{Coord(1, 1, -1)}, Points{Coord(1, 1, 1)}, -1, "then z"},
          {Points{Coord(2, 0, 0)}, Points{Coord(2, 0, 0), Coord()}, -1, "prefix first"},
          {Points{Coord(fNaN, 0, 0)}, Points{Coord(1, 0, 0)}, 0, "a NaN difference never differs"}};
}

// The two point vector classes share one table, so their orders must stay alike, tolerance
// included.
std::vector<OrderCase<Points>> Case<CoordVectorProperty>::nodeOrder(const Hierarchy&) {
  return pointOrder();
}
std::vector<OrderCase<Points>> Case<SizeVectorProperty>::nodeOrder(const Hierarchy&) {
  return pointOrder();
}

// NaN gives 1 on either side: {NaN, 1.0} and {1.0, NaN} have the same result. Swapping the
// arguments therefore does not flip the sign for NaN as it does for ordinary numbers.
std::vector<OrderCase<double>> Case<DoubleProperty>::nodeOrder(const Hierarchy&) {
  return {{0.0, 0.0, 0, "defaults"},         {-1.0, 2.0, -1, ""},         {2.0, -1.0, 1, ""},
          {NaN, NaN, 1, "NaN is not equal"}, {NaN, 1.0, 1, ""},           {1.0, NaN, 1, ""},
          {-0.0, 0.0, 0, "signed zeros"},    {1e-300, 1e-300, 0, "exact"}};
}

// The last row would expose a comparison by subtraction, because INT_MAX - INT_MIN does not fit an
// int.
std::vector<OrderCase<int>> Case<IntegerProperty>::nodeOrder(const Hierarchy&) {
  return {{0, 0, 0, "defaults"}, {-5, 3, -1, ""}, {INT_MAX, INT_MIN, 1, ""}};
}

// A difference of 0.0001 already decides here, whereas pointOrder() treats 0.0003 as equal: single
// points compare exactly, point vectors in their own properties do not.
std::vector<OrderCase<Coord>> Case<SizeProperty>::nodeOrder(const Hierarchy&) {
  return {{Coord(), Coord(), 0, "defaults"},
          {Coord(0, 0, 0), Coord(0.0001f, 0, 0), -1, "exact, no tolerance"},
          {Coord(1, 2, 3), Coord(1, 2, 2), 1, "z decides when x and y agree"}};
}

std::vector<OrderCase<Coord>> Case<LayoutProperty>::nodeOrder(const Hierarchy& h) {
  return Case<SizeProperty>::nodeOrder(h);
}
// Bends have the same C++ type as the values of CoordVectorProperty but not the same order. The
// pair 0 and 0.0001 gives -1 here and would lie within the tolerance there.
std::vector<OrderCase<LayoutProperty::EdgeValue>> Case<LayoutProperty>::edgeOrder(const Hierarchy&) {
  return {{Points(), Points(), 0, "defaults"},
          {Points{Coord(0, 0, 0)}, Points{Coord(0.0001f, 0, 0)}, -1, "bends compare exactly"},
          {Points{Coord(1, 1, 1)}, Points(), 1, "prefix first"}};
}

// sub2 has id 2 and sub1 id 1, so the third row gives 1. Comparing addresses instead would make
// the result depend on where the graphs were allocated.
std::vector<OrderCase<Graph*>> Case<GraphProperty>::nodeOrder(const Hierarchy& h) {
  return {{nullptr, nullptr, 0, "defaults"},
          {nullptr, h.sub1, -1, "no graph first"},
          {h.sub2, h.sub1, 1, "by id"},
          {h.sub2, h.sub2, 0, ""}};
}
// A set keeps its edges sorted and without duplicates, so {3, 4} and {4, 3} are the same value.
// Different sets compare like sorted sequences.
std::vector<OrderCase<std::set<edge>>> Case<GraphProperty>::edgeOrder(const Hierarchy&) {
  typedef std::set<edge> S;
  return {{S(), S(), 0, "defaults"},
          {S{edge(1)}, S{edge(2)}, -1, ""},
          {S{edge(1), edge(5)}, S{edge(1)}, 1, "prefix first"},
          {S{edge(3), edge(4)}, S{edge(4), edge(3)}, 0, "sets"}};
}

}  // namespace proptest

namespace {

template <class P>
class PropertyCompare : public ::testing::Test {
 protected:
  // Must outlive the order tables built from it, since the rows of GraphProperty hold pointers to
  // its subgraphs.
  Hierarchy h;
};

TYPED_TEST_SUITE(PropertyCompare, AllProperties, PropertyNames);

TYPED_TEST(PropertyCompare, FollowsTheOrderOfTheValueType) {
  typedef Case<TypeParam> C;
  TypeParam* p = this->h.root->template getLocalProperty<TypeParam>("p");
  const auto nodeRows = C::nodeOrder(this->h);
  // Guards against a table without rows, for which the loop below would pass without having
  // compared anything.
  ASSERT_FALSE(nodeRows.empty());
  for (size_t i = 0; i < nodeRows.size(); ++i) {
    // The same two nodes serve all rows. Both values are overwritten before each comparison, so no
    // row depends on the one before it.
    p->setNodeValue(node(1), nodeRows[i].a);
    p->setNodeValue(node(2), nodeRows[i].b);
    EXPECT_EQ(p->compare(node(1), node(2)), nodeRows[i].expected)
        << "node row " << i << ": " << nodeRows[i].what;
  }
  // Classes with one value type for both kinds of element run the same rows again through the edge
  // overload of compare(); layout and graph properties bring rows of their own.
  const auto edgeRows = C::edgeOrder(this->h);
  for (size_t i = 0; i < edgeRows.size(); ++i) {
    p->setEdgeValue(edge(1), edgeRows[i].a);
    p->setEdgeValue(edge(2), edgeRows[i].b);
    EXPECT_EQ(p->compare(edge(1), edge(2)), edgeRows[i].expected)
        << "edge row " << i << ": " << edgeRows[i].what;
  }
  // Two elements without own values report the default: equal.
  EXPECT_EQ(p->compare(node(7), node(8)), 0);
  EXPECT_EQ(p->compare(edge(7), edge(8)), 0);
}

}  // namespace
