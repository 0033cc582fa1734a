// The property section: the fifteen classes by type name, defaults and value
// lists, fixed-size blocks, reuse and placement of properties, and the ways a
// record fails.
#include <cctype>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PropertySectionSupport.h"
#include "vekra/GraphAbstract.h"

namespace {

using namespace propsec;
using vkr::Coord;
using vkr::edge;
using vkr::node;

// ------------------------------------------------------------ every class

const unsigned int CLASS_NODES = 4;
// With four nodes, graphFile joins edge 0 to nodes 0 and 1, edge 1 to 1 and 2, and edge 2 to 2 and
// 3. Values name nodes up to 3 and edges up to 2, so neither count can shrink without changing the
// records below.
const unsigned int CLASS_EDGES = 3;

// What one property record of class P carries: two defaults, two node values
// and two edge values, none equal to its default. Graph values are looked up
// in root, a hierarchy with the subgraphs 1 and 2.
template <class P>
struct Values {
  // The member order is the argument order of PROPSEC_CASE, because values() fills this aggregate
  // by position. The int case 7, -1, 0, INT_MIN, INT_MAX, 42 therefore gives node1 = 0, node3 =
  // INT_MIN, edge2 = INT_MAX and edge0 = 42.
  typename P::NodeValue nodeDefault;
  typename P::EdgeValue edgeDefault;
  typename P::NodeValue node1, node3;  // the values of nodes 1 and 3
  // Edge 2 comes before edge 0, unlike the ascending nodes above. Swapping the two would silently
  // exchange the values of a case whose types still match.
  typename P::EdgeValue edge2, edge0;  // the values of edges 2 and 0
};

// Declared without a definition, so a class listed in AllClasses without its PROPSEC_CASE stops
// the build instead of being skipped.
template <class P>
struct Case;

// The variadic tail rejoins the commas inside braced lists such as {3.0, 4.0}, which the
// preprocessor splits on. Only the graph case looks anything up in root, hence maybe_unused for
// the others.
#define PROPSEC_CASE(P, TYPE_NAME, ...)                                                           \
  template <>                                                                                     \
  struct Case<vkr::P> {                                                                           \
    static constexpr const char* typeName = TYPE_NAME;                                            \
    static Values<vkr::P> values([[maybe_unused]] vkr::Graph* root) { return {__VA_ARGS__}; }      \
  };

// The type names are the file's, written out: a class reached through the
// wrong name shows as a class mismatch below.
PROPSEC_CASE(GraphProperty, "graph", root->findDescendantGraph(1), {edge(0)}, root->findDescendantGraph(2),
             nullptr, (std::set<edge>{edge(1), edge(2)}), {})
PROPSEC_CASE(DoubleProperty, "double", 1.5, -2.0, 3.25, -1e300, 7.0, 0.0)
PROPSEC_CASE(LayoutProperty, "layout", Coord(1, 2, 3), {Coord(1, 1, 1)}, Coord(4, 5, 6), Coord(0, 0, 0),
             {}, (std::vector<Coord>{Coord(1, 2, 3), Coord(-4, 5.5f, 6)}))
PROPSEC_CASE(SizeProperty, "size", Coord(1, 1, 1), Coord(0, 0, 2), Coord(2, 3, 4), Coord(0, 0, 0),
             Coord(-1, 0, 1e10f), Coord(0.25f, 0, 0))
PROPSEC_CASE(ColorProperty, "color", vkr::Color(1, 2, 3, 4), vkr::Color(255, 255, 255, 255),
             vkr::Color(0, 0, 0, 255), vkr::Color(10, 20, 30, 40), vkr::Color(0, 0, 0, 0),
             vkr::Color(9, 8, 7, 6))
PROPSEC_CASE(IntegerProperty, "int", 7, -1, 0, INT_MIN, INT_MAX, 42)
PROPSEC_CASE(BooleanProperty, "bool", true, true, false, false, false, false)
PROPSEC_CASE(StringProperty, "string", "node default", "", "", std::string("with\0nul", 8), "edge",
             std::string(70000, 'x'))
PROPSEC_CASE(SizeVectorProperty, "vector<size>", {Coord(1, 2, 3)}, {}, {},
             (std::vector<Coord>{Coord(4, 5, 6), Coord(7, 8, 9)}), {Coord(0, 0, 1)}, {Coord(1, 0, 0)})
PROPSEC_CASE(ColorVectorProperty, "vector<color>", {vkr::Color(1, 2, 3, 4)}, {}, {},
             (std::vector<vkr::Color>{vkr::Color(5, 6, 7, 8), vkr::Color()}), {vkr::Color(0, 0, 0, 0)},
             {vkr::Color(9, 9, 9, 9)})
PROPSEC_CASE(CoordVectorProperty, "vector<coord>", {}, {Coord(1, 1, 1)},
             (std::vector<Coord>{Coord(-1, -2, -3), Coord(0, 0, 0)}), {Coord(5, 5, 5)}, {}, {Coord(2, 2, 2)})
PROPSEC_CASE(DoubleVectorProperty, "vector<double>", {0.5}, {}, {}, (std::vector<double>{1.5, -2.25, 1e10}),
             {-0.0}, {3.0, 4.0})
PROPSEC_CASE(IntegerVectorProperty, "vector<int>", {1}, {2, 3}, {}, (std::vector<int>{INT_MIN, 0, INT_MAX}),
             {}, {5})
PROPSEC_CASE(BooleanVectorProperty, "vector<bool>", {true}, {}, {false},
             (std::vector<bool>{true, false, true}), {false}, {true, true})
PROPSEC_CASE(StringVectorProperty, "vector<string>", {"a"}, {}, {},
             (std::vector<std::string>{"", "b", std::string("c\0d", 3)}), {"VekraBitmapDir/e"}, {"f", "g"})
#undef PROPSEC_CASE

typedef ::testing::Types<vkr::GraphProperty, vkr::DoubleProperty, vkr::LayoutProperty, vkr::SizeProperty,
                         vkr::ColorProperty, vkr::IntegerProperty, vkr::BooleanProperty, vkr::StringProperty,
                         vkr::SizeVectorProperty, vkr::ColorVectorProperty, vkr::CoordVectorProperty,
                         vkr::DoubleVectorProperty, vkr::IntegerVectorProperty, vkr::BooleanVectorProperty,
                         vkr::StringVectorProperty>
    AllClasses;

// GoogleTest calls GetName for each type of the suite and puts the result into the test names, in
// place of a bare index.
class TypeNames {
 public:
  // Characters other than letters and digits become underscores: "vector<size>" turns into
  // "vector_size_". The typeName strings stay distinct after this, which keeps the test names
  // unique.
  template <typename T>
  static std::string GetName(int) {
    std::string s = Case<T>::typeName;
    for (char& c : s)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
  }
};

// The type name is a parameter of file(), separate from P, so that the tests can write the same
// well-formed values under a correct or a miscased name.
template <class P>
class VKRBPropertyClasses : public ::testing::Test {
 protected:
  // A file whose one property record, "p" on the target graph, carries the
  // case's values under typeName.
  static std::string file(const std::string& typeName) {
    // Graph values are written as ids: encode them from a hierarchy of the
    // same shape as the file's.
    std::unique_ptr<vkr::GraphAbstract> scratch(static_cast<vkr::GraphAbstract*>(vkr::newGraph()));
    // Subgraph 1 hangs below the root and subgraph 2 below 1, with the ids hierarchyFile writes.
    // Other ids here would make the encoded graph values name the wrong subgraphs after the
    // import.
    dynamic_cast<vkr::GraphAbstract*>(scratch->addSubGraph(1))->addSubGraph(2);
    // For the graph class these values hold pointers into scratch, so scratch has to outlive the
    // encode calls below.
    const Values<P> v = Case<P>::values(scratch.get());
    // Node and edge types are deduced from the AbstractProperty base of P, since they can differ
    // within one class: a layout has a point per node but a list of points per edge.
    typedef NodeTypeOf<P> NT;
    typedef EdgeTypeOf<P> ET;
    VkrbBuilder b = hierarchyFile(CLASS_NODES, CLASS_EDGES);
    // The section is the property count, then per record the name, graph id and type name, the
    // node default, the edge default, the node values and the edge values.
    b.u32(1).property("p", 0, typeName).bytes(encode<NT>(v.nodeDefault)).bytes(encode<ET>(v.edgeDefault));
    // Both lists run from the higher id to the lower, so a reader that relied on ascending ids
    // would fail. Nodes 0 and 2 and edge 1 get no record and must show the defaults.
    b.values({{3, encode<NT>(v.node3)}, {1, encode<NT>(v.node1)}});
    b.values({{2, encode<ET>(v.edge2)}, {0, encode<ET>(v.edge0)}});
    finishHierarchy(b);
    return b.data();
  }
};
TYPED_TEST_SUITE(VKRBPropertyClasses, AllClasses, TypeNames);

// Runs once per class in AllClasses. The import must create the property itself, and localAs
// returns null if the type name led to a different class.
TYPED_TEST(VKRBPropertyClasses, DefaultsAndValuesArriveInTheNamedClass) {
  auto g = newRoot();
  // The fixture is a base class that depends on TypeParam, so its members are found only through
  // this->.
  ASSERT_TRUE(importBytes(g.get(), this->file(Case<TypeParam>::typeName)).result);
  TypeParam* p = localAs<TypeParam>(g.get(), "p");
  ASSERT_NE(p, nullptr) << "no own property \"p\" of the class its type name names";
  // Comparing the complete list of names also catches a second property created by mistake.
  EXPECT_EQ(g->getLocalPropertyNames(), std::vector<std::string>{"p"});

  // The expected values are built anew against the imported graph: pointers from the scratch
  // hierarchy in file() would never equal those of g.
  const Values<TypeParam> want = Case<TypeParam>::values(g.get());
  EXPECT_EQ(p->getNodeDefaultValue(), want.nodeDefault);
  EXPECT_EQ(p->getEdgeDefaultValue(), want.edgeDefault);
  EXPECT_EQ(p->getNodeValue(node(0)), want.nodeDefault);
  EXPECT_EQ(p->getNodeValue(node(1)), want.node1);
  EXPECT_EQ(p->getNodeValue(node(2)), want.nodeDefault);
  EXPECT_EQ(p->getNodeValue(node(3)), want.node3);
  EXPECT_EQ(p->getEdgeValue(edge(0)), want.edge0);
  EXPECT_EQ(p->getEdgeValue(edge(1)), want.edgeDefault);
  EXPECT_EQ(p->getEdgeValue(edge(2)), want.edge2);
  // Two is exact because no value in a case equals its default. A value equal to the default would
  // not add to this count and the check would fail.
  EXPECT_EQ(p->numberOfNonDefaultValuatedNodes(), 2u);
  EXPECT_EQ(p->numberOfNonDefaultValuatedEdges(), 2u);
}

// Tries two spellings per class, for example "VECTOR<SIZE>" and "Vector<size>", with the rest of
// the file unchanged, so the name is the sole reason to fail.
TYPED_TEST(VKRBPropertyClasses, TypeNameInAnotherCaseFails) {
  std::string upper = Case<TypeParam>::typeName;
  // The cast to unsigned char is needed because toupper is undefined for negative char values
  // other than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string firstLetter = Case<TypeParam>::typeName;
  firstLetter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(firstLetter[0])));
  for (const std::string& typeName : {upper, firstLetter}) {
    auto g = newRoot();
    const ImportOutcome o = importBytes(g.get(), this->file(typeName));
    EXPECT_FALSE(o.result) << typeName;
    // A search rather than an equality check, as the full message also carries the property name
    // before this piece and a byte position after it.
    EXPECT_NE(o.errorText.find(": unknown type name \"" + typeName + "\""), std::string::npos) << o.errorText;
    EXPECT_FALSE(g->hasLocalProperty("p")) << typeName << ": nothing of the record is applied";
  }
}

