// The memory budget: the cost of a graph's counts, the check and its message,
// the process-wide setting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vekra/MemoryBudget.h"

namespace {

using vkr::MemoryBudget;

// Pins down how a memory claim is computed, compared and reported. A claim is the graph's own
// bytes plus the budget's extra cost per node and per edge; checkBudget holds it against a limit
// and returns an empty string or a message, and checkGraphClaim does so with the process-wide
// budget. ALL, the largest 64-bit value, drives the overflow cases.
const std::uint64_t ALL = ~std::uint64_t(0);

TEST(MemoryBudget, ByteTextNamesTheUnit) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},           {1, "1 byte"},          {1023, "1023 bytes"},
      {1024, "1.00 KiB"},       {1536, "1.50 KiB"},     {10 << 20, "10.0 MiB"},
      {1ull << 30, "1.00 GiB"}, {80ull << 30, "80.0 GiB"}, {ALL, "16.0 EiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(vkr::byteText(c.bytes), c.text) << c.bytes;
}

TEST(MemoryBudget, ClaimCountsTheGraphAndTheExtrasSaturating) {
  MemoryBudget none;
  EXPECT_EQ(none.limit, MemoryBudget::NO_LIMIT);
  EXPECT_EQ(vkr::graphBytes(0x7FFFFFFF, 0), 0u) << "nodes are a count";
  EXPECT_EQ(vkr::graphBytes(0, 1000), 16000u);
  EXPECT_EQ(vkr::claimBytes(none, 0x7FFFFFFF, 10), vkr::graphBytes(0x7FFFFFFF, 10));
  MemoryBudget drawing;
  drawing.perNode = 40;
  drawing.perEdge = 8;
  EXPECT_EQ(vkr::claimBytes(drawing, 100, 10), 100u * 40 + 10 * (16 + 8));
  drawing.perNode = ALL / 2;
  // Three nodes at nearly 2^63 bytes pass 2^64, so the sum sticks at ALL; a wrapped sum could look
  // small enough to fit.
  EXPECT_EQ(vkr::claimBytes(drawing, 3, 0), ALL);
  drawing.perNode = 1;
  drawing.perEdge = ALL - 1;
  // Here the cost of a single edge, 16 + (ALL - 1), overflows by itself.
  EXPECT_EQ(vkr::claimBytes(drawing, 1, 1), ALL);
}

TEST(MemoryBudget, CheckSaysWhatWouldBeNeeded) {
  EXPECT_EQ(vkr::checkBudget(1 << 30, 1 << 30, "x"), "");
  EXPECT_EQ(vkr::checkBudget(ALL, MemoryBudget::NO_LIMIT, "x"), "");
  EXPECT_EQ(vkr::checkBudget(80ull << 30, 1 << 30, "laying out 3 nodes"),
            "laying out 3 nodes would need 80.0 GiB of memory, more than the budget of 1.00 GiB");
}

TEST(MemoryBudget, ProcessBudgetIsWhatWasSet) {
  const MemoryBudget saved = vkr::memoryBudget();
  MemoryBudget b;
  b.limit = 1 << 20;
  b.perNode = 100;
  vkr::setMemoryBudget(b);
  EXPECT_EQ(vkr::memoryBudget().limit, b.limit);
  EXPECT_EQ(vkr::memoryBudget().perNode, 100u);
  EXPECT_EQ(vkr::checkGraphClaim(10000, 0), "");
  // 20000 * 100 = 2000000 bytes, which is 1.91 MiB; the 10000 nodes above need 1000000 bytes and
  // stay under 1048576.
  EXPECT_EQ(vkr::checkGraphClaim(20000, 0),
            "a graph of 20000 nodes and 0 edges would need 1.91 MiB of memory, more than the budget of "
            "1.00 MiB");
  // The setting is shared by the process, so the old one is put back for later tests.
  vkr::setMemoryBudget(saved);
  EXPECT_GT(vkr::availableMemory(), 0u);
}

}  // namespace
