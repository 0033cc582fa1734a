// The property template over the fifteen property classes: defaults, typed
// setters and their notifications, set-all, erase, value sizes, binary and text
// forms, type-erased holders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "PropertyCases.h"
#include "vekra/BlockInput.h"

using namespace vkr;
using namespace proptest;

namespace {

// Each test gets two properties of class P on the root graph. Both report to the same log, so an
// empty log means that neither p nor q notified, and a test that prepares one of them clears the
// log before acting on the other.
template <class P>
class PropertyCore : public ::testing::Test {
 protected:
  typedef Case<P> C;
  typedef typename P::NodeValue N;
  typedef typename P::EdgeValue E;

  void SetUp() override {
    p = h.root->getLocalProperty<P>("p");
    q = h.root->getLocalProperty<P>("q");
    // A fatal failure in SetUp keeps the test body from running, so the tests use p and q without
    // checking them again.
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    p->addListener(&log);
    q->addListener(&log);
  }

  N nodeA() const { return C::nodeA(h); }
  E edgeA() const { return C::edgeA(h); }

  // Returns the bytes of the value alone. Record ids, where a test needs them, are put in front by
  // the test itself.
  std::string nodeBytes(P* prop, node n) const {
    std::ostringstream os(std::ios::binary);
    prop->writeNodeValue(os, n);
    return os.str();
  }
  std::string edgeBytes(P* prop, edge e) const {
    std::ostringstream os(std::ios::binary);
    prop->writeEdgeValue(os, e);
    return os.str();
  }
  // The binary form of a node (edge) value, written by a scratch property.
  std::string nodeBytesOf(const N& v) {
    // The scratch property has no listener, so producing bytes adds nothing to log. Its node 0 is
    // overwritten by each call, which is harmless to earlier results because they are returned as
    // strings.
    P* s = h.root->template getLocalProperty<P>("scratch");
    s->setNodeValue(node(0), v);
    return nodeBytes(s, node(0));
  }
  std::string edgeBytesOf(const E& v) {
    P* s = h.root->template getLocalProperty<P>("scratch");
    s->setEdgeValue(edge(0), v);
    return edgeBytes(s, edge(0));
  }

  // Replacing the text with str("") does not reset the stream's state flags. The result refers to
  // the fixture's member, so it lasts as long as the test does.
  std::istream& emptyStream() {
    empty.str("");
    return empty;
  }

  Hierarchy h;
  P* p = nullptr;
  P* q = nullptr;
  std::istringstream empty;
  EventLog log;
};

TYPED_TEST_SUITE(PropertyCore, AllProperties, PropertyNames);

TYPED_TEST(PropertyCore, NewPropertyHoldsTheDefaults) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  // The static name and the virtual getter have to agree, since one is used without an object and
  // the other through it.
  EXPECT_EQ(TypeParam::propertyTypename, C::typeName);
  EXPECT_EQ(p->getTypename(), C::typeName);
  EXPECT_EQ(p->getName(), "p");
  EXPECT_EQ(p->getGraph(), this->h.root.get());
  EXPECT_EQ(p->getMetaValueCalculator(), nullptr);
  EXPECT_EQ(p->getNodeDefaultValue(), C::nodeDefault());
  EXPECT_EQ(p->getEdgeDefaultValue(), C::edgeDefault());
  // Also ids beyond the graph's elements report the default.
  for (unsigned int id : {0u, 5u, 9u, 1000u}) {
    EXPECT_EQ(N(p->getNodeValue(node(id))), C::nodeDefault()) << "node " << id;
    EXPECT_EQ(E(p->getEdgeValue(edge(id))), C::edgeDefault()) << "edge " << id;
  }
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 0u);
  // A null holder is how this call says "no own value"; the typed getters above report the default
  // instead.
  EXPECT_EQ(p->getNonDefaultDataMemValue(node(0)), nullptr);
  // The iterator belongs to the caller, hence the unique_ptr.
  std::unique_ptr<Iterator<node>> it(p->getNonDefaultValuatedNodes());
  EXPECT_FALSE(it->hasNext());
}