// ------------------------------------------------------------ fixed-size blocks

const unsigned int BLOCK_GRAPH_SIZE = 2000;

// Never 0 for the ids used here (id 0 gives 1, id 1999 gives 5998), so neither the value nor its
// negative equals the default 0, and the non-default counts match the record count.
int intOf(unsigned int id) { return static_cast<int>(3 * id + 1); }
// Multiplying by -1.0f converts the id to float first. Negating the unsigned id directly would
// wrap, turning 1 into 4294967295. The 0.5 keeps the point of id 0 different from the origin.
Coord pointOf(unsigned int id) { return Coord(static_cast<float>(id), -1.0f * id, 0.5f); }

// Three properties with fixed-size node values of 4, 1 and 12 bytes and count
// records each, ids in descending order; the layout edges are a
// variable-length list between fixed-size ones.
class VKRBFixedSizeBlocks : public ::testing::TestWithParam<unsigned int> {};

// Writes one file with count records per fixed-size list, imports it, then compares each value by
// id. A record lost, repeated or shifted at a block boundary shows as a wrong value or a wrong
// count.
TEST_P(VKRBFixedSizeBlocks, EveryRecordArrivesWhateverTheBlockBoundaries) {
  const unsigned int count = GetParam();
  std::vector<VkrbBuilder::ValueRecord> ints, negatives, trues, points;
  for (unsigned int i = 0; i < count; ++i) {
    // Count 3 gives the ids 2, 1, 0, so a value's position in the list differs from its id and a
    // reader that mixed the two up would be caught.
    const unsigned int id = count - 1 - i;
    ints.push_back({id, u32Bytes(static_cast<unsigned int>(intOf(id)))});
    // The conversion to unsigned keeps the two's complement bits: -1, the value for id 0, is
    // written as 0xFFFFFFFF and must come back as -1.
    negatives.push_back({id, u32Bytes(static_cast<unsigned int>(-intOf(id)))});
    trues.push_back({id, std::string(1, '\1')});
    points.push_back({id, encode<vkr::PointType>(pointOf(id))});
  }
  // As many edges as nodes, so the edge lists can be as long as the node lists. The last edge
  // wraps round and joins node 1999 to node 0.
  VkrbBuilder b = graphFile(BLOCK_GRAPH_SIZE, BLOCK_GRAPH_SIZE);
  b.noSubgraphs().u32(3);
  b.property("w", 0, "int").u32(0).u32(0).values(ints).values(negatives);
  b.property("b", 0, "bool").u8(0).u8(0).values(trues).values(trues);
  // The edge default is a bend count of 0, an empty list.
  b.property("l", 0, "layout").bytes(encode<vkr::PointType>(Coord())).u32(0).values(points);
  // This single record follows the block of points directly, so it arrives intact only if the
  // block read stopped at exactly the right byte.
  b.values({{5, encode<vkr::LineType>({Coord(1, 2, 3)})}});
  finish(b);

  auto g = newRoot();
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);
  vkr::IntegerProperty* w = localAs<vkr::IntegerProperty>(g.get(), "w");
  vkr::BooleanProperty* bools = localAs<vkr::BooleanProperty>(g.get(), "b");
  vkr::LayoutProperty* l = localAs<vkr::LayoutProperty>(g.get(), "l");
  ASSERT_TRUE(w != nullptr && bools != nullptr && l != nullptr);
  EXPECT_EQ(w->numberOfNonDefaultValuatedNodes(), count);
  EXPECT_EQ(w->numberOfNonDefaultValuatedEdges(), count);
  EXPECT_EQ(bools->numberOfNonDefaultValuatedNodes(), count);
  EXPECT_EQ(bools->numberOfNonDefaultValuatedEdges(), count);
  EXPECT_EQ(l->numberOfNonDefaultValuatedNodes(), count);
  // Mismatches are summed and checked once, so a broken read gives one failure message instead of
  // thousands.
  unsigned int wrong = 0;
  for (unsigned int id = 0; id < count; ++id) {
    wrong += w->getNodeValue(node(id)) != intOf(id);
    wrong += w->getEdgeValue(edge(id)) != -intOf(id);
    // Adds at most 1 per id even when both the node and the edge value are wrong; wrong is a tally
    // of failed comparisons, not of records.
    wrong += !bools->getNodeValue(node(id)) || !bools->getEdgeValue(edge(id));
    wrong += !(l->getNodeValue(node(id)) == pointOf(id));
  }
  EXPECT_EQ(wrong, 0u);
  // Node count is the first id without a record. For count 2000 it lies past the last node, 1999,
  // and the default 0 is still expected.
  EXPECT_EQ(w->getNodeValue(node(count)), 0) << "one record too many";
  EXPECT_EQ(l->getEdgeValue(edge(5)), std::vector<Coord>{Coord(1, 2, 3)});
  EXPECT_EQ(l->numberOfNonDefaultValuatedEdges(), 1u);
}

