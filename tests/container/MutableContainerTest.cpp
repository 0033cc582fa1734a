// MutableContainer: defaults, counts, the density rule and its thresholds,
// ownership of pointer-stored values, setAll and the internal-error path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "ContainerTestSupport.h"
#include "vekra/Messages.h"
#include "vekra/MutableContainer.h"

using namespace containertest;
using vkr::MutableContainer;
typedef vkr::MutableContainerInspector I;

namespace {

const unsigned int NO_INDEX = 0xFFFFFFFFu;

typedef ::testing::Types<bool, Color, int, double, Coord, std::string, std::vector<bool>,
                         std::vector<int>, std::vector<double>, std::vector<Coord>,
                         std::vector<Color>, std::vector<std::string> >
    AllTypes;

// The types whose density threshold is 1/4.
typedef ::testing::Types<Color, int, std::string, std::vector<bool>, std::vector<int>,
                         std::vector<double>, std::vector<Coord>, std::vector<Color>,
                         std::vector<std::string> >
    QuarterTypes;

typedef ::testing::Types<std::string, std::vector<bool>, std::vector<int>, std::vector<double>,
                         std::vector<Coord>, std::vector<Color>, std::vector<std::string>, Tracked>
    PointerTypes;

template <typename T>
double expectedRatio();
template <> double expectedRatio<bool>() { return 1.0 / 13.0; }
template <> double expectedRatio<Color>() { return 0.25; }
template <> double expectedRatio<int>() { return 0.25; }
template <> double expectedRatio<double>() { return 0.4; }
template <> double expectedRatio<Coord>() { return 0.5; }
template <> double expectedRatio<std::string>() { return 0.25; }
template <> double expectedRatio<std::vector<bool> >() { return 0.25; }
template <> double expectedRatio<std::vector<int> >() { return 0.25; }
template <> double expectedRatio<std::vector<double> >() { return 0.25; }
template <> double expectedRatio<std::vector<Coord> >() { return 0.25; }
template <> double expectedRatio<std::vector<Color> >() { return 0.25; }
template <> double expectedRatio<std::vector<std::string> >() { return 0.25; }

template <typename T>
class ContainerAllTypes : public ::testing::Test {};
TYPED_TEST_SUITE(ContainerAllTypes, AllTypes);

TYPED_TEST(ContainerAllTypes, EmptyContainerAnswersTheDefaultEverywhere) {
  MutableContainer<TypeParam> c;
  for (unsigned int id : {0u, 5u, 1000u, 0xFFFFFFFEu}) {
    EXPECT_TRUE(c.get(id) == TypeParam());
    bool notDefault = true;
    EXPECT_TRUE(c.get(id, notDefault) == TypeParam());
    EXPECT_FALSE(notDefault);
  }
  EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
  EXPECT_EQ(I::state(c), I::VECT);
  EXPECT_DOUBLE_EQ(I::ratio(c), expectedRatio<TypeParam>());
  EXPECT_TRUE(drain(c.findAll(TypeParam(), false)).empty());
  EXPECT_TRUE(drain(c.findAll(TypeParam(), true)).empty());
  EXPECT_TRUE(drain(c.findAll(Samples<TypeParam>::a(), true)).empty());
}

TYPED_TEST(ContainerAllTypes, StoringTheDefaultIntoAnEmptyContainerCreatesNothing) {
  MutableContainer<TypeParam> c;
  c.set(7, TypeParam());
  EXPECT_EQ(I::slots(c), 0u);
  EXPECT_EQ(I::minIndex(c), NO_INDEX);
  EXPECT_EQ(I::maxIndex(c), NO_INDEX);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
}

TYPED_TEST(ContainerAllTypes, FirstStoreMakesOneDenseSlot) {
  MutableContainer<TypeParam> c;
  c.set(1000, Samples<TypeParam>::a());
  EXPECT_EQ(I::state(c), I::VECT);
  EXPECT_EQ(I::slots(c), 1u);
  EXPECT_EQ(I::minIndex(c), 1000u);
  EXPECT_EQ(I::maxIndex(c), 1000u);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 1u);
  EXPECT_TRUE(c.get(1000) == Samples<TypeParam>::a());
  EXPECT_TRUE(c.get(999) == TypeParam());
  EXPECT_TRUE(c.get(1001) == TypeParam());
}

