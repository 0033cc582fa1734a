// The attribute section: one record per graph, in any order, each a graph id,
// the serialized attribute set and the closing ")".
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImportHarness.h"
#include "VkrbBuilder.h"

namespace {

// Three nodes and, below the target graph, subgraphs 1 and 2 (2 inside 1);
// the attribute records follow.
VkrbBuilder withSubgraphs() {
  VkrbBuilder b;
  // The calls append in file order, so they must follow the layout: header, subgraph count,
  // subgraphs, properties. The count given to u32 has to equal the number of subgraph calls.
  // Together with the target graph this makes three graphs, so a complete file needs three
  // attribute records.
  b.header(3, 0).u32(2).subgraph(1, 0, {{0, 2}}).subgraph(2, 1, {{1, 1}}).noProperties();
  return b;
}

// Returns -1 after reporting a missing attribute, so the caller's own comparison fails too instead
// of reading an uninitialized value.
int intAttribute(vkr::Graph* g, const std::string& key) {
  int value = -1;
  EXPECT_TRUE(g->getAttributes().get<int>(key, value)) << key << " in graph " << g->getId();
  return value;
}

TEST(VKRBAttributeSection, RecordsInAnyGraphOrder) {
  auto g = newRoot();
  VkrbBuilder b = withSubgraphs();
  // Each n equals the id of its graph, so a record that reached the wrong graph would show. The
  // order 2, 0, 1 puts a child before its parent and the target graph in the middle.
  b.attributes(2, "((int \"n\" 2))").attributes(0, "((int \"n\" 0)(string \"name\" \"root\"))")
      .attributes(1, "((int \"n\" 1))");
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(intAttribute(g.get(), "n"), 0);
  EXPECT_EQ(intAttribute(g->findDescendantGraph(1), "n"), 1);
  // Graph 2 is a child of graph 1, not of the target, so the search has to go below the first
  // level.
  EXPECT_EQ(intAttribute(g->findDescendantGraph(2), "n"), 2);
  std::string name;
  EXPECT_TRUE(g->getAttributes().get<std::string>("name", name));
  EXPECT_EQ(name, "root");
}

// What DataSet::write gives is what the section reads back.
TEST(VKRBAttributeSection, ReadsWhatDataSetWrites) {
  vkr::DataSet attributes;
  attributes.set<int>("count", -7);
  attributes.set<double>("ratio", 0.25);
  // Quotes and parentheses inside a value must not be taken for the end of the string or of the
  // set.
  attributes.set<std::string>("label", "a \"quoted\" (label)");
  vkr::DataSet inner;
  inner.set<bool>("flag", true);
  attributes.set<vkr::DataSet>("nested", inner);
  std::ostringstream text;
  vkr::DataSet::write(text, attributes);

  auto g = newRoot();
  VkrbBuilder b;
  b.header(0, 0).noSubgraphs().noProperties().attributes(0, text.str());
  ASSERT_TRUE(importBytes(g.get(), b.data()).result) << text.str();
  std::ostringstream back;
  vkr::DataSet::write(back, g->getAttributes());
  // Comparing the rewritten text covers keys, types, values and the nested set at once.
  EXPECT_EQ(back.str(), text.str());
}

// The section is complete by the number of records, not by which graphs they name: one subgraph
// plus the target makes two, and both go to graph 0. The second adds to the set without clearing
// it, and graph 1 stays empty.
TEST(VKRBAttributeSection, SameGraphTwiceFillsOneSet) {
  auto g = newRoot();
  VkrbBuilder b;
  b.header(0, 0).u32(1).subgraph(1, 0).noProperties();
  b.attributes(0, "((int \"a\" 1))").attributes(0, "((int \"b\" 2))");
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(intAttribute(g.get(), "a"), 1);
  EXPECT_EQ(intAttribute(g.get(), "b"), 2);
  EXPECT_TRUE(g->findDescendantGraph(1)->getAttributes().empty());
}

struct FramingCase {
  const char* what;
  // The last ")" closes the record and what stands before it belongs to the set, so "()" is an
  // empty set.
  std::string lastRecord;  // the bytes after the last record's graph id
  bool imports;
};

// Reading stops once the expected number of records is complete, which is why trailing bytes do no
// harm. Before that, even one blank in front of the closing parenthesis makes the import fail.
const FramingCase FRAMING[] = {
    {"empty set", "()", true},
    {"set with an entry", "((int \"n\" 3))", true},
    {"bytes after the last record", "((int \"n\" 3))) trailing", true},
    {"space before the closing parenthesis", "((int \"n\" 3) )", false},
    {"space before the closing parenthesis of an empty set", "( )", false},
    {"newline before the closing parenthesis", "(\n)", false},
    {"file ends after the set", "((int \"n\" 3)", false},
    {"file ends after the opening parenthesis", "(", false},
    {"file ends after the graph id", "", false},
    {"other closing character", "((int \"n\" 3)]", false},
};

TEST(VKRBAttributeSection, ClosingParenthesisFollowsTheSetDirectly) {
  for (const FramingCase& c : FRAMING) {
    auto g = newRoot();
    VkrbBuilder b;
    // A valid record for graph 1 comes first, so the case under test is the second and last of the
    // two expected.
    b.header(0, 0).u32(1).subgraph(1, 0).noProperties().attributes(1, "()").attributes(0, c.lastRecord);
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_EQ(o.result, c.imports) << c.what;
    // Framing failures are reported by the result alone; the error text stays empty for them as
    // well.
    EXPECT_EQ(o.errorText, "") << c.what;
  }
}

struct GraphIdCase {
  const char* what;
  std::vector<unsigned> ids;  // graph ids of the records, in file order
  bool imports;
  // A record is 4 bytes of id and the 16 characters of ((int "seen" 1)), so the third starts at 72
  // + 2 * 20 = 112. Changing that text or the preamble in withSubgraphs moves these offsets.
  const char* error;  // the error text; each record is 20 bytes, the first at byte 72
};

// An unknown id gives an error text with the offset of its record, while a missing record fails
// without text.
const GraphIdCase GRAPH_IDS[] = {
    {"one record per graph", {1, 0, 2}, true, ""},
    {"unknown subgraph id among valid records", {0, 1, 5}, false,
     "attribute record at byte 112: graph 5 does not exist"},
    {"unknown id first", {9, 0, 1}, false, "attribute record at byte 72: graph 9 does not exist"},
    {"one record too few", {0, 1}, false, ""},
};

TEST(VKRBAttributeSection, RecordsNameExistingGraphs) {
  for (const GraphIdCase& c : GRAPH_IDS) {
    auto g = newRoot();
    VkrbBuilder b = withSubgraphs();
    for (unsigned id : c.ids) b.attributes(id, "((int \"seen\" 1))");
    const ImportOutcome o = importBytes(g.get(), b.data());
    EXPECT_EQ(o.result, c.imports) << c.what;
    EXPECT_EQ(o.errorText, c.error) << c.what;
  }
}

TEST(VKRBAttributeSection, WithoutSubgraphsTheOneRecordNamesTheTargetGraph) {
  // Id 1 would be the first subgraph, but the file declares none, so only 0 is accepted.
  for (unsigned id : {0u, 1u}) {
    auto g = newRoot();
    VkrbBuilder b;
    b.header(0, 0).noSubgraphs().noProperties().attributes(id);
    EXPECT_EQ(importBytes(g.get(), b.data()).result, id == 0) << "graph id " << id;
  }
}

// Sets filled before a failing record keep what they got.
TEST(VKRBAttributeSection, EarlierSetsStayWhenARecordFails) {
  auto g = newRoot();
  VkrbBuilder b = withSubgraphs();
  // The record for graph 1 is complete before the blank in the record for graph 0 stops the
  // import. A failed import therefore does not leave the graph as it was.
  b.attributes(1, "((int \"n\" 1))").attributes(0, "((int \"n\" 0) )").attributes(2, "()");
  EXPECT_FALSE(importBytes(g.get(), b.data()).result);
  EXPECT_EQ(intAttribute(g->findDescendantGraph(1), "n"), 1);
}

}  // namespace