// Covers an empty list, short lists, one record either side of 1000, and two full thousands. No
// count may exceed BLOCK_GRAPH_SIZE, because the ids run from 0 to count - 1.
INSTANTIATE_TEST_SUITE_P(Counts, VKRBFixedSizeBlocks, ::testing::Values(0u, 1u, 3u, 999u, 1000u, 1001u, 2000u));

// A graph value naming no graph is the one fixed-size value a type rejects:
// wherever it sits in a block, the import fails.
struct RejectedValueCase {
  // Printed with a failing check to tell which row of the table it came from.
  const char* where;
  // Number of node records, with ids 0 to count - 1; it must not exceed BLOCK_GRAPH_SIZE.
  unsigned int count;
  int rejected;  // index of the record naming no graph; -1 for none
};

// The rows assume blocks of 1000 records: indices 999 and 1000 are the last of the first block and
// the first of the second. With another block size the rows would still run but no longer test
// those edges.
const RejectedValueCase REJECTED[] = {
    {"control: every value names a graph", 2000, -1},
    {"only record", 1, 0},
    {"middle of a block", 5, 2},
    {"last record of a short block", 5, 4},
    {"last record of a full block", 1000, 999},
    {"last record of the first of two blocks", 1001, 999},
    {"only record of the second block", 1001, 1000},
    {"last record of the last block", 2000, 1999},
};