// The count follows overwrites and resets, in both representations.
TYPED_TEST(ContainerAllTypes, CountFollowsStoresAndResetsInBothStates) {
  const TypeParam a = Samples<TypeParam>::a(), b = Samples<TypeParam>::b();
  for (const bool sparse : {false, true}) {
    SCOPED_TRACE(sparse ? "HASH" : "VECT");
    MutableContainer<TypeParam> c;
    c.set(0, a);
    c.set(sparse ? 1000 : 8, a);
    ASSERT_EQ(I::state(c), sparse ? I::HASH : I::VECT);
    const unsigned int id = sparse ? 500 : 4;
    c.set(id, a);
    EXPECT_EQ(c.numberOfNonDefaultValues(), 3u);
    c.set(id, b);  // a second value at the same id
    EXPECT_EQ(c.numberOfNonDefaultValues(), 3u);
    EXPECT_TRUE(c.get(id) == b);
    c.set(id, TypeParam());  // reset
    EXPECT_EQ(c.numberOfNonDefaultValues(), 2u);
    EXPECT_TRUE(c.get(id) == TypeParam());
    bool notDefault = true;
    c.get(id, notDefault);
    EXPECT_FALSE(notDefault);
    c.set(id, TypeParam());  // reset of an id holding nothing
    c.set(id + 1, TypeParam());
    EXPECT_EQ(c.numberOfNonDefaultValues(), 2u);
    EXPECT_EQ(I::state(c), sparse ? I::HASH : I::VECT);  // resets never switch
    EXPECT_EQ(I::minIndex(c), 0u);                        // nor shrink the bounds
    EXPECT_EQ(I::maxIndex(c), sparse ? 1000u : 8u);
  }
}

TYPED_TEST(ContainerAllTypes, FlaggedGetTellsOwnValuesFromDefaults) {
  MutableContainer<TypeParam> c;
  c.set(2, Samples<TypeParam>::a());
  c.set(8, Samples<TypeParam>::b());
  struct Case {
    unsigned int id;
    bool notDefault;
  } cases[] = {{2, true}, {8, true}, {5, false}, {1, false}, {9, false}, {NO_INDEX, false}};
  for (const Case& k : cases) {
    bool notDefault = !k.notDefault;
    const TypeParam v = c.get(k.id, notDefault);
    EXPECT_EQ(notDefault, k.notDefault) << "id " << k.id;
    EXPECT_EQ(c.hasNonDefaultValue(k.id), k.notDefault) << "id " << k.id;
    if (!k.notDefault) {
      EXPECT_TRUE(v == TypeParam()) << "id " << k.id;
    }
  }
}

TYPED_TEST(ContainerAllTypes, NoIndexMarkerIsNeverStored) {
  MutableContainer<TypeParam> c;
  c.set(NO_INDEX, Samples<TypeParam>::a());
  EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
  EXPECT_EQ(I::slots(c), 0u);
  EXPECT_TRUE(c.get(NO_INDEX) == TypeParam());
}

// The no-index marker (the invalid element) reads as the default in both
// states; in the sparse one it is also the table's free-entry marker.
TYPED_TEST(ContainerAllTypes, NoIndexReadsAsTheDefaultInBothStates) {
  for (const unsigned int far : {3u, 1000000u}) {
    SCOPED_TRACE(far);
    MutableContainer<TypeParam> c;
    c.set(1, Samples<TypeParam>::a());
    c.set(far, Samples<TypeParam>::b());
    ASSERT_EQ(I::state(c), far == 3 ? I::VECT : I::HASH);
    EXPECT_TRUE(c.get(NO_INDEX) == TypeParam());
    bool notDefault = true;
    EXPECT_TRUE(c.get(NO_INDEX, notDefault) == TypeParam());
    EXPECT_FALSE(notDefault);
    EXPECT_FALSE(c.hasNonDefaultValue(NO_INDEX));
    c.set(NO_INDEX, TypeParam());
    EXPECT_EQ(c.numberOfNonDefaultValues(), 2u);
  }
}

