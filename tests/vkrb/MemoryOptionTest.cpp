// --max-memory: the sizes it takes, and the refusal of a graph over the
// budget before it is built (info, draw), end to end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MemoryOption.h"
#include "RunVkrb.h"
#include "VkrbBuilder.h"

namespace {

TEST(MemoryOption, SizesInBytesOrPowersOf1024) {
  const struct {
    const char* text;
    bool ok;
    std::uint64_t bytes;
  } cases[] = {
      {"1", true, 1},          {"512", true, 512},         {"64K", true, 64 << 10},
      {"64k", true, 64 << 10}, {"64KiB", true, 64 << 10},  {"64kB", true, 64 << 10},
      {"1M", true, 1 << 20},   {"1G", true, 1ull << 30},   {"2T", true, 2ull << 40},
      {"100B", true, 100},     {"0", false, 0},            {"", false, 0},
      {"G", false, 0},         {"1.5G", false, 0},         {"-1G", false, 0},
      {"1X", false, 0},        {"1 G", false, 0},          {"1iB", false, 0},
      {"99999999999999999999", false, 0},                  {"16777216T", false, 0},
  };
  for (const auto& c : cases) {
    std::uint64_t bytes = 7;
    EXPECT_EQ(vkrb::parseByteSize(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.ok ? c.bytes : 7u) << c.text;
  }
}

// A file of a few bytes claiming 2^31 - 1 nodes: holding them costs nothing,
// drawing them far more than 1 GiB, which is refused before the graph is
// built; a claim of edges over the budget is refused for every command.
TEST(MemoryOption, GraphOverTheBudgetIsRefusedBeforeItIsBuilt) {
  VkrbBuilder nodes;
  nodes.header(0x7FFFFFFFu, 0).noSubgraphs().noProperties().attributes(0);
  const std::string many = testFolder().write("many-nodes.vkrb", nodes.data());
  VkrbBuilder edges;
  edges.header(2, 1000);
  for (int i = 0; i < 1000; ++i) edges.edge(0, 1);
  const std::string someEdges = testFolder().write("edges.vkrb", edges.noSubgraphs().noProperties().attributes(0).data());
  const std::string out = testFolder().path("picture.svg");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string reason;  // a text the error output holds
  } cases[] = {
      {{"info", "--max-memory", "1G", many}, 0, ""},
      {{"draw", "--max-memory=1G", many, out}, 1,
       "a graph of 2147483647 nodes and 0 edges would need 512 GiB of memory, more than the budget of 1.00 GiB"},
      {{"info", "--max-memory", "1K", someEdges}, 1,
       "a graph of 2 nodes and 1000 edges would need 15.6 KiB of memory, more than the budget of 1.00 KiB"},
      {{"info", "--max-memory", "16K", someEdges}, 0, ""},
      {{"info", "--max-memory", "lots", someEdges}, 2, "needs a SIZE such as 512M or 2G, not 'lots'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const RunResult r = runVkrb(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.reason.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
  }
}

}  // namespace