TYPED_TEST(PropertyCore, SetValueStoresOnlyNonDefaultsAndNotifiesEveryTime) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  std::vector<EventLog::Entry>& events = this->log.entries;

  // The value differs from the default, so it is stored and the count goes from 0 to 1.
  p->setNodeValue(node(3), this->nodeA());
  EXPECT_EQ(events, nodeSetEvents(3));
  EXPECT_EQ(N(p->getNodeValue(node(3))), this->nodeA());
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 1u);

  events.clear();
  p->setNodeValue(node(3), this->nodeA());  // no change, still notified
  EXPECT_EQ(events, nodeSetEvents(3));
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 1u);

  events.clear();
  // Writing the default removes the stored value instead of storing a copy of it: the count falls
  // from 1 to 0, yet the listener hears of it as of any other set.
  p->setNodeValue(node(3), C::nodeDefault());
  EXPECT_EQ(events, nodeSetEvents(3));
  EXPECT_EQ(N(p->getNodeValue(node(3))), C::nodeDefault());
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 0u);

  events.clear();
  // The same sequence on the edge side. The counts of the other kind are checked too, because node
  // and edge values are kept apart.
  p->setEdgeValue(edge(4), this->edgeA());
  EXPECT_EQ(events, edgeSetEvents(4));
  EXPECT_EQ(E(p->getEdgeValue(edge(4))), this->edgeA());
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 1u);
  events.clear();
  p->setEdgeValue(edge(4), C::edgeDefault());
  EXPECT_EQ(events, edgeSetEvents(4));
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 0u);
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
}

TYPED_TEST(PropertyCore, SetAllReplacesOneDefaultAndDropsItsOwnValues) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  std::vector<EventLog::Entry>& events = this->log.entries;
  // Both kinds get an own value first, so the test can see that a set-all drops those of its own
  // kind and spares the other.
  p->setNodeValue(node(1), this->nodeA());
  p->setEdgeValue(edge(1), this->edgeA());
  events.clear();

  // Node 1 already holds exactly this value as its own. It still has to stop counting as one,
  // because it now equals the default.
  p->setAllNodeValue(this->nodeA());
  EXPECT_EQ(events, setAllNodeEvents());
  EXPECT_EQ(p->getNodeDefaultValue(), this->nodeA());
  for (unsigned int i = 0; i < Hierarchy::NODES; ++i)
    EXPECT_EQ(N(p->getNodeValue(node(i))), this->nodeA());
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  // The edge side is untouched.
  EXPECT_EQ(p->getEdgeDefaultValue(), C::edgeDefault());
  EXPECT_EQ(E(p->getEdgeValue(edge(1))), this->edgeA());
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 1u);

  // The old default is now a value of its own.
  p->setNodeValue(node(2), C::nodeDefault());
  // The count goes from 0 to 1 although node 2 received the type's default: what counts as
  // non-default is measured against the property's current default, here a.
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(N(p->getNodeValue(node(2))), C::nodeDefault());

  events.clear();
  p->setAllEdgeValue(this->edgeA());
  EXPECT_EQ(events, setAllEdgeEvents());
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 0u);
  EXPECT_EQ(E(p->getEdgeValue(edge(7))), this->edgeA());
  // Node 2's own value survives the set-all on edges, and so does the node default set earlier.
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(p->getNodeDefaultValue(), this->nodeA());
}

TYPED_TEST(PropertyCore, EraseReturnsToTheDefaultThroughTheSetter) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  std::vector<EventLog::Entry>& events = this->log.entries;

  p->erase(node(5));  // nothing of its own: only the notifications
  EXPECT_EQ(events, nodeSetEvents(5));
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);

  p->setNodeValue(node(5), this->nodeA());
  p->setEdgeValue(edge(5), this->edgeA());
  events.clear();
  // Erasing goes through the setter, so each call gives the same events as setting the default
  // would, in the order of the calls.
  p->erase(node(5));
  p->erase(edge(5));
  std::vector<EventLog::Entry> expected = nodeSetEvents(5);
  for (const EventLog::Entry& e : edgeSetEvents(5)) expected.push_back(e);
  EXPECT_EQ(events, expected);
  EXPECT_EQ(N(p->getNodeValue(node(5))), C::nodeDefault());
  EXPECT_EQ(E(p->getEdgeValue(edge(5))), C::edgeDefault());
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 0u);
}

TYPED_TEST(PropertyCore, ValueSizes) {
  typedef typename TestFixture::C C;
  // A size of 0 in the case table stands for a value without a fixed size; the binary tests below
  // rely on this to pick their checks.
  EXPECT_EQ(this->p->nodeValueSize(), C::nodeSize);
  EXPECT_EQ(this->p->edgeValueSize(), C::edgeSize);
}

