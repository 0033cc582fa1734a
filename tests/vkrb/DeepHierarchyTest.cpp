// The command on a hierarchy a million subgraphs deep (DEEP_CHAIN_LEVELS): the import, `info`,
// `dump`, the JSON input of `convert`, the export and the deletion of the
// graph each walk the subgraph tree with a stack of their own, so depth costs
// memory and time in proportion, never the process's stack.
#include <gtest/gtest.h>

#include <string>

#include "RunVkrb.h"
#include "VkrbBuilder.h"

namespace {

const std::uint32_t DEPTH = DEEP_CHAIN_LEVELS;

const std::string& deepFile() {
  static const std::string path = testFolder().write("deep.vkrb", VkrbBuilder::nestedChain(DEPTH, "bottom").data());
  return path;
}

TEST(DeepHierarchy, InfoListsEveryLevel) {
  const RunResult r = runVkrb({"info", deepFile()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Indentation stops growing; the level is shown instead.
  const std::string deepest = std::to_string(DEPTH);
  EXPECT_NE(r.out.find("\n" + std::string(66, ' ') + "[level " + deepest + "] graph " + deepest + ": 1 node, 0 edges\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("graph " + deepest + ":\n  properties: none\n  attributes:\n    name  string  \"bottom\"\n"),
            std::string::npos);
}

TEST(DeepHierarchy, DumpConvertsBackToTheSameFile) {
  const RunResult dump = runVkrb({"dump", deepFile()});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const std::string json = testFolder().write("deep.json", dump.out);
  EXPECT_NE(dump.out.find("\"value\": \"bottom\""), std::string::npos);
  EXPECT_NE(dump.out.find("{\"id\": " + std::to_string(DEPTH) + ", \"nodes\": [0], "), std::string::npos);

  const std::string back = testFolder().path("back.vkrb");
  const RunResult convert = runVkrb({"convert", json, back});
  ASSERT_EQ(convert.status, 0) << convert.err;
  EXPECT_TRUE(readFile(back) == readFile(deepFile())) << "the file written differs from the one dumped";
}

}  // namespace