// Random stores, resets and set-alls against a std::map model, over a narrow
// span (frequent dense/sparse switches) and a wide one.
TYPED_TEST(ContainerAllTypes, AgreesWithAMapModel) {
  const TypeParam values[] = {Samples<TypeParam>::a(), Samples<TypeParam>::b(), TypeParam()};
  for (const unsigned int span : {60u, 5000u}) {
    SCOPED_TRACE(span);
    std::mt19937 rng(span);
    MutableContainer<TypeParam> c;
    TypeParam dflt = TypeParam();
    std::map<unsigned int, TypeParam> model;
    int switches = 0;
    int lastState = I::state(c);
    for (int step = 0; step < 4000; ++step) {
      const unsigned int id = 1000 + rng() % span;
      const unsigned int r = rng() % 100;
      if (r == 0) {
        dflt = values[rng() % 3];
        c.setAll(dflt);
        model.clear();
      } else {
        const TypeParam& v = r < 30 ? dflt : values[rng() % 3];
        c.set(id, v);
        if (v == dflt)
          model.erase(id);
        else
          model[id] = v;
      }
      if (I::state(c) != lastState) ++switches;
      lastState = I::state(c);
      ASSERT_EQ(c.numberOfNonDefaultValues(), model.size()) << "step " << step;
      const unsigned int probe = 1000 + rng() % span;
      const auto found = model.find(probe);
      bool notDefault;
      const TypeParam got = c.get(probe, notDefault);
      ASSERT_EQ(notDefault, found != model.end()) << "step " << step;
      ASSERT_TRUE(got == (found != model.end() ? found->second : dflt)) << "step " << step;
    }
    std::set<unsigned int> keys;
    for (const auto& kv : model) keys.insert(kv.first);
    EXPECT_EQ(drainSet(c.findAll(dflt, false)), keys);
    for (unsigned int id = 1000; id < 1000 + span; ++id) {
      const auto found = model.find(id);
      ASSERT_TRUE(c.get(id) == (found != model.end() ? found->second : dflt)) << id;
    }
    EXPECT_GT(switches, 0);
  }
}

// ---- The density rule, with the types whose threshold is 1/4.

struct Op {
  enum Kind { STORE, RESET } kind;
  unsigned int from, to;  // ids from..to, ascending
};

struct DensityCase {
  const char* name;
  std::vector<Op> ops;
  int state;
  unsigned int count, minIndex, maxIndex;
  size_t slots, defaultSlots;
};

const Op S(unsigned int from, unsigned int to) { return Op{Op::STORE, from, to}; }
const Op S(unsigned int id) { return S(id, id); }
const Op R(unsigned int from, unsigned int to) { return Op{Op::RESET, from, to}; }

const DensityCase quarterCases[] = {
    // Limit 25.25 over 101 ids: sparse before id 100 is stored.
    {"0 and 100", {S(0), S(100)}, I::HASH, 2, 0, 100, 0, 0},
    // max - min is 10: the smallest span that may switch (limit 2.75).
    {"0 and 10", {S(0), S(10)}, I::HASH, 2, 0, 10, 0, 0},
    // max - min is 9: a span of 10 ids never switches.
    {"0 and 9", {S(0), S(9)}, I::VECT, 2, 0, 9, 10, 8},
    // Span 40 (limit 10): 10 dense values are not below 10.
    {"dense 10 of 40", {S(0, 39), R(10, 39), S(20)}, I::VECT, 11, 0, 39, 40, 29},
    // 9 are: sparse first, bounds tightened to 0..8, then id 20 stored.
    {"dense 9 of 40", {S(0, 39), R(9, 39), S(20)}, I::HASH, 10, 0, 20, 0, 0},
    // Sparse over 40 ids: 15 values are not above 1.5 * 10.
    {"sparse 15 of 40", {S(0), S(39), S(1, 13), S(20)}, I::HASH, 16, 0, 39, 0, 0},
    // 16 are: dense first, then id 20 stored.
    {"sparse 16 of 40", {S(0), S(39), S(1, 14), S(20)}, I::VECT, 17, 0, 39, 40, 23},
    // An append right after the last slot still runs the rule: 1 value of 41.
    {"append to a thinned span", {S(0, 39), R(1, 39), S(40)}, I::HASH, 2, 0, 40, 0, 0},
    // A dense span whose values were all reset: the next store sees 0 of 100
    // ids, builds an empty table (bounds 0xFFFFFFFF..0) and then stores.
    {"all reset then store", {S(0, 99), R(0, 99), S(50)}, I::HASH, 1, 50, 50, 0, 0},
    // Ascending stores past gaps: every third id stays dense (at id 12, 4
    // values are not below 3.25) ...
    {"every third id", {S(0), S(3), S(6), S(9), S(12)}, I::VECT, 5, 0, 12, 13, 8},
    // ... every fifth does not (at id 10, 2 values are below 2.75).
    {"every fifth id", {S(0), S(5), S(10), S(15)}, I::HASH, 4, 0, 15, 0, 0},
    // A long gap past a dense run: 11 values of 44 ids are not below 11, of
    // 45 ids they are below 11.25.
    {"dense run then a far append", {S(0, 10), S(43)}, I::VECT, 12, 0, 43, 44, 32},
    {"dense run then a farther append", {S(0, 10), S(44)}, I::HASH, 12, 0, 44, 0, 0},
};

