// The bitmap-path properties "viewFont" and "viewTexture": the first
// "VekraBitmapDir/" marker of each string becomes the framework's bitmap
// directory, through the notifying string setters.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PropertySectionSupport.h"
#include "vekra/BitmapDir.h"

namespace {

using namespace propsec;
using vkr::edge;
using vkr::node;

const std::string MARKER = "VekraBitmapDir/";
const std::string& dir() { return vkr::VekraBitmapDir; }

struct PathCase {
  std::string stored;    // in the file
  std::string replaced;  // after the import, for a bitmap-path property
};

// Node default, edge default, node values (nodes 0, 1, ...), edge values
// (edges 0, 1, ...).
const PathCase NODE_DEFAULT = {MARKER + "default.png", dir() + "default.png"};
const PathCase EDGE_DEFAULT = {"none", "none"};
const std::vector<PathCase> NODE_VALUES = {
    {MARKER + "a.png", dir() + "a.png"},                      // at the start
    {MARKER + "x/" + MARKER + "y", dir() + "x/" + MARKER + "y"},  // twice: only the first
    {"fonts/" + MARKER + "b.ttf", "fonts/" + dir() + "b.ttf"},  // inside
    {"plain.png", "plain.png"},                              // absent
    {MARKER, dir()},                                         // the marker alone
    {"vekrabitmapdir/c.png", "vekrabitmapdir/c.png"},          // not the marker: case differs
    {"VekraBitmapDir", "VekraBitmapDir"},                    // not the marker: no slash
    {"VekraBitmapDi" + MARKER, "VekraBitmapDi" + dir()},     // overlapping start
};
const std::vector<PathCase> EDGE_VALUES = {
    {MARKER + "e.png", dir() + "e.png"},
    {MARKER + MARKER, dir() + MARKER},
    {"e", "e"},
};
const unsigned int NODES = 8;
const unsigned int EDGES = 3;

// A file with one string property called name holding the strings above.
std::string pathFile(const std::string& name) {
  std::vector<VkrbBuilder::ValueRecord> nodeValues, edgeValues;
  for (unsigned int i = 0; i < NODE_VALUES.size(); ++i) nodeValues.push_back({i, strBytes(NODE_VALUES[i].stored)});
  for (unsigned int i = 0; i < EDGE_VALUES.size(); ++i) edgeValues.push_back({i, strBytes(EDGE_VALUES[i].stored)});
  VkrbBuilder b = graphFile(NODES, EDGES);
  b.noSubgraphs().u32(1).property(name, 0, "string").str(NODE_DEFAULT.stored).str(EDGE_DEFAULT.stored);
  b.values(nodeValues).values(edgeValues);
  finish(b);
  return b.data();
}

// The strings of property name after importing pathFile(name), replaced or
// as stored.
void expectStrings(const std::string& name, bool replaced) {
  auto g = newRoot();
  ASSERT_TRUE(importBytes(g.get(), pathFile(name)).result) << name;
  vkr::StringProperty* p = localAs<vkr::StringProperty>(g.get(), name);
  ASSERT_NE(p, nullptr) << name;
  auto want = [replaced](const PathCase& c) { return replaced ? c.replaced : c.stored; };
  EXPECT_EQ(p->getNodeDefaultValue(), want(NODE_DEFAULT)) << name;
  EXPECT_EQ(p->getEdgeDefaultValue(), want(EDGE_DEFAULT)) << name;
  for (unsigned int i = 0; i < NODE_VALUES.size(); ++i)
    EXPECT_EQ(p->getNodeValue(node(i)), want(NODE_VALUES[i])) << name << ", node " << i;
  for (unsigned int i = 0; i < EDGE_VALUES.size(); ++i)
    EXPECT_EQ(p->getEdgeValue(edge(i)), want(EDGE_VALUES[i])) << name << ", edge " << i;
}

TEST(VKRBBitmapPaths, FirstMarkerBecomesTheBitmapDirectory) {
  ASSERT_NE(dir(), MARKER) << "a directory equal to the marker would hide the replacement";
  expectStrings("viewTexture", true);
  expectStrings("viewFont", true);
}

TEST(VKRBBitmapPaths, OtherNamesKeepTheirStrings) {
  for (const char* name : {"ViewFont", "viewfont", "viewTexturE", "viewFont ", "view", "viewTextures", "label"})
    expectStrings(name, false);
  expectStrings(std::string("viewFont\0", 9), false);
}

TEST(VKRBBitmapPaths, StringsGoThroughTheNotifyingSetters) {
  auto g = newRoot();
  vkr::StringProperty* font = g->getLocalProperty<vkr::StringProperty>("viewFont");
  vkr::StringProperty* label = g->getLocalProperty<vkr::StringProperty>("label");
  EventLog fontLog, labelLog;
  font->addListener(&fontLog);
  label->addListener(&labelLog);

  VkrbBuilder b = graphFile(3, 2);
  b.noSubgraphs().u32(2);
  for (const char* name : {"viewFont", "label"})
    b.property(name, 0, "string").str("d").str("e").values({{2, strBytes("n")}}).values({{1, strBytes("m")}});
  finish(b);
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);