TEST(VKRBRejectedValues, ValueRejectedAnywhereInABlockFailsTheImport) {
  for (const RejectedValueCase& c : REJECTED) {
    std::vector<VkrbBuilder::ValueRecord> records;
    // Records name subgraph 1 except the rejected one, which names 99, an id the file never
    // defines. An index of -1 matches no i, so the control row has no bad record.
    for (unsigned int i = 0; i < c.count; ++i)
      records.push_back({i, u32Bytes(static_cast<int>(i) == c.rejected ? 99 : 1)});
    VkrbBuilder b = hierarchyFile(BLOCK_GRAPH_SIZE, 1);
    // The zeros are the node default's graph id and an edge default holding no edges. Node values
    // differ from that default, which the count check of the control row relies on.
    b.u32(1).property("meta", 0, "graph").u32(0).u32(0).values(records).noValues();
    finishHierarchy(b);

    auto g = newRoot();
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_EQ(o.result, c.rejected < 0) << c.where;
    // A rejected value makes the import return false without any message, so the text is empty in
    // the failing rows as well as in the control.
    EXPECT_EQ(o.errorText, "") << c.where;
    // The property exists even when its first value is rejected, because it is created and given
    // its defaults before the value list is read.
    vkr::GraphProperty* meta = localAs<vkr::GraphProperty>(g.get(), "meta");
    ASSERT_NE(meta, nullptr) << c.where;
    // What was read before the rejected value stays.
    if (c.rejected != 0) {
      // Records are in id order, so node 0 was read first. It is skipped only when record 0 is
      // itself the rejected one.
      EXPECT_EQ(meta->getNodeValue(node(0)), g->findDescendantGraph(1)) << c.where;
    }
    if (c.rejected < 0) {
      EXPECT_EQ(meta->numberOfNonDefaultValuatedNodes(), c.count);
    }
  }
}