template <typename T>
void apply(MutableContainer<T>& c, const std::vector<Op>& ops) {
  for (const Op& op : ops)
    for (unsigned int id = op.from; id <= op.to; ++id)
      c.set(id, op.kind == Op::STORE ? Samples<T>::a() : T());
}

template <typename T>
class ContainerQuarterTypes : public ::testing::Test {};
TYPED_TEST_SUITE(ContainerQuarterTypes, QuarterTypes);

TYPED_TEST(ContainerQuarterTypes, DensityRuleThresholds) {
  for (const DensityCase& k : quarterCases) {
    SCOPED_TRACE(k.name);
    MutableContainer<TypeParam> c;
    apply(c, k.ops);
    EXPECT_EQ(I::state(c), k.state);
    EXPECT_EQ(I::hasDense(c), k.state == I::VECT);
    EXPECT_EQ(I::hasSparse(c), k.state == I::HASH);
    EXPECT_EQ(c.numberOfNonDefaultValues(), k.count);
    EXPECT_EQ(I::minIndex(c), k.minIndex);
    EXPECT_EQ(I::maxIndex(c), k.maxIndex);
    EXPECT_EQ(I::slots(c), k.slots);
    EXPECT_EQ(I::defaultSlots(c), k.defaultSlots);
    if (k.state == I::HASH) {
      EXPECT_EQ(I::entries(c), k.count);
    }
  }
}

TYPED_TEST(ContainerQuarterTypes, ResetAllKeepsTheDenseSpan) {
  MutableContainer<TypeParam> c;
  apply(c, {S(0, 99), R(0, 99)});
  EXPECT_EQ(I::state(c), I::VECT);
  EXPECT_EQ(I::slots(c), 100u);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
  EXPECT_TRUE(drain(c.findAll(TypeParam(), false)).empty());
}

TEST(ContainerBool, DensityRuleThresholds) {
  const DensityCase boolCases[] = {
      {"0 and 20: limit 21/13", {S(0), S(20)}, I::HASH, 2, 0, 20, 0, 0},
      {"0 and 10: limit 11/13", {S(0), S(10)}, I::VECT, 2, 0, 10, 11, 9},
      {"0 and 12: 1 is not below 13/13", {S(0), S(12)}, I::VECT, 2, 0, 12, 13, 11},
      {"0 and 13: 1 is below 14/13", {S(0), S(13)}, I::HASH, 2, 0, 13, 0, 0},
  };
  for (const DensityCase& k : boolCases) {
    SCOPED_TRACE(k.name);
    MutableContainer<bool> c;
    apply(c, k.ops);
    EXPECT_EQ(I::state(c), k.state);
    EXPECT_EQ(c.numberOfNonDefaultValues(), k.count);
    EXPECT_EQ(I::minIndex(c), k.minIndex);
    EXPECT_EQ(I::maxIndex(c), k.maxIndex);
    EXPECT_EQ(I::slots(c), k.slots);
    EXPECT_EQ(I::defaultSlots(c), k.defaultSlots);
  }
}

