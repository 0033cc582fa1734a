// The storage policies (what is inline, what is owned, equality) and the
// sparse table underneath the container.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "vekra/detail/IdHashTable.h"
#include "vekra/StoredType.h"

namespace {

using vkr::Color;
using vkr::Coord;
using vkr::StoredType;

// Checks at compile time how a type is stored and handed back, then at run time how stored values
// are cloned, compared and destroyed, and how a hash table keyed by unsigned ids behaves. Small
// types are held directly, while strings and vectors sit behind an owning pointer that each test
// releases itself. Equality is tried on cases just inside and just outside its limits. The table
// is driven through inserts, erases and lookups and compared with a std::map or with the keys put
// in.
static_assert(std::is_same<StoredType<bool>::Value, bool>::value, "bool is inline");
static_assert(std::is_same<StoredType<Color>::Value, Color>::value, "Color is inline");
static_assert(std::is_same<StoredType<Coord>::ReturnedConstValue, Coord>::value, "by copy");
// Value is a raw pointer here, so whatever clone or defaultValue returns must be passed to
// destroy.
static_assert(std::is_same<StoredType<std::string>::Value, std::string*>::value, "owned");
static_assert(std::is_same<StoredType<std::string>::ReturnedConstValue, const std::string&>::value,
              "by const reference");
static_assert(std::is_same<StoredType<std::vector<Coord> >::ReturnedValue, std::vector<Coord>&>::value,
              "by reference");

TEST(StoredType, PointerStoredEqualityComparesObjectsNotPointers) {
  typedef StoredType<std::string> ST;
  ST::Value a = ST::clone("abc");
  ST::Value b = ST::clone("abc");
  // Two clones of the same text must be separate objects; otherwise the equalities below could
  // succeed on the pointers alone.
  ASSERT_NE(a, b);
  EXPECT_TRUE(ST::equal(a, *b));
  EXPECT_TRUE(ST::equal(*a, b));
  EXPECT_FALSE(ST::equal(a, std::string("abd")));
  EXPECT_FALSE(ST::equal(std::string("ab"), a));
  // get must refer to the stored object itself, not to a copy, so its address is the stored
  // pointer.
  EXPECT_EQ(&ST::get(a), a);
  ST::destroy(a);
  ST::destroy(b);
  ST::Value d = ST::defaultValue();
  EXPECT_TRUE(d->empty());
  ST::destroy(d);
}

// Component differences are taken in double precision and compared with the
// bound included; the float nearest below the tolerance is the last accepted.
TEST(StoredType, PointVectorsCompareWithinTheTolerance) {
  typedef StoredType<std::vector<Coord> > ST;
  const double tol = ST::POINT_TOLERANCE;
  EXPECT_DOUBLE_EQ(tol, std::sqrt(double(std::numeric_limits<float>::epsilon())));
  float inside = float(tol);
  // The conversion to float may round up past the tolerance; one step towards zero then gives the
  // largest float that is still within it.
  if (double(inside) > tol) inside = std::nextafter(inside, 0.0f);
  // The next float up, so no float lies between the accepted and the rejected value. The tolerance
  // is about 0.000345, which is why 0.0003 passes and 0.0004 fails below.
  const float outside = std::nextafter(inside, 1.0f);
  ASSERT_GT(double(outside), tol);
  const float nan = std::numeric_limits<float>::quiet_NaN();

  const std::vector<Coord> origin = {Coord(0, 0, 0)};
  struct Case {
    std::vector<Coord> v;
    bool equal;
  } cases[] = {
      {{Coord(0, 0, 0)}, true},
      {{Coord(0.0003f, 0, 0)}, true},
      {{Coord(0.0004f, 0, 0)}, false},
      {{Coord(inside, -inside, inside)}, true},
      {{Coord(0, outside, 0)}, false},
      {{Coord(0, 0, -outside)}, false},
      {{Coord(nan, 0, 0)}, false},
      {{}, false},
      {{Coord(0, 0, 0), Coord(0, 0, 0)}, false},
  };
  ST::Value stored = ST::clone(origin);
  for (const Case& k : cases) {
    // The empty vector has no first component to print, so it needs a label of its own.
    SCOPED_TRACE(k.v.empty() ? std::string("empty") : std::to_string(k.v[0][0]));
    // Stored and plain operands are tried in both orders, as equal takes the stored pointer on
    // either side.
    EXPECT_EQ(ST::equal(stored, k.v), k.equal);
    EXPECT_EQ(ST::equal(k.v, stored), k.equal);
  }
  ST::destroy(stored);
  // The tolerance is relative to each pair of points, not to zero.
  ST::Value far = ST::clone({Coord(1000, 1000, 1000)});
  // Floats near 1000 are about 0.000061 apart, so 1000.0001f is really about 0.00012 away and
  // passes, while 1000.001f is about 0.00098 away and fails.
  EXPECT_TRUE(ST::equal(far, std::vector<Coord>{Coord(1000.0001f, 1000, 1000)}));
  EXPECT_FALSE(ST::equal(far, std::vector<Coord>{Coord(1000.001f, 1000, 1000)}));
  ST::destroy(far);
}

// A NaN component equals a NaN component, in every equality of points: plain,
// tolerant (point vectors) and exact (bends); it equals no number.
TEST(StoredType, NaNComponentsEqualEachOtherOnly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Coord> withNaN = {Coord(nan, 0, 0), Coord(1, 2, 3)};
  struct Case {
    std::vector<Coord> other;
    bool equal;
  } cases[] = {
      {{Coord(nan, 0, 0), Coord(1, 2, 3)}, true},
      {{Coord(-nan, 0, 0), Coord(1, 2, 3)}, true},
      {{Coord(0, 0, 0), Coord(1, 2, 3)}, false},
      {{Coord(nan, nan, 0), Coord(1, 2, 3)}, false},
      {{Coord(nan, 0, 0)}, false},
  };
  typedef StoredType<std::vector<Coord> > Points;
  typedef StoredType<vkr::Bends> Bends;
  Points::Value points = Points::clone(withNaN);
  Bends::Value bends = Bends::clone(withNaN);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.other.size());
    EXPECT_EQ(Points::equal(points, k.other), k.equal);
    EXPECT_EQ(Points::equal(k.other, points), k.equal);
    EXPECT_EQ(Bends::equal(bends, k.other), k.equal);
    EXPECT_EQ(Bends::equal(k.other, bends), k.equal);
    // Only the first points are compared here. The one-point case differs from withNaN in length
    // alone, so its first point still matches although the vectors do not.
    EXPECT_EQ(StoredType<Coord>::equal(withNaN[0], k.other[0]), k.equal || k.other.size() == 1);
  }
  Points::destroy(points);
  Bends::destroy(bends);
}