// ------------------------------------------------------------ owning graphs

TEST(VKRBPropertyRecords, ExistingPropertyIsReusedAndLosesItsOwnValues) {
  // Sets values on ids 0 and 2 and edge 1 before the import, then lets the file write only node 1.
  // The old values must give way to the new defaults.
  auto g = newRoot();
  vkr::IntegerProperty* before = g->getLocalProperty<vkr::IntegerProperty>("w");
  before->setNodeValue(node(0), 5);
  before->setNodeValue(node(2), 6);
  before->setEdgeValue(edge(1), 7);
  EventLog log;
  // Attached after the three setters above, so whatever the log holds comes from the import.
  before->addListener(&log);

  VkrbBuilder b = graphFile(3, 2);
  b.noSubgraphs().u32(3);
  b.property("w", 0, "int").u32(3).u32(4).values({{1, u32Bytes(9)}}).noValues();
  // The same name and class again in the file: the second record wins.
  b.property("v", 0, "string").str("first").str("").values({{0, strBytes("x")}}).values({{0, strBytes("y")}});
  // The first "v" set node 0 to "x" and edge 0 to "y". This record names neither, so they must
  // read "second" and "e", while edge 1 gets "z".
  b.property("v", 0, "string").str("second").str("e").noValues().values({{1, strBytes("z")}});
  finish(b);
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);

  // Comparing pointers proves reuse: deleting the property and creating another of the same name
  // would leave the caller's pointer dangling.
  EXPECT_EQ(localAs<vkr::IntegerProperty>(g.get(), "w"), before) << "the existing property is reused";
  EXPECT_EQ(before->getNodeValue(node(0)), 3);
  EXPECT_EQ(before->getNodeValue(node(1)), 9);
  EXPECT_EQ(before->getNodeValue(node(2)), 3);
  EXPECT_EQ(before->getEdgeValue(edge(1)), 4);
  EXPECT_EQ(before->numberOfNonDefaultValuatedNodes(), 1u);
  EXPECT_EQ(before->numberOfNonDefaultValuatedEdges(), 0u);
  EXPECT_TRUE(log.entries.empty()) << "binary reads send no notification";

  vkr::StringProperty* v = localAs<vkr::StringProperty>(g.get(), "v");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->getNodeValue(node(0)), "second");
  EXPECT_EQ(v->getEdgeValue(edge(0)), "e");
  EXPECT_EQ(v->getEdgeValue(edge(1)), "z");
  EXPECT_EQ(v->numberOfNonDefaultValuatedNodes(), 0u);
  EXPECT_EQ(v->numberOfNonDefaultValuatedEdges(), 1u);
  // The log is declared after g and destroyed before it, so it is detached while both still exist.
  before->removeListener(&log);
}