TYPED_TEST(PropertyCore, BinaryValuesRoundTripConsumingExactlyTheirBytes) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* q = this->q;
  // One extra byte behind each value. A reader that takes a byte too many swallows it, and one
  // that takes too few leaves something else in front of it.
  const char SENTINEL = '\x7f';

  // The own value first, then the default, into the same node: the default
  // read leaves the node without a value of its own.
  const N nodeValues[] = {this->nodeA(), C::nodeDefault()};
  // Each pass writes the value with the scratch property and reads it into q, so what is checked
  // is an exchange between two properties, not one reading back its own state.
  for (const N& v : nodeValues) {
    const std::string bytes = this->nodeBytesOf(v);
    // For a value without a fixed size the length depends on the content, so there is nothing to
    // compare it with.
    if (C::nodeSize != 0) {
      EXPECT_EQ(bytes.size(), C::nodeSize);
    }
    std::istringstream in(bytes + SENTINEL, std::ios::binary);
    this->log.entries.clear();
    ASSERT_TRUE(q->readNodeValue(in, node(6)));
    // The position is taken before the sentinel is read, so it equals the number of bytes the
    // value used up.
    EXPECT_EQ(static_cast<size_t>(in.tellg()), bytes.size());
    EXPECT_EQ(in.get(), SENTINEL);
    EXPECT_EQ(N(q->getNodeValue(node(6))), v);
    // The first pass leaves node 6 with its own value (count 1). The second reads the default over
    // it, which has to remove that value (count 0).
    EXPECT_EQ(q->numberOfNonDefaultValuatedNodes(), v == C::nodeDefault() ? 0u : 1u);
    // Reading binary values stores them without telling the listeners, unlike the setters.
    EXPECT_TRUE(this->log.entries.empty());
  }
  const E edgeValues[] = {this->edgeA(), C::edgeDefault()};
  for (const E& v : edgeValues) {
    const std::string bytes = this->edgeBytesOf(v);
    if (C::edgeSize != 0) {
      EXPECT_EQ(bytes.size(), C::edgeSize);
    }
    std::istringstream in(bytes + SENTINEL, std::ios::binary);
    this->log.entries.clear();
    ASSERT_TRUE(q->readEdgeValue(in, edge(2)));
    EXPECT_EQ(static_cast<size_t>(in.tellg()), bytes.size());
    EXPECT_EQ(in.get(), SENTINEL);
    EXPECT_EQ(E(q->getEdgeValue(edge(2))), v);
    EXPECT_TRUE(this->log.entries.empty());
  }
  // The default was the last value read into edge 2, so no own value remains.
  EXPECT_EQ(q->numberOfNonDefaultValuatedEdges(), 0u);

  // Defaults: the same forms.
  this->p->setAllNodeValue(this->nodeA());
  this->p->setAllEdgeValue(this->edgeA());
  std::ostringstream os(std::ios::binary);
  this->p->writeNodeDefaultValue(os);
  this->p->writeEdgeDefaultValue(os);
  // A default has the same bytes as an ordinary value, and the two follow each other without a
  // separator. They therefore have to be read back in the order they were written, nodes before
  // edges.
  EXPECT_EQ(os.str(), this->nodeBytesOf(this->nodeA()) + this->edgeBytesOf(this->edgeA()));
  std::istringstream in(os.str(), std::ios::binary);
  this->log.entries.clear();
  ASSERT_TRUE(q->readNodeDefaultValue(in));
  ASSERT_TRUE(q->readEdgeDefaultValue(in));
  // Both reads together used up the whole input.
  EXPECT_EQ(in.peek(), EOF);
  EXPECT_EQ(q->getNodeDefaultValue(), this->nodeA());
  EXPECT_EQ(q->getEdgeDefaultValue(), this->edgeA());
  EXPECT_TRUE(this->log.entries.empty());
}

TYPED_TEST(PropertyCore, ShortBinaryInputFailsAndKeepsThePreviousValue) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* q = this->q;
  const N a = this->nodeA();
  const N d = C::nodeDefault();
  // (value held before, bytes cut short)
  const std::pair<N, std::string> nodeCases[] = {{d, this->nodeBytesOf(a)},
                                                 {a, this->nodeBytesOf(d)}};
  // In each pair the value held before differs from the one being cut short, so a partly read
  // value that got stored would be noticed. The second pair also catches a reader that resets the
  // element to the default on failure.
  for (const auto& c : nodeCases) {
    // The cut runs from 0 to one byte less than the full form, so the input is incomplete in each
    // round. A 4-byte value, for instance, is tried with 0, 1, 2 and 3 bytes.
    for (size_t cut = 0; cut < c.second.size(); ++cut) {
      q->setNodeValue(node(4), c.first);
      std::istringstream in(c.second.substr(0, cut), std::ios::binary);
      // Cleared after the setter above, whose own events would otherwise be taken for those of the
      // read.
      this->log.entries.clear();
      EXPECT_FALSE(q->readNodeValue(in, node(4))) << cut << " bytes";
      EXPECT_EQ(N(q->getNodeValue(node(4))), c.first) << cut << " bytes";
      EXPECT_TRUE(this->log.entries.empty());
    }
  }
  const E ea = this->edgeA();
  const E ed = C::edgeDefault();
  const std::pair<E, std::string> edgeCases[] = {{ed, this->edgeBytesOf(ea)},
                                                 {ea, this->edgeBytesOf(ed)}};
  for (const auto& c : edgeCases) {
    for (size_t cut = 0; cut < c.second.size(); ++cut) {
      q->setEdgeValue(edge(4), c.first);
      std::istringstream in(c.second.substr(0, cut), std::ios::binary);
      EXPECT_FALSE(q->readEdgeValue(in, edge(4))) << cut << " bytes";
      EXPECT_EQ(E(q->getEdgeValue(edge(4))), c.first) << cut << " bytes";
    }
  }

  // Counted forms: a count promising far more than the input holds.
  if (C::nodeSize == 0) {
    // The four bytes give a count of 4294967295 while three bytes follow. The reader has to report
    // failure rather than trust the count.
    std::istringstream in(std::string("\xff\xff\xff\xff", 4) + "abc", std::ios::binary);
    EXPECT_FALSE(q->readNodeValue(in, node(4)));
  }
  if (C::edgeSize == 0) {
    std::istringstream in(std::string("\xff\xff\xff\xff", 4) + "abc", std::ios::binary);
    EXPECT_FALSE(q->readEdgeValue(in, edge(4)));
  }

  // A failed default read changes neither the default nor the own values.
  q->setNodeValue(node(4), a);
  const std::string full = this->nodeBytesOf(a);
  // Just the last byte is missing, so the failure comes as late as it can.
  std::istringstream in(full.substr(0, full.size() - 1), std::ios::binary);
  EXPECT_FALSE(q->readNodeDefaultValue(in));
  EXPECT_EQ(q->getNodeDefaultValue(), d);
  EXPECT_EQ(N(q->getNodeValue(node(4))), a);
  EXPECT_EQ(q->numberOfNonDefaultValuatedNodes(), 1u);
}