// A list of records stored in one setRecords() call leaves the container
// exactly as set() record by record does: representation, bounds, slots and
// every value; on the density scenarios above and on lists that take the
// run loop's other exits (a far gap, a descending id, the no-index marker,
// default values past the last slot, growth of the slots mid-run).
TYPED_TEST(ContainerAllTypes, RecordListsStoreAsSetDoes) {
  struct Scenario {
    const char* name;
    std::vector<Op> ops;
  };
  std::vector<Scenario> scenarios;
  for (const DensityCase& k : quarterCases) scenarios.push_back({k.name, k.ops});
  std::vector<Op> everyOther, everyThirteenth;
  for (unsigned int id = 0; id < 5000; id += 2) everyOther.push_back(S(id));
  for (unsigned int id = 0; id < 500; id += 13) everyThirteenth.push_back(S(id));
  scenarios.push_back({"every other id", everyOther});
  scenarios.push_back({"every thirteenth id", everyThirteenth});
  scenarios.push_back({"a long run", {S(5, 200000)}});
  scenarios.push_back({"defaults past the end inside a run", {S(0, 20), R(21, 30), S(31, 40), R(41, 41)}});
  scenarios.push_back({"a run, an earlier id, the run again", {S(10, 50), S(3), S(51, 60), R(20, 20)}});
  scenarios.push_back({"the no-index marker", {S(0, 20), S(NO_INDEX), S(21, 22)}});
  for (const Scenario& k : scenarios) {
    SCOPED_TRACE(k.name);
    std::vector<std::pair<unsigned int, TypeParam>> records;
    for (const Op& op : k.ops)
      for (unsigned int id = op.from;; ++id) {
        const TypeParam v = op.kind == Op::RESET ? TypeParam()
                            : id % 3 == 0        ? Samples<TypeParam>::b()
                                                 : Samples<TypeParam>::a();
        records.emplace_back(id, v);
        if (id == op.to) break;
      }
    MutableContainer<TypeParam> one, all;
    for (const auto& r : records) one.set(r.first, r.second);
    all.setRecords(static_cast<unsigned int>(records.size()),
                   [&records](unsigned int n, unsigned int& id, TypeParam& v) {
                     id = records[n].first;
                     v = records[n].second;
                   });
    ASSERT_EQ(I::state(all), I::state(one));
    EXPECT_EQ(all.numberOfNonDefaultValues(), one.numberOfNonDefaultValues());
    EXPECT_EQ(I::minIndex(all), I::minIndex(one));
    EXPECT_EQ(I::maxIndex(all), I::maxIndex(one));
    EXPECT_EQ(I::slots(all), I::slots(one));
    EXPECT_EQ(I::defaultSlots(all), I::defaultSlots(one));
    EXPECT_EQ(I::entries(all), I::entries(one));
    for (const auto& r : records)
      ASSERT_TRUE(all.get(r.first) == one.get(r.first)) << "id " << r.first;
  }
}

// The thresholds of every type over a span of 40 ids (limit L = ratio * 40):
// a dense container holding ceil(L) values stays dense when one more is stored
// inside the span, one holding a value less turns sparse first; a sparse one
// holding floor(1.5 L) stays sparse, one holding a value more turns dense.
TYPED_TEST(ContainerAllTypes, ThresholdsOverASpanOf40) {
  const double limit = expectedRatio<TypeParam>() * 40.0;
  const unsigned int denseStay = static_cast<unsigned int>(std::ceil(limit));
  const unsigned int sparseStay = static_cast<unsigned int>(std::floor(limit * 1.5));
  struct Case {
    bool dense;
    unsigned int held;
    int expected;
  } cases[] = {{true, denseStay, I::VECT},
               {true, denseStay - 1, I::HASH},
               {false, sparseStay, I::HASH},
               {false, sparseStay + 1, I::VECT}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.dense ? "dense" : "sparse") + " holding " + std::to_string(k.held));
    MutableContainer<TypeParam> c;
    if (k.dense)
      apply(c, {S(0, 39), R(k.held, 39)});
    else
      apply(c, {S(0), S(39), S(1, k.held - 2)});
    ASSERT_EQ(I::state(c), k.dense ? I::VECT : I::HASH);
    ASSERT_EQ(c.numberOfNonDefaultValues(), k.held);
    c.set(38, Samples<TypeParam>::a());
    EXPECT_EQ(I::state(c), k.expected);
    EXPECT_EQ(c.numberOfNonDefaultValues(), k.held + 1);
  }
}