// Three records on three graphs. "p" is an int on subgraph 2 and a double on the root, which is no
// clash because a record is matched only against properties its own graph holds.
TEST(VKRBPropertyRecords, GraphIdPlacesThePropertyInThatGraph) {
  VkrbBuilder b = hierarchyFile(4, 2);
  b.u32(3);
  // The subgraph's record comes before the root's record of the same name, so placement cannot
  // depend on the ancestor's property being there first.
  b.property("p", 2, "int").u32(1).u32(2).values({{3, u32Bytes(30)}}).noValues();
  b.property("p", 0, "double").bytes(encode<vkr::DoubleType>(0.5)).bytes(encode<vkr::DoubleType>(0)).noValues()
      .noValues();
  // Graph values resolve below the root, also from a subgraph's property.
  b.property("meta", 1, "graph").u32(0).u32(0).values({{2, u32Bytes(2)}}).noValues();
  finishHierarchy(b);

  auto g = newRoot();
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);
  vkr::Graph* sub1 = g->findDescendantGraph(1);
  vkr::Graph* sub2 = g->findDescendantGraph(2);
  vkr::IntegerProperty* inSub2 = localAs<vkr::IntegerProperty>(sub2, "p");
  ASSERT_NE(inSub2, nullptr);
  EXPECT_EQ(inSub2->getNodeValue(node(0)), 1);
  EXPECT_EQ(inSub2->getNodeValue(node(3)), 30);
  // Subgraph 1 lies between the two owners of "p" and must hold none itself; hasLocalProperty
  // leaves inherited properties out.
  EXPECT_FALSE(sub1->hasLocalProperty("p"));
  ASSERT_NE(localAs<vkr::DoubleProperty>(g.get(), "p"), nullptr);
  EXPECT_EQ(localAs<vkr::DoubleProperty>(g.get(), "p")->getNodeDefaultValue(), 0.5);
  vkr::GraphProperty* meta = localAs<vkr::GraphProperty>(sub1, "meta");
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->getNodeValue(node(2)), sub2);
  EXPECT_FALSE(g->hasLocalProperty("meta"));
}

TEST(VKRBPropertyRecords, OwnPropertyOfAnotherClassFails) {
  auto g = newRoot();
  vkr::DoubleProperty* existing = g->getLocalProperty<vkr::DoubleProperty>("w");
  // Gives the existing property a recognisable default: 2.5 afterwards shows that the record's 3
  // was never applied to it.
  existing->setAllNodeValue(2.5);
  VkrbBuilder b = graphFile(2, 1);
  b.noSubgraphs().u32(1).property("w", 0, "int").u32(3).u32(4).noValues().noValues();
  finish(b);
  EXPECT_FALSE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(localAs<vkr::DoubleProperty>(g.get(), "w"), existing);
  EXPECT_EQ(existing->getNodeDefaultValue(), 2.5);

  // Same values, other class: a coordinate vector is no size vector.
  auto h = newRoot();
  // Here the clash lies within the file: the first record creates "v" as a coordinate vector and
  // the second asks for a size vector. Both store Coord lists, so only the property class tells
  // them apart. The first record's property stays.
  VkrbBuilder c = graphFile(2, 1);
  c.noSubgraphs().u32(2);
  c.property("v", 0, "vector<coord>").u32(0).u32(0).noValues().noValues();
  c.property("v", 0, "vector<size>").u32(0).u32(0).noValues().noValues();
  finish(c);
  EXPECT_FALSE(importBytes(h.get(), c.data()).result);
  EXPECT_NE(localAs<vkr::CoordVectorProperty>(h.get(), "v"), nullptr);
}

// ------------------------------------------------------------ failing records

// The record under test is "p" on the target graph of a graph with two nodes,
// one edge and subgraph 1; its section follows the subgraph section and the
// attribute records follow it.
struct RecordFault {
  // Printed with each failing check to identify the row.
  const char* fault;
  // Writes the whole property section, beginning with the property count. Being a plain function
  // pointer, it accepts only lambdas that capture nothing.
  void (*section)(VkrbBuilder& b);
  bool propertyStays;  // whether "p" exists afterwards
  const char* error;   // the error text: "" for a file that ends early; the section starts at byte 52
};

