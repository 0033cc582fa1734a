// The subgraph membership set against a std::set model, in both of its forms.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "IdSet.h"

namespace {

using vkr::core::IdSet;

// Applies the same insertions to an IdSet and a std::set and compares the results. The helpers
// read the set through its cursor, check which ids a range insertion reports as new, and compare
// count, contents and lookups. The parameterised test drives them with four insertion patterns;
// the other tests pin the choice between intervals and bitmap, insertion limited to another set's
// members, the top of the id range and the run found around an id.
std::vector<uint32_t> contents(const IdSet& s) {
  std::vector<uint32_t> out;
  for (IdSet::Cursor c(s); c.valid(); c.advance()) out.push_back(c.current());
  return out;
}

// Adds first..last to both, checks that exactly the new ids were reported.
void addRun(IdSet& s, std::set<uint32_t>& model, uint32_t first, uint32_t last) {
  std::vector<uint32_t> reported, expected;
  // The counter is 64 bits wide because last may be 0xFFFFFFFF, where a 32-bit one would wrap to 0
  // and never end the loop.
  for (uint64_t i = first; i <= last; ++i)
    if (model.insert(static_cast<uint32_t>(i)).second) expected.push_back(static_cast<uint32_t>(i));
  // The callback gets inclusive ranges. With 6 and 7 already present, adding 5..8 has to report 5
  // and then 8. Flattening them to ids checks order and duplicates but not how the ranges are
  // split.
  s.insertRun(first, last, [&](uint32_t a, uint32_t b) {
    for (uint64_t i = a; i <= b; ++i) reported.push_back(static_cast<uint32_t>(i));
  });
  ASSERT_EQ(reported, expected) << "run " << first << ".." << last;
}

void checkSame(const IdSet& s, const std::set<uint32_t>& model) {
  ASSERT_EQ(s.count(), model.size());
  ASSERT_EQ(contents(s), std::vector<uint32_t>(model.begin(), model.end()));
  // Lookups are probed apart from the cursor walk, and the step of 7 meets members and non-members
  // alike.
  for (uint32_t probe = 0; probe < 5100; probe += 7)
    ASSERT_EQ(s.contains(probe), model.count(probe) != 0) << probe;
}

enum class Pattern { Random, AscendingGaps, DescendingSingles, WideRuns };

class IdSetModel : public ::testing::TestWithParam<Pattern> {};

TEST_P(IdSetModel, AgreesWithAStdSet) {
  std::mt19937 rng(12345);
  IdSet s;
  std::set<uint32_t> model;
  for (int step = 0; step < 3000; ++step) {
    uint32_t a = 0, b = 0;
    switch (GetParam()) {
      case Pattern::Random:
        a = rng() % 5000;
        b = a + rng() % 4;
        break;
      case Pattern::AscendingGaps:
        // Gives 0, 3, 6 and so on, so no two ids are neighbours and nothing can merge.
        a = b = static_cast<uint32_t>(step) * 3;
        break;
      case Pattern::DescendingSingles:
        // Runs from 6000 down to 2, so each new id goes in before all the present ones.
        a = b = 2 * (3000 - static_cast<uint32_t>(step));
        break;
      case Pattern::WideRuns:
        a = rng() % 5000;
        b = a + rng() % 300;
        break;
    }
    // Every fifth step takes the single-id path instead and drops b; its result must say whether
    // the id was new.
    if (step % 5 == 0) {
      bool fresh = model.insert(a).second;
      ASSERT_EQ(s.insert(a), fresh);
    } else {
      addRun(s, model, a, b);
    }
    if (step % 500 == 0) checkSame(s, model);
  }
  checkSame(s, model);
}

INSTANTIATE_TEST_SUITE_P(Patterns, IdSetModel,
                         ::testing::Values(Pattern::Random, Pattern::AscendingGaps,
                                           Pattern::DescendingSingles, Pattern::WideRuns));

TEST(IdSet, FewRangesStayIntervalsScatteredIdsBecomeABitmap) {
  IdSet few;
  auto none = [](uint32_t, uint32_t) {};
  few.insertRun(10, 1000000, none);
  few.insertRun(2000000, 3000000, none);
  few.insertRun(0, 4, none);
  EXPECT_FALSE(few.isBitmap());
  EXPECT_EQ(few.intervalCount(), 3u);
  // Both ends count: 0..4 holds 5 ids and 10..1000000 holds 999991.
  EXPECT_EQ(few.count(), 5u + 999991u + 1000001u);

  IdSet scattered;
  for (uint32_t i = 0; i < 100000; i += 2) scattered.insert(i);
  EXPECT_TRUE(scattered.isBitmap());
  // One bit per id up to 100000 takes 12500 bytes; the bound allows twice that.
  EXPECT_LE(scattered.storageBytes(), 2 * 100000 / 8);
}

TEST(IdSet, RunWithinAnotherSetTakesOnlyItsMembers) {
  auto none = [](uint32_t, uint32_t) {};
  for (bool otherBitmap : {false, true}) {
    for (bool selfBitmap : {false, true}) {
      IdSet other, self;
      std::set<uint32_t> model;
      for (uint32_t i = 0; i < 4000; i += 3) other.insert(i);  // bitmap after the memory rule
      // Assigning a fresh set discards the scattered ids, so that two runs leave it as intervals.
      if (!otherBitmap) {
        other = IdSet();
        other.insertRun(100, 199, none);
        other.insertRun(300, 0xFFFFFFFEu, none);
      }
      ASSERT_EQ(other.isBitmap(), otherBitmap);
      if (selfBitmap) {
        for (uint32_t i = 1; i < 4000; i += 5) self.insert(i), model.insert(i);
        ASSERT_TRUE(self.isBitmap());
      }
      // The model gets the intersection worked out id by id. With the interval form of other, that
      // is 150..199 and 300..4500.
      for (uint32_t i = 0; i < 5000; ++i)
        if (other.contains(i) && i >= 150 && i <= 4500) model.insert(i);
      uint64_t reported = 0;
      uint64_t before = self.count();
      self.insertRunWithin(other, 150, 4500, [&](uint32_t a, uint32_t b) { reported += b - a + 1; });
      // Ids that self already held must not be reported, so the total equals the growth in count.
      EXPECT_EQ(reported, self.count() - before);
      checkSame(self, model);
    }
  }
}

TEST(IdSet, HighestIdsDoNotOverflow) {
  IdSet s;
  std::set<uint32_t> model;
  addRun(s, model, 0xFFFFFFF0u, 0xFFFFFFFFu);
  addRun(s, model, 0xFFFFFFFFu, 0xFFFFFFFFu);
  // These 16 ids end right below the first run, so the two must join into one interval of 32.
  addRun(s, model, 0xFFFFFFE0u, 0xFFFFFFEFu);
  EXPECT_EQ(s.intervalCount(), 1u);
  EXPECT_EQ(s.count(), 32u);
  EXPECT_TRUE(s.contains(0xFFFFFFFFu));
}

// The run reported around a member holds only members, includes the id and
// is the whole interval as intervals; non-members report nothing.
TEST(IdSet, RunContainingAnIdInBothForms) {
  auto none = [](uint32_t, uint32_t) {};
  IdSet intervals, bitmap;
  intervals.insertRun(10, 20, none);
  intervals.insertRun(30, 30, none);
  for (uint32_t i = 0; i < 4000; i += 3) bitmap.insert(i);
  ASSERT_FALSE(intervals.isBitmap());
  ASSERT_TRUE(bitmap.isBitmap());
  for (const IdSet* s : {&intervals, &bitmap}) {
    for (uint32_t id = 0; id < 4100; ++id) {
      uint32_t first = 7, last = 7;
      const bool found = s->runContaining(id, first, last);
      ASSERT_EQ(found, s->contains(id)) << id;
      if (!found) continue;
      // In the bitmap the members lie 3 apart, so the only run that passes these checks is the id
      // alone.
      ASSERT_LE(first, id);
      ASSERT_GE(last, id);
      for (uint64_t k = first; k <= last; ++k) ASSERT_TRUE(s->contains(static_cast<uint32_t>(k))) << id;
    }
  }
  uint32_t first = 0, last = 0;
  ASSERT_TRUE(intervals.runContaining(15, first, last));
  EXPECT_EQ(first, 10u);
  EXPECT_EQ(last, 20u);
}

}  // namespace