// A dense container far from its threshold switches to sparse and back as its
// values spread out and fill in, keeping every value.
TEST(ContainerColor, SwitchesBothWaysAndKeepsValues) {
  MutableContainer<Color> c;
  c.set(0, Color(9, 9, 9, 9));
  c.set(1000, Color(1, 1, 1, 1));
  ASSERT_EQ(I::state(c), I::HASH);
  for (unsigned int id = 1; id < 1000; ++id) c.set(id, Color(id % 256, 1, 2, 3));
  EXPECT_EQ(I::state(c), I::VECT);
  EXPECT_EQ(I::slots(c), 1001u);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 1001u);
  EXPECT_TRUE(c.get(0) == Color(9, 9, 9, 9));
  EXPECT_TRUE(c.get(1000) == Color(1, 1, 1, 1));
  for (unsigned int id = 1; id < 1000; ++id) ASSERT_TRUE(c.get(id) == Color(id % 256, 1, 2, 3));
}

// A NaN default must match itself: otherwise every default slot inside a dense
// span would count, and be enumerated, as a value of its own.
TEST(ContainerDouble, NaNDefaultCountsOnlyRealValues) {
  const double nan = std::nan("");
  MutableContainer<double> c;
  c.setAll(nan);
  c.set(2, 1.5);
  c.set(7, 2.5);
  c.set(4, nan);  // the default: stores nothing
  EXPECT_EQ(c.numberOfNonDefaultValues(), 2u);
  std::unique_ptr<vkr::Iterator<unsigned int>> it(c.findAll(nan, false));
  std::vector<unsigned int> ids;
  while (it->hasNext()) ids.push_back(it->next());
  EXPECT_EQ(ids, (std::vector<unsigned int>{2, 7}));
  bool own = true;
  EXPECT_TRUE(std::isnan(c.get(5, own)));
  EXPECT_FALSE(own);

  MutableContainer<std::vector<double>> v;
  v.setAll(std::vector<double>{nan, 1.0});
  v.set(3, std::vector<double>{nan, 1.0});
  EXPECT_EQ(v.numberOfNonDefaultValues(), 0u);
}

// A default holding a NaN, per value type that can hold one, and an own value.
template <typename T>
struct NaNDefault;
template <>
struct NaNDefault<double> {
  static double d() { return std::nan(""); }
};
template <>
struct NaNDefault<Coord> {
  static Coord d() { return Coord(std::nanf(""), 0, 0); }
};
template <>
struct NaNDefault<std::vector<double> > {
  static std::vector<double> d() { return {std::nan(""), 0.0}; }
};
template <>
struct NaNDefault<std::vector<Coord> > {
  static std::vector<Coord> d() { return {Coord(std::nanf(""), 0, 0)}; }
};
template <>
struct NaNDefault<vkr::Bends> {
  static vkr::Bends d() { return {Coord(std::nanf(""), 0, 0), Coord(1, 1, 1)}; }
};

template <typename T>
class ContainerNaNDefault : public ::testing::Test {};
typedef ::testing::Types<double, Coord, std::vector<double>, std::vector<Coord>, vkr::Bends>
    NaNTypes;
TYPED_TEST_SUITE(ContainerNaNDefault, NaNTypes);

// The default matches itself in every decision, dense and sparse: storing it
// again stores nothing, the count and the enumeration of own values agree.
TYPED_TEST(ContainerNaNDefault, DefaultMatchesItselfEverywhere) {
  const TypeParam d = NaNDefault<TypeParam>::d();
  const TypeParam own = Samples<std::conditional_t<std::is_same<TypeParam, vkr::Bends>::value,
                                                   std::vector<Coord>, TypeParam> >::a();
  for (const unsigned int far : {5u, 1000000u}) {
    SCOPED_TRACE(far);
    MutableContainer<TypeParam> c;
    c.setAll(d);
    c.set(2, own);
    c.set(far, own);
    EXPECT_EQ(I::state(c), far == 5 ? I::VECT : I::HASH);
    c.set(3, d);
    c.set(4, TypeParam(d));
    EXPECT_EQ(c.numberOfNonDefaultValues(), 2u);
    EXPECT_EQ(drainSet(c.findAll(d, false)), (std::set<unsigned int>{2, far}));
    EXPECT_FALSE(c.hasNonDefaultValue(3));
    EXPECT_FALSE(c.hasNonDefaultValue(4));
  }
}

// ---- Ownership of pointer-stored values.

template <typename T>
class ContainerPointerTypes : public ::testing::Test {};
TYPED_TEST_SUITE(ContainerPointerTypes, PointerTypes);

