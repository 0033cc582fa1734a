// Enumeration of the elements holding own values, with and without a graph
// filter, the unnamed-property rule, and the filter iterator itself.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "PropertyCases.h"

using namespace vkr;
using namespace proptest;

namespace {

// Checks which element ids a property's enumeration of own values delivers, and when that
// enumeration goes through a graph filter. The typed tests store values on chosen ids, ask for an
// iterator and compare the drained ids with a literal set; the last test feeds the filter
// hand-written lists instead. Draining also deletes the iterator, so whatever else a test wants to
// know of it must be asked first. Ids are gathered in a set, which hides their order but reports a
// repeated one.
template <class ELT>
std::set<unsigned int> drain(Iterator<ELT>* it) {
  std::set<unsigned int> ids;
  while (it->hasNext()) {
    const unsigned int id = it->next().id;
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " delivered twice";
  }
  delete it;
  return ids;
}

// The cast neither advances nor frees the iterator, so it can still be drained afterwards.
template <class ELT>
bool isFilter(Iterator<ELT>* it) {
  return dynamic_cast<GraphEltIterator<ELT>*>(it) != nullptr;
}

template <class P>
class PropertyEnumeration : public ::testing::Test {
 protected:
  // Own values on nodes and edges 1, 3, 7 and 50 (50 is in no graph).
  void fill(P* p) {
    // The stored values must differ from the type's default, or these ids would not be enumerated
    // at all.
    for (unsigned int id : {1u, 3u, 7u, 50u}) {
      p->setNodeValue(node(id), Case<P>::nodeA(h));
      p->setEdgeValue(edge(id), Case<P>::edgeA(h));
    }
  }
  Hierarchy h;
};

TYPED_TEST_SUITE(PropertyEnumeration, AllProperties, PropertyNames);

typedef std::set<unsigned int> Ids;

TYPED_TEST(PropertyEnumeration, NamedPropertyFiltersOnlyByAnotherGraph) {
  TypeParam* p = this->h.root->template getLocalProperty<TypeParam>("p");
  this->fill(p);
  Graph* root = this->h.root.get();

  Iterator<node>* all = p->getNonDefaultValuatedNodes(nullptr);
  EXPECT_FALSE(isFilter(all));  // the container's enumeration itself
  EXPECT_EQ(drain(all), (Ids{1, 3, 7, 50}));
  // Id 50 is the telling one: it is in no graph, so a membership test against root would drop it.
  // Its presence shows that naming the property's own graph filters no more than null does.
  Iterator<node>* own = p->getNonDefaultValuatedNodes(root);
  EXPECT_FALSE(isFilter(own));
  EXPECT_EQ(drain(own), (Ids{1, 3, 7, 50}));
  EXPECT_EQ(drain(p->getNonDefaultValuatedNodes(this->h.sub1)), (Ids{1, 3}));
  EXPECT_EQ(drain(p->getNonDefaultValuatedNodes(this->h.sub2)), (Ids{3, 7}));

  EXPECT_EQ(drain(p->getNonDefaultValuatedEdges(nullptr)), (Ids{1, 3, 7, 50}));
  EXPECT_EQ(drain(p->getNonDefaultValuatedEdges(this->h.sub1)), (Ids{1, 3}));
  EXPECT_EQ(drain(p->getNonDefaultValuatedEdges(this->h.sub2)), (Ids{3}));

  // Own values set back to the default are not delivered.
  p->erase(node(3));
  // Nodes lose 3 and edges lose 1, so mixing up the two kinds of storage would show in both sets
  // below.
  p->erase(edge(1));
  EXPECT_EQ(drain(p->getNonDefaultValuatedNodes(nullptr)), (Ids{1, 7, 50}));
  EXPECT_EQ(drain(p->getNonDefaultValuatedEdges(nullptr)), (Ids{3, 7, 50}));
}

TYPED_TEST(PropertyEnumeration, UnnamedPropertyAlwaysFilters) {
  TypeParam p(this->h.sub1, "");
  this->fill(&p);
  Iterator<node>* mine = p.getNonDefaultValuatedNodes(nullptr);
  EXPECT_TRUE(isFilter(mine));
  EXPECT_EQ(drain(mine), (Ids{1, 3}));  // by its own graph
  EXPECT_EQ(drain(p.getNonDefaultValuatedNodes(this->h.sub1)), (Ids{1, 3}));
  // A graph passed in replaces the property's own graph and is not combined with it: requiring
  // sub1 as well would leave only 3.
  EXPECT_EQ(drain(p.getNonDefaultValuatedNodes(this->h.sub2)), (Ids{3, 7}));
  EXPECT_EQ(drain(p.getNonDefaultValuatedEdges(nullptr)), (Ids{1, 3}));

  // Without a graph either, nothing filters out.
  TypeParam loose(nullptr, "");
  this->fill(&loose);
  EXPECT_EQ(drain(loose.getNonDefaultValuatedNodes(nullptr)), (Ids{1, 3, 7, 50}));
  EXPECT_EQ(drain(loose.getNonDefaultValuatedEdges(nullptr)), (Ids{1, 3, 7, 50}));
}

TYPED_TEST(PropertyEnumeration, FilterMatchingNothingIsEmptyAtOnce) {
  TypeParam* p = this->h.root->template getLocalProperty<TypeParam>("p");
  for (unsigned int id : {8u, 9u, 60u}) p->setNodeValue(node(id), Case<TypeParam>::nodeA(this->h));
  // Nothing drains these iterators, so a unique_ptr frees them. The three stored nodes all lie
  // outside sub1, and hasNext() must say so before any next().
  std::unique_ptr<Iterator<node>> it(p->getNonDefaultValuatedNodes(this->h.sub1));
  EXPECT_FALSE(it->hasNext());
  // No edge has an own value, so here the source itself is empty.
  std::unique_ptr<Iterator<edge>> none(p->getNonDefaultValuatedEdges(this->h.sub1));
  EXPECT_FALSE(none->hasNext());
}

// ---------------------------------------------------------------- GraphEltIterator

// Delivers fixed ids; tells when it is deleted.
class ListIterator : public Iterator<node> {
 public:
  // The flag is borrowed and written by the destructor, so it must outlive the iterator.
  ListIterator(std::vector<unsigned int> ids, bool* deleted) : ids(ids), deleted(deleted) {}
  ~ListIterator() override { *deleted = true; }
  // There is no bounds check: call this only while hasNext() is true.
  node next() override { return node(ids[i++]); }
  bool hasNext() override { return i < ids.size(); }