// Blocks of value records (u32 id, then one value) read as one record at a
// time would: through a BlockInput (where fixed-size values are taken from its
// bytes) and through any other stream, whole or cut at every byte (the
// complete records before the cut are stored, the call fails).
TYPED_TEST(PropertyCore, BlocksOfRecordsReadLikeOneRecordAtATime) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  // Builds a record's id from the four bytes of the integer as they lie in memory. The string owns
  // its copy, so it outlives the parameter.
  auto id = [](unsigned int v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // The ids are out of order on purpose. Records 0 and 2 (ids 7 and 9) carry a, records 1 and 3
  // (ids 3 and 8) carry the default, so half of the records must leave no own value behind.
  const unsigned int ids[] = {7, 3, 9, 8};
  const std::string nodeValue[] = {this->nodeBytesOf(this->nodeA()),
                                   this->nodeBytesOf(C::nodeDefault())};
  const std::string edgeValue[] = {this->edgeBytesOf(this->edgeA()),
                                   this->edgeBytesOf(C::edgeDefault())};
  std::string nodeRecords, edgeRecords;
  std::vector<size_t> nodeEnds, edgeEnds;  // where each record ends
  for (unsigned int k = 0; k < 4; ++k) {
    // The comparison gives 0 or 1 and serves as the index: even records take a, odd ones the
    // default.
    nodeRecords += id(ids[k]) + nodeValue[k % 2 == 1];
    edgeRecords += id(ids[k]) + edgeValue[k % 2 == 1];
    nodeEnds.push_back(nodeRecords.size());
    edgeEnds.push_back(edgeRecords.size());
  }
  for (bool block : {true, false}) {
    // The range includes both ends: 0 is an empty input and the full size is the one cut at which
    // all four records are complete.
    for (size_t cut = 0; cut <= nodeRecords.size(); ++cut) {
      TypeParam* q = this->h.root->template getLocalProperty<TypeParam>("blocks");
      // The named property is used again in each round, so setting the default clears what the
      // previous cut stored.
      q->setAllNodeValue(C::nodeDefault());
      const std::string bytes = nodeRecords.substr(0, cut);
      BlockInput buffer(bytes.data(), bytes.size());
      std::istringstream text(bytes, std::ios::binary);
      std::istream viaBlock(&buffer);
      // Both branches are lvalues of type std::istream, so the conditional binds the reference to
      // the chosen stream without making a copy.
      std::istream& in = block ? viaBlock : static_cast<std::istream&>(text);
      // Counts the records that end at or before the cut. With 4-byte values a record takes 8
      // bytes and the ends are 8, 16, 24 and 32: a cut at 20 gives 2, and so does one at 16,
      // because a record ending exactly there is complete.
      const size_t whole =
          size_t(std::upper_bound(nodeEnds.begin(), nodeEnds.end(), cut) - nodeEnds.begin());
      ASSERT_EQ(q->readNodeValues(in, 4), whole == 4) << (block ? "block " : "stream ") << cut;
      // The stream's fail state has to agree with the returned result, for both kinds of stream.
      EXPECT_EQ(in.fail(), whole != 4);
      for (unsigned int k = 0; k < 4; ++k) {
        // A node reads a if its record was complete and carried a. The other nodes read the
        // default, either because their record says so or because it was never reached.
        const N expected = k < whole && k % 2 == 0 ? this->nodeA() : C::nodeDefault();
        EXPECT_EQ(N(q->getNodeValue(node(ids[k]))), expected) << cut << " record " << k;
      }
      // With 0 complete records there are 0 own values, with 1 or 2 there is 1 (node 7), and with
      // 3 or 4 there are 2 (nodes 7 and 9).
      EXPECT_EQ(q->numberOfNonDefaultValuatedNodes(), whole >= 3 ? 2u : whole >= 1 ? 1u : 0u);
    }
    // Edges get three cuts instead of all of them: the full input, exactly two records, and two
    // bytes into the id of the third.
    for (size_t cut : {edgeRecords.size(), edgeEnds[1], edgeEnds[1] + 2}) {
      TypeParam* q = this->h.root->template getLocalProperty<TypeParam>("blocks");
      q->setAllEdgeValue(C::edgeDefault());
      // The trailing letter is added to the full input alone, where it shows that reading stops
      // after the fourth record.
      const std::string bytes = edgeRecords.substr(0, cut) + (cut == edgeRecords.size() ? "z" : "");
      BlockInput buffer(bytes.data(), bytes.size());
      std::istringstream text(bytes, std::ios::binary);
      std::istream viaBlock(&buffer);
      std::istream& in = block ? viaBlock : static_cast<std::istream&>(text);
      const bool whole = cut == edgeRecords.size();
      ASSERT_EQ(q->readEdgeValues(in, 4), whole) << cut;
      // Edge 7 is the first record and complete in all three cuts; edge 9 is the third and
      // complete only in the full input.
      EXPECT_EQ(E(q->getEdgeValue(edge(7))), this->edgeA());
      EXPECT_EQ(E(q->getEdgeValue(edge(9))), whole ? this->edgeA() : C::edgeDefault());
      if (whole) {
        EXPECT_EQ(in.get(), 'z') << "exactly the records are consumed";
      }
    }
  }
  // A count of 0 succeeds even on an empty stream.
  EXPECT_TRUE(this->p->readNodeValues(this->emptyStream(), 0)) << "no record, nothing read";
}

