// GraphType against a real hierarchy: ids resolve below the given root only.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "vekra/GraphAbstract.h"
#include "vekra/PropertyTypes.h"

using namespace vkr;

namespace {

// Copies the int as it lies in memory, so the bytes follow the host's own order.
std::string u32(unsigned int v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

class GraphTypeTest : public ::testing::Test {
 protected:
  // Builds a chain: root holds graph 3, which holds graph 7. A lookup of 7 from root therefore has
  // to go down two levels. The fatal assert stops setup before a null sub is used.
  void SetUp() override {
    root.reset(new GraphAbstract());
    sub = root->addSubGraph(3);
    ASSERT_NE(nullptr, sub);
    subsub = static_cast<GraphAbstract*>(sub)->addSubGraph(7);
    ASSERT_NE(nullptr, subsub);
  }
  std::unique_ptr<GraphAbstract> root;
  Graph* sub = nullptr;
  Graph* subsub = nullptr;
};

TEST_F(GraphTypeTest, WritesTheGraphIdOrZero) {
  std::ostringstream os;
  GraphType::writeb(os, subsub);
  GraphType::writeb(os, nullptr);
  EXPECT_EQ(u32(7) + u32(0), os.str());
  EXPECT_EQ("7", GraphType::toString(subsub));
  EXPECT_EQ("0", GraphType::toString(nullptr));
}

TEST_F(GraphTypeTest, BinaryIdsResolveBelowTheRoot) {
  struct Case {
    unsigned int id;
    bool ok;
    Graph* expected;
  } cases[] = {{0, true, nullptr}, {3, true, sub}, {7, true, subsub}, {4, false, nullptr}, {0xFFFFFFFF, false, nullptr}};
  for (const Case& c : cases) {
    std::istringstream is(u32(c.id) + "x");
    // Starts at root, which no case expects, so a successful read has to replace it, also with
    // null for id 0.
    Graph* g = root.get();
    EXPECT_EQ(c.ok, GraphType::readb(is, g, root.get())) << c.id;
    if (c.ok) {
      EXPECT_EQ(c.expected, g) << c.id;
    }
    // A failed lookup may leave the stream failed, and get() would then return eof instead of the
    // next byte.
    is.clear();
    EXPECT_EQ('x', is.get()) << "the id's 4 bytes are consumed: " << c.id;
  }
}

TEST_F(GraphTypeTest, OnlyDescendantsOfTheGivenGraphResolve) {
  Graph* g = nullptr;
  EXPECT_TRUE(GraphType::resolve(7, sub, g));
  EXPECT_EQ(subsub, g);
  // Graph 3 is the parent of 7, so searching from 7 must not find it. A null starting graph
  // resolves no id but zero here.
  EXPECT_FALSE(GraphType::resolve(3, subsub, g));
  EXPECT_FALSE(GraphType::resolve(3, nullptr, g));
}

TEST_F(GraphTypeTest, TextIdsResolveBelowTheRoot) {
  Graph* g = nullptr;
  ASSERT_TRUE(GraphType::fromString(g, " 3 ", root.get()));
  EXPECT_EQ(sub, g);
  EXPECT_FALSE(GraphType::fromString(g, "5", root.get()));
  EXPECT_FALSE(GraphType::fromString(g, "3x", root.get()));
  // The same id that resolved above fails once no root is given.
  EXPECT_FALSE(GraphType::fromString(g, "3", nullptr));
}

}  // namespace
