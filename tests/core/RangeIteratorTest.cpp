// RangeIterator over node and edge ids: what it yields element by element,
// and the run it offers to a host that takes a range in one step.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "vekra/RangeIterator.h"
#include "vekra/Edge.h"
#include "vekra/Node.h"

namespace {

struct RangeCase {
  unsigned int first;
  unsigned int last;
  std::vector<unsigned int> ids;
};

const RangeCase RANGES[] = {
    {5, 5, {5}},
    {7, 3, {}},
    {0, 0, {0}},
    {3, 7, {3, 4, 5, 6, 7}},
    {1, 0, {}},
    {UINT_MAX, 0, {}},
    {UINT_MAX - 2, UINT_MAX, {UINT_MAX - 2, UINT_MAX - 1, UINT_MAX}},
    {UINT_MAX, UINT_MAX, {UINT_MAX}},
};

template <typename T>
class RangeIteratorTest : public ::testing::Test {};
using Elements = ::testing::Types<vkr::node, vkr::edge>;
TYPED_TEST_SUITE(RangeIteratorTest, Elements);

TYPED_TEST(RangeIteratorTest, YieldsEveryIdOnceAscendingAndEnds) {
  for (const RangeCase& c : RANGES) {
    vkr::RangeIterator<TypeParam> it{TypeParam(c.first), TypeParam(c.last)};
    std::vector<unsigned int> seen;
    // Bounded, so a range that does not end fails instead of hanging.
    while (it.hasNext() && seen.size() <= c.ids.size()) seen.push_back(it.next().id);
    EXPECT_EQ(seen, c.ids) << c.first << ".." << c.last;
    EXPECT_FALSE(it.hasNext()) << c.first << ".." << c.last;
    unsigned int a = 0, b = 0;
    EXPECT_FALSE(it.remainingRun(a, b)) << c.first << ".." << c.last;
  }
}

TYPED_TEST(RangeIteratorTest, OffersItsRemainingIdsAsOneRun) {
  for (const RangeCase& c : RANGES) {
    vkr::RangeIterator<TypeParam> it{TypeParam(c.first), TypeParam(c.last)};
    unsigned int a = 1, b = 0;
    ASSERT_EQ(it.remainingRun(a, b), !c.ids.empty()) << c.first << ".." << c.last;
    if (!c.ids.empty()) {
      EXPECT_EQ(a, c.first);
      EXPECT_EQ(b, c.last);
      it.next();
      if (c.ids.size() > 1) {
        ASSERT_TRUE(it.remainingRun(a, b));
        EXPECT_EQ(a, c.ids[1]);
        EXPECT_EQ(b, c.last);
      }
    }
    it.skipRun();
    EXPECT_FALSE(it.hasNext()) << c.first << ".." << c.last;
    EXPECT_FALSE(it.remainingRun(a, b));
  }
}

// The host finds the run interface from the iterator it is handed.
TEST(RangeIterator, RunIsReachableFromTheIteratorInterface) {
  vkr::RangeIterator<vkr::node> range{vkr::node(0), vkr::node(UINT_MAX)};
  vkr::Iterator<vkr::node>* it = &range;
  auto* run = dynamic_cast<vkr::ConsecutiveIdRun*>(it);
  ASSERT_NE(run, nullptr);
  unsigned int a = 1, b = 0;
  ASSERT_TRUE(run->remainingRun(a, b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, UINT_MAX);
  run->skipRun();
  EXPECT_FALSE(it->hasNext());
}

}  // namespace