// A class derived from a framework class that reads single values its own
// way: counts its reads and delegates.
template <class P>
struct OwnReading : P {
  // The reader is built directly on a graph with an empty name, so a test can keep it as a local
  // object instead of asking the graph for one.
  explicit OwnReading(Graph* g) : P(g, "") {}
  bool readNodeValue(std::istream& is, node n) override {
    ++reads;
    return P::readNodeValue(is, n);
  }
  bool readEdgeValue(std::istream& is, edge e) override {
    ++reads;
    return P::readEdgeValue(is, e);
  }
  // One counter for nodes and edges together, so expected numbers add up over a test.
  unsigned int reads = 0;
};

// Blocks of records read by such a class go through its own value reader, one
// call per record, from a BlockInput as from any stream.
TYPED_TEST(PropertyCore, BlockReadingHonoursAnOwnValueReader) {
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  auto id = [](unsigned int v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  std::string nodeRecords, edgeRecords;
  // All records carry a, so each one that is read leaves an own value that can be checked.
  for (unsigned int k : {7u, 3u, 8u}) {
    nodeRecords += id(k) + this->nodeBytesOf(this->nodeA());
    edgeRecords += id(k) + this->edgeBytesOf(this->edgeA());
  }
  OwnReading<TypeParam> own(this->h.root.get());
  BlockInput nodeBlock(nodeRecords.data(), nodeRecords.size());
  std::istream nodes(&nodeBlock);
  ASSERT_TRUE(own.readNodeValues(nodes, 3));
  // Three records give three calls. Had the block reader taken fixed-size values straight from the
  // buffer, the override would have been passed by and the count would be 0.
  EXPECT_EQ(own.reads, 3u);
  EXPECT_EQ(N(own.getNodeValue(node(8))), this->nodeA());
  BlockInput edgeBlock(edgeRecords.data(), edgeRecords.size());
  std::istream edges(&edgeBlock);
  ASSERT_TRUE(own.readEdgeValues(edges, 3));
  // The counter still holds the three node reads, so three edge reads bring it to 6.
  EXPECT_EQ(own.reads, 6u);
  EXPECT_EQ(E(own.getEdgeValue(edge(3))), this->edgeA());
}

// A class that sets values its own way: counts the calls of its setters and
// delegates.
template <class P>
struct OwnSetting : P {
  explicit OwnSetting(Graph* g) : P(g, "") {}
  // Takes the value by const reference, so a moving setter that ends up here cannot hand over its
  // contents; the base setter stores a copy.
  void setNodeValue(const node n, const typename P::NodeValue& v) override {
    ++sets;
    P::setNodeValue(n, v);
  }
  void setEdgeValue(const edge e, const typename P::EdgeValue& v) override {
    ++sets;
    P::setEdgeValue(e, v);
  }
  unsigned int sets = 0;
};

// The moving setters store and notify as the setters do; a derived class's
// own setter is honoured (it gets the value, copied).
TYPED_TEST(PropertyCore, MovingSettersStoreAndNotifyLikeTheSetters) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  std::vector<EventLog::Entry>& events = this->log.entries;
  // A named local is moved from, and the later comparison asks nodeA() for a new value, because
  // the content of n after the move is not to be relied on.
  N n = this->nodeA();
  p->setNodeValueMoved(node(3), std::move(n));
  EXPECT_EQ(events, nodeSetEvents(3));
  EXPECT_EQ(N(p->getNodeValue(node(3))), this->nodeA());
  events.clear();
  N d = C::nodeDefault();
  // Moving in the default follows the same rule as setting it: the own value of node 3 goes away,
  // and the listener is still told.
  p->setNodeValueMoved(node(3), std::move(d));
  EXPECT_EQ(events, nodeSetEvents(3));
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  events.clear();
  E e = this->edgeA();
  p->setEdgeValueMoved(edge(4), std::move(e));
  EXPECT_EQ(events, edgeSetEvents(4));
  EXPECT_EQ(E(p->getEdgeValue(edge(4))), this->edgeA());

  OwnSetting<TypeParam> own(this->h.root.get());
  N n2 = this->nodeA();
  E e2 = this->edgeA();
  own.setNodeValueMoved(node(1), std::move(n2));
  own.setEdgeValueMoved(edge(2), std::move(e2));
  // One node call and one edge call, so neither moving setter went around the override.
  EXPECT_EQ(own.sets, 2u);
  EXPECT_EQ(N(own.getNodeValue(node(1))), this->nodeA());
  EXPECT_EQ(E(own.getEdgeValue(edge(2))), this->edgeA());
}