  typedef vkr::PropertyEvent E;
  const std::vector<EventLog::Entry> expected = {
      {E::TLP_BEFORE_SET_ALL_NODE_VALUE, UINT_MAX}, {E::TLP_AFTER_SET_ALL_NODE_VALUE, UINT_MAX},
      {E::TLP_BEFORE_SET_ALL_EDGE_VALUE, UINT_MAX}, {E::TLP_AFTER_SET_ALL_EDGE_VALUE, UINT_MAX},
      {E::TLP_BEFORE_SET_NODE_VALUE, 2},            {E::TLP_AFTER_SET_NODE_VALUE, 2},
      {E::TLP_BEFORE_SET_EDGE_VALUE, 1},            {E::TLP_AFTER_SET_EDGE_VALUE, 1},
  };
  EXPECT_EQ(fontLog.entries, expected);
  EXPECT_TRUE(labelLog.entries.empty()) << "ordinary strings are read without notifications";
  EXPECT_EQ(font->getNodeValue(node(2)), "n");
  EXPECT_EQ(label->getEdgeValue(edge(1)), "m");
}

// The name alone does not make a bitmap-path property: with another class the
// record is read as that class's values.
TEST(VKRBBitmapPaths, BitmapPathNameOfAnotherClassIsOrdinary) {
  VkrbBuilder b = graphFile(3, 2);
  b.noSubgraphs().u32(2);
  b.property("viewFont", 0, "int").u32(4).u32(5).values({{1, u32Bytes(6)}}).values({{0, u32Bytes(7)}});
  const std::vector<std::string> marked = {MARKER + "a", "b"};
  b.property("viewTexture", 0, "vector<string>").bytes(encode<vkr::StringVectorType>(marked)).u32(0);
  b.values({{2, encode<vkr::StringVectorType>(marked)}}).noValues();
  finish(b);

  auto g = newRoot();
  ASSERT_TRUE(importBytes(g.get(), b.data()).result);
  vkr::IntegerProperty* font = localAs<vkr::IntegerProperty>(g.get(), "viewFont");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getNodeDefaultValue(), 4);
  EXPECT_EQ(font->getEdgeDefaultValue(), 5);
  EXPECT_EQ(font->getNodeValue(node(1)), 6);
  EXPECT_EQ(font->getEdgeValue(edge(0)), 7);
  vkr::StringVectorProperty* texture = localAs<vkr::StringVectorProperty>(g.get(), "viewTexture");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getNodeDefaultValue(), marked);
  EXPECT_EQ(texture->getNodeValue(node(2)), marked);
}

// Unchecked string reads: a default that cannot be read fails the record at
// the node value count, after both defaults were set; an unreadable last
// value fails at the attribute section, after everything before it was set.
TEST(VKRBBitmapPaths, UnreadableStringsFailAfterWhatCameBefore) {
  {
    VkrbBuilder b = graphFile(2, 1);
    b.noSubgraphs().u32(1).property("viewTexture", 0, "string").str(MARKER + "d.png").u32(50).bytes("cut");
    auto g = newRoot();
    EXPECT_FALSE(importBytes(g.get(), b.data()).result);
    vkr::StringProperty* p = localAs<vkr::StringProperty>(g.get(), "viewTexture");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNodeDefaultValue(), dir() + "d.png");
  }
  {
    VkrbBuilder b = graphFile(2, 1);
    b.noSubgraphs().u32(1).property("viewFont", 0, "string").str(MARKER + "d").str("e");
    b.values({{1, strBytes(MARKER + "n")}});
    b.u32(1).u32(0).u32(100).bytes("short");  // 100 bytes promised; the attribute record follows
    finish(b);
    auto g = newRoot();
    EXPECT_FALSE(importBytes(g.get(), b.data()).result);
    vkr::StringProperty* p = localAs<vkr::StringProperty>(g.get(), "viewFont");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNodeDefaultValue(), dir() + "d");
    EXPECT_EQ(p->getEdgeDefaultValue(), "e");
    EXPECT_EQ(p->getNodeValue(node(1)), dir() + "n");
  }
}

}  // namespace