TEST(StoredType, OtherVectorsCompareExactly) {
  typedef StoredType<std::vector<double> > ST;
  ST::Value v = ST::clone({1.0, 2.0});
  EXPECT_TRUE(ST::equal(v, std::vector<double>{1.0, 2.0}));
  EXPECT_FALSE(ST::equal(v, std::vector<double>{1.0, std::nextafter(2.0, 3.0)}));
  ST::destroy(v);
  // 0.0001 would be within the tolerance for point vectors, but a single Coord is compared
  // exactly.
  EXPECT_FALSE(StoredType<Coord>::equal(Coord(0, 0, 0), Coord(0.0001f, 0, 0)));
}

// The sparse table against a std::map model: random inserts and erases over
// clustered and spread ids exercise probing, backward-shift erasure and growth.
TEST(IdHashTable, AgreesWithAMapModel) {
  for (const unsigned int spread : {64u, 1000000u}) {
    SCOPED_TRACE(spread);
    // A fixed seed per spread makes each run repeat the same sequence of operations.
    std::mt19937 rng(spread);
    vkr::IdHashTable<int> table;
    std::map<unsigned int, int> model;
    for (int step = 0; step < 20000; ++step) {
      // Spread 64 gives the dense keys 0 to 63, which are hit again and again; the other gives
      // multiples of 16 up to 15999984, mostly new ones.
      const unsigned int key = (rng() % spread) * (spread == 64 ? 1 : 16);
      if (rng() % 3 == 0) {
        EXPECT_EQ(table.erase(key), model.erase(key) == 1);
      } else {
        bool inserted;
        table.findOrInsert(key, inserted).second = step;
        // The model must be asked before it is updated on the next line, or the key would always
        // be present.
        EXPECT_EQ(inserted, model.count(key) == 0);
        model[key] = step;
      }
      ASSERT_EQ(table.size(), model.size());
      // A second random key, independent of the one just changed, so lookups of absent keys are
      // checked too.
      const unsigned int probe = (rng() % spread) * (spread == 64 ? 1 : 16);
      const auto* e = table.find(probe);
      const auto m = model.find(probe);
      ASSERT_EQ(e != nullptr, m != model.end());
      if (e) {
        ASSERT_EQ(e->first, probe);
        ASSERT_EQ(int(e->second), m->second);
      }
    }
    // Collecting into an ordered map makes the table's iteration order irrelevant; emplace fails
    // on a repeated key, and the final comparison catches missing or stale entries.
    std::map<unsigned int, int> seen;
    for (auto it = table.begin(); it != table.end(); ++it)
      EXPECT_TRUE(seen.emplace(it->first, int(it->second)).second) << "delivered twice";
    EXPECT_EQ(seen, model);
  }
}