// The invalid element reads as the default, and copies nothing, whether the
// values are held densely or sparsely.
TYPED_TEST(PropertyCore, InvalidElementReadsTheDefaultInBothStates) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  // With 2 the used ids lie next to each other; with 1000000 they are far apart, which pushes the
  // storage towards its sparse form. The checks are the same for both.
  for (const unsigned int far : {2u, 1000000u}) {
    SCOPED_TRACE(far);
    // The property is not reset between rounds, so the second one adds the far element to what the
    // first has stored.
    TypeParam* q = this->h.root->template getLocalProperty<TypeParam>("invalid");
    q->setNodeValue(node(1), this->nodeA());
    q->setNodeValue(node(far), this->nodeA());
    q->setEdgeValue(edge(1), this->edgeA());
    q->setEdgeValue(edge(far), this->edgeA());
    // A default-constructed node or edge is the invalid element. It must not be used as an index
    // or match a stored entry, although elements 1 and far do have values of their own.
    EXPECT_EQ(N(q->getNodeValue(node())), C::nodeDefault());
    EXPECT_EQ(E(q->getEdgeValue(edge())), C::edgeDefault());
    EXPECT_EQ(q->getNonDefaultDataMemValue(node()), nullptr);
    EXPECT_EQ(q->getNonDefaultDataMemValue(edge()), nullptr);
    // With ifNotDefault true, a source element without an own value copies nothing, and the
    // invalid element counts as such.
    EXPECT_FALSE(this->p->copy(node(5), node(), q, true));
    EXPECT_FALSE(this->p->copy(edge(5), edge(), q, true));
    // Node 0 has no own value here, so both sides read as the default and compare equal.
    EXPECT_EQ(q->compare(node(), node(0)), 0);
  }
}

TYPED_TEST(PropertyCore, DefaultReadDropsOwnValuesWithoutNotifications) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  // After the set-all, the type's default counts as an own value, which gives nodes 1 and 2 and
  // edge 1 something to lose.
  p->setAllNodeValue(this->nodeA());
  p->setNodeValue(node(1), C::nodeDefault());
  p->setNodeValue(node(2), C::nodeDefault());
  p->setAllEdgeValue(this->edgeA());
  p->setEdgeValue(edge(1), C::edgeDefault());
  ASSERT_EQ(p->numberOfNonDefaultValuatedNodes(), 2u);
  ASSERT_EQ(p->numberOfNonDefaultValuatedEdges(), 1u);

  // The defaults read here equal the ones already in place. The own values have to go all the
  // same, so a reader may not stop early when the default is unchanged.
  std::istringstream in(this->nodeBytesOf(this->nodeA()) + this->edgeBytesOf(this->edgeA()),
                        std::ios::binary);
  this->log.entries.clear();
  ASSERT_TRUE(p->readNodeDefaultValue(in));
  ASSERT_TRUE(p->readEdgeDefaultValue(in));
  EXPECT_TRUE(this->log.entries.empty());
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 0u);
  // Node 1 held the type's default before; with that value dropped it reads the property's default
  // a.
  EXPECT_EQ(N(p->getNodeValue(node(1))), this->nodeA());
  EXPECT_EQ(E(p->getEdgeValue(edge(1))), this->edgeA());
  EXPECT_EQ(p->getNodeDefaultValue(), this->nodeA());
}