TYPED_TEST(ContainerPointerTypes, DefaultSlotsShareTheOneDefaultObject) {
  MutableContainer<TypeParam> c;
  c.set(0, TypeParam(Samples<TypeParam>::a()));
  c.set(9, TypeParam(Samples<TypeParam>::a()));
  ASSERT_EQ(I::slots(c), 10u);
  const auto dflt = I::defaultStored(c);
  for (size_t k = 1; k < 9; ++k) EXPECT_EQ(I::slot(c, k), dflt) << k;
  EXPECT_NE(I::slot(c, 0), I::slot(c, 9));  // each value has its own object
  EXPECT_EQ(&c.get(5), &c.getDefault());
  EXPECT_EQ(&c.get(100), &c.getDefault());
  bool notDefault;
  EXPECT_EQ(&c.get(5, notDefault), &c.getDefault());
  // A reset slot returns to the shared default object.
  c.set(9, TypeParam());
  EXPECT_EQ(I::slot(c, 9), dflt);
}

TYPED_TEST(ContainerPointerTypes, ObjectsStayInPlaceAcrossSwitches) {
  MutableContainer<TypeParam> c;
  c.set(0, TypeParam(Samples<TypeParam>::a()));
  const TypeParam* p = &c.get(0);
  c.set(100, TypeParam(Samples<TypeParam>::b()));
  ASSERT_EQ(I::state(c), I::HASH);
  const TypeParam* q = &c.get(100);
  EXPECT_EQ(&c.get(0), p);
  for (unsigned int id = 1; id < 60; ++id) c.set(id, TypeParam(Samples<TypeParam>::b()));
  ASSERT_EQ(I::state(c), I::VECT);
  EXPECT_EQ(&c.get(0), p);
  EXPECT_EQ(&c.get(100), q);
  bool notDefault;
  EXPECT_EQ(&c.get(0, notDefault), p);
  EXPECT_TRUE(notDefault);
}

TYPED_TEST(ContainerPointerTypes, SetAllAcceptsAReferenceIntoTheSameContainer) {
  for (const bool sparse : {false, true}) {
    for (const bool ownValue : {true, false}) {
      SCOPED_TRACE(std::string(sparse ? "HASH" : "VECT") + (ownValue ? ", own value" : ", default"));
      MutableContainer<TypeParam> c;
      c.setAll(TypeParam(Samples<TypeParam>::b()));
      c.set(0, TypeParam(Samples<TypeParam>::a()));
      c.set(sparse ? 1000 : 5, TypeParam(Samples<TypeParam>::a()));
      ASSERT_EQ(I::state(c), sparse ? I::HASH : I::VECT);
      const TypeParam expected =
          ownValue ? TypeParam(Samples<TypeParam>::a()) : TypeParam(Samples<TypeParam>::b());
      c.setAll(c.get(ownValue ? 0 : 3));
      EXPECT_EQ(I::state(c), I::VECT);
      EXPECT_EQ(c.numberOfNonDefaultValues(), 0u);
      for (unsigned int id : {0u, 3u, 5u, 1000u}) EXPECT_TRUE(c.get(id) == expected);
    }
  }
}

// Switches move pointers: no value object is copied or destroyed by them, and
// every object is released exactly once.
TEST(ContainerTracked, SwitchesNeitherCopyNorDestroyValues) {
  const int live0 = Tracked::live;
  {
    MutableContainer<Tracked> c;
    EXPECT_EQ(Tracked::live, live0 + 1);  // the default object
    const Tracked v(5);
    for (unsigned int id = 0; id < 40; ++id) c.set(id, v);
    ASSERT_EQ(I::state(c), I::VECT);
    EXPECT_EQ(Tracked::live, live0 + 2 + 40);

    int copies = Tracked::copies;
    c.set(1000, v);  // one clone, then dense -> sparse
    ASSERT_EQ(I::state(c), I::HASH);
    EXPECT_EQ(Tracked::copies, copies + 1);
    EXPECT_EQ(Tracked::live, live0 + 2 + 41);

    for (unsigned int id = 40; id < 400; ++id) c.set(id, v);  // fills in: back to dense
    ASSERT_EQ(I::state(c), I::VECT);
    copies = Tracked::copies;
    EXPECT_EQ(Tracked::live, live0 + 2 + 401);

    c.set(3, Tracked(6));  // an overwrite releases the old object
    EXPECT_EQ(Tracked::live, live0 + 2 + 401);
    c.set(3, Tracked());  // a reset releases it too
    EXPECT_EQ(Tracked::live, live0 + 2 + 400);
    EXPECT_EQ(Tracked::copies, copies + 1);

    c.set(2000, v);  // sparse again
    ASSERT_EQ(I::state(c), I::HASH);
    c.setAll(Tracked(9));  // releases the old default and every value
    EXPECT_EQ(Tracked::live, live0 + 2);
    EXPECT_EQ(c.get(77).v, 9);
    c.set(5, v);
    c.set(6000, v);
  }
  EXPECT_EQ(Tracked::live, live0);
}