// Positions follow from the start at 52: the count takes 52 to 55, the name length 56 to 59, "p"
// is byte 60, the graph id starts at 61 and the type name at 65. A complete int record with zero
// defaults and no values ends at 87, so a second "p" has its type name at 97. Lengthening a name
// or the part before the section shifts these numbers.
const RecordFault RECORD_FAULTS[] = {
    {"type name unknown", [](VkrbBuilder& b) { b.u32(1).property("p", 0, "integer").u32(0).u32(0).u32(0).u32(0); },
     false, "property \"p\": unknown type name \"integer\" at byte 65"},
    {"type name in another case", [](VkrbBuilder& b) { b.u32(1).property("p", 0, "Int").u32(0).u32(0).u32(0).u32(0); },
     false, "property \"p\": unknown type name \"Int\" at byte 65"},
    {"type name empty", [](VkrbBuilder& b) { b.u32(1).property("p", 0, "").u32(0).u32(0).u32(0).u32(0); }, false, "property \"p\": unknown type name \"\" at byte 65"},
    {"type name with a trailing NUL",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, std::string("int\0", 4)).u32(0).u32(0).u32(0).u32(0); }, false, "property \"p\": unknown type name \"int\\x00\" at byte 65"},
    {"type name with a trailing space",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "int ").u32(0).u32(0).u32(0).u32(0); }, false, "property \"p\": unknown type name \"int \" at byte 65"},
    {"vector element type in another case",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "vector<Int>").u32(0).u32(0).u32(0).u32(0); }, false, "property \"p\": unknown type name \"vector<Int>\" at byte 65"},
    {"graph id names no graph", [](VkrbBuilder& b) { b.u32(1).property("p", 7, "int").u32(0).u32(0).u32(0).u32(0); },
     false, "property \"p\": its graph id 7 at byte 61 names no graph"},
    {"node default names no graph",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "graph").u32(99).u32(0).u32(0).u32(0); }, true, ""},
    // The attribute records read as a second property record name no graph.
    {"property count promises another record",
     [](VkrbBuilder& b) { b.u32(2).property("p", 0, "int").u32(0).u32(0).u32(0).u32(0); }, true,
     "property \"\": its graph id 76072 at byte 92 names no graph"},
    {"property count 0xFFFFFFFF", [](VkrbBuilder& b) { b.u32(0xFFFFFFFFu); }, false,
     "property \"\": its graph id 76072 at byte 60 names no graph"},
    {"name length 0xFFFFFFFF", [](VkrbBuilder& b) { b.u32(1).u32(0xFFFFFFFFu).bytes("p"); }, false, ""},
    {"name length just past the file end",
     [](VkrbBuilder& b) { b.u32(1).u32(100).bytes("p").u32(0).str("int").u32(0).u32(0).u32(0).u32(0); }, false, ""},
    {"type name length 0xFFFFFFFF", [](VkrbBuilder& b) { b.u32(1).str("p").u32(0).u32(0xFFFFFFFFu).bytes("int"); },
     false, "property \"p\": unknown type name of 4294967295 bytes at byte 65"},
    {"string default length 0xFFFFFFFF",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "string").u32(0xFFFFFFFFu).bytes("abc"); }, true, ""},
    {"vector default count 0xFFFFFFFF",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "vector<double>").u32(0xFFFFFFFFu).u32(0); }, true, ""},
    {"fixed-size value count 0xFFFFFFFF",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "double").u32(0).u32(0).u32(0).u32(0).u32(0xFFFFFFFFu).u32(0); },
     true, ""},
    {"variable-length value count 0xFFFFFFFF",
     [](VkrbBuilder& b) { b.u32(1).property("p", 0, "vector<int>").u32(0).u32(0).u32(0xFFFFFFFFu).u32(0).u32(0); },
     true, ""},
    {"string value length 0xFFFFFFFF in the last list",
     [](VkrbBuilder& b) {
       // Both defaults are empty and there are no node values, so the oversized length belongs to
       // edge 0, the last thing in the section. The property was created long before and stays.
       b.u32(1).property("p", 0, "string").str("").str("").noValues().u32(1).u32(0).u32(0xFFFFFFFFu);
     },
     true, ""},
    {"name already a property of another class",
     [](VkrbBuilder& b) {
       // This first record is complete and creates "p" as an int, so the property that stays is
       // this one and not the double of the second record.
       b.u32(2).property("p", 0, "int").u32(0).u32(0).noValues().noValues();
       b.property("p", 0, "double").u32(0).u32(0).noValues().noValues();
     },
     true,
     "property \"p\": type \"double\" at byte 97, but graph 0 already has a property of that name of type \"int\""},
};

// Each row gets a fresh root and the same two-node graph with subgraph 1, so only the section
// differs between rows. Message and leftover property are compared exactly.
TEST(VKRBPropertyRecords, FaultyRecordsFailTheImport) {
  for (const RecordFault& c : RECORD_FAULTS) {
    VkrbBuilder b = graphFile(2, 1);
    b.u32(1).subgraph(1, 0, {{0, 1}});
    c.section(b);
    // One attribute record for the target graph and one for subgraph 1. Rows that promise too much
    // data run into these bytes, so changing them changes some of the expected messages.
    finish(b, {0, 1});
    auto g = newRoot();
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_FALSE(o.result) << c.fault;
    EXPECT_EQ(o.errorText, c.error) << c.fault;
    // The error stream must repeat the message followed by a newline, or stay empty when there is
    // no message.
    EXPECT_EQ(o.errorStream, *c.error ? std::string(c.error) + "\n" : "") << c.fault;
    EXPECT_EQ(g->hasLocalProperty("p"), c.propertyStays) << c.fault;
  }
}