TYPED_TEST(PropertyCore, DataMemHoldersCopyValuesAndSetThroughTheSetters) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  typedef TypedValueContainer<N> NodeHolder;
  typedef TypedValueContainer<E> EdgeHolder;
  TypeParam* p = this->p;
  std::vector<EventLog::Entry>& events = this->log.entries;
  p->setNodeValue(node(1), this->nodeA());
  p->setEdgeValue(edge(1), this->edgeA());

  // The caller owns each holder these calls return, so each goes into a unique_ptr at once.
  std::unique_ptr<DataMem> own(p->getNodeDataMemValue(node(1)));
  std::unique_ptr<DataMem> dflt(p->getNodeDataMemValue(node(2)));
  std::unique_ptr<DataMem> dfltHolder(p->getNodeDefaultDataMemValue());
  std::unique_ptr<DataMem> nonDefault(p->getNonDefaultDataMemValue(node(1)));
  // The dynamic casts prove the holder's exact value type, and the static casts below rely on
  // that. A fatal assertion is needed because going on with a wrong type would be undefined
  // behaviour.
  ASSERT_NE(dynamic_cast<NodeHolder*>(own.get()), nullptr);
  ASSERT_NE(dynamic_cast<NodeHolder*>(dflt.get()), nullptr);
  ASSERT_NE(dynamic_cast<NodeHolder*>(dfltHolder.get()), nullptr);
  ASSERT_NE(dynamic_cast<NodeHolder*>(nonDefault.get()), nullptr);
  EXPECT_EQ(static_cast<NodeHolder*>(own.get())->value, this->nodeA());
  EXPECT_EQ(static_cast<NodeHolder*>(dflt.get())->value, C::nodeDefault());
  EXPECT_EQ(static_cast<NodeHolder*>(dfltHolder.get())->value, C::nodeDefault());
  EXPECT_EQ(static_cast<NodeHolder*>(nonDefault.get())->value, this->nodeA());
  // Node 2 has no own value, so there is no holder to release. The plain getter above still gave
  // one for the same node, filled with the default.
  EXPECT_EQ(p->getNonDefaultDataMemValue(node(2)), nullptr);

  std::unique_ptr<DataMem> edgeOwn(p->getEdgeDataMemValue(edge(1)));
  std::unique_ptr<DataMem> edgeDflt(p->getEdgeDefaultDataMemValue());
  std::unique_ptr<DataMem> edgeNonDefault(p->getNonDefaultDataMemValue(edge(1)));
  ASSERT_NE(dynamic_cast<EdgeHolder*>(edgeOwn.get()), nullptr);
  ASSERT_NE(dynamic_cast<EdgeHolder*>(edgeDflt.get()), nullptr);
  ASSERT_NE(dynamic_cast<EdgeHolder*>(edgeNonDefault.get()), nullptr);
  EXPECT_EQ(static_cast<EdgeHolder*>(edgeOwn.get())->value, this->edgeA());
  EXPECT_EQ(static_cast<EdgeHolder*>(edgeDflt.get())->value, C::edgeDefault());
  EXPECT_EQ(p->getNonDefaultDataMemValue(edge(2)), nullptr);

  // Holders keep their own copies; a value set back to the default has none.
  p->setNodeValue(node(1), C::nodeDefault());
  p->setEdgeValue(edge(1), C::edgeDefault());
  // The property has changed since the holder was made, but the holder still has the value from
  // that moment.
  EXPECT_EQ(static_cast<NodeHolder*>(own.get())->value, this->nodeA());
  EXPECT_EQ(p->getNonDefaultDataMemValue(node(1)), nullptr);
  EXPECT_EQ(p->getNonDefaultDataMemValue(edge(1)), nullptr);

  events.clear();
  // The holder is passed as a plain pointer and stays with the caller: own is used again for the
  // set-all below and released by its unique_ptr.
  p->setNodeDataMemValue(node(3), own.get());
  EXPECT_EQ(events, nodeSetEvents(3));
  EXPECT_EQ(N(p->getNodeValue(node(3))), this->nodeA());
  events.clear();
  p->setEdgeDataMemValue(edge(3), edgeOwn.get());
  EXPECT_EQ(events, edgeSetEvents(3));
  EXPECT_EQ(E(p->getEdgeValue(edge(3))), this->edgeA());

  events.clear();
  // Setting all through a holder behaves like the typed set-all: one set of events per kind, and
  // the held value becomes the default.
  p->setAllNodeDataMemValue(own.get());
  p->setAllEdgeDataMemValue(edgeOwn.get());
  std::vector<EventLog::Entry> expected = setAllNodeEvents();
  for (const EventLog::Entry& e : setAllEdgeEvents()) expected.push_back(e);
  EXPECT_EQ(events, expected);
  EXPECT_EQ(p->getNodeDefaultValue(), this->nodeA());
  EXPECT_EQ(p->getEdgeDefaultValue(), this->edgeA());

  // A holder of another value type is ignored.
  TypedValueContainer<long> alien(42);
  // Three calls that must have no effect: a wrong type for one node, a wrong type for all edges,
  // and a null holder. The empty log shows that each was turned down before reaching a setter.
  events.clear();
  p->setNodeDataMemValue(node(4), &alien);
  p->setAllEdgeDataMemValue(&alien);
  p->setNodeDataMemValue(node(4), nullptr);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p->getEdgeDefaultValue(), this->edgeA());
}