// The free-entry marker is never a key: it is found nowhere and erased from
// nowhere, whatever the table holds (empty, one run, the marker's home taken).
TEST(IdHashTable, FreeEntryMarkerIsNeverFoundNorErased) {
  typedef vkr::IdHashTable<std::string*> Table;
  const std::vector<std::vector<unsigned int> > contents = {
      {}, {0}, {1, 2, 3}, {0xFFFFFFFEu, 0x7FFFFFFFu}, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  for (const auto& keys : contents) {
    SCOPED_TRACE(keys.size());
    Table table;
    bool inserted;
    // The stored values are null on purpose: a key counts as found by the entry pointer that find
    // returns, not by its value.
    for (unsigned int k : keys) table.findOrInsert(k, inserted).second = nullptr;
    EXPECT_EQ(table.find(Table::NO_KEY), nullptr);
    EXPECT_EQ(static_cast<const Table&>(table).find(Table::NO_KEY), nullptr);
    EXPECT_FALSE(table.erase(Table::NO_KEY));
    // A refused erase must also leave the count and the real keys untouched.
    EXPECT_EQ(table.size(), keys.size());
    for (unsigned int k : keys) EXPECT_NE(table.find(k), nullptr) << k;
  }
}

TEST(IdHashTable, BucketHintAvoidsRehashing) {
  vkr::IdHashTable<char> table(1000);
  const size_t buckets = table.bucket_count();
  // Room for 1000 entries at no more than three quarters full: 1334 buckets are the fewest that
  // satisfy this, as 1334 * 3 = 4002.
  EXPECT_GE(buckets * 3, 1000u * 4);
  bool inserted;
  // Multiples of 4096 share their low twelve bits, so the keys differ only in higher bits.
  for (unsigned int k = 0; k < 1000; ++k) table.findOrInsert(k * 4096, inserted).second = 'x';
  EXPECT_EQ(table.bucket_count(), buckets);
  // A default-constructed table has no buckets at all, so find and erase must cope without one to
  // probe.
  EXPECT_EQ(vkr::IdHashTable<char>().bucket_count(), 0u);
  EXPECT_EQ(vkr::IdHashTable<char>().find(0), nullptr);
  EXPECT_FALSE(vkr::IdHashTable<char>().erase(0));
}

}  // namespace
