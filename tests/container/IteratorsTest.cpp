// The value iterators over both representations, nextValue copies, DataMem
// holders, UINTIterator ownership and IdListIterator.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "vekra/DataMem.h"
#include "vekra/Edge.h"
#include "vekra/IdListIterator.h"
#include "vekra/detail/IteratorValue.h"
#include "vekra/MutableContainer.h"
#include "vekra/Node.h"
#include "vekra/UINTIterator.h"

using namespace containertest;
using vkr::MutableContainer;
typedef vkr::MutableContainerInspector I;

namespace {

typedef std::vector<unsigned int> Ids;

// A string container in the requested representation holding "x" at the given
// ids and "y" at id 0 (so the span is wide enough to go sparse).
std::unique_ptr<MutableContainer<std::string> > makeStrings(bool sparse, const Ids& xIds) {
  std::unique_ptr<MutableContainer<std::string> > c(new MutableContainer<std::string>());
  c->set(0, "y");
  for (unsigned int id : xIds) c->set(id, "x");
  // Ids 0 to 9 span only ten slots, too few to switch, so a far id is needed. Over 0..100000 the
  // limit is about 25000 values and a handful is far below it. Sparse callers must therefore
  // expect 100000 among the non-default ids.
  if (sparse && I::state(*c) != I::HASH) c->set(100000, "y");
  // ADD_FAILURE rather than ASSERT_*, because a fatal assertion returns void and this function
  // returns the container.
  if (!sparse && I::state(*c) != I::VECT) ADD_FAILURE() << "could not stay dense";
  if (sparse && I::state(*c) != I::HASH) ADD_FAILURE() << "could not go sparse";
  return c;
}

TEST(IteratorVect, NonDefaultEnumerationSkipsDefaultSlotsInsideTheBounds) {
  MutableContainer<Color> c;
  const Color v(1, 2, 3, 4);
  for (unsigned int id : {2u, 3u, 7u, 8u}) c.set(id, v);
  // A reset leaves the bounds where they were, so slots 2 and 8 stay in the array holding the
  // default. The enumeration must skip them at both ends as well as the gap 4..6.
  c.set(2, Color());
  c.set(8, Color());
  ASSERT_EQ(I::minIndex(c), 2u);
  ASSERT_EQ(I::maxIndex(c), 8u);
  EXPECT_EQ(drain(c.findAll(Color(), false)), (Ids{3, 7}));
}

TEST(IteratorVect, ValueAtTheLowestIdComesFirst) {
  MutableContainer<bool> c;
  c.set(4, true);
  c.set(9, true);
  // Id 9 remains the upper bound after its reset, so the walk has to run past 4 to the end of the
  // span without delivering another id.
  c.set(9, false);
  EXPECT_EQ(drain(c.findAll(false, false)), (Ids{4}));
}

TEST(IteratorVect, EqualTrueDeliversMatchingIdsAscendingWithinTheSpanOnly) {
  MutableContainer<int> c;
  for (unsigned int id = 10; id <= 16; ++id) c.set(id, id % 2 ? 5 : 6);
  EXPECT_EQ(drain(c.findAll(5, true)), (Ids{11, 13, 15}));
  // With false the test is inverted: every id of the span whose value is not 6, which leaves the
  // odd ids holding 5.
  EXPECT_EQ(drain(c.findAll(6, false)), (Ids{11, 13, 15}));
  // The default matches only the default slots of the span (there are none).
  EXPECT_TRUE(drain(c.findAll(0, true)).empty());
  // Storing the default keeps the slot, so id 12 now matches a search for 0, while the ids outside
  // 10..16, which also read as 0, are not delivered.
  c.set(12, 0);
  EXPECT_EQ(drain(c.findAll(0, true)), (Ids{12}));
}

TEST(IteratorHash, DeliversEachIdOnce) {
  MutableContainer<int> c;
  std::multiset<unsigned int> stored;
  for (unsigned int id = 0; id < 3000000; id += 9973) {
    // The values run from 1 to 3 and so never equal the default 0; each store adds an entry.
    c.set(id, int(id % 3) + 1);
    stored.insert(id);
  }
  ASSERT_EQ(I::state(c), I::HASH);
  c.set(9973, 0);  // reset: its entry goes away
  stored.erase(9973);
  std::vector<unsigned int> got = drain(c.findAll(0, false));
  // Compared as multisets because a table's order is not fixed and a plain set would hide an id
  // delivered twice.
  EXPECT_EQ(std::multiset<unsigned int>(got.begin(), got.end()), stored);

  // Value 2 belongs to ids with id % 3 == 1. The reset id 9973 was one of them, so this search
  // also shows that its old value is no longer found.
  std::multiset<unsigned int> twos;
  for (unsigned int id : stored)
    if (id % 3 == 1) twos.insert(id);
  got = drain(c.findAll(2, true));
  EXPECT_EQ(std::multiset<unsigned int>(got.begin(), got.end()), twos);
}

// The same enumerations in both representations deliver the same ids.
TEST(IteratorValue, BothRepresentationsDeliverTheSameIds) {
  const Ids xIds = {3, 5, 6, 9};
  for (const bool sparse : {false, true}) {
    SCOPED_TRACE(sparse ? "HASH" : "VECT");
    auto c = makeStrings(sparse, xIds);
    c->set(5, "");  // reset: not delivered
    std::set<unsigned int> nonDefault = {0, 3, 6, 9};
    if (sparse) nonDefault.insert(100000);
    const Ids got = drain(c->findAll("", false));
    EXPECT_EQ(std::set<unsigned int>(got.begin(), got.end()), nonDefault);
    // Ascending order is checked for the dense form only; the sparse form is compared as a set.
    if (!sparse) {
      EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    }
    EXPECT_EQ(drainSet(c->findAll("x", true)), (std::set<unsigned int>{3, 6, 9}));
    EXPECT_EQ(drainSet(c->findAll("zz", true)), std::set<unsigned int>());
  }
}

// nextValue gives the holder its own copy of each value.
TEST(IteratorValue, NextValueCopiesIntoTheHolder) {
  for (const bool sparse : {false, true}) {
    SCOPED_TRACE(sparse ? "HASH" : "VECT");
    auto c = makeStrings(sparse, {4});
    std::unique_ptr<vkr::Iterator<unsigned int> > it(c->findAll("x", true));
    // findAll returns the plain id interface; the cast reaches nextValue, which returns the id and
    // fills the holder in one step.
    vkr::IteratorValue* values = dynamic_cast<vkr::IteratorValue*>(it.get());
    ASSERT_NE(values, nullptr);
    vkr::TypedValueContainer<std::string> holder;
    ASSERT_TRUE(values->hasNext());
    EXPECT_EQ(values->nextValue(holder), 4u);
    EXPECT_FALSE(values->hasNext());
    // The iterator goes before the container is changed. Overwriting id 4 and then calling setAll
    // releases the stored "x", so the holder can still read "x" only if it has its own copy.
    it.reset();
    c->set(4, "changed");
    c->setAll("gone");
    EXPECT_EQ(holder.value, "x");
  }
}

TEST(IteratorValue, PointVectorsWithinTheToleranceMatch) {
  typedef std::vector<Coord> Points;
  MutableContainer<Points> c;
  c.set(1, Points{Coord(1, 1, 1)});
  c.set(2, Points{Coord(1.0003f, 1, 1)});
  c.set(3, Points{Coord(1.0005f, 1, 1)});
  // The search compares coordinates with a tolerance: a difference of 0.0003 matches, one of
  // 0.0005 does not.
  EXPECT_EQ(drain(c.findAll(Points{Coord(1, 1, 1)}, true)), (Ids{1, 2}));
}

// The holder works through its type-erased base.
TEST(DataMem, TypedHolderIsDeletedThroughTheBase) {
  const std::vector<std::string> v = {"a", "bb"};
  std::unique_ptr<vkr::DataMem> m(new vkr::TypedValueContainer<std::vector<std::string> >(v));
  auto* typed = dynamic_cast<vkr::TypedValueContainer<std::vector<std::string> >*>(m.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->value, v);
  // The cast also acts as a type check: a holder of another value type gives null.
  EXPECT_EQ(dynamic_cast<vkr::TypedValueContainer<std::string>*>(m.get()), nullptr);
}

// An id iterator over a fixed list that records its own deletion.
class ListIterator : public vkr::Iterator<unsigned int> {
 public:
  // The flag is written by the destructor, so it must outlive the iterator. Inside the initialiser
  // list, ids means the parameter, which is moved into the member.
  ListIterator(Ids ids, bool* deleted) : ids(std::move(ids)), pos(0), deleted(deleted) {}
  ~ListIterator() override { *deleted = true; }
  // There is no range check: call it only after hasNext() has returned true.
  unsigned int next() override { return ids[pos++]; }
  bool hasNext() override { return pos < ids.size(); }