// The last value of the last property cannot be read: the failure shows only
// when the attribute section is read, and what came before stays.
TEST(VKRBPropertyRecords, UnreadableLastVariableLengthValueFailsAtTheAttributes) {
  VkrbBuilder b = graphFile(3, 2);
  b.noSubgraphs().u32(1).property("p", 0, "vector<int>").u32(0).u32(0);
  b.values({{1, encode<vkr::SerializableVectorType<int, 0>>({4, 5})}});
  // Edge 0's list claims 10 integers: 2 follow, then the attribute record.
  b.u32(1).u32(0).u32(10).u32(6).u32(7);
  finish(b);
  auto g = newRoot();
  EXPECT_FALSE(importBytes(g.get(), b.data()).result);
  vkr::IntegerVectorProperty* p = localAs<vkr::IntegerVectorProperty>(g.get(), "p");
  ASSERT_NE(p, nullptr);
  // Node values come before edge values in the record, so node 1's list was already stored when
  // the edge list ran out of bytes.
  EXPECT_EQ(p->getNodeValue(node(1)), (std::vector<int>{4, 5}));
}

// The file stops inside the edge default, with no attribute records after it: five bends need 60
// bytes and 12 are there. The node default, read first, must already be set.
TEST(VKRBPropertyRecords, FailedEdgeDefaultKeepsTheNodeDefault) {
  VkrbBuilder b = graphFile(2, 1);
  b.noSubgraphs().u32(1).property("p", 0, "layout").bytes(encode<vkr::PointType>(Coord(1, 2, 3)));
  b.u32(5).bytes(encode<vkr::PointType>(Coord(0, 0, 0)));  // 5 bends promised, 1 given
  auto g = newRoot();
  EXPECT_FALSE(importBytes(g.get(), b.data()).result);
  vkr::LayoutProperty* p = localAs<vkr::LayoutProperty>(g.get(), "p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getNodeDefaultValue(), Coord(1, 2, 3));
}

// A file with a record of every kind of list; every prefix of it must fail
// cleanly, the whole file import.
TEST(VKRBPropertyRecords, EveryCutThroughTheSectionFails) {
  VkrbBuilder b = hierarchyFile(3, 2);
  // Taken before the property count is written, so the first cut leaves a file that ends right
  // after the subgraph section.
  const std::size_t sectionStart = b.size();
  // Must equal the number of property calls below; a record added without raising it would be read
  // as attribute data and fail the control.
  b.u32(5);
  b.property("w", 0, "int").u32(1).u32(2).values({{0, u32Bytes(5)}, {2, u32Bytes(6)}}).values({{1, u32Bytes(7)}});
  b.property("s", 1, "string").str("d").str("").values({{1, strBytes("one")}}).noValues();
  // A bitmap-path property, whose strings take the notifying setters, so cuts fall into that way
  // of reading as well.
  b.property("viewTexture", 0, "string").str("VekraBitmapDir/t.png").str("e").values({{2, strBytes("n")}})
      .values({{0, strBytes("VekraBitmapDir/x")}});
  // Node default graph 1, edge default a set of one edge, edge 0. Node 0 then names graph 2 and
  // edge 1 holds the edges 0 and 1, so graph ids and edge sets are both cut through.
  b.property("m", 2, "graph").u32(1).u32(1).u32(0).values({{0, u32Bytes(2)}}).values(
      {{1, encode<vkr::EdgeSetType>({edge(0), edge(1)})}});
  b.property("bv", 0, "vector<bool>").bytes(encode<vkr::BooleanVectorType>({true})).u32(0).noValues().values(
      {{0, encode<vkr::BooleanVectorType>({false, true})}});
  finishHierarchy(b);
  {
    // Without this control, a mistake in building the file would make each cut fail for the wrong
    // reason and the loop below would still pass.
    auto g = newRoot();
    ASSERT_TRUE(importBytes(g.get(), b.data()).result) << "control: the whole file";
  }
  // Runs on through the attribute records to the last byte but one, since a value cut short may be
  // noticed only there. A new root per cut keeps leftovers of one failed import out of the next.
  for (std::size_t cut = sectionStart; cut < b.size(); ++cut) {
    auto g = newRoot();
    EXPECT_FALSE(importBytes(g.get(), b.truncated(cut)).result) << "cut at byte " << cut;
  }
}

}  // namespace
