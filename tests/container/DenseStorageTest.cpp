// The storage under a container: the contiguous dense slots (growth at both
// ends against a deque model), the object pool of pointer-stored values
// (objects never move, cells are reused), and what the container promises on
// top of them: references that survive every growth and switch, moving
// stores, and the size hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "vekra/detail/DenseSlots.h"
#include "vekra/MutableContainer.h"
#include "vekra/detail/ObjectPool.h"

using namespace containertest;
using vkr::DenseSlots;
using vkr::MutableContainer;
using vkr::ObjectPool;
typedef vkr::MutableContainerInspector I;

namespace {

TEST(DenseSlots, GrowsAtBothEndsLikeADeque) {
  struct Step {
    char op;  // 'b' push_back, 'a' append, 'p' prepend, 'r' reserveBack
    size_t n;
    int value;
  };
  const std::vector<Step> steps = {
      {'b', 1, 1},   {'p', 1, 2},  {'a', 3, 3},  {'p', 40, 4}, {'r', 1000, 0}, {'b', 1, 5},
      {'a', 100, 6}, {'p', 1, 7},  {'a', 0, 8},  {'p', 0, 9},  {'b', 1, 10},   {'p', 500, 11},
      {'r', 0, 0},   {'a', 2000, 12},
      // Past 1 MiB the block leaves operator new for the C library's
      // reallocation: growth at the back, a fresh block for the front, a hint.
      {'a', 600000, 13}, {'b', 1, 14}, {'p', 300000, 15}, {'r', 2000000, 0}, {'a', 1500000, 16},
      {'p', 1, 17}};
  DenseSlots<int> slots;
  std::deque<int> model;
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    SCOPED_TRACE(k);
    switch (s.op) {
      case 'b': slots.push_back(s.value); model.push_back(s.value); break;
      case 'a': slots.append(s.n, s.value); model.insert(model.end(), s.n, s.value); break;
      case 'p': slots.prepend(s.n, s.value); model.insert(model.begin(), s.n, s.value); break;
      case 'r': slots.reserveBack(s.n); break;
    }
    ASSERT_EQ(slots.size(), model.size());
    EXPECT_TRUE(std::equal(slots.begin(), slots.end(), model.begin()));
    for (size_t i = 0; i < model.size(); i += 37) EXPECT_EQ(slots[i], model[i]);
  }
  slots.clear();
  EXPECT_TRUE(slots.empty());
  EXPECT_EQ(slots.begin(), slots.end());
  const DenseSlots<double> filled(5, 0.5);
  EXPECT_EQ(std::vector<double>(filled.begin(), filled.end()), std::vector<double>(5, 0.5));
}

TEST(DenseSlots, AValueTakenFromItsOwnSlotsSurvivesTheGrowth) {
  DenseSlots<int> slots;
  slots.push_back(42);
  for (int k = 0; k < 100; ++k) slots.push_back(slots[0]);
  slots.prepend(1000, slots.back());
  slots.append(1000, slots[0]);
  for (const int v : slots) ASSERT_EQ(v, 42);
  EXPECT_EQ(slots.size(), 2101u);
}

TEST(ObjectPool, ObjectsNeverMoveAndReleasedCellsAreReused) {
  // Enough objects for many chunks, up to the largest (a cell holds an
  // object or a pointer).
  constexpr int count = 700000;
  static_assert(std::max(sizeof(Tracked), sizeof(void*)) * count > (4u << 20), "the objects span mapped chunks");
  const int live0 = Tracked::live;
  {
    ObjectPool<Tracked> pool;
    std::vector<Tracked*> objects;
    for (int k = 0; k < count; ++k) objects.push_back(pool.make(Tracked(k)));
    for (int k = 0; k < count; ++k) ASSERT_EQ(objects[k]->v, k);  // none moved or overwritten
    EXPECT_EQ(Tracked::live, live0 + count);
    Tracked* freed = objects[123];
    pool.release(freed);
    EXPECT_EQ(Tracked::live, live0 + count - 1);
    EXPECT_EQ(pool.make(Tracked(-1)), freed);  // the cell comes back first
    for (Tracked* p : objects) pool.release(p);
  }
  EXPECT_EQ(Tracked::live, live0);
}

TEST(ObjectPool, AThrowingConstructorLeavesTheCellFree) {
  struct Throws {
    explicit Throws(bool fail) {
      if (fail) throw 7;
    }
  };
  ObjectPool<Throws> pool;
  Throws* first = pool.make(false);
  pool.release(first);
  EXPECT_THROW(pool.make(true), int);
  EXPECT_EQ(pool.make(false), first);  // the failed make gave its cell back
}