 private:
  Ids ids;
  size_t pos;
  bool* deleted;
};

TEST(UINTIterator, DeliversHandlesAndOwnsTheWrappedIterator) {
  bool deleted = false;
  {
    vkr::UINTIterator<vkr::node> it(new ListIterator({3, 7}, &deleted));
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(it.next(), vkr::node(3));
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(it.next(), vkr::node(7));
    EXPECT_FALSE(it.hasNext());
    // Running out of ids does not delete the wrapped iterator; that happens when the wrapper is
    // destroyed at the end of the scope.
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);

  // Around a container's enumeration, deleted through the base interface.
  MutableContainer<bool> c;
  // Stored in descending order on purpose: the dense walk delivers 2 before 5.
  c.set(5, true);
  c.set(2, true);
  vkr::Iterator<vkr::edge>* edges = new vkr::UINTIterator<vkr::edge>(c.findAll(false, false));
  std::vector<vkr::edge> got;
  while (edges->hasNext()) got.push_back(edges->next());
  delete edges;  // ASan reports the wrapped iterator if it leaks
  EXPECT_EQ(got, (std::vector<vkr::edge>{vkr::edge(2), vkr::edge(5)}));
}

TEST(IdListIterator, DeliversTheListInOrderFromIdsOrHandles) {
  // Unsorted and with a repeated id, so that any sorting or removal of duplicates would show.
  const Ids ids = {7, 3, 7};
  vkr::IdListIterator<vkr::node> fromIds(ids);
  std::vector<vkr::node> got;
  while (fromIds.hasNext()) got.push_back(fromIds.next());
  EXPECT_EQ(got, (std::vector<vkr::node>{vkr::node(7), vkr::node(3), vkr::node(7)}));

  const std::vector<vkr::edge> handles = {vkr::edge(4), vkr::edge(0)};
  // The second template argument is the list's element type; without it, as above, the list holds
  // plain ids.
  vkr::IdListIterator<vkr::edge, vkr::edge> fromHandles(handles);
  std::vector<vkr::edge> edges;
  while (fromHandles.hasNext()) edges.push_back(fromHandles.next());
  EXPECT_EQ(edges, handles);

  const Ids none;
  EXPECT_FALSE(vkr::IdListIterator<vkr::edge>(none).hasNext());
}

}  // namespace