// ---- The internal-error path: a state that is neither VECT nor HASH.

class ErrorCapture {
 public:
  ErrorCapture() { vkr::setThreadErrorOutput(&out); }
  ~ErrorCapture() { vkr::setThreadErrorOutput(nullptr); }
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

 private:
  std::ostringstream out;
};

const char* const BAD_STATE = "unexpected state value (serious bug)";

TEST(ContainerInternalError, EveryOperationReportsAndContinues) {
  ErrorCapture capture;
  MutableContainer<bool> c;
  c.set(3, true);
  I::forceState(c, 2);

  EXPECT_FALSE(c.get(3));
  bool notDefault = true;
  EXPECT_FALSE(c.get(3, notDefault));
  EXPECT_FALSE(notDefault);
  EXPECT_EQ(c.findAll(false, false), nullptr);
  c.set(400, true);  // the density check and the store both report
  c.set(3, false);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 1u);  // no value changed
  c.setAll(true);
  EXPECT_EQ(I::state(c), I::VECT);
  EXPECT_TRUE(c.get(12345));
  EXPECT_FALSE(c.hasNonDefaultValue(12345));
  EXPECT_TRUE(drain(c.findAll(true, false)).empty());

  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 7u);
  const std::vector<std::string> functions = {"::get(unsigned int) const",
                                              "::get(unsigned int, bool&) const",
                                              "::findAllValues(const TYPE&, bool) const",
                                              "::compress(unsigned int, unsigned int, unsigned int)",
                                              "void vkr::MutableContainer<TYPE>::set(unsigned int, const TYPE&) [with TYPE = bool]",
                                              "void vkr::MutableContainer<TYPE>::set(unsigned int, const TYPE&) [with TYPE = bool]",
                                              "void vkr::MutableContainer<TYPE>::setAll(const TYPE&) [with TYPE = bool]"};
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    // One line each: the compiler's signature text, then the fixed message.
    const size_t at = lines[k].find(BAD_STATE);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at + std::string(BAD_STATE).size(), lines[k].size());
    const std::string signature = lines[k].substr(0, at);
    EXPECT_NE(signature.find(functions[k]), std::string::npos);
    EXPECT_NE(signature.find("vkr::MutableContainer<TYPE>"), std::string::npos);
    EXPECT_NE(signature.find("TYPE = bool"), std::string::npos);
  }
}

TEST(ContainerInternalError, DestructionReleasesTheDefaultAndTheStorage) {
  const int live0 = Tracked::live;
  ErrorCapture capture;
  {
    MutableContainer<Tracked> c;
    c.set(0, Tracked(1));
    c.set(500, Tracked(2));  // sparse: the table owns two objects
    I::forceState(c, -1);
  }
  EXPECT_EQ(Tracked::live, live0);  // ASan also reports any leaked storage
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            std::string("vkr::MutableContainer<TYPE>::~MutableContainer() [with TYPE = "
                        "containertest::Tracked]") +
                BAD_STATE);
}

TEST(ContainerInternalError, SetReportsWithTheExactSignatureText) {
  ErrorCapture capture;
  MutableContainer<std::string> c;
  I::forceState(c, 7);
  c.set(1, std::string());  // a reset: only the store branch reports
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "void vkr::MutableContainer<TYPE>::set(unsigned int, const TYPE&) [with TYPE = "
            "std::__cxx11::basic_string<char>]unexpected state value (serious bug)");
  I::forceState(c, I::VECT);
}

}  // namespace