 private:
  std::vector<unsigned int> ids;
  size_t i = 0;
  bool* deleted;
};

// The filter is a local, destroyed by the time the caller has the result, so the flag can be read
// right after the call.
std::vector<unsigned int> filtered(const Graph* g, std::vector<unsigned int> ids, bool* deleted) {
  GraphEltIterator<node> it(g, new ListIterator(ids, deleted));
  std::vector<unsigned int> out;
  while (it.hasNext()) out.push_back(it.next().id);
  return out;
}

// A default holding a NaN matches itself: the count and the enumeration give
// only the elements with another value, also after storing the default again.
TEST(PropertyEnumeration, NaNDefaultsEnumerateOnlyTheOwnValues) {
  Hierarchy h;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CoordVectorProperty points(h.root.get(), "points");
  points.setAllNodeValue({Coord(nan, 0, 0)});
  points.setNodeValue(node(2), {Coord(1, 2, 3)});
  points.setNodeValue(node(5), {Coord(4, 5, 6)});
  // NaN compares unequal to itself, so a plain == would take node 3 for an own value and count 3
  // instead of 2.
  points.setNodeValue(node(3), {Coord(nan, 0, 0)});
  EXPECT_EQ(points.numberOfNonDefaultValuatedNodes(), 2u);
  EXPECT_EQ(drain(points.getNonDefaultValuatedNodes(nullptr)), (Ids{2, 5}));

  LayoutProperty layout(h.root.get(), "layout");
  layout.setAllEdgeValue(Bends{Coord(0, nan, 0)});
  layout.setEdgeValue(edge(1), Bends{Coord(1, 1, 1)});
  // An empty list differs from the one-point default, so edge 6 counts as an own value while edge
  // 4 does not.
  layout.setEdgeValue(edge(6), Bends{});
  layout.setEdgeValue(edge(4), Bends{Coord(0, nan, 0)});
  layout.setAllNodeValue(Coord(0, 0, nan));
  layout.setNodeValue(node(8), Coord(0, 0, 1));
  layout.setNodeValue(node(7), Coord(0, 0, nan));
  EXPECT_EQ(layout.numberOfNonDefaultValuatedEdges(), 2u);
  EXPECT_EQ(drain(layout.getNonDefaultValuatedEdges(nullptr)), (Ids{1, 6}));
  EXPECT_EQ(layout.numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(drain(layout.getNonDefaultValuatedNodes(nullptr)), (Ids{8}));
}

TEST(GraphEltIterator, KeepsTheOrderOfTheMembersAndOwnsTheWrappedIterator) {
  Hierarchy h;  // sub1: nodes 0..4
  struct Row {
    std::vector<unsigned int> in;
    std::vector<unsigned int> out;
  };
  // Rejected ids stand at the front, in the middle, at the end and twice in a row. From 4, 9, 0,
  // 8, 8, 2 the filter keeps 4, 0, 2 in the order given, not sorted.
  const Row rows[] = {
      {{}, {}},         {{3}, {3}},       {{9}, {}},      {{4, 9, 0, 8, 8, 2}, {4, 0, 2}},
      {{9, 9, 1}, {1}}, {{1, 9, 9}, {1}}, {{7, 8, 9}, {}}};
  for (const Row& r : rows) {
    // A fresh flag for each row keeps an earlier deletion from satisfying this row's check.
    bool deleted = false;
    EXPECT_EQ(filtered(h.sub1, r.in, &deleted), r.out);
    EXPECT_TRUE(deleted);
  }
  bool deleted = false;
  EXPECT_EQ(filtered(nullptr, {9, 500, 0}, &deleted), (std::vector<unsigned int>{9, 500, 0}));
}

}  // namespace