// References from get() stay valid through growth of the dense array at both
// ends, the size hint, both switches and stores at other ids.
TEST(ContainerStorage, ReferencesSurviveEveryGrowthAndSwitch) {
  MutableContainer<std::string> c;
  const std::string first = "the first value, beyond the small-string size";
  c.set(5000, first);
  const std::string* p = &c.get(5000);
  c.set(4999, "short");
  const std::string* q = &c.get(4999);
  c.reserveAfterLast(3000);
  for (unsigned int id = 5001; id < 8000; ++id) c.set(id, "v" + std::to_string(id));  // back
  for (unsigned int id = 4998; id >= 3000; --id) c.set(id, "w");  // front, one slot at a time
  c.set(100, "x");  // a prepend of a long gap
  ASSERT_EQ(I::state(c), I::VECT);
  EXPECT_EQ(&c.get(5000), p);
  EXPECT_EQ(&c.get(4999), q);
  c.set(4000000, "far");  // too sparse now: the pointers move into the table
  ASSERT_EQ(I::state(c), I::HASH);
  EXPECT_EQ(&c.get(5000), p);
  for (unsigned int id = 4000001; id < 4002000; ++id) c.set(id, "y");  // stays sparse
  EXPECT_EQ(&c.get(5000), p);
  EXPECT_EQ(*p, first);
  EXPECT_EQ(*q, "short");
  EXPECT_EQ(c.get(7999), "v7999");
  EXPECT_EQ(c.get(100), "x");
  EXPECT_EQ(c.get(101), "");
}

TEST(ContainerStorage, MovingStoresTakeTheValueInBothStates) {
  for (const bool sparse : {false, true}) {
    SCOPED_TRACE(sparse ? "HASH" : "VECT");
    MutableContainer<std::vector<std::string> > c;
    c.set(0, {"a"});
    if (sparse) c.set(1000, {"b"});
    ASSERT_EQ(I::state(c), sparse ? I::HASH : I::VECT);
    std::vector<std::string> v(1000, "a string beyond the small-string size");
    const std::string* elements = v.data();
    c.setMoved(sparse ? 2000 : 1, std::move(v));
    const std::vector<std::string>& stored = c.get(sparse ? 2000 : 1);
    EXPECT_EQ(stored.data(), elements);  // moved in, not copied
    EXPECT_EQ(stored.size(), 1000u);
    std::vector<std::string> none;
    c.setMoved(0, std::move(none));  // the default: a reset
    EXPECT_FALSE(c.hasNonDefaultValue(0));
    EXPECT_EQ(c.numberOfNonDefaultValues(), sparse ? 2u : 1u);
  }
}

TEST(ContainerStorage, TheSizeHintChangesNoValue) {
  MutableContainer<Color> c;
  c.reserveAfterLast(100);  // empty: a hint only
  EXPECT_EQ(I::slots(c), 0u);
  c.set(10, Color(1, 2, 3, 4));
  c.reserveAfterLast(1);
  c.reserveAfterLast(1000000);  // more than doubling the span: ignored
  EXPECT_EQ(I::slots(c), 1u);
  for (unsigned int id = 11; id < 20; ++id) c.set(id, Color(5, 6, 7, 8));
  EXPECT_EQ(I::slots(c), 10u);
  EXPECT_EQ(c.numberOfNonDefaultValues(), 10u);
  EXPECT_TRUE(c.get(10) == Color(1, 2, 3, 4));
  c.set(3000, Color(1, 1, 1, 1));
  ASSERT_EQ(I::state(c), I::HASH);
  c.reserveAfterLast(10);  // sparse: nothing to reserve
  EXPECT_EQ(c.numberOfNonDefaultValues(), 11u);
}

// setAll releases every object and starts a new pool; the old objects'
// references are gone, the new default is a fresh object.
TEST(ContainerStorage, SetAllReleasesEveryObject) {
  const int live0 = Tracked::live;
  {
    MutableContainer<Tracked> c;
    for (unsigned int id = 0; id < 5000; ++id) c.set(id, Tracked(int(id) + 1));
    EXPECT_EQ(Tracked::live, live0 + 5001);
    c.setAll(c.get(17));
    EXPECT_EQ(Tracked::live, live0 + 1);
    EXPECT_EQ(c.get(4), Tracked(18));
    for (unsigned int id = 0; id < 100; ++id) c.set(id, Tracked(-1));
    EXPECT_EQ(Tracked::live, live0 + 101);
  }
  EXPECT_EQ(Tracked::live, live0);
}

}  // namespace