TYPED_TEST(PropertyCore, TextFormsRoundTripAndFailWithoutNotifying) {
  typedef typename TestFixture::C C;
  typedef typename TestFixture::N N;
  typedef typename TestFixture::E E;
  TypeParam* p = this->p;
  TypeParam* q = this->q;
  std::vector<EventLog::Entry>& events = this->log.entries;
  p->setNodeValue(node(1), this->nodeA());
  p->setEdgeValue(edge(1), this->edgeA());

  // The text comes from p and is parsed by q, so the round trip does not depend on anything p has
  // stored.
  const std::string nodeText = p->getNodeStringValue(node(1));
  const std::string edgeText = p->getEdgeStringValue(edge(1));
  events.clear();
  // The text is streamed into the failure message, so a form that does not parse can be read in
  // the test output.
  ASSERT_TRUE(q->setNodeStringValue(node(1), nodeText)) << nodeText;
  ASSERT_TRUE(q->setEdgeStringValue(edge(1), edgeText)) << edgeText;
  std::vector<EventLog::Entry> expected = nodeSetEvents(1);
  for (const EventLog::Entry& e : edgeSetEvents(1)) expected.push_back(e);
  EXPECT_EQ(events, expected);
  EXPECT_EQ(N(q->getNodeValue(node(1))), this->nodeA());
  EXPECT_EQ(E(q->getEdgeValue(edge(1))), this->edgeA());

  // The default texts parse back to the defaults.
  events.clear();
  // The set-all also removes the own values q gained from the texts above, which the count of 0
  // confirms.
  ASSERT_TRUE(q->setAllNodeStringValue(p->getNodeDefaultStringValue()));
  ASSERT_TRUE(q->setAllEdgeStringValue(p->getEdgeDefaultStringValue()));
  expected = setAllNodeEvents();
  for (const EventLog::Entry& e : setAllEdgeEvents()) expected.push_back(e);
  EXPECT_EQ(events, expected);
  EXPECT_EQ(q->getNodeDefaultValue(), C::nodeDefault());
  EXPECT_EQ(q->getEdgeDefaultValue(), C::edgeDefault());
  EXPECT_EQ(q->numberOfNonDefaultValuatedNodes(), 0u);

  // A valid set-all text drops every own value of its kind.
  p->setNodeValue(node(2), this->nodeA());
  // Nodes 1 and 2 both lose their own values, and node 7, which never had one, now reads a through
  // the default.
  ASSERT_TRUE(p->setAllNodeStringValue(nodeText));
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(N(p->getNodeValue(node(7))), this->nodeA());
  EXPECT_EQ(p->getNodeDefaultStringValue(), nodeText);

  // Own values that differ from the defaults are put back first. A failed parse that wrote the
  // default, or cleared the own values, would then be visible.
  q->setNodeValue(node(1), this->nodeA());
  q->setEdgeValue(edge(1), this->edgeA());
  events.clear();
  // A null text in the case table means there is no failing text to try for this class, so the
  // check is left out.
  if (C::badNodeText != nullptr) {
    EXPECT_FALSE(q->setNodeStringValue(node(1), C::badNodeText));
    EXPECT_FALSE(q->setAllNodeStringValue(C::badNodeText));
    EXPECT_EQ(N(q->getNodeValue(node(1))), this->nodeA());
    EXPECT_EQ(q->getNodeDefaultValue(), C::nodeDefault());
  }
  if (C::badEdgeText != nullptr) {
    EXPECT_FALSE(q->setEdgeStringValue(edge(1), C::badEdgeText));
    EXPECT_FALSE(q->setAllEdgeStringValue(C::badEdgeText));
    EXPECT_EQ(E(q->getEdgeValue(edge(1))), this->edgeA());
    EXPECT_EQ(q->getEdgeDefaultValue(), C::edgeDefault());
  }
  // Covers all the failed calls above, for single elements and for set-all: text is parsed
  // completely before a setter, and so a listener, is reached.
  EXPECT_TRUE(events.empty());
}

}  // namespace
