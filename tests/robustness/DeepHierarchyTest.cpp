// The library on a hierarchy a million subgraphs deep (DEEP_CHAIN_LEVELS), in
// process: the import builds it, the export and the dump walk it, the JSON
// input builds it again and the graphs are deleted, each with a stack of its
// own, so depth never costs the thread's stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "JsonRead.h"
#include "VkrbBuilder.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace {

const std::uint32_t DEPTH = DEEP_CHAIN_LEVELS;

TEST(DeepHierarchy, ImportExportDumpReadAndDelete) {
  const std::string file = VkrbBuilder::nestedChain(DEPTH, "bottom").data();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const vkrfuzz::ImportOutcome imported = vkrfuzz::importBytes(g.get(), file);
  ASSERT_TRUE(imported.result) << imported.errorText;

  const vkr::Graph* bottom = g->findDescendantGraph(DEPTH);
  ASSERT_NE(bottom, nullptr);
  std::string name;
  EXPECT_TRUE(bottom->attributes().get("name", name) && name == "bottom");
  std::uint32_t levels = 0;
  for (const vkr::Graph* up = bottom; up != g.get(); up = up->getSuperGraph()) ++levels;
  EXPECT_EQ(levels, DEPTH);

  std::string exported, why;
  ASSERT_TRUE(vkrfuzz::exportBytes(*g, exported, why)) << why;
  EXPECT_TRUE(exported == file) << "the export differs from the file imported";

  std::string dump;
  ASSERT_TRUE(vkrfuzz::dumpText(*g, dump));
  g.reset();
  std::unique_ptr<vkr::Graph> again(vkr::newGraph());
  std::string error;
  ASSERT_TRUE(vkfmt::readGraphJson(dump, *again, error)) << error;
  ASSERT_TRUE(vkrfuzz::exportBytes(*again, exported, why)) << why;
  EXPECT_TRUE(exported == file) << "the graph read from the dump exports differently";
}

}  // namespace
